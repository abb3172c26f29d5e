#pragma once

#include "kit/db/OdDbStub.h"
#include "kit/ge/OdArray.h"
#include "kit/ge/OdResult.h"
#include "kit/runtime/OdDb.h"
#include "kit/runtime/OdDbHandle.h"
#include "kit/runtime/OdSmartPtr.h"

#include <cstddef>
#include <functional>

class OdDbObject;
class OdRxClass;
typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;

// The identity of an object in a database: a pointer to the database's stub of its handle. Ids are
// compared and ordered by that pointer, so they stay usable as keys when handles are swapped.
class OdDbObjectId {
public:
    static const OdDbObjectId kNull;

    OdDbObjectId() = default;
    OdDbObjectId(OdDbStub* stub)
        : m_stub(stub)
    {
    }

    bool isNull() const { return m_stub == nullptr; }
    void setNull() { m_stub = nullptr; }
    // Not null, with a resident object that is not erased.
    bool isValid() const;
    // Not null, with a resident object (erased or not).
    bool isResident() const;
    bool isErased() const;

    OdDbHandle getHandle() const;
    OdDbDatabase* database() const;
    // The runtime class of the object without opening it; null for a null id or an id without object.
    OdRxClass* objectClass() const;

    // The object, or null when the id is null, has no object, or the object is erased and openErased
    // is false.
    OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // The same with a result code: eOk, eNullObjectId, ePermanentlyErased (no object) or eWasErased.
    OdResult openObject(OdDbObjectPtr& object, OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // The object, or OdError with the code openObject answers.
    OdDbObjectPtr safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

    operator OdDbStub*() const { return m_stub; }

    friend bool operator==(const OdDbObjectId& a, const OdDbObjectId& b) { return a.m_stub == b.m_stub; }
    friend bool operator!=(const OdDbObjectId& a, const OdDbObjectId& b) { return a.m_stub != b.m_stub; }
    friend bool operator<(const OdDbObjectId& a, const OdDbObjectId& b)
    {
        return std::less<OdDbStub*>()(a.m_stub, b.m_stub);
    }
    friend bool operator>(const OdDbObjectId& a, const OdDbObjectId& b) { return b < a; }
    friend bool operator<=(const OdDbObjectId& a, const OdDbObjectId& b) { return !(b < a); }
    friend bool operator>=(const OdDbObjectId& a, const OdDbObjectId& b) { return !(a < b); }
    bool operator!() const { return m_stub == nullptr; }

private:
    OdDbStub* m_stub = nullptr;
};

typedef OdArray<OdDbObjectId> OdDbObjectIdArray;

template <> struct std::hash<OdDbObjectId> {
    std::size_t operator()(const OdDbObjectId& id) const noexcept { return std::hash<OdDbStub*>()(id); }
};
