#pragma once

#include "display/CReactorControl.h"

class KvViewData;

// Something drawn behind a view's drawing (grid, coordinate-system icon, layout paper) that keeps
// view-dependent graphics. Both operations do nothing by default.
class KvBackGroundReactor {
public:
    virtual ~KvBackGroundReactor() = default;
    // Rebuilds the view-dependent graphics for the view data about to be painted.
    virtual void createCanche(KvViewData* viewData);
    // Drops whatever the reactor keeps for the current drawing.
    virtual void clearCanche();
};

// The background reactors of one view, owned by the view; the reactors are not owned.
class KvBackGroundManage : public CReactorControl<KvBackGroundReactor> {
public:
    // Each reactor's createCanche, in registration order.
    void fireCreateCanche(KvViewData* viewData);
    // Each reactor's clearCanche, in registration order.
    void fireClearCanche();
};
