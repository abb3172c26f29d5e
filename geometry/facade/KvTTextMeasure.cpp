#include "geometry/facade/KvTDrawing.h"

#include "foundation/IKvShxFilesManage.h"
#include "foundation/IKvTrueTypeFont.h"
#include "foundation/IKvTrueTypeFontManager.h"
#include "foundation/KvIconv.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/TbGeBoundBlock2d.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Version of the SHX font files whose character escapes the TrueType walk decodes.
constexpr int kShxVersion3 = 3;

struct TrueTypeRun {
    double width = 0.0;
    double height = 0.0;
    double top = 0.0; // in glyph units
    double scale = 0.0;
};

// Walks the text with the SHX registry's character decoding and sums the advances of the glyphs the
// TrueType font can draw; the run's height grows to the tallest glyph and its top to the highest glyph
// top. A missing font, registry or glyph-unit height leaves the width 0.
TrueTypeRun measureTrueType(const char* text, double height, double widthFactor, const char* fontName)
{
    TrueTypeRun run;
    run.height = height;
    IKvTrueTypeFontManager* fonts = Kv::TTFFilesManage();
    IKvTrueTypeFont* font = fonts ? fonts->getTrueTypeFont(KvStringA(fontName ? fontName : "")) : nullptr;
    IKvShxFilesManage* decoder = Kv::ShxFilesManager();
    if (!font || !decoder || !(font->glyphUnitHeight() > 0.0))
        return run;
    run.scale = height / font->glyphUnitHeight();
    const size_t length = std::strlen(text);
    for (size_t position = 0; position < length;) {
        int consumed = 0;
        bool flag = false;
        const int code = decoder->GetCharCode(text + position, kShxVersion3, consumed, flag, true);
        if (code == -1)
            break;
        // Every character takes at least one byte, so the walk ends at the text's end.
        position += consumed > 0 ? size_t(consumed) : 1;
        if (code == -2 || code == -3)
            continue;
        Kv::stuTrueTypeOutline outline;
        if (font->getMetrics(wchar_t(code), outline) != 0 || !outline.box || !outline.advance)
            continue;
        run.width += outline.advance->x * run.scale * widthFactor;
        run.height = std::max(run.height, (outline.box->maxY() - outline.box->minY()) * run.scale);
        run.top = std::max(run.top, outline.box->maxY());
    }
    return run;
}

double shxWidthByDrawer(const char* text, KvTextPlacement::TextHorzMode horzMode,
    KvTextPlacement::TextVertMode vertMode, long long textFont, long long bigFont, double height, double widthFactor,
    double oblique, bool option, int codePage)
{
    const KvTextPlacement::ShxDrawerWidth drawer = KvTextPlacement::GetShxDrawerWidth();
    if (!drawer)
        return 0.0;
    std::wstring wide;
    KvIconv::multiByteToWideChar(std::string(text), wide, codePage, false);
    KvTextPlacement::DrawerStyle style;
    style.horzMode = horzMode;
    style.vertMode = vertMode;
    style.textFont = textFont;
    style.bigFont = bigFont;
    style.height = height;
    style.widthFactor = widthFactor;
    style.oblique = oblique;
    style.codePage = codePage;
    return drawer(wide, style, option);
}

double shxWidthByRegistry(
    const char* text, long long textFont, long long bigFont, double height, double widthFactor, bool option)
{
    IKvShxFilesManage* registry = Kv::ShxFilesManager();
    if (!registry)
        return 0.0;
    const KvStringA processed = IKvShxFilesManage::ProcUnicode(KvStringA(text), 0);
    return registry->ComputeShxTextWidth(processed.c_str(), textFont, bigFont, height, widthFactor, option);
}

} // namespace

bool KvT::CalceTrueTypeFontSize(
    const char* text, double height, double widthFactor, const char* fontName, KvExtents& box, double* top)
{
    if (!text || !*text) {
        box.addPoint(TbGePoint3d(0.0, 0.0, 0.0));
        return true;
    }
    const TrueTypeRun run = measureTrueType(text, height, widthFactor, fontName);
    box.set(TbGePoint2d(0.0, 0.0), TbGePoint2d(run.width, run.height));
    if (top)
        *top = run.top * run.scale;
    return true;
}

bool KvT::CalcTextWidth(KvExtents& box, const TbGePoint3d& insertion, const TbGeVector3d&, double rotation,
    double height, double widthFactor, double oblique, const char* text, bool upsideDown, bool backward, bool vertical,
    KvTextPlacement::TextHorzMode horzMode, KvTextPlacement::TextVertMode vertMode, long long textFont,
    long long bigFont, const TbGeMatrix2d* extra, const char* trueTypeFont, bool, bool, int, int, bool shxOption,
    bool useDrawer, int codePage)
{
    if (!text || !*text) {
        box.addPoint(insertion.convertXYPlanar2d());
        return true;
    }
    double width = 0.0;
    if (trueTypeFont && *trueTypeFont)
        width = measureTrueType(text, height, widthFactor, trueTypeFont).width;
    else if (useDrawer)
        width = shxWidthByDrawer(
            text, horzMode, vertMode, textFont, bigFont, height, widthFactor, oblique, shxOption, codePage);
    else
        width = shxWidthByRegistry(text, textFont, bigFont, height, widthFactor, shxOption);

    TbGePoint2d origin;
    TbGeMatrix2d matrix;
    KvTextPlacement::GetPlacement()(insertion.convertXYPlanar2d(), width, horzMode, vertMode, height, rotation, oblique,
        upsideDown, backward, vertical, extra, origin, matrix);
    TbGePoint2d min;
    TbGePoint2d max;
    GetOrthoBound(matrix * origin, matrix * TbGePoint2d(origin.x, origin.y + height),
        matrix * TbGePoint2d(origin.x + width, origin.y), matrix * TbGePoint2d(origin.x + width, origin.y + height),
        min, max);
    box.set(min, max);
    return true;
}
