#include "kit/dxf/OdDxfReadContext.h"

#include "kit/db/OdDbOpaqueData.h"

#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cmath>
#include <cstdarg>
#include <cstring>

namespace {

std::string_view Trimmed(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    return t;
}

// Parses hexadecimal handle text; false for text that is not 1 to 16 hex digits.
bool ParseHandle(std::string_view t, OdUInt64& value)
{
    t = Trimmed(t);
    if (t.empty() || t.size() > 16) {
        return false;
    }
    OdUInt64 v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return false;
        }
        v = v * 16 + static_cast<OdUInt64>(d);
    }
    value = v;
    return true;
}

bool IsHandleType(OdDxfCode::Type type)
{
    switch (type) {
    case OdDxfCode::Handle:
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        return true;
    default:
        return false;
    }
}

} // namespace

OdDxfReadContext::OdDxfReadContext(OdDbDatabase& database, bool binary)
    : m_db(database)
    , m_binary(binary)
{
    m_decoder.setCaretEscapes(!binary);
}

void OdDxfReadContext::setVersion(OdDb::DwgVersion version)
{
    m_version = version;
    m_decoder.setUtf8(version >= OdDb::vAC21);
}

std::string OdDxfReadContext::where(std::size_t position) const
{
    KvStringA text;
    text.Format(m_binary ? "byte offset %zu" : "line %zu", position);
    return text;
}

void OdDxfReadContext::malformed(std::size_t position, const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    KvStringA detail;
    detail.FormatV(format, args);
    va_end(args);
    throw Malformed { where(position) + ": " + detail };
}

void OdDxfReadContext::checkCount(const OdDxfFields& fields, int code, std::size_t found, const char* items) const
{
    const OdDxfGroup* count = fields.find(code);
    if (count != nullptr && count->integer > 0 && static_cast<std::uint64_t>(count->integer) > found) {
        malformed(count->position, "%s: group %d counts %lld %s; the data holds %zu", fields.name().c_str(), code,
            static_cast<long long>(count->integer), items, found);
    }
}

void OdDxfReadContext::warnOutOfRange(const OdDxfGroup& group)
{
    warn(KvLoss::kValuesReplaced, group.position,
        "group %d: %lld is out of the range of its values; the default is kept", group.code,
        static_cast<long long>(group.integer));
}

void OdDxfReadContext::warn(const KvLossKind& kind, std::size_t position, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(&kind, position, format, args);
    va_end(args);
}

void OdDxfReadContext::warn(std::size_t position, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(nullptr, position, format, args);
    va_end(args);
}

void OdDxfReadContext::warnV(const KvLossKind* kind, std::size_t position, const char* format, va_list args)
{
    ++m_warnings;
    KvStringA detail;
    detail.FormatV(format, args);
    if (kind != nullptr)
        odDbWarning(&m_db, *kind, "%s: %s", where(position).c_str(), detail.c_str());
    else
        odDbWarning(&m_db, "%s: %s", where(position).c_str(), detail.c_str());
}

std::string OdDxfReadContext::utf8(const OdString& text)
{
    return OdAnsiString(text, CP_UTF_8).c_str();
}

OdString OdDxfReadContext::name(const OdDxfGroup& group) const
{
    return m_decoder.toString(Trimmed(group.text));
}

OdUInt64 OdDxfReadContext::handleValue(const OdDxfGroup& group)
{
    OdUInt64 value = 0;
    return ParseHandle(group.text, value) ? value : 0;
}

OdGeVector3d OdDxfReadContext::normal(const OdDxfFields& fields, std::size_t& i)
{
    const std::size_t at = fields.data()[i].position;
    const OdGeVector3d v = fields.vector3d(i);
    const double length = v.length();
    if (!(length > 1e-12) || !std::isfinite(length)) {
        warn(KvLoss::kValuesReplaced, at, "%s: zero extrusion direction; the z axis is taken", fields.name().c_str());
        return OdGeVector3d::kZAxis;
    }
    return v;
}

