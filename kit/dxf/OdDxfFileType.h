#pragma once

#include <cstddef>

// What the first bytes of a file say it is.
enum class OdDxfFileType {
    kUnknown, // neither DXF nor DWG
    kAscii, // ASCII DXF: the first line holds a group code
    kBinary, // binary DXF: the 22-byte sentinel
    kDwg, // a DWG drawing: a version string such as "AC1015"
};

// Length of the binary DXF sentinel "AutoCAD Binary DXF" CR LF SUB NUL.
inline constexpr std::size_t kOdDxfBinarySentinelSize = 22;

OdDxfFileType odDxfFileType(const char* data, std::size_t size);
