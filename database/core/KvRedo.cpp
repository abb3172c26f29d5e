#include "database/core/KvRedo.h"

#include "database/core/CKvSysVar.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/KvUndoData.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbSysVarUndoObject.h"
#include "database/core/TbDbUndoFiler.h"
#include "database/core/resbuf.h"

namespace {

// Sets a flag for the scope and clears it at its end.
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

KvRedo::KvRedo(TbDbDatabaseImp* database)
    : m_redoData(std::make_unique<KvUndoDataTempFile>())
    , m_database(database)
{
}

KvRedo::~KvRedo() = default;

void KvRedo::ClearRedoData()
{
    if (m_redoing)
        return;
    CNodifyRedoStatusModifyEvent notify(this);
    m_redoData->Clear();
}

bool KvRedo::IsEmpty() const
{
    return m_redoData->IsEmpty();
}

void KvRedo::NodifyStatusModifyEvent(bool empty)
{
    (void)empty;
    if (m_database != nullptr && m_database->SysVar() != nullptr)
        m_database->SysVar()->FireHeaderSysVarChanged("REDOSTATUS", true);
}

void KvRedo::RecordUnit(KvUndo::stuUdUnit* unit)
{
    if (m_redoing) {
        KvUndoData::ReleaseData(unit);
        return;
    }
    CNodifyRedoStatusModifyEvent notify(this);
    m_redoData->Push_back(unit);
}

void KvRedo::RecordUndo_OutEdit(TbDbObject* object)
{
    if (m_redoing || object == nullptr)
        return;
    TbDbUndoFiler filer;
    object->dwgOut(&filer);
    KvUndo::stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = KvUndo::kEditUnit;
    unit->objectId = object->objectId();
    unit->data = filer.ReleaseUndoData();
    RecordUnit(unit);
}

void KvRedo::RecordUndo_OutPartialEdit(TbDbObject* object)
{
    RecordUndo_OutEdit(object);
}

void KvRedo::RecordUndo_OutAdd(TbDbObject* object)
{
    if (m_redoing || object == nullptr)
        return;
    KvUndo::stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = KvUndo::kAddUnit;
    unit->objectId = object->objectId();
    RecordUnit(unit);
}

void KvRedo::RecordUndo_OutCmdFlag(const KvStringA& name, unsigned flags)
{
    if (m_redoing)
        return;
    KvUndo::stuUdUnit* unit = KvUndoData::AllocateData();
    unit->kind = KvUndo::kCommandSeparator;
    unit->commandName = name;
    unit->commandFlags = flags;
    RecordUnit(unit);
}

bool KvRedo::OutEdit(KvUndo::stuUdUnit* unit) const
{
    if (unit == nullptr)
        return false;
    TbDbObjectPointer<TbDbObject> object(unit->objectId, TbDb::kForWrite, true);
    if (object.openStatus() != Kcad::eOk)
        return false;
    TbDbUndoFiler filer(unit->data);
    object->dwgIn(&filer);
    if (!object->isKindOf(TbDbSysVarUndoObject::desc()))
        return true;
    // A system variable is set again once its holder is closed, so that setting it records its
    // own undo unit in this database.
    KvStringA name;
    resbuf* value = static_cast<TbDbSysVarUndoObject*>(object.object())->TakeVar(name);
    object.close();
    if (value != nullptr && !name.IsEmpty())
        CKvSysVar::tbedSetVar(name.c_str(), value, m_database != nullptr ? m_database->database() : nullptr);
    Kv::tbutRelRb(value);
    return true;
}

bool KvRedo::OutAdd(KvUndo::stuUdUnit* unit) const
{
    if (unit == nullptr)
        return false;
    TbDbObjectPointer<TbDbObject> object(unit->objectId, TbDb::kForWrite, true);
    if (object.openStatus() != Kcad::eOk)
        return false;
    object->erase(false);
    return true;
}

void KvRedo::RedoCmd()
{
    FlagScope redoing(m_redoing);
    CNodifyRedoStatusModifyEvent notify(this);
    bool first = true;
    for (;;) {
        KvUndo::stuUdUnit* unit = m_redoData->Back();
        if (unit == nullptr)
            return;
        if (unit->kind == KvUndo::kCommandSeparator) {
            if (!first)
                return; // the separator stays for the next redo
            m_redoData->Pop_back();
        } else {
            if (unit->kind == KvUndo::kEditUnit || unit->kind == KvUndo::kPartialEditUnit)
                OutEdit(unit);
            else if (unit->kind == KvUndo::kAddUnit)
                OutAdd(unit);
            m_redoData->Pop_back();
        }
        first = false;
    }
}

CNodifyRedoStatusModifyEvent::CNodifyRedoStatusModifyEvent(KvRedo* redo)
    : m_redo(redo)
    , m_wasEmpty(redo == nullptr || redo->IsEmpty())
{
}

CNodifyRedoStatusModifyEvent::~CNodifyRedoStatusModifyEvent()
{
    if (m_redo == nullptr)
        return;
    const bool empty = m_redo->IsEmpty();
    if (empty != m_wasEmpty)
        m_redo->NodifyStatusModifyEvent(empty);
}
