#include "kit/dwg/OdDwgObjectMap.h"

#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <unordered_set>

namespace {

// The bytes of a map page: its pairs are modular chars, whole bytes each, read without a bit
// reader. A char runs to its first byte without the high bit, nine bytes at most; false when it
// runs longer or past the page.
struct PairBytes {
    const std::uint8_t* at;
    const std::uint8_t* end;

    std::size_t left() const { return static_cast<std::size_t>(end - at); }
    bool umc(OdUInt64& value)
    {
        value = 0;
        unsigned shift = 0;
        for (int i = 0; i < 9 && at < end; ++i) {
            const unsigned c = *at++;
            value |= static_cast<OdUInt64>(c & 0x7F) << shift;
            if ((c & 0x80) == 0) {
                return true;
            }
            shift += 7;
        }
        return false;
    }
    // The last byte holds six value bits and the sign.
    bool mc(OdInt64& value)
    {
        OdUInt64 bits = 0;
        unsigned shift = 0;
        for (int i = 0; i < 9 && at < end; ++i) {
            const unsigned c = *at++;
            if ((c & 0x80) == 0) {
                bits |= static_cast<OdUInt64>(c & 0x3F) << shift;
                const OdInt64 v = static_cast<OdInt64>(bits);
                value = (c & 0x40) != 0 ? -v : v;
                return true;
            }
            bits |= static_cast<OdUInt64>(c & 0x7F) << shift;
            shift += 7;
        }
        return false;
    }
};

// Every pair of the map in its order, handle 0 and offsets outside the object data left out; with
// checkPages each page's check value is checked before its pairs are handed on (a walk over a map
// an earlier walk checked need not: the map does not change). Answers the number of pairs outside.
template <class Visit>
std::size_t WalkPairs(
    const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx, bool checkPages, Visit&& visit)
{
    std::size_t pos = 0;
    std::size_t outside = 0;
    std::vector<OdDwgObjectMap::Entry> page;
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
        if (checkPages && odDwgCrc16(map.data + pos, pageSize, 0xC0C1) != stored) {
            ctx.checkFailed("object map", map.fileOffset + pos, "the check value of a page");
        }
        // The pairs of a page start again from handle 0 and offset 0.
        PairBytes bytes { map.data + pos + 2, map.data + pos + pageSize };
        OdUInt64 handle = 0;
        OdInt64 offset = 0;
        page.clear();
        while (bytes.left() >= 2) {
            OdUInt64 handleStep = 0;
            OdInt64 offsetStep = 0;
            if (!bytes.umc(handleStep) || !bytes.mc(offsetStep)) {
                OdDwgReadContext::structure("object map: the page at byte offset %zu ends within a pair",
                    map.fileOffset + pos);
            }
            handle += handleStep;
            if (__builtin_add_overflow(offset, offsetStep, &offset)) {
                OdDwgReadContext::structure(
                    "object map: the page at byte offset %zu steps past any offset", map.fileOffset + pos);
            }
            if (offset < 0 || static_cast<OdUInt64>(offset) >= objectDataSize) {
                ++outside;
                continue;
            }
            if (handle != 0) {
                page.push_back({ handle, static_cast<OdUInt64>(offset) });
            }
        }
        for (const OdDwgObjectMap::Entry& e : page) {
            visit(e);
        }
        pos += pageSize + 2;
    }
    return outside;
}

} // namespace

void OdDwgObjectMap::forEach(const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx, bool report,
    const std::function<void(const Entry&)>& visit)
{
    // While handles only grow none repeats. From the first that does not grow on, the handles met
    // are kept in a set (those before it taken from a second walk up to it), and a handle met again
    // is passed over.
    std::unordered_set<OdUInt64> seen;
    bool rising = true;
    OdUInt64 last = 0;
    std::size_t index = 0;
    const std::size_t outside = WalkPairs(map, objectDataSize, ctx, report, [&](const Entry& e) {
        if (rising && (index == 0 || e.handle > last)) {
            last = e.handle;
            ++index;
            visit(e);
            return;
        }
        if (rising) {
            rising = false;
            seen.reserve(index * 2);
            std::size_t taken = 0;
            // (The walk around this one checks every page.)
            WalkPairs(map, objectDataSize, ctx, false, [&](const Entry& before) {
                if (taken < index) {
                    seen.insert(before.handle);
                    ++taken;
                }
            });
        }
        if (seen.insert(e.handle).second) {
            visit(e);
        }
    });
    if (report && outside != 0) {
        ctx.skipObjects(outside, "object map: %zu objects at offsets beyond the object data are skipped", outside);
    }
}

std::vector<OdDwgObjectMap::Entry> OdDwgObjectMap::read(
    const OdDwgSlice& map, std::size_t objectDataSize, OdDwgReadContext& ctx)
{
    std::vector<Entry> entries;
    forEach(map, objectDataSize, ctx, true, [&entries](const Entry& e) { entries.push_back(e); });
    return entries;
}
