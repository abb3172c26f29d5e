#include "kit/db/OdDbPolyline.h"

#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve, L"AcDbPolyline", L"LWPOLYLINE", 0, 0, 0)

void OdDbPolyline::checkIndex(unsigned index) const
{
    if (index >= m_vertices.size())
        throw OdError(eInvalidIndex);
}

void OdDbPolyline::addVertexAt(unsigned index, const OdGePoint2d& point, double bulge, double startWidth,
    double endWidth, OdInt32 vertexIdentifier)
{
    if (index > m_vertices.size())
        throw OdError(eInvalidIndex);
    // Widths are kept per vertex once any vertex has its own; the earlier vertices then take the
    // constant width.
    const bool ownWidths = startWidth >= 0.0 || endWidth >= 0.0;
    const bool perVertexWidths = ownWidths || !m_widths.empty();
    if (ownWidths && m_widths.empty())
        m_widths.assign(m_vertices.size(), Widths { m_constantWidth, m_constantWidth });
    Vertex vertex;
    vertex.point = point;
    vertex.bulge = bulge;
    vertex.identifier = vertexIdentifier;
    m_vertices.insert(m_vertices.begin() + index, vertex);
    if (perVertexWidths) {
        Widths widths { m_constantWidth, m_constantWidth };
        if (ownWidths)
            widths = Widths { startWidth >= 0.0 ? startWidth : 0.0, endWidth >= 0.0 ? endWidth : 0.0 };
        m_widths.insert(m_widths.begin() + index, widths);
    }
}

void OdDbPolyline::removeVertexAt(unsigned index)
{
    checkIndex(index);
    m_vertices.erase(m_vertices.begin() + index);
    if (!m_widths.empty())
        m_widths.erase(m_widths.begin() + index);
}

void OdDbPolyline::reset(bool reuse, unsigned numVerts)
{
    if (!reuse) {
        m_vertices.clear();
        m_widths.clear();
        return;
    }
    if (numVerts < m_vertices.size()) {
        m_vertices.resize(numVerts);
        if (!m_widths.empty())
            m_widths.resize(numVerts);
    }
}

void OdDbPolyline::getPointAt(unsigned index, OdGePoint3d& point) const
{
    checkIndex(index);
    const OdGePoint2d& p = m_vertices[index].point;
    point = odDbOcsToWcs(m_normal, OdGePoint3d(p.x, p.y, m_elevation));
}

void OdDbPolyline::getPointAt(unsigned index, OdGePoint2d& point) const
{
    checkIndex(index);
    point = m_vertices[index].point;
}

void OdDbPolyline::setPointAt(unsigned index, const OdGePoint2d& point)
{
    checkIndex(index);
    m_vertices[index].point = point;
}

double OdDbPolyline::getBulgeAt(unsigned index) const
{
    checkIndex(index);
    return m_vertices[index].bulge;
}

void OdDbPolyline::setBulgeAt(unsigned index, double bulge)
{
    checkIndex(index);
    m_vertices[index].bulge = bulge;
}

void OdDbPolyline::getWidthsAt(unsigned index, double& startWidth, double& endWidth) const
{
    checkIndex(index);
    if (m_widths.empty()) {
        startWidth = endWidth = m_constantWidth;
        return;
    }
    startWidth = m_widths[index].start;
    endWidth = m_widths[index].end;
}

void OdDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth)
{
    checkIndex(index);
    if (m_widths.empty())
        m_widths.assign(m_vertices.size(), Widths { m_constantWidth, m_constantWidth });
    m_widths[index] = Widths { startWidth, endWidth };
}

OdInt32 OdDbPolyline::getVertexIdentifierAt(unsigned index) const
{
    checkIndex(index);
    return m_vertices[index].identifier;
}

void OdDbPolyline::setVertexIdentifierAt(unsigned index, OdInt32 identifier)
{
    checkIndex(index);
    m_vertices[index].identifier = identifier;
}

OdDbPolyline::SegType OdDbPolyline::segType(unsigned index) const
{
    checkIndex(index);
    const size_t count = m_vertices.size();
    if (count == 1)
        return kPoint;
    const bool last = index + 1 == count;
    if (last && !m_closed)
        return kEmpty;
    const Vertex& start = m_vertices[index];
    const Vertex& end = m_vertices[last ? 0 : index + 1];
    if (start.point.isEqualTo(end.point))
        return kCoincident;
    return start.bulge != 0.0 ? kArc : kLine;
}

bool OdDbPolyline::hasWidth() const
{
    for (const Widths& w : m_widths) {
        if (w.start != 0.0 || w.end != 0.0)
            return true;
    }
    return false;
}

