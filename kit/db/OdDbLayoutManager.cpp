/*
 * Creates, finds and counts the layouts of a database. Creating one joins a layout object, its
 * entry in the layout dictionary and a new paper space block, with layout and block holding each
 * other's id. The checks that answer with a null id all come before the block is added, so a
 * refused name leaves no stray block.
 */
#include "kit/db/OdDbLayoutManager.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbLayout.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_RX_DEFINE_MEMBERS(OdDbLayoutManager, OdRxObject, L"OdDbLayoutManager", L"", L"", 0, 0, 0, nullptr)

OdDbObjectId OdDbLayoutManager::createLayout(OdDbDatabase* database, const OdString& name, OdDbObjectId* blockId)
{
    // Cleared first, so that the early returns leave the caller a null block id.
    if (blockId != nullptr)
        *blockId = OdDbObjectId();
    if (database == nullptr || !database->findLayoutNamed(name).isNull())
        return OdDbObjectId();
    OdDbDictionaryPtr layouts
        = OdDbDictionary::cast(database->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite).get());
    if (layouts.isNull() || layouts->has(name))
        return OdDbObjectId();
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    try {
        layout->setLayoutName(name);
    } catch (const OdError&) {
        return OdDbObjectId();
    }
    int tabOrder = 0;
    // The new tab goes after the highest one and gaps are not filled: orders 0, 1 and 4 give 5,
    // and an empty dictionary gives 0.
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr other = OdDbLayout::cast(it->getObject().get());
        if (!other.isNull())
            tabOrder = std::max(tabOrder, other->getTabOrder() + 1);
    }
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database->getBlockTableId().safeOpenObject(OdDb::kForWrite).get());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"*Paper_Space");
    const OdDbObjectId newBlockId = blocks->add(block);
    layout->setTabOrder(tabOrder);
    layout->setBlockTableRecordId(newBlockId);
    // Each id comes from adding its object, so the block is added first, the layout then takes its
    // id, and the link back to the layout comes last.
    const OdDbObjectId layoutId = layouts->setAt(name, layout);
    block->setLayoutId(layoutId);
    if (blockId != nullptr)
        *blockId = newBlockId;
    return layoutId;
}

OdDbObjectId OdDbLayoutManager::findLayoutNamed(OdDbDatabase* database, const OdString& name)
{
    return database != nullptr ? database->findLayoutNamed(name) : OdDbObjectId();
}

int OdDbLayoutManager::countLayouts(OdDbDatabase* database)
{
    if (database == nullptr)
        return 0;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(false).openObject().get());
    return layouts.isNull() ? 0 : static_cast<int>(layouts->numEntries());
}
