#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The block entities of a DWG file (BLOCK, ENDBLK and SEQEND, INSERT and MINSERT with the
// attributes they own): each record's fields are described once, in OdDwgBlockRecords.cpp, and read
// and written through that description.
namespace OdDwgBlockRecords {
void readBlockBegin(OdDwgObjectIn& in, OdDbObject* object);
void writeBlockBegin(OdDwgObjectOut& out, const OdDbObject* object);
// ENDBLK and SEQEND: no fields of their own.
void readNothing(OdDwgObjectIn& in, OdDbObject* object);
void writeNothing(OdDwgObjectOut& out, const OdDbObject* object);
// INSERT, and the block reference part of other entities (ACAD_TABLE).
void readInsert(OdDwgObjectIn& in, OdDbObject* object);
void writeInsert(OdDwgObjectOut& out, const OdDbObject* object);
void readMInsert(OdDwgObjectIn& in, OdDbObject* object);
void writeMInsert(OdDwgObjectOut& out, const OdDbObject* object);
}
