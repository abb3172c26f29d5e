#include "kit/dwg/OdDwgFileWriterR18.h"

#include "kit/db/OdDbVersionNames.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgFileR18.h"
#include "kit/dwg/OdDwgHeaderWriter.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77.h"
#include "kit/dwg/OdDwgSectionFrame.h"
#include "kit/dwg/OdDwgSentinels.h"
#include "kit/dwg/OdDwgWriteContext.h"

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionMapType = 0x4163003B;
constexpr std::uint32_t kDataPageType = 0x4163043B;
// The data a page of a section holds, decompressed.
constexpr std::size_t kPageSize = 0x7400;
// Where the pages start, and the size of the encrypted part of the file header.
constexpr std::size_t kPagesAt = 0x100;
constexpr std::size_t kHeaderAt = 0x80;
constexpr std::size_t kHeaderSize = 0x6C;
// Pages are aligned to this many bytes.
constexpr std::size_t kPageAlign = 0x20;

struct Page {
    std::int32_t id;
    std::uint64_t address;
    std::uint32_t compressed;
    std::uint64_t start;
};

void Pad(std::vector<std::uint8_t>& file)
{
    file.resize((file.size() + kPageAlign - 1) / kPageAlign * kPageAlign, 0);
}

// A system page (section map, page map): its header (type, sizes, compression, check value of
// header and data), then its compressed data.
void SystemPage(std::vector<std::uint8_t>& file, std::uint32_t type, const std::vector<std::uint8_t>& data)
{
    const std::vector<std::uint8_t> packed = odDwgLz77Compress(data.data(), data.size());
    std::vector<std::uint8_t> header;
    odDwgAppendLe(header, type, 4);
    odDwgAppendLe(header, data.size(), 4);
    odDwgAppendLe(header, packed.size(), 4);
    odDwgAppendLe(header, 2, 4);
    odDwgAppendLe(header, 0, 4);
    const std::uint32_t checksum
        = odDwgPageChecksum(odDwgPageChecksum(0, header.data(), header.size()), packed.data(), packed.size());
    odDwgSetLe32(header.data() + 16, checksum);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), packed.begin(), packed.end());
    Pad(file);
}

// The most a page of a section holds: 0x7400 bytes compressed; a section stored as it is has one
// page of its size rounded up to 32 bytes.
std::size_t PageSizeOf(const OdDwgNamedSection& section)
{
    return section.compressed ? kPageSize
                              : std::max<std::size_t>(kPageAlign, (section.data.size() + 31) & ~std::size_t(31));
}

// A data page of a section at the end of the file: the page header, encrypted with the page's
// place, then the bytes, compressed or stored as they are (padded with zeros to the page size).
Page DataPage(std::vector<std::uint8_t>& file, std::int32_t id, std::uint32_t sectionId, const std::uint8_t* data,
    std::size_t size, std::uint64_t start, bool compressed, std::size_t pageSize)
{
    Page page { id, file.size(), 0, start };
    std::vector<std::uint8_t> packed;
    if (compressed) {
        packed = odDwgLz77Compress(data, size);
    } else {
        packed.assign(data, data + size);
        packed.resize(pageSize, 0);
    }
    page.compressed = static_cast<std::uint32_t>(packed.size());
    std::uint8_t header[32] = {};
    odDwgSetLe32(header, kDataPageType);
    odDwgSetLe32(header + 4, sectionId);
    odDwgSetLe32(header + 8, page.compressed);
    odDwgSetLe32(header + 12, static_cast<std::uint32_t>(size));
    odDwgSetLe32(header + 16, static_cast<std::uint32_t>(start));
    odDwgSetLe32(header + 20, static_cast<std::uint32_t>(start >> 32));
    const std::uint32_t dataChecksum = odDwgPageChecksum(0, packed.data(), packed.size());
    odDwgSetLe32(header + 28, dataChecksum);
    odDwgSetLe32(header + 24, odDwgPageChecksum(dataChecksum, header, 32));
    const std::uint32_t mask = 0x4164536B ^ static_cast<std::uint32_t>(page.address);
    for (int k = 0; k < 32; k += 4) {
        odDwgSetLe32(header + k, odDwgLe32(header + k) ^ mask);
    }
    file.insert(file.end(), header, header + 32);
    file.insert(file.end(), packed.begin(), packed.end());
    Pad(file);
    return page;
}

} // namespace

std::vector<std::uint8_t> odDwgWriteAppInfo()
{
    std::vector<std::uint8_t> out;
    // Text: its length in characters with the closing zero, then UTF-16 characters.
    auto text = [&out](const char* value) {
        const std::size_t length = std::strlen(value);
        odDwgAppendLe(out, length + 1, 2);
        for (std::size_t i = 0; i <= length; ++i) {
            odDwgAppendLe(out, static_cast<unsigned char>(value[i]), 2);
        }
    };
    odDwgAppendLe(out, 2, 4);
    text("AppInfoDataList");
    odDwgAppendLe(out, 3, 4); // items
    for (const char* item : { "1.0", "",
             "<ProductInformation name=\"kvconvert\" build_version=\"1.0\" "
             "registry_version=\"1.0\" install_id_string=\"kvconvert\" "
             "registry_localeID=\"1033\"/>" }) {
        out.insert(out.end(), 16, 0);
        text(item);
    }
    return out;
}

