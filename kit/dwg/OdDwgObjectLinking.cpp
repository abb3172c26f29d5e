// Linking the objects of a DWG file once every object is read: tables and their records, blocks and
// their entities, polylines and references with their vertices and attributes, dictionaries and
// their entries; then the extended data, whose applications are records read anywhere in the file.
#include "kit/db/OdCmTransparency.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbVertex.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectReader.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cstring>
#include <cwctype>
#include <string>
#include <unordered_set>

namespace {

// Pairs the name under which the header gives a table's control object with the database's kind
// for that table.
struct TableLink {
    const char* control;
    OdDbDatabase::TableKind kind;
};

// Makes an empty table of the given kind for linkTables, when the file has none. The default
// branch serves the dimension styles, so a kind added without its own case would come out as a
// dimension style table.
OdDbObjectPtr MakeTable(OdDbDatabase::TableKind kind)
{
    switch (kind) {
    case OdDbDatabase::kBlockTable:
        return OdDbObjectPtr(OdDbBlockTable::createObject().get());
    case OdDbDatabase::kLayerTable:
        return OdDbObjectPtr(OdDbLayerTable::createObject().get());
    case OdDbDatabase::kTextStyleTable:
        return OdDbObjectPtr(OdDbTextStyleTable::createObject().get());
    case OdDbDatabase::kLinetypeTable:
        return OdDbObjectPtr(OdDbLinetypeTable::createObject().get());
    case OdDbDatabase::kViewTable:
        return OdDbObjectPtr(OdDbViewTable::createObject().get());
    case OdDbDatabase::kUCSTable:
        return OdDbObjectPtr(OdDbUCSTable::createObject().get());
    case OdDbDatabase::kViewportTable:
        return OdDbObjectPtr(OdDbViewportTable::createObject().get());
    case OdDbDatabase::kRegAppTable:
        return OdDbObjectPtr(OdDbRegAppTable::createObject().get());
    default:
        return OdDbObjectPtr(OdDbDimStyleTable::createObject().get());
    }
}

// The names are the keys passed to the header's handle lookup, and linkTables handles the tables
// in this order.
constexpr TableLink kTableLinks[] = {
    { "BLOCK_CONTROL", OdDbDatabase::kBlockTable },
    { "LAYER_CONTROL", OdDbDatabase::kLayerTable },
    { "STYLE_CONTROL", OdDbDatabase::kTextStyleTable },
    { "LTYPE_CONTROL", OdDbDatabase::kLinetypeTable },
    { "VIEW_CONTROL", OdDbDatabase::kViewTable },
    { "UCS_CONTROL", OdDbDatabase::kUCSTable },
    { "VPORT_CONTROL", OdDbDatabase::kViewportTable },
    { "APPID_CONTROL", OdDbDatabase::kRegAppTable },
    { "DIMSTYLE_CONTROL", OdDbDatabase::kDimStyleTable },
};

// One item of extended data as stored after its application.
OdResBufPtr EedItem(OdDwgBitReader& r, OdDwgReadContext& ctx)
{
    // The stored code is the group code less 1000. Items follow each other without a length
    // between them, so each case must consume exactly its own bytes, or the items after it are
    // read from the wrong place.
    const unsigned code = r.rc();
    OdResBufPtr rb;
    switch (code) {
    case 0: {
        rb = OdResBuf::newRb(1000);
        // From vAC21 on, a 16-bit length precedes the text. Before that, the length is one byte
        // and a two-byte code page follows, which is read past so that the next read starts at the
        // characters.
        if (ctx.version() >= OdDb::vAC21) {
            rb->setString(OdDwgReadContext::text(r, static_cast<OdUInt16>(r.rs())));
        } else {
            const unsigned length = r.rc();
            r.rs(); // code page
            std::string text(length, '\0');
            r.bytes(text.data(), length);
            rb->setString(ctx.text(text));
        }
        break;
    }
    case 2:
        rb = OdResBuf::newRb(1002);
        // Zero opens a group; any other value closes one.
        rb->setString(r.rc() == 0 ? OdString(L"{") : OdString(L"}"));
        break;
    case 3: {
        rb = OdResBuf::newRb(1003);
        std::uint8_t raw[8];
        r.bytes(raw, 8);
        OdUInt64 h = 0;
        // The handle is stored with its highest byte first: six zero bytes, then 01 and 2F, give
        // 0x12F.
        for (int i = 0; i < 8; ++i) {
            h = (h << 8) | raw[i];
        }
        // A layer by its record: the name is taken when the record is known.
        OdDbObjectPtr layer = ctx.idOf(h).openObject();
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(layer.get());
        // A handle that leads to no layer record gives an empty name, so the item keeps its place
        // among the others.
        rb->setString(record.isNull() ? OdString() : record->getName());
        break;
    }
    case 4: {
        rb = OdResBuf::newRb(1004);
        // The length is a single byte, so one chunk holds at most 255 bytes; zero gives an empty
        // chunk.
        const unsigned length = r.rc();
        OdBinaryData chunk;
        chunk.resize(length);
        r.bytes(chunk.data(), length);
        rb->setBinaryChunk(chunk);
        break;
    }
    case 5: {
        rb = OdResBuf::newRb(1005);
        std::uint8_t raw[8];
        r.bytes(raw, 8);
        OdUInt64 h = 0;
        for (int i = 0; i < 8; ++i) {
            h = (h << 8) | raw[i];
        }
        // The handle is kept as a value and not looked up, so it need not name an object that was
        // read.
        rb->setHandle(OdDbHandle(h));
        break;
    }
    case 10:
    case 11:
    case 12:
    case 13: {
        // Code 11 becomes group 1011; the four codes share the layout of three doubles.
        rb = OdResBuf::newRb(static_cast<int>(1000 + code));
        rb->setPoint3d(r.rd3());
        break;
    }
    case 40:
    case 41:
    case 42:
        rb = OdResBuf::newRb(static_cast<int>(1000 + code));
        rb->setDouble(r.rd());
        break;
    case 70:
        rb = OdResBuf::newRb(1070);
        rb->setInt64(r.rs());
        break;
    case 71:
        rb = OdResBuf::newRb(1071);
        rb->setInt64(r.rl());
        break;
    default:
        // The length of an unknown item cannot be told, so the reader could not find the item
        // after it.
        r.fail("extended data of an unknown kind");
    }
    return rb;
}

// The linking looks at objects in the order of the lists, which is seldom the order they lie in
// memory: the object some steps ahead is asked for early.
constexpr std::size_t kAhead = 8;

// A hint to the processor alone: it reads the stub's pointer without opening the object, and a
// null stub or object is passed over. The linking gives the same result without it.
void Prefetch(const OdDbObjectId& id)
{
    const OdDbStub* stub = id;
    if (stub != nullptr && stub->object != nullptr) {
        __builtin_prefetch(stub->object);
    }
}

} // namespace

