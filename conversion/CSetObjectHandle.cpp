#include "conversion/CSetObjectHandle.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbHandleTable.h"
#include "kit/runtime/OdAssert.h"
#include "kit/runtime/OdDbHandle.h"

#include <cstdint>

TbDbObject* CSetObjectHandle::s_pObj = nullptr;
TbDbHandle CSetObjectHandle::s_odbdHandle;
TbDbDatabase* CSetObjectHandle::s_pDatabase = nullptr;

CSetObjectHandle::CSetObjectHandle(
    TbDbObject* obj, const OdDbHandle& handle, TbDbDatabase* database, KvOptDatabase* context)
    : m_database(database)
    , m_context(context)
{
    Install(obj, TbDbHandle(static_cast<uint64_t>(handle)));
}

CSetObjectHandle::CSetObjectHandle(TbDbObject* obj, TbDbDatabase* database, KvOptDatabase* context)
    : m_database(database)
    , m_context(context)
{
    Install(obj, TbDbHandle(TbDbHandleTable::kReservedHandle));
}

void CSetObjectHandle::Install(TbDbObject* obj, const TbDbHandle& handle)
{
    if (m_database == nullptr)
        return;
    m_previousObj = s_pObj;
    m_previousHandle = s_odbdHandle;
    m_previousDatabase = s_pDatabase;
    s_pObj = obj;
    s_odbdHandle = handle;
    s_pDatabase = m_database;
    m_previous = m_database->GetInteriorData()->SetAddOBjectProc(&CSetObjectHandle::CallAddObject);
    m_installed = true;
}

CSetObjectHandle::~CSetObjectHandle()
{
    Release();
}

void CSetObjectHandle::Release()
{
    if (!m_installed)
        return;
    m_installed = false;
    m_database->GetInteriorData()->SetAddOBjectProc(m_previous);
    s_pObj = m_previousObj;
    s_odbdHandle = m_previousHandle;
    s_pDatabase = m_previousDatabase;
    m_database = nullptr;
}

void CSetObjectHandle::CallAddObject(TbDbObject* obj, TbDbHandle* handle)
{
    if (obj == nullptr || obj != s_pObj || handle == nullptr)
        return;
    *handle = s_odbdHandle;
    if (s_pDatabase == nullptr || s_odbdHandle.isNull())
        return;
    TbDbDatabaseImp* imp = s_pDatabase->GetInteriorData();
    if (uint64_t(s_odbdHandle) == TbDbHandleTable::kReservedHandle) {
        // The reserved handle is not entered in the handle table; a second object asking for it
        // in one database would share it, so that one takes a fresh handle instead.
        if (imp->handleTable() != nullptr && imp->handleTable()->IsReservedHandleGiven()) {
            ODA_ASSERT(!"the reserved handle is given once per database");
            *handle = TbDbHandle();
        }
        return;
    }
    imp->MoveHandleHolder(s_odbdHandle);
}
