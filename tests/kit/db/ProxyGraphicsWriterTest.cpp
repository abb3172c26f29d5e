// The graphics an entity is drawn into for a proxy: replayed, they show what the entity itself draws.
#include "DbTestSupport.h"
#include "GiRecorder.h"

#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbOcs.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyGraphics.h"
#include "kit/db/OdDbProxyGraphicsWriter.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbText.h"
#include "kit/ge/OdGeExtents3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <tuple>

using gitest::Drawing;
using gitest::Primitive;
using gitest::Recorder;

namespace {

// Points along every primitive drawn, in world coordinates: curves at every quarter degree of their
// sweep, straight segments in fifty steps.
std::vector<OdGePoint3d> Samples(const Drawing& drawing)
{
    std::vector<OdGePoint3d> out;
    for (const Primitive& p : drawing.primitives) {
        auto add = [&](const OdGePoint3d& q) { out.push_back(p.transform * q); };
        auto arc = [&](const OdGePoint3d& c, double r, const OdGeVector3d& n, const OdGeVector3d& start, double sweep) {
            const OdGeVector3d x = start.normal() * r;
            const OdGeVector3d y = n.normal().crossProduct(start.normal()) * r;
            const int steps = std::max(1, static_cast<int>(std::fabs(sweep) * 720 / std::numbers::pi));
            for (int i = 0; i <= steps; ++i) {
                const double a = sweep * i / steps;
                add(c + x * std::cos(a) + y * std::sin(a));
            }
        };
        if (p.kind == "circle") {
            const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(p.normal);
            arc(p.points[0], p.radius, p.normal, plane.getCsXAxis(), 2 * std::numbers::pi);
        } else if (p.kind == "arc") {
            arc(p.points[0], p.radius, p.normal, p.direction, p.sweep);
        } else if (p.kind == "ellipse") {
            double sweep = p.ellipse.endAng() - p.ellipse.startAng();
            if (!(sweep > 0))
                sweep += 2 * std::numbers::pi;
            for (int i = 0; i <= 1440; ++i)
                add(p.ellipse.evalPoint(p.ellipse.startAng() + sweep * i / 1440));
        } else if (p.kind == "nurbs") {
            for (int i = 0; i <= 1440; ++i)
                add(p.nurbs.evalPoint(p.nurbs.startParam() + (p.nurbs.endParam() - p.nurbs.startParam()) * i / 1440));
        } else if (p.kind == "pline") {
            for (std::size_t i = 0; i < p.points.size(); ++i) {
                const OdGePoint3d a = odDbOcsToWcs(p.normal, p.points[i]);
                add(a);
                const bool last = i + 1 >= p.points.size();
                if (last && !p.closed)
                    continue;
                const OdGePoint3d b = odDbOcsToWcs(p.normal, p.points[last ? 0 : i + 1]);
                if (p.bulges[i] == 0.0) {
                    for (int k = 1; k < 50; ++k)
                        add(a + (b - a) * k / 50.0);
                    continue;
                }
                const double sweep = 4 * std::atan(p.bulges[i]);
                const double chord = (b - a).length();
                const double r = chord / (2 * std::sin(std::fabs(sweep) / 2));
                const OdGeVector3d toCenter = p.normal.crossProduct((b - a).normal()) * (sweep > 0 ? 1.0 : -1.0);
                const OdGePoint3d c = a + (b - a) / 2 + toCenter * r * std::cos(std::fabs(sweep) / 2);
                arc(c, r, p.normal, a - c, sweep);
            }
        } else if (p.kind == "polyline" || p.kind == "polygon") {
            const std::size_t n = p.points.size();
            for (std::size_t i = 0; i < n; ++i) {
                const OdGePoint3d& a = p.points[i];
                const OdGePoint3d& b = p.points[(i + 1) % n];
                const int steps = i + 1 < n || p.kind == "polygon" ? 50 : 0;
                for (int k = 0; k <= steps; ++k)
                    add(a + (b - a) * k / 50.0);
            }
        } else if (p.kind != "draw" && p.kind != "text") {
            for (const OdGePoint3d& q : p.points)
                add(q);
        }
    }
    return out;
}

// Every point of a lies near the polyline through the points of b, and the other way round.
double Apart(const std::vector<OdGePoint3d>& a, const std::vector<OdGePoint3d>& b)
{
    auto nearest = [](const OdGePoint3d& q, const std::vector<OdGePoint3d>& set) {
        double best = std::numeric_limits<double>::infinity();
        for (const OdGePoint3d& s : set)
            best = std::min(best, (q - s).length());
        return best;
    };
    double worst = 0.0;
    for (const OdGePoint3d& q : a)
        worst = std::max(worst, nearest(q, b));
    for (const OdGePoint3d& q : b)
        worst = std::max(worst, nearest(q, a));
    return worst;
}

std::multiset<std::string> Texts(const Drawing& drawing)
{
    std::multiset<std::string> out;
    for (const Primitive& p : drawing.of("text"))
        out.insert(OdAnsiString(p.text, CP_UTF_8).c_str());
    return out;
}

Drawing Replayed(const OdBinaryData& stream, OdDbDatabase* db)
{
    Recorder recorder;
    EXPECT_TRUE(OdDbProxyGraphics::replay(stream, recorder.worldDraw(), db, 1));
    return recorder.result();
}

OdDbObjectId Append(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId block = OdDbObjectId())
{
    OdDbBlockTableRecordPtr owner
        = OdDbBlockTableRecord::cast((block.isNull() ? db->getModelSpaceId() : block).safeOpenObject(OdDb::kForWrite));
    entity->setDatabaseDefaults(db);
    return owner->appendOdDbEntity(entity);
}

// The opcodes of a stream's chunks, in order.
std::vector<OdInt32> Opcodes(const OdBinaryData& stream)
{
    std::vector<OdInt32> out;
    auto u32 = [&](std::size_t at) {
        return static_cast<OdUInt32>(stream[at]) | static_cast<OdUInt32>(stream[at + 1]) << 8
            | static_cast<OdUInt32>(stream[at + 2]) << 16 | static_cast<OdUInt32>(stream[at + 3]) << 24;
    };
    for (std::size_t at = 8; at + 8 <= stream.size(); at += u32(at))
        out.push_back(static_cast<OdInt32>(u32(at + 4)));
    return out;
}

} // namespace