// For each table it finds or makes the table object, registers it with the database, then adds the
// records its control object lists. The named objects dictionary is registered last.
void OdDwgObjectReader::linkTables()
{
    OdDbDatabase& db = m_ctx.db();
    for (const TableLink& t : kTableLinks) {
        const OdUInt64 control = m_header.handle(t.control);
        const OdDbObjectId id = m_ctx.idOf(control);
        // The cast gives null both when the control object is absent and when its handle leads to
        // something other than a symbol table; both cases are repaired alike.
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(id.openObject(OdDb::kForWrite).get());
        if (table.isNull()) {
            m_ctx.warn(KvLoss::kFlawsRepaired, "the %s table is missing; it is made empty", t.control);
            table = OdDbSymbolTable::cast(MakeTable(t.kind).get());
            if (table.isNull()) {
                continue;
            }
            // The new table goes into the database before its id is asked for below.
            db.addOdDbObject(table);
        }
        db.setWellKnownId(t.kind, table->objectId());
        const OdDwgLinks* controlLinks = findLinks(control);
        // A control object without links leaves its table registered, with no records added from
        // the file.
        if (controlLinks == nullptr) {
            continue;
        }
        unsigned index = 0;
        // Handles already added to this table, so that one listed twice is added once.
        std::unordered_set<OdUInt64> added;
        for (OdUInt64 h : controlLinks->owned) {
            OdDbSymbolTableRecordPtr record
                = OdDbSymbolTableRecord::cast(m_ctx.idOf(h).openObject(OdDb::kForWrite).get());
            // Counted before any test can skip the handle, so it is the place in the stored list,
            // starting at 0: the third handle has position 2 even when the first one is no usable
            // record.
            const unsigned position = index++;
            // Leaves out handles that lead to nothing and records of another table's class.
            if (record.isNull() || !record->isKindOf(table->recordClass())) {
                continue;
            }
            // Anonymous block records are stored without their number ("*D"), which the name of
            // their BLOCK entity gives ("*D15"); without that entity a block is numbered by its
            // place in the table. The spaces keep their names.
            if (t.kind == OdDbDatabase::kBlockTable && h != m_modelSpace && h != m_paperSpace) {
                const OdString name = record->getName();
                // A last character that is a digit means the name is already complete: "*D" is
                // completed below, "*D15" is left alone.
                if (name.getLength() >= 2 && name.c_str()[0] == L'*' && !iswdigit(name.c_str()[name.getLength() - 1])) {
                    const OdDwgLinks* own = findLinks(h);
                    const OdDwgLinks* begin = own == nullptr ? nullptr : findLinks(own->blockBegin);
                    const OdString whole = begin == nullptr ? OdString() : begin->blockName;
                    // The BLOCK entity's name is believed if it extends the record's own name,
                    // whatever the case, and ends in a digit. For "*D", the name "*D15" is taken;
                    // "*U3" is refused, and at position 7 the block becomes "*D7".
                    const bool numbered = whole.getLength() > name.getLength()
                        && whole.left(name.getLength()).iCompare(name) == 0
                        && iswdigit(whole.c_str()[whole.getLength() - 1]);
                    record->setName(numbered ? whole : name + OdString(std::to_string(position).c_str(), CP_ASCII));
                }
            }
            // A record that names another owner stays out of this table, while one without an
            // owner is accepted. The handle is entered in the set if the owner test lets it
            // through, because the second half is not evaluated otherwise.
            if ((!record->ownerId().isNull() && record->ownerId() != table->objectId()) || !added.insert(h).second) {
                continue;
            }
            // A record the table refuses costs one warning, and the rest of the list is still
            // added.
            try {
                table->add(record);
            } catch (const OdError& e) {
                m_ctx.warn(KvLoss::kOwnersLost, "record %llX is not added to its table (%s)",
                    static_cast<unsigned long long>(h), OdDwgReadContext::utf8(e.description()).c_str());
            }
        }
    }
    const OdDbObjectId named = m_ctx.idOf(m_header.handle("NAMED_OBJECTS"));
    // Registered after checking that the handle leads to a dictionary; otherwise the database's
    // own entry is left as it is.
    if (!named.isNull() && OdDbDictionary::cast(named.openObject().get()).get() != nullptr) {
        db.setWellKnownId(OdDbDatabase::kNamedObjectsDictionary, named);
    }
}

