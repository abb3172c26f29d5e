#pragma once

#include <string>

class COcxDoc;
class KvOcxObjectDatabaseReactor;
class KvThreadTask;
class TbDbDatabase;

namespace Kv {
struct stuCreateKorvelParam;
} // namespace Kv

// One engine object per open drawing: its document with the drawing database, the host's data
// for it and its listener on the database. Made and deleted by the engine's object list.
class KvOcxObject {
public:
    // Makes the document, asks the host for its data and makes the database listener.
    KvOcxObject();
    // Releases the task references, deletes the document (with the database), tells the host and
    // deletes the listener.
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

    COcxDoc* getDoc() const { return m_pDoc; }
    void* exData() const { return m_pExData; }
    KvOcxObjectDatabaseReactor* databaseReactor() const { return m_pDbReactor; }
    // The open-file task; the object holds one reference to a task set here and releases it at
    // destruction (a task already held is released first).
    void setOpenFileTask(KvThreadTask* task);

private:
    COcxDoc* m_pDoc = nullptr;
    void* m_pExData = nullptr;
    KvOcxObjectDatabaseReactor* m_pDbReactor = nullptr;
    KvThreadTask* m_pOsnapTask = nullptr;
    KvThreadTask* m_pOpenFileTask = nullptr;
};
