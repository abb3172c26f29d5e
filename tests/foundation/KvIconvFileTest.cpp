/*
 * Checks the code page converter against table files, both small ones built here byte by byte and
 * the generated one that dataFilePath names. The helpers write a header, table bodies and a
 * closing directory; init reads the header and directory, and a body is loaded when its code page
 * is first needed. The tests then cover run compression, damaged files, writing and reading back,
 * and the choice of partner when codes or values repeat. Since a converter lists its file only
 * once, each new file needs a new KvIconv.
 */
#include "foundation/KvFile.h"
#include "foundation/KvIconv.h"
#include "foundation/KvIconvCharMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Runs = std::vector<std::pair<unsigned short, unsigned short>>;
using Codes = std::vector<unsigned short>;

void Put16(std::string& out, unsigned value)
{
    // Low byte first, so 0x8140 is written as 40 81; Put32 builds on this and puts the low half
    // first.
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Two 16-bit numbers and ten magic bytes make 14 bytes, which is why the first body in these files
// starts at offset 14.
std::string Header(unsigned version, unsigned count, const std::string& magic = std::string("kviconv\0\0\0", 10))
{
    std::string out;
    Put16(out, version);
    Put16(out, count);
    return out + magic;
}

// A table body; the counts are written as given, whatever follows.
struct Body {
    uint32_t codePage = 0;
    uint32_t singleCount = 0;
    uint32_t leadCount = 0;
    uint32_t runCount = 0;
    uint32_t valueCount = 0;
    std::vector<unsigned short> single;
    std::vector<std::pair<unsigned char, unsigned char>> leads;
    Runs runs;
    Codes values;

    std::string bytes() const
    {
        std::string out;
        // These five counts take 20 bytes and fix the order of what follows. The sample body is 20
        // + 256 + 2 + 4 + 6 = 288 bytes long.
        for (uint32_t v : { codePage, singleCount, leadCount, runCount, valueCount }) {
            Put32(out, v);
        }
        for (unsigned short v : single) {
            Put16(out, v);
        }
        for (const auto& [first, last] : leads) {
            out.push_back(static_cast<char>(first));
            out.push_back(static_cast<char>(last));
        }
        for (const auto& [first, length] : runs) {
            Put16(out, first);
            Put16(out, length);
        }
        for (unsigned short v : values) {
            Put16(out, v);
        }
        return out;
    }
};

// A complete body for code page cp: a single-byte table, the lead range 0x81-0x84 and the
// double-byte codes 0x8140-0x8142 -> U+4E00..U+4E02.
Body SampleBody(uint32_t cp)
{
    Body body;
    body.codePage = cp;
    body.singleCount = 128;
    body.single.assign(128, 0);
    // Entry i of this table stands for byte 0x80 + i, so 0x80 gives U+20AC and 0x81 gives U+00E9,
    // although 0x81 is also a lead byte.
    body.single[0] = 0x20AC;
    body.single[1] = 0x00E9;
    body.leadCount = 1;
    body.leads = { { 0x81, 0x84 } };
    body.runCount = 1;
    body.runs = { { 0x8140, 3 } };
    body.valueCount = 3;
    body.values = { 0x4E00, 0x4E01, 0x4E02 };
    return body;
}

// Header, the bodies in order, then a directory of (offset, code page) entries. An entry whose
// body index is -1 gets the offset 0xFFFFFFFF.
std::string DataFile(
    const std::vector<Body>& bodies, const std::vector<std::pair<int, uint32_t>>& entries, unsigned version = 1)
{
    // The header counts directory entries, not bodies, as several entries may point to one body.
    // It holds no position for the directory, which is simply the last count * 8 bytes of the
    // file.
    std::string out = Header(version, static_cast<unsigned>(entries.size()));
    std::vector<uint32_t> offsets;
    for (const Body& body : bodies) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        out += body.bytes();
    }
    for (const auto& [index, cp] : entries) {
        Put32(out, index < 0 ? 0xFFFFFFFFu : offsets[static_cast<size_t>(index)]);
        Put32(out, cp);
    }
    return out;
}

class KvIconvFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep runs that go on side by side out of each other's
        // folder.
        m_dir = std::filesystem::temp_directory_path()
            / (std::string("kviconvfile_") + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // With the default name each call replaces the file before it, so a test that still needs an
    // earlier file passes another name.
    std::string write(const std::string& bytes, const char* name = "kviconv.data") const
    {
        const std::string file = (m_dir / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    static std::string readAll(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST(KvIconvRuns, CompressionFindsAscendingRuns)
{
    const struct {
        Codes codes;
        Runs runs;
    } cases[] = {
        { { 0x8140, 0x8141, 0x8142, 0x8144 }, { { 0x8140, 3 }, { 0x8144, 1 } } },
        { { 5 }, { { 5, 1 } } },
        { { 5, 5 }, { { 5, 1 }, { 5, 1 } } },
        { { 0xFFFE, 0xFFFF }, { { 0xFFFE, 2 } } },
        { { 0xFFFF, 0 }, { { 0xFFFF, 1 }, { 0, 1 } } }, // no wrap-around
        { { 9, 8, 7 }, { { 9, 1 }, { 8, 1 }, { 7, 1 } } },
        { {}, {} },
    };
    for (const auto& c : cases) {
        Runs runs;
        EXPECT_EQ(KvIconv::getCompressedData(c.codes, runs), 0);
        EXPECT_EQ(runs, c.runs);
        // The empty list must pass here too, although expanding an empty list of runs on its own
        // answers false, as the next test shows.
        EXPECT_TRUE(KvIconv::testCompressedDecompressionData(c.codes));
    }
    // Appends to what the caller holds.
    Runs runs = { { 1, 1 } };
    KvIconv::getCompressedData({ 3, 4 }, runs);
    EXPECT_EQ(runs, (Runs { { 1, 1 }, { 3, 2 } }));
}

TEST(KvIconvRuns, ExpansionAndLongRuns)
{
    Codes codes;
    // A run of length 0 is accepted and yields no codes, while a list without runs is refused.
    EXPECT_TRUE(KvIconv::getDecompressionData({ { 0x8140, 0 } }, codes));
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(KvIconv::getDecompressionData({}, codes));
    EXPECT_TRUE(KvIconv::getDecompressionData({ { 0xFFFE, 2 }, { 7, 1 } }, codes));
    EXPECT_EQ(codes, (Codes { 0xFFFE, 0xFFFF, 7 }));

    // Every 16-bit code: a run's length must still fit its 16-bit field.
    Codes all(65536);
    for (unsigned i = 0; i < all.size(); ++i) {
        all[i] = static_cast<unsigned short>(i);
    }
    Runs runs;
    KvIconv::getCompressedData(all, runs);
    // One run of all 65536 codes would need a length of 0x10000, which 16 bits would store as 0.
    // The run therefore stops at 65535 codes and 0xFFFF starts a second one.
    EXPECT_EQ(runs, (Runs { { 0, 0xFFFF }, { 0xFFFF, 1 } }));
    EXPECT_TRUE(KvIconv::testCompressedDecompressionData(all));
}

TEST_F(KvIconvFileTest, HeaderAndDirectoryChecks)
{
    const std::string body = SampleBody(30).bytes();
    auto file = [&](const std::string& header, size_t directoryEntries) {
        std::string out = header + body;
        for (size_t i = 0; i < directoryEntries; ++i) {
            // Each entry is a body offset and a code page; 14 is the first byte after the header.
            Put32(out, 14);
            Put32(out, 30 + static_cast<uint32_t>(i));
        }
        return out;
    };
    // Eight magic bytes count, the terminating zero among them, and the last two may hold
    // anything. In the short directory case 40 entries need 40 * 8 = 320 bytes, but only 310
    // follow the header.
    const struct {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        { "version 1", file(Header(1, 1), 1), true },
        { "version 0", file(Header(0, 1), 1), true },
        { "version 2", file(Header(2, 1), 1), false },
        { "no tables", file(Header(1, 0), 0), false },
        { "magic bytes 9-10 free", file(Header(1, 1, std::string("kviconv\0\x12\x34", 10)), 1), true },
        { "eighth magic byte", file(Header(1, 1, std::string("kviconvX\0\0", 10)), 1), false },
        { "other magic", file(Header(1, 1, std::string("kvicomv\0\0\0", 10)), 1), false },
        // More tables announced than header and directory can hold.
        { "short directory", Header(1, 40) + std::string(310, '\0'), false },
        { "header only", Header(1, 1), false },
        { "cut header", Header(1, 1).substr(0, 9), false },
        { "empty", std::string(), false },
    };
    for (const auto& c : cases) {
        KvIconv conv;
        EXPECT_EQ(conv.init(write(c.bytes)), c.accepted) << c.what;
        // A refused file must leave nothing listed, so the lookup fails exactly when init did.
        EXPECT_EQ(conv.getCharMap(30, false) != nullptr, c.accepted) << c.what;
    }
    KvIconv conv;
    EXPECT_FALSE(conv.init((m_dir / "missing").string()));
}

TEST_F(KvIconvFileTest, InitListsOnceAndTheFirstEntryOfACodePageCounts)
{
    Body second = SampleBody(38);
    // Different values show which body was used: 0x8141 gives 0x4E01 from the first entry and
    // would give 0x5001 from the second.
    second.values = { 0x5000, 0x5001, 0x5002 };
    const std::string file = write(DataFile({ SampleBody(38), second }, { { 0, 38 }, { 1, 38 }, { 0, 30 } }));
    KvIconv conv;
    ASSERT_TRUE(conv.init(file));
    KvIconvCharMap* map = conv.getCharMap(38, false);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->m_loaded); // only the directory is read at first
    wchar_t unit = 0;
    // With no map passed, the converter finds the one for code page 38 itself and loads its body
    // on the way.
    EXPECT_EQ(conv.codepageToUnicode(0x8141, 38, unit, nullptr), 0);
    EXPECT_EQ(unit, 0x4E01);
    EXPECT_TRUE(map->m_loaded);
    // Listing again does nothing, even from another file.
    EXPECT_TRUE(conv.init(write("junk", "other")));
    EXPECT_EQ(conv.getCharMap(38, false), map);
}

TEST_F(KvIconvFileTest, BodiesWithoutSingleBytesOrWithMismatchedRuns)
{
    Body noSingle = SampleBody(40);
    noSingle.singleCount = 0;
    noSingle.single.clear();
    Body mismatch = SampleBody(41);
    mismatch.runs = { { 0x8140, 4 } }; // four codes for three values
    const std::string file = write(DataFile({ noSingle, mismatch }, { { 0, 40 }, { 1, 41 } }));
    KvIconv conv;
    ASSERT_TRUE(conv.init(file));
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        // Starts at 1 so that the 0 expected below must have been written by the call. Without a
        // single-byte table every high byte converts with success to 0.
        wchar_t unit = 1;
        ASSERT_EQ(conv.codepageToUnicode(static_cast<wchar_t>(byte), 40, unit, nullptr), 0);
        EXPECT_EQ(unit, 0);
    }
    KvIconvCharMap* map = conv.getCharMap(41, true);
    ASSERT_NE(map, nullptr);
    // The mismatch drops only the double-byte codes. The lead range 0x81-0x84, whose last byte is
    // included, and the single bytes stay usable.
    EXPECT_TRUE(map->m_codeToUnicode.empty());
    EXPECT_TRUE(conv.isLeadByte(0x84, 41, map));
    EXPECT_FALSE(conv.isLeadByte(0x85, 41, map));
    wchar_t unit = 0;
    EXPECT_EQ(conv.codepageToUnicode(0x81, 41, unit, map), 0);
    EXPECT_EQ(unit, 0xE9);
}

TEST_F(KvIconvFileTest, HostileBodiesAreRejectedWithoutReadingThem)
{
    // Only the counts change; the content behind them stays that of the sample, so the counts
    // promise more or other data than the file holds.
    auto withCounts = [](uint32_t s, uint32_t l, uint32_t r, uint32_t v) {
        Body body = SampleBody(30);
        body.singleCount = s;
        body.leadCount = l;
        body.runCount = r;
        body.valueCount = v;
        return body;
    };
    // Runs that would spell out about four thousand million codes for two values.
    Body hugeRuns = SampleBody(30);
    // The runs ask for 2 * 65535 = 131070 codes against two values. The body still loads, but the
    // size check below would catch any expansion of these runs.
    hugeRuns.runCount = 2;
    hugeRuns.runs = { { 0, 0xFFFF }, { 0, 0xFFFF } };
    hugeRuns.valueCount = 2;
    hugeRuns.values = { 1, 2 };
    const struct {
        const char* what;
        Body body;
        bool loads;
    } cases[] = {
        { "sound", SampleBody(30), true },
        { "odd single-byte count", withCounts(5, 1, 1, 3), false },
        { "too many lead ranges", withCounts(128, 129, 1, 3), false },
        { "too many runs", withCounts(128, 1, 65537, 3), false },
        { "too many values", withCounts(128, 1, 1, 0xFFFFFFFF), false },
        { "counts beyond the file", withCounts(128, 1, 60000, 60000), false },
        { "runs not matching values", hugeRuns, true },
    };
    for (const auto& c : cases) {
        KvIconv conv;
        // init succeeds even for the bad bodies, because it looks only at the header and the
        // directory. The refusal comes from loadCharMap.
        ASSERT_TRUE(conv.init(write(DataFile({ c.body }, { { 0, 30 } })))) << c.what;
        KvIconvCharMap* map = conv.getCharMap(30, false);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(conv.loadCharMap(map), c.loads) << c.what;
        // The flag says that loading was tried, not that it worked. It is set after a refusal too,
        // which is why the second loadCharMap below answers true without a usable table behind it.
        EXPECT_TRUE(map->m_loaded);
        EXPECT_LE(map->m_codeToUnicode.size(), 3u) << c.what;
        wchar_t unit = 0;
        EXPECT_EQ(conv.codepageToUnicode(0x80, 30, unit, map), c.loads ? 0 : -1) << c.what;
        // A rejected table stays rejected: nothing is read again.
        EXPECT_TRUE(conv.loadCharMap(map));
    }
}

TEST_F(KvIconvFileTest, BadOffsetsAndTruncatedFiles)
{
    // The entry for 39 has the offset 0xFFFFFFFF: the code page is listed, but there is no body to
    // load.
    const std::string sound = DataFile({ SampleBody(38) }, { { 0, 38 }, { -1, 39 } });
    // A body offset beyond the file, and one whose body is cut by the directory's end.
    std::string farOffset = Header(1, 1);
    Put32(farOffset, 0x7FFFFFF0);
    Put32(farOffset, 38);
    // 30 bytes hold the five counts and 10 of the 256 bytes of the single-byte table. The
    // directory follows at offset 44, and the body must not be read on into it.
    std::string cutBody = Header(1, 1) + SampleBody(38).bytes().substr(0, 30);
    Put32(cutBody, 14);
    Put32(cutBody, 38);
    const struct {
        const std::string& bytes;
        int result;
    } cases[] = { { sound, 0 }, { farOffset, -1 }, { cutBody, -1 } };
    for (const auto& c : cases) {
        KvIconv conv;
        ASSERT_TRUE(conv.init(write(c.bytes)));
        wchar_t unit = 0;
        EXPECT_EQ(conv.codepageToUnicode(0x8140, 38, unit, nullptr), c.result);
    }
    KvIconv conv;
    ASSERT_TRUE(conv.init(write(sound)));
    KvIconvCharMap* noBody = conv.getCharMap(39, false);
    ASSERT_NE(noBody, nullptr);
    // A listed map without a body fails its first load and is marked as tried, like one whose body
    // was refused.
    EXPECT_FALSE(conv.loadCharMap(noBody));
    EXPECT_TRUE(noBody->m_loaded);

    // Every cut of the generated file is either rejected or loads without reading past its end.
    const std::string generated = readAll(KvIconv::dataFilePath());
    ASSERT_GT(generated.size(), 1000u);
    // 13 bytes cut into the header and 14 leave nothing behind it. The last length loses one
    // 8-byte directory entry and a byte of the next, so whatever is read as the directory no
    // longer lines up.
    for (size_t length :
        { size_t(13), size_t(14), size_t(100), generated.size() / 3, generated.size() / 2, generated.size() - 9 }) {
        KvIconv cut;
        // Refusing the cut file is a good outcome, so only files that were accepted go on to the
        // conversions.
        if (!cut.init(write(generated.substr(0, length), "cut"))) {
            continue;
        }
        for (int cp = 0; cp < 46; ++cp) {
            cut.getCharMap(cp, true);
            std::vector<wchar_t> units;
            cut.multiByteToWideChar(cp, "\x82\xA0\xD6\xD0\xE9", 5, units, true);
            // Some output must come even for a code page whose table is absent or was refused.
            EXPECT_FALSE(units.empty());
        }
    }
}

TEST_F(KvIconvFileTest, WrittenTablesReadBackTheSame)
{
    KvIconv original;
    ASSERT_TRUE(original.init(KvIconv::dataFilePath()));
    for (int cp = 0; cp < 46; ++cp) {
        // init has read only the directory, so every body is loaded here before the tables are
        // written out.
        original.getCharMap(cp, true);
    }
    const std::string copy = (m_dir / "copy.data").string();
    ASSERT_TRUE(original.writeFile(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(KvIconv::dataFilePath()));

    KvIconv reread;
    ASSERT_TRUE(reread.init(copy));
    int tables = 0;
    for (int cp = 0; cp < 46; ++cp) {
        KvIconvCharMap* a = original.getCharMap(cp, true);
        KvIconvCharMap* b = reread.getCharMap(cp, true);
        ASSERT_EQ(a == nullptr, b == nullptr) << cp;
        if (a == nullptr) {
            continue;
        }
        ++tables;
        ASSERT_NE(b->m_pSingleByteTable, nullptr);
        // The table has 128 entries, one for each byte from 0x80 to 0xFF.
        EXPECT_TRUE(std::equal(a->m_pSingleByteTable, a->m_pSingleByteTable + 128, b->m_pSingleByteTable)) << cp;
        EXPECT_EQ(a->m_leadRanges, b->m_leadRanges) << cp;
        EXPECT_EQ(a->m_codeToUnicode, b->m_codeToUnicode) << cp;
        EXPECT_EQ(a->unicodeToCode(), b->unicodeToCode()) << cp;
        EXPECT_EQ(a->m_singleByteInverse, b->m_singleByteInverse) << cp;
    }
    // Without this the loop would also pass if it had skipped every code page.
    EXPECT_GT(tables, 0);
    KvIconv none;
    EXPECT_FALSE(none.writeFile((m_dir / "no/such/folder").string()));
}

// The tables as entering every code of the file, in the file's order, into both directions builds
// them.
std::unique_ptr<KvIconvCharMap> EagerCopy(const std::vector<std::pair<uint16_t, uint16_t>>& entries)
{
    auto map = std::make_unique<KvIconvCharMap>(-1, 0, nullptr);
    for (const auto& [code, unicode] : entries) {
        // Fills both directions at once, so the tests read m_unicodeToCode of such a map directly,
        // while a loaded map is asked through unicodeToCode(), which builds that table on first
        // use.
        map->addDoubleByte(code, unicode);
    }
    return map;
}

TEST_F(KvIconvFileTest, UnicodeToCodeBuiltOnFirstUseEqualsTheEagerBuild)
{
    KvIconv conv;
    ASSERT_TRUE(conv.init(KvIconv::dataFilePath()));
    int doubleByte = 0;
    for (int cp = 0; cp < 46; ++cp) {
        KvIconvCharMap* map = conv.getCharMap(cp, true);
        if (map == nullptr) {
            continue;
        }
        // sorted() gives the codes in ascending order, so when several codes share a value the
        // lowest is entered first and keeps it.
        const std::unique_ptr<KvIconvCharMap> eager = EagerCopy(map->m_codeToUnicode.sorted());
        EXPECT_EQ(map->unicodeToCode().sorted(), eager->m_unicodeToCode.sorted()) << cp;
        doubleByte += map->m_codeToUnicode.empty() ? 0 : 1;
        // Through the converter: every unit answers as the eager table says.
        for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
            // A unit that a single byte can stand for may be answered with that byte, which the
            // double-byte table cannot foretell.
            if (map->m_singleByteInverse.count(static_cast<unsigned short>(unit)) != 0) {
                continue;
            }
            wchar_t out = 0;
            const uint16_t* code = eager->m_unicodeToCode.find(static_cast<uint16_t>(unit));
            const int answer = conv.unicodeToCodepage(static_cast<wchar_t>(unit), cp, out, false, map);
            if (code != nullptr) {
                ASSERT_EQ(answer, 0) << cp << " " << unit;
                ASSERT_EQ(static_cast<unsigned>(out), *code) << cp << " " << unit;
            } else {
                ASSERT_NE(answer, 0) << cp << " " << unit;
            }
        }
    }
    // Makes sure that enough code pages with double-byte codes were compared for the test to mean
    // something.
    EXPECT_GE(doubleByte, 5);
}

TEST_F(KvIconvFileTest, CodesOutOfOrderOrRepeatedKeepTheirFirstPartners)
{
    // Two runs out of order, the second repeating a code: in file order the first entry of each
    // code and of each value counts.
    Body body = SampleBody(38);
    body.runCount = 2;
    // The runs spell 0x8142, 0x8143, 0x8140, 0x8141, 0x8142. Their lengths add up to the five
    // values; otherwise the double-byte codes would be dropped.
    body.runs = { { 0x8142, 2 }, { 0x8140, 3 } };
    body.valueCount = 5;
    body.values = { 0x4E10, 0x4E11, 0x4E10, 0x4E12, 0x4E13 };
    const std::string file = write(DataFile({ body }, { { 0, 38 } }));
    KvIconv conv;
    ASSERT_TRUE(conv.init(file));
    KvIconvCharMap* map = conv.getCharMap(38, true);
    ASSERT_NE(map, nullptr);
    const std::vector<std::pair<uint16_t, uint16_t>> inFileOrder
        = { { 0x8142, 0x4E10 }, { 0x8143, 0x4E11 }, { 0x8140, 0x4E10 }, { 0x8141, 0x4E12 }, { 0x8142, 0x4E13 } };
    const std::unique_ptr<KvIconvCharMap> eager = EagerCopy(inFileOrder);
    EXPECT_EQ(map->m_codeToUnicode.sorted(), eager->m_codeToUnicode.sorted());
    EXPECT_EQ(map->unicodeToCode().sorted(), eager->m_unicodeToCode.sorted());
    wchar_t out = 0;
    ASSERT_EQ(conv.unicodeToCodepage(0x4E10, 38, out, false, map), 0);
    // 0x8140 is lower and has the same value, but 0x8142 comes first in the file and wins.
    // Building the inverse from sorted codes would give 0x8140 here.
    EXPECT_EQ(out, 0x8142);
    // One run that wraps past 0xFFFF: its codes do not ascend either.
    Body wrapping = SampleBody(41);
    // The codes are 0xFFFF, 0x0000 and 0x0001. The first and last share 0x4E20, which must go back
    // to 0xFFFF and not to the lowest code.
    wrapping.runs = { { 0xFFFF, 3 } };
    wrapping.values = { 0x4E20, 0x4E21, 0x4E20 };
    KvIconv other;
    ASSERT_TRUE(other.init(write(DataFile({ wrapping }, { { 0, 41 } }), "wrapping.data")));
    KvIconvCharMap* wrapped = other.getCharMap(41, true);
    ASSERT_NE(wrapped, nullptr);
    const std::unique_ptr<KvIconvCharMap> eagerWrapped
        = EagerCopy({ { 0xFFFF, 0x4E20 }, { 0x0000, 0x4E21 }, { 0x0001, 0x4E20 } });
    EXPECT_EQ(wrapped->m_codeToUnicode.sorted(), eagerWrapped->m_codeToUnicode.sorted());
    EXPECT_EQ(wrapped->unicodeToCode().sorted(), eagerWrapped->m_unicodeToCode.sorted());
    // The directions settle repeats separately: 0x4E13 goes to 0x8142, its only code, although
    // 0x8142 itself keeps its first value 0x4E10.
    ASSERT_EQ(conv.unicodeToCodepage(0x4E13, 38, out, false, map), 0);
    EXPECT_EQ(out, 0x8142);
    ASSERT_EQ(conv.codepageToUnicode(0x8142, 38, out, map), 0);
    EXPECT_EQ(out, 0x4E10);
}

TEST(KvIconvGenerated, MapsPublicCodePageFacts)
{
    const struct {
        int dwg;
        const char* iconvName;
        unsigned code;
        unsigned unicode;
    } cases[] = {
        { 39, "CP936", 0xD6D0, 0x4E2D },
        { 38, "CP932", 0x82A0, 0x3042 },
        { 40, "CP949", 0xB0A1, 0xAC00 },
        { 41, "CP950", 0xA440, 0x4E00 },
        { 30, "CP1252", 0x80, 0x20AC },
        { 29, "CP1251", 0xC0, 0x0410 },
        { 11, "IBM437", 0xB0, 0x2591 },
    };
    KvIconv conv;
    ASSERT_TRUE(conv.init(KvIconv::dataFilePath())) << KvIconv::dataFilePath();
    for (const auto& c : cases) {
        // A code page the C library cannot convert is left out of the file by its generator.
        const iconv_t cd = iconv_open("UTF-32LE", c.iconvName);
        // iconv_open reports failure as -1 cast to its handle type. The data file must then lack
        // the code page as well, so this test relies on the C library here knowing the same code
        // pages as the one the file was generated with.
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            EXPECT_EQ(conv.getCharMap(c.dwg, false), nullptr) << c.dwg;
            continue;
        }
        iconv_close(cd);
        wchar_t unicode = 0;
        wchar_t code = 0;
        EXPECT_EQ(conv.codepageToUnicode(static_cast<wchar_t>(c.code), c.dwg, unicode, nullptr), 0) << c.dwg;
        EXPECT_EQ(static_cast<unsigned>(unicode), c.unicode) << c.dwg;
        // The same pair is taken backwards, so each case checks both directions, for double-byte
        // codes such as 0xD6D0 and for single bytes such as 0x80.
        EXPECT_EQ(conv.unicodeToCodepage(static_cast<wchar_t>(c.unicode), c.dwg, code, false, nullptr), 0) << c.dwg;
        EXPECT_EQ(static_cast<unsigned>(code), c.code) << c.dwg;
    }
}
