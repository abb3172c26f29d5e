#include "database/entities/TbDbCustomEntityDwgFiler.h"

#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/resbuf.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstring>

namespace {

constexpr int kReal = 5001;
constexpr int kLong = 5010;
constexpr int kText = 5005;
constexpr int kPoint = 5009;
constexpr int kIdNumber = -8000;

void releaseAll(TbDbCustomEntityValueMap& map)
{
    for (auto& entry : map)
        Kv::tbutRelRb(entry.second);
    map.clear();
}

std::string keyOf(const char* name)
{
    return name != nullptr ? std::string(name) : std::string();
}

std::string keyOf(const KvStringA& name)
{
    return std::string(name.c_str());
}

} // namespace

TbDbCustomEntityDwgFiler::TbDbCustomEntityDwgFiler(TbDbCustomEntityValueMap* map)
    : m_map(map != nullptr ? map : new TbDbCustomEntityValueMap())
    , m_owned(map == nullptr)
{
}

TbDbCustomEntityDwgFiler::~TbDbCustomEntityDwgFiler()
{
    clearData();
}

void TbDbCustomEntityDwgFiler::clearData()
{
    if (m_owned && m_map != nullptr) {
        releaseAll(*m_map);
        delete m_map;
    }
    m_map = nullptr;
    m_owned = false;
}

void TbDbCustomEntityDwgFiler::setMap(TbDbCustomEntityValueMap* map)
{
    clearData();
    m_map = map;
}

void TbDbCustomEntityDwgFiler::clearEmptyMap()
{
    if (m_map != nullptr)
        releaseAll(*m_map);
}

resbuf* TbDbCustomEntityDwgFiler::GetValue(const KvStringA& name) const
{
    if (m_map == nullptr)
        return nullptr;
    auto found = m_map->find(keyOf(name));
    return found != m_map->end() ? found->second : nullptr;
}

namespace {

// The chain under the name when its type code is of the kind (after mapping group codes).
const resbuf* valueOfKind(const TbDbCustomEntityDwgFiler& filer, const KvStringA& name, int kind)
{
    const resbuf* value = filer.GetValue(name);
    return value != nullptr && Kv::DXFToType(value->restype) == kind ? value : nullptr;
}

} // namespace

bool TbDbCustomEntityDwgFiler::GetDouble(const KvStringA& name, double& value) const
{
    const resbuf* found = valueOfKind(*this, name, kReal);
    if (found != nullptr)
        value = found->value.rreal;
    return found != nullptr;
}

bool TbDbCustomEntityDwgFiler::GetLong(const KvStringA& name, long& value) const
{
    const resbuf* found = valueOfKind(*this, name, kLong);
    if (found != nullptr)
        value = static_cast<long>(found->value.rlong);
    return found != nullptr;
}

bool TbDbCustomEntityDwgFiler::GetPoint(const KvStringA& name, TbGePoint3d& value) const
{
    const resbuf* found = valueOfKind(*this, name, kPoint);
    if (found != nullptr)
        value.set(found->value.rpoint[0], found->value.rpoint[1], found->value.rpoint[2]);
    return found != nullptr;
}

bool TbDbCustomEntityDwgFiler::GetString(const KvStringA& name, KvStringA& value) const
{
    const resbuf* found = valueOfKind(*this, name, kText);
    if (found != nullptr)
        value = KvStringA(found->value.rstring != nullptr ? found->value.rstring : "");
    return found != nullptr;
}

bool TbDbCustomEntityDwgFiler::readDouble(const char* name, double& value) const
{
    return GetDouble(KvStringA(keyOf(name).c_str()), value);
}

bool TbDbCustomEntityDwgFiler::readLong(const char* name, long& value) const
{
    return GetLong(KvStringA(keyOf(name).c_str()), value);
}

bool TbDbCustomEntityDwgFiler::readString(const char* name, KvStringA& value) const
{
    return GetString(KvStringA(keyOf(name).c_str()), value);
}

bool TbDbCustomEntityDwgFiler::readPoint(const char* name, double& x, double& y, double& z) const
{
    const resbuf* found = GetValue(KvStringA(keyOf(name).c_str()));
    if (found == nullptr || found->restype != kPoint)
        return false;
    x = found->value.rpoint[0];
    y = found->value.rpoint[1];
    z = found->value.rpoint[2];
    return true;
}

void TbDbCustomEntityDwgFiler::SetValue(const KvStringA& name, resbuf*& chain)
{
    if (m_map == nullptr) {
        Kv::tbutRelRb(chain);
        chain = nullptr;
        return;
    }
    resbuf*& slot = (*m_map)[keyOf(name)];
    if (slot != chain)
        Kv::tbutRelRb(slot);
    slot = chain;
    chain = nullptr;
}

bool TbDbCustomEntityDwgFiler::SetDouble(const KvStringA& name, double value)
{
    resbuf* chain = Kv::tbutNewRb(kReal);
    chain->value.rreal = value;
    SetValue(name, chain);
    return true;
}

