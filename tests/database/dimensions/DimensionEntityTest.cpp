// The dimension entity: when its block is marked for regeneration, copies, transforms, the block's
// extents and explode, the value constructors and the grips of the kinds that have them.
#include "tests/database/entities/EntityTestSupport.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/TbDbIdMapping.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRadialDimensionLarge.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbSymbolTablePointer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

class DimensionEntityTest : public EntityTest {
protected:
    // A dimension style of the test database with that DIMTMOVE; its id.
    TbDbObjectId styleWithTextMove(int textMove)
    {
        TbDbSymbolTablePointer<TbDbDimStyleTable> table(db.get(), TbDb::kForWrite);
        auto* style = new TbDbDimStyleTableRecord();
        style->setName(textMove == 0 ? "Fixed" : "Moving");
        style->setDimtmove(textMove);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, style), Kcad::eOk);
        style->close();
        return id;
    }

    // A block holding the line (0,0)-(1,1).
    TbDbObjectId blockWithLine()
    {
        const TbDbObjectId block = addBlock("*U1");
        addTo(block, new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)));
        return block;
    }

    static uint16_t flagsOf(const TbDbDimension& dimension) { return dimension.dimensionImp()->m_flags; }
};

std::vector<TbGePoint3d> gripsOf(const TbDbEntity& entity)
{
    TbArray<TbGePoint3d> points;
    TbArray<int> modes;
    TbArray<int> ids;
    EXPECT_EQ(entity.getGripPoints(points, modes, ids), Kcad::eOk);
    std::vector<TbGePoint3d> grips;
    for (int i = 0; i < points.length(); ++i)
        grips.push_back(points[i]);
    return grips;
}

void moveGrip(TbDbEntity& entity, int index, const TbGeVector3d& offset)
{
    TbArray<int> indices;
    indices.append(index);
    EXPECT_EQ(entity.moveGripPointsAt(indices, offset), Kcad::eOk);
}

