#include "database/core/KvIdList.h"

#include "database/core/ArxData.h"
#include "database/core/KvIdListDeleteDataManager.h"
#include "database/core/KvIdListIterator.h"
#include "database/core/KvIdRecordTable.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObject.h"
#include "database/core/TbDbObjectImp.h"
#include "database/core/TbDbUndoFiler.h"

#include <cstring>
#include <vector>

KvIdList::KvIdList() = default;

KvIdList::~KvIdList()
{
    // Each record leaves the list before its object is deleted, so an object's destructor sees a
    // consistent list and its own id as dead.
    while (m_head != nullptr) {
        stuId* record = m_head;
        m_head = record->next;
        if (m_head != nullptr)
            m_head->back = &m_head;
        record->next = nullptr;
        record->back = nullptr;
        record->openStatus = kOpenForRead;
        TbDbObject* object = record->object;
        record->object = nullptr;
        if (object != nullptr && (record->flags & kDatabase) == 0)
            delete object;
        DropUndoFiler(record);
        if (auto* live = ArxData::Instance()->liveIdRecords)
            live->erase(record);
        KvIdRecordTable::Instance()->Forget(record->word);
        delete record;
    }
}

Kcad::ErrorStatus KvIdList::acebAddTbDbObject(
    TbDbObjectId& id, TbDbObject* obj, TbDbHandleTable* handles, TbDbHandle* handle, long long* idOut)
{
    // An object held by a live record already would end up owned twice.
    if (obj == nullptr || obj->objectId().isValid())
        return Kcad::eInvalidInput;
    stuId* record = NewId();
    id = StuIdToId(record);
    record->object = obj;
    record->flags |= kNewlyAdded;
    obj->getImp()->setObjectId(id);
    LinkAtHead(record);
    if (handles != nullptr && handle != nullptr) {
        // A null or taken handle is replaced by a new one. Below the counter threshold a new handle
        // may be taken as well (a reader may have lowered the counter): allocate until one is free,
        // so no two objects ever share a handle.
        if (handle->isNull() || !handles->Add(*handle, id)) {
            uint64_t fresh = 0;
            do
                fresh = handles->AllocHandle();
            while (fresh != 0 && !handles->Add(TbDbHandle(fresh), id));
            if (fresh != 0)
                *handle = TbDbHandle(fresh);
        }
        obj->getImp()->setAcDbHandle(*handle);
    }
    if (idOut != nullptr)
        *idOut = id.asOldId();
    TbDbObject* opened = nullptr;
    return tbdbOpenTbDbObject(opened, id, TbDb::kForWrite, false);
}

KvIdListIterator* KvIdList::GetIterator() const
{
    return new KvIdListIterator(this);
}

Kcad::ErrorStatus KvIdList::tbdbOpenTbDbObject(
    TbDbObject*& obj, const TbDbObjectId& id, TbDb::OpenMode mode, bool openErased)
{
    stuId* record = IdToSutId(id);
    if (record == nullptr || record->back == nullptr || record->object == nullptr)
        return Kcad::eOpenNullOrDeadId;
    if ((record->flags & kErased) != 0 && !openErased)
        return Kcad::eWasErased;
    if (record->openStatus == kOpenForWrite)
        return Kcad::eWasOpenForWrite;
    if (mode == TbDb::kForRead) {
        record->openStatus = kOpenForRead;
    } else if (mode == TbDb::kForWrite) {
        record->openStatus = kOpenForWrite;
        GiveUndoFiler(record);
    } else {
        return Kcad::eInvalidInput;
    }
    obj = record->object;
    obj->getImp()->setObjectId(id);
    return Kcad::eOk;
}

Kcad::ErrorStatus KvIdList::tbdbCloseTbDbObject(TbDbObject* obj, TbDbDatabase* db, KvIdList* list)
{
    if (obj == nullptr)
        return Kcad::eCloseNullOrDeadId;
    const TbDbObjectId id = obj->objectId();
    stuId* record = IdToSutId(id);
    if (record == nullptr || record->back == nullptr)
        return Kcad::eCloseNullOrDeadId;
    if (record->openStatus == kClosed)
        return Kcad::eOk;

    if (record->openStatus == kOpenForWrite) {
        // The undo unit of this open: an add, an edit with the snapshot taken before the first
        // change, or the final erase. An object added and erased in one open records nothing.
        if (db == nullptr)
            db = obj->database();
        KvUndo* undo = db != nullptr ? db->undoController() : nullptr;
        const bool recording = undo != nullptr && undo->isRecording();
        const bool erased = (record->flags & kErased) != 0;
        const bool added = (record->flags & kNewlyAdded) != 0;
        auto snapshot
            = [record]() { return record->undoFiler != nullptr ? record->undoFiler->ReleaseUndoData() : nullptr; };
        if (erased && (record->flags & kDeleteOnClose) != 0 && list != nullptr) {
            if (recording && !added)
                undo->InAllErase(list, snapshot(), obj->isA());
            // Final erase: the record dies and the object goes with it.
            record->flags &= static_cast<uint16_t>(~kValidGeomExtent);
            DropUndoFiler(record);
            TbDbObject* object = record->object;
            Unlink(record);
            MakeDead(record);
            delete object;
            return Kcad::eOk;
        }
        if (recording) {
            if (!erased && added)
                undo->InAdd(id);
            else if (!added)
                undo->InEdit(id, snapshot());
        }
    }

    if (record->openStatus == kOpenForWrite)
        record->flags &= static_cast<uint16_t>(~kValidGeomExtent);
    DropUndoFiler(record);
    record->flags &= static_cast<uint16_t>(~(kModified | kNewlyAdded));
    record->openStatus = kClosed;
    return Kcad::eOk;
}

