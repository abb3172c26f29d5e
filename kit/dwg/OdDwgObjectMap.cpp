#include "kit/dwg/OdDwgObjectMap.h"

#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <algorithm>
#include <unordered_set>

std::vector<OdDwgObjectMap::Entry> OdDwgObjectMap::read(
    const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx)
{
    std::vector<Entry> entries;
    std::unordered_set<OdUInt64> seen;
    bool rising = true;
    std::size_t pos = 0;
    std::size_t outside = 0;
    while (true) {
        if (pos + 2 > map.size) {
            OdDwgReadContext::structure(
                "object map: the page at byte offset %zu ends without its size", map.fileOffset + pos);
        }
        const std::size_t pageSize = (std::size_t(map.data[pos]) << 8) | map.data[pos + 1];
        if (pageSize == 2) {
            break; // the last page holds no pairs
        }
        if (pageSize < 2 || pos + pageSize + 2 > map.size) {
            OdDwgReadContext::structure("object map: the page at byte offset %zu of %zu bytes leaves the section",
                map.fileOffset + pos, pageSize);
        }
        const std::uint16_t stored
            = static_cast<std::uint16_t>((map.data[pos + pageSize] << 8) | map.data[pos + pageSize + 1]);
        if (odDwgCrc16(map.data + pos, pageSize, 0xC0C1) != stored) {
            ctx.checkFailed("object map", map.fileOffset + pos, "the check value of a page");
        }
        // The pairs of a page start again from handle 0 and offset 0.
        OdDwgBitReader bits(map.data + pos + 2, pageSize - 2, ctx.version());
        OdUInt64 handle = 0;
        OdInt64 offset = 0;
        try {
            while (bits.bitsLeft() >= 16) {
                handle += static_cast<OdUInt64>(bits.umc());
                offset += bits.mc();
                if (offset < 0 || static_cast<OdUInt64>(offset) >= objectDataSize) {
                    ++outside;
                    continue;
                }
                if (handle == 0) {
                    continue;
                }
                // While handles only grow none repeats; the set of handles seen is filled from the
                // first that does not grow on.
                if (rising && (entries.empty() || handle > entries.back().handle)) {
                    entries.push_back({ handle, static_cast<OdUInt64>(offset) });
                    continue;
                }
                if (rising) {
                    rising = false;
                    seen.reserve(entries.size() * 2);
                    for (const Entry& e : entries) {
                        seen.insert(e.handle);
                    }
                }
                if (!seen.insert(handle).second) {
                    continue;
                }
                entries.push_back({ handle, static_cast<OdUInt64>(offset) });
            }
        } catch (const OdDwgDamage&) {
            OdDwgReadContext::structure("object map: the page at byte offset %zu ends within a pair",
                map.fileOffset + pos);
        }
        pos += pageSize + 2;
    }
    if (outside != 0) {
        ctx.skipObjects(outside, "object map: %zu objects at offsets beyond the object data are skipped", outside);
    }
    return entries;
}
