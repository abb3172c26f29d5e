#pragma once

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbGiTextStyles.h"
#include "kit/db/OdDbHandleMap.h"

#include <cstdlib>
#include <memory>
#include <vector>

// Values of the header variables, one member per row of OdDbHeaderVars.h and OdDbDimVars.h.
struct OdDbHeaderValues {
#define KV_HV(NAME, KIND, DXF, ENGLISH, METRIC, CHECK) KvHvT_##KIND v_##NAME {};
#include "kit/db/OdDbHeaderVars.h"
#undef KV_HV
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK) KvHvT_##KIND v_##NAME {};
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
};

// The inside of a database: the stubs and the handle table, the well-known ids, the header values
// and the flags.
struct OdDbDatabaseImpl {
    explicit OdDbDatabaseImpl(OdDbDatabase* database)
        : self(database)
    {
    }

    // A new stub for a handle not in the table (the caller checks), entered in the table.
    OdDbStub* newStub(OdUInt64 handle);
    // The stub of a handle, made without object when missing.
    OdDbStub* stubOf(OdUInt64 handle);

    OdDbDatabase* self;
    OdDbHostAppServices* services = nullptr;

    // Stub blocks (the head naming the database, then the stubs).
    struct StubBlockFree {
        void operator()(OdDbStub* stubs) const { std::free(reinterpret_cast<OdDbStubBlockHead*>(stubs) - 1); }
    };
    static constexpr std::size_t kStubChunk = kOdDbStubsPerBlock;
    std::vector<std::unique_ptr<OdDbStub, StubBlockFree>> stubChunks;
    std::size_t stubsUsedInLastChunk = kStubChunk;
    OdDbHandleMap handles;
    OdUInt64 handseed = 1;
    // Objects unloaded, and the times one of them was asked for afterwards.
    OdUInt64 unloaded = 0;
    OdUInt64 unloadedAskedFor = 0;

    OdDbStub* wellKnown[OdDbDatabase::kTableKindCount] = {};

    OdDbHeaderValues header;

    OdDb::DwgVersion version = OdDb::kDHL_CURRENT;
    int maintenanceRelease = 0;
    OdString fileName;
    OdBinaryData thumbnail;
    bool loading = false;
    bool undoDisabled = false;
    bool inputClosed = false;

    // The graphics text styles of the database's texts.
    OdDbGiTextStyles giTextStyles;
};

// The block an arrow name stands for: "" and "." the null id (closed filled arrow); otherwise the
// block of that name, or of the name with a leading underscore ("DOT" finds "_DOT"). A missing block
// is made (a built-in arrow with its shape, see odDbResolveArrowBlock; another name empty) unless
// the database is loading, where the null id is answered.
OdDbObjectId odDbArrowBlockId(OdDbDatabase& db, const OdString& name);

// Sets every header variable to its English or metric default; ids are left null.
void odDbSetHeaderDefaults(OdDbHeaderValues& header, OdDb::MeasurementValue measurement);
