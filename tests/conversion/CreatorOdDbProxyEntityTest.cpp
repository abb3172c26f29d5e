/*
 * Covers how proxy entities, faces and meshes pass between the kit drawing and the engine. On
 * read, their graphics or edges become simple entities held by an engine proxy, found again
 * through the kit handle. On write, a proxy with contents becomes an insert of an anonymous block,
 * and an empty one stays a proxy. One test drives the creator directly instead of using read() or
 * writeBack(), and entities with no converter are checked through the conversion log.
 */
#include "ConversionRoadTestSupport.h"

#include "../kit/db/ProxyStream.h"

#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/entities/TbDbText.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbSection.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbXline.h"

#include <list>
#include <string>

using proxytest::Bytes;
using proxytest::Stream;

namespace {

// Builds the two kinds of input, a kit proxy for reading and an engine proxy for writing, and
// opens the block behind a written insert. The helpers that return a value use EXPECT, since
// ASSERT compiles just in functions returning void.
class CreatorOdDbProxyEntityTest : public ConversionRoadTest {
protected:
    // A kit proxy entity whose graphics draw a line, a circle and a text.
    OdDbProxyEntityPtr kitProxy(const wchar_t* dxfName)
    {
        // The records are collected in one stream, whose bytes become the proxy's graphics. The
        // text "TEN" is what a test later looks for among the held entities.
        Stream s;
        s.add(6, Bytes().i32(2).point(0, 0, 0).point(5, 0, 0));
        s.add(2, Bytes().point(1, 2, 0).f64(4).point(0, 0, 1));
        s.add(10, Bytes().point(1, 1, 0).point(0, 0, 1).point(1, 0, 0).f64(2.5).f64(1).f64(0).text8("TEN"));
        OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
        OdDbProxyData data;
        data.className = L"AcDbSomething";
        data.dxfName = dxfName;
        data.graphics = s.bytes();
        proxy->setProxyData(data);
        return proxy;
    }

    // An engine proxy in the engine model space holding the entities; answers its id.
    TbDbObjectId engineProxy(const std::vector<TbDbEntity*>& entities, bool withExtension = false)
    {
        // The proxy joins model space before it takes any entity, because a proxy that belongs to
        // no database refuses pieces. It stays open through the AddEnt calls and the extension
        // dictionary, and is closed last.
        auto* proxy = new TbDbProxyEntity();
        TbDbObjectId id;
        {
            EngineObject<TbDbBlockTableRecord> record(database->modelSpace(), TbDb::kForWrite);
            EXPECT_EQ(record->appendAcDbEntity(id, proxy), Kcad::eOk);
        }
        for (TbDbEntity* entity : entities) {
            EXPECT_EQ(proxy->proxyImp()->AddEnt(entity), Kcad::eOk);
            entity->close();
        }
        if (withExtension)
            proxy->createExtensionDictionary();
        proxy->close();
        return id;
    }

    // The entities of the kit block an insert refers to.
    std::vector<OdDbEntityPtr> blockOf(const OdDbEntityPtr& insert)
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(insert);
        EXPECT_FALSE(reference.isNull());
        // A failed cast ends in an empty list, so the caller's size check fails instead of a null
        // pointer being followed.
        if (reference.isNull())
            return {};
        return kitEntities(reference->blockTableRecord());
    }
};

// Sets "support_tz" for the life of the object.
class SupportTz {
public:
    // The old value is saved in the initializer list, before the body overwrites it. The
    // destructor puts it back even when a failed ASSERT returns from the test early, so the shared
    // setting doesn't leak into other tests.
    explicit SupportTz(bool on)
        : m_saved(KvSingleton<KvInIData>::getInstance()->support_tz)
    {
        KvSingleton<KvInIData>::getInstance()->support_tz = on;
    }
    ~SupportTz() { KvSingleton<KvInIData>::getInstance()->support_tz = m_saved; }

private:
    bool m_saved;
};

} // namespace

TEST_F(CreatorOdDbProxyEntityTest, KitProxyKeepsItsPiecesAndTheTextsOfItsGraphics)
{
    const OdDbObjectId kitId = addToKitModelSpace(kitProxy(L"SOMETHING"));
    ASSERT_TRUE(read());
    const TbDbObjectId proxyId = engineIdOf(OdUInt64(kitId.getHandle()));
    {
        EngineObject<TbDbProxyEntity> proxy(proxyId);
        ASSERT_TRUE(proxy.isA());
        EXPECT_STREQ(proxy->proxyImp()->OdOriginalClassName(), "AcDbSomething");
    }
    const std::vector<TbDbObjectId> held = heldBy(proxyId);
    EXPECT_EQ(countOf<TbDbCircle>(held), 1);
    // The two-point line may arrive as a polyline or as a line, so the counts are added.
    EXPECT_EQ(countOf<TbDbPolyline>(held) + countOf<TbDbLine>(held), 1);
    // The exploded text is left out; the captured one stays.
    ASSERT_EQ(countOf<TbDbText>(held), 1);
    for (const TbDbObjectId& id : held) {
        EngineObject<TbDbText> text(id);
        if (text.isA()) {
            EXPECT_STREQ(text->textStringConst(), "TEN");
        }
    }
}

