/*
 * Turns record ids into names for writing and names back into ids for reading. An id that is not
 * resident, or an object of another class, gives an empty name or null id.
 */
#include "kit/db/OdDbDxfUtil.h"

#include "kit/db/OdDbSymbolTable.h"

namespace OdDbDxfUtil {

OdString recordName(OdDbObjectId id)
{
    if (!id.isResident())
        return OdString();
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true).get());
    return record.isNull() ? OdString() : record->getName();
}

OdDbObjectId findRecord(OdDbObjectId tableId, const OdString& name)
{
    if (!tableId.isResident())
        return OdDbObjectId();
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    return table.isNull() ? OdDbObjectId() : table->getAt(name);
}

} // namespace OdDbDxfUtil
