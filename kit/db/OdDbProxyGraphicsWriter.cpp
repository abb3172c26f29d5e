#include "kit/db/OdDbProxyGraphicsWriter.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbOcs.h"
#include "kit/db/OdDbProxyGraphicsOpcodes.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/ge/OdGeCurve2d.h"
#include "kit/ge/OdGeEllipArc3d.h"
#include "kit/ge/OdGeExtents3d.h"
#include "kit/ge/OdGeNurbCurve3d.h"
#include "kit/gi/OdGiClipBoundary.h"
#include "kit/gi/OdGiContext.h"
#include "kit/gi/OdGiPolyline.h"
#include "kit/gi/OdGiSubEntityTraitsData.h"
#include "kit/gi/OdGiTextStyle.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace {

using namespace OdDbProxyGraphicsOpcodes;

constexpr int kMaxNesting = 64;
// Pieces per span of a spline and per curve of a 2D boundary.
constexpr int kCurvePieces = 16;

bool finite(const OdGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The chunks of the stream as they are written: each its size, its opcode and its data,
// little-endian. A chunk that was given a value the stream cannot hold is dropped whole.
class ChunkWriter {
public:
    void begin(OdInt32 opcode)
    {
        m_start = m_bytes.size();
        m_bad = false;
        u32(0);
        i32(opcode);
    }
    void end()
    {
        if (m_bad) {
            m_bytes.resize(m_start);
            return;
        }
        const OdUInt32 size = static_cast<OdUInt32>(m_bytes.size() - m_start);
        for (int i = 0; i < 4; ++i)
            m_bytes[m_start + static_cast<std::size_t>(i)] = static_cast<OdUInt8>(size >> (8 * i));
        ++m_count;
    }
    void u32(OdUInt32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<OdUInt8>(value >> (8 * i)));
    }
    void i32(OdInt32 value) { u32(static_cast<OdUInt32>(value)); }
    void f64(double value)
    {
        if (!std::isfinite(value)) {
            m_bad = true;
            value = 0.0;
        }
        OdUInt64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i)
            m_bytes.push_back(static_cast<OdUInt8>(bits >> (8 * i)));
    }
    void point(const OdGePoint3d& p)
    {
        f64(p.x);
        f64(p.y);
        f64(p.z);
    }
    void vector(const OdGeVector3d& v)
    {
        f64(v.x);
        f64(v.y);
        f64(v.z);
    }
    void matrix(const OdGeMatrix3d& m)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                f64(m.entry[row][column]);
    }
    // A zero-ended text, padded to a multiple of 4 bytes from the chunk's start.
    void text8(const OdAnsiString& text)
    {
        const char* c = text.c_str();
        m_bytes.insert(m_bytes.end(), c, c + std::strlen(c));
        m_bytes.push_back(0);
        pad();
    }
    void text16(const OdString& text)
    {
        for (int i = 0; i < text.getLength(); ++i) {
            const OdChar unit = text.getAt(i);
            m_bytes.push_back(static_cast<OdUInt8>(unit & 0xFF));
            m_bytes.push_back(static_cast<OdUInt8>((unit >> 8) & 0xFF));
        }
        m_bytes.push_back(0);
        m_bytes.push_back(0);
        pad();
    }

    OdUInt32 count() const { return m_count; }
    const std::vector<OdUInt8>& bytes() const { return m_bytes; }

private:
    void pad()
    {
        while ((m_bytes.size() - m_start) % 4 != 0)
            m_bytes.push_back(0);
    }

    std::vector<OdUInt8> m_bytes;
    std::size_t m_start = 0;
    OdUInt32 m_count = 0;
    bool m_bad = false;
};

class WriterContext : public OdGiContext {
public:
    explicit WriterContext(OdDbDatabase* database)
        : m_database(database)
    {
    }
    OdDbBaseDatabase* database() const override { return m_database; }
    OdGiDrawablePtr openDrawable(OdDbStub* drawableId) override
    {
        return OdGiDrawablePtr(OdDbObjectId(drawableId).openObject().get());
    }

private:
    OdDbDatabase* m_database;
};

class WriterGeometry;

