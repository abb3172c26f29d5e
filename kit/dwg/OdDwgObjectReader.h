#pragma once

#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectMap.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class OdDwgHeaderReader;
class OdDwgReadContext;
struct OdDwgObjectType;

// Reads the objects of a DWG file into the database: every object the object map lists, each from
// its frame (size, type, check value) through the common data of objects and entities to the
// fields of its type; then links owners and owned objects (tables and records, blocks and their
// entities, polylines and vertices, references and attributes, dictionaries and entries) and
// applies extended data.
//
// A damaged object is skipped with one log line naming its handle and offset; references to it
// become null where they are read after the damage is known (objects whose frame is damaged are
// known before any object is read).
class OdDwgObjectReader {
public:
    OdDwgObjectReader(OdDwgReadContext& ctx, const OdDwgFile& file, const OdDwgHeaderReader& header);

    void read();

    // Counts for tests and logs (the skipped objects are counted by the context).
    std::size_t objectsRead() const { return m_read; }

    // Reads every object and reports the objects whose data or references were not read to
    // their end (a check of the field readers against real files); empty when all were.
    static std::vector<std::string> checkFieldOrder(OdDwgReadContext& ctx, const OdDwgFile& file);

private:
    struct Frame {
        OdUInt64 handle = 0;
        std::size_t offset = 0; // of the size field, in the object data
        std::size_t start = 0; // of the object's bytes after the size fields
        std::uint32_t size = 0;
        OdUInt64 handleBits = 0; // the size of the references (files of 2010 and later)
        int type = 0;
    };

    void frameObjects(const std::vector<OdDwgObjectMap::Entry>& entries);
    bool readObject(const Frame& frame, std::string* check);
    const OdDwgObjectType* typeOf(int type, bool& isEntity, const std::string** dxfName) const;
    void readCommon(OdDwgObjectIn& in);
    void readEntityCommon(OdDwgObjectIn& in);
    void readEed(OdDwgObjectIn& in);
    void readOpaque(OdDwgObjectIn& in, OdDbObject* object, const OdDwgObjectType* type, const std::string* dxfName);
    void addToDatabase(OdDwgObjectIn& in, OdDbObject* object);

    void linkTables();
    void linkBlocks();
    void linkSequences();
    void linkDictionaries();
    void applyExtendedData();
    void applyBookColors();
    std::vector<OdUInt64> chain(const OdDwgLinks& links, std::size_t limit) const;

    OdDwgReadContext& m_ctx;
    const OdDwgFile& m_file;
    const OdDwgHeaderReader& m_header;
    std::vector<Frame> m_frames;
    std::unordered_map<OdUInt64, OdDwgLinks> m_links;
    std::unordered_map<OdUInt64, std::vector<OdDwgEed>> m_eed;
    // Book colours: the colour objects by handle, and the entities that name one.
    std::unordered_map<OdUInt64, OdDwgColor> m_colorObjects;
    std::vector<std::pair<OdUInt64, OdUInt64>> m_bookColored;
    std::size_t m_read = 0;
    OdUInt64 m_modelSpace = 0;
    OdUInt64 m_paperSpace = 0;
    OdDbObjectId m_byLayerLinetype;
    OdDbObjectId m_byBlockLinetype;
    OdDbObjectId m_continuousLinetype;
};
