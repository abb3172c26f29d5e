#include "geometry/facade/KvTDrawing.h"
#include "TbGeExpect.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/IKvTrueTypeFont.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KernelData.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

void expectBox(const KvExtents& box, double x0, double y0, double x1, double y1, double eps = 1e-12)
{
    EXPECT_TRUE(box.xSet && box.ySet);
    EXPECT_NEAR(box.minX, x0, eps);
    EXPECT_NEAR(box.minY, y0, eps);
    EXPECT_NEAR(box.maxX, x1, eps);
    EXPECT_NEAR(box.maxY, y1, eps);
}

// An SHX registry that decodes one byte per character and measures every character 0.5 wide per unit of
// height, and a TrueType font of glyph-unit height 1000 whose glyphs advance 500 with a box from y 0 to
// 700 ("x" has no glyph).
class OneByteShx : public IKvShxFilesManage {
public:
    int Init() override { return 1; }
    int GetCharCode(const char* text, int, int& consumed, bool&, bool) override
    {
        consumed = 0;
        if (!text || !*text)
            return -1;
        consumed = 1;
        return (unsigned char)*text;
    }
    double ComputeShxTextWidth(const char* text, long long, long long, double height, double, bool) override
    {
        lastText = text;
        return 0.5 * height * double(std::string(text).size());
    }
    std::string lastText;
};

class BlockFont : public IKvTrueTypeFont {
public:
    double glyphUnitHeight() const override { return unitHeight; }
    int getFillTriangle(wchar_t code, Kv::stuTrueTypeOutline& outline) override
    {
        if (code == L'x')
            return 1;
        outline.box = &box;
        outline.advance = &advance;
        return 0;
    }
    double unitHeight = 1000;
    TbGeBoundBlock2d box = TbGeBoundBlock2d().set(0, 0, 400, 700);
    TbGePoint2d advance { 500, 0 };
};

class OneFont : public IKvTrueTypeFontManager {
public:
    bool init() override { return true; }
    IKvTrueTypeFont* getTrueTypeFont(KvStringA) override { return font; }
    IKvTrueTypeFont* font = nullptr;
};

// Puts the doubles into the kernel data for one test.
class FontScope {
public:
    FontScope()
    {
        KernelData::Instance()->m_pShxFilesManage = &shx;
        KernelData::Instance()->m_pTrueTypeFontManager = &fonts;
        fonts.font = &font;
    }
    ~FontScope()
    {
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
        KvTextPlacement::SetShxDrawerWidth(nullptr);
    }
    OneByteShx shx;
    BlockFont font;
    OneFont fonts;
};

bool measure(KvExtents& box, const TbGePoint3d& at, const char* text, const char* trueType, double rotation = 0,
    KvTextPlacement::TextHorzMode h = KvTextPlacement::kTextLeft,
    KvTextPlacement::TextVertMode v = KvTextPlacement::kTextBase, bool useDrawer = false, bool upsideDown = false)
{
    return KvT::CalcTextWidth(box, at, TbGeVector3d(0, 0, 1), rotation, 2.0, 1.0, 0.0, text, upsideDown, false, false,
        h, v, 0, 0, nullptr, trueType, false, false, 0, 0, false, useDrawer, 45);
}

} // namespace