std::vector<OdDwgNamedSection> odDwgNamedSections(
    OdDwgWriteContext& ctx, const OdDwgWriteSections& sections, std::uint64_t previewAt)
{
    const OdDb::DwgVersion version = ctx.version();
    const bool highSize = odDwgSectionHasHighSize(version, sections.maintenance);
    std::vector<OdDwgNamedSection> list;
    std::vector<std::uint8_t> preview = odDwgWritePreview(sections.preview, previewAt, version);
    if (!preview.empty()) {
        list.push_back({ "AcDb:Preview", std::move(preview), false });
    }
    list.push_back({ "AcDb:AppInfo", odDwgWriteAppInfo(), false });
    list.push_back({ "AcDb:Header",
        odDwgFrameSection(sections.header, OdDwgSentinels::kHeaderStart, OdDwgSentinels::kHeaderEnd, highSize) });
    list.push_back(
        { "AcDb:AuxHeader", odDwgWriteAuxHeader(ctx.db(), version, sections.maintenance, ctx.plan().nextHandle()) });
    list.push_back({ "AcDb:Classes",
        odDwgFrameSection(sections.classes, OdDwgSentinels::kClassesStart, OdDwgSentinels::kClassesEnd, highSize) });
    // The objects follow the marker; the object map gives offsets from the start of the section.
    std::vector<std::pair<OdUInt64, OdUInt64>> map;
    map.reserve(sections.objects.entries.size());
    for (const OdDwgObjectWriter::Entry& e : sections.objects.entries) {
        map.emplace_back(e.handle, 4 + e.offset);
    }
    list.push_back({ "AcDb:Handles", odDwgWriteObjectMap(map) });
    list.push_back({ "AcDb:Template", odDwgWriteTemplate(sections.measurement) });
    std::vector<std::uint8_t> objects;
    objects.reserve(4 + sections.objects.bytes.size());
    odDwgAppendLe(objects, kOdDwgObjectsMarker, 4);
    objects.insert(objects.end(), sections.objects.bytes.begin(), sections.objects.bytes.end());
    list.push_back({ "AcDb:AcDbObjects", std::move(objects) });

    return list;
}

std::vector<std::uint8_t> odDwgWritePageMapR18(
    const std::vector<std::pair<std::int32_t, std::uint64_t>>& pages, std::int32_t ownId, std::uint64_t at)
{
    // Its own size depends on its compressed size: it is made again with a larger size until it
    // fits in the size it gives itself (its compressed size can shrink as the size grows: taking
    // the last round's size would leave it larger than it says), then padded to it.
    std::uint64_t ownSize = 0;
    std::vector<std::uint8_t> page;
    for (;;) {
        std::vector<std::uint8_t> map;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::uint64_t end = i + 1 < pages.size() ? pages[i + 1].second : at;
            odDwgAppendLe(map, static_cast<std::uint32_t>(pages[i].first), 4);
            odDwgAppendLe(map, end - pages[i].second, 4);
        }
        odDwgAppendLe(map, static_cast<std::uint32_t>(ownId), 4);
        odDwgAppendLe(map, ownSize, 4);
        page.clear();
        SystemPage(page, kPageMapType, map);
        if (page.size() <= ownSize) {
            page.resize(static_cast<std::size_t>(ownSize), 0);
            return page;
        }
        ownSize = page.size();
    }
}

