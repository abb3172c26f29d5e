#include "database/text/CMtextFragment.h"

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

KvShxFile* shxFont(const KvStringA& name)
{
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    if (registry == nullptr || name.empty())
        return nullptr;
    return reinterpret_cast<KvShxFile*>(
        static_cast<intptr_t>(registry->GetIdForShxFileName(name, nullptr, false, false)));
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
        }
        ascent = height;
        firstCharOffset = 0.0;
        glyphTop = top;
        return 1;
    }
    KvTextStyle shx;
    shx.font = shxFont(style.fontFile);
    shx.bigFont = shxFont(style.bigFontFile);
    shx.height = height;
    shx.widthFactor = style.widthFactor;
    shx.obliqueAngle = style.obliqueAngle;
    shx.codePage = style.codePage;
    KvTextDraw drawer;
    std::wstring characters = text;
    drawer.init(characters, &shx, height);
    firstCharOffset = 0.0;
    glyphTop = 0.0;
    const double width = drawer.ComputeShxTextWidth(last, &firstCharOffset, &glyphTop);
    advance[0] = width;
    advance[1] = height;
    box[0] = width;
    box[1] = height;
    ascent = height;
    return 1;
}

} // namespace KvNewText