TEST(ProxyGraphicsWriter, ReplayedGraphicsShowWhatTheEntityDraws)
{
    OdDbDatabasePtr db = newTestDatabase();
    // A block of a circle in the colour of the reference and a line, for a scaled and turned insert.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"Mark");
    const OdDbObjectId blockId = OdDbBlockTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    OdDbCirclePtr inner = OdDbCircle::createObject();
    inner->setCenter(OdGePoint3d(1, 0, 0));
    inner->setRadius(0.5);
    Append(db, inner, blockId);
    OdDbLinePtr innerLine = OdDbLine::createObject();
    innerLine->setEndPoint(OdGePoint3d(2, 1, 0));
    Append(db, innerLine, blockId);

    const std::vector<std::pair<const char*, std::function<OdDbEntityPtr()>>> cases = {
        { "line", [] {
             OdDbLinePtr e = OdDbLine::createObject();
             e->setStartPoint(OdGePoint3d(1, 2, 3));
             e->setEndPoint(OdGePoint3d(-4, 5, 6));
             return OdDbEntityPtr(e);
         } },
        { "arc", [] {
             OdDbArcPtr e = OdDbArc::createObject();
             e->setCenter(OdGePoint3d(3, 3, 0));
             e->setRadius(2);
             e->setStartAngle(0.3);
             e->setEndAngle(2.9);
             return OdDbEntityPtr(e);
         } },
        { "turned elliptical arc", [] {
             OdDbEllipsePtr e = OdDbEllipse::createObject();
             e->set(OdGePoint3d(1, 1, 0), OdGeVector3d::kZAxis, OdGeVector3d(3, 4, 0), 0.4, 0.5, 4.0);
             return OdDbEntityPtr(e);
         } },
        { "closed polyline with an arc", [] {
             OdDbPolylinePtr e = OdDbPolyline::createObject();
             e->addVertexAt(0, OdGePoint2d(0, 0));
             e->addVertexAt(1, OdGePoint2d(4, 0), 0.7);
             e->addVertexAt(2, OdGePoint2d(4, 3));
             e->setClosed(true);
             return OdDbEntityPtr(e);
         } },
        { "spline", [] {
             OdDbSplinePtr e = OdDbSpline::createObject();
             OdGePoint3dArray points;
             for (const OdGePoint3d& p : { OdGePoint3d(0, 0, 0), OdGePoint3d(1, 3, 0), OdGePoint3d(4, 3, 1),
                      OdGePoint3d(6, 0, 0) })
                 points.append(p);
             OdGeDoubleArray knots;
             for (double k : { 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 })
                 knots.append(k);
             e->setNurbsData(3, false, false, false, points, knots, OdGeDoubleArray());
             return OdDbEntityPtr(e);
         } },
        { "text", [] {
             OdDbTextPtr e = OdDbText::createObject();
             e->setPosition(OdGePoint3d(2, 1, 0));
             e->setHeight(0.5);
             e->setTextString(L"Wall \u00e9");
             return OdDbEntityPtr(e);
         } },
        { "multiline text", [] {
             OdDbMTextPtr e = OdDbMText::createObject();
             e->setLocation(OdGePoint3d(0, 5, 0));
             e->setTextHeight(0.25);
             e->setContents(L"one\\Ptwo");
             return OdDbEntityPtr(e);
         } },
        { "solid hatch", [] {
             OdDbHatchPtr e = OdDbHatch::createObject();
             e->setPattern(OdDbHatch::kPreDefined, L"SOLID");
             OdGePoint2dArray loop;
             OdGeDoubleArray bulges;
             for (const OdGePoint2d& p : { OdGePoint2d(0, 0), OdGePoint2d(2, 0), OdGePoint2d(2, 2), OdGePoint2d(0, 2) }) {
                 loop.append(p);
                 bulges.append(0.0);
             }
             e->appendLoop(OdDbHatch::kExternal, loop, bulges);
             return OdDbEntityPtr(e);
         } },
        { "block reference", [&] {
             OdDbBlockReferencePtr e = OdDbBlockReference::createObject();
             e->setBlockTableRecord(blockId);
             e->setPosition(OdGePoint3d(10, 5, 0));
             e->setScaleFactors(OdGeScale3d(2, 3, 1));
             e->setRotation(0.6);
             return OdDbEntityPtr(e);
         } },
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        OdDbEntityPtr entity = make();
        Append(db, entity);
        Recorder direct;
        direct.run(entity.get());
        for (OdDb::DwgVersion version : { OdDb::kDHL_1015, OdDb::kDHL_1032 }) {
            const OdBinaryData stream = OdDbProxyGraphicsWriter::record(*entity, version);
            ASSERT_FALSE(stream.isEmpty());
            const Drawing back = Replayed(stream, db);
            const std::vector<OdGePoint3d> want = Samples(direct.result());
            const std::vector<OdGePoint3d> got = Samples(back);
            EXPECT_EQ(got.empty(), want.empty());
            // Within a fiftieth of a unit on drawings some units across: splines are drawn as polylines.
            EXPECT_LT(Apart(want, got), 0.02);
            EXPECT_EQ(Texts(back), Texts(direct.result()));
        }
    }
}

