#pragma once

#include "database/text/Vertex.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace KvTTF {

// Hands out the vertices and rings of one face from blocks of zero-initialized elements. Nothing is
// returned one by one: every block lives until the holder goes, so a face costs a few allocations
// however many vertices its partition makes.
class OptimizedHolderMemory {
public:
    // Blocks of vertexBlock vertices and contourBlock rings (at least one element each).
    OptimizedHolderMemory(int vertexBlock, int contourBlock);
    virtual ~OptimizedHolderMemory();
    OptimizedHolderMemory(const OptimizedHolderMemory&) = delete;
    OptimizedHolderMemory& operator=(const OptimizedHolderMemory&) = delete;

    virtual Vertex* newVertex();
    // Does nothing: the vertex stays in its block until the holder goes.
    virtual void deleteVertex(Vertex* vertex);
    // A new empty ring made by this holder.
    virtual Contour* newContour();
    // Does nothing, as deleteVertex.
    virtual void deleteContour(Contour* contour);

    // One kind of element: the first block made with the holder, further blocks newest first, and
    // the number of elements used in the current block.
    template <class T> class Holder {
    public:
        explicit Holder(int blockSize);
        T* next();

    private:
        bool m_firstIsCurrent = true;
        std::unique_ptr<T[]> m_first;
        std::vector<std::unique_ptr<T[]>> m_further;
        std::size_t m_blockSize;
        std::size_t m_used = 0;
    };

private:
    Holder<Vertex> m_vertices;
    Holder<Contour> m_contours;
};

using Holder_Vertex = OptimizedHolderMemory::Holder<Vertex>;
using Holder_Contour = OptimizedHolderMemory::Holder<Contour>;

} // namespace KvTTF
