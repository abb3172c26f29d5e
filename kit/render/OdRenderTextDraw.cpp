// Texts on the page: TrueType glyphs as filled outlines or as text a reader can copy, SHX characters
// as strokes, a box per character when the font cannot be had.
#include "kit/render/OdRenderDevice.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbGiTextStyles.h"
#include "kit/db/OdDbTextDrawing.h"
#include "kit/gi/OdGiTextStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Appends the path mapped by the frame after moving it by (dx, dy).
void appendMapped(OdRenderPath& out, const OdRenderPath& path, const OdRenderAffine& frame, double dx, double dy)
{
    const auto& points = path.points();
    std::size_t at = 0;
    for (OdRenderPath::Op op : path.ops()) {
        switch (op) {
        case OdRenderPath::kMove:
            out.moveTo(frame.apply(points[at].x + dx, points[at].y + dy));
            ++at;
            break;
        case OdRenderPath::kLine:
            out.lineTo(frame.apply(points[at].x + dx, points[at].y + dy));
            ++at;
            break;
        case OdRenderPath::kCurve:
            out.curveTo(frame.apply(points[at].x + dx, points[at].y + dy),
                frame.apply(points[at + 1].x + dx, points[at + 1].y + dy),
                frame.apply(points[at + 2].x + dx, points[at + 2].y + dy));
            at += 3;
            break;
        case OdRenderPath::kClose:
            out.close();
            break;
        }
    }
}

// Whether a text uses its glyphs often enough that a font of them is smaller than their outlines
// (a font costs about as much as three outlines).
bool repeatsGlyphs(const OdRenderTextLayout& layout)
{
    std::set<unsigned> distinct;
    for (const OdRenderGlyph& glyph : layout.glyphs)
        distinct.insert(glyph.glyphIndex);
    return layout.glyphs.size() >= distinct.size() + 3;
}

} // namespace

bool OdRenderDevice::measureText(const OdGiTextStyle& style, const OdChar* text, int length, bool raw, OdGePoint3d& min,
    OdGePoint3d& max, OdGePoint3d* endPosition)
{
    return m_resources.fonts().measure(style, text, length, raw, min, max, endPosition);
}

void OdRenderDevice::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
    double height, double width, double oblique, const OdString& message)
{
    // The text style of the drawing's current style record.
    OdDbDatabase* db = m_resources.database();
    OdGiTextStyle style = odDbGiTextStyle(db != nullptr ? db->getTEXTSTYLE() : OdDbObjectId());
    style.setTextSize(height);
    style.setObliquingAngle(oblique);
    style.setBackward(false);
    style.setUpsideDown(false);
    if (width > 0.0) {
        OdGePoint3d min;
        OdGePoint3d max;
        style.setXScale(1.0);
        if (measureText(style, message.c_str(), message.getLength(), false, min, max) && max.x > 0.0)
            style.setXScale(width / max.x);
    }
    text(position, normal, direction, message.c_str(), message.getLength(), false, &style);
}

void OdRenderDevice::text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
    const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* textStyle)
{
    if (message == nullptr || textStyle == nullptr)
        return;
    const OdGiTextStyle& style = *textStyle;
    const double height = style.textSize();
    const double xScale = style.xScale();
    const double oblique = style.obliquingAngle();
    if (!(height > 0.0) || !std::isfinite(height) || !std::isfinite(xScale) || !std::isfinite(oblique))
        return;
    const double dirLength = direction.length();
    if (!(dirLength > 0.0) || !std::isfinite(dirLength))
        return;
    const OdGeVector3d along = direction / dirLength;
    OdGeVector3d up = normal.crossProduct(along);
    const double upLength = up.length();
    if (!(upLength > 0.0) || !std::isfinite(upLength))
        return;
    up /= upLength;
    bool underlined = style.isUnderlined();
    bool overlined = style.isOverlined();
    const std::u32string codes = odRenderPlainText(message, length, raw, underlined, overlined);
    if (codes.empty())
        return;
    // Text units (1 the height, x along the baseline) to the page: mirrored when backwards or
    // upside down, slanted by the obliquing angle.
    const double sx = (style.isBackward() ? -1.0 : 1.0) * xScale;
    const double sy = style.isUpsideDown() ? -1.0 : 1.0;
    const double slant = std::fabs(std::cos(oblique)) > 1e-6 ? std::tan(oblique) : 0.0;
    const OdRenderPoint origin = page(position);
    const OdRenderPoint x = pageVector(along * height);
    const OdRenderPoint y = pageVector(up * height);
    OdRenderAffine frame;
    frame.xx = x.x * sx;
    frame.yx = x.y * sx;
    frame.xy = x.x * sx * slant + y.x * sy;
    frame.yy = x.y * sx * slant + y.y * sy;
    frame.x0 = origin.x;
    frame.y0 = origin.y;
    drawText(frame, style, codes, underlined, overlined, style.isStriked());
}

