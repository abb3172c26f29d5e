#pragma once

#include <cstddef>

class OdDbEntity;
class OdDbObject;
class OdDwgObjectOut;
class OdDwgWriteContext;
class OdRxClass;
struct OdDbOpaqueData;

// What the writer knows of one kit class it writes: the class, the name of its DWG type in the
// reader's type table (OdDwgObjectTypes.h: the fixed type number, or a class-numbered type by its
// DXF name) and how to write its own fields. The field writers of each family
// (OdDwgEntityOut.cpp, OdDwgTableOut.cpp, OdDwgObjectFieldsOut.cpp) mirror the readers of the same
// types field by field.
struct OdDwgWriterType {
    OdRxClass* (*desc)();
    const char* typeName;
    void (*write)(OdDwgObjectOut& out, const OdDbObject* object);
};

namespace OdDwgEntityOut {
extern const OdDwgWriterType kTypes[];
extern const std::size_t kTypeCount;
}
namespace OdDwgTableOut {
extern const OdDwgWriterType kTypes[];
extern const std::size_t kTypeCount;
}
namespace OdDwgObjectFieldsOut {
extern const OdDwgWriterType kTypes[];
extern const std::size_t kTypeCount;
}

// The writer of a class (or of its nearest ancestor with one); null when the kit does not write it.
const OdDwgWriterType* odDwgWriterOf(const OdRxClass* cls);
// The fixed type number of a type of the reader's table; 0 for class-numbered types.
int odDwgFixedTypeNumber(const char* typeName);

// Writers shared between the families.
// The own data and references of an opaque record, as read.
void odDwgWriteOpaqueData(OdDwgObjectOut& out, const OdDbOpaqueData& data);
// A proxy: the class number, the version and the custom data and references.
struct OdDbProxyData;
void odDwgWriteProxy(OdDwgObjectOut& out, const OdDbProxyData& data);
// The handle of the SEQEND that closes an entity's list: its own, or the one the writer makes.
unsigned long long odDwgSequenceEndHandle(const OdDwgWriteContext& ctx, const OdDbEntity* entity);
