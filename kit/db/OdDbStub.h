#pragma once

#include "kit/runtime/OdTypes.h"

#include <cstddef>
#include <cstdint>

class OdDbObject;
class OdDbDatabase;

// The database's record of one handle: what an object id points at. A stub lives as long as its
// database, so ids stay valid after the object is erased, and a stub can exist before its object does
// (a reference read from a file before the object it names). The database holds one reference to
// the object.
//
// Stubs live in aligned blocks of kOdDbStubBlockBytes whose first bytes name the database and mark
// the stubs whose object was unloaded (OdDbDatabase::unloadObject), so that a stub is only the object
// and the handle.
struct OdDbStub {
    OdDbObject* object = nullptr;
    OdUInt64 handle = 0;

    OdDbDatabase* database() const;
    // Whether the object was let go from memory (the stub has no object then).
    bool isUnloaded() const;
    void setUnloaded();
};

inline constexpr std::size_t kOdDbStubBlockBytes = 65536;

// The head of a block of stubs.
struct OdDbStubBlockHead {
    OdDbDatabase* database;
    OdUInt64 reserved;
    // One bit for each stub of the block, by its place: set when its object was unloaded.
    std::uint64_t unloaded[64];
};

inline constexpr std::size_t kOdDbStubsPerBlock = (kOdDbStubBlockBytes - sizeof(OdDbStubBlockHead)) / sizeof(OdDbStub);
static_assert(kOdDbStubsPerBlock <= 64 * 64, "a bit for every stub of a block");

namespace oddbstub {
inline OdDbStubBlockHead* headOf(const OdDbStub* stub)
{
    const auto block = reinterpret_cast<std::uintptr_t>(stub) & ~(static_cast<std::uintptr_t>(kOdDbStubBlockBytes) - 1);
    return reinterpret_cast<OdDbStubBlockHead*>(block);
}
inline std::size_t placeOf(const OdDbStub* stub, const OdDbStubBlockHead* head)
{
    return static_cast<std::size_t>(stub - reinterpret_cast<const OdDbStub*>(head + 1));
}
} // namespace oddbstub

inline OdDbDatabase* OdDbStub::database() const
{
    return oddbstub::headOf(this)->database;
}

inline bool OdDbStub::isUnloaded() const
{
    const OdDbStubBlockHead* head = oddbstub::headOf(this);
    const std::size_t place = oddbstub::placeOf(this, head);
    return ((head->unloaded[place / 64] >> (place % 64)) & 1) != 0;
}

inline void OdDbStub::setUnloaded()
{
    OdDbStubBlockHead* head = oddbstub::headOf(this);
    const std::size_t place = oddbstub::placeOf(this, head);
    head->unloaded[place / 64] |= std::uint64_t(1) << (place % 64);
}
