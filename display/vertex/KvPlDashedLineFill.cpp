#include "display/vertex/KvPlDashedLineFill.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitTool.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"
#include "geometry/facade/TbGeMatrix3d.h"

KvVBOObject* KvPlDashedLineFill::Init(SpaceData::stuPlDashedLineFillPropery* property, double z, GraphUnitOpt* builder)
{
    if (property == nullptr)
        return nullptr;
    const TbGeMatrix3d* toDoc = KvGraphUnitTool::LogicToDoc(builder);
    KvVBOObject* head = nullptr;
    for (SpaceData::stuPlDashedLineFillProperyUnit* piece = property->pDashedOutlines; piece != nullptr;
         piece = piece->pNext) {
        if (piece->uiNum <= 2)
            continue;
        KvVBOV3F_LINES_FILL* lines = KvGraphUnitLine::CreateVboObjectForFill();
        if (!lines->BeginSetVal(4)) {
            delete lines;
            continue;
        }
        const double xs[4] = { piece->dPt1X, piece->dPt2X, piece->pX[0], piece->pX[1] };
        const double ys[4] = { piece->dPt1Y, piece->dPt2Y, piece->pY[0], piece->pY[1] };
        for (int k = 0; k < 4; ++k)
            KvGraphUnitTool::SetLogicVal(lines, k, xs[k], ys[k], z, toDoc);
        KvVBOObject::AddToChain(head, lines);
        KvGraphUnitTool::FillToVBO(nullptr, piece->pX, piece->pY, piece->uiNum, z, builder, head);
    }
    return KvGraphUnitLine::Init_imp(property->pLines, z, builder, head);
}