// Expects a non-null entity. Face records are excluded along with the vertices, since they too
// belong to a parent entity.
bool OdDwgObjectReader::isBlockEntity(const OdDbEntity* entity)
{
    // Vertices, attributes and SEQENDs belong to their polyline or reference.
    return !entity->isKindOf(OdDbVertex::desc()) && !entity->isKindOf(OdDbAttribute::desc())
        && !entity->isKindOf(OdDbSequenceEnd::desc()) && !entity->isKindOf(OdDbFaceRecord::desc());
}

void OdDwgObjectReader::linkBlocks()
{
    const std::size_t limit = m_read;
    // Each block takes the entities its list names, then the entities it owns that the list misses,
    // in file order. The entities a block takes from its list, and those it owns and lists, are
    // marked, so that the walk over the file's objects after the lists adds only the missed ones.
    OdDwgHandleSet listed;
    listed.reserveLike(m_ctx.fileObjects());
    // (The entities a block takes are known by handle since they were read.)
    auto append = [this](OdDbBlockTableRecord* block, OdDbEntity* entity, OdUInt64 h) {
        // Being on a block's list is not enough: an entity whose handle is not in m_blockEntities
        // is silently left out, in both passes.
        if (m_blockEntities.contains(h)) {
            block->appendOdDbEntity(entity);
        }
    };
    for (const auto& [handle, links] : m_links) {
        OdDbBlockTableRecordPtr block
            = OdDbBlockTableRecord::cast(m_ctx.idOf(handle).openObject(OdDb::kForWrite).get());
        // m_links holds the links of objects of many kinds; this keeps the block records and
        // passes over the rest.
        if (block.isNull()) {
            continue;
        }
        const OdDbObjectId begin = m_ctx.idOf(links.blockBegin);
        const OdDbObjectId end = m_ctx.idOf(links.blockEnd);
        // A null id is not set, so a block whose BLOCK or ENDBLK cannot be found keeps the value
        // it had.
        if (!begin.isNull()) {
            block->setBlockBeginId(begin);
        }
        if (!end.isNull()) {
            block->setBlockEndId(end);
        }
        const std::vector<OdUInt64>& members = chain(links, limit);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const OdUInt64 h = members[i];
            // The bound keeps the index inside the list: with 10 members, the steps at 0 and 1
            // prefetch members 8 and 9, and later steps prefetch nothing.
            if (i + kAhead < members.size()) {
                Prefetch(m_ctx.idOf(members[i + kAhead]));
            }
            // A nonzero handle the file does not contain is reported as a dropped reference. Zero
            // means no reference and is not reported.
            if (h != 0 && !m_ctx.isFileObject(h)) {
                m_ctx.dropReference(handle, h);
                continue;
            }
            OdDbObjectPtr object = m_ctx.idOf(h).openObject(OdDb::kForWrite);
            // Marked before the tests below, so an owned object that is then passed over, such as
            // the BLOCK entity, is not examined again in the second pass.
            if (!object.isNull() && object->ownerId() == block->objectId()) {
                listed.insert(h);
            }
            OdDbEntityPtr entity = OdDbEntity::cast(object.get());
            // The BLOCK and ENDBLK were attached through their ids above and are not members of
            // the block.
            if (entity.isNull() || h == links.blockBegin || h == links.blockEnd) {
                continue;
            }
            // An entity that names another owner is not marked here, so the second pass can still
            // give it to that owner. One without an owner goes to the block that lists it.
            if (!entity->ownerId().isNull() && entity->ownerId() != block->objectId()) {
                continue;
            }
            listed.insert(h);
            append(block.get(), entity.get(), h);
        }
    }
    // Starts after every block has worked through its list. Missed entities therefore land behind
    // the listed ones, and an entity listed by a later block is not taken for a missed one.
    forEachFileObject([&](const OdDwgObjectMap::Entry& e) {
        // Only entities a block takes are appended: the others are not looked at.
        if (listed.contains(e.handle) || !m_blockEntities.contains(e.handle)) {
            return;
        }
        // Opened for reading while the tests run; the entity and its block are opened for writing
        // once they have passed.
        OdDbObjectPtr object = m_ctx.idOf(e.handle).openObject();
        if (object.isNull()) {
            return;
        }
        const OdDbObjectId owner = object->ownerId();
        // An entity owned by something other than a block record, such as a polyline, is not
        // placed in a block here.
        if (owner.isNull() || OdDbBlockTableRecord::cast(owner.openObject().get()).isNull()) {
            return;
        }
        // The owner's links are needed to recognise its BLOCK and ENDBLK, which the block's list
        // need not name.
        const OdDwgLinks& links = linksOf(owner.getHandle().value());
        if (e.handle == links.blockBegin || e.handle == links.blockEnd) {
            return;
        }
        OdDbEntityPtr entity = OdDbEntity::cast(m_ctx.idOf(e.handle).openObject(OdDb::kForWrite).get());
        if (entity.isNull()) {
            return;
        }
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite).get());
        append(block.get(), entity.get(), e.handle);
    });
}

