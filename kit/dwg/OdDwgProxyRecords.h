#pragma once

#include "kit/db/OdDbOpaqueData.h"

class OdDwgObjectOut;

// Proxies and records the kit keeps as read (OdDwgProxyRecords.cpp): the proxy's own fields are
// described once and read and written through that description; the data and references that
// follow them, like an opaque record's, go out as they were read. The functions of the type tables
// are odDwgReadProxy (OdDwgObjectTypes.h), odDwgWriteProxy and odDwgWriteOpaqueData
// (OdDwgObjectWriters.h).

// References as read, each with its code: a relative code stays when it still reaches the object,
// else the reference takes the absolute form of a soft pointer.
void odDwgWriteReferences(OdDwgObjectOut& out, const OdArray<OdDbOpaqueData::Reference>& references);
