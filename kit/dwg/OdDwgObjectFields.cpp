// The read table of the non-graphical objects of a DWG file (their fields are described in
// OdDwgObjectRecords.cpp), and the reader of proxies.
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPlaceHolder.h"
#include "kit/db/OdDbPlotSettings.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectRecords.h"
#include "kit/dwg/OdDwgXrecordRecords.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"

namespace {

// Creates a T through its own factory and hands it on as a base pointer. The stream argument is
// unused; it is there so that each instance has the signature the table's maker column needs.
template <class T> OdDbObjectPtr Make(OdDwgObjectIn&)
{
    return OdDbObjectPtr(T::createObject().get());
}

} // namespace

// A proxy: the class of the custom object, its version, then the custom data as its bits and the
// objects it refers to.
void odDwgReadProxy(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbProxyData data;
    OdDwgObjectRecords::readProxyHeader(in, data);
    // The lookup uses the class id the header has just filled in, so the header must be read
    // first. When no class matches, the names and flags keep the defaults of OdDbProxyData.
    if (const OdDwgReadContext::ClassInfo* info = in.ctx().classByType(data.applicationClassId)) {
        data.className = info->className;
        data.dxfName = info->dxfName;
        data.appName = info->appName;
        data.proxyFlags = info->proxyFlags;
    }
    data.proxyClassId = in.type;
    data.graphics = in.graphics;
    OdUInt64 bits = 0;
    // Takes whatever lies between the current position and the end of the data, so it has to come
    // after the header. The bit count is kept beside the bytes because the last byte may be partly
    // filled.
    in.takeRestOfData(data.data, bits);
    data.dataBits = static_cast<OdUInt32>(bits);
    in.takeRestOfReferences(data.references);
    // The same data fits a proxy entity or a proxy object, and the cast decides which receives it.
    // An object of neither kind leaves here unchanged.
    if (OdDbProxyEntity* e = OdDbProxyEntity::cast(object).get()) {
        e->setProxyData(data);
    } else if (OdDbProxyObject* o = OdDbProxyObject::cast(object).get()) {
        o->setProxyData(data);
    }
}

// Rows with a nonzero first field carry a fixed type number; the others have 0 there and are told
// apart by name. Xrecords, placeholders and layouts appear both ways, and the dictionary with
// default under two names. Such paired rows share maker and reader, so a change to one belongs in
// its twin too.
const OdDwgObjectType OdDwgObjectFields::kTypes[] = {
    { 42, "DICTIONARY", false, &Make<OdDbDictionary>, &OdDwgObjectRecords::readDictionary },
    { 72, "GROUP", false, &Make<OdDbGroup>, &OdDwgObjectRecords::readGroup },
    { 73, "MLINESTYLE", false, &Make<OdDbMlineStyle>, &OdDwgObjectRecords::readMlineStyle },
    { 79, "XRECORD_FIXED", false, &Make<OdDbXrecord>, &OdDwgXrecordRecords::readXrecord },
    { 80, "ACDBPLACEHOLDER_FIXED", false, &Make<OdDbPlaceHolder>, &OdDwgObjectRecords::readPlaceHolder },
    { 82, "LAYOUT_FIXED", false, &Make<OdDbLayout>, &OdDwgObjectRecords::readLayout },
    { 0, "ACDBDICTIONARYWDFLT", false, &Make<OdDbDictionaryWithDefault>, &OdDwgObjectRecords::readDictionaryWithDefault },
    { 0, "DICTIONARYWDFLT", false, &Make<OdDbDictionaryWithDefault>, &OdDwgObjectRecords::readDictionaryWithDefault },
    { 0, "XRECORD", false, &Make<OdDbXrecord>, &OdDwgXrecordRecords::readXrecord },
    { 0, "ACDBPLACEHOLDER", false, &Make<OdDbPlaceHolder>, &OdDwgObjectRecords::readPlaceHolder },
    { 0, "LAYOUT", false, &Make<OdDbLayout>, &OdDwgObjectRecords::readLayout },
    { 0, "PLOTSETTINGS", false, &Make<OdDbPlotSettings>, &OdDwgObjectRecords::readPlotSettings },
    { 0, "IMAGEDEF", false, &Make<OdDbRasterImageDef>, &OdDwgObjectRecords::readImageDef },
    { 0, "SORTENTSTABLE", false, &Make<OdDbSortentsTable>, &OdDwgObjectRecords::readSortentsTable },
    { 0, "SPATIAL_FILTER", false, &Make<OdDbSpatialFilter>, &OdDwgObjectRecords::readSpatialFilter },
    { 0, "WIPEOUTVARIABLES", false, &Make<OdDbWipeoutVariables>, &OdDwgObjectRecords::readWipeoutVariables },
    { 0, "RASTERVARIABLES", false, &Make<OdDbRasterVariables>, &OdDwgObjectRecords::readRasterVariables },
    { 0, "DBCOLOR", false, &Make<OdDbColor>, &OdDwgObjectRecords::readColor },
};
// Computed after the table, where its size is known, so a new row is counted without further
// edits; the 18 rows above give 18.
const std::size_t OdDwgObjectFields::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
