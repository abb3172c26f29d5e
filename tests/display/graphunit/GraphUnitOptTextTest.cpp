#include "GraphUnitFixture.h"
#include "database/core/KvArx.h"
#include "database/text/KvShxFilesManage.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/graphunit/KvPointRuns.h"
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"
#include "display/vertex/KvVBOV3F_TRIANGLE.h"
#include "foundation/IKvTrueTypeFont.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KernelData.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeBoundBlock2d.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;
using Unit = SpaceData::stuGraphUnit;

// Font ids of the registry double.
constexpr long long kSimplex = 1;
constexpr long long kOther = 2;

// An SHX registry with glyphs of its own, each of cell height 10 and advance 6:
// - most characters: the stroke (0, 0)-(4, 0)-(4, 10);
// - "U": a stroke that goes left beyond its origin and comes back, (0, 0)-(-4, 0)-(-4, 5)-(0, 5);
// - "L": a zigzag of 1000 points; "X" has no glyph; "%%u" and "%%o" toggle the lines;
// - shape 5: the stroke (-1, -1)-(1, 1).
// Font 1 is "simplex.shx", font 2 "other.shx". Texts measure 0.6 x height x width factor a character.
class GlyphRegistry : public KvShxFilesManage {
public:
    GlyphRegistry()
    {
        glyph = line({ 0, 4, 4 }, { 0, 0, 10 });
        turning = line({ 0, -4, -4, 0 }, { 0, 0, 5, 5 });
        shape = line({ -1, 1 }, { -1, 1 });
        std::vector<double> xs;
        std::vector<double> ys;
        for (int i = 0; i < 1000; ++i) {
            xs.push_back(i * 0.01);
            ys.push_back(i % 2);
        }
        zigzag = line(xs, ys);
    }
    int GetCharCode(const char* text, int, int& consumed, bool&, bool) override
    {
        consumed = 0;
        if (text == nullptr || *text == 0)
            return -1;
        consumed = std::strncmp(text, "%%", 2) == 0 ? 3 : 1;
        if (consumed == 3)
            return text[2] == 'o' ? -2 : -3;
        return *text == 'F' ? 0x03A6 : (unsigned char)*text;
    }
    double ComputeShxTextWidth(const char* text, long long, long long, double height, double widthFactor, bool) override
    {
        return 0.6 * height * widthFactor * double(std::strlen(text));
    }
    bool GetData(long long, long long, const char* text, double& advance, double& height, int& length, CharType& type,
        const KvShxFile::stuShxPline*& strokes, double&, int* code, unsigned short) override
    {
        strokes = nullptr;
        advance = 6;
        height = 10;
        if (*text == 0 || *text == 'X')
            return false;
        length = 1;
        type = kCharSingle;
        if (std::strncmp(text, "%%", 2) == 0) {
            length = 3;
            type = text[2] == 'o' ? kCharOverline : kCharUnderline;
            return true;
        }
        if (code != nullptr)
            *code = (unsigned char)*text;
        strokes = *text == 'L' ? &zigzag.pline : *text == 'U' ? &turning.pline : &glyph.pline;
        return true;
    }
    bool GetData(long long, long long, unsigned short code, double& advance, double& height, CharType& type,
        const KvShxFile::stuShxPline*& strokes, double&, bool) override
    {
        type = kCharSingle;
        advance = 6;
        height = 10;
        strokes = code == 5 ? &shape.pline : nullptr;
        return code == 5;
    }
    KvStringA GetShxFileName(long long id) override
    {
        return id == kSimplex ? "simplex.shx" : id == kOther ? "other.shx" : "";
    }

private:
    struct Line {
        std::vector<double> x;
        std::vector<double> y;
        KvShxFile::stuShxPline pline;
    };
    static Line line(std::vector<double> x, std::vector<double> y) { return { std::move(x), std::move(y), {} }; }
    void fix(Line& l)
    {
        l.pline.xs = l.x.data();
        l.pline.ys = l.y.data();
        l.pline.count = int(l.x.size());
    }

public:
    // The records point into the vectors; they are set once the lines stay where they are.
    void ready()
    {
        fix(glyph);
        fix(turning);
        fix(shape);
        fix(zigzag);
    }
    Line glyph;
    Line turning;
    Line shape;
    Line zigzag;
};