// Hands each parent entity its sub-entities in the order of its chain or list, then its SEQEND.
void OdDwgObjectReader::linkSequences()
{
    const std::size_t limit = m_read;
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        const auto& [handle, links] = m_links[i];
        if (i + kAhead < m_links.size()) {
            Prefetch(m_ctx.idOf(m_links[i + kAhead].first));
        }
        // Links of tables, block records and dictionaries end here, as these are not entities.
        OdDbEntityPtr parent = OdDbEntity::cast(m_ctx.idOf(handle).openObject(OdDb::kForWrite).get());
        if (parent.isNull()) {
            continue;
        }
        // Most entities own nothing, and this saves them the walk over a chain.
        if (links.sequenceEnd == 0 && links.first == 0 && links.owned.empty()) {
            continue;
        }
        for (OdUInt64 h : chain(links, limit)) {
            if (h != 0 && !m_ctx.isFileObject(h)) {
                m_ctx.dropReference(handle, h);
                continue;
            }
            OdDbEntityPtr child = OdDbEntity::cast(m_ctx.idOf(h).openObject(OdDb::kForWrite).get());
            // The child must name this parent as its owner. Unlike in linkBlocks, a child without
            // an owner is refused, so a list alone cannot claim it.
            if (child.isNull() || child->ownerId() != parent->objectId()) {
                continue;
            }
            try {
                // A child the parent refuses is reported, and the following ones are still
                // appended, so the sequence goes on without it.
                odDbAppendSubentity(parent, child);
            } catch (const OdError& e) {
                m_ctx.warn(KvLoss::kOwnersLost, "object %llX is not added to %llX (%s)",
                    static_cast<unsigned long long>(h), static_cast<unsigned long long>(handle),
                    OdDwgReadContext::utf8(e.description()).c_str());
            }
        }
        // A missing SEQEND is reported here; the cast below then gives null, and the parent is
        // left without one from the file.
        if (links.sequenceEnd != 0 && !m_ctx.isFileObject(links.sequenceEnd)) {
            m_ctx.dropReference(handle, links.sequenceEnd);
        }
        OdDbSequenceEndPtr end = OdDbSequenceEnd::cast(m_ctx.idOf(links.sequenceEnd).openObject(OdDb::kForWrite).get());
        if (!end.isNull() && end->ownerId() == parent->objectId()) {
            odDbSetSequenceEnd(parent, end);
        }
    }
}

