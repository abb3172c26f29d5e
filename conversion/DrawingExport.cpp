/*
 * Supplies the runtime class members of DrawingExport, based on OdRxObject.
 */
#include "conversion/DrawingExport.h"

#include "kit/runtime/OdRxClass.h"

namespace ODDRAWING_EXPORT {

KV_RX_NO_CONS_DEFINE_MEMBERS(DrawingExport, OdRxObject)

} // namespace ODDRAWING_EXPORT
