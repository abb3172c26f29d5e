#pragma once

#include "kit/db/OdDbObject.h"

#include <vector>

// A record of arbitrary group-code data, kept in a dictionary. References to objects (group codes of
// the id kinds, 330 to 369) are kept as ids, so they follow their objects when handles move.
class OdDbXrecord : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbXrecord)

public:
    // A copy of the data; pLast, when given, receives its last node (null for empty data).
    OdResBufPtr rbChain(OdResBuf** pLast = nullptr, OdDbDatabase* database = nullptr) const;
    // Replaces the data with a copy of the chain. References are looked up by handle in the given
    // database (or the record's own); a handle the database does not hold stays a plain handle.
    OdResult setFromRbChain(const OdResBuf* chain, OdDbDatabase* database = nullptr);
    // Replaces the data with the nodes of a chain the caller hands over (a codec's fresh chain): the
    // nodes are kept as they are, unlinked, instead of copied.
    void takeRbChain(OdResBufPtr chain, OdDbDatabase* database = nullptr);
    // The same for nodes handed over one by one, in order (their successors are not looked at).
    void takeRbNodes(std::vector<OdResBufPtr>&& nodes, OdDbDatabase* database = nullptr);

    OdDb::DuplicateRecordCloning mergeStyle() const { return static_cast<OdDb::DuplicateRecordCloning>(m_mergeStyle); }
    void setMergeStyle(OdDb::DuplicateRecordCloning style) { m_mergeStyle = static_cast<OdUInt8>(style); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbXrecord() = default;

private:
    struct Item {
        OdResBufPtr value;
        OdDbStub* id = nullptr;
    };
    std::vector<Item> m_items;
    OdUInt8 m_mergeStyle = OdDb::kDrcIgnore;
};

typedef OdSmartPtr<OdDbXrecord> OdDbXrecordPtr;
