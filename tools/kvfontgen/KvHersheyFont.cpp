#include "tools/kvfontgen/KvHersheyFont.h"

#include "tools/kvfontgen/KvFontGenShape.h"
#include "tools/kvfontgen/KvLatinGlyphs.h"
#include "tools/shxwriter/KvShxWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kFirstCode = 32;
constexpr int kCodeCount = 95; // 32 to 126

} // namespace

std::vector<KvHersheyFont::Glyph> KvHersheyFont::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Glyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        if (line.size() < 8)
            throw std::runtime_error(path + ": a glyph line shorter than its head");
        const int pairs = std::stoi(line.substr(5, 3));
        std::string coords = line.substr(8);
        // A glyph with many pairs runs on over the following lines.
        while (int(coords.size()) < 2 * pairs && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            coords += line;
        }
        if (pairs < 1 || int(coords.size()) < 2 * pairs)
            throw std::runtime_error(path + ": a glyph with fewer coordinates than its count");
        Glyph glyph;
        glyph.left = coords[0] - 'R';
        glyph.right = coords[1] - 'R';
        glyph.strokes.emplace_back();
        for (int i = 1; i < pairs; ++i) {
            const char cx = coords[2 * i];
            const char cy = coords[2 * i + 1];
            if (cx == ' ' && cy == 'R') {
                glyph.strokes.emplace_back();
                continue;
            }
            glyph.strokes.back().emplace_back(cx - 'R', cy - 'R');
        }
        std::erase_if(glyph.strokes, [](const auto& stroke) { return stroke.empty(); });
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

std::vector<uint8_t> KvHersheyFont::ShapeFont(
    const std::vector<Glyph>& glyphs, const std::string& name, const OwnShape& own)
{
    if (glyphs.size() < size_t(kCodeCount))
        throw std::runtime_error("a Hershey font of fewer than 95 glyphs");
    // The baseline is the bottom of "H" (the largest y, as y points down).
    int baseline = 0;
    for (const auto& stroke : glyphs['H' - kFirstCode].strokes)
        for (const auto& p : stroke)
            baseline = std::max(baseline, p.second);

    // Above is the top of "H", the height of the capitals: a text's height is that of its capitals. (The
    // dots of "i" and "j" reach one unit higher.)
    int above = 0;
    for (const auto& stroke : glyphs['H' - kFirstCode].strokes)
        for (const auto& p : stroke)
            above = std::max(above, baseline - p.second);
    int below = 0;
    for (int i = 0; i < kCodeCount; ++i)
        for (const auto& stroke : glyphs[i].strokes)
            for (const auto& p : stroke)
                below = std::max(below, p.second - baseline);
    if (above < 1 || above > 255 || below > 255)
        throw std::runtime_error("a Hershey font whose height does not fit the font information");

    // A glyph's commands: flipped upright on the baseline, from its left margin to its right one.
    const auto upright = [baseline](const Glyph& glyph) {
        KvFontGenShape shape;
        for (const auto& stroke : glyph.strokes) {
            std::vector<KvFontGenShape::Point> points;
            for (const auto& p : stroke)
                points.emplace_back(p.first - glyph.left, baseline - p.second);
            shape.Stroke(points);
        }
        shape.MoveTo({ glyph.right - glyph.left, 0 });
        return shape.Commands();
    };

    std::vector<KvShxWriter::Entry> entries;
    entries.push_back({ 0, KvShxWriter::FontInfo(name, uint8_t(above), uint8_t(below), 0) });
    for (int i = 0; i < kCodeCount; ++i) {
        const uint16_t code = uint16_t(kFirstCode + i);
        if (own) {
            std::vector<uint8_t> commands = own(code, above);
            if (!commands.empty()) {
                entries.push_back({ code, KvShxWriter::Definition("", commands) });
                continue;
            }
        }
        entries.push_back({ code, KvShxWriter::Definition("", upright(glyphs[i])) });
    }

    // Our own signs, sized on the font's height: a raised small circle, a plus over a bar and a circle
    // struck through.
    const int h = above;
    {
        KvFontGenShape degree;
        const int r = std::max(2, h / 6);
        degree.Circle({ r + 2, h - r }, r);
        degree.MoveTo({ 2 * r + 5, 0 });
        entries.push_back({ 127, KvShxWriter::Definition("", degree.Commands()) });
    }
    {
        KvFontGenShape plusMinus;
        const int w = h * 2 / 3;
        const int mid = h / 2 + h / 8;
        plusMinus.Stroke({ { 2, mid }, { 2 + w, mid } });
        plusMinus.Stroke({ { 2 + w / 2, mid - w / 2 }, { 2 + w / 2, mid + w / 2 } });
        plusMinus.Stroke({ { 2, 0 }, { 2 + w, 0 } });
        plusMinus.MoveTo({ w + 4, 0 });
        entries.push_back({ 128, KvShxWriter::Definition("", plusMinus.Commands()) });
    }
    {
        KvFontGenShape diameter;
        const int r = h * 3 / 8;
        const int c = r + 2;
        diameter.Circle({ c, r }, r);
        diameter.Stroke({ { 1, -1 }, { 2 * c - 1, 2 * r + 1 } });
        diameter.MoveTo({ 2 * c + 2, 0 });
        entries.push_back({ 129, KvShxWriter::Definition("", diameter.Commands()) });
    }

    // The Latin letters and signs of U+00A0 to U+017F, numbered by their code points; the degree and
    // plus-minus signs among them are the signs above.
    const std::vector<uint8_t> degreeSign = entries[entries.size() - 3].definition;
    const std::vector<uint8_t> plusMinusSign = entries[entries.size() - 2].definition;
    for (const auto& [code, glyph] : KvLatinGlyphs::Compose(glyphs, baseline)) {
        if (code > 0xB1 && entries.back().code < 0xB0) {
            entries.push_back({ 0xB0, degreeSign });
            entries.push_back({ 0xB1, plusMinusSign });
        }
        entries.push_back({ code, KvShxWriter::Definition("", upright(glyph)) });
    }
    return KvShxWriter::ShapeFile(entries, '0');
}
