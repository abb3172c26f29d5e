#include "kit/runtime/OdRxSystemServices.h"

#include "kit/runtime/OdResultMessage.h"
#include "kit/runtime/OdRxClass.h"

KV_RX_NO_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject)

OdString OdRxSystemServices::formatMessage(unsigned int code, va_list* /*argList*/)
{
    return OdString(odResultText(code).c_str(), CP_ASCII);
}
