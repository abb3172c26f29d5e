// The container of 2004 files on containers made by hand: pages laid out as the authoring program
// lays them (a page header giving the page's size in the file, compressed pages larger than the
// section's page size, a preview stored as one page of over 1 MiB), and sizes no page can hold.
#include "kit/dwg/OdDwgFileR18.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Section {
    const char* name;
    std::vector<std::uint8_t> data;
    bool compressed;
    std::uint32_t pageSize; // the most one page holds decompressed
    std::uint64_t claimedSize = 0; // the section's size in the map, when it is to differ from its data
};

void Pad(std::vector<std::uint8_t>& file)
{
    file.resize((file.size() + 31) / 32 * 32, 0);
}

// A system page stored as it is.
void SystemPage(std::vector<std::uint8_t>& file, std::uint32_t type, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> header;
    odDwgAppendLe(header, type, 4);
    odDwgAppendLe(header, body.size(), 4);
    odDwgAppendLe(header, body.size(), 4);
    odDwgAppendLe(header, 1, 4);
    odDwgAppendLe(header, 0, 4);
    odDwgSetLe32(header.data() + 16,
        odDwgPageChecksum(odDwgPageChecksum(0, header.data(), header.size()), body.data(), body.size()));
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), body.begin(), body.end());
    Pad(file);
}

// A 2004 file of the sections: each section in pages of its page size, each page's header
// giving, as the authoring program does, the size of the page in the file; then the section map
// and the page map, stored as they are.
std::string MakeFile(const std::vector<Section>& sections)
{
    std::vector<std::uint8_t> file(0x100, 0);
    std::memcpy(file.data(), "AC1018", 6);
    struct Page {
        std::int32_t id;
        std::uint64_t address;
    };
    std::vector<Page> pages;
    std::vector<std::uint8_t> sectionMap;
    odDwgAppendLe(sectionMap, sections.size(), 4);
    odDwgAppendLe(sectionMap, 2, 4);
    odDwgAppendLe(sectionMap, 0x7400, 4);
    odDwgAppendLe(sectionMap, 0, 4);
    odDwgAppendLe(sectionMap, sections.size(), 4);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        const std::size_t count = (section.data.size() + section.pageSize - 1) / section.pageSize;
        odDwgAppendLe(sectionMap, section.claimedSize != 0 ? section.claimedSize : section.data.size(), 8);
        odDwgAppendLe(sectionMap, count, 4);
        odDwgAppendLe(sectionMap, section.pageSize, 4);
        odDwgAppendLe(sectionMap, 1, 4);
        odDwgAppendLe(sectionMap, section.compressed ? 2 : 1, 4);
        odDwgAppendLe(sectionMap, s + 1, 4);
        odDwgAppendLe(sectionMap, 0, 4);
        char name[64] = {};
        std::strncpy(name, section.name, sizeof(name) - 1);
        sectionMap.insert(sectionMap.end(), name, name + 64);
        for (std::size_t start = 0; start < section.data.size(); start += section.pageSize) {
            const std::size_t size = std::min<std::size_t>(section.pageSize, section.data.size() - start);
            const std::vector<std::uint8_t> body = section.compressed
                ? odDwgLz77Compress(section.data.data() + start, size)
                : std::vector<std::uint8_t>(section.data.begin() + start, section.data.begin() + start + size);
            const std::uint64_t address = file.size();
            const std::int32_t id = static_cast<std::int32_t>(pages.size() + 1);
            pages.push_back({ id, address });
            std::uint8_t header[32] = {};
            odDwgSetLe32(header, 0x4163043B);
            odDwgSetLe32(header + 4, static_cast<std::uint32_t>(s + 1));
            odDwgSetLe32(header + 8, static_cast<std::uint32_t>(body.size()));
            odDwgSetLe32(header + 12, static_cast<std::uint32_t>((32 + body.size() + 31) / 32 * 32));
            odDwgSetLe32(header + 16, static_cast<std::uint32_t>(start));
            const std::uint32_t dataChecksum = odDwgPageChecksum(0, body.data(), body.size());
            odDwgSetLe32(header + 28, dataChecksum);
            odDwgSetLe32(header + 24, odDwgPageChecksum(dataChecksum, header, 32));
            const std::uint32_t mask = 0x4164536B ^ static_cast<std::uint32_t>(address);
            for (int k = 0; k < 32; k += 4) {
                odDwgSetLe32(header + k, odDwgLe32(header + k) ^ mask);
            }
            file.insert(file.end(), header, header + 32);
            file.insert(file.end(), body.begin(), body.end());
            Pad(file);
            odDwgAppendLe(sectionMap, static_cast<std::uint32_t>(id), 4);
            odDwgAppendLe(sectionMap, body.size(), 4);
            odDwgAppendLe(sectionMap, start, 8);
        }
    }
    const std::int32_t sectionMapId = static_cast<std::int32_t>(pages.size() + 1);
    pages.push_back({ sectionMapId, file.size() });
    SystemPage(file, 0x4163003B, sectionMap);
    // The page map: every page with its size in the file, its own last.
    const std::uint64_t pageMapAt = file.size();
    const std::int32_t pageMapId = static_cast<std::int32_t>(pages.size() + 1);
    std::vector<std::uint8_t> pageMap;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::uint64_t end = i + 1 < pages.size() ? pages[i + 1].address : pageMapAt;
        odDwgAppendLe(pageMap, static_cast<std::uint32_t>(pages[i].id), 4);
        odDwgAppendLe(pageMap, end - pages[i].address, 4);
    }
    odDwgAppendLe(pageMap, static_cast<std::uint32_t>(pageMapId), 4);
    odDwgAppendLe(pageMap, (20 + pageMap.size() + 4 + 31) / 32 * 32, 4);
    SystemPage(file, 0x41630E3B, pageMap);
    // The file header, encrypted.
    std::uint8_t header[0x6C] = {};
    std::memcpy(header, "AcFssFcAJMB", 11);
    odDwgSetLe32(header + 0x50, static_cast<std::uint32_t>(pageMapId));
    odDwgSetLe32(header + 0x54, static_cast<std::uint32_t>(pageMapAt - 0x100));
    odDwgSetLe32(header + 0x5C, static_cast<std::uint32_t>(sectionMapId));
    odDwgSetLe32(header + 0x68, odDwgCrc32(header, sizeof header));
    OdDwgFileR18::decryptHeader(header, sizeof header);
    std::memcpy(file.data() + 0x80, header, sizeof header);
    return std::string(file.begin(), file.end());
}

