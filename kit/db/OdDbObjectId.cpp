#include "kit/db/OdDbObjectId.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObject.h"
#include "kit/runtime/OdError.h"

const OdDbObjectId OdDbObjectId::kNull;

namespace {

// The object of the stub; an unloaded one is counted as asked for.
OdDbObject* objectOf(OdDbStub* stub)
{
    if (stub == nullptr) {
        return nullptr;
    }
    if (stub->object == nullptr && stub->isUnloaded()) {
        if (OdDbDatabase* database = stub->database()) {
            database->noteUnloadedAskedFor();
        }
    }
    return stub->object;
}

} // namespace

bool OdDbObjectId::isValid() const
{
    const OdDbObject* object = objectOf(m_stub);
    return object != nullptr && !object->isErased();
}

bool OdDbObjectId::isResident() const
{
    return m_stub != nullptr && m_stub->object != nullptr;
}

bool OdDbObjectId::isErased() const
{
    const OdDbObject* object = objectOf(m_stub);
    return object != nullptr && object->isErased();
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
    const OdDbObject* object = objectOf(m_stub);
    return object != nullptr ? object->isA() : nullptr;
}

OdResult OdDbObjectId::openObject(OdDbObjectPtr& object, OdDb::OpenMode mode, bool openErased) const
{
    object.release();
    if (m_stub == nullptr)
        return eNullObjectId;
    OdDbObject* target = objectOf(m_stub);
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
