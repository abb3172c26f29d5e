#include "kit/runtime/OdEdBaseIO.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_NO_CONS_DEFINE_MEMBERS(OdEdBaseIO, OdRxObject)

OdEdOtherInput::OdEdOtherInput(const OdString& input)
    : OdError(eInvalidInput, OdString(L"Other input: ") + input)
    , m_input(input)
{
}

OdGePoint3d OdEdBaseIO::getPoint(const OdString& prompt, int options, OdEdPointTracker*)
{
    throw OdEdOtherInput(getString(prompt, options, nullptr));
}
