#pragma once

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxDynamicLinker.h"

// A new object of the class registered under className, as a T. When the class is not registered and
// a module name is given, that module is loaded first. Throws OdError "<className> class was not
// found" when the class stays unknown, and OdError_NotThatKindOfClass when its objects are no T.
// Null when the class has no constructor.
template <class T> OdSmartPtr<T> odrxSafeCreateObject(const OdString& className, const OdString& moduleName)
{
    OdRxClass* rxClass = odrxGetClass(className);
    if (rxClass == nullptr && !moduleName.isEmpty()) {
        odrxDynamicLinker()->loadModule(moduleName, true);
        rxClass = odrxGetClass(className);
    }
    if (rxClass == nullptr)
        throw OdError(className + L" class was not found");
    OdRxObjectPtr object = rxClass->create();
    return OdSmartPtr<T>(object.get());
}
