#include "display/vertex/KvGraphUnitPoint.h"

#include "display/vertex/KvVBOV3F_POINT.h"

KvVBOV3F_POINT* KvGraphUnitPoint::CreateVboObject()
{
    return new KvVBOV3F_POINT();
}

KvVBOV3F_POINT* KvGraphUnitPoint::InitDoc(double x, double y, double z, GraphUnitOpt*)
{
    KvVBOV3F_POINT* point = CreateVboObject();
    if (!point->BeginSetVal(1)) {
        delete point;
        return nullptr;
    }
    point->SetDocVal(0, x, y, z);
    return point;
}
