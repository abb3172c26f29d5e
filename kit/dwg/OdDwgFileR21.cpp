#include "kit/dwg/OdDwgFileR21.h"

#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77R21.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgReedSolomon.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Pages lie from here on; the offsets of the file header count from here.
constexpr std::uint64_t kPagesStart = 0x480;
// The file header: three interleaved code words at 0x80 with 16 check bytes each.
constexpr std::size_t kHeaderAt = 0x80;
constexpr std::size_t kHeaderWords = 3;
constexpr std::size_t kHeaderData = kHeaderWords * 239;
// The fields of the file header once decompressed: 34 little-endian 64-bit values.
constexpr std::size_t kFieldsSize = 34 * 8;
enum Field {
    kPageMapCorrection = 3,
    kPageMapOffset = 7,
    kPageMapSizeCompressed = 10,
    kPageMapSize = 11,
    kSectionMapSizeCompressed = 22,
    kSectionMapId = 24,
    kSectionMapSize = 25,
    kSectionMapCorrection = 27,
};
struct Page {
    std::uint64_t address = 0;
    std::uint64_t size = 0;
};

// The most `stored` bytes of compressed data can give: the compression's greatest gain.
std::uint64_t MostFrom(std::uint64_t stored)
{
    return stored > ~std::uint64_t(0) / kOdDwgLz77R21MaxGain ? ~std::uint64_t(0) : stored * kOdDwgLz77R21MaxGain;
}

// A system page (page map, section map): `compressed` bytes, repeated `repeats` times to a whole
// number of 8 bytes each, in interleaved code words with 16 check bytes; then decompressed.
std::vector<std::uint8_t> ReadSystemPage(const std::uint8_t* data, std::size_t size, std::uint64_t address,
    std::uint64_t compressed, std::uint64_t decompressed, std::uint64_t repeats, const char* name,
    OdDwgReadContext& ctx)
{
    // The repeated copies lie in the file, and the data give no more than the compression can.
    const std::uint64_t padded = (compressed + 7) & ~std::uint64_t(7);
    if (address > size || compressed == 0 || compressed > size || repeats == 0 || repeats > size / padded
        || decompressed > MostFrom(compressed)) {
        OdDwgReadContext::structure("%s at byte offset %llu: %llu bytes compressed to %llu, repeated %llu times", name,
            static_cast<unsigned long long>(address), static_cast<unsigned long long>(decompressed),
            static_cast<unsigned long long>(compressed), static_cast<unsigned long long>(repeats));
    }
    const std::uint64_t stored = padded * repeats;
    const std::uint64_t words = (stored + 238) / 239;
    if (words * 255 > size - address) {
        OdDwgReadContext::structure(
            "%s at byte offset %llu: the page leaves the file", name, static_cast<unsigned long long>(address));
    }
    std::vector<std::uint8_t> coded(static_cast<std::size_t>(words * 239));
    const int corrected
        = odDwgReedSolomonDecode(data + address, static_cast<std::size_t>(words), kOdDwgSystemCode, coded.data());
    if (corrected < 0) {
        OdDwgReadContext::structure("%s at byte offset %llu: a code word is damaged beyond correction", name,
            static_cast<unsigned long long>(address));
    }
    if (corrected > 0) {
        ctx.warn(KvLoss::kDamageCorrected, "%s at byte offset %llu: %d damaged bytes corrected", name,
            static_cast<unsigned long long>(address), corrected);
    }
    std::vector<std::uint8_t> out(static_cast<std::size_t>(decompressed));
    try {
        const std::size_t got
            = odDwgLz77R21Decompress(coded.data(), static_cast<std::size_t>(compressed), out.data(), out.size());
        out.resize(got);
    } catch (const OdDwgDamage& d) {
        OdDwgReadContext::structure(
            "%s at byte offset %llu: %s", name, static_cast<unsigned long long>(address), d.text.c_str());
    }
    return out;
}

