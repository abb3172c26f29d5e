#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdSmartPtr.h"

class OdDbObject;
class OdDxfFields;
class OdDxfReadContext;

// The OBJECTS section: dictionaries (their entries are linked when every object exists), extended
// records, groups, layouts and page setups, multiline styles, image definitions, draw order
// tables, spatial filters, wipeout and raster image settings, place holders and proxy objects.
// Objects of classes the kit does not model are kept as opaque objects with their group codes.
// The first dictionary without owner is the named-objects dictionary.
class OdDxfObjectReader {
public:
    explicit OdDxfObjectReader(OdDxfReadContext& context)
        : m_ctx(context)
    {
    }

    void read(const OdDxfFields& f);

private:
    struct Kind {
        const char* name;
        OdSmartPtr<OdDbObject> (*make)();
        // The object's data from the record's groups.
        void (OdDxfObjectReader::*read)(const OdDxfFields& f, OdDbObject* object);
    };
    static const Kind kKinds[];

    void readDictionary(const OdDxfFields& f, OdDbObject* object);
    void readXrecord(const OdDxfFields& f, OdDbObject* object);
    void readGroup(const OdDxfFields& f, OdDbObject* object);
    void readPlotSettings(const OdDxfFields& f, OdDbObject* object, std::size_t end);
    void readPageSetup(const OdDxfFields& f, OdDbObject* object);
    void readLayout(const OdDxfFields& f, OdDbObject* object);
    void readMlineStyle(const OdDxfFields& f, OdDbObject* object);
    void readImageDef(const OdDxfFields& f, OdDbObject* object);
    void readSortents(const OdDxfFields& f, OdDbObject* object);
    void readSpatialFilter(const OdDxfFields& f, OdDbObject* object);
    void readWipeoutVariables(const OdDxfFields& f, OdDbObject* object);
    void readRasterVariables(const OdDxfFields& f, OdDbObject* object);
    void readColor(const OdDxfFields& f, OdDbObject* object);
    void readProxy(const OdDxfFields& f, OdDbObject* object);
    void readOpaque(const OdDxfFields& f, OdDbObject* object);

    OdDxfReadContext& m_ctx;
};
