#include "kit/dxf/OdDxfReader.h"

#include "foundation/KvAllocationRegion.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDb3dPolylineVertex.h"
#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbFaceRecord.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyFaceMeshVertex.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbPolygonMeshVertex.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/dxf/OdDxfDrawingCompletion.h"
#include "kit/dxf/OdDxfEntityReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfFileType.h"
#include "kit/dxf/OdDxfHeaderReader.h"
#include "kit/dxf/OdDxfObjectReader.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/dxf/OdDxfRecord.h"
#include "kit/dxf/OdDxfTableReader.h"
#include "kit/dxf/OdDxfTokenizer.h"
#include "kit/dxf/OdDxfWriter.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStreamBuf.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

namespace {

std::string_view TrimmedView(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    return t;
}

std::string Trimmed(std::string_view t)
{
    return std::string(TrimmedView(t));
}

// Enters every handle the file gives an object (the first group 5 of each record of the sections
// that hold objects; 105 for dimension styles) before anything is read, so that references resolve
// wherever their object comes, and fresh handles never take one of the file's. Errors are left to
// the reading pass.
void EnterHandles(OdDbDatabase& db, const char* data, std::size_t size, OdDxfFileType type)
{
    OdDxfTokenizer tokens(data, size, type, OdDxfTokenizer::Values::kStringsOnly);
    // Records (code 0), names (2), handles (5, 105) and the start of extended data (1001): every
    // other group is passed over.
    OdDxfTokenizer::Codes wanted;
    for (const int code : { 2, 5, 105, 1001 }) {
        wanted.set(static_cast<std::size_t>(code));
    }
    OdDxfGroup g;
    bool sectionName = false;
    bool objectSection = false;
    bool inRecord = false;
    bool handleSeen = false;
    int handleCode = 5;
    // The group right after a SECTION record is read whatever its code: it names the section when
    // it is a group 2.
    while (sectionName ? tokens.next(g) : tokens.nextWanted(g, wanted)) {
        if (g.code == 0) {
            const std::string_view name = TrimmedView(g.text);
            if (name == "SECTION") {
                sectionName = true;
                objectSection = false;
                inRecord = false;
            } else if (name == "ENDSEC") {
                objectSection = false;
                inRecord = false;
            } else {
                inRecord = objectSection;
                handleSeen = false;
                handleCode = name == "DIMSTYLE" ? 105 : 5;
            }
            continue;
        }
        if (sectionName) {
            sectionName = false;
            if (g.code == 2) {
                const std::string_view name = TrimmedView(g.text);
                objectSection = name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
            }
            continue;
        }
        if (g.code == 1001) {
            inRecord = false;
        }
        if (inRecord && !handleSeen && g.code == handleCode) {
            handleSeen = true;
            const OdUInt64 handle = OdDxfReadContext::handleValue(g);
            if (handle != 0) {
                db.getOdDbObjectId(OdDbHandle(handle), true);
            }
        }
    }
}

class Reader {
public:
    Reader(OdDbDatabase& db, const char* data, std::size_t size, OdDxfFileType type)
        : m_tokens(data, size, type)
        , m_ctx(db, type == OdDxfFileType::kBinary)
        , m_tables(m_ctx)
        , m_entities(m_ctx)
        , m_objects(m_ctx)
    {
    }

    void run();
    OdDxfReadContext& context() { return m_ctx; }

private:
    bool nextRecord();
    bool nextInSection();
    void readHeader();
    void readClasses();
    void readTables();
    void readBlocks();
    void readEntities();
    void readObjects();
    void readThumbnail();
    void skipSection();
    void ensureTables();

    void readEntity(OdDbObjectId blockId, bool inBlocks);
    void warnUnknownCodes(const OdDbEntity* entity);
    void endOpenBlock(const char* where);
    void readSubentity();
    void closeSequence(bool warnMissing);
    void beginBlock();
    void endBlock();
    OdDbObjectId placement();
    OdDbObjectId spaceOf(OdDbObjectId recordId, bool paper);

    OdDxfTokenizer m_tokens;
    OdDxfReadContext m_ctx;
    OdDxfRecord m_record;
    OdDxfFields m_fields;
    OdDxfGroup m_pending;
    bool m_hasPending = false;
    bool m_replay = false; // the next nextRecord() delivers the record again
    std::string m_section;
    std::size_t m_sectionStart = 0;

