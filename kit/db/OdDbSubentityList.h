#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbObjectIterator.h"

#include <vector>

class OdDbSequenceEnd;

// The entities an entity owns in drawing files: the attributes of a block reference, the vertices
// (and face records) of an old-style polyline or mesh, and the SEQEND entity that closes the list.
// The owner keeps them in order by reference, so they exist (and can be walked) before the owner is
// in a database; when the owner joins a database they join it with the owner as their owner. Erasing
// the owner erases them with it.
class OdDbSubentityList {
public:
    // Appends an entity and answers its id (null while the owner is not in a database). An entity in
    // another database, or with another owner, throws OdError(eAlreadyInDb); a null entity
    // OdError(eNullPtr).
    OdDbObjectId append(OdDbEntity* owner, OdDbEntity* entity);
    unsigned size() const { return static_cast<unsigned>(m_entities.size()); }
    bool isEmpty() const { return m_entities.empty(); }
    OdDbEntity* at(unsigned index) const { return m_entities.at(index).get(); }

    // An iterator over the list that holds the owner (erased entities skipped with skipDeleted).
    OdDbObjectIteratorPtr newIterator(const OdDbEntity* owner, bool atBeginning, bool skipDeleted) const;

    // The SEQEND of the list: the one set, else a new one (added to the owner's database when the
    // owner is in one). setSequenceEnd gives the list the SEQEND a file holds (a reader sets it before
    // anything asks for the list's SEQEND).
    OdDbObjectId sequenceEndId(OdDbEntity* owner);
    bool hasSequenceEnd() const { return !m_sequenceEnd.isNull(); }
    void setSequenceEnd(OdDbEntity* owner, OdDbSequenceEnd* sequenceEnd);

    // The owner joined a database: adds every entity not yet in one (and the SEQEND).
    void addedToDatabase(OdDbEntity* owner);
    // Erases or restores every entity and the SEQEND with the owner.
    void erase(bool erasing);

private:
    void adopt(OdDbEntity* owner, OdDbEntity* entity);

    std::vector<OdDbEntityPtr> m_entities;
    OdDbEntityPtr m_sequenceEnd;
};
