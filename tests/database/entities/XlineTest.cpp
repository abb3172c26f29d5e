#include "CurveTestSupport.h"
#include "GiRecorder.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbXline.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <memory>

using XlineTest = CurveTest;

TEST_F(XlineTest, QueriesGoThroughTheTemporaryLine)
{
    TbDbXline xline;
    TbGePoint3d point;
    EXPECT_EQ(xline.getStartPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(-1e6, 0, 0));
    EXPECT_EQ(xline.getEndPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(1e6, 0, 0));

    // The direction is used as given, not normalised.
    xline.setUnitDir(TbGeVector3d(0, 2, 0));
    EXPECT_EQ(xline.unitDir(), TbGeVector3d(0, 2, 0));
    EXPECT_EQ(xline.getStartPoint(point), Kcad::eOk);
    EXPECT_EQ(point, TbGePoint3d(0, -2e6, 0));
    double value = 0;
    EXPECT_EQ(xline.getParamAtPoint(TbGePoint3d(0, 0, 0), value), Kcad::eOk);
    EXPECT_NEAR(value, 0.5, 1e-12);
    EXPECT_EQ(xline.getDistAtParam(0.5, value), Kcad::eOk);
    EXPECT_NEAR(value, 2e6, 1e-6);
    TbGeVector3d deriv;
    EXPECT_EQ(xline.getFirstDeriv(0.3, deriv), Kcad::eOk);
    EXPECT_EQ(deriv, TbGeVector3d(0, 4e6, 0));
    TbGePoint3d closest;
    EXPECT_EQ(xline.getClosestPointTo(TbGePoint3d(7, 5, 0), closest), Kcad::eOk);
    EXPECT_EQ(closest, TbGePoint3d(0, 5, 0));

    // No extents, grips, snaps, mirror or explode of its own.
    const TbDbExtents before(TbGePoint3d(1, 2, 3), TbGePoint3d(4, 5, 6));
    TbDbExtents box = before;
    EXPECT_EQ(xline.getGeomExtents(box), Kcad::eNotAvailable);
    EXPECT_EQ(box.minPoint(), before.minPoint());
    EXPECT_EQ(box.maxPoint(), before.maxPoint());
    TbArray<TbGePoint3d> snaps;
    TbArray<int> ids;
    EXPECT_EQ(xline.getOsnapPoints(TbDb::kOsModeEnd, 0, point, point, TbGeMatrix3d(), snaps, ids), Kcad::eInvalidInput);
    EXPECT_EQ(xline.Mirror(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0)), Kcad::eInvalidInput);
    TbArray<void*> pieces;
    EXPECT_EQ(xline.explode(pieces), Kcad::eInvalidInput);
    EXPECT_EQ(pieces.length(), 0);
}

TEST_F(XlineTest, TransformKeepsTheScaleInTheDirection)
{
    TbDbXline xline;
    xline.setBasePoint(TbGePoint3d(1, 1, 0));
    xline.setUnitDir(TbGeVector3d(0.6, 0.8, 0));
    EXPECT_EQ(xline.transformBy(TbGeMatrix3d::scaling(3)), Kcad::eOk);
    EXPECT_NEAR(xline.unitDir().length(), 3.0, 1e-12);
    EXPECT_TRUE(xline.basePoint().isEqualTo(TbGePoint3d(3, 3, 0)));
    EXPECT_TRUE(xline.unitDir().isEqualTo(TbGeVector3d(1.8, 2.4, 0)));
}