std::vector<std::uint8_t> Random(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

// The sections every file must have, small, with the objects given.
std::vector<Section> Sections(std::vector<std::uint8_t> objects, bool compressed = true)
{
    return {
        { "AcDb:Header", std::vector<std::uint8_t>(100, 1), true, 0x7400 },
        { "AcDb:Classes", std::vector<std::uint8_t>(50, 2), true, 0x7400 },
        { "AcDb:Handles", std::vector<std::uint8_t>(30, 3), true, 0x7400 },
        { "AcDb:AcDbObjects", std::move(objects), compressed, 0x7400 },
    };
}

OdDwgFile Open(const std::string& bytes, OdDbDatabase* db)
{
    OdDwgReadContext ctx(*db);
    OdDwgFile file;
    OdDwgFileR18::open(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
    return file;
}

std::vector<std::uint8_t> Bytes(const OdDwgSlice& slice)
{
    return std::vector<std::uint8_t>(slice.data, slice.data + slice.size);
}

} // namespace

TEST(OdDwgFileR18, PagesLaidOutAsTheAuthoringProgramDoesRead)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // Bytes that do not compress: each full page's compressed data is larger than the page size
    // the section gives, and its header gives the page's size in the file.
    const std::vector<std::uint8_t> objects = Random(3 * 0x7400 + 1000, 1);
    std::vector<Section> sections = Sections(objects);
    // A preview of more than 1 MiB stored as one page as large as itself.
    const std::vector<std::uint8_t> preview = Random(0x140000 + 77, 2);
    sections.push_back({ "AcDb:Preview", preview, false, static_cast<std::uint32_t>(preview.size()) });
    const std::string bytes = MakeFile(sections);
    OdDwgFile file = Open(bytes, db);
    EXPECT_EQ(Bytes(file.objects.whole()), objects);
    EXPECT_EQ(Bytes(file.preview), preview);
    EXPECT_EQ(Bytes(file.header), std::vector<std::uint8_t>(100, 1));
}

