// The data file "kviconv.data": header, directory, table bodies and the run compression of the
// double-byte codes. All integers are little-endian.
//
//   header (14 bytes): version (16 bits, at most 1), table count N (16 bits, at least 1),
//                      magic "kviconv" and three zero bytes (the last two are not checked)
//   bodies:            code page, S (0 or 128), L, R, V (32 bits each), then 128 single-byte
//                      values when S is 128, L lead-byte ranges (2 bytes), R runs (2 x 16 bits)
//                      and V Unicode values (16 bits)
//   directory:         the last 8 * N bytes: N entries (body offset, code page), 32 bits each

#include "foundation/KvIconv.h"

#include "foundation/KvFile.h"
#include "foundation/KvIconvCharMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

constexpr unsigned kReadFlags = 0x8040; // binary reading
constexpr unsigned kWriteFlags = 0x9001; // binary, created or truncated, write only
constexpr long kHeaderSize = 14;
constexpr long kDirectoryEntrySize = 8;
const char kMagic[10] = { 'k', 'v', 'i', 'c', 'o', 'n', 'v', 0, 0, 0 };

void Put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

uint32_t Get32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

void Put32(std::vector<unsigned char>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

unsigned short KvIconv::readUShort(KvFile& file)
{
    unsigned char bytes[2] = {};
    if (file.Read(bytes, 2) != 2) {
        return 0;
    }
    return static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
}

unsigned int KvIconv::readUInt32(KvFile& file)
{
    unsigned char bytes[4] = {};
    if (file.Read(bytes, 4) != 4) {
        return 0;
    }
    return Get32(bytes);
}

bool KvIconv::init(const std::string& path)
{
    if (!m_charMaps.empty()) {
        return true;
    }
    KvFile file;
    if (!file.Open(path.c_str(), kReadFlags)) {
        return false;
    }
    // The length comes from the file system (seeking the stream to its end would read its last
    // block), and the directory is read in one block: the header and the directory are each read
    // once. A file that changes meanwhile fails the reads below.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > std::uintmax_t(std::numeric_limits<long>::max())) {
        return false;
    }
    const long length = static_cast<long>(size);
    const unsigned version = readUShort(file);
    const unsigned count = readUShort(file);
    char magic[10] = {};
    if (file.Read(magic, sizeof magic) != sizeof magic) {
        return false;
    }
    if (std::memcmp(magic, kMagic, 8) != 0 || version > 1 || count < 1) {
        return false;
    }
    // The header and the whole directory must fit in the file.
    if (length < kHeaderSize + kDirectoryEntrySize * long(count)) {
        return false;
    }
    const long directory = length - kDirectoryEntrySize * long(count);
    if (file.Seek(directory, KvFile::begin) != directory) {
        return false;
    }
    std::vector<unsigned char> raw(kDirectoryEntrySize * size_t(count), 0);
    if (file.Read(raw.data(), static_cast<unsigned>(raw.size())) != raw.size()) {
        return false;
    }
    std::vector<stuCharMapInfo> entries(count);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].offset = static_cast<int>(Get32(&raw[kDirectoryEntrySize * i]));
        entries[i].codePage = static_cast<int>(Get32(&raw[kDirectoryEntrySize * i + 4]));
    }
    for (const stuCharMapInfo& entry : entries) {
        const unsigned short key = static_cast<unsigned short>(entry.codePage);
        if (m_charMaps.find(key) == m_charMaps.end()) {
            m_charMaps.emplace(key, std::make_unique<KvIconvCharMap>(entry.offset, entry.codePage, nullptr));
        }
    }
    m_path = path;
    return !m_charMaps.empty();
}

bool KvIconv::writeFile(const std::string& path)
{
    KvFile file;
    if (!file.Open(path.c_str(), kWriteFlags)) {
        return false;
    }
    std::vector<unsigned char> out;
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(m_charMaps.size()));
    out.insert(out.end(), kMagic, kMagic + sizeof kMagic);

    std::vector<stuCharMapInfo> directory;
    directory.reserve(m_charMaps.size());
    for (const auto& [key, map] : m_charMaps) {
        directory.push_back({ static_cast<int>(out.size()), map->m_codePage });

        const std::vector<std::pair<uint16_t, uint16_t>> sorted = map->m_codeToUnicode.sorted();
        std::vector<unsigned short> codes;
        codes.reserve(sorted.size());
        for (const auto& entry : sorted) {
            codes.push_back(entry.first);
        }
        std::vector<std::pair<unsigned short, unsigned short>> runs;
        getCompressedData(codes, runs);

        const unsigned short* single = map->m_pSingleByteTable;
        const bool hasSingle
            = single != nullptr && std::any_of(single, single + 128, [](unsigned short v) { return v != 0; });
        Put32(out, static_cast<uint32_t>(map->m_codePage));
        Put32(out, hasSingle ? 128 : 0);
        Put32(out, static_cast<uint32_t>(map->m_leadRanges.size()));
        Put32(out, static_cast<uint32_t>(runs.size()));
        Put32(out, static_cast<uint32_t>(sorted.size()));
        if (hasSingle) {
            for (int i = 0; i < 128; ++i) {
                Put16(out, single[i]);
            }
        }
        for (const auto& range : map->m_leadRanges) {
            out.push_back(range.first);
            out.push_back(range.second);
        }
        for (const auto& run : runs) {
            Put16(out, run.first);
            Put16(out, run.second);
        }
        for (const auto& entry : sorted) {
            Put16(out, entry.second);
        }
    }
    for (const stuCharMapInfo& entry : directory) {
        Put32(out, static_cast<uint32_t>(entry.offset));
        Put32(out, static_cast<uint32_t>(entry.codePage));
    }
    const bool written = file.Write(out.data(), static_cast<unsigned>(out.size()));
    file.Close();
    return written;
}

int KvIconv::getCompressedData(
    const std::vector<unsigned short>& codes, std::vector<std::pair<unsigned short, unsigned short>>& runs)
{
    if (codes.empty()) {
        return 0;
    }
    unsigned first = codes[0];
    unsigned length = 1;
    for (size_t i = 1; i < codes.size(); ++i) {
        // No 16-bit wrap-around, and a run's length must fit its 16-bit field.
        if (codes[i] == first + length && length < 0xFFFF) {
            ++length;
            continue;
        }
        runs.emplace_back(static_cast<unsigned short>(first), static_cast<unsigned short>(length));
        first = codes[i];
        length = 1;
    }
    runs.emplace_back(static_cast<unsigned short>(first), static_cast<unsigned short>(length));
    return 0;
}

bool KvIconv::getDecompressionData(
    const std::vector<std::pair<unsigned short, unsigned short>>& runs, std::vector<unsigned short>& codes)
{
    if (runs.empty()) {
        return false;
    }
    for (const auto& [first, length] : runs) {
        for (unsigned i = 0; i < length; ++i) {
            codes.push_back(static_cast<unsigned short>(first + i));
        }
    }
    return true;
}

bool KvIconv::testCompressedDecompressionData(const std::vector<unsigned short>& codes)
{
    std::vector<std::pair<unsigned short, unsigned short>> runs;
    getCompressedData(codes, runs);
    std::vector<unsigned short> expanded;
    getDecompressionData(runs, expanded);
    return expanded == codes;
}
