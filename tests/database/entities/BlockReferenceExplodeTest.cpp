/*
 * Breaks block references into separate entities and checks the copies, first as loose pieces from
 * explode and then as database entities from addExplode. The fixture takes ownership of loose
 * pieces, and its clip helper gives a reference a square boundary and caches the clip test that
 * explode consults. Without that cached test a reference explodes in full. The last test
 * intersects references with lines, where the points have to come from the curves inside the
 * block.
 */
#include "EntityTestSupport.h"

#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbXrecord.h"
#include "database/curves/TbDbMline.h"
#include "database/curves/TbDbPolyline.h"
#include "database/dimensions/TbDbDimension.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbSpatialFilter.h"
#include "database/entities/TbDbText.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <memory>
#include <vector>

namespace {

using Pieces = std::vector<std::unique_ptr<TbDbEntity>>;

class BlockReferenceExplodeTest : public EntityTest {
protected:
    // The pieces of the reference's explode, owned by the test.
    Pieces explode(TbDbObjectId referenceId)
    {
        TbDbObjectPointer<TbDbBlockReference> reference(referenceId, TbDb::kForRead);
        TbArray<void*> raw;
        // The call hands back raw pointers to new entities that belong to no database. They go
        // into unique_ptr at once, so a test that stops early at a failed assertion still frees
        // them.
        EXPECT_EQ(reference->explode(raw), Kcad::eOk);
        Pieces pieces;
        for (int i = 0; i < raw.length(); ++i)
            pieces.emplace_back(static_cast<TbDbEntity*>(raw[i]));
        return pieces;
    }
    // A square clip of that size at the origin on the reference.
    void clip(TbDbObjectId referenceId, double size)
    {
        TbDbObjectPointer<TbDbBlockReference> reference(referenceId, TbDb::kForWrite);
        TbDbObjectPointer<TbDbSpatialFilter> filter(reference->createSpatialFilter(), TbDb::kForWrite);
        // A fatal assertion in a helper leaves only the helper. The calling test is marked as
        // failed but carries on with an unclipped reference.
        ASSERT_NE(filter.object(), nullptr);
        TbArray<TbGePoint2d> points;
        for (const TbGePoint2d& p : { TbGePoint2d(0, 0), TbGePoint2d(size, 0), TbGePoint2d(size, size), TbGePoint2d(0, size) })
            points.append(p);
        filter->setBoundary(points);
        // Without this the smart pointer would keep the filter open for write until the function
        // ends, which is after InitFilter below has to work from its boundary.
        filter.close();
        // The clip test is cached as a draw caches it.
        reference->InitFilter(reference->blockTransform(false));
        ASSERT_NE(reference->clipFilter(), nullptr);
    }
};

TEST_F(BlockReferenceExplodeTest, CopiesTakeTheColourRuleAndVisibleAttributesBecomeTexts)
{
    const TbDbObjectId block = addBlock("B");
    auto* byLayer = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0));
    byLayer->setLayer(db->zeroLayerId());
    // Index 256 means by layer and 0 means by block. The line also sits on layer zero, so both it
    // and the circle take the reference's colour 3, while the arc below keeps its own colour 1.
    byLayer->setColorIndex(256);
    addTo(block, byLayer);
    auto* byBlock = new TbDbCircle(TbGePoint3d(0, 0, 0), TbGeVector3d::kZAxis, 1.0);
    byBlock->setColorIndex(0);
    addTo(block, byBlock);
    auto* red = new TbDbArc(TbGePoint3d(0, 0, 0), 2.0, 0.0, 1.0);
    red->setColorIndex(1);
    addTo(block, red);
    addTo(block, new TbDbAttributeDefinition());
    auto* hidden = new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0));
    hidden->setVisibility(TbDb::kInvisible);
    addTo(block, hidden);
    // This multiline has no vertices and yields no piece. With the attribute definition and the
    // invisible line, three of the six entities in the block drop out.
    addTo(block, new TbDbMline());

    auto* reference = new TbDbBlockReference(TbGePoint3d(10, 0, 0), block);
    reference->setColorIndex(3);
    const TbDbObjectId id = append(reference);
    {
        TbDbObjectPointer<TbDbBlockReference> open(id, TbDb::kForWrite);
        // Two attributes that differ only in text and visibility are attached, so the text that
        // comes out shows which one was used.
        for (bool invisible : { false, true }) {
            auto* attribute = new TbDbAttribute(TbGePoint3d(4, 5, 0), invisible ? "hidden" : "shown", "T", {});
            attribute->setInvisible(invisible);
            attribute->setHeight(2.5);
            attribute->setRotation(0.5);
            attribute->setColorIndex(6);
            ASSERT_EQ(open->appendAttribute(attribute), Kcad::eOk);
            // The attribute is still open after being appended. Closing it lets the explode below
            // open it, and the reference keeps it.
            attribute->close();
        }
    }

    const Pieces pieces = explode(id);
    // Line, circle and arc make three copies, and the visible attribute's text makes the fourth.
    ASSERT_EQ(pieces.size(), 4u);
    int lines = 0;
    // The last piece is the text and is checked separately. The copies before it are told apart by
    // class, so the test does not depend on their order.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const TbDbEntity& piece = *pieces[i];
        EXPECT_EQ(piece.database(), nullptr);
        if (piece.isA() == TbDbLine::desc()) {
            ++lines;
            EXPECT_EQ(piece.colorIndex(), 3);
            // The line starts at the block's origin, so the reference's position alone moves it to
            // x = 10.
            EXPECT_TRUE(static_cast<const TbDbLine&>(piece).startPoint().isEqualTo(TbGePoint3d(10, 0, 0)));
        } else if (piece.isA() == TbDbCircle::desc()) {
            EXPECT_EQ(piece.colorIndex(), 3);
            EXPECT_TRUE(static_cast<const TbDbCircle&>(piece).center().isEqualTo(TbGePoint3d(10, 0, 0)));
        } else {
            ASSERT_EQ(piece.isA(), TbDbArc::desc());
            EXPECT_EQ(piece.colorIndex(), 1);
        }
    }
    EXPECT_EQ(lines, 1) << "the invisible line is left out";

    // The visible attribute's text comes last, with the attribute's properties and no transform.
    ASSERT_EQ(pieces.back()->isA(), TbDbText::desc());
    const auto& text = static_cast<const TbDbText&>(*pieces.back());
    EXPECT_STREQ(text.textStringConst(), "shown");
    // The attribute already holds its position in the drawing. Applying the block transform again
    // would put the text at (14,5,0).
    EXPECT_TRUE(text.position().isEqualTo(TbGePoint3d(4, 5, 0)));
    EXPECT_EQ(text.height(), 2.5);
    EXPECT_NEAR(text.rotation(), 0.5, 1e-7);
    EXPECT_EQ(text.colorIndex(), 6);
}

