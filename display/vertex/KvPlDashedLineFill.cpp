/*
 * Builds a dashed wide segment piece by piece, leaving out what a pool refuses instead of giving
 * up, and passes the chain so far to Init_imp, which adds the plain lines and gives the final
 * head.
 */
#include "display/vertex/KvPlDashedLineFill.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitTool.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"

KvVBOObject* KvPlDashedLineFill::Init(SpaceData::stuPlDashedLineFillPropery* property, double z, GraphUnitOpt* builder)
{
    if (property == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    for (SpaceData::stuPlDashedLineFillProperyUnit* piece = property->pDashedOutlines; piece != nullptr;
         piece = piece->pNext) {
        // The check also ensures that outline points 0 and 1 can be read below.
        if (piece->uiNum <= 2)
            continue;
        // The centre line and the first outline edge, then the piece's triangles (kept or not).
        const double xs[4] = { piece->dPt1X, piece->dPt2X, piece->pX[0], piece->pX[1] };
        const double ys[4] = { piece->dPt1Y, piece->dPt2Y, piece->pY[0], piece->pY[1] };
        KvVBOV3F_LINES_FILL* lines = KvGraphUnitLine::CreateVboObjectForFill();
        if (!param.fill(lines, 4, [&](void* block) {
                for (int k = 0; k < 4; ++k)
                    param.writeLogic(lines, block, k, xs[k], ys[k], z);
            })) {
            delete lines;
            // The pieces already in the chain stay, and this one loses its triangles together with
            // its lines.
            continue;
        }
        KvVBOObject::AddToChain(head, lines);
        KvGraphUnitTool::FillToVBO(param.pSpaceData, piece->pX, piece->pY, piece->uiNum, z, builder, head);
    }
    return KvGraphUnitLine::Init_imp(property->pLines, z, builder, head);
}
