#include "kit/runtime/OdError_NotThatKindOfClass.h"

#include "kit/runtime/OdRxClass.h"

namespace {

OdString className(const OdRxClass* rxClass)
{
    return rxClass != nullptr ? rxClass->name() : OdString(L"(null)");
}

} // namespace

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass)
    : OdError(eNotThatKindOfClass,
        OdString(L"Object of class ") + className(objectClass) + L" can't be cast to " + className(wantedClass) + L".")
{
}

void odrxThrowNotThatKindOfClass(const OdRxObject* object, const OdRxClass* wanted)
{
    throw OdError_NotThatKindOfClass(object != nullptr ? object->isA() : nullptr, wanted);
}

void odrxThrowNullPtr()
{
    throw OdError(eNullPtr);
}