class WriterDraw : public OdGiWorldDraw {
public:
    WriterDraw(WriterGeometry& geometry, WriterContext& context)
        : m_geometry(geometry)
        , m_context(context)
    {
    }
    OdGiGeometry& rawGeometry() const override;
    OdGiWorldGeometry& geometry() const override;
    OdGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    OdGiContext* context() const override { return &m_context; }
    OdGiRegenType regenType() const override { return kOdGiSaveWorldDrawForProxy; }
    bool regenAbort() const override { return false; }
    bool isDragging() const override { return false; }
    double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
    OdUInt32 numberOfIsolines() const override { return 1; }

    OdGiSubEntityTraitsImpl& traits() const { return m_traits; }

private:
    WriterGeometry& m_geometry;
    WriterContext& m_context;
    mutable OdStaticRxObject<OdGiSubEntityTraitsImpl> m_traits;
};

class WriterGeometry : public OdGiWorldGeometry {
public:
    WriterGeometry(OdDbDatabase* database, OdDb::DwgVersion version)
        : m_db(database)
        , m_version(version)
    {
    }
    void setDraw(WriterDraw* draw) { m_draw = draw; }
    // The traits the replay starts from: the entity's own.
    void setBaseline(const OdGiSubEntityTraitsData& traits) { m_emitted = traits; }

    const ChunkWriter& chunks() const { return m_out; }
    const OdGeExtents3d& extents() const { return m_extents; }

    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override
    {
        flushTraits();
        m_out.begin(kCircle);
        m_out.point(center);
        m_out.f64(radius);
        m_out.vector(normal);
        m_out.end();
        addBox(center, radius);
    }
    void circle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) override
    {
        flushTraits();
        m_out.begin(kCircle3Pt);
        for (const OdGePoint3d* p : { &a, &b, &c })
            m_out.point(*p);
        m_out.end();
        for (const OdGePoint3d* p : { &a, &b, &c })
            addPoint(*p);
    }
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
        const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override
    {
        flushTraits();
        m_out.begin(kCircularArc);
        m_out.point(center);
        m_out.f64(radius);
        m_out.vector(normal);
        m_out.vector(startVector);
        m_out.f64(sweepAngle);
        m_out.i32(arcType);
        m_out.end();
        addBox(center, radius);
    }
    void circularArc(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGiArcType arcType) override
    {
        flushTraits();
        m_out.begin(kCircularArc3Pt);
        for (const OdGePoint3d* p : { &a, &b, &c })
            m_out.point(*p);
        m_out.i32(arcType);
        m_out.end();
        for (const OdGePoint3d* p : { &a, &b, &c })
            addPoint(*p);
    }
    void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal, OdGsMarker) override
    {
        points(normal != nullptr ? kPolylineWithNormals : kPolyline, numVertices, vertexList, normal);
    }
    void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override
    {
        points(kPolygon, numVertices, vertexList, nullptr);
    }
    void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
        double width, double oblique, const OdString& message) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
        const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* textStyle) override;
    void xline(const OdGePoint3d& a, const OdGePoint3d& b) override { line(kXline, a, b); }
    void ray(const OdGePoint3d& a, const OdGePoint3d& b) override { line(kRay, a, b); }
    void nurbs(const OdGeNurbCurve3d& curve) override;
    void ellipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* endPointOverrides, OdGiArcType arcType) override;
    void mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData*,
        const OdGiFaceData*, const OdGiVertexData*) override;
    void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize, const OdInt32* faceList,
        const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*) override;
    void worldLine(const OdGePoint3d points[2]) override
    {
        // The stream's points are model points: the world points are taken back through the
        // transforms in force.
        const OdGeMatrix3d toModel = getWorldToModelTransform();
        const OdGePoint3d model[2] = { toModel * points[0], toModel * points[1] };
        polyline(2, model, nullptr, -1);
    }
    void edge(const OdGiEdge2dArray& edges) override;
    void rasterImage(const OdGiRasterImageRef&) override { }
    void draw(const OdGiDrawable* drawable) override;
    void pushClipBoundary(OdGiClipBoundary* boundary) override;
    void popClipBoundary() override
    {
        m_out.begin(kPopClip);
        m_out.end();
    }
    void pushModelTransform(const OdGeVector3d& offset) override
    {
        pushModelTransform(OdGeMatrix3d::translation(offset));
    }
    void pushModelTransform(const OdGeMatrix3d& transform) override
    {
        m_out.begin(kPushMatrix);
        m_out.matrix(transform);
        m_out.end();
        m_transforms.push_back(m_transforms.empty() ? transform : m_transforms.back() * transform);
    }
    void popModelTransform() override
    {
        m_out.begin(kPopMatrix);
        m_out.end();
        if (!m_transforms.empty())
            m_transforms.pop_back();
    }
    OdGeMatrix3d getModelToWorldTransform() const override
    {
        return m_transforms.empty() ? OdGeMatrix3d::kIdentity : m_transforms.back();
    }
    OdGeMatrix3d getWorldToModelTransform() const override { return getModelToWorldTransform().inverse(); }
    // The stream's extents are those of what is drawn into it.
    void setExtents(const OdGePoint3d*) override { }