TEST(KvTDrawing, BoxesAndPolygons)
{
    TbGePoint2d min;
    TbGePoint2d max;
    KvT::GetOrthoBound(TbGePoint2d(1, 5), TbGePoint2d(-2, 0), TbGePoint2d(3, 1), TbGePoint2d(0, -4), min, max);
    expectNear(min, -2, -4);
    expectNear(max, 3, 5);
    TbGePoint3d min3(0, 0, 9);
    TbGePoint3d max3(0, 0, 9);
    KvT::GetOrthoBound(
        TbGePoint3d(1, 5, 1), TbGePoint3d(-2, 0, 2), TbGePoint3d(3, 1, 3), TbGePoint3d(0, -4, 4), min3, max3);
    expectNear(min3, -2, -4, 9);
    expectNear(max3, 3, 5, 9);

    const std::vector<TbGePoint2d> square { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    EXPECT_TRUE(KvT::PointInPolyline(square, 0.5, 0.5));
    EXPECT_TRUE(KvT::PointInPolyline(square, 0, 0.5));
    EXPECT_FALSE(KvT::PointInPolyline(square, 1.5, 0.5));
    EXPECT_FALSE(KvT::PointInPolyline(square, 1, 0.5));
    EXPECT_FALSE(KvT::PointInPolyline(std::vector<TbGePoint2d>(square.begin(), square.begin() + 2), 0.5, 0));
    const std::vector<TbGePoint3d> square3 { { 0, 0, 5 }, { 1, 0, 5 }, { 1, 1, 5 }, { 0, 1, 5 } };
    EXPECT_TRUE(KvT::PointInPolyline(square3, 0.5, 0.5));
    EXPECT_FALSE(KvT::PointInPolyline(square3, 0.5, 1.5));

    double width = 0;
    double height = 0;
    double box[4] = {};
    KvT::CalcRotationRect(1, 1, 5, 3, 0, &width, &height, nullptr, nullptr, &box[0], &box[1], &box[2], &box[3]);
    EXPECT_DOUBLE_EQ(width, 4);
    EXPECT_DOUBLE_EQ(height, 2);
    EXPECT_DOUBLE_EQ(box[0], 1);
    EXPECT_DOUBLE_EQ(box[3], 3);
    KvT::CalcRotationRect(1, 1, 5, 3, pi / 2, &width, &height, nullptr, nullptr, &box[0], &box[1], &box[2], &box[3]);
    EXPECT_NEAR(width, 2, 1e-12);
    EXPECT_NEAR(height, 4, 1e-12);
    EXPECT_NEAR(box[0], 2, 1e-12);
    EXPECT_NEAR(box[1], 0, 1e-12);
    double cx = 1;
    double cy = 1;
    KvT::CalcRotationRect(1, 1, 5, 3, pi / 2, nullptr, nullptr, &cx, &cy, &box[0], nullptr, nullptr, &box[3]);
    EXPECT_NEAR(box[0], -1, 1e-12);
    EXPECT_NEAR(box[3], 5, 1e-12);
}

TEST(KvTDrawing, ExtentsBox)
{
    KvExtents box;
    EXPECT_FALSE(box.xSet || box.ySet);
    box.addPoint(TbGePoint2d(3, 4));
    expectBox(box, 3, 4, 3, 4);
    box.addPoint(TbGePoint3d(-1, 6, 100));
    expectBox(box, -1, 4, 3, 6);
    box.set(TbGePoint2d(5, 5), TbGePoint2d(1, 1));
    expectBox(box, 5, 5, 1, 1);
}

TEST(KvTDrawing, RecordBounds)
{
    double list[12][3];
    for (int i = 0; i < 12; ++i) {
        list[i][0] = i;
        list[i][1] = -i;
        list[i][2] = 99;
    }
    const double second[1][3] = { { 50, 50, 0 } };
    ODDRAWING::stuODDrawingEntityGLExchangeData record;
    record.vertices = list;
    record.vertexCount = 12;
    record.indexCount = 3;

    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool started = false;
    EXPECT_TRUE(KvT::GetODDrawingEntityGLExchangeDataBound(&record, minX, minY, maxX, maxY, started, true));
    EXPECT_TRUE(started);
    EXPECT_EQ(maxX, 9);
    EXPECT_EQ(minY, -9);
    EXPECT_TRUE(KvT::GetODDrawingEntityGLExchangeDataBound(&record, minX, minY, maxX, maxY, started, false));
    EXPECT_EQ(maxX, 11);
    // The second list, on its own, accumulates too.
    record.indexCount = 0;
    record.vertices2 = second;
    record.vertexCount2 = 1;
    EXPECT_TRUE(KvT::GetODDrawingEntityGLExchangeDataBound(&record, minX, minY, maxX, maxY, started, false));
    EXPECT_EQ(maxX, 50);
    EXPECT_EQ(minX, 0);
    // A new box once started is reset.
    started = false;
    EXPECT_TRUE(KvT::GetODDrawingEntityGLExchangeDataBound(&record, minX, minY, maxX, maxY, started, false));
    EXPECT_EQ(minX, 50);

    // Indexes without vertices read nothing, the box untouched.
    ODDRAWING::stuODDrawingEntityGLExchangeData empty;
    empty.indexCount = 3;
    empty.vertices = list;
    EXPECT_FALSE(KvT::GetODDrawingEntityGLExchangeDataBound(&empty, minX, minY, maxX, maxY, started, false));
    empty.vertexCount = 4;
    empty.vertices = nullptr;
    empty.vertexCount2 = 2;
    EXPECT_FALSE(KvT::GetODDrawingEntityGLExchangeDataBound(&empty, minX, minY, maxX, maxY, started, false));
    EXPECT_FALSE(KvT::GetODDrawingEntityGLExchangeDataBound(
        static_cast<const ODDRAWING::stuODDrawingEntityGLExchangeData*>(nullptr), minX, minY, maxX, maxY, started,
        false));
    EXPECT_EQ(minX, 50);

    // The simplified record adds the base point.
    const float offsets[2][2] = { { 1, 2 }, { -1, 0.5f } };
    ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d simple;
    simple.basePoint[0] = 100;
    simple.basePoint[1] = 200;
    simple.vertices = offsets;
    simple.vertexCount = 2;
    simple.indexCount = 1;
    started = false;
    EXPECT_TRUE(KvT::GetODDrawingEntityGLExchangeDataBound(&simple, minX, minY, maxX, maxY, started, false));
    EXPECT_EQ(minX, 99);
    EXPECT_EQ(maxY, 202);
    EXPECT_EQ(minY, 200.5);
}

TEST(KvTDrawing, BulgeArithmetic)
{
    double bulge = 7;
    EXPECT_TRUE(KvT::GetArcBulge(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGePoint2d(2, 0), bulge));
    EXPECT_NEAR(bulge, -1, 1e-12);
    EXPECT_TRUE(KvT::GetArcBulge(TbGePoint3d(0, 0, 1), TbGePoint3d(1, -1, 2), TbGePoint3d(2, 0, 3), bulge));
    EXPECT_NEAR(bulge, 1, 1e-12);
    EXPECT_TRUE(KvT::GetArcBulge(TbGePoint2d(1, 0), TbGePoint2d(0, 1), TbGePoint2d(-1, 0), bulge));
    EXPECT_NEAR(bulge, 1, 1e-12);
    EXPECT_FALSE(KvT::GetArcBulge(TbGePoint2d(0, 0), TbGePoint2d(0, 0), TbGePoint2d(2, 0), bulge));
    EXPECT_EQ(bulge, 0);

    TbGePoint2d mid;
    EXPECT_TRUE(KvT::GetAtArcCenPt(TbGePoint2d(0, 0), TbGePoint2d(2, 0), 1, mid));
    expectNear(mid, 1, -1, 1e-12);
    EXPECT_TRUE(KvT::GetAtArcCenPt(TbGePoint2d(0, 0), TbGePoint2d(2, 0), -1, mid));
    expectNear(mid, 1, 1, 1e-12);
    EXPECT_TRUE(KvT::GetAtArcCenPt(TbGePoint2d(3, 4), TbGePoint2d(3, 4), 1, mid));
    expectNear(mid, 3, 4);
    TbGePoint3d mid3;
    EXPECT_TRUE(KvT::GetAtArcCenPt(TbGePoint3d(0, 0, 5), TbGePoint3d(2, 0, 5), std::tan(pi / 8), mid3));
    // A quarter turn about (1, 1), below the chord.
    expectNear(mid3, 1, 1 - std::sqrt(2.0), 0, 1e-12);
    EXPECT_TRUE(KvT::GetAtArcCenPt(TbGePoint3d(3, 4, 5), TbGePoint3d(3, 4, 5), 1, mid3));
    expectNear(mid3, 3, 4, 5);
}

TEST(KvTDrawing, SplineSpikes)
{
    const auto points = [](std::initializer_list<TbGePoint2d> list) {
        TbArray<TbGePoint2d> a;
        for (const TbGePoint2d& p : list)
            a.append(p);
        return a;
    };
    const auto params = [](int n) {
        TbArray<double> a;
        for (int i = 0; i < n; ++i)
            a.append(i);
        return a;
    };

    TbArray<TbGePoint2d> spike = points({ { 0, 100 }, { 0, 0 }, { 1, 0 }, { 2, 0 } });
    TbArray<double> t = params(4);
    EXPECT_TRUE(KvT::ProcNurbCurveDispersePoint(0, spike, t));
    ASSERT_EQ(spike.length(), 3);
    expectNear(spike[0], 0, 0);
    EXPECT_EQ(t[0], 1);

    // The same spike at the end.
    TbArray<TbGePoint2d> tail = points({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 100 } });
    t = params(4);
    EXPECT_FALSE(KvT::ProcNurbCurveDispersePoint(0, tail, t));
    TbArray<TbGePoint2d> tail5 = points({ { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 100 } });
    TbArray<double> t5 = params(5);
    EXPECT_TRUE(KvT::ProcNurbCurveDispersePoint(1, tail5, t5));
    EXPECT_EQ(tail5.length(), 4);
    EXPECT_EQ(t5.length(), 4);
    EXPECT_EQ(t5[3], 3);

    // Short or straight ends stay; so do arrays of different lengths and indexes outside the points.
    TbArray<TbGePoint2d> straight = points({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } });
    t = params(4);
    EXPECT_FALSE(KvT::ProcNurbCurveDispersePoint(0, straight, t));
    spike = points({ { 0, 100 }, { 0, 0 }, { 1, 0 }, { 2, 0 } });
    t = params(3);
    EXPECT_FALSE(KvT::ProcNurbCurveDispersePoint(0, spike, t));
    EXPECT_EQ(spike.length(), 4);
    EXPECT_EQ(t.length(), 3);
    t = params(4);
    EXPECT_FALSE(KvT::ProcNurbCurveDispersePoint(-1, spike, t));
    EXPECT_FALSE(KvT::ProcNurbCurveDispersePoint(1, spike, t));
    EXPECT_EQ(spike.length(), 4);
}

