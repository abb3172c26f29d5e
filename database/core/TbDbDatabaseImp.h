#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class KvDabebaseSystemVariable;
class KvEntityUpDisplayManager;
class KvIdList;
class KvUndo;
class TbApDocument;
class TbDbDatabase;
class TbDbDatabaseReactor;
class TbDbEntity;
class TbDbExternalReferencesDatabaseManager;
class TbDbHandleTable;
class TbDbObject;
class TbDbSymbolTable;
struct sutWriteFileParam;

// Hook called by every add before the handle is assigned; it may replace the handle.
using TbDbAddObjectProc = void (*)(TbDbObject* object, TbDbHandle* handle);

// Everything a drawing database holds: its id list (which owns its objects), system-variable
// table, handle table, undo controller, the ids of its tables and dictionaries, its reactors and
// its document. Built with the default drawing by InitOpt, emptied by ClearOpt.
class TbDbDatabaseImp {
public:
    static constexpr const char* kLayoutDictionaryName = "ACAD_LAYOUT";
    static constexpr const char* kModelLayoutName = "Model";
    static constexpr const char* kGroupDictionaryName = "ACAD_GROUP";
    static constexpr const char* kMLStyleDictionaryName = "ACAD_MLINESTYLE";

    explicit TbDbDatabaseImp(TbDbDatabase* database);
    // Empties the database, then drops the redisplay queue and the background creator; reactors
    // are not told, the external-reference manager is not deleted.
    virtual ~TbDbDatabaseImp();
    // A database is never cloned: null.
    virtual TbDbDatabaseImp* clone() const;
    TbDbDatabaseImp(const TbDbDatabaseImp&) = delete;
    TbDbDatabaseImp& operator=(const TbDbDatabaseImp&) = delete;

    // Builds the parts and the default drawing, as an interior operation without undo records or
    // close events; the database ends unmodified.
    void InitOpt();
    // Takes everything down: the document's view graphics and display table are cleared first,
    // then the id list (every object but the database object), the system variables, the handle
    // table, the undo controller and the pending add/erase record.
    void ClearOpt();
    // ClearOpt, the external references cleared, InitOpt, databaseReInit to the reactors (unless
    // forbidden); the database ends unmodified.
    void ReInit();
    void BulidDefaultDatabase();
    void BulidDefaultDrawing();

