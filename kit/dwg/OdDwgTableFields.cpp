// The symbol tables of a DWG file, for the reader: the control objects (the kit's tables) and their
// records, each read through its description (OdDwgTableRecords, OdDwgViewRecords,
// OdDwgDimStyleRecords).
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbUCSTableRecord.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewTableRecord.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/dwg/OdDwgDimStyleRecords.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgTableRecords.h"
#include "kit/dwg/OdDwgViewRecords.h"

namespace {

template <class T> OdDbObjectPtr Make(OdDwgObjectIn&)
{
    return OdDbObjectPtr(T::createObject().get());
}

} // namespace

using namespace OdDwgTableRecords;

const OdDwgObjectType OdDwgTableFields::kTypes[] = {
    { 48, "BLOCK_CONTROL", false, &Make<OdDbBlockTable>, &readControl },
    { 49, "BLOCK_RECORD", false, &Make<OdDbBlockTableRecord>, &readBlockHeader },
    { 50, "LAYER_CONTROL", false, &Make<OdDbLayerTable>, &readControl },
    { 51, "LAYER", false, &Make<OdDbLayerTableRecord>, &readLayer },
    { 52, "STYLE_CONTROL", false, &Make<OdDbTextStyleTable>, &readControl },
    { 53, "STYLE", false, &Make<OdDbTextStyleTableRecord>, &readTextStyle },
    { 56, "LTYPE_CONTROL", false, &Make<OdDbLinetypeTable>, &readControl },
    { 57, "LTYPE", false, &Make<OdDbLinetypeTableRecord>, &readLinetype },
    { 60, "VIEW_CONTROL", false, &Make<OdDbViewTable>, &readControl },
    { 61, "VIEW", false, &Make<OdDbViewTableRecord>, &OdDwgViewRecords::readView },
    { 62, "UCS_CONTROL", false, &Make<OdDbUCSTable>, &readControl },
    { 63, "UCS", false, &Make<OdDbUCSTableRecord>, &readUcs },
    { 64, "VPORT_CONTROL", false, &Make<OdDbViewportTable>, &readControl },
    { 65, "VPORT", false, &Make<OdDbViewportTableRecord>, &OdDwgViewRecords::readViewport },
    { 66, "APPID_CONTROL", false, &Make<OdDbRegAppTable>, &readControl },
    { 67, "APPID", false, &Make<OdDbRegAppTableRecord>, &readRegApp },
    { 68, "DIMSTYLE_CONTROL", false, &Make<OdDbDimStyleTable>, &readControl },
    { 69, "DIMSTYLE", false, &Make<OdDbDimStyleTableRecord>, &OdDwgDimStyleRecords::readDimStyle },
};
const std::size_t OdDwgTableFields::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
