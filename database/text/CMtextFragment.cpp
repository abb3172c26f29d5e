#include "database/text/CMtextFragment.h"

#include "database/text/CMtextMeasureCache.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTextDraw.h"
#include "database/text/KvTextStyle.h"
#include "foundation/KvIconv.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"

#include <string>

namespace KvNewText {

namespace {

// A TrueType run of one space takes a quarter more room than the face's advance.
constexpr double kTrueTypeSpaceFactor = 1.25;

// The font of the file name, read from the font folder when it is first named, as the drawing reads
// it; null (the default font) when the file does not open.
KvShxFile* shxFont(const KvStringA& name, bool bigFont)
{
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    if (registry == nullptr || name.empty())
        return nullptr;
    KvShxFile* font = reinterpret_cast<KvShxFile*>(
        static_cast<intptr_t>(registry->GetIdForShxFileName(name, nullptr, bigFont, false)));
    if (font == nullptr)
        font = registry->LoadShxFile(name.c_str(), bigFont, false);
    return KvShxFilesManage::isOpened(font) ? font : nullptr;
}

} // namespace

int CMtextFragment::getBB(int, bool last)
{
    advance[0] = advance[1] = 0.0;
    box[0] = box[1] = 0.0;
    trailingOverhang = 0.0;
    ascent = 0.0;
    leftOffset = 0.0;
    style.text = text.c_str();
    if (text.empty())
        return 1;
    const double height = style.height;
    if (!style.typeface.empty()) {
        std::string bytes;
        KvIconv::wideCharToMultiByte(text, bytes, style.codePage);
        KvExtents extents;
        double top = 0.0;
        KvT::CalceTrueTypeFontSize(bytes.c_str(), height, style.widthFactor, style.typeface.c_str(), extents, &top);
        double width = extents.maxX - extents.minX;
        advance[0] = width;
        advance[1] = height;
        box[0] = width;
        box[1] = extents.maxY - extents.minY;
        if (bytes == " ") {
            advance[0] *= kTrueTypeSpaceFactor;
            box[0] *= kTrueTypeSpaceFactor;
        } else if (const size_t end = bytes.find_last_not_of(' '); end != std::string::npos && end + 1 < bytes.size()) {
            // The box ends with the last character that is not a space.
            KvExtents inked;
            KvT::CalceTrueTypeFontSize(
                bytes.substr(0, end + 1).c_str(), height, style.widthFactor, style.typeface.c_str(), inked, nullptr);
            box[0] = inked.maxX - inked.minX;
        }
        ascent = height;
        firstCharOffset = 0.0;
        glyphTop = top;
        return 1;
    }
    KvTextStyle shx;
    shx.font = shxFont(style.fontFile, false);
    shx.bigFont = shxFont(style.bigFontFile, true);
    shx.height = height;
    shx.widthFactor = style.widthFactor;
    shx.obliqueAngle = style.obliqueAngle;
    shx.codePage = style.codePage;
    firstCharOffset = 0.0;
    glyphTop = 0.0;
    const auto fill = [&](const CMtextMeasureCache::Widths& widths) {
        firstCharOffset = widths.firstOffset;
        glyphTop = widths.glyphTop;
        advance[0] = widths.width;
        advance[1] = height;
        box[0] = widths.trimmed;
        box[1] = height;
        ascent = height;
    };
    CMtextMeasureCache::Key key;
    const bool remembered = style.vertical != 1 && CMtextMeasureCache::Active();
    if (remembered) {
        const KvShxFilesManage* registry = KvShxFilesManage::Instance();
        key = { registry, registry != nullptr ? registry->Generation() : 0, shx.font, shx.bigFont, height,
            style.widthFactor, style.codePage, text };
        if (const CMtextMeasureCache::Widths* known = CMtextMeasureCache::Find(key)) {
            fill(*known);
            return 1;
        }
    }
    KvTextDraw drawer;
    std::wstring characters = text;
    drawer.init(characters, &shx, height);
    if (style.vertical == 1) {
        // A column: as wide as its widest character, each character under the one before.
        double widest = 0.0;
        const double column = drawer.ComputeShxColumn(widest);
        advance[0] = box[0] = widest;
        advance[1] = box[1] = column;
        ascent = height;
        return 1;
    }
    // The box ends where the ink ends, so that a line that ends with this run is aligned by its ink,
    // not by the spaces after it.
    CMtextMeasureCache::Widths widths;
    widths.width = drawer.ComputeShxTextWidths(widths.trimmed, &widths.firstOffset, &widths.glyphTop);
    fill(widths);
    if (remembered)
        CMtextMeasureCache::Store(std::move(key), widths);
    return 1;
}

} // namespace KvNewText
