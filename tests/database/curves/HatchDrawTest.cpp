// Hatch drawing: fill mode, captured data, loop selection and order, solid and gradient fills, the
// pattern, the plane, exploding and the loops as polylines.
#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/curves/CHpCreate.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/KvODDrawingList.h"
#include "database/entities/TbDbLine.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvBase.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A builder that keeps its units and the colour current when each was added.
class KeepingBuilder : public GraphUnitOpt {
public:
    explicit KeepingBuilder(void* handle)
        : GraphUnitOpt(handle, false, -1)
    {
    }
    ~KeepingBuilder() override { clear(); }
    void clear()
    {
        for (SpaceData::stuGraphUnit* unit : units)
            FreeGraphUnitStatic(unit);
        units.clear();
        colours.clear();
    }
    void OnAddGraphUnitData(SpaceData::stuGraphUnit* unit) override
    {
        units.push_back(unit);
        const Kv::stuLineGraphProperty* line = m_pDisplayParam->pLineProperty;
        colours.push_back(line->pdwColor != nullptr ? *line->pdwColor : line->dwColor);
    }
    std::vector<SpaceData::stuGraphUnit*> units;
    std::vector<uint32_t> colours;
};

class Document : public KvDocArx {
public:
    void onPaintEvent() override { }
};

class HatchDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        database = std::make_unique<TbDbDatabase>();
        m_handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
        // A fine view: curves are discretised finely.
        KvViewData* view = KvDisplay::GetViewData(m_handle);
        view->SetDToL(TbGeMatrix3d::translation(TbGeVector3d(1000, 3000, 0)) * TbGeMatrix3d::scaling(100, 100, 1));
        view->m_dDocToLogicScale = 100.0;
        builder = std::make_unique<KeepingBuilder>(m_handle);
        document = std::make_unique<Document>();
        document->DisplayTable()->SetCurDisplayData(m_handle);
        Kv::SetActiveDoc(document.get());
    }
    // A new builder: units already handed out stay linked to the builder that made them.
    void fresh() { builder = std::make_unique<KeepingBuilder>(m_handle); }
    void TearDown() override
    {
        Kv::SetActiveDoc(nullptr);
        document->DisplayTable()->SetCurDisplayData(nullptr);
        document.reset();
        builder.reset();
        KvDisplay::Release(m_handle);
        database.reset();
        Kv::UnInitArx();
    }

    // Draws the hatch through the system's drawing; the result of worldDraw.
    bool draw(TbDbHatch& hatch, const TbCmColor* colour = nullptr)
    {
        TbGiWorldGeometryImp geometry(builder.get());
        TbGiSubEntityTraitsImp traits(database.get(), m_handle, 1.0, false, nullptr);
        if (colour != nullptr)
            traits.setTrueColor(*colour);
        TbGiWorldDrawImp world(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
        const TbCmColor before = traits.trueColor();
        const bool result = hatch.worldDraw(&world);
        EXPECT_EQ(traits.trueColor().value, before.value) << "the traits' colour is back";
        EXPECT_EQ(world.geometryImp(), &geometry);
        return result;
    }
    std::vector<TbGePoint3d> verticesOf(size_t i, size_t object = 0) const
    {
        const auto* record = static_cast<SpaceData::stuOpenGLObjectPropery*>(builder->units.at(i)->pProperty);
        KvVBOObject* o = record->pVBOObject;
        for (size_t k = 0; k < object && o != nullptr; ++k)
            o = o->m_pNext;
        return o != nullptr ? o->DocVertices() : std::vector<TbGePoint3d>();
    }

    std::unique_ptr<TbDbDatabase> database;
    void* m_handle = nullptr;
    std::unique_ptr<KeepingBuilder> builder;
    std::unique_ptr<Document> document;
};

TbArray<TbGePoint2d> rectangle(double x0, double y0, double x1, double y1)
{
    TbArray<TbGePoint2d> points;
    points.append(TbGePoint2d(x0, y0));
    points.append(TbGePoint2d(x1, y0));
    points.append(TbGePoint2d(x1, y1));
    points.append(TbGePoint2d(x0, y1));
    return points;
}

