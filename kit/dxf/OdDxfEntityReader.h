#pragma once

#include "kit/db/OdDbEntity.h"

#include <string>

class OdDxfFields;
class OdDxfReadContext;

// The entities of the BLOCKS and ENTITIES sections: which class a record makes, and its common
// entity data (layer, linetype, colour ...), class data and extended data. Classes the kit does
// not model are kept as opaque records with their group codes; proxy entities keep their class,
// graphics, data and references.
class OdDxfEntityReader {
public:
    explicit OdDxfEntityReader(OdDxfReadContext& context)
        : m_ctx(context)
    {
    }

    // The entity a record makes: its class by the record's name, and for POLYLINE, VERTEX, INSERT
    // and DIMENSION by its flags (a VERTEX by the kind of the polyline it belongs to, owner).
    OdDbEntityPtr create(const OdDxfFields& f, const OdDbEntity* owner) const;
    // Reads a record into its entity, which is in the database. A value the entity refuses is
    // left at its default, with one log line.
    void read(const OdDxfFields& f, OdDbEntity* entity);

    // Whether the class data of the records of that name uses the code of a common entity group
    // for a value of its own (multiline text 48 for its column width, viewports 348 for their
    // visual style); records the kit keeps as written claim every code.
    static bool classUsesCode(const std::string& name, int code);
    // True for records that belong to the entity before them: VERTEX, ATTRIB, SEQEND.
    static bool isSubentity(const std::string& name);
    // The paper-space flag (67) of a record.
    static bool inPaperSpace(const OdDxfFields& f);

private:
    void readCommon(const OdDxfFields& f, OdDbEntity* entity);
    void readOpaque(const OdDxfFields& f, OdDbEntity* entity);
    void readProxy(const OdDxfFields& f, OdDbEntity* entity);

    OdDxfReadContext& m_ctx;
    OdDbObjectId m_byLayer;
    OdDbObjectId m_layerZero;
    bool m_standardIds = false;
};
