#include "display/vertex/KvPlLineFill.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitTool.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"
#include "geometry/facade/TbGeMatrix3d.h"

KvVBOObject* KvPlLineFill::Init(
    SpaceData::stuPlLineFillPropery* property, double z, GraphUnitOpt* builder, bool withCentreLine)
{
    if (property == nullptr)
        return nullptr;
    const TbGeMatrix3d* toDoc = KvGraphUnitTool::LogicToDoc(builder);
    constexpr double kInvalid = SpaceData::c_uiInvalidCoordinateValue;
    KvVBOObject* head = nullptr;
    if (withCentreLine && property->dRef1X != kInvalid && property->dRef1Y != kInvalid && property->dRef2X != kInvalid
        && property->dRef2Y != kInvalid) {
        KvVBOV3F_LINES_FILL* line = KvGraphUnitLine::CreateVboObjectForFill();
        if (!line->BeginSetVal(2)) {
            delete line;
            return nullptr;
        }
        KvGraphUnitTool::SetLogicVal(line, 0, property->dRef1X, property->dRef1Y, z, toDoc);
        KvGraphUnitTool::SetLogicVal(line, 1, property->dRef2X, property->dRef2Y, z, toDoc);
        head = line;
    }
    if (!KvGraphUnitTool::FillToVBO(nullptr, property->pX, property->pY, property->uiNum, z, builder, head)) {
        delete head;
        return nullptr;
    }
    return head;
}
