#pragma once

#include "kit/dwg/OdDwgFile.h"
#include "kit/runtime/OdTypes.h"

#include <utility>
#include <vector>

class OdDwgReadContext;

// The object map of a DWG file: pages of (handle, offset) pairs, each delta coded from the pair
// before it and each page closed by its check value. Damage to the page frames fails the read;
// entries outside the object data are skipped with a log line.
class OdDwgObjectMap {
public:
    struct Entry {
        OdUInt64 handle = 0;
        OdUInt64 offset = 0;
    };

    static std::vector<Entry> read(const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx);
};