    OdDxfHeaderReader m_header;
    OdDxfTableReader m_tables;
    OdDxfEntityReader m_entities;
    OdDxfObjectReader m_objects;
    bool m_tablesEnsured = false;

    OdDbObjectId m_block; // the block of the BLOCKS section being read
    std::string m_blockName;
    std::size_t m_blockStart = 0;
    OdDbEntityPtr m_sequence; // the POLYLINE or INSERT whose VERTEX or ATTRIB records follow
    bool m_sequenceNeedsEnd = false;
    OdDbObjectId m_modelSpace;
    OdDbObjectId m_paperSpace;
    std::unordered_map<OdDbStub*, OdDbObjectId> m_spaceOf; // other block records the ENTITIES section names
};

bool Reader::nextRecord()
{
    if (m_replay) {
        m_replay = false;
        return true;
    }
    OdDxfGroup g;
    if (m_hasPending) {
        g = m_pending;
        m_hasPending = false;
    } else {
        if (!m_tokens.next(g)) {
            if (m_tokens.failed()) {
                throw OdDxfReadContext::Malformed { m_tokens.errorText() };
            }
            return false;
        }
        if (g.code != 0) {
            m_ctx.malformed(g.position, "group code %d where a record (group code 0) should start", g.code);
        }
    }
    m_record.start(g);
    while (m_tokens.next(g)) {
        if (g.code == 0) {
            m_pending = g;
            m_hasPending = true;
            return true;
        }
        m_record.add(g);
    }
    if (m_tokens.failed()) {
        throw OdDxfReadContext::Malformed { m_tokens.errorText() };
    }
    return true;
}

// The next record of the section being read; false at its ENDSEC. A section without ENDSEC ends
// where the next section or the EOF record begins (with one log line); the SECTION or EOF record is
// then read again by the loop over the sections. Data that ends inside a section is a file cut
// short: what followed is lost, and the read fails naming where the data ends.
bool Reader::nextInSection()
{
    if (!nextRecord()) {
        m_ctx.malformed(m_tokens.position(),
            "the data ends inside the %.40s section (begun at %s), before its ENDSEC and the EOF record: the file is "
            "cut short",
            m_section.c_str(), m_ctx.where(m_sectionStart).c_str());
    }
    const std::string& name = m_record.name();
    if (name == "SECTION" || name == "EOF") {
        m_ctx.warn(KvLoss::kFlawsRepaired, m_sectionStart, "section %.40s has no ENDSEC; it ends at the %s record",
            m_section.c_str(), name.c_str());
        m_replay = true;
        return false;
    }
    return name != "ENDSEC";
}

void Reader::run()
{
    while (nextRecord()) {
        if (m_record.name() == "EOF") {
            break;
        }
        if (m_record.name() == "ENDSEC") {
            // A section ended twice, or an end without its section: nothing is open to end.
            m_ctx.warn(KvLoss::kFlawsRepaired, m_record.position(), "ENDSEC outside a section is ignored");
            continue;
        }
        if (m_record.name() != "SECTION") {
            m_ctx.malformed(m_record.position(), "record \"%.40s\" outside a section", m_record.name().c_str());
        }
        const OdDxfGroup* name = m_record.find(2);
        if (name == nullptr) {
            m_ctx.malformed(m_record.position(), "section without a name");
        }
        m_section = Trimmed(name->text);
        m_sectionStart = m_record.position();
        if (m_section == "HEADER") {
            readHeader();
        } else if (m_section == "CLASSES") {
            readClasses();
        } else if (m_section == "TABLES") {
            readTables();
        } else if (m_section == "BLOCKS") {
            readBlocks();
        } else if (m_section == "ENTITIES") {
            readEntities();
        } else if (m_section == "OBJECTS") {
            readObjects();
        } else if (m_section == "THUMBNAILIMAGE") {
            readThumbnail();
        } else {
            skipSection();
        }
    }

    // What follows the EOF record is not part of the drawing. Data that ends without it is a file
    // cut short: sections may be missing, and the read fails naming where the data ends.
    if (!m_tokens.atEndRecord()) {
        if (m_section.empty()) {
            m_ctx.malformed(m_tokens.position(), "the data ends without the EOF record: the file is cut short");
        }
        m_ctx.malformed(m_tokens.position(),
            "the data ends after the %.40s section, without the EOF record: the file is cut short", m_section.c_str());
    } else if (m_tokens.bytesAfterEnd() > 0) {
        m_ctx.warn(KvLoss::kTrailingDataIgnored, m_tokens.position(), "%zu bytes after the EOF record are ignored",
            m_tokens.bytesAfterEnd());
    }

    OdDbDatabase& db = m_ctx.db();
    ensureTables();
    m_ctx.resolveDeferredBlocks();
    m_ctx.linkDictionaryEntries();
    m_header.apply(m_ctx);
    // Dimension overrides of release 14 and older name their arrow blocks; later files refer to
    // them by handle.
    if (m_ctx.version() <= OdDb::kDHL_1014) {
        odDbArrowOverridesByHandle(db);
    }
    OdDxfDrawingCompletion::finish(m_ctx);
    db.setOriginalFileVersion(m_ctx.version());
}

// The sections below read records up to their ENDSEC record.

void Reader::readHeader()
{
    m_header.read(m_record, m_ctx);
    while (nextInSection()) { }
}

void Reader::readClasses()
{
    while (nextInSection()) {
        if (m_record.name() != "CLASS") {
            continue;
        }
        OdDxfReadContext::ClassInfo info;
        std::string dxfName;
        for (const OdDxfGroup& g : m_record.groups()) {
            switch (g.code) {
            case 1:
                dxfName = Trimmed(g.text);
                info.dxfName = m_ctx.name(g);
                break;
            case 2:
                info.className = m_ctx.name(g);
                break;
            case 3:
                info.appName = m_ctx.text(g);
                break;
            case 90:
                info.proxyFlags = static_cast<OdUInt32>(g.integer);
                break;
            case 281:
                info.isEntity = g.integer != 0;
                break;
            default:
                break;
            }
        }
        m_ctx.addClass(info, dxfName);
    }
}

void Reader::readTables()
{
    while (nextInSection()) {
        m_fields.split(m_record, false);
        if (m_record.name() == "TABLE") {
            m_tables.beginTable(m_fields);
        } else if (m_record.name() == "ENDTAB") {
            m_tables.endTable(m_fields.position());
        } else {
            m_tables.readRecord(m_fields);
        }
    }
    m_tables.endSection();
}

void Reader::ensureTables()
{
    if (m_tablesEnsured) {
        return;
    }
    m_tablesEnsured = true;
    OdDxfDrawingCompletion::ensureTables(m_ctx);
    m_modelSpace = m_ctx.db().getModelSpaceId();
    m_paperSpace = m_ctx.db().getPaperSpaceId();
}

void Reader::readBlocks()
{
    ensureTables();
    m_block = OdDbObjectId();
    while (nextInSection()) {
        const std::string& name = m_record.name();
        m_fields.split(m_record, true, &OdDxfEntityReader::classUsesCode);
        if (name == "BLOCK") {
            closeSequence(true);
            endOpenBlock("the next BLOCK");
            beginBlock();
        } else if (name == "ENDBLK") {
            closeSequence(true);
            endBlock();
        } else {
            readEntity(m_block, true);
        }
    }
    closeSequence(true);
    endOpenBlock("the end of the section");
}

// A block whose ENDBLK is missing ends at the next BLOCK or with the section; its record gets an
// end when the drawing is written.
void Reader::endOpenBlock(const char* where)
{
    if (!m_block.isNull()) {
        m_ctx.warn(KvLoss::kFlawsRepaired, m_blockStart, "block \"%.64s\" has no ENDBLK; it ends at %s",
            m_blockName.c_str(), where);
    }
    m_block = OdDbObjectId();
}

void Reader::readEntities()
{
    ensureTables();
    while (nextInSection()) {
        m_fields.split(m_record, true, &OdDxfEntityReader::classUsesCode);
        readEntity(OdDbObjectId(), false);
    }
    closeSequence(true);
}

void Reader::readObjects()
{
    ensureTables();
    while (nextInSection()) {
        m_fields.split(m_record, false);
        m_objects.read(m_fields);
    }
}

void Reader::readThumbnail()
{
    // The preview: its size (90) and its bytes (310).
    std::int64_t size = -1;
    std::string bytes;
    for (const OdDxfGroup& g : m_record.groups()) {
        if (g.code == 90) {
            size = g.integer;
        } else if (g.code == 310) {
            bytes.append(g.text);
        }
    }
    if (size >= 0 && static_cast<std::size_t>(size) != bytes.size()) {
        m_ctx.warn(KvLoss::kFlawsRepaired, m_record.position(),
            "THUMBNAILIMAGE: %zu bytes where the section gives %lld", bytes.size(), static_cast<long long>(size));
    }
    if (bytes.size() <= std::numeric_limits<OdUInt32>::max()) {
        m_ctx.db().setThumbnailBitmap(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    }
    while (nextInSection()) { }
}

void Reader::skipSection()
{
    while (nextInSection()) { }
}

OdDbObjectId Reader::placement()
{
    // The ENTITIES section holds the entities of model space and paper space: those whose owner is
    // one of the two spaces go there; any other (without owner in release 12, or whose owner is a
    // block record of another name, as some writers name model space) by its paper-space flag.
    const bool paper = OdDxfEntityReader::inPaperSpace(m_fields);
    if (const OdDxfGroup* owner = m_fields.owner()) {
        const OdDbObjectId id = m_ctx.db().getOdDbObjectId(OdDbHandle(OdDxfReadContext::handleValue(*owner)), false);
        if (id == m_modelSpace || id == m_paperSpace) {
            return id;
        }
        OdRxClass* cls = id.objectClass();
        if (cls != nullptr && cls->isDerivedFrom(OdDbBlockTableRecord::desc())) {
            return spaceOf(id, paper);
        }
    }
    return paper ? m_paperSpace : m_modelSpace;
}

// A block record of another name that entities of the ENTITIES section belong to is the space their
// paper-space flag names. When that space is only the empty record the reader made for a file
// without it, the block record takes its place and its name; otherwise its entities join the space.
OdDbObjectId Reader::spaceOf(OdDbObjectId recordId, bool paper)
{
    const auto known = m_spaceOf.find(static_cast<OdDbStub*>(recordId));
    if (known != m_spaceOf.end()) {
        return known->second;
    }
    OdDbObjectId& space = paper ? m_paperSpace : m_modelSpace;
    const OdChar* spaceName = paper ? L"*Paper_Space" : L"*Model_Space";
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordId.openObject(OdDb::kForWrite).get());
    OdDbBlockTableRecordPtr current = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite).get());
    const std::string name = OdDxfReadContext::utf8(record->getName());
    const bool placeholder = current.isNull()
        || (!m_ctx.handleExists(current->objectId().getHandle().value()) && current->newIterator()->done()
            && current->blockBeginId().isNull());
    if (placeholder) {
        if (!current.isNull()) {
            current->erase();
        }
        record->setName(OdString(spaceName));
        space = recordId;
    }
    m_ctx.warn(KvLoss::kFlawsRepaired, m_fields.position(),
        "block record \"%.64s\" holds entities of the ENTITIES section; %s %s", name.c_str(),
        placeholder ? "it is read as" : "they are read into", paper ? "paper space" : "model space");
    m_spaceOf.emplace(static_cast<OdDbStub*>(recordId), space);
    return space;
}

