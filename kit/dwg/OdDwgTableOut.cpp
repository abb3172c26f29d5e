// The symbol tables of a DWG file, for the writer: the control objects (the kit's tables) and their
// records, each written through the description it is read through (OdDwgTableRecords,
// OdDwgViewRecords, OdDwgDimStyleRecords).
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
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/dwg/OdDwgTableRecords.h"
#include "kit/dwg/OdDwgViewRecords.h"

using namespace OdDwgTableRecords;

const OdDwgWriterType OdDwgTableOut::kTypes[] = {
    { &OdDbBlockTable::desc, "BLOCK_CONTROL", &writeControl },
    { &OdDbBlockTableRecord::desc, "BLOCK_RECORD", &writeBlockHeader },
    { &OdDbLayerTable::desc, "LAYER_CONTROL", &writeControl },
    { &OdDbLayerTableRecord::desc, "LAYER", &writeLayer },
    { &OdDbTextStyleTable::desc, "STYLE_CONTROL", &writeControl },
    { &OdDbTextStyleTableRecord::desc, "STYLE", &writeTextStyle },
    { &OdDbLinetypeTable::desc, "LTYPE_CONTROL", &writeControl },
    { &OdDbLinetypeTableRecord::desc, "LTYPE", &writeLinetype },
    { &OdDbViewTable::desc, "VIEW_CONTROL", &writeControl },
    { &OdDbViewTableRecord::desc, "VIEW", &OdDwgViewRecords::writeView },
    { &OdDbUCSTable::desc, "UCS_CONTROL", &writeControl },
    { &OdDbUCSTableRecord::desc, "UCS", &writeUcs },
    { &OdDbViewportTable::desc, "VPORT_CONTROL", &writeControl },
    { &OdDbViewportTableRecord::desc, "VPORT", &OdDwgViewRecords::writeViewport },
    { &OdDbRegAppTable::desc, "APPID_CONTROL", &writeControl },
    { &OdDbRegAppTableRecord::desc, "APPID", &writeRegApp },
    { &OdDbDimStyleTable::desc, "DIMSTYLE_CONTROL", &writeControl },
    { &OdDbDimStyleTableRecord::desc, "DIMSTYLE", &OdDwgDimStyleRecords::writeDimStyle },
};
const std::size_t OdDwgTableOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