bool TbDbCustomEntityDwgFiler::SetLong(const KvStringA& name, long value)
{
    resbuf* chain = Kv::tbutNewRb(kLong);
    chain->value.rlong = value;
    SetValue(name, chain);
    return true;
}

bool TbDbCustomEntityDwgFiler::SetString(const KvStringA& name, const KvStringA& value)
{
    resbuf* chain = Kv::tbutNewRb(kText);
    Kv::tbutNewString(value.c_str(), chain->value.rstring);
    SetValue(name, chain);
    return true;
}

bool TbDbCustomEntityDwgFiler::SetPoint(const KvStringA& name, const TbGePoint3d& value)
{
    resbuf* chain = Kv::tbutNewRb(kPoint);
    chain->value.rpoint[0] = value.x;
    chain->value.rpoint[1] = value.y;
    chain->value.rpoint[2] = value.z;
    SetValue(name, chain);
    return true;
}

bool TbDbCustomEntityDwgFiler::writeDouble(const char* name, double value)
{
    return SetDouble(KvStringA(keyOf(name).c_str()), value);
}

bool TbDbCustomEntityDwgFiler::writeLong(const char* name, long value)
{
    return SetLong(KvStringA(keyOf(name).c_str()), value);
}

bool TbDbCustomEntityDwgFiler::writeString(const char* name, const char* value)
{
    return SetString(KvStringA(keyOf(name).c_str()), KvStringA(value != nullptr ? value : ""));
}

bool TbDbCustomEntityDwgFiler::writePoint(const char* name, double x, double y, double z)
{
    resbuf* held = GetValue(KvStringA(keyOf(name).c_str()));
    if (held != nullptr && held->restype == kPoint) {
        held->value.rpoint[0] = x;
        held->value.rpoint[1] = y;
        held->value.rpoint[2] = z;
        return true;
    }
    return SetPoint(KvStringA(keyOf(name).c_str()), TbGePoint3d(x, y, z));
}

Kcad::ErrorStatus TbDbCustomEntityDwgFiler::dwgOutFields(TbDbDwgFiler* filer) const
{
    if (filer == nullptr)
        return Kcad::eOk;
    filer->writeInt32(m_map != nullptr ? static_cast<int>(m_map->size()) : 0);
    if (m_map == nullptr)
        return Kcad::eOk;
    for (const auto& [name, value] : *m_map) {
        filer->writeString(KvStringA(name.c_str()));
        const int type = value != nullptr ? static_cast<int>(value->restype) : 0;
        filer->writeInt32(type);
        if (value == nullptr)
            continue;
        switch (type) {
        case kReal:
            filer->writeDouble(value->value.rreal);
            break;
        case kLong:
        case kIdNumber:
            filer->writeInt32(static_cast<int>(static_cast<uint32_t>(value->value.rlong)));
            break;
        case kText:
            filer->writeString(value->value.rstring != nullptr ? value->value.rstring : "");
            break;
        case kPoint:
            filer->writePoint3d(TbGePoint3d(value->value.rpoint[0], value->value.rpoint[1], value->value.rpoint[2]));
            break;
        default:
            break;
        }
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbCustomEntityDwgFiler::dwgInFields(TbDbDwgFiler* filer)
{
    clearEmptyMap();
    if (filer == nullptr || m_map == nullptr)
        return Kcad::eOk;
    int count = 0;
    Kcad::ErrorStatus status = filer->readInt32(&count);
    if (status != Kcad::eOk)
        return status;
    for (int i = 0; i < count; ++i) {
        // The filer's text buffer is reused by the next string read: the name is copied at once.
        const char* text = nullptr;
        if ((status = filer->readString(text)) != Kcad::eOk)
            return status;
        const KvStringA name(text != nullptr ? text : "");
        int type = 0;
        if ((status = filer->readInt32(&type)) != Kcad::eOk)
            return status;
        resbuf* chain = nullptr;
        switch (type) {
        case kReal: {
            double value = 0.0;
            if ((status = filer->readDouble(&value)) != Kcad::eOk)
                return status;
            chain = Kv::tbutNewRb(kReal);
            chain->value.rreal = value;
            break;
        }
        case kLong:
        case kIdNumber: {
            int value = 0;
            if ((status = filer->readInt32(&value)) != Kcad::eOk)
                return status;
            chain = Kv::tbutNewRb(kLong);
            chain->value.rlong = value;
            break;
        }
        case kText: {
            const char* value = nullptr;
            if ((status = filer->readString(value)) != Kcad::eOk)
                return status;
            chain = Kv::tbutNewRb(kText);
            Kv::tbutNewString(value != nullptr ? value : "", chain->value.rstring);
            break;
        }
        case kPoint: {
            TbGePoint3d value;
            if ((status = filer->readPoint3d(&value)) != Kcad::eOk)
                return status;
            chain = Kv::tbutNewRb(kPoint);
            chain->value.rpoint[0] = value.x;
            chain->value.rpoint[1] = value.y;
            chain->value.rpoint[2] = value.z;
            break;
        }
        default:
            break;
        }
        if (chain != nullptr)
            SetValue(name, chain);
    }
    return Kcad::eOk;
}
