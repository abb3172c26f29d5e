#include "tools/kvfontgen/KvOutlineBigFont.h"

#include "tools/kvfontgen/KvFontGenShape.h"
#include "tools/shxwriter/KvShxWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using Point = KvFontGenShape::Point;

struct DPoint {
    double x = 0;
    double y = 0;
};

// Collects the contours of an outline as polylines in cell units.
struct Flattener {
    double scaleX = 1;
    double scaleY = 1;
    double bottom = 0; // the em box's bottom, font units of the face
    std::vector<std::vector<DPoint>> contours;
    DPoint last;

    DPoint map(const FT_Vector* v) const { return { double(v->x) * scaleX, (double(v->y) - bottom) * scaleY }; }
    void add(DPoint p)
    {
        contours.back().push_back(p);
        last = p;
    }
    // Segments enough that a curve of this control-polygon bend stays within a tenth of a unit.
    static int segments(double bend) { return std::clamp(int(std::ceil(std::sqrt(bend / 0.1))), 1, 24); }
};

int moveTo(const FT_Vector* to, void* user)
{
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->add(f->map(to));
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto* f = static_cast<Flattener*>(user);
    f->add(f->map(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* f = static_cast<Flattener*>(user);
    const DPoint p0 = f->last;
    const DPoint p1 = f->map(control);
    const DPoint p2 = f->map(to);
    const double bend = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) / 4;
    const int n = Flattener::segments(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double u = 1 - t;
        f->add({ u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y });
    }
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* f = static_cast<Flattener*>(user);
    const DPoint p0 = f->last;
    const DPoint p1 = f->map(c1);
    const DPoint p2 = f->map(c2);
    const DPoint p3 = f->map(to);
    const double bend = std::max(std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y),
                            std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y))
        * 3 / 4;
    const int n = Flattener::segments(bend);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        f->add({ a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y });
    }
    return 0;
}

double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    const double px = p.first - a.first;
    const double py = p.second - a.second;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0)
        return std::hypot(px, py);
    const double t = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

// Douglas-Peucker over points[first..last], marking the points kept.
void thin(const std::vector<Point>& points, size_t first, size_t last, double tolerance, std::vector<char>& keep)
{
    // An explicit stack: a contour may hold thousands of points.
    std::vector<std::pair<size_t, size_t>> spans { { first, last } };
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        if (b <= a + 1)
            continue;
        double farthest = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = distanceToSegment(points[i], points[a], points[b]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (farthest > tolerance) {
            keep[at] = 1;
            spans.emplace_back(a, at);
            spans.emplace_back(at, b);
        }
    }
}

// The closed contour thinned at the tolerance: it starts and ends at its first point. A contour of
// fewer than three distinct points comes back empty.
std::vector<Point> thinContour(const std::vector<Point>& ring, double tolerance)
{
    // ring holds its first point again at its end.
    std::vector<char> keep(ring.size(), 0);
    keep.front() = keep.back() = 1;
    // Split the ring at its point farthest from the start, so that both halves have distinct ends.
    size_t far = 0;
    double farthest = -1;
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        const double d = std::hypot(ring[i].first - ring[0].first, ring[i].second - ring[0].second);
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    if (far == 0)
        return {};
    keep[far] = 1;
    thin(ring, 0, far, tolerance, keep);
    thin(ring, far, ring.size() - 1, tolerance, keep);
    std::vector<Point> out;
    for (size_t i = 0; i < ring.size(); ++i)
        if (keep[i])
            out.push_back(ring[i]);
    if (out.size() < 4) // three distinct points and the return to the first
        return {};
    return out;
}

std::vector<uint8_t> encode(const std::vector<std::vector<Point>>& rings, double tolerance)
{
    KvFontGenShape shape;
    for (const auto& ring : rings)
        shape.Stroke(tolerance > 0 ? thinContour(ring, tolerance) : ring);
    return KvShxWriter::Definition("", shape.Commands());
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// The Unicode code point of the double-byte character, or 0 when the code page has none.
uint32_t toUnicode(iconv_t cd, uint8_t lead, uint8_t trail)
{
    char in[2] = { char(lead), char(trail) };
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 2;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0 || outLeft != 4)
        return 0;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

} // namespace

std::vector<uint8_t> KvOutlineBigFont::Build(
    FT_FaceRec_* face, const std::string& iconvName, const std::string& name, int cellWidth, int cellHeight, Stats* stats)
{
    const std::unique_ptr<void, IconvCloser> cd(iconv_open("UTF-32LE", iconvName.c_str()));
    if (cd.get() == reinterpret_cast<void*>(-1))
        throw std::runtime_error("iconv does not know the code page " + iconvName);
    const iconv_t conv = static_cast<iconv_t>(cd.get());

    const double em = face->units_per_EM;
    Flattener flat;
    flat.scaleX = cellWidth / em;
    flat.scaleY = cellHeight / em;
    flat.bottom = -0.12 * em;
    FT_Outline_Funcs funcs {};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;

    std::vector<KvShxWriter::Entry> entries;
    entries.push_back({ 0, KvShxWriter::FontInfo(name, uint8_t(cellHeight), 0, 0) });
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const uint32_t unicode = toUnicode(conv, uint8_t(lead), uint8_t(trail));
            if (unicode == 0)
                continue;
            const uint16_t code = uint16_t(lead << 8 | trail);
            if (unicode == 0x3000) {
                entries.push_back({ code, KvShxWriter::Definition("", { 0 }) });
                continue;
            }
            const FT_UInt index = FT_Get_Char_Index(face, unicode);
            if (index == 0)
                continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
                || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours <= 0)
                continue; // a glyph without ink is one the face lacks
            flat.contours.clear();
            if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &flat) != 0)
                continue;

            // Whole font units inside the cell, repeated points dropped, closed at the first point.
            std::vector<std::vector<Point>> rings;
            for (const auto& contour : flat.contours) {
                std::vector<Point> ring;
                for (const DPoint& p : contour) {
                    const Point q { std::clamp(int(std::lround(p.x)), 0, cellWidth),
                        std::clamp(int(std::lround(p.y)), 0, cellHeight) };
                    if (ring.empty() || ring.back() != q)
                        ring.push_back(q);
                }
                if (ring.size() > 1 && ring.back() == ring.front())
                    ring.pop_back();
                if (ring.size() < 3)
                    continue;
                ring.push_back(ring.front());
                rings.push_back(std::move(ring));
            }

            std::vector<uint8_t> definition;
            double tolerance = 0.5;
            for (int step = 0;; ++step) {
                definition = encode(rings, tolerance);
                if (definition.size() <= 4095)
                    break;
                if (step == 40)
                    throw std::runtime_error("a glyph of " + name + " does not fit 4095 bytes");
                if (stats && step == 0)
                    ++stats->thinned;
                tolerance *= 1.25;
            }
            entries.push_back({ code, std::move(definition) });
        }
    }
    if (stats)
        stats->glyphs = entries.size() - 1;
    return KvShxWriter::BigFont({ { 0x81, 0xFE } }, entries);
}
