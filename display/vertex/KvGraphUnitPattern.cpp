#include "display/vertex/KvGraphUnitPattern.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvGraphUnitPoint.h"
#include "display/vertex/KvVBOBuildParam.h"
#include "display/vertex/KvVBOV3F_LINES_FILL.h"
#include "display/vertex/KvVBOV3F_POINT.h"

#include <vector>

KvVBOObject* KvGraphUnitPattern::Init(SpaceData::stuPatternFillPropery* property, GraphUnitOpt* builder)
{
    if (property == nullptr)
        return nullptr;
    const KvVBOBuildParam param(builder);
    KvVBOObject* head = nullptr;
    // Links object filled with the points, or deletes it and answers false when the pools refuse it.
    const auto add = [&](KvVBOObject* object, const std::vector<TbGePoint2d>& points) {
        if (points.empty()) {
            delete object;
            return true;
        }
        if (!param.fill(object, unsigned(points.size()), [&](void* block) {
                for (size_t i = 0; i < points.size(); ++i)
                    param.writeDoc(object, block, int(i), points[i].x, points[i].y, 0.0);
            })) {
            delete object;
            return false;
        }
        KvVBOObject::AddToChain(head, object);
        return true;
    };
    for (const SpaceData::stuUnitDoubleArray* chunk = property->pLines; chunk != nullptr; chunk = chunk->pNext) {
        if (chunk->uiNum < 2 || chunk->pX == nullptr || chunk->pY == nullptr)
            continue;
        // A segment of equal ends is a dot, any other a dash.
        std::vector<TbGePoint2d> dashes;
        std::vector<TbGePoint2d> dots;
        for (uint32_t k = 0; k + 1 < chunk->uiNum; k += 2) {
            const TbGePoint2d a(chunk->pX[k], chunk->pY[k]);
            const TbGePoint2d b(chunk->pX[k + 1], chunk->pY[k + 1]);
            if (a.x == b.x && a.y == b.y) {
                dots.push_back(a);
            } else {
                dashes.push_back(a);
                dashes.push_back(b);
            }
        }
        // A refusal ends the pattern with what was built.
        if (!add(KvGraphUnitLine::CreateVboObjectForFill(), dashes) || !add(KvGraphUnitPoint::CreateVboObject(), dots))
            break;
    }
    return head;
}
