/*
 * Builds a straight wide segment as an optional two-vertex centre line and the triangles of its
 * outline, and hands back the finished chain or null.
 */
#include "display/vertex/KvPlLineFill.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitTool.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"

KvVBOObject* KvPlLineFill::Init(
    SpaceData::stuPlLineFillPropery* property, double z, GraphUnitOpt* builder, bool withCentreLine)
{
    if (property == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    constexpr double kInvalid = SpaceData::c_uiInvalidCoordinateValue;
    KvVBOObject* head = nullptr;
    // One invalid coordinate is enough to leave out the centre line; the outline is then filled
    // starting from a null head.
    if (withCentreLine && property->dRef1X != kInvalid && property->dRef1Y != kInvalid && property->dRef2X != kInvalid
        && property->dRef2Y != kInvalid) {
        KvVBOV3F_LINES_FILL* line = KvGraphUnitLine::CreateVboObjectForFill();
        if (!param.fill(line, 2, [&](void* block) {
                param.writeLogic(line, block, 0, property->dRef1X, property->dRef1Y, z);
                param.writeLogic(line, block, 1, property->dRef2X, property->dRef2Y, z);
            })) {
            delete line;
            return nullptr;
        }
        // The line becomes the head before the outline is filled, so that deleting head after a
        // failure releases it too.
        head = line;
    }
    if (!KvGraphUnitTool::FillToVBO(param.pSpaceData, property->pX, property->pY, property->uiNum, z, builder, head)) {
        delete head;
        return nullptr;
    }
    return head;
}
