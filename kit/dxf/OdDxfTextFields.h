#pragma once

#include <cstddef>

class OdDbEntity;
class OdDbMText;
class OdDxfFields;
class OdDxfReadContext;

// The class data of the text entities: TEXT, ATTDEF, ATTRIB, MTEXT, SHAPE and TOLERANCE.
struct OdDxfTextFields {
    static void text(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void attributeDefinition(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void attribute(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void mtext(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void shape(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
    static void tolerance(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);

    // The multiline text groups [begin, end) of an MTEXT record, or of the text embedded in a
    // multiline attribute.
    static void readMText(
        OdDxfReadContext& ctx, const OdDxfFields& f, OdDbMText* mtext, std::size_t begin, std::size_t end);
};