bool OdDbPolyline::hasBulges() const
{
    for (const Vertex& v : m_vertices) {
        if (v.bulge != 0.0)
            return true;
    }
    return false;
}

bool OdDbPolyline::hasVertexIdentifiers() const
{
    for (const Vertex& v : m_vertices) {
        if (v.identifier != 0)
            return true;
    }
    return false;
}

void OdDbPolyline::setConstantWidth(double width)
{
    m_constantWidth = width;
    m_widths.clear();
}

void OdDbPolyline::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

OdResult OdDbPolyline::convertFrom(OdDbEntity* source, bool transferId)
{
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(source);
    if (polyline.isNull())
        return eInvalidInput;
    if (polyline->polyType() != OdDb::k2dSimplePoly && polyline->polyType() != OdDb::k2dFitCurvePoly)
        return eNotApplicable;
    if (transferId && polyline->database() != nullptr && database() != nullptr)
        return eAlreadyInDb;

    std::vector<Vertex> vertices;
    std::vector<Widths> widths;
    bool sameWidths = true;
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
        OdDb2dVertexPtr vertex = OdDb2dVertex::cast(it->entity().get());
        if (vertex.isNull() || vertex->vertexType() == OdDb::k2dSplineCtlVertex)
            continue;
        Vertex v;
        v.point = vertex->position().convert2d();
        v.bulge = vertex->bulge();
        v.identifier = vertex->vertexIdentifier();
        vertices.push_back(v);
        const Widths w { vertex->startWidth(), vertex->endWidth() };
        if (w.start != w.end || (!widths.empty() && w.start != widths.front().start))
            sameWidths = false;
        widths.push_back(w);
    }

    if (transferId && polyline->database() != nullptr) {
        const OdResult result = polyline->handOverTo(this);
        if (result != eOk)
            return result;
        // The vertices stay behind in the database with the old polyline: erase them with it.
        polyline->erase();
    }
    setPropertiesFrom(polyline.get());
    m_vertices = std::move(vertices);
    m_constantWidth = sameWidths && !widths.empty() ? widths.front().start : 0.0;
    if (sameWidths)
        m_widths.clear();
    else
        m_widths = std::move(widths);
    m_closed = polyline->isClosed();
    m_plinegen = polyline->isLinetypeGenerationOn();
    m_elevation = polyline->elevation();
    m_thickness = polyline->thickness();
    m_normal = polyline->normal();
    return eOk;
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbPolyline");
    // The count of the vertex run.
    filer->wrInt32(90, static_cast<OdInt32>(m_vertices.size()));
    OdDbDxf::outFields(filer, *this, dxfFields());
    // The run of vertices, each a point and its widths, bulge and identifier: no list says it.
    const bool widths = hasVertexWidths();
    const bool identifiers = filer->holds(OdDb::vAC24) && hasVertexIdentifiers();
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const Vertex& v = m_vertices[i];
        filer->wrPoint2d(10, v.point);
        if (widths) {
            filer->wrDouble(40, m_widths[i].start);
            filer->wrDouble(41, m_widths[i].end);
        }
        if (v.bulge != 0.0)
            filer->wrDouble(42, v.bulge);
        if (identifiers)
            filer->wrInt32(91, v.identifier);
    }
    OdDbDxf::outFields(filer, *this, dxfNormalFields());
}

std::span<const OdDbDxfField<OdDbPolyline>> OdDbPolyline::dxfFields()
{
    using Field = OdDbDxfField<OdDbPolyline>;
    static const Field fields[] = {
        Field::computed(
            70, OdDbDxf::Kind::kInt16,
            [](const OdDbPolyline& o) -> std::int64_t { return (o.m_closed ? 1 : 0) | (o.m_plinegen ? 128 : 0); },
            [](OdDbPolyline& o, std::int64_t v) {
                o.m_closed = (v & 1) != 0;
                o.m_plinegen = (v & 128) != 0;
            }),
        // Widths per vertex, or one constant width for all.
        KV_DXF_FIELD(43, kReal, o.m_constantWidth)
            .onlyIf([](const OdDbPolyline& o) { return !o.hasVertexWidths(); })
            .setBy([](OdDbPolyline& o, double v) { o.setConstantWidth(v); }),
        KV_DXF_FIELD(38, kReal, o.m_elevation).unlessDefault(),
        KV_DXF_FIELD(39, kReal, o.m_thickness).unlessDefault(),
    };
    return fields;
}

std::span<const OdDbDxfField<OdDbPolyline>> OdDbPolyline::dxfNormalFields()
{
    using Field = OdDbDxfField<OdDbPolyline>;
    static const Field fields[] = {
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
    };
    return fields;
}