// The square (0, 0)-(10, 10) with an island: the builder fills only areas with holes (it
// triangulates none), drawing their outlines.
void squareWithIsland(TbDbHatch& hatch)
{
    hatch.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    hatch.appendLoop(16, rectangle(4, 4, 6, 6), TbArray<double>());
}

void addHorizontalLines(TbDbHatch& hatch, TbArray<double> dashes = TbArray<double>())
{
    hatch.setPattern(1, "LINES");
    hatch.addPatternDefinition(0, 0, 0, 0, 1, dashes);
}

TbCmColor rgb(int r, int g, int b)
{
    TbCmColor colour;
    colour.value = 0x03000000u | static_cast<uint32_t>(r << 16 | g << 8 | b);
    return colour;
}

} // namespace

TEST_F(HatchDrawTest, FillModeCapturedDataAndHatchesThatDrawNothing)
{
    TbDbHatch solid;
    squareWithIsland(solid);
    EXPECT_TRUE(draw(solid));
    EXPECT_EQ(builder->units.size(), 1u);
    fresh();

    // FILLMODE 0: nothing, solid or patterned.
    database->GetInteriorData()->SysVar()->SetSysVar("FILLMODE", 0);
    TbDbHatch pattern;
    pattern.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    addHorizontalLines(pattern);
    EXPECT_TRUE(draw(solid));
    EXPECT_TRUE(draw(pattern));
    EXPECT_TRUE(builder->units.empty());
    database->GetInteriorData()->SysVar()->SetSysVar("FILLMODE", 1);

    // Object type 2, a pattern without lines, or a line of zero dashes: nothing.
    TbDbHatch typeTwo;
    typeTwo.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    typeTwo.setHatchObjectType(2);
    TbDbHatch noLines;
    noLines.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    noLines.setPattern(1, "LINES");
    TbDbHatch zeroDashes;
    zeroDashes.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    TbArray<double> zeros;
    zeros.append(0.0);
    zeros.append(0.0);
    addHorizontalLines(zeroDashes, zeros);
    for (TbDbHatch* hatch : { &typeTwo, &noLines, &zeroDashes }) {
        EXPECT_TRUE(draw(*hatch));
        EXPECT_TRUE(builder->units.empty());
    }
    // A single dash of 0 draws continuous lines.
    TbDbHatch dot;
    dot.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    TbArray<double> one;
    one.append(0.0);
    addHorizontalLines(dot, one);
    EXPECT_TRUE(draw(dot));
    EXPECT_EQ(builder->units.size(), 1u);
    fresh();

    // Captured exchange-drawing data is drawn instead of the loops.
    solid.internalSetOpenGLData(new KvODDrawingList {});
    EXPECT_TRUE(draw(solid));
    EXPECT_TRUE(builder->units.empty());
}

