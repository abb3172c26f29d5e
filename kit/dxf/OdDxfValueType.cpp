#include "kit/dxf/OdDxfValueType.h"

#include "kit/runtime/OdDxfCode.h"

OdDxfValueType odDxfValueType(int code)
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
        return OdDxfValueType::kReal;
    case OdDxfCode::BinaryChunk:
        return OdDxfValueType::kBinary;
    default:
        return OdDxfValueType::kUnknown;
    }
}