TEST_F(XlineTest, SplitsAndOffsets)
{
    TbDbXline xline;
    xline.setBasePoint(TbGePoint3d(10, 0, 0));
    xline.setUnitDir(TbGeVector3d(2, 0, 0));
    TbArray<TbGePoint3d> at;
    at.append(TbGePoint3d(10, 0, 0));
    TbArray<void*> pieces;
    ASSERT_EQ(xline.getSplitCurves(at, pieces), Kcad::eOk);
    const auto lines = takeAs<TbDbLine>(pieces);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->isA(), TbDbLine::desc());
    EXPECT_EQ(lines[0]->startPoint(), TbGePoint3d(10 - 2e6, 0, 0));
    EXPECT_TRUE(lines[0]->endPoint().isEqualTo(TbGePoint3d(10, 0, 0)));
    EXPECT_TRUE(lines[1]->startPoint().isEqualTo(TbGePoint3d(10, 0, 0)));
    EXPECT_EQ(lines[1]->endPoint(), TbGePoint3d(10 + 2e6, 0, 0));

    TbArray<void*> offsets;
    ASSERT_EQ(xline.getOffsetCurvesEx(5, offsets, TbGePoint3d(0, -20, 0)), Kcad::eOk);
    const auto xlines = takeAs<TbDbXline>(offsets);
    ASSERT_EQ(xlines.size(), 1u);
    EXPECT_EQ(xlines[0]->isA(), TbDbXline::desc());
    EXPECT_TRUE(xlines[0]->basePoint().isEqualTo(TbGePoint3d(10, -5, 0)));
    EXPECT_TRUE(xlines[0]->unitDir().isEqualTo(TbGeVector3d(1, 0, 0)));

    // A zero direction gives no temporary offset: 3 and no curve.
    xline.setUnitDir(TbGeVector3d(0, 0, 0));
    TbArray<void*> none;
    EXPECT_EQ(xline.getOffsetCurvesEx(5, none, TbGePoint3d(0, -20, 0)), Kcad::eInvalidInput);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(XlineTest, IntersectionsExtendBothOperandsAlways)
{
    const TbDbXline xline;
    // The circle lies beyond the temporary line's end: only the extension meets it.
    const TbDbCircle circle(TbGePoint3d(2e6, 0, 0), TbGeVector3d::kZAxis, 1);
    for (const int flags : { 0, 1, 2 }) {
        SCOPED_TRACE(flags);
        TbArray<TbGePoint3d> points;
        EXPECT_EQ(xline.intersectWith(&circle, TbDb::kExtendThis, points, 0, 0, flags), Kcad::eOk);
        ASSERT_EQ(points.length(), 2);
        for (int i = 0; i < points.length(); ++i)
            EXPECT_NEAR(std::abs(points[i].x - 2e6), 1.0, 1e-6);
    }
    // A line short of the construction line is met when both may extend, at both ends whatever the
    // caller's flags.
    const TbDbLine line(TbGePoint3d(5, 3, 0), TbGePoint3d(5, 1, 0));
    TbArray<TbGePoint3d> points;
    EXPECT_EQ(xline.intersectWith(&line, TbDb::kExtendBoth, points, 0, 0, 0), Kcad::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(TbGePoint3d(5, 0, 0)));
}

TEST_F(XlineTest, DrawsAnXlineAndFilesBaseAndDirection)
{
    TbDbXline xline;
    xline.setBasePoint(TbGePoint3d(1, 2, 3));
    xline.setUnitDir(TbGeVector3d(0, 0.5, 0));
    RecordingWorldDraw draw;
    EXPECT_TRUE(draw.draw(xline));
    EXPECT_EQ(draw.recordedGeometry().calls, (std::vector<std::string> { "xline (1,2,3) (1,52,3)" }));

    TbDbDwgCopyFiler filer;
    ASSERT_EQ(xline.dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbXline copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_EQ(copy.basePoint(), TbGePoint3d(1, 2, 3));
    EXPECT_EQ(copy.unitDir(), TbGeVector3d(0, 0.5, 0));

    std::unique_ptr<TbRxObject> made(TbDbXline::desc()->create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), TbDbXline::desc());
    EXPECT_EQ(TbDbXline::desc()->GetFileId(), 39);
    EXPECT_EQ(static_cast<TbDbXline*>(made.get())->unitDir(), TbGeVector3d(1, 0, 0));
}
