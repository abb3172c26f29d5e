#pragma once

#include "kit/runtime/OdTypes.h"

#include <cstdint>

class OdDbObject;
class OdDbDatabase;

// The database's record of one handle: what an object id points at. A stub lives as long as its
// database, so ids stay valid after the object is erased, and a stub can exist before its object does
// (a reference read from a file before the object it names). The database holds one reference to
// the object.
//
// Stubs live in aligned blocks of kOdDbStubBlockBytes whose first bytes name the database, so that a
// stub is only the object and the handle.
struct OdDbStub {
    OdDbObject* object = nullptr;
    OdUInt64 handle = 0;

    OdDbDatabase* database() const;
};

inline constexpr std::size_t kOdDbStubBlockBytes = 65536;

// The head of a block of stubs.
struct OdDbStubBlockHead {
    OdDbDatabase* database;
    OdUInt64 reserved;
};

inline OdDbDatabase* OdDbStub::database() const
{
    const auto block = reinterpret_cast<std::uintptr_t>(this) & ~(static_cast<std::uintptr_t>(kOdDbStubBlockBytes) - 1);
    return reinterpret_cast<const OdDbStubBlockHead*>(block)->database;
}