void OdRenderDevice::drawText(const OdRenderAffine& frame, const OdGiTextStyle& style, const std::u32string& text,
    bool underlined, bool overlined, bool striked)
{
    if (text.empty() || !(std::fabs(frame.det()) > 0.0) || !std::isfinite(frame.det()))
        return;
    // A layout is in text units: the style's size plays no part in it.
    const OdRenderTextLayout layout = m_resources.fonts().layout(style, text);
    const OdRenderFont& font = *layout.font;
    const double width = layout.width;
    Pen p;
    if (!pen(p, false))
        return;
    if (m_mode == kDraw)
        m_resources.fonts().countPlaceholders(layout);

    if (m_mode == kExtents) {
        OdRenderBox box;
        for (const auto& [u, v] : { std::pair { layout.boxMinX, layout.boxMinY }, { layout.boxMaxX, layout.boxMinY },
                 { layout.boxMaxX, layout.boxMaxY }, { layout.boxMinX, layout.boxMaxY } }) {
            const OdRenderPoint corner = frame.apply(u, v);
            box.add(corner.x, corner.y);
        }
        addToExtents(box, font.kind == OdRenderFont::kShx ? strokeMargin(p) : 0.0);
        return;
    }

    OdRenderPath lines;
    const auto rule = [&](double v) {
        lines.moveTo(frame.apply(0.0, v));
        lines.lineTo(frame.apply(width, v));
    };
    if (underlined)
        rule(-0.2);
    if (overlined)
        rule(1.2);
    if (striked)
        rule(0.5);

    if (font.kind == OdRenderFont::kTrueType) {
        const bool drawing = m_mode == kDraw && m_cairo != nullptr;
        OdRenderFonts& fonts = m_resources.fonts();
        // Text a reader can copy is the font's own glyphs; text drawn as geometry the font's outlines
        // filled, as glyphs of a face made of them when the page is written compact and the glyphs
        // are used more than once: by other texts of the size and direction (cairo writes a font per
        // size and direction), or within the text. Translucent text is one path, so that where
        // glyphs overlap it is not inked twice.
        cairo_font_face_t* copyable = drawing && !m_settings.trueTypeAsGeometry ? fonts.cairoFace(font) : nullptr;
        cairo_font_face_t* outlined = drawing && copyable == nullptr && m_settings.compact && p.alpha >= 1.0
                && (fonts.frameRepeats(font, frame) || repeatsGlyphs(layout))
            ? fonts.outlineFace(font, layout.glyphs)
            : nullptr;
        OdRenderBox box;
        for (const auto& [u, v] : { std::pair { layout.boxMinX, layout.boxMinY }, { layout.boxMaxX, layout.boxMinY },
                 { layout.boxMaxX, layout.boxMaxY }, { layout.boxMinX, layout.boxMaxY } }) {
            const OdRenderPoint corner = frame.apply(u, v);
            box.add(corner.x, corner.y);
        }
        // Glyphs stay in cairo's reach near the page; outlines farther away are cut to it.
        const double margin = std::max(m_pageWidth, m_pageHeight);
        const bool nearPage = box.maxX > -margin && box.minX < m_pageWidth + margin && box.maxY > -margin
            && box.minY < m_pageHeight + margin;
        if (copyable != nullptr) {
            if (nearPage)
                showGlyphs(frame, copyable, font.unitsPerEm / font.capHeight, layout, true, p);
        } else if (outlined != nullptr && nearPage) {
            // The ink of a glyph stays within the box of the text but for what a glyph's outline
            // reaches beyond its cell: a text's height of margin.
            const double height = std::hypot(frame.xy, frame.yy);
            if (!clippedAway(box, height))
                showGlyphs(frame, outlined, 1.0 / OdRenderFonts::kOutlineUnitsPerText, layout, false, p);
        } else if (drawing && outlinesClippedAway(frame, font, layout)) {
            // Outlines wholly outside the clip are not built; their points drawn within blocks still
            // count.
            OdUInt64 points = 0;
            bool inked = false;
            for (const OdRenderGlyph& glyph : layout.glyphs) {
                const OdRenderPath& outline = fonts.outline(font, glyph.glyphIndex);
                points += outline.points().size();
                inked = inked || !outline.isEmpty();
            }
            if (inked)
                spendBlockPoints(points);
        } else {
            OdRenderPath outlines;
            for (const OdRenderGlyph& glyph : layout.glyphs)
                appendMapped(outlines, fonts.outline(font, glyph.glyphIndex), frame, glyph.x, glyph.y);
            if (!outlines.isEmpty())
                emitFill(outlines, false, p, false);
        }
    } else if (font.kind == OdRenderFont::kShx) {
        OdRenderPath strokes;
        for (const OdRenderGlyph& glyph : layout.glyphs) {
            const IKvShxFilesManage::GlyphStrokes* shape = glyph.shape;
            if (shape == nullptr)
                continue;
            for (const auto& run : shape->strokes) {
                for (std::size_t k = 0; k < run.size(); ++k) {
                    const OdRenderPoint q = frame.apply(glyph.x + run[k].first, glyph.y + run[k].second);
                    if (k == 0)
                        strokes.moveTo(q);
                    else
                        strokes.lineTo(q);
                }
                // A stroke of one point is a dot.
                if (run.size() == 1)
                    strokes.lineTo(strokes.currentPoint());
            }
        }
        strokes.append(lines);
        lines.clear();
        if (!strokes.isEmpty())
            emitStroke(strokes, p);
    } else {
        // No font: the outline of each character's cell.
        OdRenderPath boxes;
        for (const OdRenderGlyph& glyph : layout.glyphs) {
            const double a = glyph.x + 0.1 * glyph.advance;
            const double b = glyph.x + 0.9 * glyph.advance;
            boxes.moveTo(frame.apply(a, glyph.y));
            boxes.lineTo(frame.apply(b, glyph.y));
            boxes.lineTo(frame.apply(b, glyph.y + 1.0));
            boxes.lineTo(frame.apply(a, glyph.y + 1.0));
            boxes.close();
        }
        boxes.append(lines);
        lines.clear();
        emitStroke(boxes, p);
    }
    if (!lines.isEmpty())
        emitStroke(lines, p);
}