private:
    OdGiSubEntityTraitsImpl& traits() const { return m_draw->traits(); }

    void points(OdInt32 opcode, OdInt32 count, const OdGePoint3d* list, const OdGeVector3d* normal)
    {
        if (count <= 0 || list == nullptr)
            return;
        flushTraits();
        m_out.begin(opcode);
        m_out.i32(count);
        for (OdInt32 i = 0; i < count; ++i)
            m_out.point(list[i]);
        if (opcode == kPolylineWithNormals)
            m_out.vector(*normal);
        m_out.end();
        for (OdInt32 i = 0; i < count; ++i)
            addPoint(list[i]);
    }
    void line(OdInt32 opcode, const OdGePoint3d& a, const OdGePoint3d& b)
    {
        flushTraits();
        m_out.begin(opcode);
        m_out.point(a);
        m_out.point(b);
        m_out.end();
        addPoint(a);
    }
    void addPoint(const OdGePoint3d& p)
    {
        const OdGePoint3d world = m_transforms.empty() ? p : m_transforms.back() * p;
        if (finite(world))
            m_extents.addPoint(world);
    }
    // The box of a sphere about the centre (model coordinates).
    void addBox(const OdGePoint3d& center, double radius)
    {
        if (!std::isfinite(radius))
            return;
        for (int corner = 0; corner < 8; ++corner)
            addPoint(center
                + OdGeVector3d((corner & 1) != 0 ? radius : -radius, (corner & 2) != 0 ? radius : -radius,
                    (corner & 4) != 0 ? radius : -radius));
    }
    void flushTraits();
    OdGiSubEntityTraitsData effective(const OdGiSubEntityTraitsData& traits) const;
    OdUInt32 indexOf(OdDbObjectId tableId, OdDbStub* record);

    OdDbDatabase* m_db;
    OdDb::DwgVersion m_version;
    WriterDraw* m_draw = nullptr;
    ChunkWriter m_out;
    OdGeExtents3d m_extents;
    std::vector<OdGeMatrix3d> m_transforms;
    // The traits the stream has set, and what ByBlock and layer 0 mean in each drawable drawn within.
    OdGiSubEntityTraitsData m_emitted;
    std::vector<OdGiSubEntityTraitsData> m_enclosing;
    // The place of each record in its table.
    std::unordered_map<OdDbStub*, std::unordered_map<OdDbStub*, OdUInt32>> m_indexes;
};

OdGiGeometry& WriterDraw::rawGeometry() const
{
    return m_geometry;
}

OdGiWorldGeometry& WriterDraw::geometry() const
{
    return m_geometry;
}

OdGiSubEntityTraitsData WriterGeometry::effective(const OdGiSubEntityTraitsData& traits) const
{
    if (m_enclosing.empty())
        return traits;
    const OdGiSubEntityTraitsData& outer = m_enclosing.back();
    OdGiSubEntityTraitsData result = traits;
    if (result.color.isByBlock())
        result.color = outer.color;
    if (m_db != nullptr && (result.layer == nullptr || result.layer == static_cast<OdDbStub*>(m_db->getLayerZeroId())))
        result.layer = outer.layer;
    if (m_db != nullptr && result.lineType == static_cast<OdDbStub*>(m_db->getLinetypeByBlockId()))
        result.lineType = outer.lineType;
    if (result.lineWeight == OdDb::kLnWtByBlock)
        result.lineWeight = outer.lineWeight;
    return result;
}

