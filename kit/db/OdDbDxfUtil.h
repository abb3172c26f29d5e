#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdString.h"

class OdDbDatabase;

// Helpers of the DXF field code: symbol records by name, as DXF refers to them.
namespace OdDbDxfUtil {

// The name of a symbol table record; empty for a null id or another object.
OdString recordName(OdDbObjectId id);
// The record of that name in the table; null when the database, the table or the record is missing.
OdDbObjectId findRecord(OdDbObjectId tableId, const OdString& name);

} // namespace OdDbDxfUtil