void Reader::readEntity(OdDbObjectId blockId, bool inBlocks)
{
    const std::string& name = m_fields.name();
    if (OdDxfEntityReader::isSubentity(name)) {
        readSubentity();
        return;
    }
    closeSequence(true);
    if (!inBlocks) {
        blockId = placement();
    }
    OdDbEntityPtr entity;
    {
        // An entity is made in the region of the objects a reader of the database lets go first.
        KvAllocationRegion::Scope region;
        entity = m_entities.create(m_fields, nullptr);
        m_ctx.addObject(entity, blockId, m_fields);
        m_entities.read(m_fields, entity);
    }
    warnUnknownCodes(entity);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
    if (block.isNull()) {
        m_ctx.warn(
            KvLoss::kOwnersLost, m_fields.position(), "%s outside a block; it is kept without owner", name.c_str());
    } else {
        block->appendOdDbEntity(entity);
    }
    // Old-style polylines are followed by their vertices, block references by their attributes
    // when group 66 says so; SEQEND closes the list.
    const bool polyline = entity->isKindOf(OdDb2dPolyline::desc()) || entity->isKindOf(OdDb3dPolyline::desc())
        || entity->isKindOf(OdDbPolygonMesh::desc()) || entity->isKindOf(OdDbPolyFaceMesh::desc());
    const bool attributes = entity->isKindOf(OdDbBlockReference::desc()) && m_fields.integer(66) != 0;
    if (polyline || attributes) {
        m_sequence = entity;
        m_sequenceNeedsEnd = true;
    } else if (entity->isKindOf(OdDbBlockReference::desc())) {
        // Attributes may follow a reference that does not announce them.
        m_sequence = entity;
        m_sequenceNeedsEnd = false;
    }
}

