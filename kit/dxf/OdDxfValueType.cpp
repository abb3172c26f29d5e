#include "kit/dxf/OdDxfValueType.h"

namespace {

struct Range {
    short first;
    short last;
    OdDxfValueType type;
};

constexpr Range kRanges[] = {
    { 0, 9, OdDxfValueType::kString },
    { 10, 59, OdDxfValueType::kReal },
    { 60, 79, OdDxfValueType::kInt16 },
    { 90, 99, OdDxfValueType::kInt32 },
    { 100, 102, OdDxfValueType::kString },
    { 105, 105, OdDxfValueType::kString },
    { 110, 149, OdDxfValueType::kReal },
    { 160, 169, OdDxfValueType::kInt64 },
    { 170, 179, OdDxfValueType::kInt16 },
    { 210, 239, OdDxfValueType::kReal },
    { 270, 279, OdDxfValueType::kInt16 },
    { 280, 289, OdDxfValueType::kInt8 },
    { 290, 299, OdDxfValueType::kBool },
    { 300, 309, OdDxfValueType::kString },
    { 310, 319, OdDxfValueType::kBinary },
    { 320, 369, OdDxfValueType::kString },
    { 370, 389, OdDxfValueType::kInt16 },
    { 390, 399, OdDxfValueType::kString },
    { 400, 409, OdDxfValueType::kInt16 },
    { 410, 419, OdDxfValueType::kString },
    { 420, 429, OdDxfValueType::kInt32 },
    { 430, 439, OdDxfValueType::kString },
    { 440, 459, OdDxfValueType::kInt32 },
    { 460, 469, OdDxfValueType::kReal },
    { 470, 481, OdDxfValueType::kString },
    { 999, 1003, OdDxfValueType::kString },
    { 1004, 1004, OdDxfValueType::kBinary },
    { 1005, 1009, OdDxfValueType::kString },
    { 1010, 1059, OdDxfValueType::kReal },
    { 1060, 1070, OdDxfValueType::kInt16 },
    { 1071, 1071, OdDxfValueType::kInt32 },
};

struct Table {
    OdDxfValueType types[1072] {};
    constexpr Table()
    {
        for (const Range& r : kRanges) {
            for (int c = r.first; c <= r.last; ++c) {
                types[c] = r.type;
            }
        }
    }
};

constexpr Table kTable;

} // namespace

OdDxfValueType odDxfValueType(int code)
{
    if (code < 0 || code >= static_cast<int>(sizeof(kTable.types) / sizeof(kTable.types[0]))) {
        return OdDxfValueType::kUnknown;
    }
    return kTable.types[code];
}
