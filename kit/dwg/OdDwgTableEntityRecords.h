#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The table entity of a DWG file (ACAD_TABLE): the fields of a block reference, then the table's
// own data, which the kit keeps as read (OdDwgTableEntityRecords.cpp).
namespace OdDwgTableEntityRecords {
void readTable(OdDwgObjectIn& in, OdDbObject* object);
void writeTable(OdDwgObjectOut& out, const OdDbObject* object);
}
