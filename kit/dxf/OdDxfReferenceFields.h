#pragma once

class OdDbEntity;
class OdDxfFields;
class OdDxfReadContext;

// The class data of the entities that refer to other objects: INSERT (and its row-and-column
// form), ACAD_TABLE, VIEWPORT, IMAGE and WIPEOUT.
struct OdDxfReferenceFields {
    static void insert(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void table(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void viewport(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    // IMAGE and WIPEOUT.
    static void image(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
};
