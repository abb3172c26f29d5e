#include "database/curves/TbDbPolylineTempBufferImp.h"

TbDbPolylineTempBufferImp::TbDbPolylineTempBufferImp(TbDbPolylineImp* polyline)
    : m_polyline(polyline)
{
    BeginBuffer();
}

TbDbPolylineTempBufferImp::~TbDbPolylineTempBufferImp() = default;

void TbDbPolylineTempBufferImp::BeginBuffer()
{
    if (m_buffer != nullptr || m_polyline == nullptr || m_polyline->m_vertices.empty())
        return;
    m_buffer = std::make_unique<std::vector<TbDbPolylineImp::stuPoint*>>();
    m_buffer->reserve(m_polyline->m_vertices.size());
    for (TbDbPolylineImp::stuPoint& record : m_polyline->m_vertices)
        m_buffer->push_back(&record);
}

void TbDbPolylineTempBufferImp::EndBuffer()
{
    m_buffer.reset();
}

TbDbPolylineImp::stuPoint* TbDbPolylineTempBufferImp::GetData(unsigned index) const
{
    if (m_buffer != nullptr)
        return index < m_buffer->size() ? (*m_buffer)[index] : nullptr;
    return m_polyline != nullptr ? m_polyline->GetData(index) : nullptr;
}

unsigned TbDbPolylineTempBufferImp::numVerts() const
{
    if (m_buffer != nullptr)
        return static_cast<unsigned>(m_buffer->size());
    return m_polyline != nullptr ? static_cast<unsigned>(m_polyline->m_vertices.size()) : 0u;
}

Kcad::ErrorStatus TbDbPolylineTempBufferImp::getPointAt(unsigned index, TbGePoint3d& point) const
{
    const TbDbPolylineImp::stuPoint* record = GetData(index);
    if (record == nullptr)
        return Kcad::eInvalidIndex;
    point = record->point;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbPolylineTempBufferImp::setPointAt(unsigned index, const TbGePoint3d& point)
{
    TbDbPolylineImp::stuPoint* record = GetData(index);
    if (record == nullptr)
        return Kcad::eInvalidIndex;
    record->point = point;
    // The temporary curve and the kept extents no longer fit the vertex.
    m_polyline->modified();
    return Kcad::eOk;
}
