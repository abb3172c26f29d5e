/*
 * Turns the objects of a database into the framed object records of a DWG file. writeAll notes
 * which objects go in, sorts them by handle and gathers the links between them before it writes
 * anything, since the common data of one object name others. writeObject then settles the type
 * number, fills the shared output with the common data and the fields of the type, and has frame
 * append the result to m_objects. The records the plan adds take the same path after the objects
 * of the database.
 */
#include "kit/dwg/OdDwgObjectWriter.h"

#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgCommonRecords.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgModelerFields.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgObjectWriters.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// The proxy type numbers.
constexpr int kProxyEntity = 0x1F2;
// These are 498 and 499 in decimal, just under the bound of 500 that typeNumber sets for a type
// number an opaque record brings with it.
constexpr int kProxyObject = 0x1F3;

// Visits entities, then tables, then other objects. The order matters if a class stands in two
// tables, because WritersByClass keeps the first entry it meets.
template <class F> void ForEachWriter(F f)
{
    for (std::size_t i = 0; i < OdDwgEntityOut::kTypeCount; ++i) {
        f(OdDwgEntityOut::kTypes[i]);
    }
    for (std::size_t i = 0; i < OdDwgTableOut::kTypeCount; ++i) {
        f(OdDwgTableOut::kTypes[i]);
    }
    for (std::size_t i = 0; i < OdDwgObjectFieldsOut::kTypeCount; ++i) {
        f(OdDwgObjectFieldsOut::kTypes[i]);
    }
}

// The map is built on the first call, which is also when the desc() functions run. Its values
// point into the kTypes tables and are not copies.
const std::unordered_map<const OdRxClass*, const OdDwgWriterType*>& WritersByClass()
{
    static const std::unordered_map<const OdRxClass*, const OdDwgWriterType*> map = [] {
        std::unordered_map<const OdRxClass*, const OdDwgWriterType*> m;
        ForEachWriter([&m](const OdDwgWriterType& t) { m.emplace(t.desc(), &t); });
        return m;
    }();
    return map;
}

// The extended data of a record as one item of the file: its kind, then its value.
void WriteEedItem(OdDwgObjectOut& out, OdDwgBitWriter& w, const OdResBuf* rb)
{
    OdDwgWriteContext& ctx = out.ctx();
    const int code = rb->restype();
    switch (code) {
    case 1000: {
        // The kind byte is the group code less 1000 in each case of this switch: 1000 gives 0,
        // 1005 gives 5 and 1071 gives 71.
        w.rc(0);
        if (out.version() >= OdDb::vAC21) {
            const std::u16string units = OdDwgWriteContext::text16(rb->getString());
            // The count is of 16-bit units, not bytes, so a text of three Latin letters gives 3.
            w.rs(static_cast<OdInt16>(
                out.count(units.size(), OdDwgObjectOut::kMaxText, "characters of an extended data text")));
            w.utf16(units);
        } else {
            const std::string bytes = ctx.text8(rb->getString());
            // The older layout has one byte for the count, hence the limit of 255. It is taken
            // after conversion to the code page, so a character that needs two bytes counts twice.
            w.rc(static_cast<OdUInt8>(out.count(bytes.size(), 0xFF, "bytes of an extended data text")));
            w.rs(static_cast<OdInt16>(ctx.codePageNumber()));
            w.bytes(bytes.data(), bytes.size());
        }
        break;
    }
    case 1002:
        w.rc(2);
        // A closing brace gives 1 and any other string, such as the opening brace, gives 0.
        w.rc(rb->getString() == L"}" ? 1 : 0);
        break;
    case 1003: {
        // A layer by its record.
        w.rc(3);
        const OdUInt64 h = ctx.layerHandle(rb->getString());
        // The handle takes eight bytes, the most significant first: 0x1A2B goes in as six zero
        // bytes, then 1A and 2B.
        for (int i = 7; i >= 0; --i) {
            w.rc(static_cast<OdUInt8>(h >> (8 * i)));
        }
        break;
    }
    case 1004: {
        const OdBinaryData chunk = rb->getBinaryChunk();
        w.rc(4);
        w.rc(static_cast<OdUInt8>(out.count(chunk.size(), 0xFF, "bytes of an extended data chunk")));
        w.bytes(chunk.data(), chunk.size());
        break;
    }
    case 1005: {
        w.rc(5);
        // This handle goes in as stored, without passing through handleOf, in the same byte order
        // as that of a layer.
        const OdUInt64 h = rb->getHandle().value();
        for (int i = 7; i >= 0; --i) {
            w.rc(static_cast<OdUInt8>(h >> (8 * i)));
        }
        break;
    }
    case 1010:
    case 1011:
    case 1012:
    case 1013:
        w.rc(static_cast<OdUInt8>(code - 1000));
        w.rd3(rb->getPoint3d());
        break;
    case 1040:
    case 1041:
    case 1042:
        w.rc(static_cast<OdUInt8>(code - 1000));
        w.rd(rb->getDouble());
        break;
    case 1070:
        w.rc(70);
        w.rs(static_cast<OdInt16>(rb->getInt64()));
        break;
    case 1071:
        w.rc(71);
        w.rl(static_cast<OdInt32>(rb->getInt64()));
        break;
    default:
        // An item of another code adds nothing, not even a kind byte, so the items after it still
        // follow on correctly.
        break;
    }
}

} // namespace

