/*
 * Assembles a drawing file front to back in one growing byte vector and then fills in the places
 * that could not be known earlier. The file header is first written with zeros for the preview
 * offset, the section locators and the check value; each section is appended and its place
 * recorded, and the header is patched once all of them stand. Order matters, because the preview,
 * the object map and the second header all hold offsets from the start of the file. The builders
 * of the auxiliary header, template, object map and preview depend only on their arguments, and
 * the 2004-style container uses them too.
 */
#include "kit/dwg/OdDwgFileWriterR15.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDate.h"
#include "kit/db/OdDbVersionNames.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgHeaderWriter.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgSentinels.h"
#include "kit/dwg/OdDwgWriteContext.h"

#include <cstring>

namespace {

// The largest page of the object map, its size field included.
constexpr std::size_t kMapPage = 2032;

// The number of section locators of the file header, and the check value's mask for that number.
constexpr int kLocatorCount = 6;
constexpr std::uint16_t kLocatorMask = 0x8461;

void Le16(std::vector<std::uint8_t>& out, unsigned value)
{
    odDwgAppendLe(out, value, 2);
}

void Le32(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    odDwgAppendLe(out, value, 4);
}

// Overwrites four bytes that must already be in the vector; it never grows it. The value is cut to
// 32 bits.
void PutLe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value)
{
    odDwgSetLe32(out.data() + at, static_cast<std::uint32_t>(value));
}

} // namespace

std::vector<std::uint8_t> odDwgWriteAuxHeader(
    const OdDbDatabase& db, OdDb::DwgVersion dwgVersion, int maintenance, OdUInt64 handleSeed)
{
    const unsigned version = static_cast<unsigned>(dwgVersion);
    std::vector<std::uint8_t> out = { 0xFF, 0x77, 0x01 };
    Le16(out, version);
    Le16(out, static_cast<unsigned>(maintenance));
    Le32(out, 1); // saves
    Le32(out, 0xFFFFFFFF);
    Le16(out, 1);
    Le16(out, 0);
    Le32(out, 0);
    for (int i = 0; i < 2; ++i) {
        Le16(out, version);
        Le16(out, static_cast<unsigned>(maintenance));
    }
    for (int i = 0; i < 2; ++i) {
        Le16(out, 0x0005);
        Le16(out, 0x0893);
    }
    Le16(out, 0);
    Le16(out, 1);
    for (int i = 0; i < 5; ++i) {
        Le32(out, 0);
    }
    // Each date takes eight bytes: the day number, then the milliseconds since midnight.
    for (const OdDbDate& date : { db.getTDUCREATE(), db.getTDUUPDATE() }) {
        Le32(out, static_cast<std::uint32_t>(date.julianDay()));
        Le32(out, static_cast<std::uint32_t>(date.msecsPastMidnight()));
    }
    // The field has 32 bits while handles have 64. A seed of 0x7FFFFFFE is written as it is; from
    // 0x7FFFFFFF on, 0xFFFFFFFF stands in its place.
    Le32(out, handleSeed < 0x7FFFFFFF ? handleSeed : 0xFFFFFFFF);
    Le32(out, 0); // plot stamp
    Le16(out, 0);
    Le16(out, 1);
    for (int i = 0; i < 3; ++i) {
        Le32(out, 0);
    }
    Le32(out, 1);
    for (int i = 0; i < 4; ++i) {
        Le32(out, 0);
    }
    // Files of 2018 end it with three more zero shorts.
    if (dwgVersion >= OdDb::vAC32) {
        for (int i = 0; i < 3; ++i) {
            Le16(out, 0);
        }
    }
    return out;
}

std::vector<std::uint8_t> odDwgWriteTemplate(int measurement)
{
    std::vector<std::uint8_t> out;
    Le16(out, 0); // no description
    Le16(out, static_cast<unsigned>(measurement));
    return out;
}

