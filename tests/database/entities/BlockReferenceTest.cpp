/*
 * Exercises block references together with the attributes and spatial filters that hang on them.
 * The tests build small blocks through helpers of the base fixture, insert them by reference, and
 * compare positions, grips, extents and records with values worked out by hand. Some references
 * stay on the stack, outside a database; those that need attributes, extended data or a filter of
 * their own are appended first and reopened for write through their id. Record tests write an
 * object to a filer, rewind it and read it into a second object. Inner scopes release an attribute
 * or filter before the reference works on it again.
 */
#include "EntityTestSupport.h"
#include "GiRecorder.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDeepCloneFiler.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/KvFilter.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

class BlockReferenceTest : public EntityTest {
protected:
    // A definition with the tag and value at the position.
    static TbDbAttributeDefinition* definition(const char* tag, const char* value, const TbGePoint3d& at)
    {
        auto* d = new TbDbAttributeDefinition();
        // Visibility is set outright, so a test that wants a hidden definition switches it on
        // afterwards. The alignment point equals the position, so both agree on where the text
        // stands.
        d->setTag(tag);
        d->setTextString(value);
        d->setPosition(at);
        d->setAlignmentPoint(at);
        d->setVerticalMode(TbDb::kTextBase);
        d->setInvisible(false);
        d->recordGraphicsModified(false);
        return d;
    }
    std::vector<TbDbObjectId> attributesOf(const TbDbBlockReference& reference)
    {
        std::vector<TbDbObjectId> ids;
        // The iterator is null for a reference without attributes, so the loop tests the pointer
        // before done(). The caller owns it, hence the unique_ptr. An empty vector therefore means
        // no attributes.
        std::unique_ptr<TbDbObjectIterator> it(reference.attributeIterator());
        for (; it != nullptr && !it->done(); it->step())
            ids.push_back(it->objectId());
        return ids;
    }
};

void expectNear(const TbGePoint3d& actual, const TbGePoint3d& expected, const char* what)
{
    // The tolerance of 1e-4 lets the tests write expected values with four decimals, such as
    // 0.7071 for half the square root of two.
    EXPECT_TRUE(actual.isEqualTo(expected, TbGeTol(1e-4, 1e-4))) << what << ": " << gi_recorder::text(actual);
}

} // namespace

