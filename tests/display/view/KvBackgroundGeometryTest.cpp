// The geometry the view backgrounds build: the grid's lines and the coordinate-system icon.
#include "tests/database/core/DbTestDocument.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "display/KvLayoutBackground.h"
#include "display/KvViewArx.h"
#include "display/view/KvCoordinateSystemDraw.h"
#include "display/view/KvGridDraw.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A document whose view's grid reads the document's snap unit, over view data of its own.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        document = std::make_unique<TestDisplayDocument>();
        document->CreateAppServices();
        ASSERT_NE(document->DataBase(), nullptr);
        grid = static_cast<KvViewArx*>(document->View())->GridDraw();
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        document.reset();
        Kv::UnInitArx();
    }
    void Snap(double x, double y) { KrxDbgUtils::setSysVar("SNAPUNIT", TbGePoint2d(x, y), document->DataBase()); }
    // A view of width x height pixels showing the window centred at (cx, cy), pixel document units a
    // pixel, and the grid rebuilt on it.
    std::unique_ptr<KvViewData> Rebuild(
        double width, double height, double cx, double cy, double pixel, unsigned colour = 0xFFFFFF)
    {
        auto view = std::make_unique<KvViewData>(nullptr, width, height, colour);
        bool regen = false;
        EXPECT_TRUE(view->ZoomW(TbGePoint3d(cx - width * pixel / 2, cy - height * pixel / 2, 0),
            TbGePoint3d(cx + width * pixel / 2, cy + height * pixel / 2, 0), regen));
        EXPECT_NEAR(view->m_dPixelSize, pixel, pixel * 1e-9);
        grid->SetNeedRegen();
        grid->createCanche(view.get());
        return view;
    }
    // The document x (vertical lines) or y (horizontal lines) of each line of a list, in order.
    static std::vector<double> Positions(const KvViewData& view, const std::vector<float>& vertices, bool vertical)
    {
        std::vector<double> positions;
        for (std::size_t v = 0; v + 5 < vertices.size(); v += 6) {
            const TbGePoint3d a = view.m_matSmallToDoc * TbGePoint3d(vertices[v], vertices[v + 1], vertices[v + 2]);
            const TbGePoint3d b = view.m_matSmallToDoc * TbGePoint3d(vertices[v + 3], vertices[v + 4], vertices[v + 5]);
            const bool isVertical = std::fabs(a.x - b.x) < std::fabs(a.y - b.y);
            if (isVertical == vertical)
                positions.push_back(vertical ? a.x : a.y);
        }
        return positions;
    }
    std::size_t Lines() const { return (grid->LineVertices().size() + grid->FifthLineVertices().size()) / 6; }

    std::unique_ptr<TestDisplayDocument> document;
    KvGridDraw* grid = nullptr;
};

} // namespace

