// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgPolylineRecords.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgOwnedEntities.h"
#include "kit/dwg/OdDwgRecordIo.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// --- VERTEX_2D ------------------------------------------------------------------------------------

struct Vertex2dRecord {
    OdUInt8 flags = 0;
    OdGePoint3d position;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    OdInt32 identifier = 0;
    double tangent = 0.0;
};

template <class Io> void fields(Io& io, Vertex2dRecord& r)
{
    io.rc(r.flags);
    io.bd3(r.position);
    // Equal widths as one negative start width (a zero start width keeps both, as the sign would be
    // lost).
    bool shared = r.startWidth > 0.0 && std::memcmp(&r.startWidth, &r.endWidth, sizeof(double)) == 0;
    double first = shared ? -r.startWidth : r.startWidth;
    io.bd(first);
    if constexpr (Io::kReading) {
        shared = first < 0; // the reader takes any negative start width for both
    }
    if (shared) {
        r.startWidth = -first;
        r.endWidth = r.startWidth;
    } else {
        r.startWidth = first;
        io.bd(r.endWidth);
    }
    io.bd(r.bulge);
    if (io.since(OdDb::vAC24)) {
        io.bl(r.identifier);
    }
    io.bd(r.tangent);
}

// --- VERTEX_3D, VERTEX_MESH and VERTEX_PFACE ------------------------------------------------------

struct Vertex3dRecord {
    OdUInt8 flags = 0;
    OdGePoint3d position;
};

template <class Io> void fields(Io& io, Vertex3dRecord& r)
{
    io.rc(r.flags);
    io.bd3(r.position);
}

// --- VERTEX_PFACE_FACE ----------------------------------------------------------------------------

struct FaceRecordRecord {
    OdInt16 vertices[4] = { 0, 0, 0, 0 };
};

template <class Io> void fields(Io& io, FaceRecordRecord& r)
{
    for (OdInt16& v : r.vertices) {
        io.bs(v);
    }
}

// --- POLYLINE_2D ----------------------------------------------------------------------------------

struct Polyline2dRecord {
    OdInt16 flags = 0;
    OdInt16 curveType = 0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double thickness = 0.0;
    double elevation = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdUInt32 owned = 0; // the count of the owned list (2004 and later)
};

template <class Io> void fields(Io& io, Polyline2dRecord& r)
{
    io.bs(r.flags);
    io.bs(r.curveType);
    io.bd(r.startWidth);
    io.bd(r.endWidth);
    io.bt(r.thickness);
    io.bd(r.elevation);
    io.be(r.normal);
    if (io.since(OdDb::vAC18)) {
        io.blRefCount(r.owned);
    }
}

// --- POLYLINE_3D ----------------------------------------------------------------------------------

struct Polyline3dRecord {
    OdUInt8 splineFlags = 0; // 1 quadratic, 2 cubic
    OdUInt8 closedFlags = 0;
    OdUInt32 owned = 0; // the count of the owned list (2004 and later)
};

template <class Io> void fields(Io& io, Polyline3dRecord& r)
{
    io.rc(r.splineFlags);
    io.rc(r.closedFlags);
    if (io.since(OdDb::vAC18)) {
        io.blRefCount(r.owned);
    }
}

// --- POLYLINE_PFACE -------------------------------------------------------------------------------

struct PolyFaceMeshRecord {
    OdInt16 vertices = 0; // the reader counts them as they are appended
    OdInt16 faces = 0;
    OdUInt32 owned = 0; // the count of the owned list (2004 and later)
};

template <class Io> void fields(Io& io, PolyFaceMeshRecord& r)
{
    io.bs(r.vertices);
    io.bs(r.faces);
    if (io.since(OdDb::vAC18)) {
        io.blRefCount(r.owned);
    }
}

// --- POLYLINE_MESH --------------------------------------------------------------------------------

