#include "kit/dwg/OdDwgFileWriterR21.h"

#include "kit/db/OdDbVersionNames.h"
#include "kit/dwg/OdDwgFileWriterR18.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77R21.h"
#include "kit/dwg/OdDwgReedSolomon.h"
#include "kit/dwg/OdDwgWriteContext.h"

#include <cstring>

namespace {

// Pages lie from here on; the offsets of the file header count from here.
constexpr std::uint64_t kPagesStart = 0x480;
// The file header: three interleaved code words at 0x80.
constexpr std::size_t kHeaderAt = 0x80;
constexpr std::size_t kHeaderWords = 3;
// The data a page of a section holds.
constexpr std::size_t kPageSize = 0xF800;
// The fields of the file header (each a 64-bit value) the reader and other programs look at.
enum Field {
    kHeaderSize = 0,
    kFileSize = 1,
    kPageMapCorrection = 3,
    kPageMapOffset = 7,
    kPageMapId = 8,
    kPageMapSizeCompressed = 10,
    kPageMapSize = 11,
    kPageCount = 12,
    kPageMaxId = 13,
    kSectionCount = 20,
    kSectionMapSizeCompressed = 22,
    kSectionMapId = 24,
    kSectionMapSize = 25,
    kSectionMapCorrection = 27,
    kStreamVersion = 29,
    kFieldCount = 34,
};

// Bytes in interleaved code words of the code: padded with zeros to whole words.
std::vector<std::uint8_t> Encode(std::vector<std::uint8_t> data, const OdDwgReedSolomonCode& code)
{
    const std::size_t words = (data.size() + code.dataBytes() - 1) / code.dataBytes();
    data.resize(words * code.dataBytes(), 0);
    std::vector<std::uint8_t> out(words * 255);
    odDwgReedSolomonEncode(data.data(), words, code, out.data());
    return out;
}

// A system page: its bytes compressed, padded to 8 bytes, in code words of the system code; answers
// the page and the compressed size.
std::vector<std::uint8_t> SystemPage(const std::vector<std::uint8_t>& data, std::size_t& compressed)
{
    std::vector<std::uint8_t> packed = odDwgLz77R21Compress(data.data(), data.size());
    compressed = packed.size();
    packed.resize((compressed + 7) & ~std::size_t(7), 0);
    return Encode(std::move(packed), kOdDwgSystemCode);
}

// Pages take a whole number of 32 bytes in the file (other readers find them only so).
std::size_t Padded(std::size_t size)
{
    return (size + 31) & ~std::size_t(31);
}

void Utf16Name(std::vector<std::uint8_t>& out, const char* name)
{
    for (const char* c = name; *c != 0; ++c) {
        odDwgAppendLe(out, static_cast<unsigned char>(*c), 2);
    }
    odDwgAppendLe(out, 0, 2);
}

} // namespace

std::vector<std::uint8_t> odDwgWriteFileR21(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections)
{
    std::vector<OdDwgNamedSection> list = odDwgNamedSections(ctx, sections, kPagesStart);
    // Other readers of 2007 files look these sections up by name and fail without them; here they
    // hold nothing.
    for (const char* name : { "AcDb:AppInfoHistory", "AcDb:RevHistory", "AcDb:ObjFreeSpace" }) {
        list.push_back({ name, {}, true });
    }
    std::vector<std::uint8_t> file = odDwgWriteContainerR21(list, sections.maintenance, ctx.codePageNumber());
    if (file.size() > 0xFFFFFFFFu) {
        ctx.refuse(0, "the file would be larger than its page addresses hold");
    }
    return file;
}

