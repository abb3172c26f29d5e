#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbGePoint3d.h"

#include <string>

class COcxDoc;
class KorvelAsyncOperate;
class KvOcxObjectDatabaseReactor;
class KvThreadOsnapTask;
class KvThreadTask;
class TbDbDatabase;

namespace Kv {
struct stuCreateKorvelParam;
} // namespace Kv

// One engine object per open drawing: its document with the drawing database, the host's data
// for it and its listener on the database. Made and deleted by the engine's object list.
class KvOcxObject {
public:
    // Makes the document, asks the host for its data and makes the database listener and the
    // insert-block operations.
    KvOcxObject();
    // Releases the task references, deletes the insert-block operations and the document (with the
    // database), tells the host and deletes the listener.
    virtual ~KvOcxObject();
    KvOcxObject(const KvOcxObject&) = delete;
    KvOcxObject& operator=(const KvOcxObject&) = delete;

    // Makes the view, makes the document the active one and registers the listener with the
    // database; always true.
    bool Create(int width, int height, std::string& text, void* window, bool flag, int x, int y,
        Kv::stuCreateKorvelParam* param);
    // Tears the document's view down; the object stays until it is freed.
    void Destroy();

    TbDbDatabase* getDatabase() const;
    // Empties the drawing and lets the current display handle's view regenerate; always true.
    bool newFile();
    void setSize(long width, long height);
    // The registered view-state provider's JSON for this object.
    const char* getViewDataJsonParam(bool useSavedBox);
    // Switches the database's undo recording when it differs from enable.
    void EnableUndo(bool enable);
    // True while an open-file task is held and not finished.
    bool isRuningOpenFileTask() const;
    // Not supported: 0.
    int loadTz(const char* path);
    int openWebFile(const char* path, bool flag, long value, const char* text, long value2, bool flag2);

    // The view takes the host's new matrices (16 doubles each, column-major); in 2D mode a view that
    // left the range of its logic frame gets its search space rebuilt ("KvTip:RegenSearchSapce" on
    // the debug report); then the view paints.
    void updateDisplay(const double* projection, const double* modelView);
    // The view takes the new matrices without painting; always true. With needRegen, any scope test
    // of the view data that fires sets *needRegen ("KvTip:Regen"), which the caller acts on; a flag
    // already set stays set. Without needRegen, in 2D mode, a view out of its logic frame's range
    // has its search space rebuilt as in updateDisplay. Nothing is tested without a current display
    // handle.
    bool updateDisplayMatrixData(const double* projection, const double* modelView, bool* needRegen);
    // Switches the display of line weights and answers the previous setting (false without a
    // current display handle); a change makes the view rebuild all it draws.
    bool showLineWeight(bool show);
    // Adds the name (null: the empty name) to the system variables whose changes the host hears of.
    void addSystemVarNameForEvent(const char* name);
    // The raster image definition of the image file in the database's image dictionary, made when
    // missing (name: the definition's name, the file's base name when empty); a null path or name is
    // taken as empty. The null id on failure.
    TbDbObjectId addImageDefine(const char* path, const char* name);
    // Makes the block definition blockName available. A block of that name already in the drawing
    // (an erased one is un-erased) answers true without loading anything; a new name, no name or
    // forceLoad hands the request to the asynchronous operations, which answer false here. The five
    // unnamed arguments go to them unchanged.
    bool insertBlock(const char* file, const char* blockName, bool flag, long value, const char* text, long value2,
        bool forceLoad, bool flag2);
    // Runs one object-snap request; the answer stays in the snap task (osnapTask) until the next
    // request, which cancels and releases this one, or until the object goes.
    void Osnap_NotifyOsnap(
        TbGePoint3d point, bool useLastPoint, TbGePoint3d lastPoint, long snapModes, double distance, long callId);
    // The latest snap task and the open-file task; null when there is none.
    KvThreadOsnapTask* osnapTask() const { return m_pOsnapTask; }
    KvThreadTask* openFileTask() const { return m_pOpenFileTask; }

    COcxDoc* getDoc() const { return m_pDoc; }
    void* exData() const { return m_pExData; }
    KvOcxObjectDatabaseReactor* databaseReactor() const { return m_pDbReactor; }
    KorvelAsyncOperate* asyncOperate() const { return m_pAsyncOperate; }
    // The open-file task; the object holds one reference to a task set here and releases it at
    // destruction (a task already held is released first).
    void setOpenFileTask(KvThreadTask* task);

private:
    COcxDoc* m_pDoc = nullptr;
    void* m_pExData = nullptr;
    KvOcxObjectDatabaseReactor* m_pDbReactor = nullptr;
    KvThreadOsnapTask* m_pOsnapTask = nullptr;
    KvThreadTask* m_pOpenFileTask = nullptr;
    KorvelAsyncOperate* m_pAsyncOperate = nullptr;
};
