#include "database/text/OptimizedHolderMemory.h"

#include "database/text/Contour.h"

namespace KvTTF {

template <class T>
OptimizedHolderMemory::Holder<T>::Holder(int blockSize)
    : m_blockSize(blockSize > 0 ? std::size_t(blockSize) : 1)
{
    m_first.reset(new T[m_blockSize]());
}

template <class T> T* OptimizedHolderMemory::Holder<T>::next()
{
    if (m_used == m_blockSize) {
        // Further blocks go in front of the list; the newest is the current one.
        m_further.insert(m_further.begin(), std::unique_ptr<T[]>(new T[m_blockSize]()));
        m_firstIsCurrent = false;
        m_used = 0;
    }
    T* block = m_firstIsCurrent ? m_first.get() : m_further.front().get();
    return &block[m_used++];
}

template class OptimizedHolderMemory::Holder<Vertex>;
template class OptimizedHolderMemory::Holder<Contour>;

OptimizedHolderMemory::OptimizedHolderMemory(int vertexBlock, int contourBlock)
    : m_vertices(vertexBlock)
    , m_contours(contourBlock)
{
}

OptimizedHolderMemory::~OptimizedHolderMemory() = default;

Vertex* OptimizedHolderMemory::newVertex()
{
    return m_vertices.next();
}

void OptimizedHolderMemory::deleteVertex(Vertex*) { }

Contour* OptimizedHolderMemory::newContour()
{
    Contour* contour = m_contours.next();
    contour->memory = this;
    return contour;
}

void OptimizedHolderMemory::deleteContour(Contour*) { }

} // namespace KvTTF