TEST_F(BlockReferenceTest, DefaultsAndTransforms)
{
    TbDbBlockReference reference;
    EXPECT_EQ(reference.scaleFactors().sx, 1.0);
    EXPECT_EQ(reference.rotation(), 0.0);
    EXPECT_TRUE(reference.isReFindFilter());
    EXPECT_EQ(reference.attributeIterator(), nullptr);
    reference.setScaleFactors(TbGeScale3d(0.1, 2, -3));
    // The factors pass through single precision: 0.1 comes back as the nearest float widened to
    // double, while -3 is exact in a float and returns unchanged.
    EXPECT_EQ(reference.scaleFactors().sx, 0.10000000149011612);
    EXPECT_EQ(reference.scaleFactors().sz, -3.0);
    // Back to unit scale, so that the transforms below show nothing but the shift from the block's
    // base point to the reference's position.
    reference.setScaleFactors(TbGeScale3d(1, 1, 1));

    const TbDbObjectId block = addBlock("B", TbGePoint3d(5, 5, 0));
    reference.setBlockTableRecord(block);
    TbGePoint3d base(5, 5, 0);
    // The block's base point lands on the position, still the origin here: (5,5,0) goes to
    // (0,0,0).
    EXPECT_EQ(base.transformBy(reference.blockTransform(false)), TbGePoint3d(0, 0, 0));
    reference.setPosition(TbGePoint3d(0, 0, 7));
    TbGePoint3d flat(5, 5, 0);
    // With true the height of the position is left out: the reference sits at z 7, yet the base
    // point comes out at z 0.
    EXPECT_EQ(flat.transformBy(reference.blockTransform(true)), TbGePoint3d(0, 0, 0));

    // Matrices: a non-uniform scale is refused; a turned, uniformly scaled one sets the fields.
    EXPECT_EQ(reference.setBlockTransform(TbGeMatrix3d::scaling(2, 3, 1)), Kcad::eInvalidInput);
    // The refused matrix left the position as it was, so a failed call does not half-apply.
    EXPECT_EQ(reference.position(), TbGePoint3d(0, 0, 7));
    // The product applies from right to left: scale by 2, turn by 0.5, then move. The move comes
    // last, so neither scale nor turn affects it and the position is exactly (1,2,3).
    const TbGeMatrix3d m = TbGeMatrix3d::translation(TbGeVector3d(1, 2, 3))
        * TbGeMatrix3d::rotation(0.5, TbGeVector3d::kZAxis) * TbGeMatrix3d::scaling(2);
    ASSERT_EQ(reference.setBlockTransform(m), Kcad::eOk);
    EXPECT_EQ(reference.position(), TbGePoint3d(1, 2, 3));
    EXPECT_NEAR(reference.rotation(), 0.5, 1e-6);
    EXPECT_NEAR(reference.scaleFactors().sx, 2.0, 1e-6);
    EXPECT_NEAR(reference.scaleFactors().sy, 2.0, 1e-6);
    // The matrix scales z by 2 as well, but the z factor reads 1: x and y follow the matrix and z
    // does not.
    EXPECT_EQ(reference.scaleFactors().sz, 1.0);

    // Mirror about the X axis negates the normal and turns the reference half round.
    TbDbBlockReference mirrored;
    // Two equal points define no mirror line, so the call is refused.
    EXPECT_EQ(mirrored.Mirror(TbGePoint3d(1, 1, 0), TbGePoint3d(1, 1, 0)), Kcad::eInvalidInput);
    ASSERT_EQ(mirrored.Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)), Kcad::eOk);
    EXPECT_EQ(mirrored.normal(), TbGeVector3d(0, 0, -1));
    // A mirror about X must leave the block's X direction alone. The flipped normal turns the
    // object X axis to world -X, and the half turn brings it back, so just Y ends up reversed.
    EXPECT_NEAR(mirrored.rotation(), kPi, 1e-6);

    TbArray<TbGePoint3d> snaps;
    TbArray<int> ids;
    // An insertion snap succeeds without adding a point, so a caller has to look at the array and
    // not just at the status.
    EXPECT_EQ(reference.getOsnapPoints(TbDb::kOsModeIns, 0, TbGePoint3d(), TbGePoint3d(), TbGeMatrix3d(), snaps, ids),
        Kcad::eOk);
    EXPECT_EQ(snaps.length(), 0);
}

