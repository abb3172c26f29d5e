#pragma once

#include "kit/runtime/OdTypes.h"

#include <vector>

class OdDbEntity;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The sub-entities a polyline or a block reference owns, as its record stores them: their count
// with the entity's data (2004 and later), and among its references the first and the last (files
// before 2004) or the whole list, then the SEQEND that closes them.
struct OdDwgOwnedList {
    // The writer's: the members the file holds and the SEQEND (its own or the one the writer makes).
    std::vector<OdUInt64> members;
    OdUInt64 sequenceEnd = 0;
    // The reader's: the count the data give (the members go into the links of the object read).
    OdUInt32 count = 0;
};

// The members of an entity's list (vertices, face records, attributes) the file holds, and its SEQEND.
OdDwgOwnedList odDwgOwnedList(OdDwgObjectOut& out, const OdDbEntity* entity);

// The references of the list (after the count was read or written).
void odDwgReadOwnedRefs(OdDwgObjectIn& in, OdUInt32 count);
void odDwgWriteOwnedRefs(OdDwgObjectOut& out, const OdDwgOwnedList& list);