TEST_F(HatchDrawTest, LoopSelectionAndOrder)
{
    struct Case {
        int style;
        int flags;
        const char* pattern;
        bool kept;
    };
    const std::vector<Case> cases {
        { 1, 1, "SOLID", true }, { 1, 16, "SOLID", true }, { 1, 0, "SOLID", false }, { 2, 1, "SOLID", true },
        { 2, 16, "SOLID", false }, { 0, 0, "SOLID", true }, { 0, 32, "SOLID", false }, { 0, 128, "SOLID", false },
        { 0, 32, "LINES", true }, { 0, 128, "LINES", true }, { 0, 1 | 128, "LINES", false },
        { 0, 1 | 128, "SOLID", false },
    };
    TbGiWorldGeometryImp geometry(builder.get());
    for (const Case& c : cases) {
        TbDbHatch hatch;
        hatch.setHatchStyle(c.style);
        hatch.setPattern(1, c.pattern);
        hatch.appendLoop(c.flags, rectangle(0, 0, 10, 10), TbArray<double>());
        TbDbHatchImp::stuFlattened flat;
        hatch.hatchImp()->FlattenLoops(builder.get(), nullptr, hatch.hatchImp()->IsFillModeForDrawing(), true,
            false, flat);
        EXPECT_EQ(flat.fill.size(), c.kept ? 1u : 0u) << c.style << " " << c.flags << " " << c.pattern;
    }
    // An edge loop with an edge the drawing does not know is dropped, adding no chain.
    TbDbHatch edges;
    TbArray<TbGeCurve2d*> curves;
    TbArray<int> types;
    curves.append(new TbGeLineSeg2d(TbGePoint2d(0, 0), TbGePoint2d(4, 0)));
    types.append(1);
    curves.append(new TbGeCircArc2d(TbGePoint2d(4, 0), TbGePoint2d(0, 0), 1.0, false));
    types.append(2);
    ASSERT_EQ(edges.appendLoop(1, curves, types), Kcad::eOk);
    edges.hatchImp()->m_loops[0]->edgeTypes[1] = 9;
    TbDbHatchImp::stuFlattened dropped;
    edges.hatchImp()->FlattenLoops(builder.get(), nullptr, true, true, false, dropped);
    EXPECT_TRUE(dropped.fill.empty());
    EXPECT_TRUE(dropped.chains.empty());

    // An island given first comes after its outer loop; a plain loop inside the box becomes inner,
    // one that widens it stays outer.
    TbDbHatch ordered;
    ordered.appendLoop(16, rectangle(4, 4, 6, 6), TbArray<double>());
    ordered.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    ordered.appendLoop(0, rectangle(2, 2, 3, 3), TbArray<double>());
    ordered.appendLoop(0, rectangle(20, 0, 30, 10), TbArray<double>());
    TbDbHatchImp::stuFlattened flat;
    ordered.hatchImp()->FlattenLoops(builder.get(), nullptr, true, true, false, flat);
    ASSERT_EQ(flat.fill.size(), 4u);
    EXPECT_EQ(flat.fill[0].dMinX, 0.0);
    EXPECT_EQ(flat.fill[0].uiInner, 0u);
    EXPECT_EQ(flat.fill[1].dMinX, 4.0);
    EXPECT_EQ(flat.fill[1].uiInner, 1u);
    EXPECT_EQ(flat.fill[2].dMinX, 2.0);
    EXPECT_EQ(flat.fill[2].uiInner, 1u);
    EXPECT_EQ(flat.fill[3].dMinX, 20.0);
    EXPECT_EQ(flat.fill[3].uiInner, 0u);
    EXPECT_EQ(flat.maxX, 30.0);

    // A bulge flattened through a mirroring matrix bends the mirrored way.
    TbDbHatch bulged;
    TbArray<double> bulges;
    bulges.append(1.0);
    bulged.appendLoop(1, rectangle(0, 0, 10, 10), bulges);
    const TbGeMatrix3d mirror = TbGeMatrix3d::scaling(-1, 1, 1);
    TbDbHatchImp::stuFlattened mirrored;
    bulged.hatchImp()->FlattenLoops(builder.get(), &mirror, true, true, false, mirrored);
    ASSERT_EQ(mirrored.fill.size(), 1u);
    int below = 0;
    for (int i = 0; i < mirrored.fill[0].points.length(); ++i) {
        const TbGePoint2d& p = mirrored.fill[0].points[i];
        if (p.y < -1e-9) {
            ++below;
            EXPECT_NEAR(std::hypot(p.x + 5, p.y), 5.0, 1e-5);
        }
    }
    EXPECT_GT(below, 3);
}

