#include "kit/db/OdDbLeader.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbLeader, OdDbCurve, L"AcDbLeader", L"LEADER", 0, 0, 0)

OdGePoint3d OdDbLeader::vertexAt(int index) const
{
    if (index < 0 || index >= numVertices())
        throw OdError(eInvalidIndex);
    return m_vertices[static_cast<unsigned>(index)];
}

void OdDbLeader::setVertexAt(int index, const OdGePoint3d& point)
{
    if (index < 0 || index >= numVertices())
        throw OdError(eInvalidIndex);
    m_vertices[static_cast<unsigned>(index)] = point;
}

void OdDbLeader::removeLastVertex()
{
    if (m_vertices.isEmpty())
        throw OdError(eInvalidIndex);
    m_vertices.removeLast();
}

void OdDbLeader::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

void OdDbLeader::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbLeader");
    const OdDbDxfFieldList<OdDbLeader> fields = dxfFields();
    OdDbDxf::outFields(filer, *this, fields.first(kDxfFieldsBeforeVertices));
    // The run of vertices with its count: no list says it.
    filer->wrInt16(76, static_cast<OdInt16>(m_vertices.size()));
    for (const OdGePoint3d& vertex : m_vertices)
        filer->wrPoint3d(10, vertex);
    OdDbDxf::outFields(filer, *this, fields.subspan(kDxfFieldsBeforeVertices));
}

std::span<const OdDbDxfField<OdDbLeader>> OdDbLeader::dxfFields()
{
    using Field = OdDbDxfField<OdDbLeader>;
    static const Field fields[] = {
        KV_DXF_FIELD(3, kRecordName, o.m_style).in(OdDbDxf::Table::kDimStyles),
        KV_DXF_FIELD(71, kInt16, o.m_arrowHead),
        KV_DXF_FIELD(72, kInt16, o.m_splined),
        KV_DXF_FIELD(73, kInt16, o.m_annoType).values<AnnoType>(),
        KV_DXF_FIELD(74, kInt16, o.m_hookOnXDir),
        KV_DXF_FIELD(75, kInt16, o.m_hookLine),
        KV_DXF_FIELD(40, kReal, o.m_annoHeight),
        KV_DXF_FIELD(41, kReal, o.m_annoWidth),
        // The vertices stand here.
        KV_DXF_FIELD(77, kInt16, o.m_byBlockColor).unlessDefault(),
        KV_DXF_FIELD(340, kReference, o.m_annotation).unlessDefault(),
        KV_DXF_FIELD(210, kNormal, o.m_normal).unlessZAxis(),
        KV_DXF_FIELD(211, kVector3d, o.m_direction),
        KV_DXF_FIELD(212, kVector3d, o.m_blockOffset),
        KV_DXF_FIELD(213, kVector3d, o.m_annotationOffset),
    };
    static_assert(kDxfFieldsBeforeVertices < std::size(fields));
    return fields;
}
