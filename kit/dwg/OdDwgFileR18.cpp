#include "kit/dwg/OdDwgFileR18.h"

#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77.h"
#include "kit/dwg/OdDwgObjectData.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionMapType = 0x4163003B;
constexpr std::uint32_t kDataPageType = 0x4163043B;
// The header of a data page, before its data.
constexpr std::uint64_t kPageHeaderSize = 32;

struct Page {
    std::uint64_t address = 0;
    std::uint64_t size = 0; // in the file, header included
};

// The most the data of a page of `stored` bytes in the file can give: those bytes when stored as
// they are, the compression's greatest gain on them when compressed.
std::uint64_t MostFrom(std::uint64_t stored, bool compressed)
{
    return compressed ? stored * kOdDwgLz77MaxGain : stored;
}

// A system page (page map, section map): its header, then its data, compressed or not.
std::vector<std::uint8_t> ReadSystemPage(const std::uint8_t* data, std::size_t size, std::uint64_t address,
    std::uint32_t type, const char* name, OdDwgReadContext& ctx)
{
    if (address > size || size - address < 20) {
        OdDwgReadContext::structure(
            "%s at byte offset %llu: the page leaves the file", name, static_cast<unsigned long long>(address));
    }
    const std::uint8_t* h = data + address;
    if (odDwgLe32(h) != type) {
        OdDwgReadContext::structure(
            "%s at byte offset %llu: the page has no %s type", name, static_cast<unsigned long long>(address), name);
    }
    const std::uint32_t decompressed = odDwgLe32(h + 4);
    const std::uint32_t compressed = odDwgLe32(h + 8);
    const std::uint32_t compression = odDwgLe32(h + 12);
    const std::uint32_t checksum = odDwgLe32(h + 16);
    if (compressed > size - address - 20) {
        OdDwgReadContext::structure("%s at byte offset %llu: its %u bytes leave the file", name,
            static_cast<unsigned long long>(address), compressed);
    }
    const std::uint8_t* body = h + 20;
    std::uint8_t header[20];
    std::memcpy(header, h, 20);
    std::memset(header + 16, 0, 4);
    const std::uint32_t computed = odDwgPageChecksum(odDwgPageChecksum(0, header, 20), body, compressed);
    if (computed != checksum) {
        ctx.checkFailed(name, static_cast<std::size_t>(address), "the check value of the page");
    }
    // No compressed page gives more than the compression's greatest gain.
    if (compression == 2 && decompressed > MostFrom(compressed, true)) {
        OdDwgReadContext::structure("%s at byte offset %llu: %u bytes declared for %u compressed", name,
            static_cast<unsigned long long>(address), decompressed, compressed);
    }
    std::vector<std::uint8_t> out;
    try {
        if (compression == 2) {
            out.resize(decompressed);
            const std::size_t got = odDwgLz77Decompress(body, compressed, out.data(), out.size());
            out.resize(got);
        } else {
            out.assign(body, body + compressed);
        }
    } catch (const OdDwgDamage& d) {
        OdDwgReadContext::structure(
            "%s at byte offset %llu: %s", name, static_cast<unsigned long long>(address), d.text.c_str());
    }
    return out;
}

} // namespace

#if defined(__SSE2__)
namespace {

// The sum of the four 32-bit lanes (modulo 2^32, as the scalar sums run).
std::uint32_t LaneSum(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
}

} // namespace
#endif

std::uint32_t odDwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size)
{
    std::uint32_t sum1 = seed & 0xFFFF;
    std::uint32_t sum2 = seed >> 16;
    while (size > 0) {
        const std::size_t chunk = size < 0x15B0 ? size : 0x15B0;
        size -= chunk;
        std::size_t i = 0;
#if defined(__SSE2__)
        // Sixteen bytes at a time in vector lanes: the bytes' sums, the sums of those before each
        // block (each counts sixteen times in the second sum) and the bytes by their weights.
        if (chunk >= 16) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
            const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
            __m128i bytes = zero;
            __m128i before = zero;
            __m128i weighted = zero;
            const std::size_t blocks = chunk / 16;
            for (std::size_t b = 0; b < blocks; ++b, data += 16) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
                before = _mm_add_epi32(before, bytes);
                bytes = _mm_add_epi32(bytes, _mm_sad_epu8(d, zero));
                weighted = _mm_add_epi32(weighted,
                    _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(d, zero), weightsLow),
                        _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), weightsHigh)));
            }
            sum2 += 16u * static_cast<std::uint32_t>(blocks) * sum1 + 16u * LaneSum(before) + LaneSum(weighted);
            sum1 += LaneSum(bytes);
            i = blocks * 16;
        }
