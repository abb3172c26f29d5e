#include "kit/runtime/OdDxfCode.h"

namespace {

struct Range {
    int first;
    int last;
    OdDxfCode::Type type;
};

// Codes 0..1071 by range; codes not covered are Unknown.
constexpr Range kRanges[] = {
    { 0, 1, OdDxfCode::String }, // entity type, primary text
    { 2, 2, OdDxfCode::Name }, // block name, attribute tag
    { 3, 4, OdDxfCode::String },
    { 5, 5, OdDxfCode::Handle },
    { 6, 7, OdDxfCode::Name }, // linetype, text style
    { 8, 8, OdDxfCode::LayerName },
    { 9, 9, OdDxfCode::String }, // header variable name
    { 10, 17, OdDxfCode::Point }, // X of a point; Y and Z follow as 20-27 and 30-37
    { 18, 49, OdDxfCode::Double },
    { 50, 59, OdDxfCode::Angle },
    { 60, 79, OdDxfCode::Integer16 },
    { 90, 99, OdDxfCode::Integer32 },
    { 100, 102, OdDxfCode::String }, // subclass marker, control strings
    { 105, 105, OdDxfCode::Handle },
    { 110, 112, OdDxfCode::Point }, // UCS origin and axes
    { 113, 149, OdDxfCode::Double },
    { 160, 169, OdDxfCode::Integer64 },
    { 170, 179, OdDxfCode::Integer16 },
    { 210, 219, OdDxfCode::Point }, // extrusion direction
    { 220, 239, OdDxfCode::Double },
    { 270, 279, OdDxfCode::Integer16 },
    { 280, 289, OdDxfCode::Integer8 },
    { 290, 299, OdDxfCode::Bool },
    { 300, 309, OdDxfCode::String },
    { 310, 319, OdDxfCode::BinaryChunk },
    { 320, 329, OdDxfCode::ObjectId },
    { 330, 339, OdDxfCode::SoftPointerId },
    { 340, 349, OdDxfCode::HardPointerId },
    { 350, 359, OdDxfCode::SoftOwnershipId },
    { 360, 369, OdDxfCode::HardOwnershipId },
    { 370, 389, OdDxfCode::Integer16 },
    { 390, 399, OdDxfCode::HardPointerId },
    { 400, 409, OdDxfCode::Integer16 },
    { 410, 419, OdDxfCode::String },
    { 420, 429, OdDxfCode::Integer32 },
    { 430, 439, OdDxfCode::String },
    { 440, 459, OdDxfCode::Integer32 },
    { 460, 469, OdDxfCode::Double },
    { 470, 479, OdDxfCode::String },
    { 480, 481, OdDxfCode::Handle },
    { 999, 1000, OdDxfCode::String }, // comment, extended-data string
    { 1001, 1001, OdDxfCode::Name }, // registered application
    { 1002, 1002, OdDxfCode::String }, // "{" or "}"
    { 1003, 1003, OdDxfCode::LayerName },
    { 1004, 1004, OdDxfCode::BinaryChunk },
    { 1005, 1005, OdDxfCode::Handle },
    { 1006, 1009, OdDxfCode::String },
    { 1010, 1013, OdDxfCode::Point }, // point, world position, displacement, direction
    { 1014, 1059, OdDxfCode::Double },
    { 1060, 1070, OdDxfCode::Integer16 },
    { 1071, 1071, OdDxfCode::Integer32 },
};

constexpr int kTableSize = 1072;

struct Table {
    OdDxfCode::Type types[kTableSize] {};
    constexpr Table()
    {
        for (const Range& range : kRanges) {
            for (int code = range.first; code <= range.last; ++code)
                types[code] = range.type;
        }
    }
};

constexpr Table kTable;

} // namespace

OdDxfCode::Type OdDxfCode::_getType(int code)
{
    if (code >= 0 && code < kTableSize)
        return kTable.types[code];
    switch (code) {
    case -1: // entity name
    case -2: // entity name reference
        return ObjectId;
    case -4: // conditional operator of selection filters
        return String;
    // Values of the application result codes.
    case 5001:
        return Double;
    case 5002: // 2D point
    case 5009: // 3D point
        return Point;
    case 5003:
        return Integer16;
    case 5004:
        return Angle;
    case 5005:
        return String;
    case 5006: // entity name
        return ObjectId;
    case 5010:
        return Integer32;
    default: // -3 extended-data sentinel, -5 reactor chain, list markers and the rest
        return Unknown;
    }
}