// Fills each dictionary with its stored entries. An entry that cannot be used is dropped with a
// warning, and the others stay.
void OdDwgObjectReader::linkDictionaries()
{
    for (const auto& [handle, links] : m_links) {
        if (links.entries.empty()) {
            continue;
        }
        // Opened by the handle the links were stored under; links with entries whose object is not
        // a dictionary are passed over.
        OdDbDictionaryPtr dictionary = OdDbDictionary::cast(m_ctx.idOf(handle).openObject(OdDb::kForWrite).get());
        if (dictionary.isNull()) {
            continue;
        }
        for (const auto& entry : links.entries) {
            OdDbObjectPtr object = m_ctx.idOf(entry.second).openObject(OdDb::kForWrite, true);
            if (object.isNull()) {
                m_ctx.warn(KvLoss::kEntriesDropped,
                    "dictionary %llX: entry \"%s\" names handle %llX, which no object read has; it is dropped",
                    static_cast<unsigned long long>(handle), OdDwgReadContext::utf8(entry.first).c_str(),
                    static_cast<unsigned long long>(entry.second));
                continue;
            }
            // The first entry of a name wins. Of two entries "A", the second is dropped here and
            // cannot replace the object the first one set.
            if (entry.first.isEmpty() || dictionary->has(entry.first)) {
                m_ctx.warn(KvLoss::kEntriesDropped, "dictionary %llX: entry \"%s\" is empty or repeated; it is dropped",
                    static_cast<unsigned long long>(handle), OdDwgReadContext::utf8(entry.first).c_str());
                continue;
            }
            try {
                dictionary->setAtKeepingOwner(entry.first, object.get());
            } catch (const OdError& e) {
                m_ctx.warn(KvLoss::kEntriesDropped, "dictionary %llX: entry \"%s\" dropped (%s)",
                    static_cast<unsigned long long>(handle), OdDwgReadContext::utf8(entry.first).c_str(),
                    OdDwgReadContext::utf8(e.description()).c_str());
            }
        }
    }
}