void Reader::readSubentity()
{
    const std::string& name = m_fields.name();
    OdDbEntity* parent = m_sequence.get();
    const bool vertexOwner = parent != nullptr && !parent->isKindOf(OdDbBlockReference::desc());
    const bool attributeOwner = parent != nullptr && parent->isKindOf(OdDbBlockReference::desc());
    const bool fits = name == "SEQEND" ? parent != nullptr && (m_sequenceNeedsEnd || attributeOwner)
                                       : (name == "VERTEX" ? vertexOwner : attributeOwner);
    if (!fits) {
        // A stray record is kept without owner, so that its handle still names it.
        m_ctx.warn(KvLoss::kOwnersLost, m_fields.position(),
            "%s without the entity it belongs to; it is kept without owner", name.c_str());
        OdDbEntityPtr stray = m_entities.create(m_fields, nullptr);
        m_ctx.addObject(stray, OdDbObjectId(), m_fields);
        m_entities.read(m_fields, stray);
        warnUnknownCodes(stray);
        return;
    }
    OdDbEntityPtr child;
    {
        KvAllocationRegion::Scope region;
        child = m_entities.create(m_fields, parent);
        m_ctx.addObject(child, parent->objectId(), m_fields);
        m_entities.read(m_fields, child);
    }
    warnUnknownCodes(child);
    if (name == "SEQEND") {
        odDbSetSequenceEnd(parent, static_cast<OdDbSequenceEnd*>(child.get()));
        m_sequence.release();
        m_sequenceNeedsEnd = false;
        return;
    }
    odDbAppendSubentity(parent, child);
    if (OdDbBlockReference::cast(parent).get() != nullptr) {
        m_sequenceNeedsEnd = true;
    }
}