struct PolygonMeshRecord {
    OdInt16 flags = 0;
    OdInt16 curveType = 0;
    OdInt16 mSize = 0;
    OdInt16 nSize = 0;
    OdInt16 mDensity = 0;
    OdInt16 nDensity = 0;
    OdUInt32 owned = 0; // the count of the owned list (2004 and later)
};

template <class Io> void fields(Io& io, PolygonMeshRecord& r)
{
    io.bs(r.flags);
    io.bs(r.curveType);
    io.bs(r.mSize);
    io.bs(r.nSize);
    io.bs(r.mDensity);
    io.bs(r.nDensity);
    if (io.since(OdDb::vAC18)) {
        io.blRefCount(r.owned);
    }
}

// --- LWPOLYLINE -----------------------------------------------------------------------------------

// The lightweight polyline is stored alike by entities and by proxy graphics, which hold it on a bit
// stream without an object around it: its description makes only these calls of OdDwgFieldIn and
// OdDwgFieldOut, on the bare stream. Its counts are read checked against the data left and written
// as they stand.
class LwIn {
public:
    static constexpr bool kReading = true;
    explicit LwIn(OdDwgBitReader& data)
        : data(data)
    {
    }
    OdDwgBitReader& data;
    OdDb::DwgVersion version() const { return data.version(); }
    bool since(OdDb::DwgVersion v) const { return data.version() >= v; }
    void bs(OdInt16& v) { v = data.bs(); }
    void bl(OdInt32& v) { v = data.bl(); }
    void bd(double& v) { v = data.bd(); }
    void dd(double& v, double defaultValue) { v = data.dd(defaultValue); }
    void rd2(OdGePoint2d& v) { v = data.rd2(); }
    void normal3(OdGeVector3d& v)
    {
        const OdGePoint3d p = data.bd3();
        v = OdDwgObjectIn::normal(OdGeVector3d(p.x, p.y, p.z));
    }
    OdUInt32 blCount(std::size_t /*n*/, std::uint64_t minBits, const char* /*what*/)
    {
        return data.itemCount(data.bl(), minBits);
    }
    template <class A> void resize(A& array, OdUInt32 n) { array.resize(n); }
};

class LwOut {
public:
    static constexpr bool kReading = false;
    explicit LwOut(OdDwgBitWriter& data)
        : data(data)
    {
    }
    OdDwgBitWriter& data;
    OdDb::DwgVersion version() const { return data.version(); }
    bool since(OdDb::DwgVersion v) const { return data.version() >= v; }
    void bs(const OdInt16& v) { data.bs(v); }
    void bl(const OdInt32& v) { data.bl(v); }
    void bd(const double& v) { data.bd(v); }
    void dd(const double& v, double defaultValue) { data.dd(v, defaultValue); }
    void rd2(const OdGePoint2d& v) { data.rd2(v); }
    void normal3(const OdGeVector3d& v) { data.bd3(v); }
    OdUInt32 blCount(std::size_t n, std::uint64_t /*minBits*/, const char* /*what*/)
    {
        data.bl(static_cast<OdInt32>(n));
        return static_cast<OdUInt32>(n);
    }
    template <class A> void resize(A&, OdUInt32) { }
};

struct LwPolylineRecord {
    // 1 a normal, 2 a thickness, 4 a constant width, 8 an elevation follow; 16 bulges, 32 widths,
    // 1024 vertex identifiers (2010 and later) follow the vertices; 256 linetype generation,
    // 512 closed.
    OdInt16 flags = 0;
    double constantWidth = 0.0;
    double elevation = 0.0;
    double thickness = 0.0;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    std::vector<OdGePoint2d> points;
    // Each list has its own count, which a file may give shorter or longer than the vertices'.
    std::vector<double> bulges;
    std::vector<OdInt32> identifiers;
    std::vector<std::pair<double, double>> widths;
};