TEST_F(BlockReferenceTest, AttributesFromDefinitions)
{
    const TbDbObjectId block = addBlock("B");
    addTo(block, definition("A", "one", TbGePoint3d(1, 0, 0)));
    auto* hidden = definition("B", "", TbGePoint3d(2, 0, 0));
    hidden->setInvisible(true);
    addTo(block, hidden);
    // A line among the definitions checks that createAttribute passes over other entities: three
    // entities in the block give two attributes.
    addTo(block, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));

    TbDbBlockReference loose(TbGePoint3d(10, 0, 0), block);
    EXPECT_EQ(static_cast<int>(loose.createAttribute()), 137) << "in no database";
    auto* attribute = new TbDbAttribute();
    // A refused append leaves ownership with the caller, who therefore deletes the attribute. The
    // null iterator afterwards shows that neither failed call left anything behind.
    EXPECT_EQ(loose.appendAttribute(attribute), Kcad::eNotInDatabase);
    delete attribute;
    EXPECT_EQ(loose.attributeIterator(), nullptr);

    auto* reference = new TbDbBlockReference(TbGePoint3d(10, 0, 0), block);
    reference->setScaleFactors(TbGeScale3d(2, 2, 2));
    const TbDbObjectId id = append(reference);
    TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForWrite);
    ASSERT_EQ(open->createAttribute(), Kcad::eOk);
    // A second call would double the attributes, so it is refused; the list read next still holds
    // two.
    EXPECT_EQ(open->createAttribute(), Kcad::eDuplicateName) << "attributes exist";
    // In the record's forward order: the newest entity first.
    const std::vector<TbDbObjectId> made = attributesOf(*open.object());
    // An assertion that stops the test, because the entries are indexed below.
    ASSERT_EQ(made.size(), 2u);
    {
        TbDbObjectPointer<TbDbAttribute> first(made[1], TbDb::kForRead);
        // The definition's point goes through the block transform: 10 + 2 * 1 = 12, and for the
        // second one 10 + 2 * 2 = 14.
        expectNear(first->textImp()->m_position, TbGePoint3d(12, 0, 0), "first definition");
        EXPECT_STREQ(first->tagConst(), "A");
        EXPECT_STREQ(first->textStringConst(), "one");
        EXPECT_FALSE(first->isInvisible());
        EXPECT_EQ(first->ownerId(), id);
        TbDbObjectPointer<TbDbAttribute> second(made[0], TbDb::kForRead);
        expectNear(second->textImp()->m_position, TbGePoint3d(14, 0, 0), "second definition");
        EXPECT_STREQ(second->textStringConst(), "B") << "an empty value shows the tag";
        EXPECT_TRUE(second->isInvisible());
    }

    // Moving the reference moves its attributes; mirroring and scaling too.
    open->transformBy(TbGeMatrix3d::scaling(2.0));
    EXPECT_NEAR(open->scaleFactors().sz, 4.0, 1e-6);
    EXPECT_EQ(open->normal(), TbGeVector3d(0, 0, 1));
    {
        TbDbObjectPointer<TbDbAttribute> first(made[1], TbDb::kForRead);
        expectNear(first->textImp()->m_position, TbGePoint3d(24, 0, 0), "scaled attribute");
    }

    // Grips: the position and the first grip of each visible attribute with text.
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    open->getGripPoints(grips, modes, ids);
    // One grip for the position and one for attribute A; the invisible B adds none.
    ASSERT_EQ(grips.length(), 2);
    expectNear(grips[1], TbGePoint3d(24, 0, 0), "attribute grip");
    TbArray<int> zero;
    // Index 0 is the reference's own position. Dragging it by 1 takes the reference from 20 to 21
    // and its attribute along from 24 to 25.
    zero.append(0);
    open->moveGripPointsAt(zero, TbGeVector3d(1, 0, 0));
    expectNear(open->position(), TbGePoint3d(21, 0, 0), "moved reference");
    {
        TbDbObjectPointer<TbDbAttribute> first(made[1], TbDb::kForRead);
        expectNear(first->textImp()->m_position, TbGePoint3d(25, 0, 0), "moved attribute");
    }

    // The deep-clone record carries the block record and every attribute, with a 32-bit count.
    TbDbDeepCloneFiler filer;
    ASSERT_EQ(open->dwgOut(&filer), Kcad::eOk);
    // Reading starts where the filer stands, so it must be rewound to the start after writing.
    filer.seek(0, 0);
    TbDbBlockReference copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_EQ(copy.blockTableRecord(), block);
    // The copy lists the same ids in the same order; reading the record creates no new attributes.
    EXPECT_EQ(attributesOf(copy), made);

    open->eraseAllAttribute();
    EXPECT_EQ(open->attributeIterator(), nullptr);
    {
        TbDbObjectPointer<TbDbAttribute> gone(made[0], TbDb::kForRead);
        // The attributes themselves are erased, not merely unlinked: opening one by its old id
        // yields no object.
        EXPECT_EQ(gone.object(), nullptr);
    }

    TbDbAttribute plain;
    EXPECT_TRUE(plain.isInvisible());
    RecordingWorldDraw draw;
    EXPECT_FALSE(draw.draw(plain));
    // The value comes before the tag here, the reverse of definition() above. No height is passed,
    // so the 3.0 below is the constructor's own.
    const TbDbAttribute tagged(TbGePoint3d(1, 2, 0), "v", "T", TbDbObjectId::kNull);
    EXPECT_EQ(tagged.height(), 3.0);
    EXPECT_STREQ(tagged.tagConst(), "T");
}

