#pragma once

#include "foundation/KvStringA.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdSmartPtr.h"

#include <set>

class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbEntity;

// Finds the block records of a kit database that hold tz entities (proxies of the other
// application's custom objects, whose DXF names begin with "TCH_"), directly or through block
// references at any depth, and for the tz split deletes everything else.
//
// A record is a tz block record when it holds a tz entity or a reference to a tz block record. The
// search follows block references without end on no drawing: a record met again while its own
// references are being followed adds nothing, so a block that refers to itself, or A -> B -> A,
// is a tz block record only when one of them holds a tz entity.
class KvTzFileDeleteExceptTzEntity {
public:
    // The database is not owned.
    explicit KvTzFileDeleteExceptTzEntity(OdDbDatabase* database);

    // The search, then the deletion of everything that neither is nor leads to a tz entity, with
    // the database's loading flag set. False when a kit error interrupts it.
    bool Do();
    // The search: fills the tz block records, the tz layouts and the has-tz flag.
    void InitAllHaveTzEntityBlkRecord();
    // Whether a block record is a tz block record; the answer does not add it to the set.
    bool isHaveTzEntityBlkRecordCall(OdSmartPtr<OdDbBlockTableRecord>& record);
    // A proxy entity whose original DXF name is longer than "TCH_" and begins with it (case
    // matters).
    static bool isTzEntity(OdSmartPtr<OdDbEntity>& entity);
    // Whether an unused block record may be deleted: every record except those whose name is longer
    // than a kept prefix and begins with it, ignoring case.
    bool IsDeleteBlockRecord(OdSmartPtr<OdDbBlockTableRecord>& record);
    // Keeps the layouts and the tz block records with only their tz entities and their references
    // to tz block records, and erases the other block records unless kept by name.
    void DeleteUnusedBlkRecord();

    bool isHaveTzEntity() const { return m_haveTzEntity; }
    const std::set<OdDbObjectId>& TzBlockRecords() const { return m_tzBlkRecords; }
    // The layout block records (model space and the paper spaces) among the tz block records.
    const std::set<OdDbObjectId>& TzLayouts() const { return m_tzLayouts; }

private:
    OdDbDatabase* m_database;
    std::set<OdDbObjectId> m_tzBlkRecords;
    std::set<KvStringA> m_keptPrefixes;
    bool m_haveTzEntity = false;
    std::set<OdDbObjectId> m_tzLayouts;
    // Records whose references were followed to the end without reaching a tz block record: no
    // later question walks them again.
    std::set<OdDbObjectId> m_noTzBlkRecords;
};
