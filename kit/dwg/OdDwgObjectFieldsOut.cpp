// The write table of the non-graphical objects of a DWG file (their fields are described in
// OdDwgObjectRecords.cpp), and the writers of proxies and opaque records.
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
#include "kit/db/OdDbWritePlan.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectRecords.h"
#include "kit/dwg/OdDwgXrecordRecords.h"
#include "kit/dwg/OdDwgObjectWriters.h"

namespace {

// References as read, each with its code: a relative code stays when it still reaches the object,
// else the reference takes the absolute form of a soft pointer.
void WriteReferences(OdDwgObjectOut& out, const OdArray<OdDbOpaqueData::Reference>& references)
{
    for (const OdDbOpaqueData::Reference& r : references) {
        const OdUInt64 h = out.ctx().handleOf(r.id);
        unsigned code = static_cast<unsigned>(r.code) & 0x0F;
        switch (code) {
        case 0x6:
            if (h != 0 && h == out.handle + 1) {
                out.handles.h(code, 0);
                continue;
            }
            break;
        case 0x8:
            if (h != 0 && h + 1 == out.handle) {
                out.handles.h(code, 0);
                continue;
            }
            break;
        case 0xA:
            if (h != 0 && h > out.handle) {
                out.handles.h(code, h - out.handle);
                continue;
            }
            break;
        case 0xC:
            if (h != 0 && h < out.handle) {
                out.handles.h(code, out.handle - h);
                continue;
            }
            break;
        default:
            out.handles.h(code, h);
            continue;
        }
        out.handles.h(kDwgSoftPointer, h);
    }
}

} // namespace

void odDwgWriteOpaqueData(OdDwgObjectOut& out, const OdDbOpaqueData& data)
{
    out.data.appendBits(data.dwgData.data(), data.dwgDataBits);
    if (out.version() >= OdDb::vAC21) {
        out.strings.appendBits(data.dwgStrings.data(), data.dwgStringBits);
    }
    WriteReferences(out, data.dwgReferences);
}

// A proxy: the class of the custom object (its number in the file's class list), the format the
// object was in when it became a proxy and whether its data is in DXF form, then the custom data as
// its bits and the objects it refers to.
void odDwgWriteProxy(OdDwgObjectOut& out, const OdDbProxyData& data)
{
    OdDwgObjectRecords::writeProxyHeader(out, data);
    out.data.appendBits(data.data.data(), data.dataBits);
    WriteReferences(out, data.references);
}

const OdDwgWriterType OdDwgObjectFieldsOut::kTypes[] = {
    { &OdDbDictionaryWithDefault::desc, "ACDBDICTIONARYWDFLT", &OdDwgObjectRecords::writeDictionaryWithDefault },
    { &OdDbDictionary::desc, "DICTIONARY", &OdDwgObjectRecords::writeDictionary },
    { &OdDbGroup::desc, "GROUP", &OdDwgObjectRecords::writeGroup },
    { &OdDbMlineStyle::desc, "MLINESTYLE", &OdDwgObjectRecords::writeMlineStyle },
    { &OdDbXrecord::desc, "XRECORD_FIXED", &OdDwgXrecordRecords::writeXrecord },
    { &OdDbPlaceHolder::desc, "ACDBPLACEHOLDER", &OdDwgObjectRecords::writePlaceHolder },
    { &OdDbLayout::desc, "LAYOUT", &OdDwgObjectRecords::writeLayout },
    { &OdDbPlotSettings::desc, "PLOTSETTINGS", &OdDwgObjectRecords::writePlotSettings },
    { &OdDbRasterImageDef::desc, "IMAGEDEF", &OdDwgObjectRecords::writeImageDef },
    { &OdDbSortentsTable::desc, "SORTENTSTABLE", &OdDwgObjectRecords::writeSortentsTable },
    { &OdDbSpatialFilter::desc, "SPATIAL_FILTER", &OdDwgObjectRecords::writeSpatialFilter },
    { &OdDbWipeoutVariables::desc, "WIPEOUTVARIABLES", &OdDwgObjectRecords::writeWipeoutVariables },
    { &OdDbRasterVariables::desc, "RASTERVARIABLES", &OdDwgObjectRecords::writeRasterVariables },
    { &OdDbColor::desc, "DBCOLOR", &OdDwgObjectRecords::writeColor },
};
const std::size_t OdDwgObjectFieldsOut::kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);
