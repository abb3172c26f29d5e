// Multiline styles and multilines: element editing, the records value by value, taking over a
// proxy from a file, explode and the counts a record can hold.
#include "../entities/EntityTestSupport.h"
#include "RecordingFiler.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/curves/TbDbMline.h"
#include "database/curves/TbDbMlineStyle.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "fileformat/KvStatisticsFiler.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using MlineCompletionTest = EntityTest;

TbCmColor colour(uint32_t value)
{
    TbCmColor out;
    out.value = value;
    return out;
}

std::vector<double> offsetsOf(const TbDbMlineStyle& style)
{
    std::vector<double> offsets;
    for (int i = 0; i < style.numElements(); ++i) {
        double offset = 0;
        TbCmColor c;
        TbDbObjectId linetype;
        style.getElementAt(i, offset, c, linetype);
        offsets.push_back(offset);
    }
    return offsets;
}

// A proxy entity in model space's database, owned by owner (null: nobody), holding a line.
TbDbObjectId proxyOwnedBy(TbDbDatabase& db, TbDbObjectId owner)
{
    auto* proxy = new TbDbProxyEntity();
    TbDbObjectId id;
    EXPECT_EQ(db.addTbDbObject(id, proxy), Kcad::eOk);
    if (!owner.isNull())
        proxy->setOwnerId(owner, &db);
    auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0));
    EXPECT_EQ(proxy->proxyImp()->AddEnt(line), Kcad::eOk);
    line->close();
    proxy->close();
    return id;
}

TbDbObjectId ownerOf(TbDbObjectId id)
{
    TbDbObjectPointer<TbDbObject> object(id, TbDb::kForRead);
    return object->ownerId();
}

} // namespace

TEST_F(MlineCompletionTest, StyleRecordAndElementEditing)
{
    TbDbMlineStyle style;
    RecordingFiler filer;
    ASSERT_EQ(style.mlineStyleImp()->dwgOutFields(&filer), Kcad::eOk);
    EXPECT_EQ(filer.calls,
        (std::vector<std::string> { "String ", "String ", "Bool false", "Bool false", "Bool false", "Bool false",
            "Bool false", "Bool false", "Bool false", "Color", "Bool false", "Double 0", "Double 0", "Int 0" }));
    EXPECT_EQ(style.fillColor().value, 0x03000000u);
    EXPECT_EQ(style.fillColor().alpha, 255);

    int index = -1;
    style.addElement(index, 1.0, TbCmColor(), TbDbObjectId::kNull);
    EXPECT_EQ(index, 0);
    style.addElement(index, 2.0, TbCmColor(), TbDbObjectId::kNull);
    style.addElement(index, 3.0, TbCmColor(), TbDbObjectId::kNull);
    style.addElement(index, 4.0, TbCmColor(), TbDbObjectId::kNull);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(style.removeElementAt(3), Kcad::eOk);
    EXPECT_EQ(style.removeElementAt(1), Kcad::eOk);
    EXPECT_EQ(offsetsOf(style), (std::vector<double> { 1, 3 }));
    EXPECT_EQ(style.removeElementAt(2), Kcad::eInvalidInput);
    EXPECT_EQ(style.removeElementAt(-1), Kcad::eInvalidInput);

    double offset = 7;
    TbCmColor c = colour(0x01000000);
    TbDbObjectId linetype = db->modelSpace();
    EXPECT_EQ(style.getElementAt(5, offset, c, linetype), Kcad::eInvalidInput);
    EXPECT_EQ(offset, 7.0);
    EXPECT_EQ(c.value, 0x01000000u);
    EXPECT_EQ(linetype, db->modelSpace());
    EXPECT_EQ(style.setElement(1, -0.5, colour(0x03FF0000), db->modelSpace()), Kcad::eOk);
    ASSERT_EQ(style.getElementAt(1, offset, c, linetype), Kcad::eOk);
    EXPECT_EQ(offset, -0.5);
    EXPECT_EQ(c.value, 0x03FF0000u);
    EXPECT_EQ(linetype, db->modelSpace());
    EXPECT_EQ(style.setElement(2, 0, TbCmColor(), TbDbObjectId::kNull), Kcad::eInvalidInput);

    EXPECT_EQ(TbDbMlineStyle::desc()->GetParent()->name(), "TbDbObject");
    EXPECT_EQ(TbDbMlineStyle::desc()->GetFileId(), 89);
    EXPECT_EQ(TbDbMlineStyle::desc()->DXF0(), "");
    EXPECT_EQ(TbDbMline::desc()->GetParent()->name(), "TbDbEntity");
    EXPECT_EQ(TbDbMline::desc()->GetFileId(), 66);
    EXPECT_EQ(TbDbMline::desc()->DXF0(), "MLINE");
}

