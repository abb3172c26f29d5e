#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes compiled SHX font files from shape definitions given as bytes. All numbers are little-endian;
// every header text ends with CR, LF and 0x1A.
//
// - Shape file: "AutoCAD-86 shapes 1." and its version character, CR LF 0x1A (24 bytes), the lowest and
//   highest shape numbers and the entry count (16-bit each), one (number, length) pair of 16-bit values
//   per entry, then the definitions in entry order.
// - Unifont file: "AutoCAD-86 unifont 1.0" CR LF 0x1A (25 bytes), the 32-bit entry count (the font
//   information counts as one entry), the 16-bit length of the font information and the font information
//   itself, then per character its 16-bit code, 16-bit length and definition.
// - Big font: "AutoCAD-86 bigfont 1.0" CR LF 0x1A (25 bytes), a 16-bit zero, the 16-bit entry count, the
//   16-bit count of lead-byte ranges and the ranges (first and last lead byte, 16-bit each), one entry of
//   (16-bit code, 16-bit length, 32-bit file offset) per definition, then the definitions in entry order.
//
// A definition is a zero-ended name and the shape's commands; entry 0 of a font (code 0) holds the font
// information: the name, then above, below and modes bytes. A count or length that does not fit its field
// throws std::length_error.
class KvShxWriter {
public:
    struct Entry {
        uint16_t code = 0;
        std::vector<uint8_t> definition;
    };
    struct LeadByteRange {
        int16_t first = 0;
        int16_t last = 0;
    };

    // The name, a zero byte and the commands, as they stand (the commands carry their own ending 0).
    static std::vector<uint8_t> Definition(std::string_view name, const std::vector<uint8_t>& commands);
    // Font information: the name, a zero byte, above, below, modes, then the further bytes.
    static std::vector<uint8_t> FontInfo(
        std::string_view name, uint8_t above, uint8_t below, uint8_t modes, const std::vector<uint8_t>& further = { 0 });

    // A shape file with the version character ('0' for 1.0, '1' for 1.1; any other is written as given).
    static std::vector<uint8_t> ShapeFile(const std::vector<Entry>& entries, char version = '0');
    // A unifont file: the font information, then the characters.
    static std::vector<uint8_t> Unifont(const std::vector<uint8_t>& fontInfo, const std::vector<Entry>& characters);
    // A big font: the ranges, then the entries (entry 0 being the font information with code 0); each
    // entry's offset is where its definition lands.
    static std::vector<uint8_t> BigFont(const std::vector<LeadByteRange>& ranges, const std::vector<Entry>& entries);

    // Writes the bytes to a file beside the path and renames it over the path, so that a failed write
    // leaves no partial file in its place. False when any step fails.
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
};
