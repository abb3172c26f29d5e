#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"

#include <cstdint>

class KvIdListIterator;
class TbDbDatabase;
class TbDbHandle;
class TbDbHandleTable;
class TbDbObject;
class TbDbUndoFiler;

// One id record: the object behind an id, its open status, flags and the undo filer of the current
// write open. next comes first, so the address of a record's next field is the record itself.
struct KvIdListRecord {
    KvIdListRecord* next;
    // The pointer that points to this record (the list head or the previous record's next);
    // null once the record has left its list: the record is then dead.
    KvIdListRecord** back;
    TbDbObject* object;
    TbDbUndoFiler* undoFiler;
    uint16_t flags;
    uint8_t openStatus;
    // The id word naming this record.
    int64_t word;
};

// The id records of one database or of one block table record, newest first. The list owns its
// records and through them its objects: destroying it deletes both (except the database object
// itself, whose record carries kDatabase). Records that leave the list stay allocated as dead
// records, so stale ids stay testable.
class KvIdList {
public:
    using stuId = KvIdListRecord;

    enum Flag : uint16_t {
        kErased = 0x0001,
        kDeleteOnClose = 0x0002,
        kNewlyAdded = 0x0004,
        kInSelectionSet = 0x0020,
        kValidGeomExtent = 0x0040,
        kHighlightChanged = 0x0080,
        kHighlighted = 0x0100,
        kDirectWrite = 0x0200,
        kNoAutoEraseUndoData = 0x0400,
        kModified = 0x0800,
        kDatabase = 0x1000,
        kGraphicsUpdateDisabled = 0x2000,
        kUpdateGraphicsOnClose = 0x4000,
        kQueuedForDisplay = 0x8000,
    };

    enum OpenStatus : uint8_t {
        kClosed = 0,
        kOpenForWrite = 1,
        kOpenForRead = 2,
    };

    KvIdList();
    // Deletes every object still in the list (not the database object) and frees the records.
    virtual ~KvIdList();
    KvIdList(const KvIdList&) = delete;
    KvIdList& operator=(const KvIdList&) = delete;

    // Gives obj a new id record at the head of this list and answers it open for write with
    // kNewlyAdded set. 3 for a null object or one that already has a live record. With a handle
    // table and a handle, the object gets *handle when it is free, else a new handle written back
    // into *handle.
    Kcad::ErrorStatus acebAddTbDbObject(
        TbDbObjectId& id, TbDbObject* obj, TbDbHandleTable* handles, TbDbHandle* handle, long long* idOut);

    // A new iterator positioned before the head record, owned by the caller.
    KvIdListIterator* GetIterator() const;
    stuId* Head() const { return m_head; }
    // Reverses the order of the records linked in front of since (the head before they were
    // added; null for every record): the first of them added becomes the newest. A reader that
    // adds objects oldest last uses it to keep the order it read them in.
    void ReverseNewest(const stuId* since);

    // Opens the object of id. 16 for a null or dead id, 80 for an erased object unless openErased,
    // 83 when it is open for write, 3 for a mode other than read or write; obj is then unchanged.
    static Kcad::ErrorStatus tbdbOpenTbDbObject(
        TbDbObject*& obj, const TbDbObjectId& id, TbDb::OpenMode mode, bool openErased);
    // The id-list part of closing: ends a read or write open. With list given, an erased object
    // marked kDeleteOnClose and open for write is deleted and its record dies.
    static Kcad::ErrorStatus tbdbCloseTbDbObject(TbDbObject* obj, TbDbDatabase* db, KvIdList* list);
    static Kcad::ErrorStatus tbdbUpgradeOpen(const TbDbObject* obj);
    static Kcad::ErrorStatus tbdbDowngradeOpen(const TbDbObject* obj);
    // The open status (closed for an id that names no record).
    static OpenStatus tbdbObjectOpenStatus(const TbDbObjectId& id);
    // 1 when the object is erased, else 2 when it was added in this open, else 0.
    static int isAddOrEraseForTbDbObject(const TbDbObjectId& id);

    // A new zero-filled record with its own id word, taken from the record pool when it holds one.
    static stuId* NewId();
    // Takes the record out of its list and leaves it dead (no object, erased); the object is not
    // deleted. The caller's id becomes null.
    static void DeleteId(TbDbObjectId& id);
    // Leaves the record dead as DeleteId does (a record that is still linked leaves its list too);
    // the caller's pointer becomes null.
    static void DeleteIdMem(stuId*& record);

    static TbDbObject* IdToObject(const TbDbObjectId& id);
    static TbDbUndoFiler* UndoDwgFiler(const TbDbObjectId& id);
    // The record an id names, or null.
    static stuId* IdToSutId(const TbDbObjectId& id);
    static TbDbObjectId StuIdToId(const stuId* record);
    static bool IsValidId(const TbDbObjectId& id);
    // Sets the object's handle when the id is not null and the record holds an object.
    static void SetHandle(const TbDbObjectId& id, TbDbHandle& handle);

    // The object read without the open protocol: its status is saved into saved and set to read.
    static TbDbObject* IdToObjectForFastRead(const TbDbObjectId& id, OpenStatus& saved);
    static void CloseObjectForFastRead(const TbDbObjectId& id, OpenStatus saved);
    // Marks a direct write (write checks skipped) and answers the object; null for an invalid id.
    static TbDbObject* BeginWirite(const TbDbObjectId& id);
    static void EndWirite(const TbDbObjectId& id);

    // Flags of a record; a null id (or one naming no record) reads false and writes nothing.
    static bool GetFlag(const TbDbObjectId& id, uint16_t flag);
    // Sets or clears flag and answers the flags as they were.
    static uint16_t SetFlag(const TbDbObjectId& id, uint16_t flag, bool on);
    // True also for a null id.
    static bool IsEraseFlag(const TbDbObjectId& id);
    static void SetEraseFlag(const TbDbObjectId& id, bool on);
    static bool IsCanEraseFlag(const TbDbObjectId& id);
    static void SetCanEraseFlag(const TbDbObjectId& id, bool on);
    static bool IsSS(const TbDbObjectId& id);
    static void SetSS(const TbDbObjectId& id, bool on);
    static bool IsValidGeomExtent(const TbDbObjectId& id);
    static void SeValidGeomExtent(const TbDbObjectId& id, bool valid);
    static void SetIsNoAutoEraseSaveUndoData(const TbDbObjectId& id);
    static bool IsAutoEraseSaveUndoData(const TbDbObjectId& id);
    static void SetDatabaseFlag(const TbDbObjectId& id);

private:
    // Links a record in front of the head.
    void LinkAtHead(stuId* record);
    // Takes a record out of whatever list holds it.
    static void Unlink(stuId* record);
    // Leaves a record dead: no list, no object, erased; it drops out of the live-record set.
    static void MakeDead(stuId* record);
    // Gives a record opened for write its undo filer, unless it still holds one.
    static void GiveUndoFiler(stuId* record);
    // Deletes the undo filer of the current write open, if any.
    static void DropUndoFiler(stuId* record);

    stuId* m_head = nullptr;
};
