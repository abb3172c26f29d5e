// The object map walked where it lies: every entry in the map's order, each handle once however
// often the map repeats it (also when the handles stop rising), and the entries outside the object
// data skipped, reported by the walk that asks for it.
#include "DxfReadSupport.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgObjectMap.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<OdUInt64, OdUInt64>>;

// The map as the format lays it out: pages of pairs, each pair delta coded from the one before it
// and each page from handle 0 and offset 0 (so a page may begin below the handles of the page
// before), each closed by its check value; then the empty last page.
std::vector<std::uint8_t> MapBytes(const std::vector<Pairs>& pages)
{
    std::vector<std::uint8_t> out;
    auto page = [&out](const Pairs& pairs) {
        const std::size_t start = out.size();
        out.push_back(0);
        out.push_back(0);
        OdUInt64 handle = 0;
        OdInt64 offset = 0;
        for (const auto& [h, o] : pairs) {
            OdDwgBitWriter pair;
            pair.umc(h - handle);
            pair.mc(static_cast<OdInt64>(o) - offset);
            out.insert(out.end(), pair.bytes().begin(), pair.bytes().end());
            handle = h;
            offset = static_cast<OdInt64>(o);
        }
        const std::size_t size = out.size() - start;
        out[start] = static_cast<std::uint8_t>(size >> 8);
        out[start + 1] = static_cast<std::uint8_t>(size & 0xFF);
        const std::uint16_t crc = odDwgCrc16(out.data() + start, size, 0xC0C1);
        out.push_back(static_cast<std::uint8_t>(crc >> 8));
        out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    };
    for (const Pairs& pairs : pages) {
        page(pairs);
    }
    page({});
    return out;
}

struct Walk {
    Pairs entries;
    std::vector<std::string> lines;
};

Walk WalkMap(const std::vector<Pairs>& pages, std::size_t objectDataSize, bool report)
{
    static OdStaticRxObject<dxftest::LogServices> services;
    services.lines.clear();
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(&services);
    OdDwgReadContext ctx(*db);
    ctx.setVersion(OdDb::vAC18);
    const std::vector<std::uint8_t> bytes = MapBytes(pages);
    const OdDwgSlice slice { bytes.data(), bytes.size(), 0 };
    Walk walk;
    OdDwgObjectMap::forEach(slice, objectDataSize, ctx, report,
        [&walk](const OdDwgObjectMap::Entry& e) { walk.entries.emplace_back(e.handle, e.offset); });
    walk.lines = services.lines;
    return walk;
}

} // namespace

TEST(OdDwgObjectMap, EachHandleOnceInTheMapsOrder)
{
    struct Case {
        const char* what;
        std::vector<Pairs> pages;
        Pairs expected;
    };
    Pairs many;
    for (OdUInt64 h = 1; h <= 3000; ++h) {
        many.emplace_back(h, h * 4);
    }
    Pairs manyAndOneMore = many;
    manyAndOneMore.emplace_back(5000, 9);
    const Case cases[] = {
        { "rising over pages", { { { 1, 0 }, { 2, 10 } }, { { 5, 20 } } }, { { 1, 0 }, { 2, 10 }, { 5, 20 } } },
        { "a page below the one before", { { { 5, 0 }, { 7, 10 } }, { { 6, 20 } } },
            { { 5, 0 }, { 7, 10 }, { 6, 20 } } },
        { "repeats after the rise", { { { 5, 0 }, { 7, 10 } }, { { 6, 20 }, { 7, 30 }, { 9, 40 } }, { { 5, 50 } } },
            { { 5, 0 }, { 7, 10 }, { 6, 20 }, { 9, 40 } } },
        { "a repeat of the last", { { { 5, 0 } }, { { 5, 10 }, { 6, 20 } } }, { { 5, 0 }, { 6, 20 } } },
        { "many, then repeats", { many, { { 2000, 7 }, { 5000, 9 } }, { { 1, 11 } } }, manyAndOneMore },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WalkMap(c.pages, 1000000, true).entries, c.expected);
    }
}

TEST(OdDwgObjectMap, EntriesOutsideTheDataAreSkippedAndReportedOnce)
{
    const std::vector<Pairs> map { { { 1, 0 }, { 2, 100 }, { 3, 40 }, { 4, 99 } } };
    const Walk reported = WalkMap(map, 100, true);
    EXPECT_EQ(reported.entries, (Pairs { { 1, 0 }, { 3, 40 }, { 4, 99 } }));
    ASSERT_EQ(reported.lines.size(), 1u);
    EXPECT_NE(reported.lines[0].find("1 objects at offsets beyond the object data are skipped"), std::string::npos)
        << reported.lines[0];
    const Walk quiet = WalkMap(map, 100, false);
    EXPECT_EQ(quiet.entries, reported.entries);
    EXPECT_TRUE(quiet.lines.empty());
}