OdUInt32 WriterGeometry::indexOf(OdDbObjectId tableId, OdDbStub* record)
{
    std::unordered_map<OdDbStub*, OdUInt32>& indexes = m_indexes[static_cast<OdDbStub*>(tableId)];
    if (indexes.empty()) {
        const OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
        OdUInt32 index = 0;
        for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
             !it.isNull() && !it->done(); it->step())
            indexes.emplace(static_cast<OdDbStub*>(it->getRecordId()), index++);
    }
    const auto found = indexes.find(record);
    return found == indexes.end() ? ~OdUInt32(0) : found->second;
}

void WriterGeometry::flushTraits()
{
    const OdGiSubEntityTraitsData now = effective(traits().data());
    if (now.color != m_emitted.color) {
        const OdCmEntityColor& color = now.color;
        if (color.isByColor() && m_version >= OdDb::vAC18) {
            m_out.begin(kSubentTrueColor);
            m_out.u32(color.color());
        } else {
            OdInt32 index = 7;
            if (color.isByColor())
                index = OdCmEntityColor::lookUpACI(color.red(), color.green(), color.blue());
            else if (color.isByLayer())
                index = 256;
            else if (color.isByBlock())
                index = 0;
            else if (color.isByACI())
                index = color.colorIndex();
            m_out.begin(kSubentColor);
            m_out.i32(index);
        }
        m_out.end();
    }
    if (m_db != nullptr && now.layer != nullptr && now.layer != m_emitted.layer) {
        const OdUInt32 index = indexOf(m_db->getLayerTableId(), now.layer);
        if (index != ~OdUInt32(0)) {
            m_out.begin(kSubentLayer);
            m_out.u32(index);
            m_out.end();
        }
    }
    if (m_db != nullptr && now.lineType != nullptr && now.lineType != m_emitted.lineType) {
        OdUInt32 index = 0;
        if (now.lineType == static_cast<OdDbStub*>(m_db->getLinetypeByLayerId()))
            index = kLinetypeByLayer;
        else if (now.lineType == static_cast<OdDbStub*>(m_db->getLinetypeByBlockId()))
            index = kLinetypeByBlock;
        else
            index = indexOf(m_db->getLinetypeTableId(), now.lineType);
        if (index != ~OdUInt32(0)) {
            m_out.begin(kSubentLinetype);
            m_out.u32(index);
            m_out.end();
        }
    }
    if ((now.fillType == kOdGiFillAlways) != (m_emitted.fillType == kOdGiFillAlways)) {
        m_out.begin(kSubentFillOn);
        m_out.u32(now.fillType == kOdGiFillAlways ? 1 : 0);
        m_out.end();
    }
    if (now.lineWeight != m_emitted.lineWeight) {
        m_out.begin(kSubentLineWeight);
        m_out.i32(now.lineWeight);
        m_out.end();
    }
    if (now.lineTypeScale != m_emitted.lineTypeScale && now.lineTypeScale > 0.0) {
        m_out.begin(kSubentLinetypeScale);
        m_out.f64(now.lineTypeScale);
        m_out.end();
    }
    if (now.thickness != m_emitted.thickness) {
        m_out.begin(kSubentThickness);
        m_out.f64(now.thickness);
        m_out.end();
    }
    m_emitted = now;
}