TEST(KvTDrawing, MatrixConversion)
{
    const TbGeMatrix3d m = TbGeMatrix3d::translation(TbGeVector3d(1.5, -2, 3))
        * TbGeMatrix3d::rotation(0.3, TbGeVector3d(1, 1, 0), TbGePoint3d(0, 0, 0));
    cocos2d::Mat4 mat;
    KvT::TbGeMatrix3dToCoscoMat4(m, mat);
    EXPECT_EQ(mat.m[12], 1.5f);
    EXPECT_EQ(mat.m[13], -2.0f);
    EXPECT_EQ(mat.m[14], 3.0f);
    EXPECT_EQ(mat.m[1], float(m.entry[1][0]));
    TbGeMatrix3d back;
    KvT::CoscoMat4ToTbGeMatrix3d(mat, back);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(back.entry[r][c], m.entry[r][c], 1e-7);
    EXPECT_EQ(cocos2d::Mat4().m[15], 1.0f);

    KvT::test_emscripten_run_script("x", "y");
    EXPECT_EQ(KvT::test_emscripten_run_script_int("x", "y"), 0);
}

TEST(KvTDrawing, TrueTypeMeasuring)
{
    KvExtents box;
    double top = -1;
    // Without any font registry the width is 0 and the height the given one.
    EXPECT_TRUE(KvT::CalceTrueTypeFontSize("ab", 10, 1, "font", box, &top));
    expectBox(box, 0, 0, 0, 10);
    EXPECT_EQ(top, 0);

    FontScope fonts;
    EXPECT_TRUE(KvT::CalceTrueTypeFontSize("ab", 10, 1, "font", box, &top));
    expectBox(box, 0, 0, 10, 10);
    EXPECT_DOUBLE_EQ(top, 7);
    // Characters without a glyph add nothing; tall glyphs raise the height; the width factor scales.
    fonts.font.box.set(0, -300, 400, 900);
    EXPECT_TRUE(KvT::CalceTrueTypeFontSize("axb", 10, 2, nullptr, box, &top));
    expectBox(box, 0, 0, 20, 12);
    EXPECT_DOUBLE_EQ(top, 9);

    // A font whose glyph-unit height is not known yet measures nothing rather than dividing by 0.
    fonts.font.unitHeight = 0;
    EXPECT_TRUE(KvT::CalceTrueTypeFontSize("ab", 10, 1, "font", box, &top));
    expectBox(box, 0, 0, 0, 10);
    EXPECT_EQ(top, 0);
    fonts.fonts.font = nullptr;
    EXPECT_TRUE(KvT::CalceTrueTypeFontSize("ab", 10, 1, "font", box, nullptr));
    expectBox(box, 0, 0, 0, 10);

    // An empty text grows the box by the origin.
    KvExtents grown;
    grown.addPoint(TbGePoint2d(3, 3));
    EXPECT_TRUE(KvT::CalceTrueTypeFontSize("", 10, 1, "font", grown, &top));
    expectBox(grown, 0, 0, 3, 3);
}

