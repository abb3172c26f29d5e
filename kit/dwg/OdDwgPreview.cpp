#include "kit/dwg/OdDwgPreview.h"

#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgSentinels.h"

#include <cstring>

OdBinaryData odDwgReadPreview(const OdDwgSlice& section, OdDwgReadContext& ctx)
{
    OdBinaryData out;
    if (!section.present() || section.size < 16 + 4 + 1) {
        return out;
    }
    if (std::memcmp(section.data, OdDwgSentinels::kPreviewStart, 16) != 0) {
        ctx.checkValueFailed("the start sentinel of the preview image", section.fileOffset);
        ctx.warn(
            KvLoss::kValuesDropped, "preview image at byte offset %zu: the preview is left out", section.fileOffset);
        return out;
    }
    const unsigned count = section.data[20];
    const std::uint8_t* bitmap = nullptr;
    std::size_t bitmapSize = 0;
    const std::uint8_t* png = nullptr;
    std::size_t pngSize = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t at = 21 + std::size_t(i) * 9;
        if (at + 9 > section.size) {
            ctx.warn(KvLoss::kValuesDropped, "preview image at byte offset %zu: its entries leave the section",
                section.fileOffset);
            return out;
        }
        const unsigned code = section.data[at];
        std::uint64_t start = odDwgLe32(section.data + at + 1);
        const std::uint64_t size = odDwgLe32(section.data + at + 5);
        // The entries give the place of their data in the file; data of a section read from pages
        // is found from the start of the section.
        if (start >= section.fileOffset && start - section.fileOffset + size <= section.size) {
            start -= section.fileOffset;
        }
        if (start > section.size || size > section.size - start) {
            ctx.warn(KvLoss::kValuesDropped, "preview image at byte offset %zu: an entry leaves the section",
                section.fileOffset);
            continue;
        }
        if (code == 2) {
            bitmap = section.data + start;
            bitmapSize = static_cast<std::size_t>(size);
        } else if (code == 6) {
            png = section.data + start;
            pngSize = static_cast<std::size_t>(size);
        }
    }
    if (bitmap == nullptr) {
        bitmap = png;
        bitmapSize = pngSize;
    }
    if (bitmap != nullptr && bitmapSize > 0) {
        out.resize(static_cast<unsigned>(bitmapSize));
        std::memcpy(out.data(), bitmap, bitmapSize);
    }
    return out;
}