TEST_F(CreatorOdDbProxyEntityTest, TzFlagOnlyForLongerUpperCaseNamesWithTheSettingOn)
{
    struct Case {
        bool supportTz;
        const wchar_t* dxfName;
        bool flagged;
    };
    // The first row meets all conditions and each later row breaks one: a name that is just the
    // four-character prefix, a lower-case name, and the setting switched off.
    const Case cases[] = {
        { true, L"TCH_X", true },
        { true, L"TCH_", false },
        { true, L"tch_x", false },
        { false, L"TCH_X", false },
    };
    for (const Case& c : cases) {
        // New databases for each case keep the flag set by the first one from showing up in the
        // others.
        database = std::make_unique<TbDbDatabase>();
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        addToKitModelSpace(kitProxy(c.dxfName));
        SupportTz setting(c.supportTz);
        ASSERT_TRUE(read());
        EXPECT_EQ(database->isHaveTzEntity(), c.flagged) << c.supportTz << " " << std::wstring(c.dxfName).size();
    }
}

// A 3D face becomes one line per visible edge, each at its corners' heights; a polyface mesh the
// edges of its faces (a triangle's three).
TEST_F(CreatorOdDbProxyEntityTest, FacesAndPolyfaceMeshesBecomeOutlines)
{
    OdDbFacePtr face = OdDbFace::createObject();
    const OdGePoint3d faceCorners[4] = { { 0, 0, 1 }, { 4, 0, 2 }, { 4, 4, 3 }, { 0, 4, 4 } };
    for (int i = 0; i < 4; ++i)
        face->setVertexAt(i, faceCorners[i]);
    // Edge i runs from corner i to the next corner. Hiding 1 and 3 leaves edge 0, from (0,0,1) to
    // (4,0,2), and edge 2, from (4,4,3) to (0,4,4).
    face->makeEdgeInvisibleAt(1);
    face->makeEdgeInvisibleAt(3);
    const OdDbObjectId faceId = addToKitModelSpace(face);

    const OdGePoint3d corners[4] = { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 } };
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
    for (const OdGePoint3d& corner : corners) {
        OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::createObject();
        vertex->setPosition(corner);
        mesh->appendVertex(vertex);
    }
    // Face records number the vertices from 1, so { 1, 3, 4 } means corners[0], corners[2] and
    // corners[3]. The two triangles share the diagonal 1-3, which is outlined once per triangle,
    // giving 6 lines and not 5.
    const OdInt16 faces[2][3] = { { 1, 2, 3 }, { 1, 3, 4 } };
    for (const auto& corners3 : faces) {
        OdDbFaceRecordPtr record = OdDbFaceRecord::createObject();
        for (int i = 0; i < 3; ++i)
            record->setVertexAt(i, corners3[i]);
        mesh->appendFaceRecord(record);
    }
    const OdDbObjectId meshId = addToKitModelSpace(mesh);
    face = nullptr;
    mesh = nullptr;
    ASSERT_TRUE(read());

    const std::vector<TbDbObjectId> edges = heldBy(engineIdOf(OdUInt64(faceId.getHandle())));
    ASSERT_EQ(edges.size(), 2u);
    const std::pair<TbGePoint3d, TbGePoint3d> visible[2]
        = { { TbGePoint3d(0, 0, 1), TbGePoint3d(4, 0, 2) }, { TbGePoint3d(4, 4, 3), TbGePoint3d(0, 4, 4) } };
    for (int i = 0; i < 2; ++i) {
        EngineObject<TbDbLine> line(edges[size_t(i)]);
        ASSERT_TRUE(line.isA());
        EXPECT_EQ(line->startPoint(), visible[i].first);
        EXPECT_EQ(line->endPoint(), visible[i].second);
    }
    const std::vector<TbDbObjectId> meshOutlines = heldBy(engineIdOf(OdUInt64(meshId.getHandle())));
    EXPECT_EQ(meshOutlines.size(), 6u);
    EXPECT_EQ(countOf<TbDbLine>(meshOutlines), 6);
}

