/*
 * Defines the geometry settings shared process-wide and passes error codes to the installed
 * callback.
 */
#include "kit/ge/OdGeContext.h"

namespace {
void ignoreGeError(OdResult)
{
}
}

OdGeTol OdGeContext::gTol(1e-10, 1e-10);
OdGeTol OdGeContext::gZeroTol(0.0, 0.0);
OdGeErrorFunc OdGeContext::gErrorFunc = ignoreGeError;

void OdGeContext::reportError(OdResult code)
{
    if (gErrorFunc)
        gErrorFunc(code);
}
