#pragma once

#include "kit/runtime/OdError.h"

class OdRxClass;

// An object was taken as a class it is not (and carries no extension for): code eNotThatKindOfClass,
// described with both class names.
class OdError_NotThatKindOfClass : public OdError {
public:
    OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass);
};