// A TrueType font of unit height 1000 whose glyphs are boxes 400 wide and 700 high advancing 500, as two
// triangles; "x" has no glyph.
class BoxFont : public IKvTrueTypeFont {
public:
    BoxFont()
    {
        for (const TbGePoint3d& p :
            { TbGePoint3d(0, 0, 0), TbGePoint3d(400, 0, 0), TbGePoint3d(400, 700, 0), TbGePoint3d(0, 700, 0) })
            vertices.append(p);
    }
    double glyphUnitHeight() const override { return unitHeight; }
    int getFillTriangle(wchar_t code, Kv::stuTrueTypeOutline& outline) override
    {
        if (code == L'x')
            return 1;
        outline.faces = &faces;
        outline.vertices = &vertices;
        outline.box = &box;
        outline.advance = &advance;
        return 0;
    }
    double unitHeight = 1000;
    std::vector<int> faces { 0, 0, 1, 2, 0, 0, 2, 3 };
    TbArray<TbGePoint3d> vertices;
    TbGeBoundBlock2d box = TbGeBoundBlock2d().set(0, 0, 400, 700);
    TbGePoint2d advance { 500, 0 };
};

class OneFontManager : public IKvTrueTypeFontManager {
public:
    bool init() override { return true; }
    IKvTrueTypeFont* getTrueTypeFont(KvStringA) override { return font; }
    IKvTrueTypeFont* font = nullptr;
};

void expectPoint(const TbGePoint2d& p, double x, double y, double eps = 1e-9)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

void expectPoint(const TbGePoint3d& p, double x, double y, double eps = 1e-9)
{
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}

KvVBOObject* vertexObjectOf(const Unit* unit)
{
    EXPECT_EQ((unit->uiFlag >> 8) & 0xFF, 0x29u);
    return static_cast<SpaceData::stuOpenGLObjectPropery*>(unit->pProperty)->pVBOObject;
}

// The objects of a chain in chain order.
std::vector<KvVBOObject*> chainOf(KvVBOObject* head)
{
    std::vector<KvVBOObject*> objects;
    for (; head != nullptr; head = head->m_pNext)
        objects.push_back(head);
    return objects;
}

template <class Node> std::vector<std::vector<TbGePoint2d>> nodesOf(const Node* node)
{
    std::vector<std::vector<TbGePoint2d>> nodes;
    for (; node != nullptr; node = node->pNext) {
        nodes.emplace_back();
        for (uint32_t i = 0; i < node->uiNum; ++i)
            nodes.back().emplace_back(double(node->pX[i]), double(node->pY[i]));
    }
    return nodes;
}

// The fixture's handle, display parameters and a collecting builder, with the font doubles in the
// kernel data.
class TextTest : public GraphUnitFixture {
protected:
    void SetUp() override
    {
        GraphUnitFixture::SetUp();
        shx.ready();
        KernelData::Instance()->m_pShxFilesManage = &shx;
        KernelData::Instance()->m_pTrueTypeFontManager = &fonts;
        fonts.font = &font;
        builder = std::make_unique<CollectingBuilder>(m_handle);
        bind(*builder);
    }
    void TearDown() override
    {
        builder.reset();
        KernelData::Instance()->m_pShxFilesManage = nullptr;
        KernelData::Instance()->m_pTrueTypeFontManager = nullptr;
        KernelData::Instance()->m_linetypeTextUpright = 0;
        GraphUnitFixture::TearDown();
    }
    void trueType(const char* text, double widthFactor = 2.0)
    {
        builder->TrueTypeText(TbGePoint2d(0, 0), text, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, "box",
            false, 0, 0, 0.0, 10.0, 0.0, widthFactor, false, false, false, nullptr, false, 0.5);
    }
    // The unit boxes in drawing coordinates (the fixture maps x to 2x + 1000 and y to 2y + 3000).
    std::vector<std::pair<TbGePoint2d, TbGePoint2d>> boxes() const
    {
        std::vector<std::pair<TbGePoint2d, TbGePoint2d>> result;
        for (const Unit* unit : builder->units)
            result.push_back({ TbGePoint2d((unit->dX - 1000) / 2, (unit->dY - 3000) / 2),
                TbGePoint2d((unit->dX + unit->fWidth - 1000) / 2, (unit->dY + unit->fHeight - 3000) / 2) });
        return result;
    }

    GlyphRegistry shx;
    BoxFont font;
    OneFontManager fonts;
    std::unique_ptr<CollectingBuilder> builder;
};

} // namespace

