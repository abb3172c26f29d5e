/*
 * Turns a discretised wide-polyline arc into one chain of vertex objects: an indexed line strip
 * for each centre-arc run, then the outline, for which FillToVBO is given the same head. Until the
 * return the function owns the chain through head, so the failing paths delete it and the caller
 * gets no partial result.
 */
#include "display/vertex/KvPlArcFill.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvGraphUnitTool.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES_FILL_INDICES.h"

#include <cstdlib>

KvVBOObject* KvPlArcFill::Init(
    SpaceData::stuPlArcFillPropery* property, double z, GraphUnitOpt* builder, bool withCentreArc)
{
    if (property == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    if (withCentreArc && property->pArcData != nullptr) {
        for (const SpaceData::stuDashedLineProperyUnit* run = property->pArcData->pPoints; run != nullptr;
             run = run->pNext) {
            if (run->uiNum < 2)
                continue; // no segment to draw
            KvVBOV3F_LINES_FILL_INDICES* strip = KvGraphUnitLine::CreateVboObjectForFill_Indice();
            int indexCount = 0;
            // A run of n points has n - 1 segments, so 4 points ask for 3; the length of the index
            // array comes back in indexCount.
            unsigned short* indices = KvGraphUnitLines::mallocIndice(int(run->uiNum) - 1, indexCount);
            if (indices == nullptr || !param.fill(strip, run->uiNum, [&](void* block) {
                    for (uint32_t k = 0; k < run->uiNum; ++k)
                        param.writeLogicF(strip, block, int(k), float(run->pX[k]), float(run->pY[k]), float(z));
                })) {
                // SetIndex has not run yet, so the index array and the strip still belong to this
                // function, and neither is reached by deleting head.
                std::free(indices);
                delete strip;
                delete head;
                return nullptr;
            }
            strip->SetIndex(indices, indexCount);
            KvVBOObject::AddToChain(head, strip);
        }
    }
    if (!KvGraphUnitTool::FillToVBO(param.pSpaceData, property->pX, property->pY, property->uiNum, z, builder, head)) {
        delete head;
        return nullptr;
    }
    return head;
}