// Builds one chain of result buffers per object, with each application's name in front of its
// items, and sets it in one call. Layers and text styles then get some properties from the data
// just set.
void OdDwgObjectReader::applyExtendedData()
{
    for (const auto& [handle, eed] : m_eed) {
        OdDbObjectPtr object = m_ctx.idOf(handle).openObject(OdDb::kForWrite, true);
        if (object.isNull()) {
            continue;
        }
        OdResBufPtr head;
        OdResBufPtr tail;
        // Remembering the tail spares a walk along the chain for each item; the first buffer also
        // becomes the head.
        auto append = [&head, &tail](const OdResBufPtr& rb) {
            if (tail.isNull()) {
                head = rb;
            } else {
                tail->setNext(rb);
            }
            tail = rb;
        };
        for (const OdDwgEed& e : eed) {
            // The application is stored as the handle of its record, whose name the 1001 item
            // needs. Without that record just this application's data is lost.
            OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::cast(m_ctx.idOf(e.application).openObject().get());
            if (app.isNull()) {
                m_ctx.warn(KvLoss::kExtendedDataDropped,
                    "object %llX: extended data of application %llX, which no record names, is dropped",
                    static_cast<unsigned long long>(handle), static_cast<unsigned long long>(e.application));
                continue;
            }
            OdResBufPtr name = OdResBuf::newRb(1001);
            name->setString(app->getName());
            // Items are collected apart from the chain, so that damage halfway through drops the
            // application whole and leaves no name or partial list behind.
            std::vector<OdResBufPtr> items;
            try {
                OdDwgBitReader r(e.bytes.data(), e.bytes.size(), m_ctx.version());
                // An item begins with a code of one byte, so fewer than 8 bits cannot hold
                // another.
                while (r.bitsLeft() >= 8) {
                    items.push_back(EedItem(r, m_ctx));
                }
            } catch (const OdDwgDamage& d) {
                m_ctx.warn(KvLoss::kExtendedDataDropped, "object %llX: extended data of \"%s\" is dropped: %s",
                    static_cast<unsigned long long>(handle), OdDwgReadContext::utf8(app->getName()).c_str(),
                    d.text.c_str());
                continue;
            }
            // The name must precede its items, because a 1001 item starts the data of an
            // application.
            append(name);
            for (const OdResBufPtr& rb : items) {
                append(rb);
            }
        }
        // With no application left there is nothing to set, and the object is not touched.
        if (head.isNull()) {
            continue;
        }
        try {
            object->setXData(head.get());
        } catch (const OdError& e) {
            m_ctx.warn(KvLoss::kExtendedDataDropped, "object %llX: extended data dropped (%s)",
                static_cast<unsigned long long>(handle), OdDwgReadContext::utf8(e.description()).c_str());
            // The properties below are read back from the object's extended data, so they are
            // skipped when that data was refused.
            continue;
        }
        // Properties the drawing program keeps in extended data.
        if (OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(object).get()) {
            OdResBufPtr t = layer->xData(L"AcCmTransparency");
            for (OdResBuf* rb = t.get(); rb != nullptr; rb = rb->next().get()) {
                // The first 1071 item is used and the search stops there; a layer without one
                // keeps its transparency. The cast keeps the bit pattern when the stored value is
                // negative.
                if (rb->restype() == 1071) {
                    OdCmTransparency transparency;
                    transparency.serializeIn(static_cast<OdUInt32>(rb->getInt32()));
                    layer->setTransparency(transparency);
                    break;
                }
            }
            OdResBufPtr d = layer->xData(L"AcAecLayerStandard");
            int strings = 0;
            for (OdResBuf* rb = d.get(); rb != nullptr; rb = rb->next().get()) {
                // The description is the second string: after "A" and "B", the layer gets "B".
                // With a single string the description is left alone. The counter goes up on
                // strings alone, so items of other kinds between them do not matter.
                if (rb->restype() == 1000 && ++strings == 2) {
                    layer->setDescription(rb->getString());
                    break;
                }
            }
        } else if (OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(object).get()) {
            OdResBufPtr a = style->xData(L"ACAD");
            const OdResBuf* face = nullptr;
            OdUInt32 bits = 0;
            for (OdResBuf* rb = a.get(); rb != nullptr; rb = rb->next().get()) {
                // The first string is kept as the font's face, and later strings are ignored. Of
                // several 1071 items the last one counts, and it may stand before or after the
                // string.
                if (rb->restype() == 1000 && face == nullptr) {
                    face = rb;
                } else if (rb->restype() == 1071) {
                    bits = static_cast<OdUInt32>(rb->getInt32());
                }
            }
            // Without a face the flags alone change nothing. With one, bits of 0x02000022 pass
            // true, false, 0 and 34 after the name: two single flags, then the second-lowest byte
            // and the lowest.
            if (face != nullptr) {
                style->setFont(face->getString(), (bits & 0x2000000) != 0, (bits & 0x1000000) != 0,
                    static_cast<int>((bits >> 8) & 0xFF), static_cast<int>(bits & 0xFF));
            }
        }
    }
}
