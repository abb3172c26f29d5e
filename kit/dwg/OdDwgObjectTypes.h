#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObject.h"

#include <cstddef>
#include <string>

class OdDbPolyline;
class OdDwgObjectIn;

// What the reader knows of one object type of a DWG file: its fixed type number (0 for types
// numbered through the class list), its DXF name, whether its objects are entities, how to make
// the object and how to read its own fields. A type without a field reader is kept opaque (its
// own bits and references, as read).
//
// The readers of the field order of each type (OdDwgEntityFields.cpp, OdDwgTableFields.cpp,
// OdDwgObjectFields.cpp) are the one place that knows each type's fields per version.
struct OdDwgObjectType {
    int type;
    const char* dxfName;
    bool entity;
    OdDbObjectPtr (*create)(OdDwgObjectIn& in);
    void (*read)(OdDwgObjectIn& in, OdDbObject* object);
};

// The type of a fixed type number; null for numbers the format does not give a fixed type.
const OdDwgObjectType* odDwgTypeByNumber(int type);
// The type of a class of the class list by its DXF name; null when the kit does not model it.
const OdDwgObjectType* odDwgTypeByDxfName(const std::string& dxfName);
// The name of an object of a fixed type number the kit keeps as it is read (no DXF name exists for
// these): what the log lines call it.
std::string odDwgKeptObjectName(int type);

// Fixed type numbers of objects only files before 2004 hold: the viewport entity header control and
// its headers. Their own data has one layout from release 13 to 2000.
constexpr int kDwgViewportEntityHeaderControl = 70;
constexpr int kDwgViewportEntityHeader = 71;

// The field readers, by family.
namespace OdDwgEntityFields {
extern const OdDwgObjectType kTypes[];
extern const std::size_t kTypeCount;
}
namespace OdDwgTableFields {
extern const OdDwgObjectType kTypes[];
extern const std::size_t kTypeCount;
}
namespace OdDwgObjectFields {
extern const OdDwgObjectType kTypes[];
extern const std::size_t kTypeCount;
}

// Readers shared between the families.
// The fields of a lightweight polyline as proxy graphics store them, read as an entity's are
// (OdDbProxyGraphics::setLwPolylineReader; see OdDwgPolylineRecords).
void odDwgReadProxyLwPolyline(const OdUInt8* data, std::size_t size, OdDb::DwgVersion version, OdDbPolyline& polyline);
void odDwgReadProxy(OdDwgObjectIn& in, OdDbObject* object);
