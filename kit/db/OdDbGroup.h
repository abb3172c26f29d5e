#pragma once

#include "kit/db/OdDbObject.h"

#include <vector>

// A named (or anonymous) selection of entities, kept in the group dictionary ("ACAD_GROUP"). The
// group follows its entities as one of their persistent reactors.
class OdDbGroup : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbGroup)

public:
    // The group's entry name in its dictionary; empty when it has none.
    OdString name() const;
    OdString description() const { return m_description; }
    void setDescription(const OdString& description) { m_description = description; }
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isAnonymous() const { return m_anonymous; }
    // Marks the group unnamed (drawing files give such groups names "*A1", "*A2", ...).
    void setAnonymous() { m_anonymous = true; }
    void setAnonymous(bool anonymous) { m_anonymous = anonymous; }

    // Appends entities (an id already in the group is not added twice); a null id throws
    // OdError(eNullObjectId).
    void append(OdDbObjectId entityId);
    void append(const OdDbObjectIdArray& entityIds);
    void remove(OdDbObjectId entityId);
    void clear();
    bool has(OdDbObjectId entityId) const;
    // The number of entities, erased ones included.
    unsigned numEntities() const { return static_cast<unsigned>(m_entities.size()); }
    // The entities that are not erased, in group order.
    void allEntityIds(OdDbObjectIdArray& entityIds) const;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The plain groups of the AcDbGroup subclass (before its entities).
    static std::span<const OdDbDxfField<OdDbGroup>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbGroup() = default;

private:
    std::vector<OdDbStub*> m_entities;
    OdString m_description;
    bool m_selectable = true;
    bool m_anonymous = false;
};

typedef OdSmartPtr<OdDbGroup> OdDbGroupPtr;
