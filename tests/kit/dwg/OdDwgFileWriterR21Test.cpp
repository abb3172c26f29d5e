// The container of 2007 files as written, read field by field from the file header, the page map
// and the section map: the layout other readers find their pages in (the page map among the first
// pages, every page a whole number of 32 bytes), sections whose compression would not make them
// smaller stored as they are, and the sections those readers look up by name.
#include "DwgReadSupport.h"

#include "kit/dwg/OdDwgFileWriterR21.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77R21.h"
#include "kit/dwg/OdDwgReedSolomon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPagesStart = 0x480;

struct Layout {
    std::uint64_t pageMapOffset = 0;
    std::vector<std::pair<std::int64_t, std::uint64_t>> pages; // id, size in the file, in file order
    std::map<std::string, std::uint64_t> encoding; // by section name
    std::map<std::string, std::uint64_t> pageCount;
};

// A system page: `compressed` bytes in code words of the system code, decompressed.
std::vector<std::uint8_t> SystemPage(
    const std::string& file, std::uint64_t at, std::uint64_t compressed, std::uint64_t size)
{
    const std::size_t words = static_cast<std::size_t>((((compressed + 7) & ~std::uint64_t(7)) + 238) / 239);
    std::vector<std::uint8_t> coded(words * 239);
    odDwgReedSolomonDecode(
        reinterpret_cast<const std::uint8_t*>(file.data()) + at, words, kOdDwgSystemCode, coded.data());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    out.resize(odDwgLz77R21Decompress(coded.data(), static_cast<std::size_t>(compressed), out.data(), out.size()));
    return out;
}

Layout Read(const std::string& file)
{
    Layout layout;
    std::uint8_t header[3 * 239];
    odDwgReedSolomonDecode(reinterpret_cast<const std::uint8_t*>(file.data()) + 0x80, 3, kOdDwgSystemCode, header);
    // Fields stored as they are (a negative size) or compressed.
    const std::int32_t size = static_cast<std::int32_t>(odDwgLe32(header + 24));
    std::uint8_t fields[34 * 8] = {};
    if (size < 0) {
        std::copy(header + 32, header + 32 + sizeof(fields), fields);
    } else {
        odDwgLz77R21Decompress(header + 32, static_cast<std::size_t>(size), fields, sizeof(fields));
    }
    auto field = [&fields](int i) { return odDwgLe64(fields + i * 8); };
    layout.pageMapOffset = field(7);
    const std::vector<std::uint8_t> pageMap = SystemPage(file, kPagesStart + field(7), field(10), field(11));
    std::map<std::int64_t, std::uint64_t> address;
    std::uint64_t at = kPagesStart;
    for (std::size_t i = 0; i + 16 <= pageMap.size(); i += 16) {
        const std::int64_t id = static_cast<std::int64_t>(odDwgLe64(pageMap.data() + i + 8));
        layout.pages.emplace_back(id, odDwgLe64(pageMap.data() + i));
        address[id] = at;
        at += odDwgLe64(pageMap.data() + i);
    }
    const std::vector<std::uint8_t> map
        = SystemPage(file, address[static_cast<std::int64_t>(field(24))], field(22), field(25));
    for (std::size_t i = 0; i + 64 <= map.size();) {
        const std::uint64_t nameBytes = odDwgLe64(map.data() + i + 32);
        const std::uint64_t encoding = odDwgLe64(map.data() + i + 48);
        const std::uint64_t pages = odDwgLe64(map.data() + i + 56);
        std::string name;
        for (std::uint64_t k = 0; k + 1 < nameBytes; k += 2) {
            name.push_back(static_cast<char>(map[i + 64 + k]));
        }
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        layout.encoding[name] = encoding;
        layout.pageCount[name] = pages;
        i += 64 + static_cast<std::size_t>(nameBytes) + static_cast<std::size_t>(pages) * 56;
    }
    return layout;
}

} // namespace

// Other readers find no page of a file whose page map is its last page, and misread pages of any
// size: the page map comes first (after the preview's pages, whose places in the file the preview
// gives), every page takes a whole number of 32 bytes, and the pages fill the file.
TEST(OdDwgFileWriterR21, PageMapFirstAndPagesOfWhole32Bytes)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    for (const bool preview : { false, true }) {
        SCOPED_TRACE(preview);
        if (preview) {
            std::vector<std::uint8_t> bitmap(40 + 16, 0);
            bitmap[0] = 40;
            db->setThumbnailBitmap(bitmap.data(), static_cast<OdUInt32>(bitmap.size()));
        }
        const std::string file = dwgtest::writeDwg(db, OdDb::kDHL_1021, preview);
        const Layout layout = Read(file);
        ASSERT_FALSE(layout.pages.empty());
        std::uint64_t total = kPagesStart;
        for (const auto& page : layout.pages) {
            EXPECT_EQ(page.second % 32, 0u) << "page " << page.first;
            total += page.second;
        }
        EXPECT_EQ(total, file.size());
        const std::uint64_t previewPages = preview ? layout.pages.front().second : 0;
        EXPECT_EQ(layout.pageMapOffset, previewPages);
        if (preview) {
            EXPECT_NE(layout.pageMapOffset, 0u);
            EXPECT_EQ(dwgtest::readDwg(file)->thumbnailBitmap().size(), 40u + 16);
        }
    }
}

// A section whose compression would not make it smaller is stored as it is, whole (other readers
// take a page of code words stored as it is for one code word, and read more than one wrong); the
// preview and the application information are stored so too. The application history, revision
// history and free space sections, which other readers look up by name, are listed, empty.
TEST(OdDwgFileWriterR21, IncompressibleSectionsStoredAsTheyAreAndLookedUpSectionsListed)
{
    std::vector<std::uint8_t> random(600);
    std::uint32_t seed = 12345;
    for (std::uint8_t& b : random) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    const std::vector<OdDwgNamedSection> list = {
        { "AcDb:Preview", std::vector<std::uint8_t>(100, 7), false },
        { "AcDb:Header", std::vector<std::uint8_t>(3000, 0), true },
        { "AcDb:Classes", random, true },
    };
    const std::vector<std::uint8_t> container = odDwgWriteContainerR21(list, 0, 30);
    const Layout layout = Read(std::string(container.begin(), container.end()));
    EXPECT_EQ(layout.encoding.at("AcDb:Preview"), 1u);
    EXPECT_EQ(layout.encoding.at("AcDb:Header"), 4u);
    EXPECT_EQ(layout.encoding.at("AcDb:Classes"), 1u);

    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    const Layout written = Read(dwgtest::writeDwg(db, OdDb::kDHL_1021));
    for (const char* name : { "AcDb:AppInfoHistory", "AcDb:RevHistory", "AcDb:ObjFreeSpace" }) {
        ASSERT_EQ(written.pageCount.count(name), 1u) << name;
        EXPECT_EQ(written.pageCount.at(name), 0u) << name;
    }
    EXPECT_EQ(written.encoding.at("AcDb:AppInfo"), 1u);
}
