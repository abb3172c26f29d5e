#pragma once

#include "tools/shxwriter/KvShxWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// SHX font fixtures of the font tests, written with our SHX writer. The fuzz seeds are written from
// them as well.
namespace ShxFixtures {

using Bytes = std::vector<uint8_t>;

// The '?' placeholder definition (37 bytes, empty name): two strokes and advance 5 at scale 1.
Bytes Placeholder();
// Font information "fixture": above 10, below 2.
Bytes FontInfo();
// A shape font of the given version: the font information, the placeholder as shape 63, 'A' drawn with
// vectors and arcs, 'B' drawing 'A' as a subshape, 'C' with scale, stack and skip commands.
Bytes ShapeFont(char version = '0');
// A shape font of the font information and the given shapes.
Bytes ShapeFontWith(const std::vector<KvShxWriter::Entry>& shapes, char version = '0');
// A shape definition named by its code's letter.
KvShxWriter::Entry Shape(uint16_t code, const Bytes& commands);
// A unifont font: font information above 10, below 2; 'A', a double-byte code and 'B' referring to 'A'.
Bytes Unifont();
// A big font of one lead-byte range 0x81-0xFE: font information height 12; 0x8140 and 0x8141 referring
// to 0x8140.
Bytes BigFont();
// A shape font whose shape 1 refers to shape 258 by two bytes, as fonts such as "tssdeng.shx" number
// their subshapes.
Bytes TwoByteSubshapes();
// A shape file laid out as the linetype-shape file: six shapes whose names end at the positions of its
// fixed index.
Bytes LinetypeShapes();

// Every fixture with the file name it is opened under.
struct Named {
    std::string name;
    Bytes bytes;
};
std::vector<Named> All();

} // namespace ShxFixtures
