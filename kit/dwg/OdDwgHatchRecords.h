#pragma once

class OdDbObject;
class OdDwgObjectIn;
class OdDwgObjectOut;

// The hatch of a DWG file: gradient (2004 and later), plane, pattern name, boundary loops with
// their edges, pattern lines and seed points, then the objects each loop was made from. Its fields
// are described once, in OdDwgHatchRecords.cpp, and read and written through that description.
namespace OdDwgHatchRecords {
void readHatch(OdDwgObjectIn& in, OdDbObject* object);
void writeHatch(OdDwgObjectOut& out, const OdDbObject* object);
}
