#pragma once

#include <cstddef>

class KvOptSysVar;
class OdDbDatabase;

// One header variable of the system-variable pass: its engine name, how reading copies it from the
// kit database into the engine table and how writing copies it back. A row without read is only
// written (the paper-space LIMCHECK), one without write only read (DIMSTYLE). A write throws what
// the kit setter throws.
struct KvSysVarRow {
    const char* name;
    void (*read)(KvOptSysVar& pass, OdDbDatabase& database);
    void (*write)(KvOptSysVar& pass, OdDbDatabase& database);
};

// The rows in the order both directions walk them.
const KvSysVarRow* kvSysVarRows(std::size_t& count);
