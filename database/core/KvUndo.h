#pragma once

#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"

#include <cstdint>
#include <memory>

class KvIdList;
class KvRedo;
class KvUndoDataTempMem;
class TbDbDatabaseImp;
class TbDbObject;
class TbRxClass;
struct resbuf;

// The undo manager of one database. Closing objects hand it units while recording is on: edits
// with the snapshot taken before the first change, partial edits, final erases and adds; command
// separators divide the commands. UndoCmd undoes back to the previous separator and records what
// it undid in the redo store; RedoCmd replays that. Undo steps (1 ... 65531, then 1 again) let
// every object take one snapshot per step.
class KvUndo {
public:
    static constexpr uint16_t kLastStep = 65531;

    enum UnitKind : int {
        kEditUnit = 0,
        kPartialEditUnit = 1,
        kEraseUnit = 2,
        kAddUnit = 3,
        kCommandSeparator = 4,
    };

    // One undo unit. data (owned) is the snapshot of edit and erase units, the partial-undo chain
    // of partial edits; objectClass and idList belong to erase units; commandName and
    // commandFlags (bit 0: consecutive commands of this name undo together) to separators.
    struct stuUdUnit {
        int kind = kEditUnit;
        TbDbObjectId objectId;
        const TbRxClass* objectClass = nullptr;
        resbuf* data = nullptr;
        KvStringA commandName;
        KvIdList* idList = nullptr;
        uint32_t commandFlags = 0;
    };

    KvUndo(bool recording, TbDbDatabaseImp* database);
    virtual ~KvUndo();
    KvUndo(const KvUndo&) = delete;
    KvUndo& operator=(const KvUndo&) = delete;

    bool isRecording() const { return m_recording; }
    uint16_t undoStep() const { return m_undoStep; }
    KvUndoDataTempMem* undoData() const { return m_undoData.get(); }
    KvRedo* redo() const { return m_redo.get(); }
    TbDbDatabaseImp* database() const { return m_database; }

    // An edit of the object; data is the snapshot taken before the change (null: nothing). A
    // second edit of the object right after keeps the first snapshot, unless the id keeps every
    // edit (KvIdList::SetIsNoAutoEraseSaveUndoData).
    void InEdit(const TbDbObjectId& id, resbuf* data);
    void InPartialEdit(const TbDbObjectId& id, resbuf* data);
    // The final erase of an object of class cls from list, with its snapshot.
    void InAllErase(KvIdList* list, resbuf* data, const TbRxClass* cls);
    void InAdd(const TbDbObjectId& id);
    // A command separator; while recording it starts a new step.
    void InCmdFlag(const KvStringA& name, unsigned flags);
    // An unnamed command separator (flags 2); while recording it starts a new step.
    void UndoMark();

    // Undoes the newest command; nothing while recording is off.
    void UndoCmd();
    // Replays the newest undone command; nothing while recording is off.
    void RedoCmd();

    // Undo one unit. A unit whose object can no longer be opened is dropped: false.
    bool OutEdit(stuUdUnit* unit);
    bool OutPartialEdit(stuUdUnit* unit);
    bool OutAdd(stuUdUnit* unit);
    bool OutAllErase(stuUdUnit* unit);

    // While recording: empties the redo store and removes the newest unit.
    void PopData();
    // Empties both stores.
    void Clear();
    // Switches recording; a change empties both stores first.
    void EnableRecordUndo(bool on);
    // While recording: a new step.
    void DoUndoCmdFlagIndexAddOne();
    void UndoCmdFlagIndexAddOne();
    bool UndoDataIsEmpty() const;
    bool RedoDataIsEmpty() const;

private:
    friend class CNoRecordUndoManager;

    void advanceStep();
    // Pushes a new unit into the undo store, emptying the redo store first.
    void pushChange(int kind, const TbDbObjectId& id, resbuf* data);

    std::unique_ptr<KvUndoDataTempMem> m_undoData;
    bool m_recording;
    std::unique_ptr<KvRedo> m_redo;
    uint16_t m_undoStep = 1;
    TbDbDatabaseImp* m_database;
};

// Switches recording off for a scope (after emptying the stores when asked) and back to what it
// was at the end.
class CNoRecordUndoManager {
public:
    CNoRecordUndoManager(KvUndo* undo, bool clear);
    virtual ~CNoRecordUndoManager();
    CNoRecordUndoManager(const CNoRecordUndoManager&) = delete;
    CNoRecordUndoManager& operator=(const CNoRecordUndoManager&) = delete;

private:
    KvUndo* m_undo;
    bool m_saved;
};
