#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/runtime/OdRxObject.h"

#include <vector>

// Walks a list of objects owned by one object: the entities of a block, the attributes of a block
// reference, the vertices of a polyline. After start(true, ...) it stands on the first object;
// step(false, ...) walks backwards; with skipDeleted erased objects are passed over.
class OdDbObjectIterator : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdDbObjectIterator)

public:
    virtual void start(bool atBeginning = true, bool skipDeleted = true) = 0;
    virtual bool done() const = 0;
    virtual OdDbObjectId objectId() const = 0;
    virtual OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) = 0;
    virtual void step(bool forward = true, bool skipDeleted = true) = 0;
    // Stands on the object; false (position unchanged) when it is not in the list.
    virtual bool seek(OdDbObjectId objectId) = 0;

    // An iterator over a list of ids kept by an owner object. The iterator holds the owner, so the
    // list stays alive; a list that grows while it is walked is seen to its new end. With a copy of
    // the ids (ownList) the iterator walks its own list instead.
    static OdSmartPtr<OdDbObjectIterator> newOverIds(
        const OdDbObject* owner, const std::vector<OdDbStub*>* ids, bool atBeginning, bool skipDeleted);
    static OdSmartPtr<OdDbObjectIterator> newOverOwnIds(
        std::vector<OdDbStub*> ownList, bool atBeginning, bool skipDeleted);

protected:
    OdDbObjectIterator() = default;
};

typedef OdSmartPtr<OdDbObjectIterator> OdDbObjectIteratorPtr;
