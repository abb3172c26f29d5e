#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdStaticRxObject.h"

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
    // Replaces the data with the groups of a chain the caller hands over (a codec's fresh chain): the
    // values of nodes nobody else holds are taken over instead of copied.
    void takeRbChain(OdResBufPtr chain, OdDbDatabase* database = nullptr);
    // Groups kept by value, side by side, in order (their successors are not looked at).
    using RbValues = std::vector<OdStaticRxObject<OdResBuf>>;
    // Replaces the data with groups handed over whole (a codec's fresh groups), without a copy.
    void takeRbValues(RbValues&& values, OdDbDatabase* database = nullptr);

    OdDb::DuplicateRecordCloning mergeStyle() const { return static_cast<OdDb::DuplicateRecordCloning>(m_mergeStyle); }
    void setMergeStyle(OdDb::DuplicateRecordCloning style) { m_mergeStyle = static_cast<OdUInt8>(style); }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbXrecord() = default;

private:
    // The object a group at that place names (null for one that names none).
    OdDbStub* idAt(std::size_t at) const { return at < m_ids.size() ? m_ids[at] : nullptr; }
    // Looks up the references of the groups in the database; m_ids stays empty when none names an
    // object.
    void linkIds(OdDbDatabase* database);

    RbValues m_values;
    std::vector<OdDbStub*> m_ids;
    OdUInt8 m_mergeStyle = OdDb::kDrcIgnore;
};

typedef OdSmartPtr<OdDbXrecord> OdDbXrecordPtr;
