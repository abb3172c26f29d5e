#include "database/core/KvUndo.h"

#include "database/core/CKvSysVar.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/KvRedo.h"
#include "database/core/KvTbut.h"
#include "database/core/KvUndoData.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbSysVarUndoObject.h"
#include "database/core/TbDbUndoFiler.h"
#include "database/core/TbRxClass.h"
#include "database/core/resbuf.h"

namespace {

// Switches recording off for the scope and back on at its end.
class RecordingPause {
public:
    explicit RecordingPause(bool& recording)
        : m_recording(recording)
    {
        m_recording = false;
    }
    ~RecordingPause() { m_recording = true; }
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

private:
    bool& m_recording;
};

TbDbDatabase* publicDatabase(TbDbDatabaseImp* database)
{
    return database != nullptr ? database->database() : nullptr;
}

} // namespace

KvUndo::KvUndo(bool recording, TbDbDatabaseImp* database)
    : m_undoData(std::make_unique<KvUndoDataTempMem>())
    , m_recording(recording)
    , m_redo(std::make_unique<KvRedo>(database))
    , m_database(database)
{
}

KvUndo::~KvUndo()
{
    m_redo->redoData()->Clear();
    m_undoData->Clear();
}

void KvUndo::advanceStep()
{
    m_undoStep = m_undoStep < kLastStep ? static_cast<uint16_t>(m_undoStep + 1) : 1;
}

void KvUndo::pushChange(int kind, const TbDbObjectId& id, resbuf* data)
{
    m_redo->ClearRedoData();
    stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = kind;
    unit->objectId = id;
    unit->data = data;
    m_undoData->Push_back(unit);
}

void KvUndo::InEdit(const TbDbObjectId& id, resbuf* data)
{
    if (data == nullptr)
        return;
    m_redo->ClearRedoData();
    if (KvIdList::IsAutoEraseSaveUndoData(id)) {
        const stuUdUnit* newest = m_undoData->Back();
        if (newest != nullptr && newest->objectId == id) {
            // The older snapshot already restores the state before both changes.
            Kv::tbutRelRb(data);
            return;
        }
    }
    pushChange(kEditUnit, id, data);
}

void KvUndo::InPartialEdit(const TbDbObjectId& id, resbuf* data)
{
    if (data == nullptr)
        return;
    pushChange(kPartialEditUnit, id, data);
}

void KvUndo::InAllErase(KvIdList* list, resbuf* data, const TbRxClass* cls)
{
    m_redo->ClearRedoData();
    stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = kEraseUnit;
    unit->objectClass = cls;
    unit->data = data;
    unit->idList = list;
    m_undoData->Push_back(unit);
}

void KvUndo::InAdd(const TbDbObjectId& id)
{
    pushChange(kAddUnit, id, nullptr);
}

void KvUndo::InCmdFlag(const KvStringA& name, unsigned flags)
{
    if (!m_recording)
        return;
    advanceStep();
    stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = kCommandSeparator;
    unit->commandName = name;
    unit->commandFlags = flags;
    m_undoData->Push_back(unit);
}

void KvUndo::UndoMark()
{
    InCmdFlag(KvStringA(), 2);
}

void KvUndo::UndoCmd()
{
    if (!m_recording)
        return;
    RecordingPause pause(m_recording);
    bool undone = false;
    for (;;) {
        stuUdUnit* unit = m_undoData->Back();
        if (unit == nullptr)
            return;
        if (unit->kind == kCommandSeparator) {
            const KvStringA name = unit->commandName;
            const bool together = (unit->commandFlags & 1) != 0;
            m_undoData->Pop_back();
            if (!undone)
                continue; // a separator with nothing after it is passed over
            if (together && m_undoData->IsNearestSameCommandData(name))
                continue; // consecutive commands of this name undo together
            m_redo->RecordUndo_OutCmdFlag(name, 0);
            return;
        }
        // A unit whose object is gone is dropped; the command it belonged to still counts as
        // undone, so one undo never reaches into the command before.
        switch (unit->kind) {
        case kEditUnit:
            OutEdit(unit);
            undone = true;
            break;
        case kPartialEditUnit:
            OutPartialEdit(unit);
            undone = true;
            break;
        case kAddUnit:
            OutAdd(unit);
            undone = true;
            break;
        case kEraseUnit:
            OutAllErase(unit);
            undone = true;
            break;
        default:
            undone = false;
            break;
        }
        m_undoData->Pop_back();
    }
}

