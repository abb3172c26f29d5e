#include "display/vertex/KvVBOTriangleBase.h"

#include "display/vertex/KvGLVBOMemPools.h"
#include "display/vertex/KvVBOLayouts.h"

#include <cstdlib>
#include <cstring>

template <class L> KvVBOTriangleBase<L>::~KvVBOTriangleBase()
{
    std::free(m_pIndex);
}

template <class L> void KvVBOTriangleBase<L>::SetIndex(unsigned short*& indices, int count)
{
    if (m_pIndex == nullptr) {
        m_pIndex = indices;
        m_uiIndexCount = indices != nullptr && count > 0 ? unsigned(count) : 0;
    } else {
        std::free(indices);
    }
    indices = nullptr;
}

template <class L> void KvVBOTriangleBase<L>::SetCopyIndex(unsigned short*& indices, int count)
{
    if (m_pIndex != nullptr || indices == nullptr || count <= 0)
        return;
    auto* copy = static_cast<unsigned short*>(std::malloc(size_t(count) * sizeof(unsigned short)));
    if (copy == nullptr)
        return;
    std::memcpy(copy, indices, size_t(count) * sizeof(unsigned short));
    m_pIndex = copy;
    m_uiIndexCount = unsigned(count);
}

template <class L> double KvVBOTriangleBase<L>::GetDrawOrder()
{
    const float* floats = blockFloats();
    if (floats == nullptr || m_pIndex == nullptr || m_uiIndexCount == 0 || m_pIndex[0] >= blockVertexCount())
        return 0.0;
    return floats[size_t(m_pIndex[0]) * (L::c_layout.uiVertexSize / sizeof(float)) + 2];
}

template <class L>
void KvVBOTriangleBase<L>::appendEntries(
    bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id, const unsigned short* entries, unsigned count)
{
    KvVBO::KvGLVBOMemPoolBase* pool = memPool();
    if (pool == nullptr || entries == nullptr || count == 0 || (onlyDirty && !pool->m_bDirty))
        return;
    KvVBO::KvGLVAO* vao = pool->getVao(kind, id);
    if (vao == nullptr)
        return;
    const unsigned first = m_pMemPos->uiOffset / pool->m_uiVertexSize;
    if (kind == KvVBO::KVGLVAOD_POINT)
        vao->drawEBOIndexCoustomIndex(first, entries);
    else
        vao->drawEBOIndexCoustomIndex(first, entries, count);
}

template <class L> void KvVBOTriangleBase<L>::drawEBOIndex(bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int id)
{
    appendEntries(onlyDirty, kind, id, m_pIndex, m_uiIndexCount);
}

template <class L>
bool KvVBOTriangleBase<L>::isNeedGetForCross(
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return trianglesHitCross(m_pMemPos, m_pIndex, m_uiIndexCount, minX, minY, maxX, maxY, matrix);
}

template <class L>
bool KvVBOTriangleBase<L>::isNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    return trianglesHitPoint(m_pMemPos, m_pIndex, m_uiIndexCount, x, y, tolerance, matrix);
}

template <class L>
bool KvVBOTriangleBase<L>::isNeedGetForWindow(
    double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    return verticesInWindow(m_pMemPos, minX, minY, maxX, maxY, matrix);
}

template <class L> bool KvVBOTriangleBase<L>::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    return trianglesHitPolygon(m_pMemPos, m_pIndex, m_uiIndexCount, polygon);
}

template <class L>
void* KvVBOTriangleBase<L>::BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey,
    unsigned long long layerHandle, KvVBO::KvGLVBOMemPoolsBase*& pools)
{
    return takeBlock<L>(count, space, colorKey, layerHandle, 0, pools);
}

template class KvVBOTriangleBase<KvVBO::_kvV3F_TRIANGLE>;
template class KvVBOTriangleBase<KvVBO::_kvV3F_T2F>;
