#pragma once

#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgWriteContext.h"
#include "kit/runtime/OdTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class OdDbEntity;
class OdDbObject;
class OdRxClass;
class OdDwgObjectOut;
struct OdDwgWriterType;

// Writes the objects of a DWG file, the mirror of OdDwgObjectReader: every object the plan keeps
// and every record it makes (BLOCK, ENDBLK, SEQEND, APPID), each from the common data of objects
// and entities (handle, extended data, reactors, extension dictionary, owner, layer, linetype,
// colour ...) through the fields of its type, framed as the version frames objects (size, type,
// the sizes of its streams, check value). Objects are written in handle order.
//
// A value an object holds that the format cannot hold fails the whole write (OdError(eInvalidInput)
// naming the object) before any byte of the object is kept.
class OdDwgObjectWriter {
public:
    // One framed object (size, data, check value): its handle and its place in the object data.
    struct Entry {
        OdUInt64 handle = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    // The framed objects one after the other, and where each is.
    struct Objects {
        std::vector<std::uint8_t> bytes;
        std::vector<Entry> entries;
    };

    explicit OdDwgObjectWriter(OdDwgWriteContext& ctx);
    ~OdDwgObjectWriter();

    // Every object of the file, in handle order.
    Objects writeAll();

    // The handle of the opaque viewport entity header control of the file, when it keeps one (files
    // of 2000 and older name it in their header); 0 when not.
    OdUInt64 viewportEntityControl() const { return m_vxControl; }

private:
    void link(const OdDbEntity* parent, const std::vector<OdUInt64>& members);
    void writeObject(const OdDbObject* object, OdUInt64 handle, OdUInt64 owner);
    void writeCommon(OdDwgObjectOut& out, const OdDbObject* object, OdUInt64 owner, bool entity);
    void writeEntityCommon(OdDwgObjectOut& out, const OdDbEntity* entity, OdUInt64 owner);
    // The colour object of the entity's book colour, null for none.
    OdDbObjectId bookColorOf(const OdDbEntity* entity) const;
    // The reactors of an object that the file holds.
    void reactorsOf(const OdDbObject* object, std::vector<OdDbObjectId>& reactors) const;
    void writeEed(OdDwgObjectOut& out, const OdDbObject* object);
    int typeNumber(const OdDbObject* object, const OdDwgWriterType*& writer);
    void frame(OdDwgObjectOut& out, int type);

    OdDwgWriteContext& m_ctx;
    // Entities of files before 2004 chain to the previous and the next entity of their block or list.
    std::unordered_map<OdUInt64, std::pair<OdUInt64, OdUInt64>> m_links;
    OdUInt64 m_vxControl = 0;
    // The writer and type number of each kit class written (opaque records and proxies aside).
    std::unordered_map<const OdRxClass*, std::pair<const OdDwgWriterType*, int>> m_types;
    Objects m_objects;
    // Streams kept from object to object.
    std::unique_ptr<OdDwgObjectOut> m_out;
    OdDwgBitWriter m_body;
};
