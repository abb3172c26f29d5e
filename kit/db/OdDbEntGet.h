#pragma once

#include "kit/ge/OdResult.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

class OdDbObject;
class OdResBuf;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

// The DXF data list of an object, as the DXF format writes it: -1 its handle, 0 its DXF name, 5 its
// handle, the reactor and extension dictionary groups (102), 330 its owner, then the fields of each
// of its classes after their 100 subclass markers. With an application name ("*" for all), the
// extended data follows a -3 item.
OdResBufPtr oddbEntGet(const OdDbObject* object, const OdString& application = OdString::kEmpty);
// Sets the fields of an object from a data list made by oddbEntGet (the items before the first 100
// marker and the identity items are passed over; extended data after a -3 item replaces the
// object's data of those applications). Answers eOk, or the error of the fields.
OdResult oddbEntMod(OdDbObject* object, const OdResBuf* data);