TEST_F(BlockReferenceTest, ManyAttributesSurviveADeepClone)
{
    auto* reference = new TbDbBlockReference(TbGePoint3d(0, 0, 0), addBlock("B"));
    const TbDbObjectId id = append(reference);
    TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForWrite);
    // 200 is above 127, the most a signed byte can count, so a count kept that narrowly would fail
    // here.
    for (int i = 0; i < 200; ++i) {
        auto* attribute = new TbDbAttribute();
        ASSERT_EQ(open->appendAttribute(attribute), Kcad::eOk);
        // The append leaves the attribute open, so it is closed by hand before the next one is
        // made.
        attribute->close();
    }
    TbDbDeepCloneFiler filer;
    ASSERT_EQ(open->dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbBlockReference copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_EQ(attributesOf(copy).size(), 200u);
}

TEST_F(BlockReferenceTest, ExtentsCoverTheTurnedBlockAndEndOnCycles)
{
    const TbDbObjectId block = addBlock("B");
    addTo(block, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));
    TbDbBlockReference reference(TbGePoint3d(0, 0, 0), block);
    // The box is that of the block's turned box, not of the turned line. The line alone would end
    // at (0, 1.4142) with no width, but the box corners (1,0) and (0,1) turn to x 0.7071 and
    // -0.7071.
    reference.setRotation(kPi / 4);
    TbDbExtents box;
    ASSERT_EQ(reference.getGeomExtents(box), Kcad::eOk);
    expectNear(box.minPoint(), TbGePoint3d(-0.7071, 0, 0), "minimum");
    expectNear(box.maxPoint(), TbGePoint3d(0.7071, 1.4142, 0), "maximum");
    ASSERT_EQ(reference.getGeomExtentsImp(box, false), Kcad::eOk);
    expectNear(box.maxPoint(), TbGePoint3d(0.7071, 1.4142, 0), "measured maximum");

    // Box grips: minimum, maximum, midpoint.
    Kv::SetArxDataFlag(TbDbBlockReference::kBoxGrips, true);
    TbArray<TbGePoint3d> grips;
    TbArray<int> modes;
    TbArray<int> ids;
    reference.getGripPoints(grips, modes, ids);
    // The flag is global and must go back before the assertion below: a failed ASSERT leaves the
    // test at once, and later tests would then get box grips.
    Kv::SetArxDataFlag(TbDbBlockReference::kBoxGrips, false);
    ASSERT_EQ(grips.length(), 3);
    // Halfway between (-0.7071, 0) and (0.7071, 1.4142).
    expectNear(grips[2], TbGePoint3d(0, 0.7071, 0), "midpoint");

    // A and B insert each other: no extents, and no endless recursion.
    const TbDbObjectId a = addBlock("A");
    // Named C because this database already has a block B from above.
    const TbDbObjectId b = addBlock("C");
    addTo(a, new TbDbBlockReference(TbGePoint3d(0, 0, 0), b));
    addTo(b, new TbDbBlockReference(TbGePoint3d(0, 0, 0), a));
    TbDbBlockReference cyclic(TbGePoint3d(0, 0, 0), a);
    // Neither block holds geometry besides the other's reference, so once the cycle is cut nothing
    // is left to measure. The status is the same as for a reference without a block.
    EXPECT_EQ(cyclic.getGeomExtents(box), Kcad::eNotApplicable);
    EXPECT_EQ(cyclic.getGeomExtentsImp(box, false), Kcad::eNotApplicable);
    TbDbBlockReference none;
    EXPECT_EQ(none.getGeomExtents(box), Kcad::eNotApplicable);
}