TEST(KvTDrawing, TextWidthAndPlacement)
{
    FontScope fonts;
    const TbGePoint3d at(10, 20, 5);
    KvExtents box;
    EXPECT_TRUE(measure(box, at, "", nullptr));
    expectBox(box, 10, 20, 10, 20);
    EXPECT_TRUE(measure(box, at, nullptr, "font"));
    expectBox(box, 10, 20, 10, 20);

    // Through the SHX registry: 2 characters, height 2, 0.5 per unit of height; escapes replaced first.
    EXPECT_TRUE(measure(box, at, "a\\U+00D7", nullptr));
    EXPECT_EQ(fonts.shx.lastText, "ax");
    expectBox(box, 10, 20, 12, 22);
    // Through the TrueType font: 2 glyphs of advance 500 at scale 2 / 1000.
    EXPECT_TRUE(measure(box, at, "ab", "font"));
    expectBox(box, 10, 20, 12, 22);
    // Through the text drawer: 0 without one, the drawer's width with one.
    EXPECT_TRUE(measure(box, at, "abc", nullptr, 0, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, true));
    expectBox(box, 10, 20, 10, 22);
    KvTextPlacement::SetShxDrawerWidth([](const std::wstring& text, const KvTextPlacement::DrawerStyle& style, bool) {
        return double(text.size()) * style.height + (style.codePage == 45 ? 0.0 : 100.0);
    });
    EXPECT_TRUE(measure(box, at, "abc", nullptr, 0, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, true));
    expectBox(box, 10, 20, 16, 22);

    // Aligned, rotated and mirrored boxes.
    EXPECT_TRUE(measure(box, at, "abcd", nullptr, 0, KvTextPlacement::kTextCenter, KvTextPlacement::kTextVertMid));
    expectBox(box, 8, 19, 12, 21);
    EXPECT_TRUE(measure(box, at, "abcd", nullptr, 0, KvTextPlacement::kTextRight, KvTextPlacement::kTextTop));
    expectBox(box, 6, 18, 10, 20);
    EXPECT_TRUE(measure(box, at, "abcd", nullptr, pi / 2));
    expectBox(box, 8, 20, 10, 24);
    EXPECT_TRUE(
        measure(box, at, "abcd", nullptr, 0, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, false, true));
    expectBox(box, 10, 18, 14, 20);
}