namespace {

// In the file header a locator takes nine bytes: the number in one, then seeker and size in four
// each. Both are kept in 64 bits here and narrowed only when written.
struct Locator {
    std::uint8_t number;
    std::uint64_t seeker;
    std::uint64_t size;
};

// The second header: the locators and the handles the file's structure starts from, again.
std::vector<std::uint8_t> SecondHeader(const OdDwgWriteContext& ctx, std::uint64_t at,
    const std::vector<Locator>& locators, const std::vector<OdUInt64>& handles, int maintenance)
{
    OdDwgBitWriter w(ctx.version());
    w.bl(static_cast<OdInt32>(at));
    const char* name = odDbVersionName(ctx.version());
    for (int i = 0; i < 6; ++i) {
        w.rc(static_cast<OdUInt8>(name[i]));
    }
    for (int i = 0; i < 5; ++i) {
        w.rc(0);
    }
    w.rc(static_cast<OdUInt8>(maintenance));
    w.rc(1);
    w.bs(static_cast<OdInt16>(static_cast<unsigned>(ctx.version())));
    w.rs(static_cast<OdInt16>(ctx.codePageNumber()));
    w.bs(static_cast<OdInt16>(locators.size()));
    for (const Locator& l : locators) {
        w.rc(l.number);
        // The template's place is not repeated.
        const bool repeated = l.number != 4;
        w.bl(repeated ? static_cast<OdInt32>(l.seeker) : 0);
        w.bl(repeated ? static_cast<OdInt32>(l.size) : 0);
    }
    w.bs(static_cast<OdInt16>(handles.size()));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        unsigned count = 0;
        // Counts the bytes the handle needs without leading zeros, which are then written highest
        // first: 0x1A2 gives count 2 and the bytes 01 A2. A handle of 0 gives count 0 and no
        // bytes.
        for (OdUInt64 v = handles[i]; v != 0; v >>= 8) {
            ++count;
        }
        w.rc(static_cast<OdUInt8>(count));
        // The position in the list is written as the handle's number, so the order of knownHandles
        // is part of the format.
        w.rc(static_cast<OdUInt8>(i));
        for (unsigned k = count; k > 0; --k) {
            w.rc(static_cast<OdUInt8>(handles[i] >> (8 * (k - 1))));
        }
    }
    // This is a number of bytes, despite the name.
    const std::size_t bits = w.byteSize();
    std::vector<std::uint8_t> out(OdDwgSentinels::kSecondHeaderStart, OdDwgSentinels::kSecondHeaderStart + 16);
    // The size counts from its own field to the end sentinel: the data, their check value and eight
    // bytes of padding.
    Le32(out, 4 + bits + 2 + 8);
    out.insert(out.end(), w.bytes().begin(), w.bytes().begin() + static_cast<std::ptrdiff_t>(bits));
    // The check value covers the size field and the data but not the 16 bytes of the start
    // sentinel, so the size has to be in place first.
    const std::uint16_t crc = odDwgCrc16(out.data() + 16, 4 + bits, 0xC0C1);
    Le16(out, crc);
    out.insert(out.end(), 8, 0);
    out.insert(out.end(), OdDwgSentinels::kSecondHeaderEnd, OdDwgSentinels::kSecondHeaderEnd + 16);
    return out;
}

bool IsPng(const OdBinaryData& image)
{
    static const std::uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    return image.size() >= 8 && std::memcmp(image.data(), kSignature, 8) == 0;
}

} // namespace