Kcad::ErrorStatus KvIdList::tbdbUpgradeOpen(const TbDbObject* obj)
{
    if (obj == nullptr)
        return Kcad::eInvalidInput;
    const TbDbObjectId id = obj->objectId();
    stuId* record = IdToSutId(id);
    if (id.isNull() || record == nullptr)
        return Kcad::eInvalidInput;
    if ((record->flags & kErased) != 0)
        return Kcad::eWasErased;
    if (record->openStatus == kOpenForWrite)
        return Kcad::eWasOpenForWrite;
    record->openStatus = kOpenForWrite;
    GiveUndoFiler(record);
    return Kcad::eOk;
}

Kcad::ErrorStatus KvIdList::tbdbDowngradeOpen(const TbDbObject* obj)
{
    stuId* record = obj != nullptr ? IdToSutId(obj->objectId()) : nullptr;
    if (record == nullptr || (record->flags & kErased) != 0)
        return Kcad::eWasErased;
    if (record->openStatus != kOpenForWrite)
        return Kcad::eNotOpenForWrite;
    record->openStatus = kOpenForRead;
    return Kcad::eOk;
}

KvIdList::OpenStatus KvIdList::tbdbObjectOpenStatus(const TbDbObjectId& id)
{
    const stuId* record = IdToSutId(id);
    return record != nullptr ? static_cast<OpenStatus>(record->openStatus) : kClosed;
}

int KvIdList::isAddOrEraseForTbDbObject(const TbDbObjectId& id)
{
    const stuId* record = IdToSutId(id);
    if (record == nullptr)
        return 0;
    if ((record->flags & kErased) != 0)
        return 1;
    if ((record->flags & kNewlyAdded) != 0)
        return 2;
    return 0;
}

KvIdList::stuId* KvIdList::NewId()
{
    stuId* record = nullptr;
    if (KvIdListDeleteDataManager* pool = ArxData::Instance()->idRecordPool)
        record = pool->Take();
    if (record == nullptr)
        record = new stuId;
    std::memset(record, 0, sizeof(stuId));
    record->word = KvIdRecordTable::Instance()->Add(record);
    return record;
}

void KvIdList::DeleteId(TbDbObjectId& id)
{
    stuId* record = IdToSutId(id);
    if (record != nullptr) {
        Unlink(record);
        MakeDead(record);
    }
    id.setNull();
}

void KvIdList::DeleteIdMem(stuId*& record)
{
    if (record != nullptr) {
        // A record still linked is taken out too: a list must never lead through a dead record.
        Unlink(record);
        MakeDead(record);
    }
    record = nullptr;
}

TbDbObject* KvIdList::IdToObject(const TbDbObjectId& id)
{
    const stuId* record = IdToSutId(id);
    return record != nullptr ? record->object : nullptr;
}

TbDbUndoFiler* KvIdList::UndoDwgFiler(const TbDbObjectId& id)
{
    const stuId* record = IdToSutId(id);
    return record != nullptr ? record->undoFiler : nullptr;
}

KvIdList::stuId* KvIdList::IdToSutId(const TbDbObjectId& id)
{
    return KvIdRecordTable::Instance()->Find(id.m_id);
}

TbDbObjectId KvIdList::StuIdToId(const stuId* record)
{
    TbDbObjectId id;
    if (record != nullptr)
        id.m_id = record->word;
    return id;
}

bool KvIdList::IsValidId(const TbDbObjectId& id)
{
    const stuId* record = IdToSutId(id);
    return record != nullptr && record->back != nullptr;
}

void KvIdList::SetHandle(const TbDbObjectId& id, TbDbHandle& handle)
{
    if (TbDbObject* object = IdToObject(id))
        object->getImp()->setAcDbHandle(handle);
}

