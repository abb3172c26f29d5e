/*
 * Collects the handles of an entity's sub-entities and carries them to and from the reference
 * stream, as two ends up to vAC15 and as a full list after that.
 */
#include "kit/dwg/OdDwgOwnedList.h"

#include "kit/db/OdDbSubentities.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"

OdDwgOwnedList odDwgOwnedList(OdDwgObjectOut& out, const OdDbEntity* entity)
{
    OdDwgOwnedList list;
    OdDbObjectIteratorPtr it = odDbSubentityIterator(entity);
    // A null iterator leaves the list empty, but the closing handle is still looked up.
    for (; !it.isNull() && !it->done(); it->step()) {
        const OdUInt64 h = out.ctx().handleOf(it->objectId());
        if (h != 0) {
            list.members.push_back(h);
        }
    }
    list.sequenceEnd = odDwgSequenceEndHandle(out.ctx(), entity);
    return list;
}

void odDwgReadOwnedRefs(OdDwgObjectIn& in, OdUInt32 count)
{
    if (in.version() <= OdDb::vAC15) {
        in.links.first = in.h().handle;
        in.links.last = in.h().handle;
    } else {
        in.readOwnedList(count);
    }
    // The closing handle follows the members in both layouts and is read last.
    in.links.sequenceEnd = in.h().handle;
}

void odDwgWriteOwnedRefs(OdDwgObjectOut& out, const OdDwgOwnedList& list)
{
    if (out.version() <= OdDb::vAC15) {
        out.refHandle(kDwgSoftPointer, list.members.empty() ? 0 : list.members.front());
        out.refHandle(kDwgSoftPointer, list.members.empty() ? 0 : list.members.back());
    } else {
        for (OdUInt64 h : list.members) {
            out.refHandle(kDwgHardOwner, h);
        }
    }
    // Written even for an empty list, because the reader takes this handle in every case.
    out.refHandle(kDwgHardOwner, list.sequenceEnd);
}
