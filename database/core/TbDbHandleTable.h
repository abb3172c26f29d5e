#pragma once

#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvDenseMap.h"

#include <cstdint>
#include <vector>

// The handles of one database: which object has which handle, and the allocator of new ones.
// Below 10,000,000 new handles come from a counter (Add of a larger handle pushes it up); the first
// allocation, and one that meets a taken handle above 10,000,000, continue after the largest handle
// in the table.
//
// A drawing numbers its objects nearly densely: the table is a KvDenseMap, about 8 bytes a handle.
class TbDbHandleTable {
public:
    TbDbHandleTable();
    virtual ~TbDbHandleTable();
    TbDbHandleTable(const TbDbHandleTable&) = delete;
    TbDbHandleTable& operator=(const TbDbHandleTable&) = delete;

    // The counter becomes 300; later ordinary handles start above it.
    void DatabaseInit();
    void GetCurrentMaxHandle(uint64_t& out) const { out = m_currentMaxHandle; }
    void SetCurrentMaxHandle(uint64_t value) { m_currentMaxHandle = value; }
    // A new handle, not yet entered; below the threshold it may be taken (Add then fails).
    uint64_t AllocHandle();
    // Enters the handle for id. False for handle 0 and for a taken handle (the first object keeps
    // it). The reserved handle 0x00FFFFFFFFFFFFF0 answers true without being entered.
    bool Add(const TbDbHandle& handle, const TbDbObjectId& id);
    // Whether an object took the reserved handle (and has not given it back through Erase).
    bool IsReservedHandleGiven() const { return m_reservedGiven; }
    // The id entered for the handle, or the null id.
    TbDbObjectId GetId(const TbDbHandle& handle) const;
    // The handles entered, in rising order.
    std::vector<TbDbHandle> Handles() const;
    // Removes the handle when entered; the counter stays.
    void Erase(const TbDbHandle& handle);
    // Makes room at once for the handles up to largest, about count of them to come (a reading
    // conversion knows both from its source): no room is wasted on doublings.
    void ReserveUpTo(uint64_t largest, uint64_t count) { m_entries.ReserveUpTo(largest, count); }

    static constexpr uint64_t kReservedHandle = 0x00FFFFFFFFFFFFF0ULL;
    static constexpr uint64_t kCounterThreshold = 10000000ULL;

    // Handles of the standard objects of a new drawing.
    static const TbDbHandle kTextStyleTableHandle;
    static const TbDbHandle kLinetypeTableHandle;
    static const TbDbHandle kLayerTableHandle;
    static const TbDbHandle kBlockTableHandle;
    static const TbDbHandle kViewportTableHandle;
    static const TbDbHandle kRegAppTableHandle;
    static const TbDbHandle kTBDB_MODEL_SPACEHandle;
    static const TbDbHandle kViewportTabRecActiveHandle;
    static const TbDbHandle kLayoutDictionaryHandle;
    static const TbDbHandle kModelLayoutNameHandle;
    static const TbDbHandle kGroupDictionaryNameHandle;
    static const TbDbHandle kMStyleDictionaryNameHandle;
    static const TbDbHandle kUndoObjectNameHandle;
    static const TbDbHandle kTextStyleTableRecord_StandardNameHandle;
    static const TbDbHandle kLinetypeTableRecord_RealLineNameHandle;
    static const TbDbHandle kLayerTableRecord_0Handle;
    static const TbDbHandle kLinetypeTableRecord_ByBlockNameHandle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO02W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO04W100Handle;
    static const TbDbHandle kDimStyleTableRecord_StandardHandle;
    static const TbDbHandle kDimStyleTableHandle;
    static const TbDbHandle kNamedObjectsDictionaryHandle;
    // Nothing creates a material dictionary; 0x18 is also the first ordinary handle of a new drawing.
    static const TbDbHandle kMaterialDictionaryHandle;
    static const TbDbHandle kLinetypeTableRecord_ByLayerNameHandle;
    // Library linetypes; none of them is created by the system.
    static const TbDbHandle kLinetypeTableRecord_BORDERHandle;
    static const TbDbHandle kLinetypeTableRecord_BORDER2Handle;
    static const TbDbHandle kLinetypeTableRecord_BORDERX2Handle;
    static const TbDbHandle kLinetypeTableRecord_CENTERHandle;
    static const TbDbHandle kLinetypeTableRecord_CENTER2Handle;
    static const TbDbHandle kLinetypeTableRecord_CENTERX2Handle;
    static const TbDbHandle kLinetypeTableRecord_DASHDOTHandle;
    static const TbDbHandle kLinetypeTableRecord_DASHDOT2Handle;
    static const TbDbHandle kLinetypeTableRecord_DASHDOTX2Handle;
    static const TbDbHandle kLinetypeTableRecord_DASHEDHandle;
    static const TbDbHandle kLinetypeTableRecord_DASHED2Handle;
    static const TbDbHandle kLinetypeTableRecord_DASHEDX2Handle;
    static const TbDbHandle kLinetypeTableRecord_DIVIDEHandle;
    static const TbDbHandle kLinetypeTableRecord_DIVIDE2Handle;
    static const TbDbHandle kLinetypeTableRecord_DIVIDEX2Handle;
    static const TbDbHandle kLinetypeTableRecord_DOTHandle;
    static const TbDbHandle kLinetypeTableRecord_DOT2Handle;
    static const TbDbHandle kLinetypeTableRecord_DOTX2Handle;
    static const TbDbHandle kLinetypeTableRecord_HIDDENHandle;
    static const TbDbHandle kLinetypeTableRecord_HIDDEN2Handle;
    static const TbDbHandle kLinetypeTableRecord_HIDDENX2Handle;
    static const TbDbHandle kLinetypeTableRecord_PHANTOMHandle;
    static const TbDbHandle kLinetypeTableRecord_PHANTOM2Handle;
    static const TbDbHandle kLinetypeTableRecord_PHANTOMX2Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO03W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO05W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO06W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO07W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO08W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO09W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO10W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO11W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO12W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO13W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO14W100Handle;
    static const TbDbHandle kLinetypeTableRecord_ACAD_ISO15W100Handle;
    static const TbDbHandle kLinetypeTableRecord_HOT_WATER_Handle;
    static const TbDbHandle kLinetypeTableRecord_FENCELINE1Handle;

private:
    KvDenseMap<TbDbObjectId> m_entries;
    uint64_t m_currentMaxHandle = 1;
    bool m_resyncPending = true;
    bool m_reservedGiven = false;
};

// An empty class kept for the runtime's table of process-wide singletons.
class TbDbIdIndexTable {
public:
    virtual ~TbDbIdIndexTable();
};