bool OdRenderDevice::outlinesClippedAway(
    const OdRenderAffine& frame, const OdRenderFont& font, const OdRenderTextLayout& layout)
{
    // Each glyph's points lie in the box of its outline; mapped, within the box of its mapped
    // corners (the map is computed alike for both, and rounding keeps its order).
    OdRenderBox box;
    for (const OdRenderGlyph& glyph : layout.glyphs) {
        const OdRenderBox& cell = m_resources.fonts().outlineBounds(font, glyph.glyphIndex);
        if (!cell.valid)
            continue;
        for (const auto& [u, v] : { std::pair { cell.minX, cell.minY }, { cell.maxX, cell.minY },
                 { cell.maxX, cell.maxY }, { cell.minX, cell.maxY } }) {
            const OdRenderPoint corner = frame.apply(u + glyph.x, v + glyph.y);
            box.add(corner.x, corner.y);
        }
    }
    if (!box.valid || !std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY)
        || !std::isfinite(box.maxY))
        return false;
    const double slack = 1e-9
        * (std::max({ std::fabs(box.minX), std::fabs(box.maxX), std::fabs(box.minY), std::fabs(box.maxY) }) + 1.0);
    box.minX -= slack;
    box.minY -= slack;
    box.maxX += slack;
    box.maxY += slack;
    return clippedAway(box, 0.0);
}

void OdRenderDevice::showGlyphs(const OdRenderAffine& frame, cairo_font_face_t* face, double em,
    const OdRenderTextLayout& layout, bool copyable, const Pen& p)
{
    // Each character one cluster of its glyph. Glyphs drawn as geometry stand for spaces, so that a
    // reader takes no text from them, as from outlines.
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    utf8.reserve(layout.glyphs.size());
    glyphs.reserve(layout.glyphs.size());
    clusters.reserve(layout.glyphs.size());
    for (const OdRenderGlyph& glyph : layout.glyphs) {
        const std::size_t before = utf8.size();
        if (copyable)
            odRenderAppendUtf8(utf8, glyph.code);
        else
            utf8 += ' ';
        glyphs.push_back({ glyph.glyphIndex, glyph.x, glyph.y });
        clusters.push_back({ static_cast<int>(utf8.size() - before), 1 });
    }
    flushBatch();
    cairo_save(m_cairo);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, frame.xx, -frame.yx, frame.xy, -frame.yy, frame.x0, m_pageHeight - frame.y0);
    cairo_set_matrix(m_cairo, &matrix);
    cairo_set_font_face(m_cairo, face);
    cairo_matrix_t fontMatrix;
    cairo_matrix_init_scale(&fontMatrix, em, -em);
    cairo_set_font_matrix(m_cairo, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cairo, options);
    cairo_font_options_destroy(options);
    applyColor(p.red, p.green, p.blue, p.alpha);
    cairo_show_text_glyphs(m_cairo, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
        static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
        static_cast<cairo_text_cluster_flags_t>(0));
    cairo_restore(m_cairo);
}