template <class Io> void fields(Io& io, LwPolylineRecord& r)
{
    io.bs(r.flags);
    const unsigned flags = static_cast<OdUInt16>(r.flags);
    if ((flags & 4) != 0) {
        io.bd(r.constantWidth);
    }
    if ((flags & 8) != 0) {
        io.bd(r.elevation);
    }
    if ((flags & 2) != 0) {
        io.bd(r.thickness);
    }
    if ((flags & 1) != 0) {
        io.normal3(r.normal);
    }
    const OdUInt32 points = io.blCount(r.points.size(), 2 * 2, "vertices");
    const OdUInt32 bulges = (flags & 16) != 0 ? io.blCount(r.bulges.size(), 2, "bulges") : 0;
    const OdUInt32 identifiers
        = io.since(OdDb::vAC24) && (flags & 1024) != 0 ? io.blCount(r.identifiers.size(), 2, "vertex identifiers") : 0;
    const OdUInt32 widths = (flags & 32) != 0 ? io.blCount(r.widths.size(), 4, "widths") : 0;
    // The vertices: each after the first against the one before it, from 2000 on.
    io.resize(r.points, points);
    for (OdUInt32 i = 0; i < points; ++i) {
        if (io.version() <= OdDb::vAC14 || i == 0) {
            io.rd2(r.points[i]);
        } else {
            io.dd(r.points[i].x, r.points[i - 1].x);
            io.dd(r.points[i].y, r.points[i - 1].y);
        }
    }
    io.resize(r.bulges, bulges);
    for (OdUInt32 i = 0; i < bulges; ++i) {
        io.bd(r.bulges[i]);
    }
    io.resize(r.identifiers, identifiers);
    for (OdUInt32 i = 0; i < identifiers; ++i) {
        io.bl(r.identifiers[i]);
    }
    io.resize(r.widths, widths);
    for (OdUInt32 i = 0; i < widths; ++i) {
        io.bd(r.widths[i].first);
        io.bd(r.widths[i].second);
    }
}

// --- MLINE ----------------------------------------------------------------------------------------

struct MlineVertex {
    OdGePoint3d point;
    OdGeVector3d direction;
    OdGeVector3d miter;
    // A parameter list for each line of the style.
    OdMLSegmentArray segments;
};

struct MlineRecord {
    double scale = 1.0;
    OdUInt8 justification = 0;
    OdGePoint3d basePoint;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    // As in DXF files: 1 has vertices, 2 closed, 4 and 8 no start and no end caps.
    OdInt16 flags = 0;
    std::size_t lines = 0;
    std::vector<MlineVertex> vertices;
    OdDbObjectId style;
};

// A count of the parameters of one line at one vertex: a negative count read is none.
template <class Io> OdUInt32 ParameterCount(Io& io, std::size_t n, const char* what)
{
    if constexpr (Io::kReading) {
        OdInt16 count = 0;
        io.bs(count);
        const std::uint64_t items = count < 0 ? 0 : static_cast<std::uint64_t>(count);
        io.in.data.requireItems(items, 2);
        return static_cast<OdUInt32>(items);
    } else {
        return io.bsCount(n, 2, what);
    }
}

template <class Io> void fields(Io& io, MlineRecord& r)
{
    io.bd(r.scale);
    io.rc(r.justification);
    io.bd3(r.basePoint);
    io.normal3(r.normal);
    io.bs(r.flags);
    const OdUInt32 lines = io.rcCount(r.lines, "lines");
    const OdUInt32 vertices = io.bsCount(r.vertices.size(), 3 * 3 * 2, "vertices");
    io.checked(r.justification, 0, 2, static_cast<OdUInt8>(Mline::kZero), "multiline justification");
    io.resize(r.vertices, vertices);
    for (MlineVertex& vertex : r.vertices) {
        io.bd3(vertex.point);
        io.bd3(vertex.direction);
        io.bd3(vertex.miter);
        io.resize(vertex.segments, lines);
        for (OdUInt32 l = 0; l < lines; ++l) {
            OdMLSegment& segment = vertex.segments[l];
            io.resize(segment.m_SegParams, ParameterCount(io, segment.m_SegParams.size(), "parameters"));
            for (double& p : segment.m_SegParams) {
                io.bd(p);
            }
            io.resize(segment.m_AreaFillParams, ParameterCount(io, segment.m_AreaFillParams.size(), "fill parameters"));
            for (double& p : segment.m_AreaFillParams) {
                io.bd(p);
            }
        }
    }
    io.ref(kDwgHardPointer, r.style);
}

} // namespace