TEST(ProxyGraphicsWriter, ByBlockAndLayerZeroTakeTheDrawingEntitysProperties)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(L"Walls");
    const OdDbObjectId walls = OdDbLayerTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"Inner");
    const OdDbObjectId blockId = OdDbBlockTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    OdDbCirclePtr byBlock = OdDbCircle::createObject();
    byBlock->setRadius(1);
    Append(db, byBlock, blockId);
    byBlock->setColorIndex(0);
    byBlock->setLayer(db->getLayerZeroId());
    OdDbLinePtr red = OdDbLine::createObject();
    red->setEndPoint(OdGePoint3d(1, 1, 0));
    Append(db, red, blockId);
    red->setColorIndex(1);
    red->setLayer(db->getLayerZeroId());

    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(blockId);
    Append(db, insert);
    insert->setLayer(walls);
    OdCmColor green;
    green.setRGB(0, 200, 0);
    insert->setColor(green);

    for (OdDb::DwgVersion version : { OdDb::kDHL_1015, OdDb::kDHL_1018 }) {
        const OdBinaryData stream = OdDbProxyGraphicsWriter::record(*insert, version);
        Recorder recorder;
        insert->setAttributesTo(recorder.traits);
        ASSERT_TRUE(OdDbProxyGraphics::replay(stream, recorder.worldDraw(), db, 1));
        const std::vector<Primitive> circles = recorder.of("circle");
        const std::vector<Primitive> lines = recorder.of("polyline");
        ASSERT_EQ(circles.size(), 1u);
        ASSERT_EQ(lines.size(), 1u);
        // True colours from 2004 on; before, the nearest colour index.
        if (version >= OdDb::kDHL_1018)
            EXPECT_EQ(circles[0].traits.color, green.entityColor());
        else
            EXPECT_EQ(circles[0].traits.color.colorIndex(), OdCmEntityColor::lookUpACI(0, 200, 0));
        EXPECT_EQ(circles[0].traits.layer, static_cast<OdDbStub*>(walls));
        EXPECT_EQ(lines[0].traits.color.colorIndex(), 1);
        EXPECT_EQ(lines[0].traits.layer, static_cast<OdDbStub*>(walls));
    }
}

