#include "database/text/KvTextDraw.h"

#include "database/gi/TbGiGraphUnitBuilder.h"
#include "database/text/KvShxFilesManage.h"
#include "foundation/KvIconv.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/KvTextPlacement.h"
#include "geometry/facade/TbGeMatrix2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace KvNewText {

namespace {

// The glyph of a code in a font, the registry's placeholder standing in for one it lacks.
struct Glyph {
    double advance = 0.0;
    double cellHeight = 0.0;
    double inkWidth = 0.0;
    double inkLeft = 0.0;
    const KvShxFile::stuShxPline* strokes = nullptr;
    const KvShxFile::stuShxData* data = nullptr;
};

Glyph glyphOf(KvShxFilesManage& registry, KvShxFile* font, int code)
{
    Glyph g;
    const auto shortCode = static_cast<unsigned short>(std::clamp(code, 0, 0xFFFF));
    registry.GetData(font, shortCode, g.advance, g.cellHeight, g.strokes, g.inkWidth, true, &g.inkLeft, &g.data);
    return g;
}

// The next code of the text with the glyph it is drawn with (a glyph with a cell: others are passed
// over), and the font that has it: false at the end of the text.
bool nextGlyph(KvShxFilesManage& registry, KvTextIterator& iterator, KvShxFile* textFont, KvShxFile* bigFont,
    int& code, KvShxFile*& font, Glyph& glyph)
{
    for (code = iterator.nextChar(); code != 0; code = iterator.nextChar()) {
        font = iterator.fromBigFont && bigFont != nullptr ? bigFont : textFont;
        glyph = glyphOf(registry, font, code);
        if (glyph.cellHeight > 0.0)
            return true;
    }
    return false;
}

} // namespace

KvTextDraw::KvTextDraw() = default;

KvTextDraw::~KvTextDraw() = default;

int KvTextDraw::init(KvStringA& text, KvTextStyle* style, double size)
{
    std::wstring wide;
    KvIconv::multiByteToWideChar(std::string(text.c_str()), wide, style != nullptr ? style->codePage : 0, false);
    return init(wide, style, size);
}

int KvTextDraw::init(std::wstring& text, KvTextStyle* style, double size)
{
    m_iterator.reset();
    m_style = style;
    m_size = size;
    m_textFont = style != nullptr ? style->font : nullptr;
    m_bigFont = style != nullptr ? style->bigFont : nullptr;
    if (m_textFont == nullptr) {
        if (KvShxFilesManage* registry = KvShxFilesManage::Instance())
            m_textFont = reinterpret_cast<KvShxFile*>(static_cast<intptr_t>(
                registry->GetIdForShxFileName(KvStringA(), nullptr, false, true)));
    }
    m_iterator = std::make_unique<KvTextIterator>(text, m_textFont, m_bigFont, style != nullptr ? style->codePage : 0);
    return 1;
}

double KvTextDraw::ComputeShxTextWidth(bool trimLast, double* firstOffset, double* glyphTop)
{
    double inked = 0.0;
    const double width = ComputeShxTextWidths(inked, firstOffset, glyphTop);
    return trimLast ? inked : width;
}

double KvTextDraw::ComputeShxTextWidths(double& trimmed, double* firstOffset, double* glyphTop)
{
    trimmed = 0.0;
    if (glyphTop != nullptr)
        *glyphTop = 0.0;
    if (firstOffset != nullptr)
        *firstOffset = 0.0;
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    if (registry == nullptr || m_iterator == nullptr || m_style == nullptr)
        return 0.0;
    const double height = m_style->height;
    const double factor = m_style->widthFactor;
    double width = 0.0;
    bool first = true;
    // Where the ink of the last glyph with strokes ends; none while no glyph had strokes.
    double inkEnd = 0.0;
    bool inked = false;
    int code = 0;
    KvShxFile* font = nullptr;
    Glyph g;
    while (nextGlyph(*registry, *m_iterator, m_textFont, m_bigFont, code, font, g)) {
        const double s = height / g.cellHeight;
        if (g.strokes != nullptr) {
            inkEnd = width + factor * s * (g.inkLeft + g.inkWidth);
            inked = true;
        }
        width += factor * s * g.advance;
        if (first && firstOffset != nullptr)
            *firstOffset = factor * s * g.inkLeft;
        first = false;
        if (glyphTop != nullptr && g.data != nullptr)
            *glyphTop = std::max(*glyphTop, s * g.data->inkTop);
    }
    // Trimmed, the text ends where its ink ends: the blank right of its last glyph with strokes and
    // the spaces after it are left out.
    trimmed = first ? width : inked ? inkEnd : 0.0;
    return width;
}