namespace OdDwgPolylineRecords {

void readVertex2d(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb2dVertex* vertex = static_cast<OdDb2dVertex*>(object);
    const Vertex2dRecord r = odDwgReadRecord<Vertex2dRecord>(in);
    const unsigned flags = r.flags;
    vertex->setPosition(r.position);
    vertex->setStartWidth(r.startWidth);
    vertex->setEndWidth(r.endWidth);
    vertex->setBulge(r.bulge);
    if (in.version() >= OdDb::vAC24) {
        vertex->setVertexIdentifier(r.identifier);
    }
    vertex->setVertexType(static_cast<OdDb::Vertex2dType>(OdDb::vertex2dTypeOfFlags(flags)));
    if ((flags & 2) != 0) {
        vertex->setTangent(r.tangent);
    }
}

void writeVertex2d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb2dVertex* vertex = static_cast<const OdDb2dVertex*>(object);
    const int flags = (vertex->isTangentUsed() ? 2 : 0) | OdDb::vertex2dFlagsOfType(vertex->vertexType());
    Vertex2dRecord r { static_cast<OdUInt8>(flags), vertex->position(), vertex->startWidth(), vertex->endWidth(),
        vertex->bulge(), vertex->vertexIdentifier(), vertex->tangent() };
    odDwgWriteRecord(out, r);
}

void readVertex3d(OdDwgObjectIn& in, OdDbObject* object)
{
    const Vertex3dRecord r = odDwgReadRecord<Vertex3dRecord>(in);
    if (OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(object).get()) {
        v->setPosition(r.position);
        v->setVertexType(OdDb::vertex3dTypeOfFlags(r.flags));
    } else if (OdDbPolygonMeshVertex* m = OdDbPolygonMeshVertex::cast(object).get()) {
        m->setPosition(r.position);
        m->setVertexType(OdDb::vertex3dTypeOfFlags(r.flags));
    } else if (OdDbPolyFaceMeshVertex* p = OdDbPolyFaceMeshVertex::cast(object).get()) {
        p->setPosition(r.position);
    }
}

void writeVertex3d(OdDwgObjectOut& out, const OdDbObject* object)
{
    // The flags say which kind of vertex: 32 a 3D polyline's, 64 a mesh's, 128 | 64 a face mesh's.
    if (const OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(object).get()) {
        Vertex3dRecord r { static_cast<OdUInt8>(32 | OdDb::vertex3dFlagsOfType(v->vertexType())), v->position() };
        odDwgWriteRecord(out, r);
    } else if (const OdDbPolygonMeshVertex* m = OdDbPolygonMeshVertex::cast(object).get()) {
        Vertex3dRecord r { static_cast<OdUInt8>(64 | OdDb::vertex3dFlagsOfType(m->vertexType())), m->position() };
        odDwgWriteRecord(out, r);
    } else if (const OdDbPolyFaceMeshVertex* p = OdDbPolyFaceMeshVertex::cast(object).get()) {
        Vertex3dRecord r { 128 | 64, p->position() };
        odDwgWriteRecord(out, r);
    }
}

void readFaceRecord(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbFaceRecord* face = static_cast<OdDbFaceRecord*>(object);
    const FaceRecordRecord r = odDwgReadRecord<FaceRecordRecord>(in);
    for (int k = 0; k < 4; ++k) {
        face->setRawVertexAt(k, r.vertices[k]);
    }
}

