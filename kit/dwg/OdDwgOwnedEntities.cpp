/*
 * Gathers, writes and reads the references from an entity to its sub-entities and to the record
 * that closes them. The count and the references are written from the same gathered list, which
 * keeps them in agreement.
 */
#include "kit/dwg/OdDwgOwnedEntities.h"

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"

void odDwgReadOwnedEntities(OdDwgObjectIn& in, OdUInt32 owned)
{
    if (in.version() <= OdDb::vAC15) {
        in.links.first = in.h().handle;
        in.links.last = in.h().handle;
    } else {
        in.readOwnedList(owned);
    }
    // Each call of h() takes the next handle of the stream, so this one must be read after the
    // members.
    in.links.sequenceEnd = in.h().handle;
}

OdDwgOwnedList odDwgOwnedList(OdDwgObjectOut& out, const OdDbEntity* entity)
{
    OdDwgOwnedList list;
    OdDbObjectIteratorPtr it = odDbSubentityIterator(entity);
    for (; !it.isNull() && !it->done(); it->step()) {
        const OdUInt64 h = out.ctx().handleOf(it->objectId());
        // Members the file does not hold are dropped, so neither the ends nor the count include
        // them.
        if (h != 0) {
            list.members.push_back(h);
        }
    }
    list.sequenceEnd = odDwgSequenceEndHandle(out.ctx(), entity);
    return list;
}

void odDwgWriteOwnedCount(OdDwgObjectOut& out, const OdDwgOwnedList& list)
{
    if (out.version() >= OdDb::vAC18) {
        out.data.bl(static_cast<OdInt32>(list.members.size()));
    }
}

void odDwgWriteOwnedEntities(OdDwgObjectOut& out, const OdDwgOwnedList& list)
{
    if (out.version() <= OdDb::vAC15) {
        // A single member is both first and last; an empty list gives 0 twice.
        out.refHandle(kDwgSoftPointer, list.members.empty() ? 0 : list.members.front());
        out.refHandle(kDwgSoftPointer, list.members.empty() ? 0 : list.members.back());
    } else {
        for (OdUInt64 h : list.members) {
            out.refHandle(kDwgHardOwner, h);
        }
    }
    out.refHandle(kDwgHardOwner, list.sequenceEnd);
}
