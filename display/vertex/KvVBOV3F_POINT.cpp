/*
 * Stores point vertices in a point pool and uses the same block for drawing, ordering and
 * selection. No index list is involved, since each vertex is a complete primitive and can be
 * appended in storage order. The block in m_pMemPos has to be reserved before the other methods
 * have anything to work on.
 */
#include "display/vertex/KvVBOV3F_POINT.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"

void* KvVBOV3F_POINT::BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
    unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    return takeBlock<KvVBO::_kvV3F_POINT>(count, space, colorKey, layerHandle, 0, pools);
}

double KvVBOV3F_POINT::GetDrawOrder()
{
    // One z stands for the whole block, so points with different z values are still ordered
    // together by the first.
    return firstZ(m_pMemPos);
}

void KvVBOV3F_POINT::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    appendSequential(m_pMemPos, onlyDirty, kind, id);
}

bool KvVBOV3F_POINT::isNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return pointsHitCross(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV3F_POINT::isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return pointsHitPoint(m_pMemPos, x, y, tolerance, matrix);
}

bool KvVBOV3F_POINT::isNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return verticesInWindow(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

bool KvVBOV3F_POINT::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    return pointsHitPolygon(m_pMemPos, polygon);
}