void writeFaceRecord(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbFaceRecord* face = static_cast<const OdDbFaceRecord*>(object);
    FaceRecordRecord r;
    for (int k = 0; k < 4; ++k) {
        r.vertices[k] = face->rawVertexAt(k);
    }
    odDwgWriteRecord(out, r);
}

void readPolyline2d(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb2dPolyline* pline = static_cast<OdDb2dPolyline*>(object);
    const Polyline2dRecord r = odDwgReadRecord<Polyline2dRecord>(in);
    const unsigned flags = static_cast<OdUInt16>(r.flags);
    pline->setDefaultStartWidth(r.startWidth);
    pline->setDefaultEndWidth(r.endWidth);
    pline->setThickness(r.thickness);
    pline->setElevation(r.elevation);
    pline->setNormal(r.normal);
    pline->setClosed((flags & 1) != 0);
    if ((flags & 128) != 0) {
        pline->setLinetypeGenerationOn();
    }
    pline->setPolyType(OdDb::poly2dTypeOfFlags(flags, r.curveType));
    odDwgReadOwnedEntities(in, r.owned);
}

void writePolyline2d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb2dPolyline* pline = static_cast<const OdDb2dPolyline*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, pline);
    int curveType = 0;
    const int flags = (pline->isClosed() ? 1 : 0) | (pline->isLinetypeGenerationOn() ? 128 : 0)
        | OdDb::poly2dFlagsOfType(pline->polyType(), curveType);
    Polyline2dRecord r { static_cast<OdInt16>(flags), static_cast<OdInt16>(curveType), pline->defaultStartWidth(),
        pline->defaultEndWidth(), pline->thickness(), pline->elevation(), pline->normal(),
        static_cast<OdUInt32>(owned.members.size()) };
    odDwgWriteRecord(out, r);
    odDwgWriteOwnedEntities(out, owned);
}

void readPolyline3d(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDb3dPolyline* pline = static_cast<OdDb3dPolyline*>(object);
    const Polyline3dRecord r = odDwgReadRecord<Polyline3dRecord>(in);
    pline->setClosed((r.closedFlags & 1) != 0);
    OdDb::Poly3dType type = OdDb::k3dSimplePoly;
    if ((r.splineFlags & 1) != 0) {
        type = OdDb::k3dQuadSplinePoly;
    } else if ((r.splineFlags & 2) != 0) {
        type = OdDb::k3dCubicSplinePoly;
    }
    pline->setPolyType(type);
    odDwgReadOwnedEntities(in, r.owned);
}

void writePolyline3d(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDb3dPolyline* pline = static_cast<const OdDb3dPolyline*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, pline);
    OdUInt8 splineFlags = 0;
    if (pline->polyType() == OdDb::k3dQuadSplinePoly) {
        splineFlags = 1;
    } else if (pline->polyType() == OdDb::k3dCubicSplinePoly) {
        splineFlags = 2;
    }
    Polyline3dRecord r { splineFlags, static_cast<OdUInt8>(pline->isClosed() ? 1 : 0),
        static_cast<OdUInt32>(owned.members.size()) };
    odDwgWriteRecord(out, r);
    odDwgWriteOwnedEntities(out, owned);
}

void readPolyFaceMesh(OdDwgObjectIn& in, OdDbObject*)
{
    // The counts of vertices and faces are passed over: the mesh counts them as they are appended.
    odDwgReadOwnedEntities(in, odDwgReadRecord<PolyFaceMeshRecord>(in).owned);
}

void writePolyFaceMesh(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPolyFaceMesh* mesh = static_cast<const OdDbPolyFaceMesh*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, mesh);
    PolyFaceMeshRecord r { static_cast<OdInt16>(mesh->numVertices()), static_cast<OdInt16>(mesh->numFaces()),
        static_cast<OdUInt32>(owned.members.size()) };
    odDwgWriteRecord(out, r);
    odDwgWriteOwnedEntities(out, owned);
}

