// Picking one entity at a point through the selection service of the display side.
#include "database/core/KrxDbgUtils.h"

#include "database/core/IKvDisplay.h"
#include "database/core/KvArx.h"

TbDbObjectId KrxDbgUtils::findEntAtPoint(TbGePoint3d point, resbuf* filter, double tolerance, bool skipLocked)
{
    IKvDisplay& display = IKvDisplay::Instance();
    double pixelSize = 0.0;
    if (tolerance < 0.0 && display.GetPixelSize(display.DisplayHandle(Kv::ActiveArxDoc()), pixelSize))
        tolerance = 10.0 * pixelSize;
    TbArray<TbDbObjectId> ids;
    display.PointSelect(point, filter, tolerance, ids);
    for (int i = 0; i < ids.length(); ++i) {
        TbDbObjectId id = ids[i];
        if (!skipLocked || !isOnLockedLayer(id))
            return id;
    }
    return TbDbObjectId();
}
