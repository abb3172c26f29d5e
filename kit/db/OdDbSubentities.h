#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/db/OdDbObjectIterator.h"

class OdDbEntity;
class OdDbSequenceEnd;

// The codecs' link between an entity that owns a list of sub-entities (2D and 3D polylines,
// polygon and polyface meshes, block references) and the members of the list.

// Appends a vertex, face record or attribute to the entity that owns it; false when the child is
// not of a kind the parent lists.
bool odDbAppendSubentity(OdDbEntity* parent, OdDbEntity* child);
// Sets the SEQEND that closes the parent's list; false when the parent keeps no list.
bool odDbSetSequenceEnd(OdDbEntity* parent, OdDbSequenceEnd* end);
// Whether the parent is of a kind that keeps a list (what the other calls answer nothing for when not).
bool odDbKeepsSubentityList(const OdDbEntity* parent);
// The members of the parent's list (erased ones passed over), or null when it keeps no list.
OdDbObjectIteratorPtr odDbSubentityIterator(const OdDbEntity* parent);
// The SEQEND the parent's list has, without making one: null when it has none or keeps no list.
OdDbObjectId odDbExistingSequenceEnd(OdDbEntity* parent);
