/*
 * Leaders and regions placed in a kit drawing are read into the engine, where each becomes a proxy
 * holding plain entities converted from the pieces of its explosion. The tests fill the kit model
 * space first, then call read(), and then follow a handle to the proxy and on to what it holds.
 * Where a loss is expected, a log capture surrounds the read and its text is compared with the
 * report's wording. The last tests go the other way, from proxy to block insert, and check which
 * input the converters refuse.
 */
#include "ConversionRoadTestSupport.h"
#include "LogCapture.h"

#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSolid.h"
#include "database/entities/TbDbSpline.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbSolid.h"
#include "kit/runtime/OdError.h"

#include <vector>

namespace {

// A line from a to b.
OdRxObjectPtr kitLine(const OdGePoint3d& a, const OdGePoint3d& b)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    // Building the result from the raw pointer adds a reference, so the line outlives the local
    // smart pointer.
    return OdRxObjectPtr(line.get());
}

// A region that explodes into the given pieces, then throws when asked to.
class ExplodingRegion : public OdDbRegion {
public:
    // Handed out in this order on each call, as the same objects and not as clones. A null entry
    // is allowed and is passed on as it is.
    std::vector<OdRxObjectPtr> pieces;
    bool fails = false;

    OdResult explode(OdRxObjectPtrArray& entitySet) const override
    {
        for (const OdRxObjectPtr& piece : pieces)
            entitySet.append(piece);
        // The throw comes after the loop, so the caller's array already holds the pieces when the
        // exception arrives.
        if (fails)
            throw OdError(eInvalidInput);
        return eOk;
    }
};

// A leader whose explosion throws.
class FailingLeader : public OdDbLeader {
public:
    // Throws without touching the array, so unlike the region it leaves no partial result behind.
    OdResult explode(OdRxObjectPtrArray&) const override { throw OdError(eInvalidInput); }
};

class CreatorOdDbLeaderTest : public ConversionRoadTest {
protected:
    // A leader through the points with an arrowhead, in the kit model space; answers its handle.
    OdUInt64 addLeader(const std::vector<OdGePoint3d>& points, bool splined = false)
    {
        // The leader names no arrow of its own. Its arrowhead follows the drawing's setting, which
        // a test can change with setDimldrblk.
        OdDbLeaderPtr leader = OdDbLeader::createObject();
        for (const OdGePoint3d& point : points)
            leader->appendVertex(point);
        if (splined)
            leader->setToSplineLeader();
        // A handle is returned and not a pointer: the same number finds the entity in the engine
        // after the read and in the kit after writing back.
        return OdUInt64(addToKitModelSpace(leader).getHandle());
    }

    TbDbObjectId proxyOf(OdUInt64 handle)
    {
        const TbDbObjectId id = engineIdOf(handle);
        // ASSERT macros need a void function, so a wrong class is only recorded here and the
        // caller still gets the id.
        EXPECT_TRUE(EngineObject<TbDbProxyEntity>(id).isA()) << handle;
        return id;
    }
};

} // namespace

TEST_F(CreatorOdDbLeaderTest, StraightLeaderKeepsItsSegmentsAndArrowhead)
{
    const OdUInt64 handle = addLeader({ { 0, 0, 0 }, { 4, 3, 0 }, { 8, 3, 0 } });
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> held = heldBy(proxyOf(handle));
    // Three points give two segments, (0,0)-(4,3) and (4,3)-(8,3), and the arrowhead makes three.
    // The assertion also guards the indexing below.
    ASSERT_EQ(held.size(), 3u);
    EngineObject<TbDbLine> first(held[0]);
    ASSERT_TRUE(first.isA());
    EXPECT_EQ(first->startPoint(), TbGePoint3d(0, 0, 0));
    EXPECT_EQ(first->endPoint(), TbGePoint3d(4, 3, 0));
    EngineObject<TbDbLine> second(held[1]);
    ASSERT_TRUE(second.isA());
    EXPECT_EQ(second->endPoint(), TbGePoint3d(8, 3, 0));
    EngineObject<TbDbSolid> arrow(held[2]);
    ASSERT_TRUE(arrow.isA());
    TbGePoint3d tip;
    // Corner 0 of the solid is the arrow's tip, which has to sit on the leader's first point.
    arrow->getPointAt(0, tip);
    EXPECT_EQ(tip, TbGePoint3d(0, 0, 0));
}