void WriterGeometry::pline(const OdGiPolyline& source, OdUInt32 fromIndex, OdUInt32 numSegs)
{
    const unsigned count = source.numVerts();
    if (count == 0 || fromIndex >= count)
        return;
    const bool closed = source.isClosed() && fromIndex == 0 && numSegs == 0;
    const unsigned segments = numSegs != 0 ? std::min<unsigned>(numSegs, count - 1 - fromIndex)
        : (closed ? count - fromIndex : count - 1 - fromIndex);
    const OdGeVector3d normal = source.normal();
    auto at = [&](unsigned i) {
        OdGePoint2d p;
        source.getPointAt(i % count, p);
        return odDbOcsToWcs(normal, OdGePoint3d(p.x, p.y, source.elevation()));
    };
    const double savedThickness = traits().thickness();
    if (source.thickness() != 0.0)
        traits().setThickness(source.thickness());
    // Straight runs as polylines, arcs as arcs, wide straight segments as filled quadrilaterals.
    std::vector<OdGePoint3d> run;
    auto flushRun = [&]() {
        if (run.size() >= 2)
            polyline(static_cast<OdInt32>(run.size()), run.data(), &normal, -1);
        run.clear();
    };
    if (segments == 0)
        run.push_back(at(fromIndex));
    for (unsigned k = 0; k < segments; ++k) {
        const unsigned i = fromIndex + k;
        const OdGePoint3d a = at(i);
        const OdGePoint3d b = at(i + 1);
        const double bulge = source.getBulgeAt(i);
        double startWidth = source.getConstantWidth();
        double endWidth = startWidth;
        if (source.hasWidth())
            source.getWidthsAt(i, startWidth, endWidth);
        const bool wide = startWidth > 0.0 || endWidth > 0.0;
        if (bulge == 0.0 && !wide) {
            if (run.empty())
                run.push_back(a);
            run.push_back(b);
            continue;
        }
        flushRun();
        if (bulge == 0.0) {
            const OdGeVector3d side = normal.crossProduct(b - a).normal();
            const OdGePoint3d corners[4] = { a + side * (startWidth / 2), b + side * (endWidth / 2),
                b - side * (endWidth / 2), a - side * (startWidth / 2) };
            const OdGiFillType fill = traits().fillType();
            traits().setFillType(kOdGiFillAlways);
            polygon(4, corners);
            traits().setFillType(fill);
            continue;
        }
        // The arc of the bulge: its sweep is four times the arc tangent of the bulge.
        const double sweep = 4.0 * std::atan(bulge);
        const double chord = (b - a).length();
        if (!(chord > 0.0))
            continue;
        const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
        const OdGeVector3d along = (b - a) / chord;
        const OdGeVector3d toCenter = normal.crossProduct(along).normal() * (bulge > 0.0 ? 1.0 : -1.0);
        const double apothem = radius * std::cos(std::fabs(sweep) / 2.0);
        const OdGePoint3d center = a + (b - a) / 2.0 + toCenter * apothem;
        circularArc(center, radius, normal, a - center, sweep, kOdGiArcSimple);
    }
    flushRun();
    traits().setThickness(savedThickness);
}

void WriterGeometry::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
    double height, double width, double oblique, const OdString& message)
{
    flushTraits();
    const bool unicode = m_version >= OdDb::vAC21;
    m_out.begin(unicode ? kUnicodeText : kText);
    m_out.point(position);
    m_out.vector(normal);
    m_out.vector(direction);
    m_out.f64(height);
    m_out.f64(width);
    m_out.f64(oblique);
    if (unicode)
        m_out.text16(message);
    else
        m_out.text8(OdAnsiString(message, m_db != nullptr ? m_db->getDWGCODEPAGE() : CP_ANSI_1252));
    m_out.end();
    addPoint(position);
}

void WriterGeometry::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
    const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style)
{
    if (message == nullptr)
        return;
    OdInt32 count = 0;
    while ((length < 0 || count < length) && message[count] != 0)
        ++count;
    const OdString string(message, count);
    if (style == nullptr) {
        text(position, normal, direction, 1.0, 1.0, 0.0, string);
        return;
    }
    flushTraits();
    const bool unicode = m_version >= OdDb::vAC21;
    const OdCodePageId codePage = m_db != nullptr ? m_db->getDWGCODEPAGE() : CP_ANSI_1252;
    m_out.begin(unicode ? kUnicodeText2 : kText2);
    m_out.point(position);
    m_out.vector(normal);
    m_out.vector(direction);
    if (unicode)
        m_out.text16(string);
    else
        m_out.text8(OdAnsiString(string, codePage));
    m_out.i32(count);
    m_out.i32(raw ? 1 : 0);
    m_out.f64(style->textSize());
    m_out.f64(style->xScale());
    m_out.f64(style->obliquingAngle());
    m_out.f64(style->trackingPercent());
    m_out.u32(style->isBackward() ? 1 : 0);
    m_out.u32(style->isUpsideDown() ? 1 : 0);
    m_out.u32(style->isVertical() ? 1 : 0);
    m_out.u32(style->isUnderlined() ? 1 : 0);
    m_out.u32(style->isOverlined() ? 1 : 0);
    if (unicode) {
        OdString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
        style->font(typeface, bold, italic, charset, pitchAndFamily);
        m_out.u32(bold ? 1 : 0);
        m_out.u32(italic ? 1 : 0);
        m_out.i32(charset);
        m_out.i32(pitchAndFamily);
        m_out.text16(typeface);
        m_out.text16(style->fileName());
        m_out.text16(style->bigFontFileName());
    } else {
        m_out.text8(OdAnsiString(style->fileName(), codePage));
        m_out.text8(OdAnsiString(style->bigFontFileName(), codePage));
    }
    m_out.end();
    addPoint(position);
    if (std::isfinite(style->textSize()))
        addPoint(position + normal.crossProduct(direction).normal() * style->textSize());
}

