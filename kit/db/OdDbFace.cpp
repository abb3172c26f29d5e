#include "kit/db/OdDbFace.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbFace, OdDbEntity, L"AcDbFace", L"3DFACE", 0, 0, 0)

namespace {

void checkIndex(int index)
{
    if (index < 0 || index > 3)
        throw OdError(eInvalidIndex);
}

} // namespace

void OdDbFace::getVertexAt(int index, OdGePoint3d& point) const
{
    checkIndex(index);
    point = m_points[index];
}

void OdDbFace::setVertexAt(int index, const OdGePoint3d& point)
{
    checkIndex(index);
    m_points[index] = point;
}

bool OdDbFace::isEdgeVisibleAt(int index) const
{
    checkIndex(index);
    return (m_invisibleEdges & (1u << index)) == 0;
}

void OdDbFace::makeEdgeVisibleAt(int index)
{
    checkIndex(index);
    m_invisibleEdges = static_cast<OdUInt8>(m_invisibleEdges & ~(1u << index));
}

void OdDbFace::makeEdgeInvisibleAt(int index)
{
    checkIndex(index);
    m_invisibleEdges = static_cast<OdUInt8>(m_invisibleEdges | (1u << index));
}

void OdDbFace::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbFace");
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbFace>> OdDbFace::dxfFields()
{
    using Field = OdDbDxfField<OdDbFace>;
    static const Field fields[] = {
        KV_DXF_FIELD(10, kPoint3d, o.m_points[0]),
        KV_DXF_FIELD(11, kPoint3d, o.m_points[1]),
        KV_DXF_FIELD(12, kPoint3d, o.m_points[2]),
        KV_DXF_FIELD(13, kPoint3d, o.m_points[3]),
        // The invisible edges: bits 1, 2, 4 and 8; others mean nothing.
        KV_DXF_FIELD(70, kInt16, o.m_invisibleEdges).unlessDefault().range(0, 15, OdDbDxf::OutOfRange::kMask),
    };
    return fields;
}
