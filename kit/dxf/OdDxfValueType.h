#pragma once

// How the value of a DXF group is stored in a file, from the kind of its group code
// (OdDxfCode::_getType). ASCII files hold every value as a line of text; binary files store each
// kind in its own width. Handles and object references stay text at this level.
enum class OdDxfValueType : unsigned char {
    kUnknown, // the code belongs to no range
    kString, // text, names and handles (handles stay text at this level)
    kReal, // IEEE double; coordinates, distances, angles
    kInt8, // 280-289
    kInt16,
    kInt32,
    kInt64,
    kBool, // 290-299
    kBinary, // 310-319 and 1004: bytes (hex digits in ASCII files)
};

// The value type of a group code; kUnknown for codes without a value kind.
OdDxfValueType odDxfValueType(int code);

// The value types of the codes 0 to kOdDxfValueTypeTableSize - 1 (every code of a drawing's groups)
// by code, for loops that ask for each group.
constexpr int kOdDxfValueTypeTableSize = 1072;
const OdDxfValueType* odDxfValueTypeTable();