void WriterGeometry::nurbs(const OdGeNurbCurve3d& curve)
{
    // Each span between knots in pieces (one piece where the curve is straight there).
    const std::vector<double> breaks = curve.spanBreaks();
    if (breaks.empty())
        return;
    const int pieces = curve.degree() == 1 && !curve.isRational() ? 1 : kCurvePieces;
    std::vector<OdGePoint3d> points { curve.evalPoint(breaks.front()) };
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int k = 1; k <= pieces; ++k)
            points.push_back(curve.evalPoint(breaks[i] + (breaks[i + 1] - breaks[i]) * k / pieces));
    polyline(static_cast<OdInt32>(points.size()), points.data(), nullptr, -1);
}

void WriterGeometry::ellipArc(const OdGeEllipArc3d& arc, const OdGePoint3d*, OdGiArcType arcType)
{
    // The unit circle mapped onto the ellipse: its axes become the ellipse's, scaled by its radii.
    const OdGeVector3d major = arc.majorAxis() * arc.majorRadius();
    const OdGeVector3d minor = arc.minorAxis() * arc.minorRadius();
    OdGeVector3d normal = major.crossProduct(minor).normal();
    if (normal.isZeroLength())
        normal = arc.normal();
    OdGeMatrix3d unitToEllipse;
    unitToEllipse.setCoordSystem(arc.center(), major, minor, normal);
    double sweep = arc.endAng() - arc.startAng();
    if (!(sweep > 0.0))
        sweep += 2.0 * std::numbers::pi;
    pushModelTransform(unitToEllipse);
    if (sweep >= 2.0 * std::numbers::pi - 1e-12)
        circle(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis);
    else
        circularArc(OdGePoint3d::kOrigin, 1.0, OdGeVector3d::kZAxis,
            OdGeVector3d(std::cos(arc.startAng()), std::sin(arc.startAng()), 0.0), sweep, arcType);
    popModelTransform();
}

void WriterGeometry::mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList, const OdGiEdgeData*,
    const OdGiFaceData*, const OdGiVertexData*)
{
    if (numRows <= 0 || numColumns <= 0 || vertexList == nullptr)
        return;
    const OdInt64 count = static_cast<OdInt64>(numRows) * numColumns;
    if (count > (OdInt64(1) << 26))
        return;
    flushTraits();
    m_out.begin(kMesh);
    m_out.i32(numRows);
    m_out.i32(numColumns);
    for (OdInt64 i = 0; i < count; ++i)
        m_out.point(vertexList[i]);
    // No edge, face or vertex data follow.
    for (int i = 0; i < 3; ++i)
        m_out.u32(0);
    m_out.end();
    for (OdInt64 i = 0; i < count; ++i)
        addPoint(vertexList[i]);
}

void WriterGeometry::shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
    const OdInt32* faceList, const OdGiEdgeData*, const OdGiFaceData*, const OdGiVertexData*)
{
    if (numVertices <= 0 || vertexList == nullptr || faceListSize <= 0 || faceList == nullptr)
        return;
    flushTraits();
    m_out.begin(kShell);
    m_out.i32(numVertices);
    for (OdInt32 i = 0; i < numVertices; ++i)
        m_out.point(vertexList[i]);
    m_out.i32(faceListSize);
    for (OdInt32 i = 0; i < faceListSize; ++i)
        m_out.i32(faceList[i]);
    for (int i = 0; i < 3; ++i)
        m_out.u32(0);
    m_out.end();
    for (OdInt32 i = 0; i < numVertices; ++i)
        addPoint(vertexList[i]);
}