TEST_F(CreatorOdDbLeaderTest, BlockArrowheadBecomesAnInsertAndSplinedPathsAreKept)
{
    // With a named arrow block in the drawing, the arrowhead comes out as a block insert where the
    // first test got a solid. Both leaders below are affected.
    odDatabase->setDimldrblk(L"_DOT");
    const OdUInt64 straight = addLeader({ { 0, 0, 0 }, { 4, 3, 0 } });
    const OdUInt64 splined = addLeader({ { 0, 0, 0 }, { 4, 3, 0 }, { 8, 3, 0 } }, true);
    ASSERT_TRUE(read());

    const std::vector<TbDbObjectId> held = heldBy(proxyOf(straight));
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(EngineObject<TbDbLine>(held[0]).isA());
    EngineObject<TbDbBlockReference> arrow(held[1]);
    ASSERT_TRUE(arrow.isA());
    EXPECT_EQ(arrow->position(), TbGePoint3d(0, 0, 0));
    // An insert without a block record would have nothing to draw, so the arrow's block must have
    // been resolved in the engine too.
    EXPECT_FALSE(arrow->blockTableRecord().isNull());

    // A splined leader keeps its path as a spline beside its arrowhead.
    const std::vector<TbDbObjectId> curved = heldBy(proxyOf(splined));
    ASSERT_EQ(curved.size(), 2u);
    int splines = 0;
    int inserts = 0;
    // Counting by kind accepts the spline and the insert in either order. With the size fixed at
    // 2, one of each leaves no room for stray segments.
    for (const TbDbObjectId& id : curved) {
        splines += EngineObject<TbDbSpline>(id).isA() ? 1 : 0;
        inserts += EngineObject<TbDbBlockReference>(id).isA() ? 1 : 0;
    }
    EXPECT_EQ(splines, 1);
    EXPECT_EQ(inserts, 1);
}

TEST_F(CreatorOdDbLeaderTest, FailedExplosionKeepsTheProxyWithWhatItHolds)
{
    // A new kit object starts with one reference. The attach flag takes that one over, where a
    // plain construction would add a second and leak the object.
    const OdDbObjectId failing = addToKitModelSpace(OdSmartPtr<FailingLeader>(new FailingLeader, kOdRxObjAttach));
    OdSmartPtr<ExplodingRegion> region(new ExplodingRegion, kOdRxObjAttach);
    region->pieces = { kitLine(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0)) };
    region->fails = true;
    const OdDbObjectId failingRegion = addToKitModelSpace(region);
    // A sound leader placed behind the two failing entities shows that the read gets past both. It
    // yields one segment and one arrowhead, hence the 2 below.
    const OdUInt64 after = addLeader({ { 0, 0, 0 }, { 4, 3, 0 } });
    // The drawing keeps the region. Dropping the test's own pointer lets go of it before read()
    // opens it, and the id finds it again for the log check.
    region = nullptr;
    kvtest::LogCapture capture;
    ASSERT_TRUE(read());
    const std::string log = capture.finish();

    // Each proxy is recorded as the conversion of its entity, empty, and the read goes on.
    EXPECT_TRUE(heldBy(proxyOf(OdUInt64(failing.getHandle()))).empty());
    EXPECT_TRUE(heldBy(proxyOf(OdUInt64(failingRegion.getHandle()))).empty());
    EXPECT_EQ(heldBy(proxyOf(after)).size(), 2u);
    // The two failing entities and the sound leader each leave one entity, so a failure does not
    // shrink the model space.
    EXPECT_EQ(engineModelSpace().size(), 3u);
    // Neither loss is silent: a line for each, and the count at the end of the conversion. The
    // region's line held on the piece it gave before it failed.
    EXPECT_NE(
        kvtest::lineWith(log, KvConversionReport::Name(failing.safeOpenObject().get()) + ": the explosion failed"), "")
        << log;
    EXPECT_NE(kvtest::lineWith(log,
                  KvConversionReport::Name(failingRegion.safeOpenObject().get())
                      + ": the explosion failed, the proxy keeps the pieces it got so far"),
        "")
        << log;
    EXPECT_NE(kvtest::lineWith(log, "conversion read").find("proxy explosion 2"), std::string::npos) << log;
}

