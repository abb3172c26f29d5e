#pragma once

#include "kit/runtime/OdTypes.h"

class OdDbObject;
class OdDbDatabase;

// The database's record of one handle: what an object id points at. A stub lives as long as its
// database, so ids stay valid after the object is erased, and a stub can exist before its object does
// (a reference read from a file before the object it names). The database holds one reference to
// the object.
struct OdDbStub {
    OdDbObject* object = nullptr;
    OdDbDatabase* database = nullptr;
    OdUInt64 handle = 0;
};