#endif
        // Eight bytes at a time: the second sum takes the first eight times over, and each byte
        // as often as it is added before the eighth.
        for (; i + 8 <= chunk; i += 8, data += 8) {
            sum2 += 8 * sum1 + 8u * data[0] + 7u * data[1] + 6u * data[2] + 5u * data[3] + 4u * data[4]
                + 3u * data[5] + 2u * data[6] + data[7];
            sum1 += static_cast<std::uint32_t>(data[0]) + data[1] + data[2] + data[3] + data[4] + data[5] + data[6]
                + data[7];
        }
        for (; i < chunk; ++i) {
            sum1 += *data++;
            sum2 += sum1;
        }
        sum1 %= 0xFFF1;
        sum2 %= 0xFFF1;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

void OdDwgFileR18::decryptHeader(std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        bytes[i] ^= static_cast<std::uint8_t>(seed >> 16);
    }
}

void OdDwgFileR18::open(const std::uint8_t* data, std::size_t size, OdDwgFile& file, OdDwgReadContext& ctx)
{
    constexpr std::size_t kHeaderAt = 0x80;
    constexpr std::size_t kHeaderSize = 0x6C;
    if (size < 0x100) {
        OdDwgReadContext::structure("file header: the file ends at byte offset %zu", size);
    }
    file.maintenanceVersion = data[0x0B];
    file.codePage = data[0x13] | (data[0x14] << 8);
    // The security flags: 1 the data and 2 the properties are encrypted with a password (a digital
    // signature alone, 0x10 and 0x20, leaves the data readable).
    const std::uint32_t security = odDwgLe32(data + 0x18);
    if ((security & 3) != 0) {
        OdDwgReadContext::passwordProtected();
    }
    std::uint8_t header[kHeaderSize];
    std::memcpy(header, data + kHeaderAt, kHeaderSize);
    decryptHeader(header, kHeaderSize);
    if (std::memcmp(header, "AcFssFcAJMB", 11) != 0) {
        OdDwgReadContext::structure("file header at byte offset %zu: the decrypted header has no signature", kHeaderAt);
    }
    // Its check value covers it with the check value's own place zeroed.
    const std::uint32_t stored = odDwgLe32(header + 0x68);
    std::memset(header + 0x68, 0, 4);
    if (odDwgCrc32(header, kHeaderSize) != stored) {
        ctx.checkFailed("file header", kHeaderAt, "the check value");
    }
    const std::uint32_t pageMapId = odDwgLe32(header + 0x50);
    const std::uint64_t pageMapAddress = odDwgLe64(header + 0x54) + 0x100;
    const std::uint32_t sectionMapId = odDwgLe32(header + 0x5C);

    // The page map: the number and size of every page; pages lie one after the other from 0x100.
    const std::vector<std::uint8_t> pageMap = ReadSystemPage(data, size, pageMapAddress, kPageMapType, "page map", ctx);
    // A page that leaves the file is damage only when a section uses it.
    std::map<std::int32_t, Page> pageAddress;
    std::uint64_t address = 0x100;
    for (std::size_t at = 0; at + 8 <= pageMap.size();) {
        const std::int32_t number = static_cast<std::int32_t>(odDwgLe32(pageMap.data() + at));
        const std::uint32_t pageSize = odDwgLe32(pageMap.data() + at + 4);
        at += 8;
        if (number < 0) {
            at += 16; // a gap: parent, left, right, zero
        } else {
            pageAddress[number] = Page { address, pageSize };
        }
        address += pageSize;
    }

    // The page map's own page holds its header and compressed data (pages after it would start
    // inside it).
    const auto ownPage = pageAddress.find(static_cast<std::int32_t>(pageMapId));
    if (ownPage == pageAddress.end() || ownPage->second.address != pageMapAddress
        || ownPage->second.size < 20 + std::uint64_t(odDwgLe32(data + pageMapAddress + 8))) {
        ctx.checkFailed("page map", static_cast<std::size_t>(pageMapAddress), "its own page in the map");
    }

    // The section map: the sections by name with their pages.
    const auto mapPage = pageAddress.find(static_cast<std::int32_t>(sectionMapId));
    if (mapPage == pageAddress.end()) {
        OdDwgReadContext::structure("section map: page %u is not in the page map", sectionMapId);
    }
    const std::uint64_t mapAt = mapPage->second.address;
    const std::vector<std::uint8_t> sectionMap = ReadSystemPage(data, size, mapAt, kSectionMapType, "section map", ctx);
    if (sectionMap.size() < 20) {
        OdDwgReadContext::structure(
            "section map at byte offset %llu: %zu bytes", static_cast<unsigned long long>(mapAt), sectionMap.size());
    }
    const std::uint32_t sectionCount = odDwgLe32(sectionMap.data());
    std::size_t at = 20;
    for (std::uint32_t s = 0; s < sectionCount; ++s) {
        if (sectionMap.size() - at < 8 + 4 * 6 + 64) {
            OdDwgReadContext::structure("section map at byte offset %llu: section %u leaves the map",
                static_cast<unsigned long long>(mapAt), s);
        }
        const std::uint8_t* d = sectionMap.data() + at;
        const std::uint64_t sectionSize = odDwgLe64(d);
        const std::uint32_t pages = odDwgLe32(d + 8);
        const std::uint32_t maxPageSize = odDwgLe32(d + 12);
        const std::uint32_t compressed = odDwgLe32(d + 20);
        const std::uint32_t encrypted = odDwgLe32(d + 28);
        char rawName[65] = {};
        std::memcpy(rawName, d + 32, 64);
        const std::string name(rawName);
        at += 8 + 4 * 6 + 64;
        if (pages > (sectionMap.size() - at) / 16) {
            OdDwgReadContext::structure(
                "section map: section \"%.64s\" counts %u pages beyond the map", rawName, pages);
        }
        const std::uint8_t* const pageList = sectionMap.data() + at;
        at += std::size_t(pages) * 16;
        if (pages == 0) {
            continue; // a section without pages holds nothing
        }
        if (encrypted == 1 || name == "AcDb:Security") {
            OdDwgReadContext::passwordProtected();
        }
        // Sections the reader does not use are passed over.
        OdDwgSlice* const target = odDwgSectionSlice(file, name);
        const bool objectData = name == kOdDwgObjectSection;
        if (target == nullptr && !objectData) {
            continue;
        }
        // A section holds no more than its pages, each at most the section's page size and at
        // most what its bytes in the file can give (pages lie apart in the file).
        std::uint64_t most = 0;
        std::set<std::int32_t> counted;
        for (std::uint32_t p = 0; p < pages; ++p) {
            const std::int32_t id = static_cast<std::int32_t>(odDwgLe32(pageList + p * 16));
            const auto page = pageAddress.find(id);
            if (page == pageAddress.end() || !counted.insert(id).second || page->second.address >= size) {
                continue;
            }
            const std::uint64_t inFile = std::min<std::uint64_t>(page->second.size, size - page->second.address);
            if (inFile > kPageHeaderSize) {
                const std::uint64_t held = MostFrom(inFile - kPageHeaderSize, compressed == 2);
                most += held < maxPageSize ? held : maxPageSize;
            }
        }
        if (sectionSize > most) {
            OdDwgReadContext::structure("section map: section \"%.64s\" of %llu bytes in %u pages of at most %u bytes "
                                        "holding at most %llu",
                rawName, static_cast<unsigned long long>(sectionSize), pages, maxPageSize,
                static_cast<unsigned long long>(most));
        }
        // Each page is checked, then decompressed into the section; the pages of the object data are
        // decompressed only when an object in them is read, unless they overlap.
        // A page as the object data keep it, and the room the section leaves from its start.
        struct Placed {
            OdDwgObjectData::Page page;
            std::size_t room = 0;
        };
        auto decompress = [&](std::vector<std::uint8_t>& buffer, const Placed& q) {
            const OdDwgObjectData::Page& p = q.page;
            const std::size_t most = static_cast<std::size_t>(p.capacity);
            try {
                if (compressed == 2 && q.room >= most) {
                    odDwgLz77Decompress(p.stored, p.storedSize, buffer.data() + p.start, most);
                } else if (compressed == 2) {
                    // The last page may hold more than the section: through a page of its own.
                    std::vector<std::uint8_t> page(most);
                    const std::size_t got = odDwgLz77Decompress(p.stored, p.storedSize, page.data(), page.size());
                    std::memcpy(buffer.data() + p.start, page.data(), got < q.room ? got : q.room);
                } else {
                    const std::size_t n = p.storedSize < q.room ? p.storedSize : q.room;
                    std::memcpy(buffer.data() + p.start, p.stored, n);
                }
            } catch (const OdDwgDamage& d) {
                OdDwgReadContext::structure("section \"%.64s\" page %d at byte offset %llu: %s", rawName, p.id,
                    static_cast<unsigned long long>(p.fileAddress), d.text.c_str());
            }
        };
        const bool gather = objectData && compressed == 2;
        std::vector<std::uint8_t> buffer;
        if (!gather) {
            buffer.resize(static_cast<std::size_t>(sectionSize));
        }
        std::vector<Placed> placed;
        std::size_t firstPage = 0;
        for (std::uint32_t p = 0; p < pages; ++p) {
            const std::uint8_t* e = pageList + p * 16;
            const std::int32_t pageId = static_cast<std::int32_t>(odDwgLe32(e));
            const std::uint64_t start = odDwgLe64(e + 8);
            const auto page = pageAddress.find(pageId);
            if (page == pageAddress.end()) {
                OdDwgReadContext::structure("section \"%.64s\": page %d is not in the page map", rawName, pageId);
            }
            const std::uint64_t pageAt = page->second.address;
            if (p == 0) {
                // The data of the first page: where file addresses inside the section (preview
                // entries) start from.
                firstPage = static_cast<std::size_t>(pageAt) + 32;
            }
            if (pageAt > size || size - pageAt < 32) {
                OdDwgReadContext::structure("section \"%.64s\" page %d at byte offset %llu: the page leaves the file",
                    rawName, pageId, static_cast<unsigned long long>(pageAt));
            }
            // The page header is encrypted with its own place in the file.
            std::uint8_t ph[32];
            std::memcpy(ph, data + pageAt, 32);
            const std::uint32_t mask = 0x4164536B ^ static_cast<std::uint32_t>(pageAt);
            for (int k = 0; k < 32; k += 4) {
                const std::uint32_t v = odDwgLe32(ph + k) ^ mask;
                ph[k] = static_cast<std::uint8_t>(v);
                ph[k + 1] = static_cast<std::uint8_t>(v >> 8);
                ph[k + 2] = static_cast<std::uint8_t>(v >> 16);
                ph[k + 3] = static_cast<std::uint8_t>(v >> 24);
            }
            const std::uint32_t pageType = odDwgLe32(ph);
            // The size of the data as stored (the size after it is that of the page in the file).
            const std::uint32_t pageCompressed = odDwgLe32(ph + 8);
            // The start is a 64-bit value; the header's check value (continued from the data's, with
            // itself zeroed) and the data's follow it.
            const std::uint32_t headerChecksum = odDwgLe32(ph + 24);
            const std::uint32_t dataChecksum = odDwgLe32(ph + 28);
            if (pageType != kDataPageType) {
                OdDwgReadContext::structure("section \"%.64s\" page %d at byte offset %llu: no data page", rawName,
                    pageId, static_cast<unsigned long long>(pageAt));
            }
            // The data lie in the file and the page starts inside its section.
            if (pageCompressed > size - pageAt - kPageHeaderSize || start > sectionSize) {
                OdDwgReadContext::structure("section \"%.64s\" page %d at byte offset %llu: %u bytes from %llu leave "
                                            "the file or the section",
                    rawName, pageId, static_cast<unsigned long long>(pageAt), pageCompressed,
                    static_cast<unsigned long long>(start));
            }
            const std::uint8_t* body = data + pageAt + kPageHeaderSize;
            std::memset(ph + 24, 0, 4);
            if (odDwgPageChecksum(0, body, pageCompressed) != dataChecksum
                || odDwgPageChecksum(dataChecksum, ph, 32) != headerChecksum) {
                ctx.checkFailed(rawName, static_cast<std::size_t>(pageAt), "the check value of a page");
            }
            const std::size_t room = static_cast<std::size_t>(sectionSize - start);
            // A page gives at most the section's page size, and no more than its bytes can.
            const std::uint64_t gives = MostFrom(pageCompressed, compressed == 2);
            const std::size_t pageMost = static_cast<std::size_t>(gives < maxPageSize ? gives : maxPageSize);
            const Placed here { OdDwgObjectData::Page { start, std::min(room, pageMost), pageMost, body, pageCompressed,
                                    pageId, pageAt },
                room };
            if (gather) {
                placed.push_back(here);
            } else {
                decompress(buffer, here);
            }
        }
        bool apart = gather && sectionSize > 0;
        for (std::size_t k = 1; apart && k < placed.size(); ++k) {
            const OdDwgObjectData::Page& before = placed[k - 1].page;
            apart = placed[k].page.start >= before.start + before.size;
        }
        if (apart) {
            std::vector<OdDwgObjectData::Page> lazy;
            lazy.reserve(placed.size());
            for (const Placed& q : placed) {
                lazy.push_back(q.page);
            }
            file.objects.setPages(std::move(lazy), static_cast<std::size_t>(sectionSize), firstPage);
            continue;
        }
        if (gather) {
            buffer.resize(static_cast<std::size_t>(sectionSize));
            for (const Placed& q : placed) {
                decompress(buffer, q);
            }
        }
        file.storage.push_back(std::move(buffer));
        const OdDwgSlice slice { file.storage.back().data(), file.storage.back().size(), firstPage };
        if (objectData) {
            file.objects = slice;
        } else {
            *target = slice;
        }
    }
    if (!file.header.present() || !file.classes.present() || !file.handles.present() || !file.objects.present()) {
        OdDwgReadContext::structure("section map at byte offset %llu: the header, classes, handles or objects section "
                                    "is missing",
            static_cast<unsigned long long>(mapAt));
    }
}
