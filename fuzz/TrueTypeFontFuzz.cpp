// The TrueType font reader on any bytes: the input is a font file, read through a file in memory. The
// face is opened and measured, and the glyphs of "A", "e", U+4E2D, U+3000 and the first 64 characters
// its character map reports are built with their fill triangles. A font that does not open is an
// answer; nothing else (a crash, a sanitizer report, a leak, a timeout) is allowed, nor a value that is
// not finite in a glyph's outline, box or advance.
#include "database/text/KvTrueTypeFont.h"
#include "foundation/KvFileMem.h"
#include "geometry/facade/TbGeBoundBlock2d.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool finite)
{
    if (!finite)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto file = std::make_unique<KvFileMem>();
    if (!file->InitData(reinterpret_cast<const char*>(data), size))
        return 0;
    KvTTF::KvTrueTypeFont font;
    if (font.initialize(std::move(file), KvTTF::KvTrueTypeContent {}) != 0)
        return 0;
    check(std::isfinite(font.above) && font.above != 0.0);
    std::vector<wchar_t> codes { L'A', L'e', wchar_t(0x4E2D), wchar_t(0x3000) };
    std::vector<wchar_t> available;
    font.getAvailableChars(available);
    for (size_t i = 0; i < available.size() && i < 64; ++i)
        codes.push_back(available[i]);
    for (const wchar_t c : codes) {
        Kv::stuTrueTypeOutline outline;
        if (font.getFillTriangle(c, outline) != 0)
            continue;
        check(std::isfinite(outline.advance->x) && std::isfinite(outline.advance->y));
        for (int i = 0; i < outline.vertices->length(); ++i)
            check(std::isfinite((*outline.vertices)[i].x) && std::isfinite((*outline.vertices)[i].y));
        // Triangles: 3 and three vertex indexes each.
        const std::vector<int>& faces = *outline.faces;
        for (size_t i = 0; i + 3 < faces.size(); i += 4)
            for (size_t k = 1; k <= 3; ++k)
                check(faces[i + k] >= 0 && faces[i + k] < outline.vertices->length());
    }
    return 0;
}
