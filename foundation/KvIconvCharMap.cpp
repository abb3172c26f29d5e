#include "foundation/KvIconvCharMap.h"

#include "foundation/KvFile.h"
#include "foundation/KvIconv.h"

#include <cstdint>

const unsigned short KvIconvCharMap::empty_table[128] = {};

namespace {

// Size of a body's header: code page, single-byte count, lead-range count, run count, value count.
constexpr long kBodyHeaderSize = 20;

unsigned short LittleEndian16(const unsigned char* p)
{
    return static_cast<unsigned short>(p[0] | (p[1] << 8));
}

// Reads count bytes; bytes the file cannot supply stay 0.
std::vector<unsigned char> ReadBlock(KvFile& file, size_t count)
{
    std::vector<unsigned char> block(count, 0);
    if (count > 0) {
        file.Read(block.data(), static_cast<unsigned>(count));
    }
    return block;
}

} // namespace

KvIconvCharMap::KvIconvCharMap(int offset, int codePage, const unsigned short* table)
    : m_offset(offset)
    , m_pSingleByteTable(table)
    , m_codePage(codePage)
{
}

void KvIconvCharMap::setSingleByteTable(const unsigned short* values)
{
    m_singleByteStorage.assign(values, values + 128);
    m_pSingleByteTable = m_singleByteStorage.data();
    m_singleByteInverse.clear();
    for (unsigned entry = 0; entry < 128; ++entry) {
        m_singleByteInverse.emplace(m_singleByteStorage[entry], static_cast<unsigned char>(entry));
    }
}

void KvIconvCharMap::addDoubleByte(unsigned short code, unsigned short unicode)
{
    unicodeToCode();
    m_codeToUnicode.emplace(code, unicode);
    m_unicodeToCode.emplace(unicode, code);
}

const KvIconvCodeTable& KvIconvCharMap::unicodeToCode()
{
    if (m_unicodeToCodePending) {
        m_unicodeToCodePending = false;
        m_unicodeToCode.emplaceInverseOf(m_codeToUnicode);
    }
    return m_unicodeToCode;
}

bool KvIconvCharMap::load(KvFile& file)
{
    if (m_loaded) {
        return true;
    }
    m_loaded = true;
    if (m_offset < 0) {
        return false;
    }
    // Every count is bounded and the whole body must lie inside the file, so that a damaged or
    // hostile file can neither force huge allocations nor be read past its end.
    const long fileLength = file.GetLength();
    if (static_cast<long>(m_offset) + kBodyHeaderSize > fileLength) {
        return false;
    }
    if (file.Seek(m_offset, KvFile::begin) != m_offset) {
        return false;
    }
    KvIconv::readUInt32(file); // code page: the directory entry is what counts
    const uint32_t singleCount = KvIconv::readUInt32(file);
    const uint32_t leadCount = KvIconv::readUInt32(file);
    const uint32_t runCount = KvIconv::readUInt32(file);
    const uint32_t valueCount = KvIconv::readUInt32(file);
    if ((singleCount != 0 && singleCount != 128) || leadCount > KvIconv::kMaxLeadRanges || runCount > KvIconv::kMaxRuns
        || valueCount > KvIconv::kMaxValues) {
        return false;
    }
    const int64_t bodySize = kBodyHeaderSize + (singleCount != 0 ? 256 : 0) + 2 * int64_t(leadCount)
        + 4 * int64_t(runCount) + 2 * int64_t(valueCount);
    if (m_offset + bodySize > fileLength) {
        return false;
    }

    if (singleCount != 0) {
        const std::vector<unsigned char> raw = ReadBlock(file, 256);
        unsigned short values[128];
        for (unsigned i = 0; i < 128; ++i) {
            values[i] = LittleEndian16(&raw[2 * i]);
        }
        setSingleByteTable(values);
    } else {
        m_pSingleByteTable = empty_table;
    }

    const std::vector<unsigned char> leads = ReadBlock(file, 2 * size_t(leadCount));
    for (uint32_t i = 0; i < leadCount; ++i) {
        m_leadRanges.emplace_back(leads[2 * i], leads[2 * i + 1]);
    }

    const std::vector<unsigned char> rawRuns = ReadBlock(file, 4 * size_t(runCount));
    const std::vector<unsigned char> rawValues = ReadBlock(file, 2 * size_t(valueCount));
    std::vector<std::pair<unsigned short, unsigned short>> runs;
    runs.reserve(runCount);
    uint64_t expanded = 0;
    for (uint32_t i = 0; i < runCount; ++i) {
        runs.emplace_back(LittleEndian16(&rawRuns[4 * i]), LittleEndian16(&rawRuns[4 * i + 2]));
        expanded += runs.back().second;
    }
    // The double-byte part is kept only when the runs spell out exactly one code per value.
    if (runCount != 0 && expanded == valueCount) {
        // With ascending codes, entering the inverse in code order later gives the same table.
        bool ascending = m_codeToUnicode.empty() && m_unicodeToCode.empty();
        uint32_t next = 0; // lowest code the next run may start at
        for (const auto& [first, length] : runs) {
            // No run may go back or wrap past 0xFFFF.
            if (first < next || uint32_t(first) + length > 0x10000) {
                ascending = false;
            }
            next = uint32_t(first) + length;
        }
        uint32_t i = 0;
        for (const auto& [first, length] : runs) {
            if (ascending) {
                m_codeToUnicode.emplaceRun(first, length, rawValues.data() + 2 * size_t(i));
                i += length;
                continue;
            }
            for (uint32_t k = 0; k < length; ++k, ++i) {
                addDoubleByte(static_cast<unsigned short>(first + k), LittleEndian16(&rawValues[2 * i]));
            }
        }
        m_unicodeToCodePending = ascending;
    }
    return true;
}
