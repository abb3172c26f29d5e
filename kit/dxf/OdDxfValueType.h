#pragma once

// How the value of a DXF group is stored, chosen by the range its group code falls in. ASCII files
// hold every value as a line of text; binary files store each kind in its own width.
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

// The value type of a group code by the ranges of the DXF reference; kUnknown outside them.
OdDxfValueType odDxfValueType(int code);
