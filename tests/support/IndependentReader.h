#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Written drawings read by other programs: DWG files by an independent DWG reader (an npm package
// that ./test.sh installs into the build folder), DXF files by ezdxf. Each answers what it finds in
// a file, counted by entity type, through the scripts of tests/tools/.
namespace kvtest {

struct EntityCounts {
    std::string file;
    // Whether the reader read the file; failure says why not.
    bool read = false;
    std::string failure;
    // The DWG reader's error bits (values below its critical errors); 0 for DXF files.
    int error = 0;
    std::map<std::string, int> counts;
    // Of those, the proxy entities, by the class they stand for.
    std::map<std::string, int> proxies;
    // Proxy entities with graphics the DWG reader found: it sizes their data short by the size of
    // their graphics, and reports a value out of its bounds (error bit 64) where that comes out
    // below zero.
    int proxiesWithGraphics = 0;
    // Spline edges of hatch boundaries with no fit data, of those the DWG reader gives.
    int splineEdgesWithoutFitData = 0;
    // Block reference attributes the DWG reader gives anywhere in the file, blocks' contents
    // included (not only those counted as ATTRIB in the layouts).
    int attributes = 0;
};

// "" when the independent DWG reader is installed, else the one line a test that needs it skips
// with.
std::string dwgReaderMissing();
// "" when Python with ezdxf is there, else the line to skip with.
std::string dxfReaderMissing();

// What the readers find in the files, in the order of the files; one run of the reader for all.
std::vector<EntityCounts> dwgCounts(const std::vector<std::string>& files);
std::vector<EntityCounts> dxfCounts(const std::vector<std::string>& files);
// By the file's extension (.dwg or .dxf), one run of each reader.
std::vector<EntityCounts> entityCounts(const std::vector<std::string>& files);

// The DWG reader's error bits in a written DWG file (since2010: of 2010 or later) that are its own,
// not the writer's: its error bit 64 (a value out of its bounds) where the file holds what sets it
// off. It sizes the data of a proxy entity with graphics short by the size of its graphics, so a
// proxy whose data is shorter than its graphics (one standing in for an entity the file cannot hold
// has none) gets a size below zero. In files of 2010 and later it reads one byte more after an
// attribute's lock-position flag than the record holds (an attribute has one version byte, an
// attribute definition two; its own issue tracker confirms this on the authoring program's files),
// and loses the attribute's text style (the writer keeps the record as the format has it). In files
// of 2010 and later it stops reading a hatch at a spline edge with no fit data: it reads more of
// the edge than the record holds (the count of fit points is zero, and nothing of the fit data
// follows it, as the authoring program writes such an edge).
int dwgReaderOwnErrors(const EntityCounts& written, bool since2010);

// An entity type a target cannot carry yet, and what will let it: the issue or branch whose work
// removes the row. A target is a file kind and version ("DWG AC1015", "DXF AC1032") or a road of
// the converter ("kvconvert DWG", "kvconvert DXF", "kvweb DWG"); "*" in a row stands for every
// target.
struct NotCarried {
    const char* type;
    const char* target;
    const char* until;
};
const std::vector<NotCarried>& notCarried();

// Compares what a reader found in a written file with what one found in its source: "" when the
// written file was read with no error of its own (none the source did not have) and every type
// counts the same (entities a road carries as another kind counted under that kind), less the types
// the target may not carry (where the reader left out classes of
// the source it does not handle, the written file may show more, and proxies of a class it did not
// show in the source); otherwise the differences. With
// `types`, only those types are compared (source and written file read by different programs).
std::string compareCounts(const EntityCounts& source, const EntityCounts& written, const std::string& target,
    const std::set<std::string>* types = nullptr);

// What ezdxf reads of every entity of a DXF file (each block's, model and paper spaces included,
// and the attributes of block references), by handle: type, layer, colour index (256 by layer),
// true colour (-1 for none), linetype (upper case, "BYLAYER" when none is given) and lineweight
// (-1 by layer).
// A class ezdxf keeps as bare tags gives none of these but its type (known false).
struct EntityView {
    std::string type;
    bool known = true;
    std::string layer;
    int color = 256;
    long long trueColor = -1;
    std::string linetype;
    int lineWeight = -1;
};
struct DxfCensus {
    std::string file;
    bool read = false;
    // False for a file of release 12 or older without handles: ezdxf numbers its entities itself.
    bool handles = true;
    std::string failure;
    std::map<std::string, EntityView> entities;
};
// One run of ezdxf for all the files, in their order.
std::vector<DxfCensus> dxfCensus(const std::vector<std::string>& files);

// The types a reader reported in any of the files.
std::set<std::string> typesFound(const std::vector<EntityCounts>& counts);

} // namespace kvtest