TEST(TextPlacement, AlignmentObliqueMirrorsAndOuterMatrix)
{
    struct Case {
        KvTextPlacement::TextHorzMode h;
        KvTextPlacement::TextVertMode v;
        double x;
        double y;
    };
    const Case cases[] = { { KvTextPlacement::kTextCenter, KvTextPlacement::kTextBase, -5, 0 },
        { KvTextPlacement::kTextMid, KvTextPlacement::kTextBottom, -5, 0 },
        { KvTextPlacement::kTextRight, KvTextPlacement::kTextBase, -10, 0 },
        { KvTextPlacement::kTextAlign, KvTextPlacement::kTextBase, 0, 0 },
        { KvTextPlacement::kTextFit, KvTextPlacement::kTextTop, 0, -2.5 },
        { KvTextPlacement::kTextLeft, KvTextPlacement::kTextVertMid, 0, -1.25 } };
    TbGePoint2d origin;
    TbGeMatrix2d m;
    for (const Case& c : cases) {
        EXPECT_TRUE(GraphUnitOpt::ComputeText(
            TbGePoint2d(0, 0), 10, c.h, c.v, 2.5, 0.7, 0, false, false, false, nullptr, origin, m));
        expectPoint(origin, c.x, c.y);
    }

    for (double oblique : { 1e-11, pi / 2 + 0.0005, 3 * pi / 2 - 0.0009 }) {
        GraphUnitOpt::ComputeText(TbGePoint2d(0, 0), 10, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, 2.5, 0,
            oblique, false, false, false, nullptr, origin, m);
        expectPoint(m * TbGePoint2d(0, 1), 0, 1);
    }
    GraphUnitOpt::ComputeText(TbGePoint2d(0, 0), 10, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, 2.5, 0,
        0.3, false, false, false, nullptr, origin, m);
    expectPoint(m * TbGePoint2d(0, 1), std::tan(0.3), 1);

    // Both mirrors: half a turn about the position.
    GraphUnitOpt::ComputeText(TbGePoint2d(2, 3), 10, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, 2.5, 0, 0,
        true, true, false, nullptr, origin, m);
    expectPoint(m * TbGePoint2d(3, 3), 1, 3);
    expectPoint(m * TbGePoint2d(2, 4), 2, 2);

    const TbGeMatrix2d outer = TbGeMatrix2d::translation(TbGeVector2d(5, 0));
    GraphUnitOpt::ComputeText(TbGePoint2d(0, 0), 10, KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, 2.5,
        pi / 2, 0, false, false, false, &outer, origin, m);
    expectPoint(m * TbGePoint2d(1, 0), 5, 1);
}

TEST_F(TextTest, EngineStartInstallsThePlacementForTheTextTools)
{
    Kv::InitArx();
    EXPECT_EQ(KvTextPlacement::GetPlacement(), &GraphUnitOpt::ComputeText);
    KvExtents box;
    KvT::CalcTextWidth(box, TbGePoint3d(0, 0, 0), TbGeVector3d(0, 0, 1), 0, 10, 1, 0, "AB", false, false, false,
        KvTextPlacement::kTextCenter, KvTextPlacement::kTextTop, 0, 0, nullptr, nullptr, false, false, 0, 0, false,
        false, 0);
    EXPECT_NEAR(box.minX, -6, 1e-9);
    EXPECT_NEAR(box.maxX, 6, 1e-9);
    EXPECT_NEAR(box.minY, -10, 1e-9);
    EXPECT_NEAR(box.maxY, 0, 1e-9);
    Kv::UnInitArx();
    EXPECT_EQ(KvTextPlacement::GetPlacement(), &KvTextPlacement::DefaultPlacement);
}

