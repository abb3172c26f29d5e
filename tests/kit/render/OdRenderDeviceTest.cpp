// The page paths of primitives drawn one after another: each holds its own points only, whatever the
// primitives drawn before it held (the device keeps their storage from one to the next).
#include "tests/kit/render/RenderTestSupport.h"

#include "kit/render/OdRenderDevice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rendertest;

TEST(OdRenderDevice, PrimitivesInTurnEachAddOnlyTheirOwnPoints)
{
    TestHost host;
    OdDbDatabasePtr db = newDrawing(host);
    OdRenderResources resources(db.get(), &host);
    OdRenderDevice device(resources, OdRenderSettings());
    device.setView(OdGeMatrix3d());
    device.setMode(OdRenderDevice::kCapture);

    const std::vector<OdGePoint3d> longLine
        = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 }, { 0, 10, 0 }, { 5, 5, 0 }, { 7, 1, 0 } };
    const std::vector<OdGePoint3d> shortLine = { { 20, 20, 0 }, { 30, 25, 0 } };
    const std::vector<OdGePoint3d> triangle = { { 40, 0, 0 }, { 50, 0, 0 }, { 45, 8, 0 } };
    const OdGePoint3d dot(60, 60, 0);
    // A long path first, so that what follows is drawn in storage that held more.
    device.polyline(static_cast<OdInt32>(longLine.size()), longLine.data());
    device.polyline(static_cast<OdInt32>(shortLine.size()), shortLine.data());
    device.polygon(static_cast<OdInt32>(triangle.size()), triangle.data());
    device.polyline(1, &dot);
    device.polyline(static_cast<OdInt32>(shortLine.size()), shortLine.data());

    OdRenderPath expected;
    const auto add = [&](const std::vector<OdGePoint3d>& points, bool closed) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const OdRenderPoint p { points[i].x, points[i].y };
            if (i == 0)
                expected.moveTo(p);
            else
                expected.lineTo(p);
        }
        if (closed)
            expected.close();
    };
    add(longLine, false);
    add(shortLine, false);
    add(triangle, true);
    add({ dot, dot }, false);
    add(shortLine, false);

    const OdRenderPath& captured = device.captured();
    ASSERT_EQ(captured.ops(), expected.ops());
    ASSERT_EQ(captured.points().size(), expected.points().size());
    for (std::size_t i = 0; i < expected.points().size(); ++i) {
        EXPECT_EQ(captured.points()[i].x, expected.points()[i].x) << i;
        EXPECT_EQ(captured.points()[i].y, expected.points()[i].y) << i;
    }
}