TEST(KvTDrawing, DefaultPlacement)
{
    TbGePoint2d origin;
    TbGeMatrix2d m;
    const TbGePoint2d at(1, 1);
    EXPECT_TRUE(KvTextPlacement::DefaultPlacement(at, 4, KvTextPlacement::kTextMid, KvTextPlacement::kTextBase, 2, 0,
        pi / 4, false, true, false, nullptr, origin, m));
    expectNear(origin, -1, 1);
    // Backward mirrors about the vertical line through the insertion point; the oblique angle slants
    // upwards to the right about the origin.
    expectNear(m * TbGePoint2d(-1, 1), 3, 1, 1e-12);
    expectNear(m * TbGePoint2d(-1, 2), 2, 2, 1e-12);
    // A quarter-turn oblique angle does not slant; the extra matrix comes last.
    const TbGeMatrix2d shift = TbGeMatrix2d::translation(TbGeVector2d(0, 10));
    EXPECT_TRUE(KvTextPlacement::DefaultPlacement(at, 4, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, 2, 0,
        pi / 2, false, false, false, &shift, origin, m));
    expectNear(m * TbGePoint2d(1, 3), 1, 13, 1e-12);
    EXPECT_EQ(KvTextPlacement::GetPlacement(), &KvTextPlacement::DefaultPlacement);
}