TEST_F(TextTest, TrueTypeCharactersAreFilledUnits)
{
    // Height 10 over unit height 1000: t = 0.01, and r = 0.02 with width factor 2.
    trueType("AB");
    ASSERT_EQ(builder->units.size(), 2u);
    auto b = boxes();
    expectPoint(b[0].first, 0, 0);
    expectPoint(b[0].second, 8, 7);
    expectPoint(b[1].first, 10, 0);
    expectPoint(b[1].second, 18, 7);
    EXPECT_NE(builder->units[0]->uiFlag & SpaceData::kFlagOpenGLOption, 0u);
    auto* triangles = dynamic_cast<KvVBOV3F_TRIANGLE*>(vertexObjectOf(builder->units[1]));
    ASSERT_NE(triangles, nullptr);
    ASSERT_EQ(triangles->DocVertices().size(), 4u);
    expectPoint(triangles->DocVertices()[2], 18, 7);
    ASSERT_EQ(triangles->m_uiIndexCount, 6u);
    const unsigned short indices[] = { 0, 1, 2, 0, 2, 3 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(triangles->m_pIndex[i], indices[i]);

    // Phi starts a fifth of its advance early and the next character follows after four fifths.
    builder = std::make_unique<CollectingBuilder>(m_handle);
    bind(*builder);
    trueType("FA");
    b = boxes();
    ASSERT_EQ(b.size(), 2u);
    expectPoint(b[0].first, -2, 0);
    expectPoint(b[1].first, 8, 0);

    // A glyph the font lacks is skipped without advance; scale by width factor 1.
    builder = std::make_unique<CollectingBuilder>(m_handle);
    bind(*builder);
    trueType("AxB", 1.0);
    b = boxes();
    ASSERT_EQ(b.size(), 2u);
    expectPoint(b[1].first, 5, 0);
    expectPoint(b[1].second, 9, 7);
}

TEST_F(TextTest, TrueTypeTextWithoutGlyphsDrawsNothing)
{
    trueType("%%o%%u");
    trueType("xx");
    trueType("");
    font.unitHeight = 0; // a font not measured yet
    trueType("AB");
    EXPECT_TRUE(builder->units.empty());
}

TEST_F(TextTest, ShxTextStrokesGoIntoOneUnitOfLineStrips)
{
    builder->ShxText_VBO(TbGePoint2d(0, 0), "%%uAB", KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, kOther, 0,
        10, 0, 1, 0, false, false, false, nullptr, 0);
    ASSERT_EQ(builder->units.size(), 1u);
    // The width the registry measures (0.6 x 10 for each of the 5 bytes) and the height.
    const auto b = boxes();
    expectPoint(b[0].first, 0, 0);
    expectPoint(b[0].second, 30, 10);
    // Head first, then the strips in reverse order of building: A, B's underline, B, A's underline.
    const std::vector<KvVBOObject*> strips = chainOf(vertexObjectOf(builder->units[0]));
    ASSERT_EQ(strips.size(), 4u);
    const auto& a = strips[0]->DocVertices();
    ASSERT_EQ(a.size(), 3u);
    expectPoint(a[1], 4, 0);
    expectPoint(a[2], 4, 10);
    expectPoint(strips[2]->DocVertices()[0], 6, 0);
    const auto& underline = strips[3]->DocVertices();
    ASSERT_EQ(underline.size(), 2u);
    expectPoint(underline[0], 0, -2);
    expectPoint(underline[1], 6, -2);
    auto* indexed = dynamic_cast<KvVBOV3F_LINES_INDICES*>(strips[0]);
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(indexed->m_iIndexCount, 4);

    // A param that must not draw, and an empty text, make no unit.
    m_param.lineProperty.dwVisible = 0;
    builder->ShxText_VBO(TbGePoint2d(0, 0), "AB", KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, kOther, 0, 10,
        0, 1, 0, false, false, false, nullptr, 0);
    m_param.lineProperty.dwVisible = 1;
    builder->ShxText_VBO(TbGePoint2d(0, 0), "", KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, kOther, 0, 10, 0,
        1, 0, false, false, false, nullptr, 0);
    EXPECT_EQ(builder->units.size(), 1u);
}

TEST_F(TextTest, LongGlyphPolylinesAreDrawnWhole)
{
    // 1000 points go out as runs of 800 and 201 points, the second starting at the last of the first.
    builder->ShxText_VBO(TbGePoint2d(0, 0), "L", KvTextPlacement::kTextLeft, KvTextPlacement::kTextBase, kOther, 0, 10,
        0, 1, 0, false, false, false, nullptr, 0);
    ASSERT_EQ(builder->units.size(), 1u);
    const std::vector<KvVBOObject*> strips = chainOf(vertexObjectOf(builder->units[0]));
    ASSERT_EQ(strips.size(), 2u);
    const auto& first = strips[0]->DocVertices();
    const auto& second = strips[1]->DocVertices();
    ASSERT_EQ(first.size(), 800u);
    ASSERT_EQ(second.size(), 201u);
    expectPoint(second[0], first[799].x, first[799].y);
    expectPoint(second[200], 9.99, 1);

    SpaceData::stuUnitDoubleArray* web = builder->CreateComplexDashedLineText_WebNew(
        TbGePoint2d(0, 0), "L", kOther, 0, 10, 0, 1, 0, 0, 0, TbGeVector2d(1, 0));
    const auto nodes = nodesOf(web);
    SpaceData::FreeUnitDoubleArray(web);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].size(), 800u);
    EXPECT_EQ(nodes[1].size(), 201u);
}