    // Adds obj to list (the database's own when null), filling an entity's unset layer, linetype
    // (curves), text style, colour and lineweight from the current settings unless defaults are
    // off, the database object as owner when it has none, and a handle (the requested one when it
    // is free). 0 with the object open for write; 3 for a null or already added object.
    Kcad::ErrorStatus addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj, KvIdList* list, TbDbHandle* handle);
    Kcad::ErrorStatus addTbDbObject(TbDbObjectId& idOut, TbDbObject* obj, TbDbHandle* handle);
    Kcad::ErrorStatus addTbDbObject(TbDbObject* obj, TbDbHandle* handle);
    Kcad::ErrorStatus addTbDbObject(TbDbObject* obj, KvIdList* list, TbDbHandle* handle);

    // Reads a DWG or DXF file through the DWG service (after re-initialising when reinit). An
    // empty path reads nothing and answers 0. A failure is logged with its status and the path
    // (never the password), and the document's file name becomes empty. The database ends
    // unmodified.
    int readDwgFile(const char* path, int mode, bool flag, const char* password, bool unused,
        Kcad::ReadContent readContent, bool reinit, const std::function<KvStringA(const KvStringA&)>& mapName);
    // Reads a web drawing file through the web-file service; the document takes the path as its
    // file name either way, and a failure is reported on standard error.
    int readKvFile(const char* path, const char* ext, bool reinit, void* param);
    // DWF is not read here: 291, after re-initialising when reinit.
    int readDwfFile(const char* path, bool flag, unsigned* flags, bool reinit);
    // Writes a web drawing file through the web-file service, handing it the extents of the
    // current space when it has some; on success the document takes the path as its file name and
    // the drawing ends unmodified with no changed layers or linetypes.
    int writeKvFile(
        const char* path, const char* ext, long flags, bool option, void* param, sutWriteFileParam* writeParam);

    void addReactor(TbDbDatabaseReactor* reactor);
    void removeReactor(TbDbDatabaseReactor* reactor);
    // Tell every reactor unless reactors are forbidden; true.
    bool FireHeaderSysVarWillChange(const char* name);
    bool FireHeaderSysVarChanged(const char* name, bool success);
    bool FireReInit();
    // Records an added or erased object for the next notification (once); false without document.
    bool AddFireobjectAddOrErase(TbDbObjectId id, int kind);
    // Sends the recorded objects as (id, erased) pairs in arrival order with the command name,
    // unless events are off, there is no document, reactors are forbidden or the command is
    // "Kv_New" or "OpenDwg"; the record is emptied in every case. True when something was sent.
    bool FireobjectAddOrErase(const char* commandName);
    void ClearObjectModifiedData();

    // Marks the drawing changed or saved; becoming changed tells the system events of the
    // document, when there is one.
    void setModifyed(bool modified);
    bool isModifyed() const { return m_modified; }

    void GetCurrentMaxHandle(uint64_t& out) const;
    void SetCurrentMaxHandle(uint64_t value);
    uint64_t AllocHandle();
    void EraseHandle(const TbDbHandle& handle);
    // Frees a handle for an object about to be added: the object holding it, if any, moves to a
    // fresh handle (in the table and in the object). Answers the holder's new handle, or the null
    // handle when nothing held it.
    TbDbHandle MoveHandleHolder(const TbDbHandle& handle);
    // Gives the object of the id (which is in this database) the handle: another object holding it
    // moves to a fresh one first, and the object's own handle is freed. False (nothing changed)
    // for the null handle or an id the table does not know.
    bool GiveHandle(const TbDbObjectId& id, const TbDbHandle& handle);

    TbDbDatabase* database() const { return m_database; }
    KvDabebaseSystemVariable* SysVar() const { return m_sysVars; }
    KvIdList* GetIdList() const { return m_idList; }
    KvUndo* undoController() const { return m_undo; }
    TbDbHandleTable* handleTable() const { return m_handleTable; }
    KvEntityUpDisplayManager* redisplay() const { return m_redisplay; }
    TbApDocument* GetDocument() const { return m_document; }
    // The engine's document sets itself here when it makes the database.
    void SetDocument(TbApDocument* document) { m_document = document; }
    TbDbExternalReferencesDatabaseManager* getTbDbExternalReferencesDatabaseManager() const { return m_xrefManager; }
    void SetExternalReferencesDatabaseManager(TbDbExternalReferencesDatabaseManager* manager)
    {
        m_xrefManager = manager;
    }

    bool reactorsForbidden() const { return m_reactorsForbidden; }
    void setReactorsForbidden(bool forbidden) { m_reactorsForbidden = forbidden; }
    bool autoUpdateGraphics() const { return m_autoUpdateGraphics; }
    void setAutoUpdateGraphics(bool update) { m_autoUpdateGraphics = update; }
    void SetMainDatabase(bool main) { m_mainDatabase = main; }
    bool IsMainDatabase() const { return m_mainDatabase; }
    void setHaveTzEntity(bool have) { m_haveTzEntity = have; }
    bool isHaveTzEntity() const { return m_haveTzEntity; }
    void setHaveCustomEntity(bool have) { m_haveCustomEntity = have; }
    bool isHaveCustomEntity() const { return m_haveCustomEntity; }
    // Low byte: layers changed; high byte: linetypes changed.
    uint16_t GetDirtyState() const { return m_dirtyState; }
    void SetDirtyState(uint16_t state) { m_dirtyState = state; }
    void ClearDirtyState() { m_dirtyState = 0; }
    // Set the layers-changed (low) or linetypes-changed (high) byte to 1 unless it is set already.
    void MarkLayersChanged();
    void MarkLinetypesChanged();
    bool IsEnableUndo() const;
    uint16_t stateFlags() const { return m_stateFlags; }

    // The creator of an entity added with every later default drawing (replacing the previous).
    void initCreateBackgroundObject(std::function<TbDbEntity*()> creator);
    TbDbObjectId getBackgroundObjectId() const { return m_backgroundObjectId; }
    // Installs the add hook; answers the previous one.
    TbDbAddObjectProc SetAddOBjectProc(TbDbAddObjectProc proc);

    long long getIdIndex() const { return m_idIndex; }
    bool freeJsObject();
    // The current selection: none.
    const std::set<TbDbObjectId>* CurSelectEntId() const { return nullptr; }

    TbDbObjectId ownId() const { return m_ownId; }
    TbDbObjectId blockTableId() const { return m_blockTableId; }
    TbDbObjectId layerTableId() const { return m_layerTableId; }
    TbDbObjectId linetypeTableId() const { return m_linetypeTableId; }
    TbDbObjectId textStyleTableId() const { return m_textStyleTableId; }
    TbDbObjectId viewportTableId() const { return m_viewportTableId; }
    TbDbObjectId namedObjectsDictionaryId() const { return m_namedObjectsDictionaryId; }
    TbDbObjectId groupDictionaryId() const { return m_groupDictionaryId; }
    TbDbObjectId sysVarUndoObjectId() const { return m_sysVarUndoObjectId; }
    TbDbObjectId regAppTableId() const { return m_regAppTableId; }
    TbDbObjectId mLStyleDictionaryId() const { return m_mLStyleDictionaryId; }
    TbDbObjectId layoutDictionaryId() const { return m_layoutDictionaryId; }
    TbDbObjectId continuousLinetypeId() const { return m_continuousLinetypeId; }
    TbDbObjectId dimStyleTableId() const { return m_dimStyleTableId; }
    TbDbObjectId modelSpaceId() const { return m_modelSpaceId; }

    // Opens the dimension-style table (see TbDbDatabase's table getters).
    Kcad::ErrorStatus getDimStyleTable(TbDbSymbolTable*& table, TbDb::OpenMode mode = TbDb::kForRead) const;

