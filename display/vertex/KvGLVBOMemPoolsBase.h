#pragma once

namespace KvVBO {

// A set of vertex pools of one layer and colour key, for one vertex layout. A display store keeps
// the sets its vertex objects draw from and deletes them through this base.
class KvGLVBOMemPoolsBase {
public:
    KvGLVBOMemPoolsBase() = default;
    virtual ~KvGLVBOMemPoolsBase() = default;
    KvGLVBOMemPoolsBase(const KvGLVBOMemPoolsBase&) = delete;
    KvGLVBOMemPoolsBase& operator=(const KvGLVBOMemPoolsBase&) = delete;
};

} // namespace KvVBO