TEST(ProxyGraphicsWriter, TextFormFollowsTheVersionWideSegmentsAreFilledAndUnheldValuesLeftOut)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(L"abc");
    Append(db, text);
    for (const auto& [version, plain, styled] : { std::tuple(OdDb::kDHL_1018, 10, 11), std::tuple(OdDb::kDHL_1021, 36, 38) }) {
        const std::vector<OdInt32> opcodes = Opcodes(OdDbProxyGraphicsWriter::record(*text, version));
        EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), plain) + std::count(opcodes.begin(), opcodes.end(), styled), 1)
            << version;
        EXPECT_EQ(opcodes.front(), 1); // the extents come first
    }

    // A wide straight segment is a filled quadrilateral as wide as the segment.
    OdDbPolylinePtr wide = OdDbPolyline::createObject();
    wide->addVertexAt(0, OdGePoint2d(0, 0), 0.0, 0.5, 0.5);
    wide->addVertexAt(1, OdGePoint2d(4, 0));
    Append(db, wide);
    Recorder recorder;
    ASSERT_TRUE(OdDbProxyGraphics::replay(OdDbProxyGraphicsWriter::record(*wide, OdDb::kDHL_1032),
        recorder.worldDraw(), db, 1));
    const std::vector<Primitive> quads = recorder.of("polygon");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].traits.fillType, kOdGiFillAlways);
    ASSERT_EQ(quads[0].points.size(), 4u);
    EXPECT_NEAR((quads[0].points[0] - quads[0].points[3]).length(), 0.5, 1e-12);

    // A line with an end that is not a number draws nothing the stream can hold.
    OdDbLinePtr broken = OdDbLine::createObject();
    broken->setEndPoint(OdGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    Append(db, broken);
    EXPECT_TRUE(OdDbProxyGraphicsWriter::record(*broken, OdDb::kDHL_1032).isEmpty());
}