// Pieces one by one: the kinds without an engine counterpart are dropped, a block reference comes
// without its attributes.
TEST_F(CreatorOdDbProxyEntityTest, PiecesByKind)
{
    OdDbObjectId blockId;
    {
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(L"B");
        blockId = table->add(block);
    }
    // This test builds the conversion context by hand instead of calling read(), so the pairing of
    // the kit block with its engine block has to be entered in m_blockRecordsOd2Tb below, before a
    // reference to that block is converted.
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(database.get(), TbDb::kForWrite);
        auto* block = new TbDbBlockTableRecord();
        block->setName("B");
        TbDbObjectId ownBlock;
        ASSERT_EQ(table->add(ownBlock, block), Kcad::eOk);
        block->close();
        context.m_blockRecordsOd2Tb.emplace(blockId, ownBlock);
    }
    KvOptBlockTableRecordEntity pass(&context);
    OdStaticRxObject<CreatorOdDbUnknownEntity> creator;
    creator.Init(&pass);

    auto* proxy = new TbDbProxyEntity();
    TbDbObjectId proxyId;
    {
        EngineObject<TbDbBlockTableRecord> record(database->modelSpace(), TbDb::kForWrite);
        ASSERT_EQ(record->appendAcDbEntity(proxyId, proxy), Kcad::eOk);
    }
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(L"T");
    reference->appendAttribute(attribute);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(L"t");
    // Seven pieces go in and three stay. The null pointer, trace, rotated dimension and raster
    // image are dropped, so the block reference, line and text end up at positions 0, 1 and 2 in
    // their original order.
    std::vector<OdRxObjectPtr> pieces = { OdRxObjectPtr(), OdRxObjectPtr(OdDbTrace::createObject()),
        OdRxObjectPtr(OdDbRotatedDimension::createObject()), OdRxObjectPtr(OdDbRasterImage::createObject()),
        OdRxObjectPtr(reference), OdRxObjectPtr(line), OdRxObjectPtr(text) };
    for (OdRxObjectPtr& piece : pieces)
        creator.AddOdEntityToKvProxy(piece, proxy);
    proxy->close();

    const std::vector<TbDbObjectId> held = heldBy(proxyId);
    ASSERT_EQ(held.size(), 3u);
    {
        EngineObject<TbDbBlockReference> inner(held[0]);
        ASSERT_TRUE(inner.isA());
        // The kit reference was given an attribute above, so a null iterator shows that it was
        // left behind and not that there was none to copy.
        EXPECT_EQ(inner->attributeIterator(), nullptr);
    }
    EXPECT_TRUE(EngineObject<TbDbLine>(held[1]).isA());
    EXPECT_TRUE(EngineObject<TbDbText>(held[2]).isA());

    // A proxy in no database refuses the piece, which is discarded.
    TbDbProxyEntity loose;
    OdRxObjectPtr piece(line);
    creator.AddOdEntityToKvProxy(piece, &loose);
    std::list<TbDbObjectId> none;
    loose.proxyImp()->GetEnttityIds(none);
    EXPECT_TRUE(none.empty());
    creator.Init(nullptr);
}

// Writes four proxies that differ in content and checks the form each takes. Results must come
// back in the order the proxies were added and under the engine handles, which are noted before
// writing.
TEST_F(CreatorOdDbProxyEntityTest, ProxyIsWrittenAsOneInsertOfAnAnonymousBlock)
{
    const TbDbObjectId full = engineProxy({ new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(2, 0, 0)),
        new TbDbCircle(TbGePoint3d(5, 5, 0), TbGeVector3d::kZAxis, 1) });
    // A proxy that holds nothing is kept, as a proxy entity without graphics.
    const TbDbObjectId empty = engineProxy({});
    // A polyline without vertices has no extents.
    const TbDbObjectId unmeasured = engineProxy({ new TbDbPolyline() });
    const TbDbObjectId extended = engineProxy({ new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(2, 0, 0)) }, true);
    uint64_t handles[4];
    const TbDbObjectId ids[4] = { full, empty, unmeasured, extended };
    for (int i = 0; i < 4; ++i) {
        EngineObject<TbDbProxyEntity> proxy(ids[i]);
        handles[i] = handleOf(proxy.get());
    }

    std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(OdUInt64(written[i]->objectId().getHandle()), handles[i]) << i;
    OdDbProxyEntityPtr kept = OdDbProxyEntity::cast(written[1]);
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->hasGraphics());
    // Removing the kept proxy shifts the rest: index 0 is still the full one, 1 is now the one
    // without extents and 2 the one with the extension dictionary.
    written.erase(written.begin() + 1);

    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(written[0]);
    ASSERT_FALSE(insert.isNull());
    // The insert sits at the centre of the contents' extents. The line spans x 0 to 2 at y 0 and
    // the circle spans 4 to 6 both ways, so the box runs from (0,0) to (6,6) with its centre at
    // (3,3).
    EXPECT_EQ(insert->position(), OdGePoint3d(3, 3, 0));
    EXPECT_EQ(insert->scaleFactors(), OdGeScale3d(1, 1, 1));
    EXPECT_EQ(insert->rotation(), 0.0);
    OdDbBlockTableRecordPtr block = insert->blockTableRecord().safeOpenObject();
    EXPECT_TRUE(block->isAnonymous());
    // Block origin and insertion point are equal, and scale and rotation are neutral, so the
    // contents keep their own coordinates and still appear where they were.
    EXPECT_EQ(block->origin(), OdGePoint3d(3, 3, 0));
    const std::vector<OdDbEntityPtr> inside = blockOf(written[0]);
    ASSERT_EQ(inside.size(), 2u);
    OdDbLinePtr line = OdDbLine::cast(inside[0]);
    OdDbCirclePtr circle = OdDbCircle::cast(inside[1]);
    ASSERT_FALSE(line.isNull() || circle.isNull());
    EXPECT_EQ(line->endPoint(), OdGePoint3d(2, 0, 0));
    EXPECT_EQ(circle->center(), OdGePoint3d(5, 5, 0));

    OdDbBlockReferencePtr atOrigin = OdDbBlockReference::cast(written[1]);
    ASSERT_FALSE(atOrigin.isNull());
    // With no extents to take a centre from, the insert goes to the origin, and the polyline is
    // still in its block.
    EXPECT_EQ(atOrigin->position(), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(blockOf(written[1]).size(), 1u);

    OdDbBlockReferencePtr withExtension = OdDbBlockReference::cast(written[2]);
    ASSERT_FALSE(withExtension.isNull());
    EXPECT_FALSE(withExtension->extensionDictionary().isNull());
}