// Groups of codes the format does not define (ASCII files carry them as text): the entity is read
// from the groups it knows; an entity kept as opaque data keeps them too. One line per entity.
void Reader::warnUnknownCodes(const OdDbEntity* entity)
{
    const OdDxfGroup* first = nullptr;
    std::size_t count = 0;
    for (const OdDxfGroup& g : m_record.groups()) {
        if (g.code == 1001) {
            break; // extended data, whose stray codes are dropped with a line of their own
        }
        if (g.type == OdDxfValueType::kUnknown) {
            first = first == nullptr ? &g : first;
            ++count;
        }
    }
    if (first == nullptr) {
        return;
    }
    const bool kept = OdDbOpaqueEntity::cast(entity).get() != nullptr;
    const char* fate = kept ? "kept with its data" : "ignored";
    const KvLossKind& kind = kept ? KvLoss::kRecordsKeptAsRead : KvLoss::kValuesDropped;
    if (count == 1) {
        m_ctx.warn(kind, first->position, "%s: group code %d is unknown and %s; the entity is kept",
            m_record.name().c_str(), first->code, fate);
    } else {
        m_ctx.warn(kind, first->position, "%s: %zu groups of unknown codes (the first %d) are %s; the entity is kept",
            m_record.name().c_str(), count, first->code, fate);
    }
}

void Reader::closeSequence(bool warnMissing)
{
    if (!m_sequence.isNull() && m_sequenceNeedsEnd && warnMissing) {
        m_ctx.warn(KvLoss::kFlawsRepaired, m_fields.position(),
            "the vertices or attributes before this record end without SEQEND");
    }
    m_sequence.release();
    m_sequenceNeedsEnd = false;
}

