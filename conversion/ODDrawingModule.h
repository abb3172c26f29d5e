#pragma once

#include "conversion/DrawingExport.h"
#include "kit/gi/OdGsModule.h"

namespace ODDRAWING_EXPORT {

// The drawing module, found by name ("ODDrawing") in the kit's module table. None is linked in
// by default; without it a reading conversion has no drawing pre-pass.
class ODDrawingModule : public OdGsBaseModule {
    KV_RX_DECLARE_MEMBERS(ODDrawingModule)

public:
    // A new exporter, with one reference for the caller.
    virtual DrawingExportPtr create() = 0;

protected:
    ODDrawingModule() = default;
};

typedef OdSmartPtr<ODDrawingModule> ODDrawingModulePtr;

} // namespace ODDRAWING_EXPORT
