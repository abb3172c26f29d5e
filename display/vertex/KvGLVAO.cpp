#include "display/vertex/KvGLVAO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace KvVBO {

KvGLVAO::KvGLVAO(int* glBufferId)
    : m_piGLBufferId(glBufferId)
{
}

KvGLVAO::~KvGLVAO()
{
    std::free(m_pIndex);
}

void KvGLVAO::clearIndex()
{
    std::free(m_pIndex);
    m_pIndex = nullptr;
    m_usCapacity = 0;
    m_usCount = 0;
    m_usUploadedCount = 0;
}

// A full list grows by the whole request (at least 20) or doubles, up to c_usMax entries. A list
// whose next step would pass c_usMax, or a request larger than c_usMax, takes only what still fits.
bool KvGLVAO::makeRoom(unsigned count)
{
    if (m_usCount < m_usCapacity)
        return true;
    if (count > c_usMax)
        return false;
    const unsigned step = unsigned(m_usCapacity) + std::max(20u, count);
    if (step > c_usMax)
        return false;
    const unsigned capacity = std::max(step, std::min(2u * m_usCapacity, c_usMax));
    auto* grown = static_cast<unsigned short*>(std::realloc(m_pIndex, capacity * sizeof(unsigned short)));
    if (grown == nullptr)
        return false;
    m_pIndex = grown;
    m_usCapacity = uint16_t(capacity);
    return true;
}

void KvGLVAO::drawEBOIndex(unsigned first, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        if (!makeRoom(count))
            return;
        m_pIndex[m_usCount++] = (unsigned short)(first + i);
    }
}

void KvGLVAO::drawEBOIndexCoustomIndex(unsigned first, const unsigned short* indices, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        if (!makeRoom(count))
            return;
        m_pIndex[m_usCount++] = (unsigned short)(first + indices[i]);
    }
}

void KvGLVAO::drawEBOIndex(unsigned first)
{
    drawEBOIndex(first, 1);
}

void KvGLVAO::drawEBOIndexCoustomIndex(unsigned first, const unsigned short* indices)
{
    drawEBOIndexCoustomIndex(first, indices, 1);
}

} // namespace KvVBO