TEST_F(MlineCompletionTest, MultilineRecordHead)
{
    TbDbMline mline;
    RecordingFiler filer;
    ASSERT_EQ(mline.dwgOutFields(&filer), Kcad::eOk);
    const std::vector<std::string> head(filer.calls.end() - 7, filer.calls.end());
    EXPECT_EQ(head,
        (std::vector<std::string> { "ObjectId null", "UInt16 2", "Real 1", "Bool false", "Bool false", "Bool false",
            "UInt16 0" }));

    mline.setJustification(-1);
    mline.setScale(0.1);
    RecordingFiler changed;
    ASSERT_EQ(mline.dwgOutFields(&changed), Kcad::eOk);
    const std::vector<std::string> fields(changed.calls.end() - 7, changed.calls.end() - 4);
    EXPECT_EQ(fields,
        (std::vector<std::string> { "ObjectId null", "UInt16 65535", "Real " + RecordingFiler::number(0.1f) }));
}

// An id handed over from a file becomes the proxy only when it names a proxy entity that belongs to
// nobody else; nothing else is re-owned.
TEST_F(MlineCompletionTest, OnlyAFreeProxyIsTakenOver)
{
    const TbDbObjectId first = append(new TbDbMline());
    const TbDbObjectId other = append(new TbDbMline());
    const TbDbObjectId line = append(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId foreign = proxyOwnedBy(*db, other);
    const TbDbObjectId free = proxyOwnedBy(*db, TbDbObjectId::kNull);
    const TbDbObjectId modelSpace = db->modelSpace();

    struct Case {
        const char* name;
        TbDbObjectId id;
        TbDbObjectId owner; // its owner afterwards
        bool taken;
    };
    for (const Case& c : { Case { "a line of model space", line, modelSpace, false },
             Case { "another multiline's proxy", foreign, other, false },
             Case { "a proxy of nobody", free, first, true } }) {
        SCOPED_TRACE(c.name);
        {
            TbDbObjectPointer<TbDbMline> mline(first, TbDb::kForWrite);
            std::list<TbDbObjectId> ids { c.id };
            mline->SetInnerListId(&ids);
            EXPECT_EQ(mline->GetInnerListId()->size(), c.taken ? 1u : 0u);
        }
        EXPECT_EQ(ownerOf(c.id), c.owner);
    }
}

TEST_F(MlineCompletionTest, ExplodeGivesCopiesOfTheProxysEntities)
{
    TbDbMline loose;
    TbArray<void*> pieces;
    EXPECT_EQ(loose.explode(pieces), Kcad::eInvalidInput);

    const TbDbObjectId id = append(new TbDbMline());
    TbDbObjectId proxyId;
    {
        TbDbObjectPointer<TbDbMline> mline(id, TbDb::kForWrite);
        mline->appendSeg(TbGePoint3d(0, 0, 0));
        mline->appendSeg(TbGePoint3d(10, 0, 0));
        proxyId = mline->mlineImp()->CreateProxyEntity();
    }
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(proxyId, TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0));
        auto* circle = new TbDbCircle(TbGePoint3d(5, 5, 0), TbGeVector3d::kZAxis, 2.0);
        ASSERT_EQ(proxy->proxyImp()->AddEnt(line), Kcad::eOk);
        ASSERT_EQ(proxy->proxyImp()->AddEnt(circle), Kcad::eOk);
        line->close();
        circle->close();
    }
    TbDbObjectPointer<TbDbMline> mline(id, TbDb::kForWrite);
    pieces.append(nullptr);
    ASSERT_EQ(mline->explode(pieces), Kcad::eOk);
    ASSERT_EQ(pieces.length(), 3);
    EXPECT_EQ(pieces[0], nullptr) << "the caller's entries stay in front";
    std::unique_ptr<TbDbLine> line(static_cast<TbDbLine*>(pieces[1]));
    std::unique_ptr<TbDbCircle> circle(static_cast<TbDbCircle*>(pieces[2]));
    ASSERT_TRUE(line->isKindOf(TbDbLine::desc()));
    ASSERT_TRUE(circle->isKindOf(TbDbCircle::desc()));
    EXPECT_TRUE(line->objectId().isNull());
    EXPECT_EQ(line->endPoint(), TbGePoint3d(10, 0, 0));
    EXPECT_EQ(circle->radius(), 2.0);

    EXPECT_EQ(mline->transformBy(TbGeMatrix3d::translation(TbGeVector3d(1, 0, 0))), Kcad::eInvalidInput);
    EXPECT_EQ(mline->Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0)), Kcad::eInvalidInput);
    EXPECT_EQ(mline->vertexAt(1), TbGePoint3d(10, 0, 0));
}

// The vertex count field holds 65535: one more is refused before anything is written.
TEST_F(MlineCompletionTest, VertexCountsBeyondTheRecordAreRefused)
{
    TbDbMline mline;
    for (int i = 0; i < 65535; ++i)
        mline.appendSeg(TbGePoint3d(i, 0, 0));
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(mline.dwgOutFields(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbMline read;
    ASSERT_EQ(read.dwgInFields(&filer), Kcad::eOk);
    EXPECT_EQ(read.numVertices(), 65535);
    EXPECT_EQ(read.vertexAt(65534), TbGePoint3d(65534, 0, 0));

    mline.appendSeg(TbGePoint3d(0, 1, 0));
    KvStatisticsFiler counter(nullptr, TbDb::kKvEntityFileVersion11, 1);
    EXPECT_EQ(mline.dwgOutFields(&counter), Kcad::eInvalidInput);
    EXPECT_EQ(counter.GetCount(), 0u);
}