// The class itself is tried first, then its parents one by one, so a derived class without an
// entry is written with the fields of its nearest listed ancestor.
const OdDwgWriterType* odDwgWriterOf(const OdRxClass* cls)
{
    const auto& map = WritersByClass();
    for (; cls != nullptr; cls = cls->myParent()) {
        const auto it = map.find(cls);
        if (it != map.end()) {
            return it->second;
        }
    }
    return nullptr;
}

// Only types with a number other than 0 enter the map, so a class-numbered type and an unknown
// name both give 0. The name must not be null, because a std::string is made from it for the
// lookup.
int odDwgFixedTypeNumber(const char* typeName)
{
    static const std::unordered_map<std::string, int> numbers = [] {
        std::unordered_map<std::string, int> m;
        auto add = [&m](const OdDwgObjectType* types, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i) {
                if (types[i].type != 0) {
                    m.emplace(types[i].dxfName, types[i].type);
                }
            }
        };
        add(OdDwgEntityFields::kTypes, OdDwgEntityFields::kTypeCount);
        add(OdDwgTableFields::kTypes, OdDwgTableFields::kTypeCount);
        add(OdDwgObjectFields::kTypes, OdDwgObjectFields::kTypeCount);
        return m;
    }();
    const auto it = numbers.find(typeName);
    return it == numbers.end() ? 0 : it->second;
}

// A record the plan makes takes precedence over one the entity already has. The cast is needed
// because the lookup of the existing record takes a non-const entity; nothing is changed here.
unsigned long long odDwgSequenceEndHandle(const OdDwgWriteContext& ctx, const OdDbEntity* entity)
{
    const auto& fresh = ctx.plan().freshSequenceEnd();
    const auto it = fresh.find(entity->objectId());
    if (it != fresh.end()) {
        return it->second.value();
    }
    return ctx.handleOf(odDbExistingSequenceEnd(const_cast<OdDbEntity*>(entity)));
}

// The output starts with handle 0 as a placeholder; writeObject resets it with the real handle
// before each object.
OdDwgObjectWriter::OdDwgObjectWriter(OdDwgWriteContext& ctx)
    : m_ctx(ctx)
    , m_out(std::make_unique<OdDwgObjectOut>(ctx, 0))
    , m_body(ctx.version())
{
}

// Defined here because the header only declares OdDwgObjectOut, and the unique_ptr needs the
// complete type to delete it.
OdDwgObjectWriter::~OdDwgObjectWriter() = default;

// Stores the previous and next handle of each member, with 0 at the ends: the members 10, 11, 12
// give 10 (0, 11), 11 (10, 12) and 12 (11, 0). A handle linked a second time keeps the later pair.
void OdDwgObjectWriter::link(const OdDbEntity*, const std::vector<OdUInt64>& members)
{
    for (std::size_t i = 0; i < members.size(); ++i) {
        m_links[members[i]] = { i == 0 ? 0 : members[i - 1], i + 1 < members.size() ? members[i + 1] : 0 };
    }
}

