#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbRegAppTable.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbViewportTable.h"

#include <memory>

namespace {

// Opens id in mode as an object of class Required, handed out as Out (a base of Required or
// Required itself): 0 with out; the open's status, or 46 after closing an object of another class,
// with out null.
template <class Required, class Out> Kcad::ErrorStatus openAs(TbDbObjectId id, Out*& out, TbDb::OpenMode mode)
{
    out = nullptr;
    TbDbObject* object = nullptr;
    const Kcad::ErrorStatus status = Kv::tbdbOpenObjectOfClass(object, id, Required::desc(), mode);
    if (status == Kcad::eOk)
        out = static_cast<Required*>(object);
    return status;
}

} // namespace

Kcad::ErrorStatus TbDbDatabase::getNamedObjectsDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode)
{
    return openAs<TbDbDictionary>(m_pDbImp->namedObjectsDictionaryId(), dictionary, mode);
}

Kcad::ErrorStatus TbDbDatabase::getGroupDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode)
{
    return openAs<TbDbDictionary>(m_pDbImp->groupDictionaryId(), dictionary, mode);
}

Kcad::ErrorStatus TbDbDatabase::getLayoutDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode) const
{
    return openAs<TbDbDictionary>(m_pDbImp->layoutDictionaryId(), dictionary, mode);
}

Kcad::ErrorStatus TbDbDatabase::getMLStyleDictionary(TbDbDictionary*& dictionary, TbDb::OpenMode mode)
{
    return openAs<TbDbDictionary>(m_pDbImp->mLStyleDictionaryId(), dictionary, mode);
}

Kcad::ErrorStatus TbDbDatabase::getRegAppTable(TbDbRegAppTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbRegAppTable>(m_pDbImp->regAppTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbRegAppTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbRegAppTable>(m_pDbImp->regAppTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getBlockTable(TbDbSymbolTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbBlockTable>(m_pDbImp->blockTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getBlockTable(TbDbBlockTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbBlockTable>(m_pDbImp->blockTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbBlockTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbBlockTable>(m_pDbImp->blockTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getLayerTable(TbDbSymbolTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbLayerTable>(m_pDbImp->layerTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getLayerTable(TbDbLayerTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbLayerTable>(m_pDbImp->layerTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbLayerTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbLayerTable>(m_pDbImp->layerTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getLinetypeTable(TbDbSymbolTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbLinetypeTable>(m_pDbImp->linetypeTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getLinetypeTable(TbDbLinetypeTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbLinetypeTable>(m_pDbImp->linetypeTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbLinetypeTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbLinetypeTable>(m_pDbImp->linetypeTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getTextStyleTable(TbDbSymbolTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbTextStyleTable>(m_pDbImp->textStyleTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbTextStyleTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbTextStyleTable>(m_pDbImp->textStyleTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbDimStyleTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbDimStyleTable>(m_pDbImp->dimStyleTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabaseImp::getDimStyleTable(TbDbSymbolTable*& table, TbDb::OpenMode mode) const
{
    return openAs<TbDbDimStyleTable>(m_dimStyleTableId, table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getViewportTable(TbDbSymbolTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbViewportTable>(m_pDbImp->viewportTableId(), table, mode);
}

Kcad::ErrorStatus TbDbDatabase::getSymbolTable(TbDbViewportTable*& table, TbDb::OpenMode mode)
{
    return openAs<TbDbViewportTable>(m_pDbImp->viewportTableId(), table, mode);
}

TbDbObjectId TbDbDatabase::modelSpaceLayoutId() const
{
    TbDbDictionary* layouts = nullptr;
    if (getLayoutDictionary(layouts, TbDb::kForRead) != Kcad::eOk)
        return TbDbObjectId::kNull;
    TbDbObjectId found;
    std::unique_ptr<TbDbDictionaryIterator> entry(layouts->newIterator());
    for (; entry != nullptr && !entry->done() && found.isNull(); entry->next()) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenObjectOfClass(object, entry->objectId(), TbDbLayout::desc(), TbDb::kForRead) != Kcad::eOk)
            continue;
        if (static_cast<TbDbLayout*>(object)->layoutImp()->IsModelSpace())
            found = entry->objectId();
        object->close();
    }
    entry.reset();
    layouts->close();
    return found;
}