TEST_F(GridTest, SwitchesAndSpacing)
{
    Snap(0, 10);
    Rebuild(100, 50, 50, 25, 1);
    EXPECT_FALSE(grid->IsGridOn());
    EXPECT_EQ(Lines(), 0u);

    // A step of more than 9e8 document units is not drawn, but the grid stays on.
    Snap(1, 1);
    Rebuild(100, 50, 0, 0, 1e8);
    EXPECT_TRUE(grid->IsGridOn());
    EXPECT_EQ(Lines(), 0u);

    struct Case {
        const char* name;
        double snapX, snapY, pixel;
        double stepX, stepY;
    };
    const Case cases[] = {
        { "21 pixels of 1: k = 21 rounds to 20", 1, 1, 1, 20, 20 },
        { "k = 12 rounds down to 10", 1.75, 1.75, 1, 17.5, 17.5 },
        { "k = 13 rounds up to 15", 1.6, 1.6, 1, 24, 24 },
        { "k = 2 rounds to 0: the snap unit", 10, 10, 1, 10, 10 },
        { "a step below the snap unit keeps it", 50, 40, 1, 50, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snap(c.snapX, c.snapY);
        const auto view = Rebuild(100, 50, 50, 25, c.pixel);
        const std::vector<double> xs = Positions(*view, grid->LineVertices(), true);
        const std::vector<double> ys = Positions(*view, grid->LineVertices(), false);
        ASSERT_GE(xs.size(), 2u);
        ASSERT_GE(ys.size(), 2u);
        EXPECT_NEAR(xs[1] - xs[0], c.stepX, 1e-3);
        EXPECT_NEAR(ys[1] - ys[0], c.stepY, 1e-3);
    }
}

TEST_F(GridTest, LinesOverTheCoveredSquare)
{
    Snap(1, 1);
    struct Case {
        const char* name;
        double cx, cy, pixel;
        double x0, xEnd, y0, yEnd;
        std::size_t each, fifth;
    };
    // The covered square's lower-left corner maps to (-250, -275) in both.
    const Case cases[] = {
        { "one unit a pixel", 50, 25, 1, -240, 360, -280, 320, 31, 14 },
        { "a tenth of a unit a pixel", -220, -245, 0.1, -250, -190, -275, -215, 61, 26 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = Rebuild(100, 50, c.cx, c.cy, c.pixel);
        ASSERT_TRUE(grid->IsGridOn());
        std::vector<double> xs = Positions(*view, grid->FifthLineVertices(), true);
        const std::vector<double> regularX = Positions(*view, grid->LineVertices(), true);
        std::vector<double> ys = Positions(*view, grid->FifthLineVertices(), false);
        const std::vector<double> regularY = Positions(*view, grid->LineVertices(), false);
        EXPECT_EQ(grid->FifthLineVertices().size() / 6, c.fifth);
        EXPECT_EQ(xs.size() + regularX.size(), c.each);
        EXPECT_EQ(ys.size() + regularY.size(), c.each);
        // The first and last lines of each direction are fifth lines.
        ASSERT_FALSE(xs.empty());
        ASSERT_FALSE(ys.empty());
        const double tol = 1e-3;
        EXPECT_NEAR(xs.front(), c.x0, tol);
        EXPECT_NEAR(xs.back(), c.xEnd, tol);
        EXPECT_NEAR(ys.front(), c.y0, tol);
        EXPECT_NEAR(ys.back(), c.yEnd, tol);
        for (std::size_t i = 0; i < grid->LineIndices().size(); ++i)
            EXPECT_EQ(grid->LineIndices()[i], i);
    }
    EXPECT_FLOAT_EQ(grid->LineColour()[0], 0.9019608f);
    EXPECT_FLOAT_EQ(grid->FifthLineColour()[0], 0.7843137f);
    Rebuild(100, 50, 50, 25, 1, 0x000000);
    EXPECT_FLOAT_EQ(grid->LineColour()[1], 0.0784314f);
    EXPECT_FLOAT_EQ(grid->FifthLineColour()[2], 0.1960784f);
    EXPECT_FLOAT_EQ(grid->LineColour()[3], 1.0f);

    // Rebuilt only when marked; the lists stay until the next rebuild or a clear.
    const std::size_t kept = Lines();
    ASSERT_GT(kept, 0u);
    KvViewData other(nullptr, 10, 10, 0);
    grid->createCanche(&other);
    EXPECT_EQ(Lines(), kept);
    grid->Clear();
    EXPECT_EQ(Lines(), 0u);
    EXPECT_FALSE(grid->IsGridOn());
}

TEST_F(GridTest, FarAndHugeViewsEndWithValidIndices)
{
    // Far from the origin a step of 1e-6 does not move the coordinates: no lines, at once.
    Snap(1e-6, 1e-6);
    KvViewData far(nullptr, 100, 50, 0);
    far.m_dPixelSize = 1e-9;
    far.m_matSmallToDoc = TbGeMatrix3d::translation(TbGeVector3d(1e12, 1e12, 0));
    grid->SetNeedRegen();
    grid->createCanche(&far);
    EXPECT_TRUE(grid->IsGridOn());
    EXPECT_EQ(Lines(), 0u);

    // A view of 100,000 pixels square would need more vertices than 16-bit indices address.
    Snap(1, 1);
    Rebuild(100000, 100000, 0, 0, 1);
    for (const auto* list : { &grid->LineVertices(), &grid->FifthLineVertices() })
        EXPECT_LE(list->size() / 3, 65536u);
    for (const auto& [vertices, indices] : { std::pair(&grid->LineVertices(), &grid->LineIndices()),
             std::pair(&grid->FifthLineVertices(), &grid->FifthLineIndices()) }) {
        ASSERT_EQ(indices->size(), vertices->size() / 3);
        for (uint16_t index : *indices)
            ASSERT_LT(index, vertices->size() / 3);
    }
    EXPECT_EQ(grid->LineVertices().size() / 3, 65536u);
}

TEST(CoordinateSystemIcon, LineListsOfTheIcon)
{
    KvCoordinateSystemDraw icon(nullptr);
    std::vector<float> axes;
    std::vector<float> square;
    std::vector<float> cross;
    icon.createVertex(axes, square, cross);
    EXPECT_FALSE(icon.IsNeedRegen());
    ASSERT_EQ(axes.size(), 13u * 6);
    ASSERT_EQ(square.size(), 4u * 6);
    ASSERT_EQ(cross.size(), 4u * 6);
    EXPECT_EQ(std::vector<float>(axes.begin(), axes.begin() + 6), (std::vector<float> { 4, 0, 0, 39, 0, 0 }));
    EXPECT_EQ(std::vector<float>(axes.begin() + 24, axes.begin() + 36),
        (std::vector<float> { 64, -4.5f, 0, 73, 4.5f, 0, 64, 4.5f, 0, 73, -4.5f, 0 }));
    EXPECT_EQ(std::vector<float>(axes.end() - 6, axes.end()), (std::vector<float> { 0, 68.5f, 0, 4.5f, 73, 0 }));
    EXPECT_EQ(square,
        (std::vector<float> { -4, -4, 0, -4, 4, 0, -4, 4, 0, 4, 4, 0, 4, 4, 0, 4, -4, 0, -4, -4, 0, 4, -4, 0 }));
    EXPECT_EQ(cross, (std::vector<float> { 0, 4, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, -4, 0, 0, 0, 0, 0, 0, -4, 0, 0, 0, 0 }));
    for (std::size_t i = 2; i < axes.size(); i += 3)
        EXPECT_EQ(axes[i], 0.0f);
}

TEST(PaperSheet, DefaultSheetListsAndUploads)
{
    // The small frame equal to the document frame.
    KvViewData view(nullptr, 100, 50, 0xFFFFFF);
    view.m_matDocToSmall = TbGeMatrix3d::kIdentity;
    view.m_matSmallToDoc = TbGeMatrix3d::kIdentity;
    view.m_dSmallFrameScale = 1.0;
    KvLayoutBackground sheet;
    std::vector<float> lists[4];
    sheet.createVertex(view, lists);
    EXPECT_EQ(lists[0],
        (std::vector<float> {
            0, 0, 0, 0, 210, 0, 0, 210, 0, 297, 210, 0, 297, 210, 0, 297, 0, 0, 297, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(lists[1], (std::vector<float> { 0, 0, 0, 0, 210, 0, 297, 210, 0, 0, 0, 0, 297, 0, 0, 297, 210, 0 }));
    // The shadow is 297 x 0.0057 = 1.6929 thick: a strip under the sheet and one on its right.
    const float t = 1.6929f;
    ASSERT_EQ(lists[2].size(), 12u * 3);
    EXPECT_FLOAT_EQ(lists[2][0], 2.1f * t);
    EXPECT_FLOAT_EQ(lists[2][1], -t);
    EXPECT_FLOAT_EQ(lists[2][6], 297 + t);
    EXPECT_FLOAT_EQ(lists[2][19], -t);
    EXPECT_FLOAT_EQ(lists[2][22], 210 - 2.1f * t);
    EXPECT_EQ(lists[3],
        (std::vector<float> {
            14, 18, 0, 283, 18, 0, 283, 18, 0, 283, 192, 0, 283, 192, 0, 14, 192, 0, 14, 192, 0, 14, 18, 0 }));

    // Rebuilt only while shown and marked; the records keep the index counts and no handles.
    sheet.createCanche(&view);
    EXPECT_TRUE(sheet.Cache(0).isEmpty());
    sheet.m_bShow = true;
    sheet.createCanche(&view);
    const uint16_t counts[4] = { 8, 6, 12, 8 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet.Cache(i).usIndexCount, counts[i]);
        EXPECT_EQ(sheet.Cache(i).uiVertexBuffer, 0u);
        EXPECT_EQ(sheet.Cache(i).uiIndexBuffer, 0u);
        EXPECT_EQ(sheet.Cache(i).uiVertexArray, 0u);
    }
    sheet.m_dPaperWidth = 100;
    sheet.createCanche(&view);
    EXPECT_EQ(sheet.Cache(2).usIndexCount, 12) << "not marked: not rebuilt";
    sheet.clearCanche();
    EXPECT_EQ(sheet.Cache(0).usIndexCount, 0);
}
