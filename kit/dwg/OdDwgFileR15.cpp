#include "kit/dwg/OdDwgFileR15.h"

#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgSentinels.h"

#include <cstring>

namespace {

// The slice [seeker, seeker + size) of the file; structure damage when it leaves the file.
OdDwgSlice Slice(
    const std::uint8_t* data, std::size_t fileSize, std::uint32_t seeker, std::uint32_t size, const char* section)
{
    if (seeker > fileSize || size > fileSize - seeker) {
        OdDwgReadContext::structure("%s: the section locator (byte offset %u, %u bytes) leaves the file of %zu bytes",
            section, seeker, size, fileSize);
    }
    OdDwgSlice slice;
    slice.data = data + seeker;
    slice.size = size;
    slice.fileOffset = seeker;
    return slice;
}

} // namespace

void OdDwgFileR15::open(const std::uint8_t* data, std::size_t size, OdDwgFile& file, OdDwgReadContext& ctx)
{
    constexpr std::size_t kLocators = 0x15;
    if (size < kLocators + 4) {
        OdDwgReadContext::structure("file header: the file ends at byte offset %zu", size);
    }
    file.maintenanceVersion = data[0x0B];
    file.codePage = data[0x13] | (data[0x14] << 8);
    const std::uint32_t imageSeeker = odDwgLe32(data + 0x0D);
    const std::uint32_t count = odDwgLe32(data + kLocators);
    if (count < 3 || count > 16) {
        OdDwgReadContext::structure("section locators at byte offset %zu: %u records", kLocators, count);
    }
    const std::size_t recordsEnd = kLocators + 4 + std::size_t(count) * 9;
    if (recordsEnd + 2 + 16 > size) {
        OdDwgReadContext::structure("section locators at byte offset %zu: the file ends within them", kLocators);
    }
    struct Locator {
        std::uint32_t seeker = 0;
        std::uint32_t size = 0;
        bool present = false;
    } locators[5];
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = data + kLocators + 4 + i * 9;
        const unsigned number = r[0];
        if (number < 5) {
            locators[number].seeker = odDwgLe32(r + 1);
            locators[number].size = odDwgLe32(r + 5);
            locators[number].present = true;
        }
    }
    const std::uint16_t stored = static_cast<std::uint16_t>(data[recordsEnd] | (data[recordsEnd + 1] << 8));
    std::uint16_t crc = odDwgCrc16(data, recordsEnd, 0);
    static const std::uint16_t kXor[] = { 0xA598, 0x8101, 0x3CC4, 0x8461 };
    if (count >= 3 && count <= 6) {
        crc ^= kXor[count - 3];
    }
    if (crc != stored) {
        ctx.checkFailed("file header", 0, "the check value");
    }
    if (std::memcmp(data + recordsEnd + 2, OdDwgSentinels::kFileHeaderEnd, 16) != 0) {
        ctx.checkFailed("file header", recordsEnd + 2, "the sentinel");
    }
    static const char* const kNames[3] = { "header section", "class section", "object map" };
    for (int i = 0; i < 3; ++i) {
        if (!locators[i].present) {
            OdDwgReadContext::structure(
                "section locators at byte offset %zu: no locator of the %s", kLocators, kNames[i]);
        }
    }
    file.header = Slice(data, size, locators[0].seeker, locators[0].size, kNames[0]);
    file.classes = Slice(data, size, locators[1].seeker, locators[1].size, kNames[1]);
    file.handles = Slice(data, size, locators[2].seeker, locators[2].size, kNames[2]);
    if (locators[4].present && locators[4].seeker <= size && locators[4].size <= size - locators[4].seeker) {
        file.templateData = Slice(data, size, locators[4].seeker, locators[4].size, "template");
    }
    file.objects = OdDwgSlice { data, size, 0 };
    if (imageSeeker != 0 && imageSeeker < size) {
        file.preview.data = data + imageSeeker;
        file.preview.size = size - imageSeeker;
        file.preview.fileOffset = imageSeeker;
    }
}
