#pragma once

#include <cstdint>

namespace KvVBO {

class KvOpenGLLineWeightRendering;

// One index list of a vertex pool: the 16-bit numbers of the pool's vertices a draw of one kind
// would use. It holds at most c_usMax entries; indices beyond are dropped.
class KvGLVAO {
public:
    static constexpr unsigned c_usMax = 65500;

    explicit KvGLVAO(int* glBufferId = nullptr);
    virtual ~KvGLVAO();
    KvGLVAO(const KvGLVAO&) = delete;
    KvGLVAO& operator=(const KvGLVAO&) = delete;

    // Appends first, first + 1, ..., first + count - 1.
    void drawEBOIndex(unsigned first, unsigned count);
    // Appends first + indices[i] for each i below count.
    void drawEBOIndexCoustomIndex(unsigned first, const unsigned short* indices, unsigned count);
    // The single-index forms: first, or first + indices[0].
    void drawEBOIndex(unsigned first);
    void drawEBOIndexCoustomIndex(unsigned first, const unsigned short* indices);
    // Frees the index array; capacity, count and uploaded count become 0.
    void clearIndex();

    int* m_piGLBufferId;
    KvOpenGLLineWeightRendering* m_pLineWeightRendering = nullptr;
    unsigned short* m_pIndex = nullptr; // malloc
    uint16_t m_usCapacity = 0;
    uint16_t m_usCount = 0;
    uint32_t m_uiVaoId = 0;
    uint32_t m_uiEboId = 0;
    int32_t m_iLineWeightFirst = 0;
    int32_t m_iLineWeightCount = 0;
    uint16_t m_usUploadedCount = 0;

private:
    // Room for one more entry of a request of count entries; false when the list may not grow.
    bool makeRoom(unsigned count);
};

} // namespace KvVBO
