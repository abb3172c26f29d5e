#pragma once

#include "kit/dwg/OdDwgFile.h"
#include "kit/runtime/OdTypes.h"

#include <functional>
#include <utility>
#include <vector>

class OdDwgReadContext;

// The object map of a DWG file: pages of (handle, offset) pairs, each delta coded from the pair
// before it and each page closed by its check value. Damage to the page frames fails the read;
// entries outside the object data are skipped, and a handle met again after the first is passed
// over. The map is read where it lies, as often as the reader walks the objects, so that no copy of
// its entries is held.
class OdDwgObjectMap {
public:
    struct Entry {
        OdUInt64 handle = 0;
        OdUInt64 offset = 0;
    };

    // Hands each entry to visit, in the map's order. With report, the entries outside the object
    // data are skipped with a log line and each page's check value is checked (once per read: the
    // later walks over the same map pass them over quietly).
    static void forEach(const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx, bool report,
        const std::function<void(const Entry&)>& visit);

    // Every entry, in the map's order, the outside ones reported.
    static std::vector<Entry> read(const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx);
};
