#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The symbol tables of a DWG file: the control objects (the kit's tables) and the records of
// blocks, layers, text styles, linetypes, UCSs and registered applications. Each record's fields
// are described once, in OdDwgTableRecords.cpp, and read and written through that description
// (views and viewports: OdDwgViewRecords, dimension styles: OdDwgDimStyleRecords).
namespace OdDwgTableRecords {
// Every control object.
void readControl(OdDwgObjectIn& in, OdDbObject* object);
void writeControl(OdDwgObjectOut& out, const OdDbObject* object);
void readBlockHeader(OdDwgObjectIn& in, OdDbObject* object);
void writeBlockHeader(OdDwgObjectOut& out, const OdDbObject* object);
void readLayer(OdDwgObjectIn& in, OdDbObject* object);
void writeLayer(OdDwgObjectOut& out, const OdDbObject* object);
void readTextStyle(OdDwgObjectIn& in, OdDbObject* object);
void writeTextStyle(OdDwgObjectOut& out, const OdDbObject* object);
void readLinetype(OdDwgObjectIn& in, OdDbObject* object);
void writeLinetype(OdDwgObjectOut& out, const OdDbObject* object);
void readUcs(OdDwgObjectIn& in, OdDbObject* object);
void writeUcs(OdDwgObjectOut& out, const OdDbObject* object);
void readRegApp(OdDwgObjectIn& in, OdDbObject* object);
void writeRegApp(OdDwgObjectOut& out, const OdDbObject* object);
}