// Meant to run once for a writer, as the result is moved out of m_objects at the end.
// viewportEntityControl has its value only after this call.
OdDwgObjectWriter::Objects OdDwgObjectWriter::writeAll()
{
    OdDbDatabase& db = m_ctx.db();
    OdDbWritePlan& plan = m_ctx.plan();
    // The objects the file holds, and what they need of each other.
    std::vector<OdDbObjectPtr> objects;
    for (const OdDbObjectId& id : db.allObjectIds()) {
        if (plan.leftOut(id)) {
            continue;
        }
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull()) {
            continue;
        }
        // Noted only once the object has opened, so one that yields no object is not counted as
        // written. The loop must finish before handles are looked up for links, reactors or
        // owners.
        m_ctx.addWritten(id);
        objects.push_back(object);
    }
    std::sort(objects.begin(), objects.end(), [](const OdDbObjectPtr& a, const OdDbObjectPtr& b) {
        return a->getDbHandle().value() < b->getDbHandle().value();
    });
    // A pass of its own, because a block record may have a lower handle than the references to it;
    // the context thus knows them all before the first object is written.
    for (const OdDbObjectPtr& object : objects) {
        if (const OdDbBlockReference* ref = OdDbBlockReference::cast(object).get()) {
            m_ctx.addReference(ref->blockTableRecord(), ref->getDbHandle().value());
        }
        if (const OdDbOpaqueObject* opaque = OdDbOpaqueObject::cast(object).get()) {
            if (opaque->opaqueData().dwgType == kDwgViewportEntityHeaderControl) {
                m_vxControl = opaque->getDbHandle().value();
            }
        }
    }
    // Chains of entities (files before 2004): the entities of each block, and the members of each
    // entity's list.
    if (m_ctx.version() <= OdDb::vAC15) {
        for (const OdDbObjectPtr& object : objects) {
            if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get()) {
                std::vector<OdUInt64> members;
                for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
                    // Members the file does not hold are skipped before linking, so the chain
                    // closes over the gap: with 11 left out of 10, 11, 12, the entities 10 and 12
                    // become neighbours.
                    const OdUInt64 h = m_ctx.handleOf(it->objectId());
                    if (h != 0) {
                        members.push_back(h);
                    }
                }
                link(nullptr, members);
            } else if (const OdDbEntity* entity = OdDbEntity::cast(object).get()) {
                OdDbObjectIteratorPtr it = odDbSubentityIterator(entity);
                // A null iterator means an entity without a list of its own, which has nothing to
                // chain.
                if (it.isNull()) {
                    continue;
                }
                std::vector<OdUInt64> members;
                for (; !it->done(); it->step()) {
                    const OdUInt64 h = m_ctx.handleOf(it->objectId());
                    if (h != 0) {
                        members.push_back(h);
                    }
                }
                link(entity, members);
            }
        }
    }

    // These are reservations, not limits. The begin records count twice to cover the end records,
    // and both vectors can still grow.
    m_objects.entries.reserve(objects.size() + plan.freshBegin().size() * 2 + plan.freshSequenceEnd().size());
    m_objects.bytes.reserve(objects.size() * 64);
    for (const OdDbObjectPtr& object : objects) {
        // An entity the file cannot hold goes in as the proxy that stands in for it.
        const OdDbProxyEntity* standIn = plan.standIn(object->objectId());
        writeObject(standIn != nullptr ? standIn : object.get(), object->getDbHandle().value(),
            m_ctx.handleOf(object->ownerId()));
    }
    // The records the writer makes, with the handles the plan gave them.
    struct Made {
        // The handle and owner are kept beside the object because these objects are created here
        // and not added to the database.
        OdUInt64 handle;
        OdDbObjectPtr object;
        OdUInt64 owner;
    };
    std::vector<Made> made;
    const OdDbObjectId layerZero = db.getLayerZeroId();
    for (const auto& [block, handle] : plan.freshBegin()) {
        OdSmartPtr<OdDbBlockBegin> begin = OdDbBlockBegin::createObject();
        begin->setLayer(layerZero, false);
        begin->setOwnerId(OdDbObjectId(block));
        made.push_back({ handle.value(), OdDbObjectPtr(begin.get()), m_ctx.handleOf(OdDbObjectId(block)) });
    }
    for (const auto& [block, handle] : plan.freshEnd()) {
        OdSmartPtr<OdDbBlockEnd> end = OdDbBlockEnd::createObject();
        end->setLayer(layerZero, false);
        end->setOwnerId(OdDbObjectId(block));
        made.push_back({ handle.value(), OdDbObjectPtr(end.get()), m_ctx.handleOf(OdDbObjectId(block)) });
    }
    for (const auto& [owner, handle] : plan.freshSequenceEnd()) {
        OdDbEntityPtr parent = OdDbEntity::cast(OdDbObjectId(owner).openObject().get());
        OdSmartPtr<OdDbSequenceEnd> end = OdDbSequenceEnd::createObject();
        // The closing record takes the layer of its owner, or layer zero when the owner does not
        // open as an entity.
        end->setLayer(parent.isNull() ? layerZero : parent->layerId(), false);
        end->setOwnerId(OdDbObjectId(owner));
        made.push_back({ handle.value(), OdDbObjectPtr(end.get()), m_ctx.handleOf(OdDbObjectId(owner)) });
    }
    for (const auto& [name, handle] : plan.freshApps()) {
        OdSmartPtr<OdDbRegAppTableRecord> app = OdDbRegAppTableRecord::createObject();
        app->setName(name);
        made.push_back({ handle.value(), OdDbObjectPtr(app.get()), m_ctx.handleOf(db.getRegAppTableId()) });
    }
    // The four sources are merged into one order here. This list follows the database objects, so
    // the whole output is in handle order as long as the plan gives new records handles above the
    // existing ones.
    std::sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.handle < b.handle; });
    for (const Made& m : made) {
        writeObject(m.object.get(), m.handle, m.owner);
    }
    return std::move(m_objects);
}

