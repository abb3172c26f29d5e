#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The text entities of a DWG file (TEXT, ATTRIB and ATTDEF with the multiline text a multiline
// attribute embeds, MTEXT, and the feature control frame TOLERANCE): each record's fields are
// described once, in OdDwgTextRecords.cpp, and read and written through that description.
namespace OdDwgTextRecords {
void readText(OdDwgObjectIn& in, OdDbObject* object);
void writeText(OdDwgObjectOut& out, const OdDbObject* object);
void readAttribute(OdDwgObjectIn& in, OdDbObject* object);
void writeAttribute(OdDwgObjectOut& out, const OdDbObject* object);
void readAttributeDefinition(OdDwgObjectIn& in, OdDbObject* object);
void writeAttributeDefinition(OdDwgObjectOut& out, const OdDbObject* object);
void readMText(OdDwgObjectIn& in, OdDbObject* object);
void writeMText(OdDwgObjectOut& out, const OdDbObject* object);
void readTolerance(OdDwgObjectIn& in, OdDbObject* object);
void writeTolerance(OdDwgObjectOut& out, const OdDbObject* object);
}
