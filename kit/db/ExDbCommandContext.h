#pragma once

#include "kit/runtime/OdEdCommand.h"

class OdDbDatabase;

// The context of a command run on a drawing database: the input/output object the answers come
// from and the database.
class ExDbCommandContext : public OdEdCommandContext {
    KV_RX_DECLARE_MEMBERS(ExDbCommandContext)

public:
    // A new context bound to the input/output object and the database (both kept referenced).
    static OdEdCommandContextPtr createObject(OdEdBaseIO* io, OdRxObject* database);

    OdEdBaseIO* userIO() override { return m_io.get(); }
    OdRxObject* baseDatabase() override { return m_database.get(); }
    // The database as a drawing database (null when it is another kind of object).
    OdDbDatabase* database();

protected:
    ExDbCommandContext() = default;

private:
    OdEdBaseIOPtr m_io;
    OdRxObjectPtr m_database;
};