TEST_F(HatchDrawTest, SolidGradientPatternAndPlane)
{
    const TbCmColor red = rgb(255, 0, 0);
    TbDbHatch reference;
    squareWithIsland(reference);
    ASSERT_TRUE(draw(reference, &red));
    ASSERT_EQ(builder->units.size(), 1u);
    const uint32_t redKey = builder->colours[0];
    fresh();

    // A gradient is filled in its first colour; without colours in the current one.
    TbDbHatch gradient;
    squareWithIsland(gradient);
    gradient.setHatchObjectType(1);
    TbArray<TbCmColor> colours;
    colours.append(red);
    colours.append(rgb(0, 0, 255));
    TbArray<double> values;
    values.append(0.0);
    values.append(1.0);
    gradient.setGradientColors(colours, values);
    const TbCmColor green = rgb(0, 255, 0);
    ASSERT_TRUE(draw(gradient, &green));
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(builder->colours[0], redKey);
    fresh();
    gradient.setGradientColors(TbArray<TbCmColor>(), TbArray<double>());
    ASSERT_TRUE(draw(gradient, &red));
    ASSERT_EQ(builder->units.size(), 1u);
    EXPECT_EQ(builder->colours[0], redKey);
    fresh();

    // The pattern: the ten lines of the square, also through the fill-line query.
    TbDbHatch pattern;
    pattern.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    addHorizontalLines(pattern);
    ASSERT_TRUE(draw(pattern));
    ASSERT_EQ(builder->units.size(), 1u);
    std::vector<Kv::stuLineSeg> segments;
    ASSERT_TRUE(pattern.hatchImp()->getFillLineDraw(&segments, nullptr));
    ASSERT_EQ(segments.size(), 10u);
    for (const Kv::stuLineSeg& s : segments) {
        EXPECT_EQ(s.dStartX, 0.0);
        EXPECT_EQ(s.dEndX, 10.0);
    }
    fresh();
    std::vector<Kv::stuLineSeg> untouched { { 1, 2, 3, 4 } };
    EXPECT_FALSE(reference.hatchImp()->getFillLineDraw(&untouched, nullptr));
    EXPECT_EQ(untouched.size(), 1u);
    Kv::SetActiveDoc(nullptr);
    EXPECT_FALSE(pattern.hatchImp()->getFillLineDraw(&segments, nullptr));
    Kv::SetActiveDoc(document.get());

    // Evaluation: 0 for "SOLID", 0 after a generation, 291 after a failed one.
    TbDbHatchImp::stuFlattened flat;
    pattern.hatchImp()->FlattenLoops(builder.get(), nullptr, false, true, false, flat);
    EXPECT_EQ(reference.hatchImp()->evaluateHatch(flat.fill, flat.chains, flat.blocks, flat.minX, flat.minY, flat.maxX,
                  flat.maxY, &segments, nullptr, 0),
        Kcad::eOk);
    EXPECT_EQ(pattern.hatchImp()->evaluateHatch(flat.fill, flat.chains, flat.blocks, flat.minX, flat.minY, flat.maxX,
                  flat.maxY, &segments, nullptr, 0),
        Kcad::eOk);
    EXPECT_EQ(pattern.hatchImp()->evaluateHatch(flat.fill, flat.chains, flat.blocks, 0, 0, 0, 10, &segments, nullptr, 0),
        Kcad::eNotApplicable);

    // A hatch under the normal (0, 0, -1) at elevation 2 draws its plane point (1, 1) at (-1, 1).
    TbDbHatch flipped;
    flipped.appendLoop(1, rectangle(0, 0, 4, 4), TbArray<double>());
    flipped.appendLoop(16, rectangle(1, 1, 2, 2), TbArray<double>());
    flipped.setNormal(TbGeVector3d(0, 0, -1));
    flipped.setElevation(2);
    ASSERT_TRUE(draw(flipped));
    ASSERT_EQ(builder->units.size(), 1u);
    bool found = false;
    for (size_t k = 0; k < 3; ++k) {
        for (const TbGePoint3d& p : verticesOf(0, k))
            found = found || (std::fabs(p.x + 1) < 1e-9 && std::fabs(p.y - 1) < 1e-9);
    }
    EXPECT_TRUE(found);
}

