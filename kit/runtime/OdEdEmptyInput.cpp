#include "kit/runtime/OdEdEmptyInput.h"

OdEdEmptyInput::OdEdEmptyInput()
    : OdError(eInvalidInput, OdString(L"Empty input"))
{
}