std::vector<std::uint8_t> odDwgWriteFileR18(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections)
{
    const OdDb::DwgVersion version = ctx.version();

    std::vector<OdDwgNamedSection> list = odDwgNamedSections(ctx, sections, kPagesAt + 32);

    std::vector<std::uint8_t> file(kPagesAt, 0);
    std::vector<Page> pages;
    std::vector<std::vector<std::size_t>> pagesOf(list.size());
    std::int32_t nextId = 1;
    for (std::size_t s = 0; s < list.size(); ++s) {
        const std::vector<std::uint8_t>& data = list[s].data;
        const std::size_t pageSize = PageSizeOf(list[s]);
        for (std::size_t start = 0; start < data.size(); start += pageSize) {
            const std::size_t size = std::min(pageSize, data.size() - start);
            pagesOf[s].push_back(pages.size());
            pages.push_back(DataPage(file, nextId++, static_cast<std::uint32_t>(s + 1), data.data() + start, size,
                start, list[s].compressed, pageSize));
        }
    }

    // The section map: the sections with their pages.
    std::vector<std::uint8_t> sectionMap;
    odDwgAppendLe(sectionMap, list.size(), 4);
    odDwgAppendLe(sectionMap, 2, 4);
    odDwgAppendLe(sectionMap, kPageSize, 4);
    odDwgAppendLe(sectionMap, 0, 4);
    odDwgAppendLe(sectionMap, list.size(), 4);
    for (std::size_t s = 0; s < list.size(); ++s) {
        odDwgAppendLe(sectionMap, list[s].data.size(), 8);
        odDwgAppendLe(sectionMap, pagesOf[s].size(), 4);
        odDwgAppendLe(sectionMap, PageSizeOf(list[s]), 4);
        odDwgAppendLe(sectionMap, 1, 4);
        odDwgAppendLe(sectionMap, list[s].compressed ? 2 : 1, 4);
        odDwgAppendLe(sectionMap, s + 1, 4);
        odDwgAppendLe(sectionMap, 0, 4); // not encrypted
        char name[64] = {};
        std::strncpy(name, list[s].name, sizeof(name) - 1);
        sectionMap.insert(sectionMap.end(), name, name + 64);
        for (std::size_t index : pagesOf[s]) {
            const Page& p = pages[index];
            odDwgAppendLe(sectionMap, static_cast<std::uint32_t>(p.id), 4);
            odDwgAppendLe(sectionMap, p.compressed, 4);
            odDwgAppendLe(sectionMap, p.start, 8);
        }
    }
    const std::int32_t sectionMapId = nextId++;
    pages.push_back({ sectionMapId, file.size(), 0, 0 });
    SystemPage(file, kSectionMapType, sectionMap);

    const std::int32_t pageMapId = nextId++;
    std::vector<std::pair<std::int32_t, std::uint64_t>> placed;
    for (const Page& p : pages) {
        placed.emplace_back(p.id, p.address);
    }
    const std::vector<std::uint8_t> tail = odDwgWritePageMapR18(placed, pageMapId, file.size());
    pages.push_back({ pageMapId, file.size(), 0, 0 });
    file.insert(file.end(), tail.begin(), tail.end());
    if (file.size() > 0xFFFFFFFFu) {
        ctx.refuse(0, "the file would be larger than its page addresses hold");
    }

    // The file header: version, maintenance release, preview place, code page; then its encrypted
    // part with the places of the maps.
    const char* versionName = odDbVersionName(version);
    std::memcpy(file.data(), versionName, 6);
    file[0x0B] = static_cast<std::uint8_t>(sections.maintenance);
    file[0x0C] = 3;
    odDwgSetLe32(file.data() + 0x0D, list.front().name == std::string("AcDb:Preview") ? kPagesAt + 32 : 0);
    // The version and maintenance release of the program that wrote it: those of the file (other
    // readers take the maintenance release from here).
    file[0x11] = static_cast<std::uint8_t>(version);
    file[0x12] = static_cast<std::uint8_t>(sections.maintenance);
    file[0x13] = static_cast<std::uint8_t>(ctx.codePageNumber());
    file[0x14] = static_cast<std::uint8_t>(ctx.codePageNumber() >> 8);
    odDwgSetLe32(file.data() + 0x28, 0x80);
    std::vector<std::uint8_t> header(kHeaderSize, 0);
    std::memcpy(header.data(), "AcFssFcAJMB", 11);
    odDwgSetLe32(header.data() + 0x10, kHeaderSize);
    odDwgSetLe32(header.data() + 0x14, 4);
    odDwgSetLe32(header.data() + 0x24, 1);
    odDwgSetLe32(header.data() + 0x28, static_cast<std::uint32_t>(pageMapId));
    const std::uint64_t lastEnd = file.size() - kPagesAt;
    const std::uint64_t pageMapAt = pages.back().address;
    odDwgSetLe32(header.data() + 0x2C, static_cast<std::uint32_t>(lastEnd));
    odDwgSetLe32(header.data() + 0x40, static_cast<std::uint32_t>(pages.size()));
    odDwgSetLe32(header.data() + 0x44, 0x20);
    odDwgSetLe32(header.data() + 0x48, 0x80);
    odDwgSetLe32(header.data() + 0x4C, 0x40);
    odDwgSetLe32(header.data() + 0x50, static_cast<std::uint32_t>(pageMapId));
    odDwgSetLe32(header.data() + 0x54, static_cast<std::uint32_t>(pageMapAt - kPagesAt));
    odDwgSetLe32(header.data() + 0x5C, static_cast<std::uint32_t>(sectionMapId));
    odDwgSetLe32(header.data() + 0x60, static_cast<std::uint32_t>(pages.size()));
    odDwgSetLe32(header.data() + 0x68, odDwgCrc32(header.data(), header.size()));
    OdDwgFileR18::decryptHeader(header.data(), header.size());
    std::memcpy(file.data() + kHeaderAt, header.data(), kHeaderSize);
    return file;
}
