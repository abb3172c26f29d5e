// Writes "kviconv.data", the code-page tables of the converter, from the C library's iconv.
//
// For every DWG code page with a Windows code page behind it the tables hold the Unicode value of
// each single byte 0x80-0xFF, the lead-byte ranges and every double-byte code that converts to one
// character of the Basic Multilingual Plane. A code page that iconv does not know is left out; the
// converter then treats its text as it treats any code page without a table.
//
// usage: kviconvgen <output file>

#include "foundation/CCharCodePage.h"
#include "foundation/KvIconv.h"
#include "foundation/KvIconvCharMap.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// DWG numbers that borrow the table of another number (22 -> 38, 24 -> 41, 25 -> 40, 26 -> 42,
// 31 -> 39): the converter never looks up a table of their own.
bool IsAlias(int dwgNumber)
{
    return dwgNumber == 22 || dwgNumber == 24 || dwgNumber == 25 || dwgNumber == 26 || dwgNumber == 31;
}

// iconv names to try for a Windows code page, best first.
std::vector<std::string> IconvNames(int windows)
{
    switch (windows) {
    case 20127:
        return { "ANSI_X3.4-1968", "US-ASCII" };
    case 10000:
        return { "MACINTOSH", "MAC" };
    case 874:
        return { "CP874", "WINDOWS-874", "TIS-620" };
    case 932:
        return { "CP932", "WINDOWS-31J", "SHIFT_JIS" };
    case 936:
        return { "CP936", "GBK" };
    case 949:
        return { "CP949", "UHC" };
    case 950:
        return { "CP950", "BIG5" };
    case 1361:
        return { "JOHAB", "CP1361" };
    default:
        break;
    }
    const std::string number = std::to_string(windows);
    if (windows >= 28591 && windows <= 28599) {
        return { "ISO-8859-" + std::to_string(windows - 28590) };
    }
    if (windows < 1000) {
        return { "IBM" + number, "CP" + number };
    }
    return { "CP" + number, "WINDOWS-" + number };
}

class Converter {
public:
    explicit Converter(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            m_cd = iconv_open("UTF-32LE", name.c_str());
            if (m_cd != reinterpret_cast<iconv_t>(-1)) {
                m_name = name;
                return;
            }
        }
    }
    ~Converter()
    {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    const std::string& name() const { return m_name; }

    enum Result { kChar, kIncomplete, kInvalid };

    // Converts a byte sequence that must make exactly one character.
    Result convert(const unsigned char* bytes, size_t count, uint32_t& unicode)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
        size_t inLeft = count;
        unsigned char buffer[32];
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(m_cd, &in, &inLeft, &out, &outLeft);
        if (result == static_cast<size_t>(-1)) {
            return errno == EINVAL ? kIncomplete : kInvalid;
        }
        // Stateful code pages may hold back a character until the end of the input.
        if (result != 0 || iconv(m_cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
            return kInvalid;
        }
        if (inLeft != 0 || sizeof buffer - outLeft != 4) {
            return kInvalid;
        }
        unicode = uint32_t(buffer[0]) | (uint32_t(buffer[1]) << 8) | (uint32_t(buffer[2]) << 16)
            | (uint32_t(buffer[3]) << 24);
        return kChar;
    }

private:
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
    std::string m_name;
};

bool Storable(uint32_t unicode)
{
    return unicode != 0 && unicode <= 0xFFFF;
}

std::unique_ptr<KvIconvCharMap> BuildTable(int dwgNumber, Converter& converter)
{
    auto map = std::make_unique<KvIconvCharMap>(-1, dwgNumber, nullptr);
    unsigned short single[128] = {};
    bool hasSingle = false;
    std::vector<unsigned char> leadCandidates;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const unsigned char bytes[1] = { static_cast<unsigned char>(byte) };
        uint32_t unicode = 0;
        const Converter::Result result = converter.convert(bytes, 1, unicode);
        if (result == Converter::kChar && Storable(unicode)) {
            single[byte - 0x80] = static_cast<unsigned short>(unicode);
            hasSingle = true;
        } else if (result == Converter::kIncomplete) {
            leadCandidates.push_back(static_cast<unsigned char>(byte));
        }
    }
    if (hasSingle) {
        map->setSingleByteTable(single);
    } else {
        map->m_pSingleByteTable = KvIconvCharMap::empty_table;
    }

    for (const unsigned char lead : leadCandidates) {
        bool isLead = false;
        for (unsigned trail = 0x01; trail <= 0xFF; ++trail) {
            const unsigned char bytes[2] = { lead, static_cast<unsigned char>(trail) };
            uint32_t unicode = 0;
            if (converter.convert(bytes, 2, unicode) == Converter::kChar && Storable(unicode)) {
                map->addDoubleByte(
                    static_cast<unsigned short>((lead << 8) | trail), static_cast<unsigned short>(unicode));
                isLead = true;
            }
        }
        if (!isLead) {
            continue;
        }
        auto& ranges = map->m_leadRanges;
        if (!ranges.empty() && ranges.back().second + 1 == lead) {
            ranges.back().second = lead;
        } else {
            ranges.emplace_back(lead, lead);
        }
    }
    map->m_loaded = true;
    return map;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kviconvgen <output file>\n");
        return 2;
    }
    const std::string output = argv[1];
    KvIconv tables;
    for (int dwgNumber = 0; dwgNumber <= 45; ++dwgNumber) {
        const int windows = CCharCodePage::AcadCpToAnsiCp(dwgNumber);
        // 0: no code page; 65001: UTF-8, which needs no table.
        if (windows == 0 || windows == 65001 || IsAlias(dwgNumber)) {
            continue;
        }
        Converter converter(IconvNames(windows));
        if (!converter.valid()) {
            std::fprintf(
                stderr, "kviconvgen: iconv has no converter for code page %d (DWG %d); left out\n", windows, dwgNumber);
            continue;
        }
        tables.addCharMap(BuildTable(dwgNumber, converter));
    }

    // Written beside the target and renamed, so that a failed run leaves no half file behind.
    const std::string temporary = output + ".tmp";
    if (!tables.writeFile(temporary) || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "kviconvgen: cannot write %s\n", output.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
