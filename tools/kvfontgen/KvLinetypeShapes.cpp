#include "tools/kvfontgen/KvLinetypeShapes.h"

#include "tools/shxwriter/KvShxWriter.h"

#include <stdexcept>
#include <string>

std::vector<uint8_t> KvLinetypeShapes::File()
{
    struct Shape {
        const char* name;
        uint16_t number;
        size_t zeroOffset; // where the zero byte ending the name lies
        size_t commandBytes; // the room for commands before the ending 0
        std::vector<uint8_t> commands;
    };
    // Vector bytes: length in the high nibble, direction in the low one (0 east, 4 north, 8 west,
    // C south, the others between).
    const Shape shapes[] = {
        // A cross tie: lift, go down 2, draw up 4.
        { "TRACK1", 130, 60, 5, { 0x02, 0x2C, 0x01, 0x44, 0x02 } },
        // A zigzag peak.
        { "ZIG", 131, 70, 2, { 0x12, 0x1E } },
        // A unit square.
        { "BOX", 132, 77, 5, { 0x14, 0x10, 0x1C, 0x18, 0x02 } },
        // A circle of radius 1 (code 10, start octant 0, count 0: the whole circle).
        { "CIRC1", 133, 89, 3, { 0x0A, 0x01, 0x00 } },
        // An S curve: up, across, down below the line, across, up.
        { "BAT", 134, 97, 5, { 0x13, 0x1F, 0x2D, 0x1F, 0x13 } },
        // A zigzag run.
        { "AMZIGZAG", 135, 112, 13,
            { 0x12, 0x2E, 0x22, 0x2E, 0x22, 0x2E, 0x22, 0x2E, 0x22, 0x2E, 0x22, 0x2E, 0x12 } },
    };
    constexpr size_t kCount = std::size(shapes);
    std::vector<KvShxWriter::Entry> entries;
    size_t position = 30 + 4 * kCount; // the first definition follows the index
    for (size_t i = 0; i < kCount; ++i) {
        const Shape& shape = shapes[i];
        if (shape.commands.size() > shape.commandBytes)
            throw std::logic_error("a linetype shape longer than its room");
        std::vector<uint8_t> commands = shape.commands;
        commands.resize(shape.commandBytes, 0);
        commands.push_back(0);
        std::vector<uint8_t> definition = KvShxWriter::Definition(shape.name, commands);
        const size_t zero = position + std::string(shape.name).size();
        if (zero != shape.zeroOffset)
            throw std::logic_error("a linetype shape off its fixed place");
        // The next name ends at the next fixed offset: the definition takes the bytes up to its start.
        if (i + 1 < kCount) {
            const size_t next = shapes[i + 1].zeroOffset - std::string(shapes[i + 1].name).size();
            if (next < position + definition.size())
                throw std::logic_error("linetype shapes overlap");
            definition.resize(next - position, 0);
        }
        position += definition.size();
        entries.push_back({ shape.number, std::move(definition) });
    }
    return KvShxWriter::ShapeFile(entries, '0');
}
