#pragma once

#include "kit/dxf/OdDxfValueType.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// One (group code, value) pair of a DXF file as the tokenizer delivers it. Text and bytes are views
// into the file data or the tokenizer's scratch space: they stay valid until the next group is read.
struct OdDxfGroup {
    int code = 0;
    OdDxfValueType type = OdDxfValueType::kUnknown;
    // kString (and kUnknown in ASCII files): the raw bytes of the value, not yet decoded;
    // kBinary: the chunk's bytes.
    std::string_view text;
    double real = 0.0; // kReal
    std::int64_t integer = 0; // kInt8, kInt16, kInt32, kInt64; kBool as 0 or 1
    // Where the group starts: the 1-based line of its code (ASCII) or the byte offset of its code
    // (binary).
    std::size_t position = 0;

    bool isString() const { return type == OdDxfValueType::kString || type == OdDxfValueType::kUnknown; }
    // True when this is a string group with exactly this text, blanks around it ignored.
    bool is(int groupCode, std::string_view value) const;
};
