#pragma once

#include "kit/db/OdDbObject.h"

#include <vector>

// The draw order of the entities of one block ("ACAD_SORTENTS" in the block's extension dictionary).
// Each entity is drawn by its sort handle: the one the table gives it, else its own handle; lower
// sort handles are drawn first.
class OdDbSortentsTable : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbSortentsTable)

public:
    OdDbObjectId blockId() const { return OdDbObjectId(m_block); }
    void setBlockId(OdDbObjectId blockId) { m_block = blockId; }

    // Every entity of the block that is not erased, in draw order (entities of equal sort handles in
    // block order). The mask is accepted for callers; the table is always honoured.
    void getFullDrawOrder(OdDbObjectIdArray& ids, OdUInt8 honorSortentsMask = 0) const;
    // Sorts the given entities into draw order.
    void getRelativeDrawOrder(OdDbObjectIdArray& ids, OdUInt8 honorSortentsMask = 0) const;
    // Gives the entities the draw order of the array: the sort handles they hold now, in ascending
    // order, are handed out to them in array order.
    void setRelativeDrawOrder(const OdDbObjectIdArray& ids);
    // Draws the entities below or above all others, keeping their order among themselves.
    void moveToBottom(const OdDbObjectIdArray& ids);
    void moveToTop(const OdDbObjectIdArray& ids);

    // The sort handle of an entity, and the pairs drawing files store.
    OdDbHandle sortHandle(OdDbObjectId entityId) const;
    void setSortHandle(OdDbObjectId entityId, OdDbHandle sortHandle);
    unsigned numPairs() const { return static_cast<unsigned>(m_pairs.size()); }
    void pairAt(unsigned index, OdDbObjectId& entityId, OdDbHandle& sortHandle) const;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The plain groups of the AcDbSortentsTable subclass (before its pairs).
    static std::span<const OdDbDxfField<OdDbSortentsTable>> dxfFields();
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbSortentsTable() = default;

private:
    struct Pair {
        OdDbStub* entity;
        OdUInt64 sortHandle;
    };
    OdUInt64 keyOf(const OdDbStub* entity) const;
    std::vector<OdDbStub*> blockEntities() const;

    OdDbStub* m_block = nullptr;
    std::vector<Pair> m_pairs;
};

typedef OdSmartPtr<OdDbSortentsTable> OdDbSortentsTablePtr;
