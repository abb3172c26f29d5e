#include "conversion/ODDrawingModule.h"

#include "kit/runtime/OdRxClass.h"

namespace ODDRAWING_EXPORT {

KV_RX_NO_CONS_DEFINE_MEMBERS(ODDrawingModule, OdGsBaseModule)

} // namespace ODDRAWING_EXPORT