std::vector<std::uint8_t> odDwgWriteObjectMap(const std::vector<std::pair<OdUInt64, OdUInt64>>& entries)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    // Finishes the page that begins at start. The size, high byte first, counts its own two bytes
    // but not the check value, and must be set before the check value is computed over it. A full
    // page therefore takes up to 2034 bytes in the file.
    auto closePage = [&out](std::size_t start) {
        const std::size_t size = out.size() - start;
        out[start] = static_cast<std::uint8_t>(size >> 8);
        out[start + 1] = static_cast<std::uint8_t>(size & 0xFF);
        const std::uint16_t crc = odDwgCrc16(out.data() + start, size, 0xC0C1);
        out.push_back(static_cast<std::uint8_t>(crc >> 8));
        out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    };
    while (i < entries.size()) {
        const std::size_t start = out.size();
        out.push_back(0);
        out.push_back(0);
        OdUInt64 handle = 0;
        OdInt64 offset = 0;
        while (i < entries.size()) {
            OdDwgBitWriter pair;
            // The handle difference is unsigned, so entries must be in ascending order; the offset
            // difference is signed and may go backwards. Pairs (0x10, 100) and (0x12, 60) on one
            // page are coded as 16, 100 and then 2, -40.
            pair.umc(entries[i].first - handle);
            pair.mc(static_cast<OdInt64>(entries[i].second) - offset);
            // A pair that does not fit is left for the next page, where it is coded again from 0,
            // so i must not advance here. A single pair is far smaller than a page, so each page
            // takes at least one and the outer loop ends.
            if (out.size() - start + pair.byteSize() > kMapPage) {
                break;
            }
            out.insert(out.end(), pair.bytes().begin(), pair.bytes().end());
            handle = entries[i].first;
            offset = static_cast<OdInt64>(entries[i].second);
            ++i;
        }
        closePage(start);
    }
    // The last page holds no pairs.
    const std::size_t last = out.size();
    out.push_back(0);
    out.push_back(0);
    closePage(last);
    return out;
}

std::vector<std::uint8_t> odDwgWritePreview(
    const OdBinaryData& image, std::uint64_t fileOffset, OdDb::DwgVersion version)
{
    std::vector<std::uint8_t> out;
    const bool png = IsPng(image);
    // A PNG is dropped for versions before vAC27; an image without the PNG signature is entered as
    // a bitmap for any version.
    if (image.isEmpty() || (png && version < OdDb::vAC27)) {
        return out;
    }
    // Entries: the header data (80 bytes) and the image (2 a bitmap, 6 PNG).
    constexpr std::size_t kHeaderData = 80;
    const std::size_t entries = 2;
    // Skips the start sentinel, the size, the entry count and two entries of nine bytes: 39 bytes
    // in all. With fileOffset 200 the header data is at 239 and the image at 319.
    const std::uint64_t dataStart = fileOffset + 16 + 4 + 1 + entries * 9;
    out.insert(out.end(), OdDwgSentinels::kPreviewStart, OdDwgSentinels::kPreviewStart + 16);
    // Counts what lies between this field and the end sentinel: for an image of 1000 bytes, 1 + 18
    // + 80 + 1000 = 1099.
    Le32(out, 1 + entries * 9 + kHeaderData + image.size());
    out.push_back(static_cast<std::uint8_t>(entries));
    out.push_back(1);
    Le32(out, dataStart);
    Le32(out, kHeaderData);
    out.push_back(png ? 6 : 2);
    Le32(out, dataStart + kHeaderData);
    Le32(out, image.size());
    out.insert(out.end(), kHeaderData, 0);
    out.insert(out.end(), image.data(), image.data() + image.size());
    out.insert(out.end(), OdDwgSentinels::kPreviewEnd, OdDwgSentinels::kPreviewEnd + 16);
    return out;
}

