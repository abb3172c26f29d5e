#include "database/text/CMtextFragment.h"

#include "database/text/CMtextMeasureCache.h"
#include "database/text/KvShxFilesManage.h"
#include "database/text/KvTextDraw.h"
#include "database/text/KvTextStyle.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"

#include <string>

namespace KvNewText {

namespace {

// A TrueType run of one space takes a quarter more room than the face's advance.
constexpr double kTrueTypeSpaceFactor = 1.25;

} // namespace

CMtextFontLookup::CMtextFontLookup()
    : m_registry(KvShxFilesManage::Instance())
{
}

// The font of the file name, read from the font folder when it is first named, as the drawing reads
// it; null (the default font) when the file does not open.
KvShxFile* CMtextFontLookup::font(const KvStringA& name, bool bigFont)
{
    if (m_registry == nullptr || name.empty())
        return nullptr;
    Last& last = m_last[bigFont ? 1 : 0];
    if (last.known && last.generation == m_registry->Generation() && last.name == name)
        return last.font;
    last.known = false;
    KvShxFile* font = reinterpret_cast<KvShxFile*>(
        static_cast<intptr_t>(m_registry->GetIdForShxFileName(name, nullptr, bigFont, false)));
    if (font == nullptr) {
        font = m_registry->LoadShxFile(name.c_str(), bigFont, false);
        return KvShxFilesManage::isOpened(font) ? font : nullptr;
    }
    font = KvShxFilesManage::isOpened(font) ? font : nullptr;
    last.known = true;
    last.generation = m_registry->Generation();
    last.name = name;
    last.font = font;
    return font;
}

namespace {

// The widths of a TrueType run: the space alone takes a quarter more room; the box ends with the last
// character that is not a space.
CMtextMeasureCache::Widths trueTypeWidths(const CMtextFragment& run)
{
    CMtextMeasureCache::Widths widths;
    const CTextFragmentStyle& style = run.style;
    const double height = style.height;
    std::string bytes;
    KvIconv::wideCharToMultiByte(run.text, bytes, style.codePage);
    KvExtents extents;
    double top = 0.0;
    KvT::CalceTrueTypeFontSize(bytes.c_str(), height, style.widthFactor, style.typeface.c_str(), extents, &top);
    const double width = extents.maxX - extents.minX;
    widths.width = width;
    widths.trimmed = width;
    widths.boxHeight = extents.maxY - extents.minY;
    widths.glyphTop = top;
    if (bytes == " ") {
        widths.width *= kTrueTypeSpaceFactor;
        widths.trimmed *= kTrueTypeSpaceFactor;
    } else if (const size_t end = bytes.find_last_not_of(' '); end != std::string::npos && end + 1 < bytes.size()) {
        KvExtents inked;
        KvT::CalceTrueTypeFontSize(
            bytes.substr(0, end + 1).c_str(), height, style.widthFactor, style.typeface.c_str(), inked, nullptr);
        widths.trimmed = inked.maxX - inked.minX;
    }
    return widths;
}

} // namespace

int CMtextFragment::getBB(int, bool)
{
    CMtextFontLookup fonts;
    return getBB(fonts);
}

int CMtextFragment::getBB(CMtextFontLookup& fonts)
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
        CMtextMeasureCache::Key key;
        const bool remembered = CMtextMeasureCache::Active();
        if (remembered) {
            const KvShxFilesManage* registry = fonts.registry();
            IKvTrueTypeFontManager* fonts = Kv::TTFFilesManage();
            key = { registry, registry != nullptr ? registry->Generation() : 0,
                fonts != nullptr ? fonts->getTrueTypeFont(KvStringA(style.typeface)) : nullptr, fonts, height,
                style.widthFactor, style.codePage, true, text };
        }
        CMtextMeasureCache::Widths widths;
        if (const CMtextMeasureCache::Widths* known = remembered ? CMtextMeasureCache::Find(key) : nullptr) {
            widths = *known;
        } else {
            widths = trueTypeWidths(*this);
            if (remembered)
                CMtextMeasureCache::Store(key, widths);
        }
        advance[0] = widths.width;
        advance[1] = height;
        box[0] = widths.trimmed;
        box[1] = widths.boxHeight;
        ascent = height;
        firstCharOffset = 0.0;
        glyphTop = widths.glyphTop;
        return 1;
    }
    const KvShxFilesManage* registry = fonts.registry();
    KvTextStyle shx;
    shx.font = fonts.font(style.fontFile, false);
    shx.bigFont = fonts.font(style.bigFontFile, true);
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
        key = { registry, registry != nullptr ? registry->Generation() : 0, shx.font, shx.bigFont, height,
            style.widthFactor, style.codePage, false, text };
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
        CMtextMeasureCache::Store(key, widths);
    return 1;
}

} // namespace KvNewText