TEST_F(CreatorOdDbLeaderTest, RegionKeepsItsPiecesOfEngineKinds)
{
    OdSmartPtr<ExplodingRegion> region(new ExplodingRegion, kOdRxObjAttach);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(OdGePoint3d(2, 1, 0));
    arc->setRadius(1);
    arc->setStartAngle(0);
    // Half a circle of radius 1 about (2,1), running from (3,1) over the top to (1,1), the two
    // ends of the line beside it.
    arc->setEndAngle(3.14159);
    // Four pieces go in and two come through, the line and the arc. The nested region is left out
    // with a log line, while the null piece adds nothing to the count of 1 checked at the end.
    region->pieces = { kitLine(OdGePoint3d(1, 1, 0), OdGePoint3d(3, 1, 0)), OdRxObjectPtr(arc.get()),
        OdRxObjectPtr(OdDbRegion::createObject()), OdRxObjectPtr() };
    const OdDbObjectId exploding = addToKitModelSpace(region);
    region = nullptr;
    // The pieces vector holds its own reference to the arc, so clearing this pointer does not
    // destroy it.
    arc = nullptr;
    // The kit cannot explode a region it reads: the proxy stays empty.
    const OdDbObjectId opaque = addToKitModelSpace(OdDbRegion::createObject());
    kvtest::LogCapture capture;
    ASSERT_TRUE(read());
    const std::string log = capture.finish();

    const std::vector<TbDbObjectId> held = heldBy(proxyOf(OdUInt64(exploding.getHandle())));
    ASSERT_EQ(held.size(), 2u);
    EngineObject<TbDbLine> line(held[0]);
    ASSERT_TRUE(line.isA());
    EXPECT_EQ(line->endPoint(), TbGePoint3d(3, 1, 0));
    EngineObject<TbDbArc> kept(held[1]);
    ASSERT_TRUE(kept.isA());
    EXPECT_EQ(kept->center(), TbGePoint3d(2, 1, 0));
    EXPECT_TRUE(heldBy(proxyOf(OdUInt64(opaque.getHandle()))).empty());
    // The empty proxy and the piece left out are told, and counted.
    EXPECT_NE(
        kvtest::lineWith(log, KvConversionReport::Name(opaque.safeOpenObject().get()) + ": the explosion failed"), "")
        << log;
    EXPECT_NE(kvtest::lineWith(log, " piece of an explosion left out: no converter for its kind"), "") << log;
    const std::string end = kvtest::lineWith(log, "conversion read");
    // Failed explosions and lost pieces are counted apart: the opaque region makes the first count
    // 1, and the nested region makes the second 1.
    EXPECT_NE(end.find("proxy explosion 1"), std::string::npos) << log;
    EXPECT_NE(end.find("proxy piece 1"), std::string::npos) << log;
}

// Leader proxies are written by the proxy converter as inserts of anonymous blocks holding the
// same geometry; the leader and region converters themselves write nothing.
TEST_F(CreatorOdDbLeaderTest, LeaderProxyIsWrittenAsAnInsertOfItsPieces)
{
    const OdUInt64 handle = addLeader({ { 0, 0, 0 }, { 4, 3, 0 } });
    ASSERT_TRUE(read());
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 1u);
    // The insert takes over the leader's handle, so the entity keeps its identity through both
    // crossings.
    EXPECT_EQ(OdUInt64(written[0]->objectId().getHandle()), handle);
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(written[0]);
    ASSERT_FALSE(insert.isNull());
    OdDbBlockTableRecordPtr block = insert->blockTableRecord().safeOpenObject();
    EXPECT_TRUE(block->isAnonymous());
    const std::vector<OdDbEntityPtr> inside = kitEntities(insert->blockTableRecord());
    // One segment and the solid arrowhead, in the order the proxy held them.
    ASSERT_EQ(inside.size(), 2u);
    OdDbLinePtr line = OdDbLine::cast(inside[0]);
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 3, 0));
    EXPECT_FALSE(OdDbSolid::cast(inside[1]).isNull());

    TbDbProxyEntity proxy;
    // OdStaticRxObject lets a reference-counted class live on the stack: releasing it does not
    // delete it.
    OdStaticRxObject<CreatorOdDbLeader> leader;
    OdStaticRxObject<CreatorOdDbRegion> region;
    OdStaticRxObject<CreatorOdDbFcf> frame;
    // A null result means that nothing is written. The proxy is in no database and no block is
    // passed, so the answer cannot depend on either.
    for (EntityCreator* creator : std::vector<EntityCreator*> { &leader, &region, &frame })
        EXPECT_TRUE(creator->GetOdEntity(&proxy, nullptr).isNull());
}

TEST_F(CreatorOdDbLeaderTest, OtherClassesAreRefused)
{
    OdDbLinePtr line = OdDbLine::createObject();
    OdStaticRxObject<CreatorOdDbLeader> leader;
    OdStaticRxObject<CreatorOdDbRegion> region;
    EXPECT_THROW(leader.GetKvEntity(line.get(), nullptr), OdError);
    EXPECT_THROW(region.GetKvEntity(line.get(), nullptr), OdError);
    // Null input is refused by the same exception as a wrong class, and not answered with a null
    // entity.
    EXPECT_THROW(leader.GetKvEntity(nullptr, nullptr), OdError);
}
