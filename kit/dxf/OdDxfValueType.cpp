/*
 * Folds the many kinds OdDxfCode::_getType tells apart into the few ways a value is stored in a
 * file. One switch decides, and the table for codes 0 to 1071 is filled from that same switch, so
 * a lookup and a direct call agree.
 */
#include "kit/dxf/OdDxfValueType.h"

#include "kit/runtime/OdDxfCode.h"

#include <array>
#include <cstddef>

namespace {

OdDxfValueType ValueTypeOf(int code)
{
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
    case OdDxfCode::Handle:
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        return OdDxfValueType::kString;
    case OdDxfCode::Bool:
        return OdDxfValueType::kBool;
    case OdDxfCode::Integer8:
        return OdDxfValueType::kInt8;
    case OdDxfCode::Integer16:
        return OdDxfValueType::kInt16;
    case OdDxfCode::Integer32:
        return OdDxfValueType::kInt32;
    case OdDxfCode::Integer64:
        return OdDxfValueType::kInt64;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
    case OdDxfCode::Point:
        // Each coordinate of a point is a group of its own, so a point code stands for one real.
        return OdDxfValueType::kReal;
    case OdDxfCode::BinaryChunk:
        return OdDxfValueType::kBinary;
    default:
        return OdDxfValueType::kUnknown;
    }
}

} // namespace

const OdDxfValueType* odDxfValueTypeTable()
{
    // Filled on the first call, once even when threads race for it, and constant afterwards, so
    // callers may keep the pointer.
    static const std::array<OdDxfValueType, kOdDxfValueTypeTableSize> table = [] {
        std::array<OdDxfValueType, kOdDxfValueTypeTableSize> types {};
        for (std::size_t c = 0; c < types.size(); ++c) {
            types[c] = ValueTypeOf(static_cast<int>(c));
        }
        return types;
    }();
    return table.data();
}

OdDxfValueType odDxfValueType(int code)
{
    // Every group of a file asks: the usual codes are answered from a table.
    if (code >= 0 && code < kOdDxfValueTypeTableSize) {
        return odDxfValueTypeTable()[code];
    }
    // Negative codes and codes from 1072 up would index outside the table.
    return ValueTypeOf(code);
}
