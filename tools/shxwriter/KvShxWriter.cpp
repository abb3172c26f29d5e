#include "tools/shxwriter/KvShxWriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putText(std::vector<uint8_t>& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back('\r');
    out.push_back('\n');
    out.push_back(0x1A);
}

// The value as a field of the given maximum; throws when it does not fit.
uint32_t fit(size_t value, size_t maximum, const char* what)
{
    if (value > maximum)
        throw std::length_error(std::string("SHX writer: ") + what + " does not fit its field");
    return uint32_t(value);
}

uint16_t lengthOf(const KvShxWriter::Entry& entry)
{
    return uint16_t(fit(entry.definition.size(), 0xFFFF, "a definition length"));
}

} // namespace

std::vector<uint8_t> KvShxWriter::Definition(std::string_view name, const std::vector<uint8_t>& commands)
{
    std::vector<uint8_t> out(name.begin(), name.end());
    out.push_back(0);
    out.insert(out.end(), commands.begin(), commands.end());
    return out;
}

std::vector<uint8_t> KvShxWriter::FontInfo(
    std::string_view name, uint8_t above, uint8_t below, uint8_t modes, const std::vector<uint8_t>& further)
{
    std::vector<uint8_t> commands { above, below, modes };
    commands.insert(commands.end(), further.begin(), further.end());
    return Definition(name, commands);
}

std::vector<uint8_t> KvShxWriter::ShapeFile(const std::vector<Entry>& entries, char version)
{
    std::vector<uint8_t> out;
    putText(out, std::string("AutoCAD-86 shapes 1.") + version);
    uint16_t lowest = 0;
    uint16_t highest = 0;
    if (!entries.empty()) {
        const auto [low, high] = std::minmax_element(
            entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
        lowest = low->code;
        highest = high->code;
    }
    put16(out, lowest);
    put16(out, highest);
    put16(out, fit(entries.size(), 0x7FFF, "the shape count"));
    for (const Entry& entry : entries) {
        put16(out, entry.code);
        put16(out, lengthOf(entry));
    }
    for (const Entry& entry : entries)
        out.insert(out.end(), entry.definition.begin(), entry.definition.end());
    return out;
}

std::vector<uint8_t> KvShxWriter::Unifont(const std::vector<uint8_t>& fontInfo, const std::vector<Entry>& characters)
{
    std::vector<uint8_t> out;
    putText(out, "AutoCAD-86 unifont 1.0");
    put32(out, fit(characters.size() + 1, 0x7FFF, "the character count"));
    put16(out, fit(fontInfo.size(), 0xFFFF, "the font information length"));
    out.insert(out.end(), fontInfo.begin(), fontInfo.end());
    for (const Entry& character : characters) {
        put16(out, character.code);
        put16(out, lengthOf(character));
        out.insert(out.end(), character.definition.begin(), character.definition.end());
    }
    return out;
}

std::vector<uint8_t> KvShxWriter::BigFont(const std::vector<LeadByteRange>& ranges, const std::vector<Entry>& entries)
{
    std::vector<uint8_t> out;
    putText(out, "AutoCAD-86 bigfont 1.0");
    put16(out, 0);
    put16(out, fit(entries.size(), 0xFFFF, "the entry count"));
    put16(out, fit(ranges.size(), 0x7FFF, "the range count"));
    for (const LeadByteRange& range : ranges) {
        put16(out, uint16_t(range.first));
        put16(out, uint16_t(range.last));
    }
    size_t offset = out.size() + 8 * entries.size();
    for (const Entry& entry : entries) {
        put16(out, entry.code);
        put16(out, lengthOf(entry));
        put32(out, fit(offset, std::numeric_limits<uint32_t>::max(), "a definition offset"));
        offset += entry.definition.size();
    }
    for (const Entry& entry : entries)
        out.insert(out.end(), entry.definition.begin(), entry.definition.end());
    return out;
}

bool KvShxWriter::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
