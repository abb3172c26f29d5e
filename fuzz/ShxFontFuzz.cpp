// The SHX font reader and its shape interpreter on any bytes: the input is a font file, opened and
// every indexed code's glyph interpreted. A first byte of 0 to 4 names the font (and is not part of the
// file), so the branches of fonts known by name are reached; any other input is the whole file of
// "f.shx". A font that does not open is an answer; nothing else (a crash, a sanitizer report, a leak,
// an exception, a timeout) is allowed. The first bytes are also a text that the font registry decodes and
// measures with the font as its text font and as its big font.
#include "database/text/KvShxFile.h"
#include "database/text/KvShxFilesManage.h"
#include "foundation/KvFileMem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Glyphs of one font at a time: the cache keeps every glyph, so the codes are interpreted in batches,
// each in a font of its own.
constexpr size_t kBatch = 16;
// Bytes of the input measured as a text.
constexpr size_t kTextBytes = 64;

std::unique_ptr<KvShxFile> open(const std::uint8_t* data, std::size_t size, const char* name, bool& opened)
{
    auto font = std::make_unique<KvShxFile>(0);
    auto* file = new KvFileMem();
    file->InitData(reinterpret_cast<const char*>(data), size);
    opened = font->OpenImp(file, KvStringA("fonts/") + name);
    return font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const kNames[] = { "f.shx", "ltypeshp.shx", "gbcbig.shx", "txt.shx", "tssdeng.shx" };
    const char* name = "f.shx";
    if (size > 0 && data[0] < std::size(kNames)) {
        name = kNames[data[0]];
        ++data;
        --size;
    }
    bool opened = false;
    std::unique_ptr<KvShxFile> font = open(data, size, name, opened);
    if (!opened)
        return 0;
    {
        // A registry holding this font alone; its defaults are the empty font.
        KvShxFilesManage registry;
        std::unique_ptr<KvShxFile> measured = open(data, size, name, opened);
        const long long id = static_cast<long long>(reinterpret_cast<intptr_t>(measured.get()));
        registry.AddShxFile(name, measured.release(), false);
        const std::string text(reinterpret_cast<const char*>(data), std::min(size, kTextBytes));
        (void)registry.ComputeShxTextWidth(text.c_str(), id, 0, 2.5, 1.0, true);
        (void)registry.ComputeShxTextWidth(text.c_str(), 0, id, 2.5, 1.0, true);
    }
    std::vector<uint16_t> codes;
    for (const KvShxFile::stuShxIndex& entry : font->indexMap)
        codes.push_back(entry.number);
    unsigned short number = 0;
    (void)font->GetQwmFormSymbolName("TRACK1", number);
    for (size_t first = 0; first < codes.size(); first += kBatch) {
        if (first > 0)
            font = open(data, size, name, opened);
        for (size_t i = first; i < codes.size() && i < first + kBatch; ++i) {
            double advance = 0, height = 0, width = 0, inkLeft = 0;
            bool found = false;
            const KvShxFile::stuShxData* glyph = nullptr;
            (void)font->Get(codes[i], advance, height, width, found, &inkLeft, &glyph);
            (void)font->isValidLeadByte(codes[i]);
        }
    }
    return 0;
}
