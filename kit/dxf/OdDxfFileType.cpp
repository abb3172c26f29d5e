#include "kit/dxf/OdDxfFileType.h"

#include <cstring>

namespace {

constexpr char kSentinel[kOdDxfBinarySentinelSize + 1] = "AutoCAD Binary DXF\r\n\x1a";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// DWG files open with six characters of version: "AC1015", "AC1032", the older "AC1.50",
// "AC2.10", or "MC0.0" (five characters and a zero byte).
bool IsDwgVersion(const char* p, std::size_t size)
{
    if (size < 6) {
        return false;
    }
    if (p[0] == 'M' && p[1] == 'C' && p[2] == '0' && p[3] == '.' && p[4] == '0') {
        return true;
    }
    if (p[0] != 'A' || p[1] != 'C') {
        return false;
    }
    for (int i = 2; i < 6; ++i) {
        if (!IsDigit(p[i]) && p[i] != '.') {
            return false;
        }
    }
    return IsDigit(p[2]);
}

} // namespace

OdDxfFileType odDxfFileType(const char* data, std::size_t size)
{
    if (data == nullptr || size == 0) {
        return OdDxfFileType::kUnknown;
    }
    // The sentinel ends in a zero byte, which the literal above supplies as its terminator.
    if (size >= kOdDxfBinarySentinelSize && std::memcmp(data, kSentinel, kOdDxfBinarySentinelSize) == 0) {
        return OdDxfFileType::kBinary;
    }
    if (IsDwgVersion(data, size)) {
        return OdDxfFileType::kDwg;
    }
    // ASCII: an optional UTF-8 byte-order mark, blanks, then the digits (or minus sign) of the
    // first group code.
    std::size_t i = 0;
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB
        && static_cast<unsigned char>(data[2]) == 0xBF) {
        i = 3;
    }
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
        ++i;
    }
    if (i < size && (IsDigit(data[i]) || data[i] == '-')) {
        return OdDxfFileType::kAscii;
    }
    return OdDxfFileType::kUnknown;
}