// Tries proxies first, then opaque records, then kit classes. The writer stays null for the first
// two, which tells writeObject to take the data from the object's stored record. A result of 0
// means no type was found, and writeObject refuses the object.
int OdDwgObjectWriter::typeNumber(const OdDbObject* object, const OdDwgWriterType*& writer)
{
    writer = nullptr;
    OdDbWritePlan& plan = m_ctx.plan();
    const OdDbWritePlan::Traits& t = plan.traits(object);
    if (t.proxy) {
        return t.entity ? kProxyEntity : kProxyObject;
    }
    // A table goes on to the class lookup below even when its traits call it opaque.
    if (t.opaque && !object->isKindOf(OdDbTable::desc())) {
        const OdDbOpaqueData* data = OdDbWritePlan::opaqueDataOf(object);
        // A number below 500 means the same type in every file and is kept: 77 stays 77. Numbers
        // from 500 up depend on the class list of the file they came from, so 512 is not reused
        // and the class is looked up again by name.
        if (data->dwgType > 0 && data->dwgType < 500) {
            return data->dwgType;
        }
        const OdString name = OdDbWritePlan::recordName(object, t.written);
        const OdInt32 number = plan.classNumber(name);
        if (number != 0) {
            return number;
        }
        const std::string ascii = OdAnsiString(name, CP_UTF_8).c_str();
        // A record whose name has no class number in the plan may still be a fixed type, known by
        // its DXF name.
        return odDwgFixedTypeNumber(ascii.c_str());
    }
    const auto cached = m_types.find(t.written);
    if (cached != m_types.end()) {
        writer = cached->second.first;
        return cached->second.second;
    }
    writer = odDwgWriterOf(t.written);
    int number = 0;
    if (writer != nullptr) {
        const int fixed = odDwgFixedTypeNumber(writer->typeName);
        // The class number is asked for with the DXF name of the class being written, not the
        // typeName of the writer, which may belong to an ancestor.
        number = fixed != 0 ? fixed : plan.classNumber(t.written->dxfName());
    }
    m_types.emplace(t.written, std::make_pair(writer, number));
    return number;
}

// Writes each group as its byte count, the handle of its application and its items, and ends the
// list with a count of 0. The chain must begin with an application name, because the first item is
// taken as one without a look at its code.
void OdDwgObjectWriter::writeEed(OdDwgObjectOut& out, const OdDbObject* object)
{
    OdResBufPtr chain = m_ctx.plan().traits(object).fieldXData ? OdDbWritePlan::fileXData(object) : object->xData();
    const OdResBuf* item = chain.get();
    while (item != nullptr) {
        // One application's group: its name, then its items up to the next name.
        const OdString app = item->getString();
        item = item->next().get();
        // The items go to a writer of their own because their size in bytes has to stand in front
        // of them.
        OdDwgBitWriter bytes(m_ctx.version());
        for (; item != nullptr && item->restype() != 1001; item = item->next().get()) {
            WriteEedItem(out, bytes, item);
        }
        const OdUInt64 appHandle = m_ctx.appHandle(app);
        // Data of an application the file has no record of cannot be named; it is not written.
        if (appHandle == 0) {
            // The inner loop has already moved past the items of this group, so the next round
            // starts at the next name.
            continue;
        }
        out.data.bs(
            static_cast<OdInt16>(out.count(bytes.byteSize(), OdDwgObjectOut::kMaxText, "bytes of extended data")));
        out.data.h(kDwgHardPointer, appHandle);
        out.data.appendBits(bytes);
    }
    // This closing zero is also all that an object without extended data has here.
    out.data.bs(0);
}

