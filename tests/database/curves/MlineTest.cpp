#include "../entities/EntityTestSupport.h"

#include "database/core/TbDbDwgCopyFiler.h"
#include "database/curves/TbDbMline.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"

namespace {

using MlineTest = EntityTest;

TbMLSegment segmentOf(std::initializer_list<double> params, std::initializer_list<double> fills)
{
    TbMLSegment segment;
    for (double value : params)
        segment.segParams.append(value);
    for (double value : fills)
        segment.areaFillParams.append(value);
    return segment;
}

void expectValues(const TbArray<double>& values, std::initializer_list<double> expected)
{
    ASSERT_EQ(values.length(), static_cast<int>(expected.size()));
    int i = 0;
    for (double value : expected)
        EXPECT_EQ(values[i++], value);
}

// The entity base's record followed by a multiline head of one vertex at the origin, up to its
// segment count.
void writeHead(TbDbDwgCopyFiler& filer, int segments)
{
    TbDbMline blank;
    ASSERT_EQ(blank.TbDbEntity::dwgOutFields(&filer), Kcad::eOk);
    filer.writeObjectId(TbDbObjectId::kNull);
    filer.writeUInt16(2);
    filer.writeReal(1.0);
    filer.writeBool(false);
    filer.writeBool(false);
    filer.writeBool(false);
    filer.writeUInt16(1);
    filer.writePoint3d(TbGePoint3d(0, 0, 0));
    filer.writeInt(segments);
}

} // namespace

TEST_F(MlineTest, FieldsVerticesAndParameters)
{
    TbDbMline mline;
    EXPECT_EQ(mline.justification(), 2);
    EXPECT_EQ(mline.scale(), 1.0);
    EXPECT_TRUE(mline.style().isNull());
    EXPECT_FALSE(mline.closedMline() || mline.supressStartCaps() || mline.supressEndCaps());
    EXPECT_EQ(mline.numVertices(), 0);

    mline.setScale(0.1);
    EXPECT_EQ(mline.scale(), static_cast<double>(0.1f));
    mline.appendSeg(TbGePoint3d(1, 2, 3));
    mline.appendSeg(TbGePoint3d(4, 5, 6));
    EXPECT_EQ(mline.vertexAt(1), TbGePoint3d(4, 5, 6));
    for (int outside : { -1, 2 })
        EXPECT_EQ(mline.vertexAt(outside), TbGePoint3d(0, 0, 0)) << outside;

    // Appending twice keeps both lists in order; copies out and in are deep.
    TbArray<TbMLSegment> first;
    first.append(segmentOf({ 0.5, 1.0 }, {}));
    TbArray<TbMLSegment> second;
    second.append(segmentOf({ -0.5 }, { 2.0 }));
    EXPECT_EQ(mline.mlineImp()->setParametersAtEx(0, first), Kcad::eOk);
    EXPECT_EQ(mline.mlineImp()->setParametersAtEx(0, second), Kcad::eOk);
    TbArray<TbMLSegment> copy;
    ASSERT_EQ(mline.getParametersAt(0, copy), Kcad::eOk);
    ASSERT_EQ(copy.length(), 2);
    copy[0].segParams[0] = 99.0;
    copy.setLogicalLength(0);
    const TbArray<TbMLSegment>* stored = nullptr;
    ASSERT_EQ(mline.mlineImp()->getParametersAt(0, stored), Kcad::eOk);
    ASSERT_EQ(stored->length(), 2);
    expectValues((*stored)[0].segParams, { 0.5, 1.0 });
    expectValues((*stored)[1].areaFillParams, { 2.0 });
    EXPECT_EQ(mline.setParametersAt(1, first), Kcad::eOk);
    first[0].segParams[0] = 7.0;
    ASSERT_EQ(mline.mlineImp()->getParametersAt(1, stored), Kcad::eOk);
    expectValues((*stored)[0].segParams, { 0.5, 1.0 });

    for (int outside : { -1, 2 }) {
        EXPECT_EQ(mline.getParametersAt(outside, copy), Kcad::eInvalidInput);
        EXPECT_EQ(mline.setParametersAt(outside, first), Kcad::eInvalidInput);
        EXPECT_EQ(mline.mlineImp()->setParametersAtEx(outside, first), Kcad::eInvalidInput);
        EXPECT_EQ(mline.mlineImp()->getParametersAt(outside, stored), Kcad::eInvalidInput);
    }
}