double KvTextDraw::ComputeShxColumn(double& widest)
{
    widest = 0.0;
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    if (registry == nullptr || m_iterator == nullptr || m_style == nullptr)
        return 0.0;
    const double height = m_style->height;
    double cell = height;
    if (m_textFont != nullptr && m_textFont->height > 0.0 && m_textFont->below >= 0.0)
        cell = height * (m_textFont->height + m_textFont->below) / m_textFont->height;
    int count = 0;
    int code = 0;
    KvShxFile* font = nullptr;
    Glyph g;
    while (nextGlyph(*registry, *m_iterator, m_textFont, m_bigFont, code, font, g)) {
        widest = std::max(widest, m_style->widthFactor * height / g.cellHeight * g.advance);
        ++count;
    }
    return count * cell;
}

void KvTextDraw::ShxDraw(TbGiGraphUnitBuilder* builder, const TbGePoint2d& insertion, const TbGeMatrix2d* matrix)
{
    KvShxFilesManage* registry = KvShxFilesManage::Instance();
    if (builder == nullptr || m_style == nullptr || m_iterator == nullptr || registry == nullptr || !builder->CanDraw()
        || m_iterator->text.empty())
        return;
    const KvTextStyle& style = *m_style;

    // Drawing measures from the start whatever was measured before.
    m_iterator->reset();
    const double width = ComputeShxTextWidth(true, nullptr, nullptr);
    TbGePoint2d origin;
    TbGeMatrix2d placement;
    KvTextPlacement::DefaultPlacement(insertion, width, style.horzMode, style.vertMode, style.height, style.rotation,
        style.obliqueAngle, style.upsideDown, style.backward, style.vertical, matrix, origin, placement);

    TbGePoint2d min;
    TbGePoint2d max;
    KvT::GetOrthoBound(placement * origin, placement * TbGePoint2d(origin.x + width, origin.y),
        placement * TbGePoint2d(origin.x, origin.y + style.height),
        placement * TbGePoint2d(origin.x + width, origin.y + style.height), min, max);
    // Every polyline in its own growable arrays: a stroke of any length stays one polyline.
    builder->LineStripsUnit(
        min, max, [&](TbGiGraphUnitBuilder::StrokeLists& xs, TbGiGraphUnitBuilder::StrokeLists& ys) {
            auto addLine = [&](const TbGeMatrix2d& g, const TbGePoint2d& from, const TbGePoint2d& to) {
                const TbGePoint2d a = g * from;
                const TbGePoint2d b = g * to;
                xs.push_back({ a.x, b.x });
                ys.push_back({ a.y, b.y });
            };

            m_iterator->reset();
            TbGePoint2d pen = origin;
            TbGeMatrix2d running;
            double runningScale = 1.0;
            int code = 0;
            KvShxFile* font = nullptr;
            Glyph g;
            while (nextGlyph(*registry, *m_iterator, m_textFont, m_bigFont, code, font, g)) {
                const auto shortCode = static_cast<unsigned short>(std::clamp(code, 0, 0xFFFF));
                if (font != nullptr) {
                    running = font->GetMat(shortCode) * running;
                    runningScale *= font->GetScale(shortCode);
                }
                const double s = style.height / g.cellHeight;
                TbGeMatrix2d frame;
                frame.setCoordSystem(pen, TbGeVector2d(style.widthFactor * s, 0.0), TbGeVector2d(0.0, s));
                const TbGeMatrix2d glyphMatrix = placement * frame * running;

                for (const KvShxFile::stuShxPline* stroke = g.strokes; stroke != nullptr; stroke = stroke->next) {
                    if (stroke->count <= 0)
                        break;
                    if (stroke->count < 2)
                        continue;
                    std::vector<double> x(size_t(stroke->count));
                    std::vector<double> y(size_t(stroke->count));
                    for (int i = 0; i < stroke->count; ++i) {
                        const TbGePoint2d p = glyphMatrix * stroke->point(i);
                        x[size_t(i)] = p.x;
                        y[size_t(i)] = p.y;
                    }
                    xs.push_back(std::move(x));
                    ys.push_back(std::move(y));
                }
                const double span = runningScale * g.advance;
                if (m_iterator->underline)
                    addLine(glyphMatrix, TbGePoint2d(0.0, -0.2 * g.cellHeight), TbGePoint2d(span, -0.2 * g.cellHeight));
                if (m_iterator->overline)
                    addLine(glyphMatrix, TbGePoint2d(0.0, 1.2 * g.cellHeight), TbGePoint2d(span, 1.2 * g.cellHeight));
                pen.x += span * style.widthFactor * s;
            }
        });
}

} // namespace KvNewText
