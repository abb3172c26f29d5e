#include "kit/db/OdDbClasses.h"

#include "kit/db/OdDbAbstractViewTable.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLayoutManager.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/runtime/OdRxClass.h"

void odDbRegisterClasses()
{
    // desc() registers a class on first use; parents first.
    OdRxClass* (*const classes[])() = {
        &OdDbObject::desc,
        &OdDbEntity::desc,
        &OdDbDatabase::desc,
        &OdDbSymbolTable::desc,
        &OdDbSymbolTableRecord::desc,
        &OdDbAbstractViewTable::desc,
        &OdDbAbstractViewTableRecord::desc,
        &OdDbBlockTable::desc,
        &OdDbBlockTableRecord::desc,
        &OdDbBlockBegin::desc,
        &OdDbBlockEnd::desc,
        &OdDbLayerTable::desc,
        &OdDbLayerTableRecord::desc,
        &OdDbTextStyleTable::desc,
        &OdDbTextStyleTableRecord::desc,
        &OdDbLinetypeTable::desc,
        &OdDbLinetypeTableRecord::desc,
        &OdDbViewTable::desc,
        &OdDbViewTableRecord::desc,
        &OdDbUCSTable::desc,
        &OdDbUCSTableRecord::desc,
        &OdDbViewportTable::desc,
        &OdDbViewportTableRecord::desc,
        &OdDbRegAppTable::desc,
        &OdDbRegAppTableRecord::desc,
        &OdDbDimStyleTable::desc,
        &OdDbDimStyleTableRecord::desc,
        &OdDbDictionary::desc,
        &OdDbDictionaryWithDefault::desc,
        &OdDbPlaceHolder::desc,
        &OdDbColor::desc,
        &OdDbXrecord::desc,
        &OdDbGroup::desc,
        &OdDbPlotSettings::desc,
        &OdDbLayout::desc,
        &OdDbFilter::desc,
        &OdDbSpatialFilter::desc,
        &OdDbSortentsTable::desc,
        &OdDbRasterImageDef::desc,
        &OdDbMlineStyle::desc,
        &OdDbWipeoutVariables::desc,
        &OdDbRasterVariables::desc,
        &OdDbPlotSettingsValidator::desc,
        &OdDbLayoutManager::desc,
        &OdDbObjectIterator::desc,
        &OdDbSymbolTableIterator::desc,
        &OdDbDictionaryIterator::desc,
    };
    for (auto desc : classes)
        desc();
}

bool odDbIsValidLineWeight(int weight)
{
    switch (weight) {
    case OdDb::kLnWt000:
    case OdDb::kLnWt005:
    case OdDb::kLnWt009:
    case OdDb::kLnWt013:
    case OdDb::kLnWt015:
    case OdDb::kLnWt018:
    case OdDb::kLnWt020:
    case OdDb::kLnWt025:
    case OdDb::kLnWt030:
    case OdDb::kLnWt035:
    case OdDb::kLnWt040:
    case OdDb::kLnWt050:
    case OdDb::kLnWt053:
    case OdDb::kLnWt060:
    case OdDb::kLnWt070:
    case OdDb::kLnWt080:
    case OdDb::kLnWt090:
    case OdDb::kLnWt100:
    case OdDb::kLnWt106:
    case OdDb::kLnWt120:
    case OdDb::kLnWt140:
    case OdDb::kLnWt158:
    case OdDb::kLnWt200:
    case OdDb::kLnWt211:
    case OdDb::kLnWtByLayer:
    case OdDb::kLnWtByBlock:
    case OdDb::kLnWtByLwDefault:
        return true;
    default:
        return false;
    }
}
