#pragma once

#include "database/core/ArxData.h"
#include "database/core/TbDbObjectId.h"

#include <functional>

class TbDbAbstractViewTableRecordImp;
class TbDbDatabase;

// Scope guards over the switches of the runtime singleton. Each saves its switch, sets it and puts
// the saved value back at the end of the scope, so guards of one kind nest; the ones marked
// "resets" set their switch back to its resting value instead, so the first of them to end ends the
// effect of all.

// Sets one switch of the runtime singleton to value and puts the saved value back at the end.
template <bool ArxData::*Switch, bool Value> class KvArxSwitchScope {
public:
    KvArxSwitchScope()
        : m_saved(ArxData::Instance()->*Switch)
    {
        ArxData::Instance()->*Switch = Value;
    }
    virtual ~KvArxSwitchScope() { ArxData::Instance()->*Switch = m_saved; }
    KvArxSwitchScope(const KvArxSwitchScope&) = delete;
    KvArxSwitchScope& operator=(const KvArxSwitchScope&) = delete;

private:
    bool m_saved;
};

// Turns the read check off.
class CDisableAssertRead : public KvArxSwitchScope<&ArxData::readChecks, false> { };

// Turns the write check off: changes take no undo snapshot, send no modify event, set no modified
// flag and send no modified notification.
class CDisableAssertWrite : public KvArxSwitchScope<&ArxData::writeChecks, false> { };

// Turns close processing off: closing skips the close event, the database's modified flag and the
// add or erase events.
class CDisableCloseOption : public KvArxSwitchScope<&ArxData::closeProcessing, false> { };

// Objects added to a database get no default layer, linetype, style, colour and lineweight.
class CDisableSetDefValForAddObject : public KvArxSwitchScope<&ArxData::addDefaults, false> { };

// Closing does not mark the database modified.
class CForbiddenSetModifyFlagOption : public KvArxSwitchScope<&ArxData::modifiedFlagForbidden, true> { };

// Closing queues no add or erase events.
class CForbiddenEntityModifyEvent : public KvArxSwitchScope<&ArxData::entityModifyEventForbidden, true> { };

// A custom entity added to a database is not related to its script object.
class CDisableCutsomEntityRelation : public KvArxSwitchScope<&ArxData::customEntityRelationOff, true> { };

// Marks work done by the engine itself (reading files, building a new database).
class KvInteriorAssert : public KvArxSwitchScope<&ArxData::interiorCall, true> { };

// Sets one switch of the runtime singleton for the scope and clears it at the end (resets).
template <bool ArxData::*Switch> class KvArxSwitchResetScope {
public:
    KvArxSwitchResetScope() { ArxData::Instance()->*Switch = true; }
    virtual ~KvArxSwitchResetScope() { ArxData::Instance()->*Switch = false; }
    KvArxSwitchResetScope(const KvArxSwitchResetScope&) = delete;
    KvArxSwitchResetScope& operator=(const KvArxSwitchResetScope&) = delete;
};

// Marks the reading of a drawing file (resets).
class KvSetCallReadOpt : public KvArxSwitchResetScope<&ArxData::readCallOption> { };

// Dimension transforms declare the write and change nothing (resets).
class CDisabledBrowseAssert_TbDbDimension_transformBy : public KvArxSwitchResetScope<&ArxData::dimTransformSuppressed> {
};

// Fast intersection with a callback (resets: the callback is dropped at the end).
class CKvFastIntersectWith {
public:
    explicit CKvFastIntersectWith(const std::function<bool()>& callback);
    virtual ~CKvFastIntersectWith();
};

// Sets the two dimension drag values.
class CSetDimDragStatus {
public:
    CSetDimDragStatus(int first, int second);
    virtual ~CSetDimDragStatus();

private:
    int m_saved[2];
};

// Counts the block references drawn during one drag, up to the runtime's limit (resets: the count
// ends and returns to 0 at the end of the first scope).
class KvArxTmpGraphUnitCount {
public:
    KvArxTmpGraphUnitCount();
    virtual ~KvArxTmpGraphUnitCount();

    // Counts one block reference while a count is active.
    static void AddBlockReferenceForDragDisplayEntityNum();
    // While a count is active, whether fewer block references than the limit were drawn; true when
    // no count is active.
    static bool IsBlockReferenceForDragDisplayEntityNum();

private:
    static bool s_isActive;
};

// The entity of id updates its graphics when it closes, for the life of the scope.
class CTempOnCloseImpUpdateGraphics {
public:
    explicit CTempOnCloseImpUpdateGraphics(const TbDbObjectId& id);
    virtual ~CTempOnCloseImpUpdateGraphics();

private:
    TbDbObjectId m_id;
    bool m_saved;
};

// Closing a view or viewport record sends no close event.
class CTempDisableTbDbAbstractViewTableRecordCloseEvent {
public:
    CTempDisableTbDbAbstractViewTableRecordCloseEvent();
    virtual ~CTempDisableTbDbAbstractViewTableRecordCloseEvent();

    static bool IsDisable() { return s_isDisable; }

private:
    static bool s_isDisable;
    bool m_saved;
};

// The view record pushes its view to the display on close even when it is not the database's
// current viewport record, for the life of the scope.
class CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord {
public:
    explicit CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord(TbDbAbstractViewTableRecordImp* record);
    virtual ~CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord();
    CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord(
        const CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord&)
        = delete;
    CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord& operator=(
        const CNoCheckViewportWhenUpDisplayForTbDbAbstractViewTableRecord&)
        = delete;

private:
    TbDbAbstractViewTableRecordImp* m_record;
    bool m_saved;
};

// A database does not update graphics automatically for the life of the scope.
class CNoAutoUpdateGraphicsManager {
public:
    explicit CNoAutoUpdateGraphicsManager(TbDbDatabase* database);
    virtual ~CNoAutoUpdateGraphicsManager();
    CNoAutoUpdateGraphicsManager(const CNoAutoUpdateGraphicsManager&) = delete;
    CNoAutoUpdateGraphicsManager& operator=(const CNoAutoUpdateGraphicsManager&) = delete;

private:
    TbDbDatabase* m_database;
    bool m_saved;
};
