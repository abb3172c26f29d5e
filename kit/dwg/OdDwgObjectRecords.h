#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;
struct OdDbProxyData;

// The non-graphical objects of a DWG file (DICTIONARY and the dictionary with a default, GROUP,
// MLINESTYLE, PLOTSETTINGS, LAYOUT, IMAGEDEF, SORTENTSTABLE, SPATIAL_FILTER, WIPEOUTVARIABLES,
// RASTERVARIABLES, DBCOLOR, the placeholder and what precedes the custom data of a proxy; the extended record is in
// OdDwgXrecordRecords.h): each record's fields are described once, in OdDwgObjectRecords.cpp, and
// read and written through that description.
namespace OdDwgObjectRecords {
void readDictionary(OdDwgObjectIn& in, OdDbObject* object);
void writeDictionary(OdDwgObjectOut& out, const OdDbObject* object);
void readDictionaryWithDefault(OdDwgObjectIn& in, OdDbObject* object);
void writeDictionaryWithDefault(OdDwgObjectOut& out, const OdDbObject* object);
void readGroup(OdDwgObjectIn& in, OdDbObject* object);
void writeGroup(OdDwgObjectOut& out, const OdDbObject* object);
void readMlineStyle(OdDwgObjectIn& in, OdDbObject* object);
void writeMlineStyle(OdDwgObjectOut& out, const OdDbObject* object);
void readPlotSettings(OdDwgObjectIn& in, OdDbObject* object);
void writePlotSettings(OdDwgObjectOut& out, const OdDbObject* object);
void readLayout(OdDwgObjectIn& in, OdDbObject* object);
void writeLayout(OdDwgObjectOut& out, const OdDbObject* object);
void readImageDef(OdDwgObjectIn& in, OdDbObject* object);
void writeImageDef(OdDwgObjectOut& out, const OdDbObject* object);
void readSortentsTable(OdDwgObjectIn& in, OdDbObject* object);
void writeSortentsTable(OdDwgObjectOut& out, const OdDbObject* object);
void readSpatialFilter(OdDwgObjectIn& in, OdDbObject* object);
void writeSpatialFilter(OdDwgObjectOut& out, const OdDbObject* object);
void readWipeoutVariables(OdDwgObjectIn& in, OdDbObject* object);
void writeWipeoutVariables(OdDwgObjectOut& out, const OdDbObject* object);
void readRasterVariables(OdDwgObjectIn& in, OdDbObject* object);
void writeRasterVariables(OdDwgObjectOut& out, const OdDbObject* object);
void readColor(OdDwgObjectIn& in, OdDbObject* object);
void writeColor(OdDwgObjectOut& out, const OdDbObject* object);
// What precedes a proxy's custom data: its class, the format it was in and whether its data is in
// DXF form (the class and the data are the callers').
void readProxyHeader(OdDwgObjectIn& in, OdDbProxyData& data);
void writeProxyHeader(OdDwgObjectOut& out, const OdDbProxyData& data);
// The placeholder has no fields of its own.
void readPlaceHolder(OdDwgObjectIn& in, OdDbObject* object);
void writePlaceHolder(OdDwgObjectOut& out, const OdDbObject* object);
}