std::vector<std::uint8_t> odDwgWriteFileR15(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections)
{
    const char* name = odDbVersionName(ctx.version());
    std::vector<std::uint8_t> file(name, name + 6);
    file.insert(file.end(), 5, 0);
    file.push_back(static_cast<std::uint8_t>(sections.maintenance));
    file.push_back(1);
    // Stays 0 when no preview is written.
    const std::size_t previewSeeker = file.size();
    Le32(file, 0);
    // The version and maintenance release of the program that wrote it: those of the file.
    file.push_back(static_cast<std::uint8_t>(ctx.version()));
    file.push_back(static_cast<std::uint8_t>(sections.maintenance));
    Le16(file, static_cast<unsigned>(ctx.codePageNumber()));
    Le32(file, kLocatorCount);
    const std::size_t locatorsAt = file.size();
    file.insert(file.end(), kLocatorCount * 9, 0);
    // The locators take bytes 25 to 78, so the check value lies at 79.
    const std::size_t crcAt = file.size();
    file.insert(file.end(), 2, 0);
    file.insert(file.end(), OdDwgSentinels::kFileHeaderEnd, OdDwgSentinels::kFileHeaderEnd + 16);

    std::vector<Locator> locators(kLocatorCount);
    for (int i = 0; i < kLocatorCount; ++i) {
        locators[static_cast<std::size_t>(i)].number = static_cast<std::uint8_t>(i);
    }
    // Records the place before appending, so a locator points at the section's first byte. Locator
    // 3 is never placed and keeps a zero seeker and size.
    auto place = [&file, &locators](int number, const std::vector<std::uint8_t>& bytes) {
        locators[static_cast<std::size_t>(number)].seeker = file.size();
        locators[static_cast<std::size_t>(number)].size = bytes.size();
        file.insert(file.end(), bytes.begin(), bytes.end());
    };

    place(5, odDwgWriteAuxHeader(ctx.db(), ctx.version(), sections.maintenance, ctx.plan().nextHandle()));
    // The preview contains absolute offsets, so nothing may be appended between this call and its
    // insertion below.
    const std::vector<std::uint8_t> preview = odDwgWritePreview(sections.preview, file.size(), ctx.version());
    if (!preview.empty()) {
        PutLe32(file, previewSeeker, file.size());
        file.insert(file.end(), preview.begin(), preview.end());
    }
    place(0, odDwgFrameSection(sections.header, OdDwgSentinels::kHeaderStart, OdDwgSentinels::kHeaderEnd));
    place(1, odDwgFrameSection(sections.classes, OdDwgSentinels::kClassesStart, OdDwgSentinels::kClassesEnd));

    // The objects, each at the file offset the object map gives it.
    Le32(file, kOdDwgObjectsMarker);
    // Taken after the marker, since entry offsets count from the first object byte: with objectsAt
    // 5000, an entry at 40 is mapped to 5040.
    const std::size_t objectsAt = file.size();
    file.insert(file.end(), sections.objects.bytes.begin(), sections.objects.bytes.end());
    std::vector<std::pair<OdUInt64, OdUInt64>> map;
    map.reserve(sections.objects.entries.size());
    for (const OdDwgObjectWriter::Entry& e : sections.objects.entries) {
        map.emplace_back(e.handle, objectsAt + e.offset);
    }
    place(2, odDwgWriteObjectMap(map));
    const std::size_t secondHeaderAt = file.size();
    const std::vector<std::uint8_t> templateData = odDwgWriteTemplate(sections.measurement);
    // The template follows the second header; its place is known before the second header is made.
    locators[4].size = templateData.size();
    // Made only now because it repeats the locators of the sections placed above.
    const std::vector<std::uint8_t> second
        = SecondHeader(ctx, secondHeaderAt, locators, sections.knownHandles, sections.maintenance);
    file.insert(file.end(), second.begin(), second.end());
    place(4, templateData);
    // The second header stores places as signed 32-bit numbers, so 0x7FFFFFFF bytes is the largest
    // size accepted.
    if (file.size() > 0x7FFFFFFF) {
        ctx.refuse(0, "the file would be larger than its section locators can address");
    }

    for (int i = 0; i < kLocatorCount; ++i) {
        const Locator& l = locators[static_cast<std::size_t>(i)];
        const std::size_t at = locatorsAt + static_cast<std::size_t>(i) * 9;
        file[at] = l.number;
        PutLe32(file, at + 1, l.seeker);
        PutLe32(file, at + 5, l.size);
    }
    // Computed last, since it covers every byte before it, including the preview offset and the
    // locators just patched. It is stored low byte first, unlike those of the object map pages.
    const std::uint16_t crc = static_cast<std::uint16_t>(odDwgCrc16(file.data(), crcAt, 0) ^ kLocatorMask);
    file[crcAt] = static_cast<std::uint8_t>(crc & 0xFF);
    file[crcAt + 1] = static_cast<std::uint8_t>(crc >> 8);
    return file;
}