TEST_F(MlineTest, RecordRoundTrip)
{
    TbDbMline source;
    source.setJustification(-1);
    source.setScale(0.1);
    source.setClosedMline(true);
    source.setSupressEndCaps(true);
    source.appendSeg(TbGePoint3d(0, 0, 1));
    source.appendSeg(TbGePoint3d(10, 0, 1));
    TbArray<TbMLSegment> segments;
    segments.append(segmentOf({ 0.5, 0.0, 10.0 }, {}));
    segments.append(segmentOf({ -0.5 }, { 1.0, 2.0 }));
    source.mlineImp()->setParametersAtEx(0, segments);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Kcad::eOk);

    filer.seek(0, 0);
    TbDbMline read;
    read.appendSeg(TbGePoint3d(5, 5, 5)); // replaced by the record's vertices
    ASSERT_EQ(read.dwgInFields(&filer), Kcad::eOk);
    EXPECT_EQ(read.justification(), -1);
    EXPECT_EQ(read.scale(), static_cast<double>(0.1f));
    EXPECT_TRUE(read.closedMline());
    EXPECT_FALSE(read.supressStartCaps());
    EXPECT_TRUE(read.supressEndCaps());
    ASSERT_EQ(read.numVertices(), 2);
    EXPECT_EQ(read.vertexAt(1), TbGePoint3d(10, 0, 1));
    const TbArray<TbMLSegment>* stored = nullptr;
    ASSERT_EQ(read.mlineImp()->getParametersAt(0, stored), Kcad::eOk);
    ASSERT_EQ(stored->length(), 2);
    expectValues((*stored)[0].segParams, { 0.5, 0.0, 10.0 });
    expectValues((*stored)[0].areaFillParams, {});
    expectValues((*stored)[1].segParams, { -0.5 });
    expectValues((*stored)[1].areaFillParams, { 1.0, 2.0 });
    ASSERT_EQ(read.mlineImp()->getParametersAt(1, stored), Kcad::eOk);
    EXPECT_EQ(stored->length(), 0);
}

// Counts read from outside beyond what a multiline holds fail the read.
TEST_F(MlineTest, HostileCountsFailTheRead)
{
    struct Case {
        int segments;
        int parameters;
    };
    for (const Case& c : { Case { -1, 0 }, Case { 2000000000, 0 }, Case { 1, -5 }, Case { 1, 1 << 30 } }) {
        TbDbDwgCopyFiler filer;
        writeHead(filer, c.segments);
        filer.writeInt(c.parameters);
        filer.seek(0, 0);
        TbDbMline read;
        EXPECT_EQ(read.dwgInFields(&filer), Kcad::eBadStoredData) << c.segments << " " << c.parameters;
    }
}

TEST_F(MlineTest, ProxyCarriesTheDisplay)
{
    TbDbMline loose;
    EXPECT_TRUE(loose.mlineImp()->CreateProxyEntity().isNull());
    EXPECT_FALSE(loose.worldDraw(nullptr));
    TbDbExtents box;
    EXPECT_EQ(loose.getGeomExtents(box), Kcad::eNotApplicable);
    EXPECT_TRUE(loose.GetInnerListId()->empty());

    const TbDbObjectId id = append(new TbDbMline());
    auto* mline = open<TbDbMline>(id, TbDb::kForWrite);
    const TbDbObjectId proxyId = mline->mlineImp()->CreateProxyEntity();
    ASSERT_FALSE(proxyId.isNull());
    EXPECT_EQ(mline->mlineImp()->CreateProxyEntity(), proxyId);
    mline->close();
    {
        TbDbObjectPointer<TbDbProxyEntity> proxy(proxyId, TbDb::kForWrite);
        ASSERT_EQ(proxy.openStatus(), Kcad::eOk);
        EXPECT_EQ(proxy->ownerId(), id);
        auto* line = new TbDbLine(TbGePoint3d(1, 2, 0), TbGePoint3d(5, 7, 0));
        ASSERT_EQ(proxy->proxyImp()->AddEnt(line), Kcad::eOk);
        line->close();
    }
    mline = open<TbDbMline>(id, TbDb::kForRead);
    ASSERT_EQ(mline->getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(1, 2, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(5, 7, 0));
    ASSERT_EQ(mline->GetInnerListId()->size(), 1u);
    EXPECT_EQ(mline->GetInnerListId()->front(), proxyId);
    mline->close();
}
