#include "foundation/Kv3dBase.h"
#include "foundation/KvTempSet3dVariablerStatus.h"

namespace Kv3d {

bool _kv_is3D = false;
int _kv_iStaticAddOpt = 1;
Kv3dBase* Kv3dBase::s_pInstance = nullptr;

void set3D(bool on)
{
    _kv_is3D = on;
}

Kv3dBase* Kv3dBase::init(Kv3dBase* provider)
{
    s_pInstance = provider;
    return provider;
}

KvTempSet3dVariablerStatus::KvTempSet3dVariablerStatus()
    : m_saved3D(_kv_is3D)
{
    _kv_is3D = Kv3dBase::s_pInstance != nullptr && Kv3dBase::s_pInstance->is3dMode();
    _kv_iStaticAddOpt = _kv_is3D ? 2 : 1;
}

KvTempSet3dVariablerStatus::~KvTempSet3dVariablerStatus()
{
    _kv_is3D = m_saved3D;
    _kv_iStaticAddOpt = m_saved3D ? 2 : 1;
}

} // namespace Kv3d