// The handle and the extended data come first for both kinds of object. The entity flag must match
// the object, because the cast to OdDbEntity is not checked.
void OdDwgObjectWriter::writeCommon(OdDwgObjectOut& out, const OdDbObject* object, OdUInt64 owner, bool entity)
{
    out.data.h(0, out.handle);
    writeEed(out, object);
    if (entity) {
        writeEntityCommon(out, static_cast<const OdDbEntity*>(object), owner);
        return;
    }
    OdDwgCommonRecords::ObjectRecord r;
    reactorsOf(object, r.reactors);
    // Counted after the filter, so that the count agrees with the references in the list.
    r.reactorCount = static_cast<OdInt32>(r.reactors.size());
    r.xDictionary = object->extensionDictionary();
    // A dictionary the file does not hold is treated as no dictionary.
    r.noXDictionary = m_ctx.handleOf(r.xDictionary) == 0;
    r.owner = owner;
    OdDwgCommonRecords::writeObject(out, r);
}

void OdDwgObjectWriter::reactorsOf(const OdDbObject* object, std::vector<OdDbObjectId>& reactors) const
{
    // Reactors that are not written are left out.
    for (const OdDbObjectId& reactor : object->getPersistentReactors()) {
        if (m_ctx.handleOf(reactor) != 0) {
            // Handles are appended and the list is not cleared; both callers pass the empty list
            // of a new record.
            reactors.push_back(reactor);
        }
    }
}

OdDbObjectId OdDwgObjectWriter::bookColorOf(const OdDbEntity* entity) const
{
    // The colour objects of colour books are filed by "book$colour" in the drawing's colour
    // dictionary.
    if (entity->colorBookName().isEmpty() || !entity->color().isByColor()) {
        // The entities writeAll makes have no book colour set and leave here, before their
        // database is asked for.
        return OdDbObjectId();
    }
    OdDbDictionaryPtr named
        = OdDbDictionary::cast(entity->database()->getNamedObjectsDictionaryId().openObject().get());
    OdDbDictionaryPtr colors = named.isNull() ? OdDbDictionaryPtr()
                                              : OdDbDictionary::cast(named->getAt(L"ACAD_COLOR", OdDb::kForRead).get());
    if (colors.isNull()) {
        return OdDbObjectId();
    }
    // The key joins both names: colour C of book B is looked up as B$C.
    return colors->getAt(entity->colorBookName() + L"$" + entity->colorName());
}

