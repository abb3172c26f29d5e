#pragma once

#include <cstdint>
#include <vector>

// The linetype-shape file: a shapes 1.0 file of six shapes (TRACK1 130, ZIG 131, BOX 132, CIRC1 133,
// BAT 134, AMZIGZAG 135) and no font information. Readers that know the file by name read each shape
// from a fixed offset (the zero byte ending its name) and length (that byte and the commands); the
// definitions are laid out so that those places hold them, and the file opened under another name
// reads as a plain shape file with the same shapes.
class KvLinetypeShapes {
public:
    static std::vector<uint8_t> File();
};