void readPolygonMesh(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbPolygonMesh* mesh = static_cast<OdDbPolygonMesh*>(object);
    const PolygonMeshRecord r = odDwgReadRecord<PolygonMeshRecord>(in);
    const unsigned flags = static_cast<OdUInt16>(r.flags);
    const int curveType = r.curveType;
    mesh->setMSize(r.mSize);
    mesh->setNSize(r.nSize);
    mesh->setMSurfaceDensity(r.mDensity);
    mesh->setNSurfaceDensity(r.nDensity);
    if ((flags & 1) != 0) {
        mesh->makeMClosed();
    }
    if ((flags & 32) != 0) {
        mesh->makeNClosed();
    }
    const bool smooth = (flags & 4) != 0 && (curveType == 5 || curveType == 6 || curveType == 8);
    mesh->setPolyMeshType(smooth ? static_cast<OdDb::PolyMeshType>(curveType) : OdDb::kSimpleMesh);
    odDwgReadOwnedEntities(in, r.owned);
}

void writePolygonMesh(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbPolygonMesh* mesh = static_cast<const OdDbPolygonMesh*>(object);
    const OdDwgOwnedList owned = odDwgOwnedList(out, mesh);
    const bool smooth = mesh->polyMeshType() != OdDb::kSimpleMesh;
    const int flags = 16 | (mesh->isMClosed() ? 1 : 0) | (mesh->isNClosed() ? 32 : 0) | (smooth ? 4 : 0);
    PolygonMeshRecord r { static_cast<OdInt16>(flags), static_cast<OdInt16>(smooth ? mesh->polyMeshType() : 0),
        mesh->mSize(), mesh->nSize(), mesh->mSurfaceDensity(), mesh->nSurfaceDensity(),
        static_cast<OdUInt32>(owned.members.size()) };
    odDwgWriteRecord(out, r);
    odDwgWriteOwnedEntities(out, owned);
}

void readLwPolylineFields(OdDwgBitReader& data, OdDbPolyline* pline)
{
    LwPolylineRecord r;
    LwIn io(data);
    fields(io, r);
    const unsigned flags = static_cast<OdUInt16>(r.flags);
    if ((flags & 4) != 0) {
        pline->setConstantWidth(r.constantWidth);
    }
    if ((flags & 8) != 0) {
        pline->setElevation(r.elevation);
    }
    if ((flags & 2) != 0) {
        pline->setThickness(r.thickness);
    }
    if ((flags & 1) != 0) {
        pline->setNormal(r.normal);
    }
    // A list shorter than the vertices leaves the rest at their defaults; a longer one is passed over.
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const double bulge = i < r.bulges.size() ? r.bulges[i] : 0.0;
        const std::pair<double, double> width = i < r.widths.size() ? r.widths[i] : std::make_pair(-1.0, -1.0);
        const OdInt32 identifier = i < r.identifiers.size() ? r.identifiers[i] : 0;
        pline->addVertexAt(static_cast<unsigned>(i), r.points[i], bulge, width.first, width.second, identifier);
    }
    pline->setClosed((flags & 512) != 0);
    pline->setPlinegen((flags & 256) != 0);
}

