#pragma once

class OdDbDatabase;
struct OdDbMLeaderGeometry;
struct OdDbOpaqueData;

// The leaders, content and settings of a multileader from its own data as a DWG file of 2000 to 2018
// gave it; false when the data does not read (or holds leader line breaks, whose layout the reader
// does not follow). Texts of files before 2007 are decoded in the drawing's code page. The reader
// of OdDbMLeaderGeometry::setDwgReader.
bool odDwgReadMLeader(const OdDbOpaqueData& data, const OdDbDatabase* database, OdDbMLeaderGeometry& out);