TbDbObject* KvIdList::IdToObjectForFastRead(const TbDbObjectId& id, OpenStatus& saved)
{
    stuId* record = IdToSutId(id);
    if (record == nullptr || record->object == nullptr)
        return nullptr;
    saved = static_cast<OpenStatus>(record->openStatus);
    record->openStatus = kOpenForRead;
    return record->object;
}

void KvIdList::CloseObjectForFastRead(const TbDbObjectId& id, OpenStatus saved)
{
    if (stuId* record = IdToSutId(id))
        record->openStatus = saved;
}

TbDbObject* KvIdList::BeginWirite(const TbDbObjectId& id)
{
    stuId* record = IdToSutId(id);
    if (record == nullptr || record->back == nullptr)
        return nullptr;
    record->flags |= kDirectWrite;
    return record->object;
}

void KvIdList::EndWirite(const TbDbObjectId& id)
{
    SetFlag(id, kDirectWrite, false);
}

bool KvIdList::GetFlag(const TbDbObjectId& id, uint16_t flag)
{
    const stuId* record = IdToSutId(id);
    return record != nullptr && (record->flags & flag) != 0;
}

uint16_t KvIdList::SetFlag(const TbDbObjectId& id, uint16_t flag, bool on)
{
    stuId* record = IdToSutId(id);
    if (record == nullptr)
        return 0;
    const uint16_t previous = record->flags;
    if (on)
        record->flags |= flag;
    else
        record->flags &= static_cast<uint16_t>(~flag);
    return previous;
}

bool KvIdList::IsEraseFlag(const TbDbObjectId& id)
{
    const stuId* record = IdToSutId(id);
    return record == nullptr || (record->flags & kErased) != 0;
}

void KvIdList::SetEraseFlag(const TbDbObjectId& id, bool on)
{
    SetFlag(id, kErased, on);
}

bool KvIdList::IsCanEraseFlag(const TbDbObjectId& id)
{
    return GetFlag(id, kDeleteOnClose);
}

void KvIdList::SetCanEraseFlag(const TbDbObjectId& id, bool on)
{
    SetFlag(id, kDeleteOnClose, on);
}

bool KvIdList::IsSS(const TbDbObjectId& id)
{
    return GetFlag(id, kInSelectionSet);
}

void KvIdList::SetSS(const TbDbObjectId& id, bool on)
{
    SetFlag(id, kInSelectionSet, on);
}

bool KvIdList::IsValidGeomExtent(const TbDbObjectId& id)
{
    return GetFlag(id, kValidGeomExtent);
}

void KvIdList::SeValidGeomExtent(const TbDbObjectId& id, bool valid)
{
    SetFlag(id, kValidGeomExtent, valid);
}

void KvIdList::SetIsNoAutoEraseSaveUndoData(const TbDbObjectId& id)
{
    SetFlag(id, kNoAutoEraseUndoData, true);
}

bool KvIdList::IsAutoEraseSaveUndoData(const TbDbObjectId& id)
{
    return !GetFlag(id, kNoAutoEraseUndoData);
}

void KvIdList::SetDatabaseFlag(const TbDbObjectId& id)
{
    SetFlag(id, kDatabase, true);
}

void KvIdList::ReverseNewest(const stuId* since)
{
    std::vector<stuId*> added;
    for (stuId* record = m_head; record != nullptr && record != since; record = record->next)
        added.push_back(record);
    if (added.size() < 2)
        return;
    stuId* rest = added.back()->next;
    stuId** link = &m_head;
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        *link = *it;
        (*it)->back = link;
        link = &(*it)->next;
    }
    *link = rest;
    if (rest != nullptr)
        rest->back = link;
}

void KvIdList::LinkAtHead(stuId* record)
{
    record->next = m_head;
    if (m_head != nullptr)
        m_head->back = &record->next;
    record->back = &m_head;
    m_head = record;
}

void KvIdList::Unlink(stuId* record)
{
    if (record->back == nullptr)
        return;
    *record->back = record->next;
    if (record->next != nullptr)
        record->next->back = record->back;
    record->next = nullptr;
    record->back = nullptr;
}

void KvIdList::MakeDead(stuId* record)
{
    record->back = nullptr;
    record->object = nullptr;
    record->flags |= kErased;
    if (auto* live = ArxData::Instance()->liveIdRecords)
        live->erase(record);
}

void KvIdList::GiveUndoFiler(stuId* record)
{
    // A downgraded open keeps its filer (and the snapshot in it) until close: reuse it.
    if (record->undoFiler == nullptr)
        record->undoFiler = new TbDbUndoFiler();
}

void KvIdList::DropUndoFiler(stuId* record)
{
    delete record->undoFiler;
    record->undoFiler = nullptr;
}