// The graphics go out at once, ahead of the rest; everything else is gathered in one record, which
// writeEntity then writes in the layout of the version.
void OdDwgObjectWriter::writeEntityCommon(OdDwgObjectOut& out, const OdDbEntity* entity, OdUInt64 owner)
{
    const OdDb::DwgVersion v = m_ctx.version();
    // The graphics a proxy or an entity of another program keeps.
    OdBinaryData graphics = entity->proxyGraphics();
    // A proxy may keep its graphics in its proxy data, which are used when the entity itself gives
    // none.
    if (graphics.isEmpty() && m_ctx.plan().traits(entity).proxy) {
        if (const OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get()) {
            graphics = proxy->proxyData().graphics;
        }
    }
    OdDwgCommonRecords::writeGraphics(out, graphics);

    OdDwgCommonRecords::EntityRecord r;
    const OdDwgWriteContext::Known& known = m_ctx.known();
    const OdUInt64 modelSpace = m_ctx.handleOf(known.modelSpace);
    const OdUInt64 paperSpace = m_ctx.handleOf(known.paperSpace);
    // The test against 0 is needed because a space the file does not hold also has handle 0, and
    // an entity without an owner would otherwise match it.
    if (owner != 0 && owner == modelSpace) {
        r.entMode = 2;
    } else if (owner != 0 && owner == paperSpace) {
        r.entMode = 1;
    }
    r.owner = owner;
    reactorsOf(entity, r.reactors);
    r.reactorCount = static_cast<OdInt32>(r.reactors.size());
    r.xDictionary = entity->extensionDictionary();
    r.noXDictionary = m_ctx.handleOf(r.xDictionary) == 0;
    // Linetype: ByLayer, ByBlock, Continuous or a record.
    r.linetype = entity->linetypeId();
    // The value 3 stands for a linetype named by its record, and holds unless one of the cases
    // below replaces it. A null linetype counts as ByLayer.
    r.linetypeFlags = 3;
    if (r.linetype.isNull() || r.linetype == known.byLayer) {
        r.linetypeFlags = 0;
    } else if (r.linetype == known.byBlock) {
        r.linetypeFlags = 1;
    } else if (r.linetype == known.continuous) {
        r.linetypeFlags = 2;
    }
    r.byLayerLinetype = r.linetypeFlags == 0;
    // The writer always gives the links up to 2000.
    r.noLinks = false;
    if (v <= OdDb::vAC15) {
        // The lookup uses the handle writeObject gave to reset. An entity in no chain, such as a
        // BLOCK record made by writeAll, gets 0 for both links.
        const auto link = m_links.find(out.handle);
        r.previous = link == m_links.end() ? 0 : link->second.first;
        r.next = link == m_links.end() ? 0 : link->second.second;
    }
    // Colour: the index before 2004, then the index with a true colour and transparency when set;
    // a colour of a colour book names the book's colour object instead of giving its value.
    const OdCmColor color = entity->color();
    const OdCmTransparency transparency = entity->transparency();
    if (v < OdDb::vAC18) {
        // Versions before 2004 have no true colours, so the red, green and blue values are turned
        // into a colour index and the plan is told of the change.
        r.color.index = static_cast<OdInt16>(color.isByColor()
                ? OdCmEntityColor::lookUpACI(color.red(), color.green(), color.blue())
                : color.colorIndex());
        if (color.isByColor())
            m_ctx.plan().noteChanged(OdDbWritePlan::kTrueColorsAsIndex);
    } else {
        r.colorBook = bookColorOf(entity);
        r.color.hasBookReference = m_ctx.handleOf(r.colorBook) != 0;
        // The mask keeps nine bits, enough for 256, the index of ByLayer: 256 & 0x1FF is still
        // 256. A true colour has index 0 and its value in rgb.
        r.color.index = static_cast<OdInt16>(color.isByColor() ? 0 : (color.colorIndex() & 0x1FF));
        r.color.hasRgb = color.isByColor();
        r.color.rgb = static_cast<OdUInt32>(color.color());
        r.color.hasTransparency = !transparency.isByLayer();
        r.color.transparency = static_cast<OdUInt32>(transparency.serializeOut());
    }
    r.linetypeScale = entity->linetypeScale();
    // The call gives the kind of plot style, of which two bits are kept, and also fills in
    // r.plotStyle.
    r.plotStyleFlags = static_cast<unsigned>(entity->getPlotStyleNameId(r.plotStyle)) & 3;
    r.material = entity->materialId();
    r.materialFlags = r.material.isNull() ? 0 : 3;
    r.shadowFlags = static_cast<OdUInt8>(entity->shadowFlags());
    if (v >= OdDb::vAC24) {
        for (int i = 0; i < 3; ++i) {
            r.visualStyle[i] = entity->visualStyleId(static_cast<OdDbEntity::VisualStyleType>(i));
            // The flag is set only for a style the file holds.
            r.visualStyles[i] = m_ctx.isWritten(r.visualStyle[i]);
        }
    }
    r.invisible = entity->visibility() == OdDb::kInvisible ? 1 : 0;
    r.lineWeight = static_cast<OdUInt8>(odDwgLineWeightIndex(entity->lineWeight()));
    r.layer = entity->layerId();
    OdDwgCommonRecords::writeEntity(out, r);
}

