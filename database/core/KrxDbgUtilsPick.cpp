// Picking one entity at a point through the selection service of the display side.
#include "database/core/KrxDbgUtils.h"

#include "database/core/KvArx.h"
#include "display/KvDocBase.h"
#include "display/select/KrxDbgSelSet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

TbDbObjectId KrxDbgUtils::findEntAtPoint(TbGePoint3d point, resbuf* filter, double tolerance, bool skipLocked)
{
    if (tolerance < 0.0) {
        KvDocBase* document = Kv::ActiveArxDoc();
        if (KvViewData* view = KvDisplay::GetViewData(document != nullptr ? document->DisplayHandle() : nullptr))
            tolerance = 10.0 * view->m_dPixelSize;
    }
    KrxDbgSelSet selection;
    selection.pointSelect(point, filter, tolerance);
    TbArray<TbDbObjectId> ids;
    selection.asArray(ids);
    for (int i = 0; i < ids.length(); ++i) {
        TbDbObjectId id = ids[i];
        if (!skipLocked || !isOnLockedLayer(id))
            return id;
    }
    return TbDbObjectId();
}
