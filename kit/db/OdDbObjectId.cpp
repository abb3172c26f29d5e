#include "kit/db/OdDbObjectId.h"

#include "kit/db/OdDbObject.h"
#include "kit/runtime/OdError.h"

const OdDbObjectId OdDbObjectId::kNull;

bool OdDbObjectId::isValid() const
{
    return m_stub != nullptr && m_stub->object != nullptr && !m_stub->object->isErased();
}

bool OdDbObjectId::isResident() const
{
    return m_stub != nullptr && m_stub->object != nullptr;
}

bool OdDbObjectId::isErased() const
{
    return m_stub != nullptr && m_stub->object != nullptr && m_stub->object->isErased();
}

OdDbHandle OdDbObjectId::getHandle() const
{
    return m_stub != nullptr ? OdDbHandle(m_stub->handle) : OdDbHandle();
}

OdDbDatabase* OdDbObjectId::database() const
{
    return m_stub != nullptr ? m_stub->database() : nullptr;
}

OdRxClass* OdDbObjectId::objectClass() const
{
    return isResident() ? m_stub->object->isA() : nullptr;
}

OdResult OdDbObjectId::openObject(OdDbObjectPtr& object, OdDb::OpenMode mode, bool openErased) const
{
    object.release();
    if (m_stub == nullptr)
        return eNullObjectId;
    OdDbObject* target = m_stub->object;
    if (target == nullptr)
        return ePermanentlyErased;
    if (target->isErased() && !openErased)
        return eWasErased;
    if (mode == OdDb::kForWrite)
        target->upgradeOpen();
    object = target;
    return eOk;
}

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const
{
    OdDbObjectPtr object;
    openObject(object, mode, openErased);
    return object;
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const
{
    OdDbObjectPtr object;
    const OdResult res = openObject(object, mode, openErased);
    if (res != eOk)
        throw OdError(res);
    return object;
}