TEST_F(CreatorOdDbProxyEntityTest, ProxyInsideAProxyIsWrittenWithItsContents)
{
    auto* inner = new TbDbProxyEntity();
    const TbDbObjectId outer = engineProxy({ inner });
    {
        // The line goes in after the inner proxy has been added to the outer one, since a proxy
        // outside a database takes no pieces. engineProxy has closed the inner proxy, so it is
        // reopened by id for writing.
        EngineObject<TbDbProxyEntity> held(inner->objectId(), TbDb::kForWrite);
        auto* line = new TbDbLine(TbGePoint3d(1, 1, 0), TbGePoint3d(3, 1, 0));
        ASSERT_EQ(held->proxyImp()->AddEnt(line), Kcad::eOk);
        line->close();
    }
    (void)outer;
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    const std::vector<OdDbEntityPtr> outerBlock = blockOf(written[0]);
    ASSERT_EQ(outerBlock.size(), 1u);
    // The nesting carries over as an insert inside the block of another insert, so blockOf is
    // applied twice.
    const std::vector<OdDbEntityPtr> innerBlock = blockOf(outerBlock[0]);
    ASSERT_EQ(innerBlock.size(), 1u);
    OdDbLinePtr line = OdDbLine::cast(innerBlock[0]);
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 1, 0));
}

TEST_F(CreatorOdDbProxyEntityTest, KitProxyComesBackAsAnInsertUnderItsHandle)
{
    const OdDbObjectId kitId = addToKitModelSpace(kitProxy(L"SOMETHING"));
    const OdUInt64 handle = OdUInt64(kitId.getHandle());
    ASSERT_TRUE(read());
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(OdUInt64(written[0]->objectId().getHandle()), handle);
    // The three pieces are the circle, the outline of the line and the captured text, the same
    // ones the proxy holds after reading.
    EXPECT_EQ(blockOf(written[0]).size(), 3u);
}

// An entity of a class the engine has no form for (a construction line, a live section kept as
// read) is left out, and each is told and counted.
TEST_F(CreatorOdDbProxyEntityTest, EntitiesWithoutAConverterAreLeftOutAndTold)
{
    const OdDbObjectId xline = addToKitModelSpace(OdDbXline::createObject());
    OdDbSectionPtr section = OdDbSection::createObject();
    const OdDbObjectId sectionId = addToKitModelSpace(section);
    section = nullptr;
    addToKitModelSpace(OdDbLine::createObject());
    // Capture begins after the drawing is filled and before read(), so the log covers the
    // conversion and not the setup.
    kvtest::LogCapture capture;
    ASSERT_TRUE(read());
    const std::string log = capture.finish();
    EXPECT_EQ(engineModelSpace().size(), 1u);
    EXPECT_NE(kvtest::lineWith(log,
                  KvConversionReport::Name(xline.safeOpenObject().get())
                      + " left out: the engine has no form for its class"),
        "")
        << log;
    EXPECT_NE(kvtest::lineWith(log, KvConversionReport::Name(sectionId.safeOpenObject().get()) + " (SECTIONOBJECT) left out"), "")
        << log;
    // The summary counts both left-out entities, the construction line and the section, and not
    // the converted line.
    EXPECT_EQ(kvtest::lineWith(log, "conversion read"), "conversion read: 2 failures (entities left out 2)") << log;
}