bool KvUndo::OutEdit(stuUdUnit* unit)
{
    if (unit == nullptr)
        return false;
    TbDbObjectPointer<TbDbObject> object(unit->objectId, TbDb::kForWrite, true);
    if (object.openStatus() != Kcad::eOk)
        return false;
    if (object->isKindOf(TbDbSysVarUndoObject::desc())) {
        // A system variable: the redo unit keeps the value being undone, so redo sets it again,
        // and the old value goes to this undo manager's own database.
        auto* holder = static_cast<TbDbSysVarUndoObject*>(object.object());
        TbDbUndoFiler filer(unit->data);
        holder->dwgIn(&filer);
        KvStringA name;
        resbuf* old = holder->TakeVar(name);
        TbDbDatabase* database = publicDatabase(m_database);
        if (old != nullptr && !name.IsEmpty()) {
            resbuf* current = Kv::tbutNewRb(RTSHORT);
            if (CKvSysVar::tbedGetVar(name.c_str(), current, database) == RTNORM)
                holder->SetVar(name, current);
            Kv::tbutRelRb(current);
        }
        m_redo->RecordUndo_OutEdit(holder);
        KvStringA ignored;
        Kv::tbutRelRb(holder->TakeVar(ignored));
        object.close();
        if (old != nullptr && !name.IsEmpty())
            CKvSysVar::tbedSetVar(name.c_str(), old, database);
        Kv::tbutRelRb(old);
        return true;
    }
    m_redo->RecordUndo_OutEdit(object.object());
    TbDbUndoFiler filer(unit->data);
    object->dwgIn(&filer);
    return true;
}

bool KvUndo::OutPartialEdit(stuUdUnit* unit)
{
    if (unit == nullptr)
        return false;
    TbDbObjectPointer<TbDbObject> object(unit->objectId, TbDb::kForWrite, true);
    if (object.openStatus() != Kcad::eOk)
        return false;
    if (!m_redo->isRedoing())
        m_redo->RecordUndo_OutEdit(object.object());
    TbDbUndoFiler filer(unit->data);
    // Each step of the chain starts with a text node naming the class whose part follows.
    while (const resbuf* node = filer.readResbuf()) {
        TbRxClass* cls = node->restype == RTSTR && node->value.rstring != nullptr
            ? Kv::ClassDictionaryAt(KvStringA(node->value.rstring))
            : nullptr;
        object->applyPartialUndo(&filer, cls);
    }
    return true;
}

bool KvUndo::OutAdd(stuUdUnit* unit)
{
    if (unit == nullptr)
        return false;
    TbDbObjectPointer<TbDbObject> object(unit->objectId, TbDb::kForWrite, true);
    if (object.openStatus() != Kcad::eOk)
        return false;
    m_redo->RecordUndo_OutAdd(object.object());
    object->erase(true);
    return true;
}

bool KvUndo::OutAllErase(stuUdUnit* unit)
{
    if (unit == nullptr || unit->objectClass == nullptr)
        return false;
    TbRxObject* made = unit->objectClass->create();
    if (made == nullptr)
        return false;
    if (!made->isKindOf(TbDbObject::desc())) {
        delete made;
        return false;
    }
    auto* object = static_cast<TbDbObject*>(made);
    TbDbUndoFiler filer(unit->data);
    object->dwgIn(&filer);
    TbDbDatabase* database = publicDatabase(m_database);
    TbDbObjectId id;
    if (database == nullptr || database->addTbDbObject(id, object, unit->idList) != Kcad::eOk) {
        delete object;
        return false;
    }
    KvIdList::SetCanEraseFlag(id, true);
    object->close();
    return true;
}

void KvUndo::RedoCmd()
{
    if (!m_recording)
        return;
    advanceStep();
    m_redo->RedoCmd();
}

void KvUndo::PopData()
{
    if (!m_recording)
        return;
    m_redo->ClearRedoData();
    m_undoData->Pop_back();
}

void KvUndo::Clear()
{
    m_redo->ClearRedoData();
    m_undoData->Clear();
}

void KvUndo::EnableRecordUndo(bool on)
{
    if (on == m_recording)
        return;
    Clear();
    m_recording = on;
}

void KvUndo::DoUndoCmdFlagIndexAddOne()
{
    if (m_recording)
        advanceStep();
}

void KvUndo::UndoCmdFlagIndexAddOne()
{
    DoUndoCmdFlagIndexAddOne();
}

bool KvUndo::UndoDataIsEmpty() const
{
    return m_undoData->IsEmpty();
}

bool KvUndo::RedoDataIsEmpty() const
{
    return m_redo->IsEmpty();
}

CNoRecordUndoManager::CNoRecordUndoManager(KvUndo* undo, bool clear)
    : m_undo(undo)
    , m_saved(undo != nullptr && undo->m_recording)
{
    if (undo == nullptr)
        return;
    if (clear)
        undo->Clear();
    undo->m_recording = false;
}

CNoRecordUndoManager::~CNoRecordUndoManager()
{
    if (m_undo != nullptr)
        m_undo->m_recording = m_saved;
}