TEST_F(BlockReferenceTest, ExtendedDataEntries)
{
    auto* reference = new TbDbBlockReference();
    const TbDbObjectId id = append(reference);
    TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForWrite);
    EXPECT_EQ(open->getTzBlockName(), "");
    open->setTzBlockName("Part");
    EXPECT_EQ(open->getTzBlockName(), "Part");
    // An empty name clears the entry: it reads back just like a name that was never set.
    open->setTzBlockName("");
    EXPECT_EQ(open->getTzBlockName(), "");
    EXPECT_FALSE(open->isSortDrawEntity());
    open->setSortDrawEntity(true);
    EXPECT_TRUE(open->isSortDrawEntity());
    // Switching off again shows that the setter can also remove the mark, not just add it.
    open->setSortDrawEntity(false);
    EXPECT_FALSE(open->isSortDrawEntity());
}

TEST_F(BlockReferenceTest, SpatialFilterObject)
{
    TbDbSpatialFilter filter;
    EXPECT_TRUE(filter.isEnabled());
    EXPECT_FALSE(filter.isFilterInverted() || filter.frontClipEnabled() || filter.backClipDistEnabled());
    // The distances have values while both clips are off, so a distance alone does not tell
    // whether a clip is in force.
    EXPECT_EQ(filter.frontClipDist(), 1e300);
    EXPECT_EQ(filter.backClipDist(), 1e300);
    EXPECT_EQ(filter.inverseblockmat(), TbGeMatrix3d::kIdentity);
    TbArray<TbGePoint2d> points;
    filter.boundary(points);
    EXPECT_EQ(points.length(), 0);

    // Two points clip to the rectangle they span; one point gives no clip test.
    points.append(TbGePoint2d(4, 2));
    points.append(TbGePoint2d(0, 0));
    filter.setBoundary(points);
    const TbArray<TbGePoint2d> corners = filter.spatialFilterImp()->polygon();
    ASSERT_EQ(corners.length(), 4);
    EXPECT_EQ(corners[0], TbGePoint2d(0, 0));
    EXPECT_EQ(corners[1], TbGePoint2d(0, 2));
    EXPECT_EQ(corners[2], TbGePoint2d(4, 2));
    EXPECT_EQ(corners[3], TbGePoint2d(4, 0));
    // The caller owns the returned test, hence the unique_ptr.
    std::unique_ptr<KvFilter> test(filter.spatialFilterImp()->CreateKvFilter(TbGeMatrix3d::kIdentity));
    EXPECT_NE(test, nullptr);
    points.setLogicalLength(1);
    filter.setBoundary(points);
    EXPECT_EQ(filter.spatialFilterImp()->CreateKvFilter(TbGeMatrix3d::kIdentity), nullptr);

    // The record, with the inverted flag only from version 8 on.
    points.append(TbGePoint2d(1, 1));
    points.append(TbGePoint2d(2, 0));
    filter.setBoundary(points);
    filter.setFilterInverted(true);
    filter.setFrontClipDist(2.5);
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(filter.dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbSpatialFilter copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_TRUE(copy.isFilterInverted());
    // The front clip was never enabled, yet its distance survives: the record keeps it regardless
    // of the flag.
    EXPECT_EQ(copy.frontClipDist(), 2.5);
    TbArray<TbGePoint2d> read;
    copy.boundary(read);
    ASSERT_EQ(read.length(), 3);
    EXPECT_EQ(read[2], TbGePoint2d(2, 0));
}

TEST_F(BlockReferenceTest, SpatialFilterOfAReference)
{
    auto* reference = new TbDbBlockReference(TbGePoint3d(0, 0, 0), addBlock("B"));
    const TbDbObjectId id = append(reference);
    auto* other = new TbDbBlockReference(TbGePoint3d(0, 0, 0), TbDbObjectId::kNull);
    const TbDbObjectId otherId = append(other);
    TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForWrite);
    EXPECT_TRUE(open->getSpatialFilter().isNull());
    const TbDbObjectId filterId = open->createSpatialFilter();
    ASSERT_FALSE(filterId.isNull());
    EXPECT_EQ(open->getSpatialFilter(), filterId);
    {
        TbDbObjectPointer<TbDbSpatialFilter> filter(filterId, TbDb::kForWrite);
        TbArray<TbGePoint2d> points;
        points.append(TbGePoint2d(0, 0));
        points.append(TbGePoint2d(4, 2));
        filter->setBoundary(points);
    }
    TbArray<TbGePoint2d> boundary;
    // Starts as true, so reading false proves that the call wrote it.
    bool inverted = true;
    open->getTbDbSpatialFilterBoundary(boundary, inverted);
    EXPECT_FALSE(inverted);
    // The two points stored above come back as the four corners of their rectangle, with the
    // maximum corner third.
    ASSERT_EQ(boundary.length(), 4);
    EXPECT_EQ(boundary[2], TbGePoint2d(4, 2));

    // The cache is built once found and dropped when the filter is erased; an erased filter comes
    // back under its old id.
    open->InitFilter(TbGeMatrix3d::kIdentity);
    EXPECT_NE(open->clipFilter(), nullptr);
    {
        TbDbObjectPointer<TbDbSpatialFilter> filter(filterId, TbDb::kForWrite);
        filter->erase(true);
    }
    open->InitFilter(TbGeMatrix3d::kIdentity);
    EXPECT_EQ(open->clipFilter(), nullptr);
    // The erased filter is revived with its data: no boundary is set again, yet the tests below
    // find the old rectangle.
    EXPECT_EQ(open->createSpatialFilter(), filterId);
    EXPECT_FALSE(filterId.isObjectEraseSataus());
    open->InitFilter(TbGeMatrix3d::kIdentity);
    EXPECT_EQ(open->clipFilter(), nullptr) << "not looked up again until asked";
    // A new reference starts with this flag on. The lookup that met the erased filter left it off,
    // so after a revival it has to be set by hand before InitFilter searches again.
    open->setReFindFilter(true);
    open->InitFilter(TbGeMatrix3d::kIdentity);
    EXPECT_NE(open->clipFilter(), nullptr);

    // The cached test is re-initialised in place from the filter's current data, front and back
    // clips included; its boundary comes back in drawing coordinates, closed.
    KvFilter* cached = open->clipFilter();
    {
        TbDbObjectPointer<TbDbSpatialFilter> filter(filterId, TbDb::kForWrite);
        filter->setFrontClipEnabled(true);
        filter->setFrontClipDist(3);
    }
    open->InitFilter(TbGeMatrix3d::translation(TbGeVector3d(10, 20, 0)));
    EXPECT_EQ(open->clipFilter(), cached);
    // Both flags start opposite to the expected answers, so a call that writes nothing fails.
    bool front = false, back = true;
    double frontDistance = 0, backDistance = 0;
    cached->getFrontBackClip(front, back, frontDistance, backDistance);
    EXPECT_TRUE(front);
    EXPECT_FALSE(back);
    EXPECT_EQ(frontDistance, 3);
    TbArray<TbGePoint2d> clip;
    ASSERT_TRUE(open->getClipPoints(&clip));
    ASSERT_EQ(clip.length(), 5);
    // The rectangle (0,0) to (4,2) moves to (10,20) to (14,22) and is then widened slightly: 0.002
    // in x and 0.001 in y, which is 0.0005 of its width and height.
    EXPECT_NEAR(clip[0].x, 10 - 0.002, 1e-9);
    EXPECT_NEAR(clip[0].y, 20 - 0.001, 1e-9);
    EXPECT_NEAR(clip[2].x, 14 + 0.002, 1e-9);
    EXPECT_EQ(clip[4], clip[0]);

    EXPECT_FALSE(open->copySpatialFilter(filterId)) << "the reference has a filter";
    TbDbObjectPointer<TbDbBlockReference> second(otherId, TbDb::kForWrite);
    // Copying gives the second reference a filter of its own under a new id, so the two do not
    // share one.
    EXPECT_TRUE(second->copySpatialFilter(open.object()));
    EXPECT_NE(second->getSpatialFilter(), filterId);
    EXPECT_FALSE(second->getSpatialFilter().isNull());
}