TEST_F(DimensionEntityTest, EveryChangeMarksTheBlockForRegenerationButNotWhileReading)
{
    TbDbRotatedDimension dimension;
    const std::function<void(TbDbRotatedDimension&)> setters[] = {
        [](TbDbRotatedDimension& d) { EXPECT_EQ(d.setTextRotation(0.1), Kcad::eOk); },
        [](TbDbRotatedDimension& d) { d.setTextPosition(TbGePoint3d(1, 2, 0)); },
        [](TbDbRotatedDimension& d) { d.setDimensionText("<>"); },
        [](TbDbRotatedDimension& d) { d.setDimBlockScale(TbGeScale3d(2, 2, 2)); },
        [](TbDbRotatedDimension& d) { d.setXLine1Point(TbGePoint3d(3, 0, 0)); },
        [](TbDbRotatedDimension& d) { d.setRotation(0.5); },
        [](TbDbRotatedDimension& d) { d.useSetTextPosition(); },
        [](TbDbRotatedDimension& d) { d.setDimscale(2.0); },
    };
    for (const auto& set : setters) {
        dimension.SetUpDimBlock(false);
        set(dimension);
        EXPECT_TRUE(dimension.needsRegeneration());
    }
    EXPECT_EQ(dimension.textRotation(), 0.10000000149011612);

    dimension.SetUpDimBlock(false);
    {
        CDisableAssertWrite storeOnly;
        dimension.setTextRotation(0.2);
        dimension.setXLine2Point(TbGePoint3d(1, 1, 0));
    }
    EXPECT_FALSE(dimension.needsRegeneration());

    // As the converters make a dimension: inside a read scope, through its setters, closed there.
    TbDbObjectId id;
    {
        KvSetCallReadOpt reading;
        auto* read = new TbDbRotatedDimension();
        TbDbObject* space = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(space, db->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        ASSERT_EQ(static_cast<TbDbBlockTableRecord*>(space)->appendAcDbEntity(id, read), Kcad::eOk);
        space->close();
        read->setXLine1Point(TbGePoint3d(1, 0, 0));
        read->setDimBlockId(blockWithLine());
        read->setTextRotation(0.3);
        EXPECT_TRUE(read->needsRegeneration());
        read->close();
    }
    std::unique_ptr<TbDbRotatedDimension, void (*)(TbDbRotatedDimension*)> read(
        open<TbDbRotatedDimension>(id, TbDb::kForRead), [](TbDbRotatedDimension* d) { d->close(); });
    EXPECT_EQ(flagsOf(*read), TbDbDimensionImp::kDefaultTextPosition);
}

TEST_F(DimensionEntityTest, CopiesShareTheBlockAndFilerCopiesDoNot)
{
    const TbDbObjectId block = blockWithLine();
    auto* source = new TbDbAlignedDimension(
        TbGePoint3d(0, 0, 0), TbGePoint3d(4, 0, 0), TbGePoint3d(2, 1, 0), "<>", TbDbObjectId());
    source->setDimBlockId(block);
    const TbDbObjectId id = append(source);

    TbDbObjectPointer<TbDbAlignedDimension> original(id, TbDb::kForRead);
    TbDbAlignedDimension filed;
    ASSERT_EQ(filed.copyFrom(original.object()), Kcad::eOk);
    EXPECT_TRUE(filed.dimBlockId().isNull()) << "a copy filer carries no block";
    EXPECT_EQ(filed.dimLinePoint(), TbGePoint3d(2, 1, 0));

    std::unique_ptr<TbDbAlignedDimension> copy(static_cast<TbDbAlignedDimension*>(original->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dimBlockId(), block);
    EXPECT_FALSE(copy->needsRegeneration());
    EXPECT_EQ(copy->database(), nullptr);

    TbDbIdMapping mapping;
    TbDbObject* clone = nullptr;
    {
        TbDbObjectPointer<TbDbBlockTableRecord> owner(addBlock("TARGET"), TbDb::kForWrite);
        ASSERT_EQ(original->deepClone(owner.object(), clone, mapping, true), Kcad::eOk);
        ASSERT_NE(clone, nullptr);
        auto* deep = static_cast<TbDbAlignedDimension*>(clone);
        EXPECT_FALSE(deep->dimBlockId().isNull()) << "the deep clone carries the block";
        EXPECT_FALSE(deep->needsRegeneration());
        clone->close();
        TbDbObject* again = nullptr;
        EXPECT_EQ(original->deepClone(owner.object(), again, mapping, true), Kcad::eAlreadyCloned)
            << "the failure of the object's deep clone is answered";
    }
}

TEST_F(DimensionEntityTest, TransformsMoveTheBlockOrMarkIt)
{
    TbDbRotatedDimension rotated(0.5, TbGePoint3d(1, 0, 0), TbGePoint3d(3, 0, 0), TbGePoint3d(2, 1, 0), nullptr,
        TbDbObjectId());
    rotated.setOblique(0.25);
    rotated.setDimBlockPosition(TbGePoint3d(1, 2, 0));
    rotated.setDimBlockScale(TbGeScale3d(1.5, 1.5, 1.5));

    ASSERT_EQ(rotated.transformBy(TbGeMatrix3d::scaling(2.0)), Kcad::eOk);
    EXPECT_EQ(rotated.dimBlockScale().sx, 3.0);
    EXPECT_EQ(rotated.dimBlockScale().sz, 3.0);
    EXPECT_TRUE(rotated.dimBlockPosition().isEqualTo(TbGePoint3d(2, 4, 0)));
    EXPECT_FALSE(rotated.needsRegeneration());

    const double before = rotated.dimBlockRotation();
    ASSERT_EQ(rotated.transformBy(TbGeMatrix3d::rotation(M_PI / 2, TbGeVector3d::kZAxis)), Kcad::eOk);
    EXPECT_EQ(rotated.dimBlockRotation(), double(float(before + M_PI / 2)));
    EXPECT_EQ(rotated.rotation(), 0.5);
    EXPECT_EQ(rotated.oblique(), 0.25);
    EXPECT_TRUE(rotated.xLine1Point().isEqualTo(TbGePoint3d(0, 2, 0)));

    // A rotation too large to be one places the block unrotated.
    TbDbRotatedDimension turned;
    turned.setDimBlockPosition(TbGePoint3d(1, 2, 3));
    turned.setDimBlockScale(TbGeScale3d(2, 2, 2));
    const TbGeMatrix3d unrotated = turned.dimBlockTransform();
    turned.setDimBlockRotation(1e11);
    EXPECT_TRUE(turned.dimBlockTransform().isEqualTo(unrotated));
    turned.setDimBlockRotation(M_PI / 2);
    TbGePoint3d tip(1, 0, 0);
    tip.transformBy(turned.dimBlockTransform());
    EXPECT_TRUE(tip.isEqualTo(TbGePoint3d(1, 4, 3)));

    // With the common part suppressed only the kind's points move.
    TbDbRotatedDimension guarded;
    guarded.setDimBlockPosition(TbGePoint3d(1, 0, 0));
    {
        CDisabledBrowseAssert_TbDbDimension_transformBy commonPartOff;
        guarded.setXLine1Point(TbGePoint3d(1, 0, 0));
        guarded.transformBy(TbGeMatrix3d::translation(TbGeVector3d(5, 0, 0)));
    }
    EXPECT_EQ(guarded.xLine1Point(), TbGePoint3d(6, 0, 0));
    EXPECT_EQ(guarded.dimBlockPosition(), TbGePoint3d(1, 0, 0));

    // A mirror: a generated kind has its block rebuilt, an arc-length dimension has its block
    // placed as a block reference of it would be.
    const TbGeMatrix3d mirror = TbGeMatrix3d::scaling(-1.0, 1.0, 1.0);
    TbDbRotatedDimension mirrored(0.0, TbGePoint3d(1, 0, 0), TbGePoint3d(3, 0, 0), TbGePoint3d(2, 1, 0), nullptr,
        TbDbObjectId());
    mirrored.SetUpDimBlock(false);
    mirrored.transformBy(mirror);
    EXPECT_TRUE(mirrored.needsRegeneration());
    EXPECT_EQ(mirrored.xLine1Point(), TbGePoint3d(-1, 0, 0));

    const TbDbObjectId block = blockWithLine();
    for (const TbGeMatrix3d& uneven : { mirror, TbGeMatrix3d::scaling(2.0, 1.0, 1.0) }) {
        TbDbArcDimension arc(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(0, 1, 0), TbGePoint3d(1, 1, 0),
            nullptr, TbDbObjectId());
        arc.setDimBlockId(block);
        arc.setDimBlockPosition(TbGePoint3d(2, 3, 0));
        arc.setDimBlockRotation(0.5);
        arc.setDimBlockScale(TbGeScale3d(1.5, 1.5, 1.5));
        TbDbBlockReference reference(TbGePoint3d(2, 3, 0), block);
        reference.setRotation(arc.dimBlockRotation());
        reference.setScaleFactors(TbGeScale3d(1.5, 1.5, 1.5));
        reference.transformBy(uneven);
        arc.transformBy(uneven);
        EXPECT_FALSE(arc.needsRegeneration());
        EXPECT_TRUE(arc.dimBlockPosition().isEqualTo(reference.position()));
        EXPECT_EQ(arc.dimBlockRotation(), double(float(reference.rotation())));
        EXPECT_EQ(arc.dimBlockScale().sx, double(float(reference.scaleFactors().sx)));
        EXPECT_EQ(arc.dimBlockScale().sy, double(float(reference.scaleFactors().sy)));
        EXPECT_TRUE(arc.centerPoint().isEqualTo(TbGePoint3d(0, 0, 0)));
    }
}

TEST_F(DimensionEntityTest, TheBlockGivesExtentsAndPieces)
{
    TbDbRotatedDimension empty;
    TbDbExtents box;
    EXPECT_EQ(empty.getGeomExtents(box), Kcad::eInvalidInput);
    TbArray<void*> pieces;
    EXPECT_EQ(empty.explode(pieces), Kcad::eOk);
    EXPECT_EQ(pieces.length(), 0);

    TbDbRotatedDimension placed;
    placed.setDimBlockId(blockWithLine());
    placed.setDimBlockPosition(TbGePoint3d(10, 0, 0));
    placed.setDimBlockRotation(M_PI / 2);
    placed.setDimBlockScale(TbGeScale3d(2, 2, 2));
    ASSERT_EQ(placed.getGeomExtents(box), Kcad::eOk);
    const TbGeTol loose(1e-6, 1e-6);
    EXPECT_TRUE(box.minPoint().isEqualTo(TbGePoint3d(8, 0, 0), loose));
    EXPECT_TRUE(box.maxPoint().isEqualTo(TbGePoint3d(10, 2, 0), loose));
    ASSERT_EQ(placed.explode(pieces), Kcad::eOk);
    ASSERT_EQ(pieces.length(), 1);
    std::unique_ptr<TbDbLine> line(static_cast<TbDbLine*>(static_cast<TbDbEntity*>(pieces[0])));
    ASSERT_TRUE(line->isKindOf(TbDbLine::desc()));
    EXPECT_TRUE(line->startPoint().isEqualTo(TbGePoint3d(10, 0, 0), loose));
    EXPECT_TRUE(line->endPoint().isEqualTo(TbGePoint3d(8, 2, 0), loose));
}

TEST_F(DimensionEntityTest, ValueConstructorsAndKindValues)
{
    TbDbRotatedDimension rotated(0.5, TbGePoint3d(1, 0, 0), TbGePoint3d(2, 0, 0), TbGePoint3d(1, 1, 0), nullptr,
        TbDbObjectId());
    EXPECT_EQ(rotated.rotation(), 0.5);
    EXPECT_EQ(rotated.oblique(), 0.0);
    EXPECT_EQ(rotated.dimLinePoint(), TbGePoint3d(1, 1, 0));
    EXPECT_STREQ(rotated.dimensionText(), "");
    EXPECT_TRUE(rotated.dimensionStyle().isNull());

    const TbDbObjectId style = db->dimstyle();
    TbDbRadialDimension radial(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), 2.5, "R<>", style);
    EXPECT_EQ(radial.extArcEndAngle(), 6.2831854820251465);
    EXPECT_EQ(radial.leaderLength(), 2.5);
    EXPECT_STREQ(radial.dimensionText(), "R<>");
    EXPECT_EQ(radial.dimensionStyle(), style);
    TbDbDiametricDimension diametric(TbGePoint3d(1, 0, 0), TbGePoint3d(-1, 0, 0), 1.0, nullptr, TbDbObjectId());
    EXPECT_EQ(diametric.extArcEndAngle(), 0.0);
    TbDbArcDimension arc(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(0, 1, 0), TbGePoint3d(1, 1, 0),
        nullptr, TbDbObjectId());
    EXPECT_EQ(arc.arcEndParam(), 1.0);
    arc.setArcSymbolType(200);
    EXPECT_EQ(arc.arcSymbolType(), -56);

    TbDbRadialDimensionLarge jogged(TbGePoint3d(0, 0, 0), TbGePoint3d(5, 0, 0), TbGePoint3d(1, 1, 0),
        TbGePoint3d(2, 2, 0), 0.1, nullptr, TbDbObjectId());
    EXPECT_EQ(jogged.jogAngle(), 0.10000000149011612);
    jogged.SetUpDimBlock(false);
    EXPECT_EQ(jogged.setJogPointPP(TbGePoint3d(9, 9, 0)), Kcad::eNotSupported);
    EXPECT_EQ(jogged.setOverrideCenterPP(TbGePoint3d(9, 9, 0)), Kcad::eNotSupported);
    EXPECT_EQ(jogged.setTextPositionPP(TbGePoint3d(9, 9, 0)), Kcad::eNotSupported);
    EXPECT_EQ(jogged.jogPoint(), TbGePoint3d(2, 2, 0));
    EXPECT_EQ(jogged.overrideCenter(), TbGePoint3d(1, 1, 0));
    EXPECT_EQ(jogged.textPosition(), TbGePoint3d(0, 0, 0));
    EXPECT_TRUE(jogged.needsRegeneration());
}

TEST_F(DimensionEntityTest, GripsOfTheLinearAndTwoLineAngularKinds)
{
    const TbDbObjectId fixed = styleWithTextMove(0);
    const TbDbObjectId moving = styleWithTextMove(1);

    TbDbAlignedDimension aligned(
        TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(3, 4, 0), nullptr, TbDbObjectId());
    aligned.setTextPosition(TbGePoint3d(7, 7, 0));
    EXPECT_EQ(gripsOf(aligned).size(), 3u);
    moveGrip(aligned, 0, TbGeVector3d(0, 5, 0));
    EXPECT_EQ(aligned.xLine1Point(), TbGePoint3d(0, 5, 0));
    // The closest-point query works on the measured line lengthened 10^8 times: within rounding.
    const TbGeTol rounding(1e-6, 1e-6);
    EXPECT_TRUE(aligned.dimLinePoint().isEqualTo(TbGePoint3d(5.2, 2.9, 0), rounding));
    EXPECT_EQ(aligned.textPosition(), TbGePoint3d(7, 7, 0));
    moveGrip(aligned, 3, TbGeVector3d(1, 0, 0));
    EXPECT_TRUE(aligned.dimLinePoint().isEqualTo(TbGePoint3d(6.2, 2.9, 0), rounding)) << "grip 3 acts as grip 2";
    EXPECT_TRUE(aligned.textPosition().isEqualTo(aligned.dimLinePoint()));
    EXPECT_FALSE(aligned.isUsingDefaultTextPosition());
    const TbGePoint3d before = aligned.dimLinePoint();
    moveGrip(aligned, 7, TbGeVector3d(1, 1, 0));
    EXPECT_EQ(aligned.dimLinePoint(), before);

    TbDbRotatedDimension rotated(
        0.0, TbGePoint3d(0, 0, 0), TbGePoint3d(10, 0, 0), TbGePoint3d(5, 3, 0), nullptr, fixed);
    rotated.setTextPosition(TbGePoint3d(5, 4, 0));
    EXPECT_EQ(gripsOf(rotated).size(), 3u);
    moveGrip(rotated, 2, TbGeVector3d(1, 0, 0));
    EXPECT_EQ(rotated.dimLinePoint(), TbGePoint3d(6, 3, 0));
    EXPECT_EQ(rotated.textPosition(), TbGePoint3d(6, 3, 0));
    EXPECT_FALSE(rotated.isUsingDefaultTextPosition());

    rotated.setDimensionStyle(moving);
    EXPECT_EQ(gripsOf(rotated).size(), 3u) << "the text stands on the dimension line";
    rotated.setTextPosition(TbGePoint3d(5, 5, 0));
    const std::vector<TbGePoint3d> four = gripsOf(rotated);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[2], TbGePoint3d(5, 5, 0));
    moveGrip(rotated, 2, TbGeVector3d(1, 0, 0));
    EXPECT_EQ(rotated.textPosition(), TbGePoint3d(6, 5, 0));
    EXPECT_EQ(rotated.dimLinePoint(), TbGePoint3d(6, 3, 0)) << "only the text moves";

    TbDb2LineAngularDimension angular(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0), TbGePoint3d(0, 0, 0),
        TbGePoint3d(0, 1, 0), TbGePoint3d(1, 1, 0), nullptr, fixed);
    angular.setTextPosition(TbGePoint3d(3, 3, 0));
    EXPECT_EQ(gripsOf(angular), std::vector<TbGePoint3d> { TbGePoint3d(1, 1, 0) });
    moveGrip(angular, 0, TbGeVector3d(1, 0, 0));
    EXPECT_EQ(angular.arcPoint(), TbGePoint3d(2, 1, 0));
    EXPECT_EQ(angular.textPosition(), TbGePoint3d(2, 1, 0));
    EXPECT_TRUE(angular.isUsingDefaultTextPosition()) << "the flag keeps its value";
    angular.setDimensionStyle(moving);
    angular.setTextPosition(TbGePoint3d(4, 4, 0));
    EXPECT_EQ(gripsOf(angular).size(), 2u);
    moveGrip(angular, 0, TbGeVector3d(0, 1, 0));
    EXPECT_EQ(angular.textPosition(), TbGePoint3d(4, 5, 0));
    EXPECT_EQ(angular.arcPoint(), TbGePoint3d(2, 1, 0));
    moveGrip(angular, 7, TbGeVector3d(0, 1, 0));
    EXPECT_EQ(angular.textPosition(), TbGePoint3d(4, 5, 0));
}

} // namespace
