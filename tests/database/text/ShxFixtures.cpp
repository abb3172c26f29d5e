#include "tests/database/text/ShxFixtures.h"

namespace ShxFixtures {

Bytes Placeholder()
{
    return { 0x00, 0x02, 0x0E, 0x03, 0x02, 0x0E, 0x08, 0xFD, 0xF4, 0x0E, 0x04, 0x02, 0x54, 0x01, 0x12, 0x10, 0x1E,
        0x1C, 0x1A, 0x1C, 0x02, 0x1C, 0x01, 0x1C, 0x02, 0x30, 0x0E, 0x03, 0x02, 0x0E, 0x08, 0xF9, 0xFA, 0x0E, 0x04,
        0x02, 0x00 };
}

Bytes FontInfo()
{
    return KvShxWriter::FontInfo("fixture", 10, 2, 0);
}

KvShxWriter::Entry Shape(uint16_t code, const Bytes& commands)
{
    const std::string name = code >= 'A' && code <= 'Z' ? std::string(1, char(code)) : "S" + std::to_string(code);
    return { code, KvShxWriter::Definition(name, commands) };
}

Bytes ShapeFontWith(const std::vector<KvShxWriter::Entry>& shapes, char version)
{
    std::vector<KvShxWriter::Entry> entries { { 0, FontInfo() } };
    entries.insert(entries.end(), shapes.begin(), shapes.end());
    return KvShxWriter::ShapeFile(entries, version);
}

Bytes ShapeFont(char version)
{
    return ShapeFontWith(
        {
            { 63, Placeholder() },
            // Up, a quarter arc, a half-circle bulge, two moves of code 9 and a fractional arc.
            Shape('A',
                { 0x44, 0x0A, 0x02, 0x12, 0x0C, 0x04, 0x00, 0x7F, 0x09, 0x02, 0xFE, 0x01, 0x01, 0x00, 0x00, 0x0B, 0x10,
                    0x20, 0x00, 0x03, 0x03, 0x00 }),
            // 'A' twice as large, then a pen-up move right of it.
            Shape('B', { 0x04, 0x02, 0x07, 'A', 0x02, 0x80, 0x00 }),
            // Scale, stack and skip: a skipped arc, a pushed and popped position, a bulge run.
            Shape('C',
                { 0x03, 0x02, 0x05, 0x24, 0x06, 0x0E, 0x0C, 0x03, 0x03, 0x40, 0x0D, 0x04, 0x04, 0x40, 0x04, 0xFC, 0xC0,
                    0x00, 0x00, 0x00 }),
        },
        version);
}

Bytes Unifont()
{
    return KvShxWriter::Unifont(KvShxWriter::FontInfo("unifixture", 10, 2, 0, { 0, 0, 0 }),
        {
            Shape('A', { 0x48, 0x1E, 0x1A, 0x00 }),
            { 0x4E2D, KvShxWriter::Definition("zhong", { 0x14, 0x20, 0x1C, 0x28, 0x02, 0x11, 0x01, 0x3C, 0x00 }) },
            Shape('B', { 0x07, 0x00, 'A', 0x00 }),
        });
}

Bytes BigFont()
{
    return KvShxWriter::BigFont({ { 0x81, 0xFE } },
        {
            { 0, KvShxWriter::FontInfo("bigfixture", 12, 0, 0, { 12, 0 }) },
            { 0x8140, KvShxWriter::Definition("", { 0x0C, 0x10, 0x10, 0x00 }) },
            { 0x8141, KvShxWriter::Definition("", { 0x07, 0x00, 0x81, 0x40, 0x02, 0x40, 0x01, 0x80, 0x00 }) },
        });
}

Bytes TwoByteSubshapes()
{
    return ShapeFontWith(
        { Shape(1, { 0x07, 0x01, 0x02, 0x00 }), { 258, KvShxWriter::Definition("t", { 0x10, 0x00 }) } });
}

Bytes LinetypeShapes()
{
    // Each definition is the name, a zero, the commands and an ending zero; the fixed index's offsets
    // point at the zero after each name and its lengths cover that zero and the commands.
    const std::vector<std::pair<const char*, Bytes>> shapes = {
        { "TRACK1", { 0x02, 0x1C, 0x01, 0x24, 0x02 } },
        { "ZIG", { 0x12, 0x1E } },
        { "BOX", { 0x14, 0x10, 0x1C, 0x18, 0x02 } },
        { "CIRC1", { 0x0A, 0x01, 0x00 } },
        { "BAT", { 0x12, 0x1E, 0x12, 0x1E, 0x02 } },
        { "AMZIGZAG", { 0x11, 0x1F, 0x11, 0x1F, 0x11, 0x1F, 0x11, 0x1F, 0x11, 0x1F, 0x11, 0x1F, 0x02 } },
    };
    std::vector<KvShxWriter::Entry> entries;
    uint16_t number = 130;
    for (const auto& [name, commands] : shapes) {
        Bytes withEnd = commands;
        withEnd.push_back(0);
        entries.push_back({ number++, KvShxWriter::Definition(name, withEnd) });
    }
    return KvShxWriter::ShapeFile(entries);
}

std::vector<Named> All()
{
    return {
        { "fixture10.shx", ShapeFont('0') },
        { "fixture11.shx", ShapeFont('1') },
        { "txt.shx", ShapeFont('0') },
        { "unifixture.shx", Unifont() },
        { "bigfixture.shx", BigFont() },
        { "gbcbig.shx", BigFont() },
        { "ltypeshp.shx", LinetypeShapes() },
        { "tssdeng.shx", TwoByteSubshapes() },
    };
}

} // namespace ShxFixtures