TEST_F(BlockReferenceExplodeTest, MirroringScalesNegateBulgesAndTurnNestedReferences)
{
    const TbDbObjectId inner = addBlock("I");
    addTo(inner, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId block = addBlock("B");
    auto* polyline = new TbDbPolyline();
    // A bulge's sign gives the direction in which the arc turns. Mirroring in x reverses that
    // direction, so 0.5 has to come out as -0.5 for the arc to stay on the correct side.
    polyline->addVertexAt(TbGePoint3d(0, 0, 0), 0.5);
    polyline->addVertexAt(TbGePoint3d(1, 0, 0));
    addTo(block, polyline);
    addTo(block, new TbDbBlockReference(TbGePoint3d(2, 0, 0), inner));
    auto* dimension = new TbDbDimension();
    dimension->setDimBlockId(inner);
    dimension->setDimscale(1.0);
    addTo(block, dimension);

    auto* mirrored = new TbDbBlockReference(TbGePoint3d(0, 0, 0), block);
    mirrored->setScaleFactors(TbGeScale3d(-1, 1, 1));
    const Pieces pieces = explode(append(mirrored));
    ASSERT_EQ(pieces.size(), 3u);
    for (const auto& piece : pieces) {
        if (piece->isA() == TbDbPolyline::desc()) {
            double bulge = 0.0;
            static_cast<const TbDbPolyline&>(*piece).getBulgeAt(0, bulge);
            EXPECT_EQ(bulge, -0.5);
        } else if (piece->isA() == TbDbBlockReference::desc()) {
            const auto& nested = static_cast<const TbDbBlockReference&>(*piece);
            // The nested reference stood at x = 2, and the scale of -1 takes it to -2. The
            // mirroring also shows in its own x scale, while it still inserts the same block.
            EXPECT_TRUE(nested.position().isEqualTo(TbGePoint3d(-2, 0, 0)));
            EXPECT_EQ(nested.scaleFactors().sx, -1.0);
            EXPECT_EQ(nested.scaleFactors().sy, 1.0);
            // The expected value adds a double pi to a float pi and rounds the sum to float,
            // because this comparison allows no tolerance. The result is about 6.2832, a full
            // turn.
            EXPECT_EQ(nested.rotation(), static_cast<float>(M_PI + static_cast<double>(3.1415927f)));
            EXPECT_EQ(nested.blockTableRecord(), inner);
        }
    }

    // A dimension's DIMSCALE override grows with the x scale; the copy shares the source's block.
    auto* doubled = new TbDbBlockReference(TbGePoint3d(0, 0, 0), block);
    doubled->setScaleFactors(TbGeScale3d(2, 2, 2));
    const Pieces scaled = explode(append(doubled));
    // This only borrows from the pieces in scaled, which must stay alive for as long as the copy
    // is examined.
    const TbDbDimension* copy = nullptr;
    for (const auto& piece : scaled) {
        if (piece->isKindOf(TbDbDimension::desc()))
            copy = static_cast<const TbDbDimension*>(piece.get());
    }
    ASSERT_NE(copy, nullptr);
    // The source has 1.0 and the x scale is 2, so the copy's override is 1.0 * 2 = 2.0.
    EXPECT_EQ(copy->dimscale(), 2.0);
    EXPECT_EQ(copy->dimBlockId(), inner);
    EXPECT_NEAR(copy->dimBlockScale().sx, 2.0, 1e-6);
    // The copy reaches its new size through a block scale of 2 on the shared block, so it is not
    // marked for rebuilding.
    EXPECT_FALSE(copy->needsRegeneration());
}

TEST_F(BlockReferenceExplodeTest, ACachedClipLeavesOutsideEntitiesOutAndCrossingOnesWhole)
{
    const TbDbObjectId block = addBlock("B");
    addTo(block, new TbDbLine(TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0)));
    addTo(block, new TbDbLine(TbGePoint3d(5, 5, 0), TbGePoint3d(20, 20, 0)));
    addTo(block, new TbDbLine(TbGePoint3d(30, 30, 0), TbGePoint3d(40, 40, 0)));
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
    // All three lines come out here, which shows that the smaller result further down is due to
    // the clip alone.
    EXPECT_EQ(explode(id).size(), 3u) << "no cached clip yet";
    clip(id, 10);
    const Pieces pieces = explode(id);
    std::vector<double> ends;
    for (const auto& piece : pieces)
        ends.push_back(static_cast<const TbDbLine&>(*piece).endPoint().x);
    std::sort(ends.begin(), ends.end());
    // With a clip of 10, the line from 1 to 2 is inside and the one from 30 to 40 is outside. The
    // line from 5 to 20 crosses the edge and keeps its end at 20 and is not cut at 10. The ends
    // are sorted first, so the order of the pieces does not matter.
    EXPECT_EQ(ends, (std::vector<double> { 2, 20 }));
}

