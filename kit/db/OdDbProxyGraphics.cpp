#include "kit/db/OdDbProxyGraphics.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbGiPolyline.h"
#include "kit/db/OdDbGiTextStyles.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyGraphicsOpcodes.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/gi/OdGiClipBoundary.h"
#include "kit/gi/OdGiSubEntityTraits.h"
#include "kit/gi/OdGiTextStyle.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace OdDbProxyGraphicsOpcodes;

std::atomic<OdDbProxyGraphics::LwPolylineReader> g_lwPolylineReader { nullptr };

// A value that does not fit where it is read.
struct Damage {
    const char* what;
};

// Reads little-endian values from one chunk; nothing is read past its end.
class ChunkReader {
public:
    ChunkReader(const OdUInt8* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    OdUInt32 u32()
    {
        need(4, "a 32-bit value past the chunk");
        OdUInt32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
        m_pos += 4;
        return value;
    }
    OdInt32 i32() { return static_cast<OdInt32>(u32()); }
    double f64()
    {
        need(8, "a real past the chunk");
        OdUInt64 bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
        m_pos += 8;
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A finite real.
    double real()
    {
        const double value = f64();
        if (!std::isfinite(value))
            throw Damage { "a real that is not finite" };
        return value;
    }
    OdGePoint3d point()
    {
        const double x = real();
        const double y = real();
        const double z = real();
        return OdGePoint3d(x, y, z);
    }
    OdGeVector3d vector()
    {
        const double x = real();
        const double y = real();
        const double z = real();
        return OdGeVector3d(x, y, z);
    }
    // A count of items of itemSize bytes that must all fit in the rest of the chunk.
    OdInt32 count(std::size_t itemSize)
    {
        const OdInt32 n = i32();
        if (n < 0 || static_cast<std::size_t>(n) > remaining() / itemSize)
            throw Damage { "a count beyond the chunk" };
        return n;
    }
    std::vector<OdGePoint3d> points(OdInt32 n)
    {
        std::vector<OdGePoint3d> result;
        result.reserve(static_cast<std::size_t>(n));
        for (OdInt32 i = 0; i < n; ++i)
            result.push_back(point());
        return result;
    }
    // A zero-ended 8-bit text, padded to a multiple of 4 bytes from the chunk's start.
    std::string text8()
    {
        std::size_t end = m_pos;
        while (end < m_size && m_data[end] != 0)
            ++end;
        if (end >= m_size)
            throw Damage { "a text without its end" };
        std::string text(reinterpret_cast<const char*>(m_data + m_pos), end - m_pos);
        m_pos = padded(end + 1);
        return text;
    }
    // A zero-ended text of 16-bit units, padded to a multiple of 4 bytes.
    OdString text16()
    {
        std::wstring text;
        std::size_t at = m_pos;
        while (true) {
            if (at + 2 > m_size)
                throw Damage { "a text without its end" };
            const OdChar unit = static_cast<OdChar>(m_data[at] | (m_data[at + 1] << 8));
            at += 2;
            if (unit == 0)
                break;
            text.push_back(unit);
        }
        m_pos = padded(at);
        return OdString(text);
    }
    const OdUInt8* bytes(std::size_t n)
    {
        need(n, "bytes past the chunk");
        const OdUInt8* at = m_data + m_pos;
        m_pos += n;
        return at;
    }

private:
    void need(std::size_t n, const char* what) const
    {
        if (n > m_size - m_pos)
            throw Damage { what };
    }
    std::size_t padded(std::size_t at) const { return std::min(m_size, (at + 3) & ~static_cast<std::size_t>(3)); }

    const OdUInt8* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

class Replay {
public:
    Replay(OdGiWorldDraw* worldDraw, OdDbDatabase* database)
        : m_geometry(worldDraw->geometry())
        , m_traits(worldDraw->subEntityTraits())
        , m_db(database)
    {
    }

    ~Replay()
    {
        // Leave the caller's stacks as they were.
        for (; m_matrixPushes > 0; --m_matrixPushes)
            m_geometry.popModelTransform();
        while (!m_clips.empty()) {
            if (m_clips.back())
                m_geometry.popClipBoundary();
            m_clips.pop_back();
        }
    }

    void chunk(OdInt32 opcode, ChunkReader& in);

private:
    void text2(ChunkReader& in, bool unicode);
    void shell(ChunkReader& in);
    void lwpolyline(ChunkReader& in);
    void pushClip(ChunkReader& in);
    OdDbStub* recordAt(OdDbObjectId tableId, OdUInt32 index);
    OdString narrow(const std::string& text) const
    {
        return OdString(text.c_str(), static_cast<int>(text.size()), m_db != nullptr ? m_db->getDWGCODEPAGE() : CP_ANSI_1252);
    }
    static OdGiArcType arcType(OdInt32 value)
    {
        return value == kOdGiArcSector || value == kOdGiArcChord ? static_cast<OdGiArcType>(value) : kOdGiArcSimple;
    }

    OdGiWorldGeometry& m_geometry;
    OdGiSubEntityTraits& m_traits;
    OdDbDatabase* m_db;
    int m_matrixPushes = 0;
    // One entry per clip push of the stream: whether a boundary was pushed for it.
    std::vector<bool> m_clips;
    std::deque<OdGiClipBoundary> m_boundaries;
    std::map<OdDbStub*, std::vector<OdDbStub*>> m_records;
};

OdDbStub* Replay::recordAt(OdDbObjectId tableId, OdUInt32 index)
{
    // The records of each table in order, listed once per replay.
    std::vector<OdDbStub*>& records = m_records[static_cast<OdDbStub*>(tableId)];
    if (records.empty()) {
        const OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
        if (table.isNull())
            return nullptr;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
            records.push_back(it->getRecordId());
    }
    return index < records.size() ? records[index] : nullptr;
}

void Replay::chunk(OdInt32 opcode, ChunkReader& in)
{
    switch (opcode) {
    case kExtents: {
        const OdGePoint3d extents[2] = { in.point(), in.point() };
        m_geometry.setExtents(extents);
        break;
    }
    case kCircle: {
        const OdGePoint3d center = in.point();
        const double radius = in.real();
        const OdGeVector3d normal = in.vector();
        m_geometry.circle(center, radius, normal);
        break;
    }
    case kCircle3Pt: {
        const std::vector<OdGePoint3d> p = in.points(3);
        m_geometry.circle(p[0], p[1], p[2]);
        break;
    }
    case kCircularArc: {
        const OdGePoint3d center = in.point();
        const double radius = in.real();
        const OdGeVector3d normal = in.vector();
        const OdGeVector3d start = in.vector();
        const double sweep = in.real();
        const OdInt32 type = in.i32();
        m_geometry.circularArc(center, radius, normal, start, sweep, arcType(type));
        break;
    }
    case kCircularArc3Pt: {
        const std::vector<OdGePoint3d> p = in.points(3);
        const OdInt32 type = in.i32();
        m_geometry.circularArc(p[0], p[1], p[2], arcType(type));
        break;
    }
    case kPolyline:
    case kPolygon:
    case kPolylineWithNormals: {
        const std::vector<OdGePoint3d> points = in.points(in.count(24));
        if (points.empty())
            break;
        const OdInt32 n = static_cast<OdInt32>(points.size());
        if (opcode == kPolygon) {
            m_geometry.polygon(n, points.data());
        } else if (opcode == kPolylineWithNormals) {
            const OdGeVector3d normal = in.vector();
            m_geometry.polyline(n, points.data(), &normal);
        } else {
            m_geometry.polyline(n, points.data());
        }
        break;
    }
    case kMesh: {
        const OdInt32 rows = in.i32();
        const OdInt32 columns = in.i32();
        if (rows < 0 || columns < 0
            || static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) > in.remaining() / 24)
            throw Damage { "a mesh larger than its chunk" };
        const std::vector<OdGePoint3d> points = in.points(rows * columns);
        if (!points.empty())
            m_geometry.mesh(rows, columns, points.data());
        break;
    }
    case kShell:
        shell(in);
        break;
    case kText:
    case kUnicodeText: {
        const OdGePoint3d position = in.point();
        const OdGeVector3d normal = in.vector();
        const OdGeVector3d direction = in.vector();
        const double height = in.real();
        const double width = in.real();
        const double oblique = in.real();
        const OdString text = opcode == kUnicodeText ? in.text16() : narrow(in.text8());
        m_geometry.text(position, normal, direction, height, width, oblique, text);
        break;
    }
    case kText2:
    case kUnicodeText2:
        text2(in, opcode == kUnicodeText2);
        break;
    case kXline:
    case kRay: {
        const OdGePoint3d a = in.point();
        const OdGePoint3d b = in.point();
        if (opcode == kXline)
            m_geometry.xline(a, b);
        else
            m_geometry.ray(a, b);
        break;
    }
    case kSubentColor: {
        const OdInt32 index = in.i32();
        if (index >= 0 && index <= 257)
            m_traits.setColor(static_cast<OdUInt16>(index));
        break;
    }
    case kSubentLayer: {
        const OdUInt32 index = in.u32();
        if (m_db != nullptr)
            if (OdDbStub* layer = recordAt(m_db->getLayerTableId(), index))
                m_traits.setLayer(layer);
        break;
    }
    case kSubentLinetype: {
        const OdUInt32 index = in.u32();
        if (m_db == nullptr)
            break;
        OdDbStub* linetype = index == kLinetypeByLayer ? static_cast<OdDbStub*>(m_db->getLinetypeByLayerId())
            : index == kLinetypeByBlock                ? static_cast<OdDbStub*>(m_db->getLinetypeByBlockId())
                                                       : recordAt(m_db->getLinetypeTableId(), index);
        if (linetype != nullptr)
            m_traits.setLineType(linetype);
        break;
    }
    case kSubentMarker:
        m_traits.setSelectionMarker(in.i32());
        break;
    case kSubentFillOn:
        m_traits.setFillType(in.u32() != 0 ? kOdGiFillAlways : kOdGiFillNever);
        break;
    case kSubentTrueColor: {
        OdCmEntityColor color;
        color.setColor(in.u32());
        if (color.colorMethod() >= OdCmEntityColor::kByLayer && color.colorMethod() <= OdCmEntityColor::kNone)
            m_traits.setTrueColor(color);
        break;
    }
    case kSubentLineWeight: {
        const OdInt32 weight = in.i32();
        if (odDbIsValidLineWeight(weight))
            m_traits.setLineWeight(static_cast<OdDb::LineWeight>(weight));
        break;
    }
    case kSubentLinetypeScale: {
        const double scale = in.real();
        if (scale > 0.0)
            m_traits.setLineTypeScale(scale);
        break;
    }
    case kSubentThickness:
        m_traits.setThickness(in.real());
        break;
    case kSubentPlotStyleType: {
        const OdInt32 type = in.i32();
        if (type >= OdDb::kPlotStyleNameByLayer && type <= OdDb::kPlotStyleNameById)
            m_traits.setPlotStyleName(static_cast<OdDb::PlotStyleNameType>(type));
        break;
    }
    case kPushClip:
        pushClip(in);
        break;
    case kPopClip:
        if (!m_clips.empty()) {
            if (m_clips.back())
                m_geometry.popClipBoundary();
            m_clips.pop_back();
        }
        break;
    case kPushMatrix:
    case kPushMatrix2: {
        OdGeMatrix3d matrix;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                matrix.entry[row][column] = in.real();
        m_geometry.pushModelTransform(matrix);
        ++m_matrixPushes;
        break;
    }
    case kPopMatrix:
        if (m_matrixPushes > 0) {
            m_geometry.popModelTransform();
            --m_matrixPushes;
        }
        break;
    case kLwPolyline:
        lwpolyline(in);
        break;
    case kSubentMaterial:
    case kSubentMapper:
    default:
        // Passed over by the chunk's size.
        break;
    }
}

void Replay::text2(ChunkReader& in, bool unicode)
{
    const OdGePoint3d position = in.point();
    const OdGeVector3d normal = in.vector();
    const OdGeVector3d direction = in.vector();
    const OdString text = unicode ? in.text16() : narrow(in.text8());
    const OdInt32 length = in.i32();
    const OdInt32 raw = in.i32();
    OdGiTextStyle look;
    look.setTextSize(in.real());
    look.setXScale(in.real());
    look.setObliquingAngle(in.real());
    look.setTrackingPercent(in.real());
    look.setBackward(in.u32() != 0);
    look.setUpsideDown(in.u32() != 0);
    look.setVertical(in.u32() != 0);
    look.setUnderlined(in.u32() != 0);
    look.setOverlined(in.u32() != 0);
    if (unicode) {
        // The Unicode form also carries the TrueType face: bold, italic, character set, pitch and
        // family, then the typeface before the font files.
        const bool bold = in.u32() != 0;
        const bool italic = in.u32() != 0;
        const OdInt32 charset = in.i32();
        const OdInt32 pitchAndFamily = in.i32();
        const OdString typeface = in.text16();
        look.setFont(typeface, bold, italic, charset, pitchAndFamily);
        look.setFileName(in.text16());
        look.setBigFontFileName(in.text16());
    } else {
        look.setFileName(narrow(in.text8()));
        look.setBigFontFileName(narrow(in.text8()));
    }
    const OdGiTextStyle& style = odDbGiInternTextStyle(m_db, look);
    const OdInt32 count = length >= 0 && length <= text.getLength() ? length : text.getLength();
    m_geometry.text(position, normal, direction, text.c_str(), count, raw != 0, &style);
}

void Replay::shell(ChunkReader& in)
{
    const OdInt32 numVertices = in.count(24);
    const std::vector<OdGePoint3d> vertices = in.points(numVertices);
    const OdInt32 faceListSize = in.count(4);
    std::vector<OdInt32> faceList(static_cast<std::size_t>(faceListSize));
    for (OdInt32& entry : faceList)
        entry = in.i32();
    // Every face's count must fit the list and every index name a vertex.
    for (std::size_t k = 0; k < faceList.size();) {
        const OdInt64 n = faceList[k];
        const OdInt64 size = n < 0 ? -n : n;
        if (size > static_cast<OdInt64>(faceList.size() - k - 1))
            throw Damage { "a shell face longer than its face list" };
        for (OdInt64 j = 1; j <= size; ++j) {
            const OdInt32 index = faceList[k + static_cast<std::size_t>(j)];
            if (index < 0 || index >= numVertices)
                throw Damage { "a shell face naming a vertex the shell does not have" };
        }
        k += static_cast<std::size_t>(size) + 1;
    }
    if (numVertices > 0 && faceListSize > 0)
        m_geometry.shell(numVertices, vertices.data(), faceListSize, faceList.data());
}

void Replay::lwpolyline(ChunkReader& in)
{
    const OdUInt32 size = in.u32();
    if (size > in.remaining())
        throw Damage { "lightweight polyline data longer than its chunk" };
    const OdUInt8* data = in.bytes(size);
    const OdDbProxyGraphics::LwPolylineReader reader = g_lwPolylineReader.load();
    if (reader == nullptr)
        return;
    const OdDb::DwgVersion version = m_db != nullptr ? m_db->originalFileVersion() : OdDb::kDHL_CURRENT;
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    try {
        reader(data, size, version, *polyline);
    } catch (...) {
        throw Damage { "lightweight polyline data that do not read" };
    }
    if (polyline->numVerts() == 0)
        return;
    const OdStaticRxObject<OdDbGiPolyline> source(*polyline);
    m_geometry.pline(source);
}

void Replay::pushClip(ChunkReader& in)
{
    // The boundary of a clip: its normal and point, the outline in clip space, the transforms into
    // clip space and back from the block, and the front and back clip planes. A boundary that does
    // not read is not applied (its pop then pops nothing).
    try {
        OdGiClipBoundary boundary;
        boundary.m_vNormal = in.vector();
        boundary.m_ptPoint = in.point();
        const OdInt32 n = in.count(16);
        for (OdInt32 i = 0; i < n; ++i) {
            const double x = in.real();
            const double y = in.real();
            boundary.m_Points.append(OdGePoint2d(x, y));
        }
        for (OdGeMatrix3d* matrix : { &boundary.m_xToClipSpace, &boundary.m_xInverseBlockRefXForm })
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    matrix->entry[row][column] = in.real();
        boundary.m_bClippingFront = in.u32() != 0;
        boundary.m_bClippingBack = in.u32() != 0;
        boundary.m_dFrontClipZ = in.real();
        boundary.m_dBackClipZ = in.real();
        if (boundary.m_Points.size() < 2) {
            m_clips.push_back(false);
            return;
        }
        m_boundaries.push_back(boundary);
        m_geometry.pushClipBoundary(&m_boundaries.back());
        m_clips.push_back(true);
    } catch (const Damage&) {
        m_clips.push_back(false);
    }
}

} // namespace

void OdDbProxyGraphics::setLwPolylineReader(LwPolylineReader reader)
{
    g_lwPolylineReader.store(reader);
}

bool OdDbProxyGraphics::replay(
    const OdUInt8* data, std::size_t size, OdGiWorldDraw* worldDraw, OdDbDatabase* database, OdUInt64 handle)
{
    if (worldDraw == nullptr || data == nullptr || size == 0)
        return true;
    std::size_t offset = 0;
    try {
        ChunkReader header(data, size);
        const OdUInt32 total = header.u32();
        const OdUInt32 chunks = header.u32();
        if (total > size)
            throw Damage { "a total size beyond the data" };
        offset = 8;
        if (chunks > (total - std::min<OdUInt32>(total, 8)) / 8)
            throw Damage { "more chunks than the data holds" };
        Replay replay(worldDraw, database);
        for (OdUInt32 i = 0; i < chunks; ++i) {
            if (worldDraw->regenAbort())
                break;
            ChunkReader head(data + offset, total - offset);
            const OdUInt32 chunkSize = head.u32();
            const OdInt32 opcode = head.i32();
            if (chunkSize < 8 || chunkSize > total - offset)
                throw Damage { "a chunk size beyond the data" };
            ChunkReader in(data + offset + 8, chunkSize - 8);
            replay.chunk(opcode, in);
            offset += chunkSize;
        }
    } catch (const Damage& damage) {
        odDbWarning(database, KvLoss::kGraphicsCutShort,
            "proxy graphics of %llx: %s at byte %zu; the rest is not drawn", static_cast<unsigned long long>(handle),
            damage.what, offset);
        return false;
    }
    return true;
}