std::vector<std::uint8_t> odDwgWriteContainerR21(
    const std::vector<OdDwgNamedSection>& list, int maintenance, int codePage)
{
    struct Page {
        std::int64_t id;
        std::uint64_t size;
    };
    // The pages, each padded to a whole number of 32 bytes, and their list; the preview's pages
    // (stored as they are, so that the places in the file its entries give are right) come first,
    // then the page map, then the other pages.
    std::vector<Page> pages;
    std::vector<std::uint8_t> body;
    std::size_t beforeMap = 0;
    auto place = [&pages, &body](std::int64_t id, const std::vector<std::uint8_t>& page) {
        const std::size_t padded = Padded(page.size());
        body.insert(body.end(), page.begin(), page.end());
        body.resize(body.size() + padded - page.size(), 0);
        pages.push_back({ id, padded });
    };
    std::vector<std::uint8_t> sectionMap;
    std::int64_t nextId = 1;
    for (const OdDwgNamedSection& section : list) {
        // The pages compressed; a section one of whose pages compression would not make smaller
        // is stored as it is, whole (other readers take a page of code words stored as it is for
        // one word, and read more than one wrong).
        std::vector<std::vector<std::uint8_t>> packed;
        bool compress = section.compressed;
        for (std::size_t start = 0; compress && start < section.data.size(); start += kPageSize) {
            const std::size_t size = std::min(kPageSize, section.data.size() - start);
            packed.push_back(odDwgLz77R21Compress(section.data.data() + start, size));
            compress = packed.back().size() < size;
        }
        const std::size_t count = (section.data.size() + kPageSize - 1) / kPageSize;
        odDwgAppendLe(sectionMap, section.data.size(), 8);
        odDwgAppendLe(sectionMap, kPageSize, 8);
        odDwgAppendLe(sectionMap, 0, 8); // not encrypted
        odDwgAppendLe(sectionMap, 0, 8);
        odDwgAppendLe(sectionMap, (std::strlen(section.name) + 1) * 2, 8);
        odDwgAppendLe(sectionMap, 0, 8);
        odDwgAppendLe(sectionMap, compress ? 4 : 1, 8); // compressed in code words, or as it is
        odDwgAppendLe(sectionMap, count, 8);
        Utf16Name(sectionMap, section.name);
        for (std::size_t start = 0, page = 0; start < section.data.size(); start += kPageSize, ++page) {
            const std::size_t size = std::min(kPageSize, section.data.size() - start);
            std::vector<std::uint8_t> bytes;
            std::size_t stored = size;
            if (compress) {
                bytes = std::move(packed[page]);
                stored = bytes.size();
                bytes.resize((stored + 7) & ~std::size_t(7), 0);
                bytes = Encode(std::move(bytes), kOdDwgDataCode);
            } else {
                bytes.assign(section.data.begin() + static_cast<std::ptrdiff_t>(start),
                    section.data.begin() + static_cast<std::ptrdiff_t>(start + size));
            }
            const std::int64_t id = nextId++;
            odDwgAppendLe(sectionMap, start, 8);
            odDwgAppendLe(sectionMap, bytes.size(), 8);
            odDwgAppendLe(sectionMap, static_cast<std::uint64_t>(id), 8);
            odDwgAppendLe(sectionMap, size, 8);
            odDwgAppendLe(sectionMap, stored, 8);
            odDwgAppendLe(sectionMap, 0, 8);
            odDwgAppendLe(sectionMap, 0, 8);
            place(id, bytes);
        }
        if (std::string(section.name) == "AcDb:Preview") {
            beforeMap = pages.size();
        }
    }
    // The map ends with an empty section, which the file header counts.
    odDwgAppendLe(sectionMap, 0, 8);
    odDwgAppendLe(sectionMap, kPageSize, 8);
    sectionMap.insert(sectionMap.end(), 4 * 8, 0);
    odDwgAppendLe(sectionMap, 4, 8);
    odDwgAppendLe(sectionMap, 0, 8);
    const std::int64_t sectionMapId = nextId++;
    std::size_t sectionMapPacked = 0;
    place(sectionMapId, SystemPage(sectionMap, sectionMapPacked));

    // The page map: every page's size and number in the order of the file, its own among them. Its
    // own size depends on its compressed size: it is made again with a larger size until it fits in
    // the size it gives itself (its compressed size can shrink as the size grows), then padded to it.
    const std::int64_t pageMapId = nextId++;
    pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(beforeMap), Page { pageMapId, 0 });
    std::vector<std::uint8_t> pageMap;
    std::vector<std::uint8_t> pageMapPage;
    std::size_t pageMapPacked = 0;
    for (;;) {
        pageMap.clear();
        for (const Page& p : pages) {
            odDwgAppendLe(pageMap, p.size, 8);
            odDwgAppendLe(pageMap, static_cast<std::uint64_t>(p.id), 8);
        }
        pageMapPage = SystemPage(pageMap, pageMapPacked);
        if (Padded(pageMapPage.size()) <= pages[beforeMap].size) {
            break;
        }
        pages[beforeMap].size = Padded(pageMapPage.size());
    }
    std::size_t mapAt = 0;
    for (std::size_t i = 0; i < beforeMap; ++i) {
        mapAt += static_cast<std::size_t>(pages[i].size);
    }
    std::vector<std::uint8_t> file(kPagesStart, 0);
    file.insert(file.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(mapAt));
    file.insert(file.end(), pageMapPage.begin(), pageMapPage.end());
    file.resize(kPagesStart + mapAt + pages[beforeMap].size, 0);
    file.insert(file.end(), body.begin() + static_cast<std::ptrdiff_t>(mapAt), body.end());

    // The file header: version, maintenance release, preview place, code page; then its fields.
    const OdDb::DwgVersion version = OdDb::kDHL_1021;
    std::memcpy(file.data(), odDbVersionName(version), 6);
    file[0x0B] = static_cast<std::uint8_t>(maintenance);
    file[0x0C] = 3;
    odDwgSetLe32(file.data() + 0x0D, beforeMap > 0 ? kPagesStart : 0);
    // The version and maintenance release of the program that wrote it: those of the file.
    file[0x11] = static_cast<std::uint8_t>(version);
    file[0x12] = static_cast<std::uint8_t>(maintenance);
    file[0x13] = static_cast<std::uint8_t>(codePage);
    file[0x14] = static_cast<std::uint8_t>(codePage >> 8);
    odDwgSetLe32(file.data() + 0x28, 0x80);
    std::uint64_t fields[kFieldCount] = {};
    fields[kHeaderSize] = 0x70;
    fields[kFileSize] = file.size();
    fields[kPageMapCorrection] = 1;
    fields[kPageMapOffset] = mapAt;
    fields[kPageMapId] = static_cast<std::uint64_t>(pageMapId);
    fields[kPageMapSizeCompressed] = pageMapPacked;
    fields[kPageMapSize] = pageMap.size();
    fields[kPageCount] = pages.size();
    fields[kPageMaxId] = static_cast<std::uint64_t>(pageMapId);
    fields[kSectionCount] = list.size() + 1;
    fields[kSectionMapSizeCompressed] = sectionMapPacked;
    fields[kSectionMapId] = static_cast<std::uint64_t>(sectionMapId);
    fields[kSectionMapSize] = sectionMap.size();
    fields[kSectionMapCorrection] = 1;
    fields[kStreamVersion] = 0x60100;
    // The header data: check values and key (not written), the size of the fields (negative:
    // stored as they are), then the fields.
    std::vector<std::uint8_t> header(32, 0);
    odDwgSetLe32(header.data() + 24, static_cast<std::uint32_t>(-static_cast<std::int32_t>(kFieldCount * 8)));
    for (std::uint64_t value : fields) {
        odDwgAppendLe(header, value, 8);
    }
    header.resize(kHeaderWords * kOdDwgSystemCode.dataBytes(), 0);
    const std::vector<std::uint8_t> coded = Encode(std::move(header), kOdDwgSystemCode);
    std::memcpy(file.data() + kHeaderAt, coded.data(), coded.size());
    return file;
}