void WriterGeometry::edge(const OdGiEdge2dArray& edges)
{
    // The boundary as one polygon through points of its curves (filled as the traits say).
    std::vector<OdGePoint3d> points;
    for (const OdGeCurve2d* curve : edges) {
        if (curve == nullptr)
            continue;
        const double start = curve->startParam();
        const double end = curve->endParam();
        const int pieces = curve->type() == OdGe::kLineSeg2d ? 1 : kCurvePieces;
        for (int k = points.empty() ? 0 : 1; k <= pieces; ++k) {
            const OdGePoint2d p = curve->evalPoint(start + (end - start) * k / pieces);
            points.emplace_back(p.x, p.y, 0.0);
        }
    }
    if (points.size() >= 3)
        polygon(static_cast<OdInt32>(points.size()), points.data());
}

void WriterGeometry::draw(const OdGiDrawable* drawable)
{
    if (drawable == nullptr || m_enclosing.size() >= kMaxNesting)
        return;
    const OdGiSubEntityTraitsData saved = traits().data();
    m_enclosing.push_back(effective(saved));
    try {
        drawable->worldDraw(m_draw);
    } catch (...) {
        m_enclosing.pop_back();
        traits().setData(saved);
        throw;
    }
    m_enclosing.pop_back();
    traits().setData(saved);
}

void WriterGeometry::pushClipBoundary(OdGiClipBoundary* boundary)
{
    if (boundary == nullptr)
        return;
    m_out.begin(kPushClip);
    m_out.vector(boundary->m_vNormal);
    m_out.point(boundary->m_ptPoint);
    m_out.i32(static_cast<OdInt32>(boundary->m_Points.size()));
    for (const OdGePoint2d& p : boundary->m_Points) {
        m_out.f64(p.x);
        m_out.f64(p.y);
    }
    m_out.matrix(boundary->m_xToClipSpace);
    m_out.matrix(boundary->m_xInverseBlockRefXForm);
    m_out.u32(boundary->m_bClippingFront ? 1 : 0);
    m_out.u32(boundary->m_bClippingBack ? 1 : 0);
    m_out.f64(boundary->m_dFrontClipZ);
    m_out.f64(boundary->m_dBackClipZ);
    m_out.end();
}

void PutU32(OdBinaryData& out, std::size_t at, OdUInt32 value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<OdUInt8>(value >> (8 * i));
}

} // namespace

OdBinaryData OdDbProxyGraphicsWriter::record(const OdDbEntity& entity, OdDb::DwgVersion version)
{
    OdDbDatabase* database = entity.database();
    OdStaticRxObject<WriterContext> context(database);
    OdStaticRxObject<WriterGeometry> geometry(database, version);
    OdStaticRxObject<WriterDraw> draw(geometry, context);
    geometry.setDraw(&draw);
    entity.setAttributesTo(draw.traits());
    geometry.setBaseline(draw.traits().data());
    entity.worldDraw(&draw);

    const ChunkWriter& chunks = geometry.chunks();
    if (chunks.count() == 0)
        return OdBinaryData();
    // The header (total size and number of chunks), the extents, then the chunks drawn.
    ChunkWriter extents;
    const OdGeExtents3d& box = geometry.extents();
    if (box.isValidExtents()) {
        extents.begin(kExtents);
        extents.point(box.minPoint());
        extents.point(box.maxPoint());
        extents.end();
    }
    OdBinaryData out;
    const std::size_t total = 8 + extents.bytes().size() + chunks.bytes().size();
    if (total > 0x7FFFFFFF)
        return OdBinaryData();
    out.resize(static_cast<unsigned>(total));
    PutU32(out, 0, static_cast<OdUInt32>(total));
    PutU32(out, 4, extents.count() + chunks.count());
    if (!extents.bytes().empty())
        std::memcpy(&out[8], extents.bytes().data(), extents.bytes().size());
    std::memcpy(&out[8 + extents.bytes().size()], chunks.bytes().data(), chunks.bytes().size());
    return out;
}
