#pragma once

#include "foundation/KvAllocationRegion.h"

#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgHandleSet.h"
#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgObjectMap.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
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

    // objectsRead, when given, is called once every object is read, before the linking.
    void read(const std::function<void()>& objectsRead = {});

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
    };

    // Checks the frame of every object the map lists (its sizes, and its check value) and makes
    // the objects whose frame is sound the file objects of the context, before any object is read.
    void frameObjects();
    // The frame of the object at the entry; false with a log line when it is damaged (check: its
    // check value is compared too).
    bool frameAt(const OdDwgObjectMap::Entry& entry, Frame& frame, bool check);

public:
    // What the check of a frame found (the text of the damage for a damaged one).
    struct FrameCheck {
        enum Kind { kSound, kDamaged, kCheckValueFails } kind = kSound;
        std::string text;
    };

private:
    // The check of frameAt on the given data, without its log lines (it may run beside the read).
    static FrameCheck checkFrame(const OdDwgObjectData& objects, OdDb::DwgVersion version,
        const OdDwgObjectMap::Entry& entry, Frame& frame, bool check);
    // The log lines of a frame found damaged; true for a sound one.
    bool reportFrame(const OdDwgObjectMap::Entry& entry, const FrameCheck& result);
    // Hands the handle and the map entry of each file object to visit, in the map's order.
    void forEachFileObject(const std::function<void(const OdDwgObjectMap::Entry&)>& visit);
    // Reads the object of a frame into the database. An entity is made in the region of the objects
    // a reader of the database lets go first: `region` holds that region's scope from one entity
    // to the next and lets it go for an object that is no entity (so that consecutive entities
    // do not set the region up each).
    bool readObject(const Frame& frame, std::string* check, std::optional<KvAllocationRegion::Scope>& region);
    const OdDwgObjectType* typeOf(int type, bool& isEntity, const std::string** dxfName) const;
    void readCommon(OdDwgObjectIn& in);
    void readEed(OdDwgObjectIn& in);
    void readOpaque(OdDwgObjectIn& in, OdDbObject* object, const OdDwgObjectType* type, const std::string* dxfName);
    void addToDatabase(OdDwgObjectIn& in, OdDbObject* object);

    void linkTables();
    void linkBlocks();
    void linkSequences();
    void linkDictionaries();
    void applyExtendedData();
    void applyBookColors();
    // The links an object read gave beyond its owner and its neighbours; empty links for one
    // that gave none.
    const OdDwgLinks& linksOf(OdUInt64 handle) const;
    // The links of a handle, or null for one whose object gave none.
    const OdDwgLinks* findLinks(OdUInt64 handle) const;
    // Keeps the links of an object until the linking (those given again replace the first).
    void keepLinks(OdUInt64 handle, OdDwgLinks& links);

    // Whether the object of a handle was read into the database.
    bool wasRead(OdUInt64 handle) const;
    // (The list is the links' own or the reader's, valid until the next chain.)
    const std::vector<OdUInt64>& chain(const OdDwgLinks& links, std::size_t limit);

    OdDwgReadContext& m_ctx;
    const OdDwgFile& m_file;
    const OdDwgHeaderReader& m_header;
    // The links of the objects that name more than their owner (tables, blocks, BLOCK entities,
    // entities with sub-entities, dictionaries) with their handles, in the order they were read
    // (the linking walks them in that order), and where each handle's links are. The owner of
    // every object is its owner in the database. (Kept in small pieces: the memory they free at the
    // read's end serves the objects made after it.)
    std::deque<std::pair<OdUInt64, OdDwgLinks>> m_links;
    // Where the links of a handle are (their place plus one, zero for none): an array by handle for
    // the handles of a nearly dense file, a map for those beyond it.
    std::vector<std::uint32_t> m_linkAtDense;
    std::unordered_map<OdUInt64, std::uint32_t> m_linkAt;
    // Files before 2004 chain the entities of a block: the entities whose next entity is the one of
    // the next handle, and the next entity of the others.
    OdDwgHandleSet m_nextIsFollowing;
    std::unordered_map<OdUInt64, OdUInt64> m_next;
    // The entities read that a block may take among its own (all but vertices, attributes, SEQENDs
    // and face records, which belong to their polyline or reference).
    OdDwgHandleSet m_blockEntities;
    std::vector<std::pair<const OdRxClass*, bool>> m_blockEntityClasses;
    // Whether a block takes the entity among its own.
    static bool isBlockEntity(const OdDbEntity* entity);
    // The objects of the last chain walked.
    std::vector<OdUInt64> m_chained;
    // Sets for the walks of the linking, emptied after each.
    OdDwgHandleSet m_walked;
    // Extended data by object, in the order the objects were read.
    std::vector<std::pair<OdUInt64, std::vector<OdDwgEed>>> m_eed;
    // Book colours: the colour objects by handle, and the entities that name one.
    std::unordered_map<OdUInt64, OdDwgColor> m_colorObjects;
    std::vector<std::pair<OdUInt64, OdUInt64>> m_bookColored;
    // The type of each class of the file (by its number less 500), once looked up.
    mutable std::vector<std::pair<bool, const OdDwgObjectType*>> m_classTypes;
    std::size_t m_read = 0;
    OdUInt64 m_modelSpace = 0;
    OdUInt64 m_paperSpace = 0;
    OdDbObjectId m_byLayerLinetype;
    OdDbObjectId m_byBlockLinetype;
    OdDbObjectId m_continuousLinetype;
};
