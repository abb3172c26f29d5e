#pragma once

#include "kit/db/OdDbSubentityList.h"

class OdDbSequenceEnd;

// An entity (on top of Base) that owns a list of entities closed by a SEQEND in drawing files: a block
// reference and its attributes, an old-style polyline or mesh and its vertices. The owned entities
// join the owner's database with it and are erased and restored with it; each owner adds the typed
// calls that append to the list and walk it.
template <class Base> class OdDbSubentityOwner : public Base {
public:
    // The SEQEND that closes the owned entities (made when missing) and the one a reader gives it.
    OdDbObjectId sequenceEndId() { return m_subentities.sequenceEndId(this); }
    bool hasSequenceEnd() const { return m_subentities.hasSequenceEnd(); }
    void setSequenceEnd(OdDbSequenceEnd* sequenceEnd) { m_subentities.setSequenceEnd(this, sequenceEnd); }

protected:
    OdDbSubentityOwner() = default;

    void subAddedToDatabase() override
    {
        Base::subAddedToDatabase();
        m_subentities.addedToDatabase(this);
    }
    OdResult subErase(bool erasing) override
    {
        const OdResult result = Base::subErase(erasing);
        if (result == eOk)
            m_subentities.erase(erasing);
        return result;
    }

    OdDbSubentityList& subentities() { return m_subentities; }
    const OdDbSubentityList& subentities() const { return m_subentities; }

private:
    OdDbSubentityList m_subentities;
};