private:
    // The objects added or erased since the last notification.
    struct PendingAddErase {
        std::set<TbDbObjectId> ids;
        std::vector<TbDbObjectId> order;
    };

    // Adds obj at the fixed handle and closes it, or deletes it when the add fails.
    void addFixed(TbDbObjectId& id, TbDbObject* obj, const TbDbHandle& handle);
    // Stores a new dictionary under name in the named-objects dictionary at the fixed handle.
    void addNamedDictionary(const char* name, const TbDbHandle& handle, TbDbObjectId& id);
    // Stores the model layout, over model space, in the layout dictionary at its fixed handle, gives
    // it its display component and makes it the current layout.
    void addModelLayout();
    // The reactors to tell now: none while forbidden; a copy, so a reactor may add or remove
    // reactors while it is told.
    std::vector<TbDbDatabaseReactor*> reactorsToTell() const;
    // The start of every read: re-initialise (when asked) and forget the external references.
    void prepareRead(bool reinit);
    void setFileName(const char* path);

    bool m_reactorsForbidden = false;
    std::set<TbDbDatabaseReactor*> m_reactors;
    bool m_haveTzEntity = false;
    bool m_haveCustomEntity = false;
    TbDbObjectId m_ownId;
    long long m_idIndex = 0;
    TbDbObjectId m_blockTableId;
    TbDbObjectId m_layerTableId;
    TbDbObjectId m_linetypeTableId;
    TbDbObjectId m_textStyleTableId;
    TbDbObjectId m_viewportTableId;
    TbDbObjectId m_namedObjectsDictionaryId;
    TbDbObjectId m_groupDictionaryId;
    TbDbObjectId m_sysVarUndoObjectId;
    TbDbObjectId m_regAppTableId;
    TbDbObjectId m_mLStyleDictionaryId;
    TbDbObjectId m_layoutDictionaryId;
    TbDbObjectId m_continuousLinetypeId;
    TbDbObjectId m_dimStyleTableId;
    TbDbDatabase* m_database;
    TbApDocument* m_document = nullptr;
    KvDabebaseSystemVariable* m_sysVars = nullptr;
    KvIdList* m_idList = nullptr;
    bool m_autoUpdateGraphics = true;
    KvUndo* m_undo = nullptr;
    uint16_t m_stateFlags = 0;
    TbDbHandleTable* m_handleTable = nullptr;
    TbDbObjectId m_modelSpaceId;
    bool m_modified = false;
    TbDbExternalReferencesDatabaseManager* m_xrefManager = nullptr;
    TbDbObjectId m_backgroundObjectId;
    std::function<TbDbEntity*()> m_backgroundCreator;
    bool m_mainDatabase = false;
    KvEntityUpDisplayManager* m_redisplay = nullptr;
    TbDbAddObjectProc m_addObjectProc = nullptr;
    uint16_t m_dirtyState = 0;
    bool m_enableUndo = false;
    PendingAddErase* m_pendingAddErase = nullptr;
};