TEST_F(HatchDrawTest, ExplodeAndPolylines)
{
    // A square and a circle: two closed polylines of straight segments.
    TbDbHatch solid;
    solid.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    TbArray<TbGeCurve2d*> curves;
    TbArray<int> types;
    curves.append(new TbGeCircArc2d(TbGePoint2d(30, 0), 5.0));
    types.append(2);
    solid.appendLoop(1, curves, types);
    TbArray<void*> pieces;
    pieces.append(new TbDbLine());
    pieces.append(new TbDbLine());
    ASSERT_EQ(solid.explode(pieces), Kcad::eOk);
    ASSERT_EQ(pieces.length(), 4) << "the caller's entries stay first";
    std::vector<std::unique_ptr<TbDbEntity>> owned;
    for (int i = 0; i < pieces.length(); ++i)
        owned.emplace_back(static_cast<TbDbEntity*>(pieces[i]));
    auto* square = static_cast<TbDbPolyline*>(pieces[2]);
    auto* circle = static_cast<TbDbPolyline*>(pieces[3]);
    ASSERT_TRUE(square->isKindOf(TbDbPolyline::desc()));
    ASSERT_TRUE(circle->isKindOf(TbDbPolyline::desc()));
    EXPECT_TRUE(circle->isClosed());
    for (unsigned i = 0; i < circle->numVerts(); ++i) {
        TbGePoint3d p;
        double bulge = 1.0;
        circle->getPointAt(i, p);
        circle->getBulgeAt(i, bulge);
        EXPECT_EQ(bulge, 0.0);
        EXPECT_NEAR(std::hypot(p.x - 30, p.y), 5.0, 1e-5);
    }
    double area = 0.0;
    ASSERT_EQ(circle->getArea(area), Kcad::eOk);
    // The display's arc step flattens a radius of 5 into 20 chords: the inscribed polygon's area.
    const double chords = circle->numVerts() - 1.0;
    EXPECT_NEAR(area, chords / 2 * 25 * std::sin(2 * KvBase::kPI / chords), 1e-3);
    EXPECT_NEAR(area, 25 * KvBase::kPI, 0.02 * 25 * KvBase::kPI);

    // A pattern hatch: one line per segment; under a flipped plane where the hatch lies.
    TbDbHatch pattern;
    pattern.appendLoop(1, rectangle(0, 0, 10, 10), TbArray<double>());
    addHorizontalLines(pattern);
    pattern.setNormal(TbGeVector3d(0, 0, -1));
    pattern.setElevation(2);
    TbArray<void*> lines;
    ASSERT_EQ(pattern.explode(lines), Kcad::eOk);
    ASSERT_EQ(lines.length(), 10);
    for (int i = 0; i < lines.length(); ++i) {
        std::unique_ptr<TbDbLine> line(static_cast<TbDbLine*>(lines[i]));
        EXPECT_EQ(line->startPoint().z, -2.0);
        EXPECT_EQ(line->startPoint().x, 0.0);
        EXPECT_EQ(line->endPoint().x, -10.0);
    }

    TbDbHatch empty;
    TbArray<void*> none;
    ASSERT_EQ(empty.explode(none), Kcad::eOk);
    EXPECT_EQ(none.length(), 0);

    // The loops as polylines: with -1 the bulges stay; without a document nothing.
    TbDbHatch bulged;
    TbArray<double> bulges;
    bulges.append(1.0);
    bulged.appendLoop(1, rectangle(0, 0, 10, 10), bulges);
    std::vector<TbDbPolyline*> out { nullptr };
    ASSERT_TRUE(bulged.hatchImp()->GetPolylines(out, -1));
    ASSERT_EQ(out.size(), 2u);
    double kept = 0.0;
    out[1]->getBulgeAt(0, kept);
    EXPECT_EQ(kept, 1.0);
    EXPECT_TRUE(out[1]->isClosed());
    delete out[1];
    out.resize(1);
    ASSERT_TRUE(bulged.hatchImp()->GetPolylines(out, 1.0));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GT(out[1]->numVerts(), 8u);
    delete out[1];
    out.resize(1);
    Kv::SetActiveDoc(nullptr);
    EXPECT_FALSE(bulged.hatchImp()->GetPolylines(out, -1));
    EXPECT_FALSE(bulged.hatchImp()->GetPolylines(out, 1.0));
    Kv::SetActiveDoc(document.get());
}