bool OdDxfReadContext::handleExists(OdUInt64 handle) const
{
    return handle != 0 && handle < m_fileHandleLimit && !m_db.getOdDbObjectId(OdDbHandle(handle), false).isNull();
}

OdDbObjectId OdDxfReadContext::ref(const OdDxfGroup& group)
{
    OdUInt64 handle = 0;
    if (!ParseHandle(group.text, handle)) {
        if (!Trimmed(group.text).empty()) {
            warn(KvLoss::kReferencesDropped, group.position,
                "group %d: \"%.40s\" is not a handle; the reference is dropped", group.code,
                std::string(Trimmed(group.text)).c_str());
        }
        return OdDbObjectId();
    }
    if (handle == 0) {
        return OdDbObjectId();
    }
    if (!handleExists(handle)) {
        warn(KvLoss::kReferencesDropped, group.position,
            "group %d: no object has handle %llX; the reference is dropped", group.code,
            static_cast<unsigned long long>(handle));
        return OdDbObjectId();
    }
    return m_db.getOdDbObjectId(OdDbHandle(handle), false);
}

OdDbObjectId OdDxfReadContext::addObject(OdDbObject* object, OdDbObjectId ownerId, const OdDxfFields& fields)
{
    OdDbHandle handle;
    const OdDxfGroup* taken = nullptr;
    if (const OdDxfGroup* g = fields.handle()) {
        const OdUInt64 value = handleValue(*g);
        if (value != 0 && m_db.getOdDbObjectId(OdDbHandle(value), false).isResident()) {
            taken = g;
        } else {
            handle = OdDbHandle(value);
        }
    }
    const OdDbObjectId id = m_db.addOdDbObject(object, ownerId, handle);
    if (taken != nullptr) {
        // References to the handle keep naming the object read first.
        warn(KvLoss::kHandleClashes, taken->position,
            "%s: handle %llX is taken by an object read before; the object gets the new handle %llX",
            fields.name().c_str(), static_cast<unsigned long long>(handleValue(*taken)),
            static_cast<unsigned long long>(id.getHandle().value()));
    }
    for (const OdDxfGroup* reactor : fields.reactors()) {
        const OdDbObjectId reactorId = ref(*reactor);
        if (!reactorId.isNull()) {
            object->addPersistentReactor(reactorId);
        }
    }
    if (const OdDxfGroup* xdict = fields.extensionDictionary()) {
        const OdDbObjectId dictionaryId = ref(*xdict);
        if (!dictionaryId.isNull()) {
            object->setExtensionDictionary(dictionaryId);
        }
    }
    return id;
}

OdResBufPtr OdDxfReadContext::resBufChain(
    const std::vector<OdDxfGroup>& groups, std::size_t begin, std::size_t end, bool checkHandles, bool joinPoints)
{
    OdResBufPtr head;
    OdResBufPtr tail;
    for (std::size_t i = begin; i < end && i < groups.size(); ++i) {
        const OdDxfGroup& g = groups[i];
        OdResBufPtr rb = OdResBuf::newRb(g.code);
        const OdDxfCode::Type type = g.code >= 0 ? OdDxfCode::_getType(g.code) : OdDxfCode::Unknown;
        if (joinPoints && type == OdDxfCode::Point && g.type == OdDxfValueType::kReal) {
            std::size_t j = i;
            const OdGePoint3d p = OdDxfFields::point3d(groups, j);
            i = j < end ? j : end - 1;
            rb->setPoint3d(p);
        } else if (IsHandleType(type) && g.isString()) {
            OdUInt64 value = handleValue(g);
            if (checkHandles && value != 0 && !handleExists(value)) {
                warn(KvLoss::kReferencesDropped, g.position,
                    "group %d: no object has handle %llX; the reference is dropped", g.code,
                    static_cast<unsigned long long>(value));
                value = 0;
            }
            rb->setHandle(OdDbHandle(value));
        } else {
            switch (g.type) {
            case OdDxfValueType::kReal:
                rb->setDouble(g.real);
                break;
            case OdDxfValueType::kInt8:
            case OdDxfValueType::kInt16:
            case OdDxfValueType::kInt32:
            case OdDxfValueType::kInt64:
            case OdDxfValueType::kBool:
                rb->setInt64(g.integer);
                break;
            case OdDxfValueType::kBinary: {
                OdBinaryData bytes;
                bytes.resize(static_cast<unsigned>(g.text.size()));
                if (!g.text.empty()) {
                    std::memcpy(bytes.data(), g.text.data(), g.text.size());
                }
                rb->setBinaryChunk(bytes);
                break;
            }
            default:
                rb->setString(text(g));
                break;
            }
        }
        if (tail.isNull()) {
            head = rb;
        } else {
            tail->setNext(rb);
        }
        tail = rb;
    }
    return head;
}