// A section name stored as UTF-16 (with its ending zero), in ASCII; other characters become '?'.
std::string SectionName(const std::uint8_t* p, std::size_t bytes)
{
    std::string name;
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        const unsigned c = p[i] | (p[i + 1] << 8);
        if (c == 0) {
            break;
        }
        name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return name;
}

} // namespace

void OdDwgFileR21::open(const std::uint8_t* data, std::size_t size, OdDwgFile& file, OdDwgReadContext& ctx)
{
    if (size < kPagesStart) {
        OdDwgReadContext::structure("file header: the file ends at byte offset %zu", size);
    }
    file.maintenanceVersion = data[0x0B];
    file.codePage = data[0x13] | (data[0x14] << 8);
    // The security flags as in 2004: 1 the data and 2 the properties are encrypted.
    if ((odDwgLe32(data + 0x18) & 3) != 0) {
        OdDwgReadContext::passwordProtected();
    }

    // The file header: its code words corrected, then a check value, a key, the check value of
    // the compressed data, the compressed size (negative: stored as it is) and the data.
    std::uint8_t header[kHeaderData];
    const int corrected = odDwgReedSolomonDecode(data + kHeaderAt, kHeaderWords, kOdDwgSystemCode, header);
    if (corrected < 0) {
        OdDwgReadContext::structure(
            "file header at byte offset %zu: a code word is damaged beyond correction", kHeaderAt);
    }
    if (corrected > 0) {
        ctx.warn(KvLoss::kDamageCorrected, "file header at byte offset %zu: %d damaged bytes corrected", kHeaderAt,
            corrected);
    }
    const std::int32_t compressed = static_cast<std::int32_t>(odDwgLe32(header + 24));
    const std::uint8_t* body = header + 32;
    const std::size_t room = kHeaderData - 32;
    std::uint8_t fields[kFieldsSize] = {};
    try {
        const std::uint64_t length = compressed < 0 ? -static_cast<std::int64_t>(compressed) : compressed;
        if (length == 0 || length > room) {
            throw OdDwgDamage { "its data of " + std::to_string(compressed) + " bytes leave the header" };
        }
        std::size_t got = 0;
        if (compressed > 0) {
            got = odDwgLz77R21Decompress(body, static_cast<std::size_t>(length), fields, kFieldsSize);
        } else {
            got = length < kFieldsSize ? static_cast<std::size_t>(length) : kFieldsSize;
            std::memcpy(fields, body, got);
        }
        if (got < kFieldsSize) {
            throw OdDwgDamage { "its fields end after " + std::to_string(got) + " bytes" };
        }
    } catch (const OdDwgDamage& d) {
        OdDwgReadContext::structure("file header at byte offset %zu: %s", kHeaderAt, d.text.c_str());
    }
    auto field = [&](Field f) { return odDwgLe64(fields + std::size_t(f) * 8); };

    // The page map: the size and number of every page; pages lie one after the other.
    const std::uint64_t pageMapAddress = kPagesStart + field(kPageMapOffset);
    if (field(kPageMapOffset) > size) {
        OdDwgReadContext::structure("file header at byte offset %zu: the page map lies beyond the file", kHeaderAt);
    }
    const std::vector<std::uint8_t> pageMap = ReadSystemPage(data, size, pageMapAddress, field(kPageMapSizeCompressed),
        field(kPageMapSize), field(kPageMapCorrection), "page map", ctx);
    std::map<std::int64_t, Page> pages;
    std::uint64_t address = kPagesStart;
    for (std::size_t at = 0; at + 16 <= pageMap.size(); at += 16) {
        const std::uint64_t pageSize = odDwgLe64(pageMap.data() + at);
        const std::int64_t id = static_cast<std::int64_t>(odDwgLe64(pageMap.data() + at + 8));
        // Every page lies in the file.
        if (pageSize == 0 || pageSize > size || address > size) {
            OdDwgReadContext::structure("page map at byte offset %llu: page %lld of %llu bytes at %llu leaves the file",
                static_cast<unsigned long long>(pageMapAddress), static_cast<long long>(id),
                static_cast<unsigned long long>(pageSize), static_cast<unsigned long long>(address));
        }
        pages[id] = Page { address, pageSize };
        address += pageSize;
    }

    // The section map: each section's sizes, flags, name and pages.
    const auto mapPage = pages.find(static_cast<std::int64_t>(field(kSectionMapId)));
    if (mapPage == pages.end()) {
        OdDwgReadContext::structure(
            "section map: page %llu is not in the page map", static_cast<unsigned long long>(field(kSectionMapId)));
    }
    const std::vector<std::uint8_t> sectionMap = ReadSystemPage(data, size, mapPage->second.address,
        field(kSectionMapSizeCompressed), field(kSectionMapSize), field(kSectionMapCorrection), "section map", ctx);
    const unsigned long long mapAt = mapPage->second.address;
    std::set<std::string> reported;
    for (std::size_t at = 0; at + 64 <= sectionMap.size();) {
        const std::uint8_t* d = sectionMap.data() + at;
        const std::uint64_t sectionSize = odDwgLe64(d);
        const std::uint64_t encrypted = odDwgLe64(d + 16);
        const std::uint64_t nameBytes = odDwgLe64(d + 32);
        const std::uint64_t encoding = odDwgLe64(d + 48);
        const std::uint64_t pageCount = odDwgLe64(d + 56);
        at += 64;
        if (nameBytes > sectionMap.size() - at) {
            OdDwgReadContext::structure("section map at byte offset %llu: a section name leaves the map", mapAt);
        }
        const std::string name = SectionName(sectionMap.data() + at, static_cast<std::size_t>(nameBytes));
        at += static_cast<std::size_t>(nameBytes);
        if (pageCount > (sectionMap.size() - at) / 56) {
            OdDwgReadContext::structure("section map: section \"%s\" counts %llu pages beyond the map", name.c_str(),
                static_cast<unsigned long long>(pageCount));
        }
        const std::uint8_t* pageList = sectionMap.data() + at;
        at += static_cast<std::size_t>(pageCount) * 56;
        if (pageCount == 0) {
            continue; // a section without pages holds nothing
        }
        if (encrypted == 1 || name == "AcDb:Security") {
            OdDwgReadContext::passwordProtected();
        }
        // Sections the reader does not use are passed over.
        OdDwgSlice* const slice = odDwgSectionSlice(file, name);
        const bool objectData = name == kOdDwgObjectSection;
        if (slice == nullptr && !objectData) {
            continue;
        }
        // A section holds no more than its pages give, each no more than its bytes in the file can
        // (pages lie apart in the file).
        std::uint64_t most = 0;
        std::set<std::int64_t> counted;
        for (std::uint64_t p = 0; p < pageCount; ++p) {
            const std::uint8_t* e = pageList + p * 56;
            const std::int64_t id = static_cast<std::int64_t>(odDwgLe64(e + 16));
            const auto page = pages.find(id);
            if (page == pages.end() || !counted.insert(id).second || page->second.address >= size) {
                continue;
            }
            const std::uint64_t inFile = std::min<std::uint64_t>(page->second.size, size - page->second.address);
            most += std::min<std::uint64_t>(odDwgLe64(e + 24), MostFrom(inFile));
        }
        if (sectionSize > most) {
            OdDwgReadContext::structure("section map: section \"%s\" of %llu bytes in %llu pages holding at most %llu",
                name.c_str(), static_cast<unsigned long long>(sectionSize), static_cast<unsigned long long>(pageCount),
                static_cast<unsigned long long>(most));
        }
        if (encoding != 1 && encoding != 4) {
            OdDwgReadContext::structure("section map: section \"%s\" has the unknown encoding %llu", name.c_str(),
                static_cast<unsigned long long>(encoding));
        }
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(sectionSize));
        std::size_t firstPage = 0;
        for (std::uint64_t p = 0; p < pageCount; ++p) {
            const std::uint8_t* e = pageList + p * 56;
            const std::uint64_t start = odDwgLe64(e);
            const std::int64_t id = static_cast<std::int64_t>(odDwgLe64(e + 16));
            const std::uint64_t pageData = odDwgLe64(e + 24);
            const std::uint64_t pageCompressed = odDwgLe64(e + 32);
            const auto page = pages.find(id);
            if (page == pages.end()) {
                OdDwgReadContext::structure(
                    "section \"%s\": page %lld is not in the page map", name.c_str(), static_cast<long long>(id));
            }
            const std::uint64_t pageAt = page->second.address;
            if (p == 0) {
                firstPage = static_cast<std::size_t>(pageAt);
            }
            // Sizes are checked against the page in the file, against what a page may hold and
            // against the section.
            std::uint64_t held = pageCompressed;
            if (encoding == 4) {
                held = ((pageCompressed + 7) & ~std::uint64_t(7)) + 250;
                held = held / 251 * 255;
            }
            if (pageCompressed == 0 || held > page->second.size || pageAt > size || held > size - pageAt
                || pageData > MostFrom(pageCompressed) || start > sectionSize) {
                OdDwgReadContext::structure(
                    "section \"%s\" page %lld at byte offset %llu: sizes leave the page, the file or the section",
                    name.c_str(), static_cast<long long>(id), static_cast<unsigned long long>(pageAt));
            }
            const std::uint8_t* stored = data + pageAt;
            std::vector<std::uint8_t> decoded;
            if (encoding == 4) {
                const std::size_t words = static_cast<std::size_t>(held / 255);
                decoded.resize(words * 251);
                const int fixed = odDwgReedSolomonDecode(stored, words, kOdDwgDataCode, decoded.data());
                if (fixed < 0) {
                    ctx.checkFailed(name.c_str(), static_cast<std::size_t>(pageAt),
                        "a code word of a page (damaged beyond correction)");
                } else if (fixed > 0 && reported.insert(name).second) {
                    ctx.warn(KvLoss::kDamageCorrected,
                        "section \"%s\" page %lld at byte offset %llu: %d damaged bytes corrected", name.c_str(),
                        static_cast<long long>(id), static_cast<unsigned long long>(pageAt), fixed);
                }
                stored = decoded.data();
            }
            const std::size_t room = static_cast<std::size_t>(sectionSize - start);
            const std::size_t wanted = static_cast<std::size_t>(pageData < room ? pageData : room);
            try {
                if (pageCompressed < pageData) {
                    if (pageData <= room) {
                        odDwgLz77R21Decompress(stored, static_cast<std::size_t>(pageCompressed), buffer.data() + start,
                            static_cast<std::size_t>(pageData));
                    } else {
                        // A last page holding more than the section: through a buffer of its own.
                        std::vector<std::uint8_t> whole(static_cast<std::size_t>(pageData));
                        odDwgLz77R21Decompress(
                            stored, static_cast<std::size_t>(pageCompressed), whole.data(), whole.size());
                        std::memcpy(buffer.data() + start, whole.data(), wanted);
                    }
                } else {
                    std::memcpy(buffer.data() + start, stored, wanted);
                }
            } catch (const OdDwgDamage& damage) {
                OdDwgReadContext::structure("section \"%s\" page %lld at byte offset %llu: %s", name.c_str(),
                    static_cast<long long>(id), static_cast<unsigned long long>(pageAt), damage.text.c_str());
            }
        }
        file.storage.push_back(std::move(buffer));
        // Preview entries give places in the file: the data of its page start at the page.
        const OdDwgSlice whole { file.storage.back().data(), file.storage.back().size(), firstPage };
        if (objectData) {
            file.objects = whole;
        } else {
            *slice = whole;
        }
    }
    if (!file.header.present() || !file.classes.present() || !file.handles.present() || !file.objects.present()) {
        OdDwgReadContext::structure(
            "section map at byte offset %llu: the header, classes, handles or objects section is missing", mapAt);
    }
}
