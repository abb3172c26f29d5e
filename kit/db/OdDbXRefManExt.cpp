#include "kit/db/OdDbXRefManExt.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdError.h"

OdDbBlockTableRecordPtr OdDbXRefManExt::addNewXRefDefBlock(OdDbDatabase* database, const OdString& path,
    const OdString& name, bool overlaid, const OdString&, OdDbHandle handle)
{
    if (database == nullptr)
        throw OdError(eNoDatabase);
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database->getBlockTableId().safeOpenObject(OdDb::kForWrite).get());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    block->setPathName(path);
    block->setIsFromExternalReference(true);
    block->setIsFromOverlayReference(overlaid);
    if (!blocks->getAt(name).isNull())
        throw OdError(eDuplicateRecordName);
    if (!handle.isNull())
        database->addOdDbObject(block, OdDbObjectId::kNull, handle);
    blocks->add(block);
    return block;
}
