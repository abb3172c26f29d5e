/*
 * Keeps line strips as a pooled vertex block plus an index list owned by the object. SetIndex
 * supplies the list and BeginSetVal the block; drawing and the segment tests need both, while the
 * window test reads the vertices alone.
 */
#include "display/vertex/KvVBOV3F_LINES_INDICES.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"

#include <cstdlib>

KvVBOV3F_LINES_INDICES::KvVBOV3F_LINES_INDICES() = default;

KvVBOV3F_LINES_INDICES::~KvVBOV3F_LINES_INDICES()
{
    // The list must come from malloc, because it is released with free here and in SetIndex.
    std::free(m_pIndex);
}

void KvVBOV3F_LINES_INDICES::SetIndex(unsigned short*& indices, int count)
{
    // The first non-null list wins. A null one leaves m_pIndex null, so a later call can still
    // install a list.
    if (m_pIndex == nullptr) {
        m_pIndex = indices;
        m_iIndexCount = count;
    } else {
        std::free(indices);
    }
    indices = nullptr;
}

void* KvVBOV3F_LINES_INDICES::BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
    unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    return takeBlock<KvVBO::_kvV3F_LINE>(
        count, space, colorKey, layerHandle, KvVBOObjectAssistSetValue::s_iLineWeight, pools);
}

void KvVBOV3F_LINES_INDICES::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    appendIndexed(m_pMemPos, onlyDirty, kind, id, m_pIndex, m_iIndexCount);
}

bool KvVBOV3F_LINES_INDICES::isNeedGetForCross(
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    // Without a list the answer is false at once; a null list passed on would ask for vertices
    // paired in storage order, as KvVBOV3F_LINES_FILL does.
    return m_pIndex != nullptr && segmentsHitCross(m_pMemPos, m_pIndex, m_iIndexCount, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV3F_LINES_INDICES::isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return m_pIndex != nullptr && segmentsHitPoint(m_pMemPos, m_pIndex, m_iIndexCount, x, y, tolerance, matrix);
}

bool KvVBOV3F_LINES_INDICES::isNeedGetForWindow(
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return verticesInWindow(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV3F_LINES_INDICES::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    return m_pIndex != nullptr && segmentsHitPolygon(m_pMemPos, m_pIndex, m_iIndexCount, polygon);
}
