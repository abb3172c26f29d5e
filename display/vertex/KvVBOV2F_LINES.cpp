#include "display/vertex/KvVBOV2F_LINES.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"

#include <cstring>

namespace {

void writeV2F(void* buffer, int index, double x, double y, bool logic)
{
    if (buffer == nullptr || index < 0)
        return;
    double sx = 0.0;
    double sy = 0.0;
    KvVBOObject::toSmall(x, y, logic, sx, sy);
    const float vertex[2] = { float(sx), float(sy) };
    std::memcpy(static_cast<unsigned char*>(buffer) + size_t(index) * sizeof vertex, vertex, sizeof vertex);
}

} // namespace

void KvVBOV2F_LINES::SetVal(void* buffer, int index, double x, double y, double)
{
    writeV2F(buffer, index, x, y, true);
}

void KvVBOV2F_LINES::SetVal(void* buffer, int index, float x, float y, float)
{
    writeV2F(buffer, index, x, y, true);
}

void KvVBOV2F_LINES::SetDocVal(void* buffer, int index, double x, double y, double)
{
    writeV2F(buffer, index, x, y, false);
}

void KvVBOV2F_LINES::SetDocVal(void* buffer, int index, float x, float y, float)
{
    writeV2F(buffer, index, x, y, false);
}

void* KvVBOV2F_LINES::BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
    unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    return takeBlock<KvVBO::_kvV2F_LINE>(
        count, space, colorKey, layerHandle, KvVBOObjectAssistSetValue::s_iLineWeight, pools);
}

void KvVBOV2F_LINES::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    appendSequential(m_pMemPos, onlyDirty, kind, id);
}

bool KvVBOV2F_LINES::isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return segmentsHitCross(m_pMemPos, nullptr, 0, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV2F_LINES::isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return segmentsHitPoint(m_pMemPos, nullptr, 0, x, y, tolerance, matrix);
}

bool KvVBOV2F_LINES::isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return verticesInWindow(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV2F_LINES::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    return segmentsHitPolygon(m_pMemPos, nullptr, 0, polygon);
}
