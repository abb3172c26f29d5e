#pragma once

#include "kit/dwg/OdDwgBitReader.h"
#include "kit/db/OdDbEnums.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/runtime/OdTypes.h"

#include <map>
#include <string>

class OdDwgReadContext;

// How a field of the header variables section is stored (see OdDwgHeaderVars.h).
enum OdDwgHeaderVarKind {
    kB,
    kBS,
    kBL,
    kBLL,
    kBD,
    kRC,
    kRS,
    kRL,
    kTV,
    kH,
    kCMC,
    kBD3,
    kRD2,
    kDATE, // a date or a time span: two bit longs, days and milliseconds
    kHANDSEED, // the next free handle
    kFLAGS, // CELWEIGHT, ENDCAPS, JOINSTYLE, LWDISPLAY, XEDIT, EXTNAMES, PSTYLEMODE, OLESTARTUP
    kHPLOTSTYLE, // a reference present only when CEPSNTYPE is 3
};

// One field of the header variables section (a row of OdDwgHeaderVars.h).
struct OdDwgHeaderField {
    OdDb::DwgVersion from;
    OdDb::DwgVersion to;
    OdDwgHeaderVarKind kind;
    const char* name;
};
// The fields in the order of the file, for the reader and the writer alike.
extern const OdDwgHeaderField kOdDwgHeaderFields[];
extern const std::size_t kOdDwgHeaderFieldCount;

// Reads the header variables section into the database: every field in the version's order
// (OdDwgHeaderVars.h); the variables the database keeps are set by name after its defaults. The
// references the reader needs itself (tables, dictionaries, spaces) are kept by name ("*NAME").
class OdDwgHeaderReader {
public:
    void read(const OdDwgSlice& section, OdDwgReadContext& ctx);
    // Takes MEASUREMENT from the template section (the header variables do not hold it).
    void readTemplate(const OdDwgSlice& section, OdDb::DwgVersion version);
    // Sets the variables (run when every object is read, so that references resolve): first the
    // defaults of the drawing's measurement, then the file's values.
    void apply(OdDwgReadContext& ctx) const;
    // A reference the reader keeps ("*BLOCK_CONTROL" ...); 0 when the file has none.
    OdUInt64 handle(const std::string& name) const;

private:
    struct Value {
        OdDwgHeaderVarKind kind;
        std::string name;
        double real = 0;
        OdInt64 integer = 0;
        double x = 0, y = 0, z = 0;
        OdUInt64 ref = 0;
        std::string text; // UTF-8
        OdDwgColor color;
    };
    std::vector<Value> m_values;
    std::map<std::string, OdUInt64> m_handles;
    int m_measurement = 0;
};

// The line weight of a DWG line weight index (entities, layers, the header): the standard weights
// 0 to 23, then ByLayer (29), ByBlock (30) and the default weight (31); -1 (ByLayer) for others.
int odDwgLineWeight(unsigned index);
