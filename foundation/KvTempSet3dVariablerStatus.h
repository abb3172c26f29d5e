#pragma once

namespace Kv3d {

// Sets the 3D flag from the registered provider (off when none is registered) and the static-add
// option to match, for the guard's lifetime; restores the flag and the option afterwards.
class KvTempSet3dVariablerStatus {
public:
    KvTempSet3dVariablerStatus();
    ~KvTempSet3dVariablerStatus();
    KvTempSet3dVariablerStatus(const KvTempSet3dVariablerStatus&) = delete;
    KvTempSet3dVariablerStatus& operator=(const KvTempSet3dVariablerStatus&) = delete;

private:
    bool m_saved3D;
};

} // namespace Kv3d
