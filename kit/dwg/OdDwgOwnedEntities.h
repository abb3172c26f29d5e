#pragma once

#include "kit/runtime/OdTypes.h"

#include <vector>

class OdDbEntity;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The sub-entities a polyline or a block reference owns (vertices, face records, attributes): first
// and last (files before 2004) or the list, then the SEQEND that closes them, among the
// references; the count of the list (2004 and later) comes with the entity's data.

// Reads the references; `owned` is the count the entity's data gave.
void odDwgReadOwnedEntities(OdDwgObjectIn& in, OdUInt32 owned);

// The members of an entity's list the file holds, and the SEQEND that closes it (its own or the one
// the writer makes).
struct OdDwgOwnedList {
    std::vector<OdUInt64> members;
    OdUInt64 sequenceEnd = 0;
};

OdDwgOwnedList odDwgOwnedList(OdDwgObjectOut& out, const OdDbEntity* entity);
// The count of the list, in files of 2004 and later.
void odDwgWriteOwnedCount(OdDwgObjectOut& out, const OdDwgOwnedList& list);
void odDwgWriteOwnedEntities(OdDwgObjectOut& out, const OdDwgOwnedList& list);
