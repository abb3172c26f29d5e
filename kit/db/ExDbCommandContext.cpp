#include "kit/db/ExDbCommandContext.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

KV_RX_NO_CONS_DEFINE_MEMBERS(ExDbCommandContext, OdEdCommandContext)

OdEdCommandContextPtr ExDbCommandContext::createObject(OdEdBaseIO* io, OdRxObject* database)
{
    OdSmartPtr<ExDbCommandContext> context = OdRxObjectImpl<ExDbCommandContext>::createObject();
    context->m_io = io;
    context->m_database = database;
    return context;
}

OdDbDatabase* ExDbCommandContext::database()
{
    return OdDbDatabase::cast(m_database.get()).get();
}