// The object data are decompressed page by page as they are looked at: any stretch of them, within
// a page, across pages or up to the end, reads as the data do, compressed or stored, and a view
// past the end gives what there is.
TEST(OdDwgFileR18, TheObjectDataReadAsTheyAreWhereverTheyAreLookedAt)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    std::vector<std::uint8_t> objects = Random(5 * 0x7400 + 333, 3);
    // Runs that compress, so that the pages differ in their compressed sizes.
    for (std::size_t i = 0x7400; i < 2 * 0x7400; ++i) {
        objects[i] = static_cast<std::uint8_t>(i / 97);
    }
    for (const bool compressed : { true, false }) {
        SCOPED_TRACE(compressed);
        const std::string bytes = MakeFile(Sections(objects, compressed));
        OdDwgFile file = Open(bytes, db);
        ASSERT_EQ(file.objects.size(), objects.size());
        std::uint64_t state = 7;
        for (int i = 0; i < 2000; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const std::size_t offset = static_cast<std::size_t>((state >> 33) % objects.size());
            const std::size_t length = i % 5 == 0 ? 3 * 0x7400 : static_cast<std::size_t>((state >> 17) % 300);
            std::size_t got = 0;
            const std::uint8_t* view = file.objects.view(offset, length, got);
            ASSERT_EQ(got, std::min(length, objects.size() - offset));
            ASSERT_TRUE(std::equal(view, view + got, objects.begin() + static_cast<std::ptrdiff_t>(offset)))
                << offset << " " << length;
        }
        std::size_t got = 1;
        file.objects.view(objects.size(), 10, got);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(Bytes(file.objects.whole()), objects);
    }
}

// A section that claims more than its pages can give fails naming it, before anything of that
// size is made: compressed, no more than the compression's gain on each page's bytes in the
// file; stored, no more than those bytes.
TEST(OdDwgFileR18, SectionSizesBeyondWhatThePagesHoldFail)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    for (const bool compressed : { true, false }) {
        SCOPED_TRACE(compressed);
        std::vector<Section> sections = Sections(std::vector<std::uint8_t>(2000, 7), compressed);
        sections.back().claimedSize = 0x7400;
        try {
            Open(MakeFile(sections), db);
            ADD_FAILURE() << "the file opens";
        } catch (const OdDwgStructureError& e) {
            EXPECT_NE(e.text.find("\"AcDb:AcDbObjects\" of 29696 bytes"), std::string::npos) << e.text;
        }
    }
}

// A page's check value that does not match is damage to the file's structure.
TEST(OdDwgFileR18, PageCheckValuesThatFailAreStructuralDamage)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    std::string bytes = MakeFile(Sections(std::vector<std::uint8_t>(2000, 7)));
    // The first data page's data begins after the file header and the page header.
    bytes[0x100 + 32 + 3] ^= 0x40;
    try {
        Open(bytes, db);
        ADD_FAILURE() << "the file opens";
    } catch (const OdDwgStructureError& e) {
        EXPECT_NE(
            e.text.find("AcDb:Header at byte offset 256: the check value of a page does not match"), std::string::npos)
            << e.text;
    }
}

// The check value of pages against the sums taken byte by byte, on sizes around the run after
// which the sums are reduced and on bytes that make the sums as large as they get.
TEST(OdDwgFileR18, PageChecksumMatchesTheSumsByteByByte)
{
    const auto reference = [](std::uint32_t seed, const std::vector<std::uint8_t>& data) {
        std::uint32_t sum1 = seed & 0xFFFF;
        std::uint32_t sum2 = seed >> 16;
        std::size_t left = data.size();
        std::size_t at = 0;
        while (left > 0) {
            const std::size_t chunk = left < 0x15B0 ? left : 0x15B0;
            left -= chunk;
            for (std::size_t i = 0; i < chunk; ++i) {
                sum1 += data[at++];
                sum2 += sum1;
            }
            sum1 %= 0xFFF1;
            sum2 %= 0xFFF1;
        }
        return (sum2 << 16) | (sum1 & 0xFFFF);
    };
    std::mt19937 random(7);
    for (const std::size_t size : { 0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 40u, 0x15AFu, 0x15B0u, 0x15B1u, 3u * 0x15B0u + 5u }) {
        for (const bool full : { false, true }) {
            std::vector<std::uint8_t> data(size);
            for (std::uint8_t& b : data) {
                b = full ? 0xFF : static_cast<std::uint8_t>(random());
            }
            for (const std::uint32_t seed : { 0u, 0xFFF0FFF0u, 0x12345678u }) {
                EXPECT_EQ(odDwgPageChecksum(seed, data.data(), data.size()), reference(seed, data))
                    << size << " " << full << " " << seed;
            }
        }
    }
}