// A page whose check value does not match fails the walk that reports, wherever the page lies
// (after handles that fall back, which walk the map a second time); the later, quiet walks of a map
// the first one checked pass the check values over.
TEST(OdDwgObjectMap, APageWithADamagedCheckValueFailsTheReportingWalk)
{
    const std::vector<Pairs> pages { { { 5, 0 }, { 6, 10 } }, { { 2, 20 }, { 7, 30 } }, { { 8, 40 } } };
    for (std::size_t damaged = 0; damaged < pages.size(); ++damaged) {
        SCOPED_TRACE(damaged);
        std::vector<std::uint8_t> bytes = MapBytes(pages);
        // The check value of page `damaged`: each page is its two size bytes, its pairs and two.
        std::size_t at = 0;
        for (std::size_t k = 0; k < damaged; ++k) {
            at += ((std::size_t(bytes[at]) << 8) | bytes[at + 1]) + 2;
        }
        at += (std::size_t(bytes[at]) << 8) | bytes[at + 1];
        bytes[at] ^= 0x01;
        static OdStaticRxObject<dxftest::LogServices> services;
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->setAppServices(&services);
        OdDwgReadContext ctx(*db);
        ctx.setVersion(OdDb::vAC18);
        const OdDwgSlice slice { bytes.data(), bytes.size(), 0 };
        Pairs seen;
        const auto walk = [&](bool report) {
            seen.clear();
            OdDwgObjectMap::forEach(slice, 100, ctx, report,
                [&seen](const OdDwgObjectMap::Entry& e) { seen.emplace_back(e.handle, e.offset); });
        };
        try {
            walk(true);
            ADD_FAILURE() << "the damaged page was not found";
        } catch (const OdDwgStructureError& e) {
            EXPECT_NE(e.text.find("the check value of a page does not match"), std::string::npos) << e.text;
        }
        walk(false);
        EXPECT_EQ(seen, (Pairs { { 5, 0 }, { 6, 10 }, { 2, 20 }, { 7, 30 }, { 8, 40 } }));
    }
}

// Pairs of every width the modular chars take: handle steps of one to nine bytes, offsets that
// step back and forth by small and large amounts.
TEST(OdDwgObjectMap, PairsOfEveryWidthReadAsWritten)
{
    Pairs pairs;
    OdUInt64 handle = 0;
    const OdUInt64 steps[] = { 1, 0x7F, 0x80, 0x3FFF, 0x4000, 0x1FFFFF, OdUInt64(1) << 28, OdUInt64(1) << 35,
        OdUInt64(1) << 49, OdUInt64(1) << 56 };
    const OdUInt64 offsets[] = { 0x3F, 0x40, 7, 0x2000, 0x1FFF, 0x100000, 5, 0x7FFFFFFF, 0, 0x123456789 };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        handle += steps[i];
        pairs.emplace_back(handle, offsets[i]);
    }
    EXPECT_EQ(WalkMap({ pairs }, 0x200000000, true).entries, pairs);
}

// A page whose last pair is cut, whose modular char runs longer than nine bytes, or whose offsets
// add up past any offset, fails the walk.
TEST(OdDwgObjectMap, APageEndingWithinAPairFails)
{
    const auto page = [](std::vector<std::uint8_t> pairBytes) {
        std::vector<std::uint8_t> out { 0, 0 };
        out.insert(out.end(), pairBytes.begin(), pairBytes.end());
        out[0] = static_cast<std::uint8_t>(out.size() >> 8);
        out[1] = static_cast<std::uint8_t>(out.size() & 0xFF);
        const std::uint16_t crc = odDwgCrc16(out.data(), out.size(), 0xC0C1);
        out.push_back(static_cast<std::uint8_t>(crc >> 8));
        out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        out.insert(out.end(), { 0, 2, 0, 0 });
        return out;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> pairs;
        bool fails;
    };
    const Case cases[] = {
        { "whole pairs", { 0x01, 0x00, 0x81, 0x01, 0x05 }, false },
        { "an offset cut", { 0x01, 0x00, 0x02, 0x85 }, true },
        { "a handle cut", { 0x01, 0x00, 0x81, 0x81 }, true },
        { "a handle of ten bytes", { 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 0x00 }, true },
        { "an offset of ten bytes", { 0x01, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01 }, true },
        // Offsets outside the data are passed over, but their steps still add up: the third of
        // these overflows any offset.
        { "offsets stepping past any offset", { 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F }, true },
    };
    static OdStaticRxObject<dxftest::LogServices> services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->setAppServices(&services);
        OdDwgReadContext ctx(*db);
        ctx.setVersion(OdDb::vAC18);
        const std::vector<std::uint8_t> bytes = page(c.pairs);
        const OdDwgSlice slice { bytes.data(), bytes.size(), 0 };
        std::size_t visited = 0;
        const auto walk = [&] {
            OdDwgObjectMap::forEach(
                slice, 1000, ctx, false, [&visited](const OdDwgObjectMap::Entry&) { ++visited; });
        };
        if (c.fails) {
            EXPECT_ANY_THROW(walk());
            EXPECT_EQ(visited, 0u);
        } else {
            EXPECT_NO_THROW(walk());
            EXPECT_EQ(visited, 2u);
        }
    }
}