void Reader::beginBlock()
{
    OdDbDatabase& db = m_ctx.db();
    OdDbObjectId blockId;
    // The block record the BLOCK record belongs to: its owner (files of release 13 and later), else
    // the record of its name, else a new record (release 12 has no block records).
    if (const OdDxfGroup* owner = m_fields.owner()) {
        const OdDbObjectId id = db.getOdDbObjectId(OdDbHandle(OdDxfReadContext::handleValue(*owner)), false);
        OdRxClass* cls = id.objectClass();
        if (cls != nullptr && cls->isDerivedFrom(OdDbBlockTableRecord::desc())) {
            blockId = id;
        }
    }
    OdString name;
    if (const OdDxfGroup* g = m_fields.find(2)) {
        name = m_ctx.name(*g);
    } else if (const OdDxfGroup* g3 = m_fields.find(3)) {
        name = m_ctx.name(*g3);
    }
    // Release 12 writes the spaces of later drawings as $MODEL_SPACE and $PAPER_SPACE.
    if (m_ctx.isR12()) {
        if (name.iCompare(L"$MODEL_SPACE") == 0) {
            name = L"*Model_Space";
        } else if (name.iCompare(L"$PAPER_SPACE") == 0) {
            name = L"*Paper_Space";
        }
    }
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db.getBlockTableId().openObject(OdDb::kForWrite).get());
    if (blockId.isNull() && !name.isEmpty()) {
        const OdDbObjectId existing = table->getAt(name);
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(existing.openObject().get());
        // A record that has its BLOCK already belongs to an earlier definition of the same name.
        if (!record.isNull() && record->blockBeginId().isNull()) {
            blockId = existing;
        }
    }
    if (blockId.isNull()) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        db.addOdDbObject(record);
        record->setName(name);
        blockId = table->add(record);
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
    OdDbBlockBeginPtr begin = OdDbBlockBegin::createObject();
    const OdDbObjectId beginId = m_ctx.addObject(begin, blockId, m_fields);
    m_entities.read(m_fields, begin);
    block->setBlockBeginId(beginId);
    m_blockName = OdDxfReadContext::utf8(name);
    m_blockStart = m_fields.position();
    const auto& d = m_fields.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 70:
            block->setIsFromExternalReference((g.integer & 4) != 0);
            block->setIsFromOverlayReference((g.integer & 8) != 0);
            block->setIsResolved((g.integer & 32) != 0);
            break;
        case 10:
            block->setOrigin(m_fields.point3d(i));
            break;
        case 1:
            block->setPathName(m_ctx.text(g));
            break;
        case 4:
            block->setComments(m_ctx.text(g));
            break;
        default:
            break;
        }
    }
    m_block = blockId;
}

void Reader::endBlock()
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_block.openObject(OdDb::kForWrite).get());
    OdDbBlockEndPtr end = OdDbBlockEnd::createObject();
    const OdDbObjectId endId = m_ctx.addObject(end, m_block, m_fields);
    m_entities.read(m_fields, end);
    if (block.isNull()) {
        m_ctx.warn(KvLoss::kOwnersLost, m_fields.position(), "ENDBLK without BLOCK; it is kept without owner");
    } else {
        block->setBlockEndId(endId);
    }
    m_block = OdDbObjectId();
}

void ReadDxfFile(OdDbDatabase& database, OdStreamBuf& stream, bool, const OdString&)
{
    const OdStreamBytes data = odStreamReadRest(stream);
    OdDxfReader::read(database, data.data(), data.size());
}

// The reader joins every program that holds it, and every kit start.
const bool g_installed = [] {
    OdDxfReader::install();
    odrxAddLayerHooks(&OdDxfReader::install, nullptr);
    return true;
}();

} // namespace

// Every program that links this library asks the linker for this symbol (see the library's
// CMakeLists.txt), so this file, and with it the registration above, is always linked in.
extern "C" const int kvKitDxfReaderLinked = 1;

void OdDxfReader::read(OdDbDatabase& database, const char* data, std::size_t size)
{
    const OdDxfFileType type = odDxfFileType(data, size);
    if (type != OdDxfFileType::kAscii && type != OdDxfFileType::kBinary) {
        throw OdError(eInvalidDrawing,
            OdString(type == OdDxfFileType::kDwg ? "the data is a DWG drawing, not a DXF file"
                                                 : "the data is not a DXF file",
                CP_ASCII));
    }
    try {
        EnterHandles(database, data, size, type);
        Reader reader(database, data, size, type);
        reader.context().setFileHandleLimit(database.handseed().value());
        reader.run();
    } catch (const OdDxfReadContext::Malformed& e) {
        throw OdError(eInvalidDrawing, OdString(e.text.c_str(), CP_UTF_8));
    }
}

void OdDxfReader::install()
{
    (void)g_installed;
    OdDbDatabase::setFileReader(OdDb::kDxf, &ReadDxfFile);
    // A program that reads DXF files writes them too.
    OdDxfWriter::install();
}
