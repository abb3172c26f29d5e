#pragma once

#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbHandle.h"

class KvOptDatabase;
class OdDbHandle;
class TbDbDatabase;
class TbDbObject;

// Gives one engine object made from a kit object the kit object's handle while it is added: for the
// life of the scope the database's add hook hands that handle to that object. An object of the
// database that holds the handle already moves to a fresh one, so no two objects share a handle.
// The hook reads the object and handle of the innermost scope; when a scope ends, the one it was
// opened in (if any) is in force again, with its own object, handle and database.
class CSetObjectHandle {
public:
    CSetObjectHandle(TbDbObject* obj, const OdDbHandle& handle, TbDbDatabase* database, KvOptDatabase* context);
    // The same with the reserved handle 0x00FFFFFFFFFFFFF0.
    CSetObjectHandle(TbDbObject* obj, TbDbDatabase* database, KvOptDatabase* context);
    virtual ~CSetObjectHandle();
    CSetObjectHandle(const CSetObjectHandle&) = delete;
    CSetObjectHandle& operator=(const CSetObjectHandle&) = delete;

    // The add hook: gives s_pObj the handle s_odbdHandle; other objects keep theirs.
    static void CallAddObject(TbDbObject* obj, TbDbHandle* handle);
    // Reinstalls the previous hook now.
    void Release();
    KvOptDatabase* GetOptDatabase() const { return m_context; }

    static TbDbObject* s_pObj;
    static TbDbHandle s_odbdHandle;

private:
    void Install(TbDbObject* obj, const TbDbHandle& handle);

    TbDbAddObjectProc m_previous = nullptr;
    TbDbDatabase* m_database;
    KvOptDatabase* m_context;
    // The scope this one was opened in.
    TbDbObject* m_previousObj = nullptr;
    TbDbHandle m_previousHandle;
    TbDbDatabase* m_previousDatabase = nullptr;
    bool m_installed = false;

    // The database of the scope, whose handles CallAddObject frees.
    static TbDbDatabase* s_pDatabase;
};