TEST_F(TextTest, LinetypeTextScalesByFontAndShape)
{
    auto webText = [&](long long font, const char* text, int shape) {
        SpaceData::stuUnitDoubleArray* chain = builder->CreateComplexDashedLineText_WebNew(
            TbGePoint2d(100, 0), text, font, 0, 1.0, 0, 1.0, 0, 0, shape, TbGeVector2d(1, 0));
        auto nodes = nodesOf(chain);
        SpaceData::FreeUnitDoubleArray(chain);
        return nodes;
    };
    // Scale 1 over glyph height 10: 0.1 a glyph unit, 2.9 times that in the simplex font.
    const auto other = webText(kOther, "A", 0);
    const auto simplex = webText(kSimplex, "A", 0);
    ASSERT_EQ(other.size(), 1u);
    ASSERT_EQ(simplex.size(), 1u);
    expectPoint(other[0][2], 100.4, 1);
    expectPoint(simplex[0][2], 100 + 0.4 * 2.9, 2.9);

    // A shape of scale 1 has axes of length 0.5; the text is not read.
    const auto shape = webText(kOther, "AB", 5);
    ASSERT_EQ(shape.size(), 1u);
    expectPoint(shape[0][0], 99.5, -0.5);
    expectPoint(shape[0][1], 100.5, 0.5);
    EXPECT_TRUE(webText(kOther, "", 0).empty());
    EXPECT_TRUE(webText(kOther, "X", 0).empty());
}

TEST_F(TextTest, LinetypeTextAlongALeftwardSegment)
{
    // The dash calculator turns the text with the segment: rotation = the direction's angle.
    auto glyphTop = [&]() {
        SpaceData::stuUnitDoubleArray* chain = builder->CreateComplexDashedLineText_WebNew(
            TbGePoint2d(10, 0), "AB", kOther, 0, 10, pi, 1.0, 0, 0, 0, TbGeVector2d(-10, 0));
        auto nodes = nodesOf(chain);
        SpaceData::FreeUnitDoubleArray(chain);
        return nodes;
    };
    auto nodes = glyphTop();
    ASSERT_EQ(nodes.size(), 2u);
    expectPoint(nodes[0][2], 6, -10); // upside down
    expectPoint(nodes[1][0], 4, 0); // the pen moves along the segment
    KernelData::Instance()->m_linetypeTextUpright = 1;
    nodes = glyphTop();
    ASSERT_EQ(nodes.size(), 2u);
    expectPoint(nodes[0][2], 14, 10); // turned by half a turn: upright, reading to the right
    expectPoint(nodes[1][0], 16, 0);
}

TEST_F(TextTest, IntegerLinetypeTextIsClippedToTheStore)
{
    EXPECT_EQ(builder->CreateComplexDashedLineText(TbGePoint2d(0, 0), "A", 0, 0, 10, 0, 1, 0, 0, 0, TbGeVector2d(1, 0)),
        nullptr);

    // The square starts at drawing x -500 (logic 0). "U" at -498 leaves it to the left and comes back.
    SpaceData::stuShxTextProperyUnit* clipped = builder->CreateComplexDashedLineText(
        TbGePoint2d(-498, 0), "U", kOther, 0, 10, 0, 1, 0, 0, 0, TbGeVector2d(1, 0));
    const auto runs = nodesOf(clipped);
    KvPointRuns<SpaceData::stuShxTextProperyUnit>::FreeChain(clipped);
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 2u);
    expectPoint(runs[0][0], 4, 3000);
    expectPoint(runs[0][1], 0, 3000);
    ASSERT_EQ(runs[1].size(), 2u);
    expectPoint(runs[1][0], 0, 3010);
    expectPoint(runs[1][1], 4, 3010);

    // The web form keeps the whole stroke.
    SpaceData::stuUnitDoubleArray* web = builder->CreateComplexDashedLineText_WebNew(
        TbGePoint2d(-498, 0), "U", kOther, 0, 10, 0, 1, 0, 0, 0, TbGeVector2d(1, 0));
    const auto whole = nodesOf(web);
    SpaceData::FreeUnitDoubleArray(web);
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(whole[0].size(), 4u);
    expectPoint(whole[0][1], -502, 0);
}

TEST_F(TextTest, ChineseTextIsNotTakenAndEmptyOperationsDrawNothing)
{
    EXPECT_FALSE(builder->IsHz("\xd6\xd0\xce\xc4"));
    EXPECT_FALSE(builder->IsHz("abc"));
    builder->ShxTextEx(TbGePoint2d(0, 0), KvStringA("A"), 1.0);
    builder->ShxTextEx_VBO();
    builder->ShapText(TbGePoint2d(0, 0), 5);
    builder->ShapText_VBO(1, 2, 3);
    EXPECT_TRUE(builder->units.empty());
}
