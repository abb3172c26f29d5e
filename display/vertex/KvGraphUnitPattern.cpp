#include "display/vertex/KvGraphUnitPattern.h"

#include "display/vertex/KvGraphUnitLine.h"
#include "display/vertex/KvVBOV3F_LINES.h"

KvVBOObject* KvGraphUnitPattern::Init(SpaceData::stuPatternFillPropery* property, GraphUnitOpt*)
{
    if (property == nullptr)
        return nullptr;
    KvVBOObject* head = nullptr;
    for (const SpaceData::stuUnitDoubleArray* chunk = property->pLines; chunk != nullptr; chunk = chunk->pNext) {
        KvVBOV3F_LINES* lines = KvGraphUnitLine::CreateVboObject();
        if (!lines->BeginSetVal(chunk->uiNum)) {
            delete lines;
            continue;
        }
        for (uint32_t k = 0; k < chunk->uiNum; ++k)
            lines->SetDocVal(int(k), chunk->pX[k], chunk->pY[k], 0.0);
        if (head == nullptr)
            head = lines;
        else
            KvVBOObject::InsertBehindHead(head, lines);
    }
    return head;
}