// Writes one object from start to end. The type is settled before the output is reset, and nothing
// reaches m_objects until frame has made its size checks.
void OdDwgObjectWriter::writeObject(const OdDbObject* object, OdUInt64 handle, OdUInt64 owner)
{
    const OdDwgWriterType* writer = nullptr;
    const int type = typeNumber(object, writer);
    if (type == 0) {
        m_ctx.refuse(handle, "its class has no type in the file");
    }
    const OdDbWritePlan::Traits& t = m_ctx.plan().traits(object);
    OdDwgObjectOut& out = *m_out;
    // The same streams serve all objects, so they have to be reset before the common data go in.
    out.reset(handle);
    writeCommon(out, object, owner, t.entity);
    if (writer != nullptr) {
        writer->write(out, object);
    } else if (const OdDbProxyEntity* proxy = t.proxy ? OdDbProxyEntity::cast(object).get() : nullptr) {
        odDwgWriteProxy(out, proxy->proxyData());
    } else if (const OdDbProxyObject* proxyObject = t.proxy ? OdDbProxyObject::cast(object).get() : nullptr) {
        odDwgWriteProxy(out, proxyObject->proxyData());
    } else if (const OdDbOpaqueData* data = OdDbWritePlan::opaqueDataOf(object)) {
        // A model read from another version or format goes in as its SAT text.
        const OdDbModelerGeometry* model = OdDbModelerGeometry::cast(object).get();
        if (model != nullptr && !(data->hasDwgData() && data->dwgVersion == static_cast<int>(m_ctx.version()))) {
            odDwgWriteSat(out, model->satText());
        } else {
            // Opaque records that are not models, and models whose data are already of the version
            // being written, go in with their stored data.
            odDwgWriteOpaqueData(out, *data);
        }
    }
    frame(out, type);
    // frame appends the entry with handle 0, so it has to be filled in right after the call.
    m_objects.entries.back().handle = handle;
}

// Joins the type, data, texts and references into one body and appends it to m_objects.bytes with
// its size in front and its check value behind. Both size checks come before the first byte is
// appended.
void OdDwgObjectWriter::frame(OdDwgObjectOut& out, int type)
{
    const OdDb::DwgVersion v = m_ctx.version();
    OdDwgBitWriter& body = m_body;
    body.clear();
    std::uint64_t handleBits = 0;
    if (v < OdDb::vAC24) {
        // The type, the size in bits of the data (and texts) counted from the type on, the data,
        // the references.
        body.ot(type);
        // The 32 is the size field itself, which is part of the count: with 10 bits of type and
        // 100 of data and texts, the field holds 142.
        const std::uint64_t dataEnd = body.position() + 32 + out.dataAndStringsBits();
        if (dataEnd > 0x7FFFFFFF) {
            out.refuse("its data are larger than the format holds");
        }
        body.rl(static_cast<OdInt32>(dataEnd));
        out.appendDataAndStrings(body);
        body.appendBits(out.handles);
    } else {
        // The type, the data and texts, the references; the size of the references in bits, from
        // the end of the data to the end of the last byte, goes before the object.
        body.ot(type);
        out.appendDataAndStrings(body);
        const std::uint64_t dataEnd = body.position();
        body.appendBits(out.handles);
        // The padding of the last byte is included: if the data end at bit 100 and 30 bits of
        // references follow, the body takes 17 bytes and the result is 136 - 100 = 36.
        handleBits = body.byteSize() * 8 - dataEnd;
    }
    const std::size_t size = body.byteSize();
    // The limit is 30 bits, as much as two 15-bit groups of the size field can hold.
    if (size > 0x3FFFFFFF) {
        out.refuse("it is larger than the format holds");
    }
    // The size, the bytes and the check value of both.
    std::vector<std::uint8_t>& bytes = m_objects.bytes;
    const std::size_t start = bytes.size();
    OdDwgBitWriter sizeField(v);
    sizeField.ms(static_cast<OdUInt32>(size));
    if (v >= OdDb::vAC24) {
        // This field stands between the size and the body, and the size does not count it.
        sizeField.umc(handleBits);
    }
    bytes.insert(bytes.end(), sizeField.bytes().begin(), sizeField.bytes().end());
    bytes.insert(bytes.end(), body.bytes().begin(), body.bytes().begin() + static_cast<std::ptrdiff_t>(size));
    // The check value covers everything appended since start, the size fields included. It is
    // stored low byte first: 0x1234 goes in as 34, 12.
    const std::uint16_t crc = odDwgCrc16(bytes.data() + start, bytes.size() - start, 0xC0C1);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    // The length covers the size fields and the two check bytes: before 2010, a body of 20 bytes
    // with a two-byte size gives 24.
    m_objects.entries.push_back({ 0, start, bytes.size() - start });
}
