/*
 * Places paired line vertices in a line-fill pool, queues them for drawing and answers the
 * selection tests on them. Drawing and testing both start from the block position in m_pMemPos, so
 * the block has to be reserved through BeginSetVal first.
 */
#include "display/vertex/KvVBOV3F_LINES_FILL.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"

void* KvVBOV3F_LINES_FILL::BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
    unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    // The fixed 0 picks the pool list, so the assist's current line weight has no effect here.
    return takeBlock<KvVBO::_kvV3F_LINE_FILL>(count, space, colorKey, layerHandle, 0, pools);
}

void KvVBOV3F_LINES_FILL::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    appendSequential(m_pMemPos, onlyDirty, kind, id);
}

bool KvVBOV3F_LINES_FILL::isNeedGetForCross(
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    // A null list with count 0 means no index list: vertices 0 and 1 form one segment, 2 and 3 the
    // next.
    return segmentsHitCross(m_pMemPos, nullptr, 0, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV3F_LINES_FILL::isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return segmentsHitPoint(m_pMemPos, nullptr, 0, x, y, tolerance, matrix);
}

bool KvVBOV3F_LINES_FILL::isNeedGetForWindow(
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return verticesInWindow(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV3F_LINES_FILL::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    return segmentsHitPolygon(m_pMemPos, nullptr, 0, polygon);
}
