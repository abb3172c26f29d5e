#pragma once

#include "kit/runtime/OdError.h"

// Thrown when a command asks for more input than its input source holds.
class OdEdEmptyInput : public OdError {
public:
    OdEdEmptyInput();
};
