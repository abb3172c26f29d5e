#pragma once

#include "database/core/KvUndo.h"

#include <memory>

class KvUndoDataTempFile;
class TbDbDatabaseImp;
class TbDbObject;

// The redo side of a database's undo manager: the units undo recorded, replayed by RedoCmd up to
// the next command separator. Whether its store is empty is published as "REDOSTATUS".
class KvRedo {
public:
    explicit KvRedo(TbDbDatabaseImp* database);
    virtual ~KvRedo();
    KvRedo(const KvRedo&) = delete;
    KvRedo& operator=(const KvRedo&) = delete;

    KvUndoDataTempFile* redoData() const { return m_redoData.get(); }
    bool isRedoing() const { return m_redoing; }

    // Empties the store (nothing while a redo runs), announcing a change of emptiness.
    void ClearRedoData();
    bool IsEmpty() const;
    // Raises the "REDOSTATUS" change through the database's system-variable table.
    void NodifyStatusModifyEvent(bool empty);

    // What undo hands over (each only while no redo runs).
    void RecordUndo_OutEdit(TbDbObject* object);
    void RecordUndo_OutPartialEdit(TbDbObject* object);
    void RecordUndo_OutAdd(TbDbObject* object);
    void RecordUndo_OutCmdFlag(const KvStringA& name, unsigned flags);
    // Pushes a prepared unit (taking it over) while no redo runs.
    void RecordUnit(KvUndo::stuUdUnit* unit);

    // Replay one unit; a unit whose object can no longer be opened is dropped: false.
    bool OutEdit(KvUndo::stuUdUnit* unit) const;
    bool OutAdd(KvUndo::stuUdUnit* unit) const;
    // Replays units up to the next command separator.
    void RedoCmd();

private:
    std::unique_ptr<KvUndoDataTempFile> m_redoData;
    bool m_redoing = false;
    TbDbDatabaseImp* m_database;
};

// Notes whether the redo store is empty and, at the end of the scope, raises "REDOSTATUS" when
// that changed.
class CNodifyRedoStatusModifyEvent {
public:
    explicit CNodifyRedoStatusModifyEvent(KvRedo* redo);
    virtual ~CNodifyRedoStatusModifyEvent();
    CNodifyRedoStatusModifyEvent(const CNodifyRedoStatusModifyEvent&) = delete;
    CNodifyRedoStatusModifyEvent& operator=(const CNodifyRedoStatusModifyEvent&) = delete;

private:
    KvRedo* m_redo;
    bool m_wasEmpty;
};