void OdDxfReadContext::keepGroups(
    OdDbOpaqueData& data, const std::vector<OdDxfGroup>& groups, std::size_t begin, std::size_t end)
{
    data.dxfGroups = resBufChain(groups, begin, end, false, false);
    data.dxfVersion = m_version;
}

void OdDxfReadContext::applyXData(OdDbObject* object, const OdDxfFields& fields)
{
    const std::vector<OdDxfGroup>& x = fields.xdata();
    if (x.empty()) {
        return;
    }
    // Only the codes of extended data belong in it; anything else is dropped with a line.
    std::vector<OdDxfGroup> items;
    items.reserve(x.size());
    for (const OdDxfGroup& g : x) {
        if (g.code >= 1000 && g.code <= 1071) {
            items.push_back(g);
        } else {
            warn(KvLoss::kExtendedDataDropped, g.position, "%s: group %d in extended data is dropped",
                fields.name().c_str(), g.code);
        }
    }
    OdResBufPtr chain = resBufChain(items, 0, items.size(), true);
    try {
        object->setXData(chain.get());
    } catch (const OdError& e) {
        warn(KvLoss::kExtendedDataDropped, x.front().position, "%s: extended data dropped (%s)", fields.name().c_str(),
            utf8(e.description()).c_str());
    }
}

void OdDxfReadContext::addClass(const ClassInfo& info, const std::string& dxfName)
{
    m_classByName.emplace(dxfName, m_classes.size());
    m_classes.push_back(info);
}

const OdDxfReadContext::ClassInfo* OdDxfReadContext::classByDxfName(const std::string& dxfName) const
{
    const auto it = m_classByName.find(dxfName);
    return it == m_classByName.end() ? nullptr : &m_classes[it->second];
}

const OdDxfReadContext::ClassInfo* OdDxfReadContext::classByNumber(std::int64_t number) const
{
    if (number < 500 || number - 500 >= static_cast<std::int64_t>(m_classes.size())) {
        return nullptr;
    }
    return &m_classes[static_cast<std::size_t>(number - 500)];
}

OdDbObjectId OdDxfReadContext::record(NameKind kind, const OdDxfGroup& group)
{
    const std::string_view key = Trimmed(group.text);
    if (key.empty()) {
        return OdDbObjectId();
    }
    auto& cache = m_names[kind];
    const auto it = cache.find(std::string(key));
    if (it != cache.end()) {
        return OdDbObjectId(it->second);
    }
    const OdDbObjectId id = record(kind, m_decoder.toString(key));
    if (!id.isNull()) {
        cache.emplace(std::string(key), static_cast<OdDbStub*>(id));
    }
    return id;
}