TEST_F(BlockReferenceExplodeTest, AddExplodeAppendsPiecesWithTheirClipsAndDictionaries)
{
    const TbDbObjectId inner = addBlock("I");
    addTo(inner, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId block = addBlock("B");
    const TbDbObjectId lineId = addTo(block, new TbDbLine(TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0)));
    {
        TbDbObjectPointer<TbDbLine> line(lineId, TbDb::kForWrite);
        line->createExtensionDictionary();
        TbDbObjectPointer<TbDbDictionary> dictionary(line->extensionDictionary(), TbDb::kForWrite);
        auto* record = new TbDbXrecord();
        TbDbObjectId recordId;
        ASSERT_EQ(dictionary->setAt("NOTE", record, recordId), Kcad::eOk);
        record->close();
    }
    // One nested reference with a clip of its own, one crossing the outer clip without one.
    const TbDbObjectId clippedNested = addTo(block, new TbDbBlockReference(TbGePoint3d(2, 0, 0), inner));
    clip(clippedNested, 3);
    // The inner line is one unit long, so this insert runs from x = 9.5 to 10.5 and crosses the
    // outer clip's edge at 10.
    addTo(block, new TbDbBlockReference(TbGePoint3d(9.5, 9.5, 0), inner));
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 0, 0), block));
    clip(id, 10);

    TbArray<TbDbObjectId> ids;
    {
        TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
        ASSERT_EQ(reference->addExplode(ids), Kcad::eOk);
    }
    // The line and both nested references survive the outer clip, so three ids are expected.
    ASSERT_EQ(ids.length(), 3);
    int clipped = 0;
    for (int i = 0; i < ids.length(); ++i) {
        TbDbObjectPointer<TbDbEntity> piece(ids[i], TbDb::kForRead);
        ASSERT_NE(piece.object(), nullptr);
        // The new pieces go to the block record that owns the exploded reference, which is model
        // space here.
        EXPECT_EQ(piece->ownerId(), db->modelSpace());
        if (piece->isA() == TbDbLine::desc()) {
            TbDbObjectPointer<TbDbDictionary> dictionary(piece->extensionDictionary(), TbDb::kForRead);
            ASSERT_NE(dictionary.object(), nullptr) << "the source's extension dictionary is copied";
            TbDbObjectId note;
            EXPECT_EQ(dictionary->getAt("NOTE", note), Kcad::eOk);
            continue;
        }
        // The block holds nothing but lines and references, and lines were dealt with above, so
        // the cast is valid.
        const auto* nested = static_cast<const TbDbBlockReference*>(piece.object());
        TbDbObjectPointer<TbDbSpatialFilter> filter(nested->getSpatialFilter(), TbDb::kForRead);
        ASSERT_NE(filter.object(), nullptr) << "every nested piece is clipped";
        // The crossing reference had no filter before, so the one on its piece was added while
        // exploding. Both nested pieces must reach this count.
        ++clipped;
    }
    EXPECT_EQ(clipped, 2);
    {
        TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
        EXPECT_FALSE(reference->isErased()) << "the reference itself stays";
    }

    // A reference owned by no block record keeps nothing and frees its pieces.
    TbDbBlockReference loose(TbGePoint3d(0, 0, 0), block);
    TbArray<TbDbObjectId> none;
    EXPECT_EQ(loose.addExplode(none), Kcad::eInvalidInput);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(BlockReferenceExplodeTest, IntersectionsComeFromTheExplodedCurves)
{
    const TbDbObjectId block = addBlock("B");
    addTo(block, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0)));
    addTo(block, new TbDbLine(TbGePoint3d(0, 5, 0), TbGePoint3d(10, 5, 0)));
    // The offset of 100 puts the block's lines at y = 100 and y = 105.
    const TbDbObjectId id = append(new TbDbBlockReference(TbGePoint3d(0, 100, 0), block));

    TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
    TbArray<TbGePoint3d> points;
    TbDbLine crossing(TbGePoint3d(3, 90, 0), TbGePoint3d(3, 102, 0));
    ASSERT_EQ(reference->intersectWith(&crossing, TbDb::kOnBothOperands, points), Kcad::eOk);
    // The crossing line runs from y = 90 to 102 at x = 3. It meets the line at 100 and stops short
    // of the one at 105, and neither operand is extended, so there is one point.
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(TbGePoint3d(3, 100, 0)));

    TbDbLine apart(TbGePoint3d(30, 0, 0), TbGePoint3d(30, 1, 0));
    // The block's lines end at x = 10 and this one stands at x = 30. Finding nothing is reported
    // as eInvalidInput, and the point left from the call before is cleared.
    EXPECT_EQ(reference->intersectWith(&apart, TbDb::kOnBothOperands, points), Kcad::eInvalidInput);
    EXPECT_TRUE(points.isEmpty());
    TbDbBlockReference other(TbGePoint3d(0, 0, 0), block);
    // A second block reference as the other operand is turned down with the same status.
    EXPECT_EQ(reference->intersectWith(&other, TbDb::kOnBothOperands, points), Kcad::eInvalidInput);

    // Blocks inserting each other end.
    const TbDbObjectId a = addBlock("A");
    const TbDbObjectId b = addBlock("C");
    addTo(a, new TbDbBlockReference(TbGePoint3d(0, 0, 0), b));
    addTo(b, new TbDbBlockReference(TbGePoint3d(0, 0, 0), a));
    addTo(b, new TbDbLine(TbGePoint3d(0, 100, 0), TbGePoint3d(10, 100, 0)));
    TbDbBlockReference cycle(TbGePoint3d(0, 0, 0), a);
    EXPECT_EQ(cycle.intersectWith(&crossing, TbDb::kOnBothOperands, points), Kcad::eOk);
    // The line is reached through A and then C, and crossed once at (3,100,0). A single point
    // shows that the cycle did not collect the line again.
    EXPECT_EQ(points.length(), 1);
}

} // namespace
