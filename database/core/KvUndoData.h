#pragma once

#include "database/core/KvUndo.h"
#include "foundation/KvStringA.h"

#include <cstddef>
#include <deque>
#include <vector>

// Owns one undo unit while it is out of its store: frees its name and the unit itself at the end
// (the data chain is released separately).
template <class T> class AutoMemPoolPtr {
public:
    explicit AutoMemPoolPtr(T* unit)
        : m_owned(unit != nullptr)
        , m_unit(unit)
    {
    }
    ~AutoMemPoolPtr()
    {
        if (m_owned)
            delete m_unit;
    }
    AutoMemPoolPtr(const AutoMemPoolPtr&) = delete;
    AutoMemPoolPtr& operator=(const AutoMemPoolPtr&) = delete;

    T* get() const { return m_unit; }
    T* operator->() const { return m_unit; }
    // Gives the unit up: the caller owns it again.
    T* release()
    {
        m_owned = false;
        return m_unit;
    }

private:
    bool m_owned;
    T* m_unit;
};

// A store of undo units, oldest first. It trims itself as units arrive: by command separators
// (keeping at most maxCommandSeparators of them and nothing older) or by count, moving old units
// out through the spill operations.
class KvUndoData {
public:
    using Unit = KvUndo::stuUdUnit;

    KvUndoData(int spillThreshold, int spillBatch, bool trimByCommands, int maxCommandSeparators);
    virtual ~KvUndoData();
    KvUndoData(const KvUndoData&) = delete;
    KvUndoData& operator=(const KvUndoData&) = delete;

    // The spill interface: moves old units out of memory and back.
    virtual void BeginOutThandata() { }
    // Takes the unit over (the caller's pointer becomes null) or leaves it with the caller.
    virtual void OutThandata(Unit*& unit) { (void)unit; }
    virtual void EndOutThandata() { }
    // Brings spilled units back; for a name, answers whether the nearest spilled separator has it.
    virtual void InThandata(const KvStringA* name, bool* answer)
    {
        (void)name;
        (void)answer;
    }
    virtual void ClearThandata() { }
    virtual bool ThandataIsEmpty() const { return true; }

    // A new unit with empty fields, owned by the caller until pushed.
    static Unit* AllocateData();
    // Frees a unit with its data chain.
    static void ReleaseData(Unit* unit);

    // Appends at the newest end, counts a separator and trims.
    void Push_back(Unit* unit);
    // Inserts at the oldest end without counting or trimming.
    void Push_frontNoPushCmdStage(Unit* unit);
    // Removes and frees the newest unit: 0 when there is none, else 1.
    int Pop_back();
    // The newest unit (after asking the spill store when empty), or null.
    Unit* Back();
    void Clear();
    bool IsEmpty() const { return m_units.empty() && ThandataIsEmpty(); }
    // True when the nearest separator from the newest end carries name.
    bool IsNearestSameCommandData(const KvStringA& name);
    // Drops everything up to and including the oldest separators beyond the allowed number.
    void Push_CommandStage();
    // Moves the oldest units out once the store holds spillThreshold of them.
    void Push_Stage();

    size_t size() const { return m_units.size(); }
    const Unit* at(size_t index) const { return m_units[index]; }
    int commandSeparatorCount() const { return m_commandSeparatorCount; }

protected:
    std::deque<Unit*> m_units;
    int m_spillThreshold;
    int m_spillBatch;
    bool m_trimByCommands;
    int m_commandSeparatorCount = 0;
    int m_maxCommandSeparators;
};

// The undo store: 100 command separators at most; spilled units are left with the caller.
class KvUndoDataTempMem : public KvUndoData {
public:
    KvUndoDataTempMem();
};

// The redo store: 20 command separators at most; spilled units are collected per batch and
// discarded at its end (nothing is written to disk, so nothing comes back).
class KvUndoDataTempFile : public KvUndoData {
public:
    KvUndoDataTempFile();
    ~KvUndoDataTempFile() override;

    void BeginOutThandata() override;
    void OutThandata(Unit*& unit) override;
    void EndOutThandata() override;
    bool ThandataIsEmpty() const override { return m_spillFiles.empty(); }

    // Reads the units of a spill file: none are ever written, so none are read.
    int FileToData(const KvStringA& file, std::vector<Unit*>& units);
    // Writes units to a spill file: none is written; the name is empty.
    KvStringA DataToFile(std::vector<Unit*>& units);

private:
    void freeBatch();

    std::deque<KvStringA> m_spillFiles;
    std::vector<Unit*>* m_batch = nullptr;
};
