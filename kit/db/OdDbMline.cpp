#include "kit/db/OdDbMline.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbMline, OdDbEntity, L"AcDbMline", L"MLINE", 0, 0, 0)

OdDbMline::Vertex& OdDbMline::vertex(int index)
{
    if (index < 0 || index >= numVertices())
        throw OdError(eInvalidIndex);
    return m_vertices[static_cast<size_t>(index)];
}

const OdDbMline::Vertex& OdDbMline::vertex(int index) const
{
    if (index < 0 || index >= numVertices())
        throw OdError(eInvalidIndex);
    return m_vertices[static_cast<size_t>(index)];
}

void OdDbMline::computeDirection(int index)
{
    const int count = numVertices();
    Vertex& v = vertex(index);
    OdGeVector3d direction;
    if (index + 1 < count)
        direction = m_vertices[static_cast<size_t>(index + 1)].point - v.point;
    else if (m_closed && count > 1)
        direction = m_vertices.front().point - v.point;
    else if (count > 1)
        direction = v.point - m_vertices[static_cast<size_t>(index - 1)].point;
    direction.normalize();
    if (direction.isZeroLength())
        direction = odDbOcsToWcs(m_normal, OdGeVector3d::kXAxis);
    v.direction = direction;
}

void OdDbMline::computeMiter(int index)
{
    const int count = numVertices();
    Vertex& v = vertex(index);
    const bool hasPrevious = index > 0 || (m_closed && count > 2);
    OdGeVector3d miter = m_normal.crossProduct(v.direction);
    if (hasPrevious) {
        const Vertex& previous = m_vertices[static_cast<size_t>(index > 0 ? index - 1 : count - 1)];
        const OdGeVector3d sum = miter + m_normal.crossProduct(previous.direction);
        if (!sum.isZeroLength())
            miter = sum;
    }
    v.miter = miter.normalize();
}

void OdDbMline::setClosedMline(bool closed)
{
    m_closed = closed;
    const int count = numVertices();
    if (count == 0)
        return;
    computeDirection(count - 1);
    computeMiter(count - 1);
    computeMiter(0);
}

void OdDbMline::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

void OdDbMline::appendSeg(const OdGePoint3d& point)
{
    Vertex v;
    v.point = point;
    m_vertices.push_back(v);
    const int last = numVertices() - 1;
    if (last > 0)
        computeDirection(last - 1);
    computeDirection(last);
    if (last > 0)
        computeMiter(last - 1);
    computeMiter(last);
    if (m_closed && last > 0)
        computeMiter(0);
}

OdGePoint3d OdDbMline::vertexAt(int index) const
{
    return vertex(index).point;
}

void OdDbMline::moveVertexAt(int index, const OdGePoint3d& point)
{
    vertex(index).point = point;
}

OdGePoint3d OdDbMline::basePoint() const
{
    return m_vertices.empty() ? OdGePoint3d() : m_vertices.front().point;
}

OdGeVector3d OdDbMline::axisAt(int index) const
{
    return vertex(index).direction;
}

void OdDbMline::setAxisAt(int index, const OdGeVector3d& direction)
{
    vertex(index).direction = direction;
}

OdGeVector3d OdDbMline::miterAt(int index) const
{
    return vertex(index).miter;
}

void OdDbMline::setMiterAt(int index, const OdGeVector3d& miter)
{
    vertex(index).miter = miter;
}

void OdDbMline::getParametersAt(int index, OdMLSegmentArray& parameters) const
{
    parameters = vertex(index).parameters;
}

void OdDbMline::setParametersAt(int index, const OdMLSegmentArray& parameters)
{
    vertex(index).parameters = parameters;
}

void OdDbMline::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    if (database == nullptr)
        return;
    m_style = database->getCMLSTYLE();
    m_scale = database->getCMLSCALE();
    m_justification = static_cast<OdInt8>(database->getCMLJUST());
}

void OdDbMline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbMline");
    OdString styleName;
    OdDbMlineStylePtr mlineStyle = OdDbMlineStyle::cast(style().openObject(OdDb::kForRead, true).get());
    if (!mlineStyle.isNull())
        styleName = mlineStyle->name();
    // The style's name, from the style object; a reader takes the style by its handle.
    filer->wrString(2, styleName);
    const OdDbDxfFieldList<OdDbMline> fields = dxfFields();
    OdDbDxf::outFields(filer, *this, fields.first(kDxfFieldsBeforeCounts));
    // The counts of vertices and of elements and the first point, all of the vertex run.
    filer->wrInt16(72, static_cast<OdInt16>(m_vertices.size()));
    filer->wrInt16(73, static_cast<OdInt16>(m_vertices.empty() ? 0 : m_vertices.front().parameters.size()));
    filer->wrPoint3d(10, m_vertices.empty() ? OdGePoint3d() : m_vertices.front().point);
    OdDbDxf::outFields(filer, *this, fields.subspan(kDxfFieldsBeforeCounts));
    // Each vertex: its point, segment direction and miter direction, then for each element of the
    // style its segment parameters (74, 41) and area-fill parameters (75, 42).
    for (const Vertex& v : m_vertices) {
        filer->wrPoint3d(11, v.point);
        filer->wrVector3d(12, v.direction);
        filer->wrVector3d(13, v.miter);
        for (const OdMLSegment& element : v.parameters) {
            filer->wrInt16(74, static_cast<OdInt16>(element.m_SegParams.size()));
            for (double value : element.m_SegParams)
                filer->wrDouble(41, value);
            filer->wrInt16(75, static_cast<OdInt16>(element.m_AreaFillParams.size()));
            for (double value : element.m_AreaFillParams)
                filer->wrDouble(42, value);
        }
    }
}

std::span<const OdDbDxfField<OdDbMline>> OdDbMline::dxfFields()
{
    using Field = OdDbDxfField<OdDbMline>;
    static const Field fields[] = {
        KV_DXF_FIELD(340, kReference, o.m_style),
        KV_DXF_FIELD(40, kReal, o.m_scale),
        KV_DXF_FIELD(70, kInt16, o.m_justification).values<Mline::MlineJustification>(),
        // Bit 1 tells that there are vertices: it follows from them and is not read.
        Field::computed(
            71, OdDbDxf::Kind::kInt16,
            [](const OdDbMline& o) -> std::int64_t {
                return (o.m_vertices.empty() ? 0 : 1) | (o.m_closed ? 2 : 0) | (o.m_suppressStartCaps ? 4 : 0)
                    | (o.m_suppressEndCaps ? 8 : 0);
            },
            [](OdDbMline& o, std::int64_t v) {
                o.m_closed = (v & 2) != 0;
                o.m_suppressStartCaps = (v & 4) != 0;
                o.m_suppressEndCaps = (v & 8) != 0;
            }),
        // The counts and the first point stand here.
        KV_DXF_FIELD(210, kNormal, o.m_normal),
    };
    static_assert(kDxfFieldsBeforeCounts < std::size(fields));
    return fields;
}
