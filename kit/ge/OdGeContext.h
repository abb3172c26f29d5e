#pragma once

#include "kit/ge/OdGeTol.h"
#include "kit/ge/OdResult.h"

using OdGeErrorFunc = void (*)(OdResult);

// Process-wide settings of the kit geometry. gTol is the default tolerance of every comparison;
// gErrorFunc is told about geometry that cannot be built (collinear points of a circle, a zero
// normal, a singular matrix). The operation then goes on with the defined result it documents.
// The default error function does nothing; hosts may set their own (null is allowed too).
struct OdGeContext {
    static OdGeTol gTol;
    static OdGeTol gZeroTol;
    static OdGeErrorFunc gErrorFunc;

    // Calls gErrorFunc with the code when one is set.
    static void reportError(OdResult code);
};