OdDbObjectId OdDxfReadContext::record(NameKind kind, const OdString& name)
{
    if (name.isEmpty()) {
        return OdDbObjectId();
    }
    OdDbObjectId tableId;
    switch (kind) {
    case kLayerName:
        tableId = m_db.getLayerTableId();
        break;
    case kLinetypeName:
        tableId = m_db.getLinetypeTableId();
        break;
    case kTextStyleName:
        tableId = m_db.getTextStyleTableId();
        break;
    case kDimStyleName:
        tableId = m_db.getDimStyleTableId();
        break;
    default:
        tableId = m_db.getBlockTableId();
        break;
    }
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    if (table.isNull()) {
        return OdDbObjectId();
    }
    const OdDbObjectId id = table->getAt(name);
    if (id.isNull() && kind == kLayerName) {
        return findOrMakeLayer(name);
    }
    return id;
}

OdDbObjectId OdDxfReadContext::findOrMakeLayer(const OdString& name)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_db.getLayerTableId().openObject(OdDb::kForWrite).get());
    if (table.isNull()) {
        return OdDbObjectId();
    }
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    m_db.addOdDbObject(layer);
    layer->setName(name);
    OdCmColor white;
    white.setColorIndex(7);
    layer->setColor(white);
    layer->setLinetypeObjectId(m_db.getLinetypeContinuousId());
    return table->add(layer);
}

void OdDxfReadContext::deferDictionaryEntry(OdDbObjectId dictionaryId, const OdString& name, const OdDxfGroup& handle)
{
    m_dictionaryEntries.push_back({ dictionaryId, name, handleValue(handle), handle.position });
}

void OdDxfReadContext::linkDictionaryEntries()
{
    for (const DictionaryEntry& entry : m_dictionaryEntries) {
        OdDbDictionaryPtr dictionary
            = OdDbDictionary::cast(OdDbObjectId(entry.dictionary).openObject(OdDb::kForWrite).get());
        if (dictionary.isNull()) {
            continue;
        }
        const OdDbObjectId id = m_db.getOdDbObjectId(OdDbHandle(entry.handle), false);
        OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
        if (object.isNull()) {
            warn(KvLoss::kEntriesDropped, entry.position,
                "dictionary entry \"%s\": no object has handle %llX; the entry is dropped", utf8(entry.name).c_str(),
                static_cast<unsigned long long>(entry.handle));
            continue;
        }
        if (entry.name.isEmpty()) {
            warn(KvLoss::kEntriesDropped, entry.position, "dictionary entry without a name is dropped");
            continue;
        }
        if (dictionary->has(entry.name)) {
            warn(KvLoss::kEntriesDropped, entry.position,
                "dictionary entry \"%s\" appears twice; the second is dropped", utf8(entry.name).c_str());
            continue;
        }
        try {
            dictionary->setAtKeepingOwner(entry.name, object.get());
        } catch (const OdError& e) {
            warn(KvLoss::kEntriesDropped, entry.position, "dictionary entry \"%s\" dropped (%s)",
                utf8(entry.name).c_str(), utf8(e.description()).c_str());
        }
    }
    m_dictionaryEntries.clear();
}

void OdDxfReadContext::deferBlock(OdDbObjectId objectId, const OdDxfGroup& name, BlockSetter setter)
{
    m_deferredBlocks.push_back({ objectId, this->name(name), setter, name.position });
}

void OdDxfReadContext::resolveDeferredBlocks()
{
    for (const DeferredBlock& d : m_deferredBlocks) {
        OdDbObjectPtr object = OdDbObjectId(d.object).openObject(OdDb::kForWrite, true);
        if (object.isNull()) {
            continue;
        }
        const OdDbObjectId blockId = record(kBlockName, d.name);
        if (blockId.isNull()) {
            warn(KvLoss::kReferencesDropped, d.position, "block \"%s\" is not defined; the reference is dropped",
                utf8(d.name).c_str());
            continue;
        }
        d.setter(object.get(), blockId);
    }
    m_deferredBlocks.clear();
    for (const auto& work : m_deferred) {
        try {
            work();
        } catch (const OdError& e) {
            warn(KvLoss::kValuesDropped, 0, "%s", utf8(e.description()).c_str());
        }
    }
    m_deferred.clear();
}
