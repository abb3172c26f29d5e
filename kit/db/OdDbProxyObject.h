#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbProxyBase.h"

// The stand-in for a non-graphical object of a custom class: the class names and the custom data,
// kept as read.
class OdDbProxyObject : public OdDbProxyBase<OdDbObject> {
    KV_RX_DECLARE_MEMBERS(OdDbProxyObject)

protected:
    OdDbProxyObject() = default;
};

typedef OdSmartPtr<OdDbProxyObject> OdDbProxyObjectPtr;