void writeLwPolylineFields(OdDwgBitWriter& data, const OdDbPolyline* pline)
{
    LwOut io(data);
    LwPolylineRecord r;
    const unsigned points = pline->numVerts();
    const bool bulges = pline->hasBulges();
    const bool identifiers = io.since(OdDb::vAC24) && pline->hasVertexIdentifiers();
    const bool widths = pline->hasVertexWidths();
    r.constantWidth = pline->getConstantWidth();
    r.elevation = pline->elevation();
    r.thickness = pline->thickness();
    r.normal = pline->normal();
    const bool zNormal = r.normal.x == 0.0 && r.normal.y == 0.0 && r.normal.z == 1.0;
    unsigned flags = 0;
    flags |= r.constantWidth != 0.0 ? 4 : 0;
    flags |= r.elevation != 0.0 ? 8 : 0;
    flags |= r.thickness != 0.0 ? 2 : 0;
    flags |= !zNormal ? 1 : 0;
    flags |= bulges ? 16 : 0;
    flags |= identifiers ? 1024 : 0;
    flags |= widths ? 32 : 0;
    flags |= pline->isClosed() ? 512 : 0;
    flags |= pline->hasPlinegen() ? 256 : 0;
    r.flags = static_cast<OdInt16>(flags);
    r.points.resize(points);
    for (unsigned i = 0; i < points; ++i) {
        pline->getPointAt(i, r.points[i]);
        if (bulges) {
            r.bulges.push_back(pline->getBulgeAt(i));
        }
        if (identifiers) {
            r.identifiers.push_back(pline->getVertexIdentifierAt(i));
        }
        if (widths) {
            std::pair<double, double> w(0.0, 0.0);
            pline->getWidthsAt(i, w.first, w.second);
            r.widths.push_back(w);
        }
    }
    fields(io, r);
}

void readLwPolyline(OdDwgObjectIn& in, OdDbObject* object)
{
    readLwPolylineFields(in.data, static_cast<OdDbPolyline*>(object));
}

void writeLwPolyline(OdDwgObjectOut& out, const OdDbObject* object)
{
    writeLwPolylineFields(out.data, static_cast<const OdDbPolyline*>(object));
}

void readMline(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbMline* mline = static_cast<OdDbMline*>(object);
    const MlineRecord r = odDwgReadRecord<MlineRecord>(in);
    mline->setScale(r.scale);
    mline->setNormal(r.normal);
    mline->setJustification(static_cast<Mline::MlineJustification>(r.justification));
    for (std::size_t i = 0; i < r.vertices.size(); ++i) {
        const MlineVertex& vertex = r.vertices[i];
        mline->appendSeg(vertex.point);
        const int index = static_cast<int>(i);
        mline->setAxisAt(index, vertex.direction);
        mline->setMiterAt(index, vertex.miter);
        mline->setParametersAt(index, vertex.segments);
    }
    mline->setClosedMline((r.flags & 2) != 0);
    mline->setSupressStartCaps((r.flags & 4) != 0);
    mline->setSupressEndCaps((r.flags & 8) != 0);
    mline->setStyle(r.style);
}

void writeMline(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbMline* mline = static_cast<const OdDbMline*>(object);
    MlineRecord r;
    const int vertices = mline->numVertices();
    r.vertices.resize(static_cast<std::size_t>(vertices < 0 ? 0 : vertices));
    for (int i = 0; i < vertices; ++i) {
        MlineVertex& vertex = r.vertices[static_cast<std::size_t>(i)];
        vertex.point = mline->vertexAt(i);
        vertex.direction = mline->axisAt(i);
        vertex.miter = mline->miterAt(i);
        mline->getParametersAt(i, vertex.segments);
    }
    // Every vertex has a parameter list for each line of the style, as many as the first vertex has
    // (a vertex with fewer gets empty lists).
    r.lines = r.vertices.empty() ? 0 : r.vertices.front().segments.size();
    for (MlineVertex& vertex : r.vertices) {
        vertex.segments.resize(static_cast<unsigned>(r.lines));
    }
    r.scale = mline->scale();
    r.justification = static_cast<OdUInt8>(mline->justification());
    r.basePoint = mline->basePoint();
    r.normal = mline->normal();
    r.flags = static_cast<OdInt16>(
        1 | (mline->closedMline() ? 2 : 0) | (mline->supressStartCaps() ? 4 : 0) | (mline->supressEndCaps() ? 8 : 0));
    r.style = mline->style();
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgPolylineRecords

void odDwgReadProxyLwPolyline(const OdUInt8* data, std::size_t size, OdDb::DwgVersion version, OdDbPolyline& polyline)
{
    OdDwgBitReader bits(data, size, version);
    OdDwgPolylineRecords::readLwPolylineFields(bits, &polyline);
}
