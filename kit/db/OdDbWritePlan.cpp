#include "kit/db/OdDbWritePlan.h"

#include "foundation/KvLossKind.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolygonMesh.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyGraphicsWriter.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbSubentities.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/db/OdDbVersionNames.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

namespace {

// Opaque classes of the kit with fixed numbers in the drawing formats.
bool IsFixedOpaqueClass(const OdString& dxfName)
{
    return dxfName == L"3DSOLID" || dxfName == L"BODY" || dxfName == L"REGION" || dxfName == L"OLE2FRAME";
}

OdDb::DwgVersion ClassVersion(const OdRxClass* cls)
{
    int maintenance = 0;
    return static_cast<OdDb::DwgVersion>(cls->getClassVersion(maintenance));
}

bool IsPolyline(const OdDbEntity* entity)
{
    return entity->isKindOf(OdDb2dPolyline::desc()) || entity->isKindOf(OdDb3dPolyline::desc())
        || entity->isKindOf(OdDbPolygonMesh::desc()) || entity->isKindOf(OdDbPolyFaceMesh::desc());
}

// Extended data the drawing program keeps some record properties in, which the database holds as
// fields: a layer's transparency and description, a text style's TrueType font.
constexpr const wchar_t* kTransparencyApp = L"AcCmTransparency";
constexpr const wchar_t* kLayerStandardApp = L"AcAecLayerStandard";
constexpr const wchar_t* kAcadApp = L"ACAD";

// One application's group of extended data: its 1001 item and the items after it.
struct XDataGroup {
    OdString app;
    OdResBufPtr head;
};

OdResBufPtr Group(const OdString& app, std::initializer_list<OdResBufPtr> items)
{
    OdResBufPtr head = OdResBuf::newRb(1001);
    head->setString(app);
    OdResBuf* tail = head.get();
    for (const OdResBufPtr& item : items)
        tail = tail->setNext(item.get()).get();
    return head;
}

OdResBufPtr TextItem(int code, const OdString& text)
{
    OdResBufPtr item = OdResBuf::newRb(code);
    item->setString(text);
    return item;
}

OdResBufPtr IntItem(int code, OdInt32 value)
{
    OdResBufPtr item = OdResBuf::newRb(code);
    item->setInt32(value);
    return item;
}

// The groups of extended data the fields of a record give (empty heads for fields at their
// default, which then drop a group the object's own data has).
std::vector<XDataGroup> FieldXData(const OdDbObject* object)
{
    std::vector<XDataGroup> groups;
    if (const OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(object).get()) {
        const OdCmTransparency transparency = layer->transparency();
        groups.push_back({ kTransparencyApp,
            transparency.isSolid()
                ? OdResBufPtr()
                : Group(kTransparencyApp, { IntItem(1071, static_cast<OdInt32>(transparency.serializeOut())) }) });
        groups.push_back({ kLayerStandardApp,
            layer->description().isEmpty()
                ? OdResBufPtr()
                : Group(kLayerStandardApp, { TextItem(1000, OdString()), TextItem(1000, layer->description()) }) });
    } else if (const OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(object).get()) {
        OdString typeface;
        bool bold = false;
        bool italic = false;
        int charset = 0;
        int pitchAndFamily = 0;
        style->font(typeface, bold, italic, charset, pitchAndFamily);
        if (!typeface.isEmpty()) {
            const OdUInt32 bits = (italic ? 0x1000000u : 0u) | (bold ? 0x2000000u : 0u)
                | (static_cast<OdUInt32>(charset & 0xFF) << 8) | static_cast<OdUInt32>(pitchAndFamily & 0xFF);
            groups.push_back(
                { kAcadApp, Group(kAcadApp, { TextItem(1000, typeface), IntItem(1071, static_cast<OdInt32>(bits)) }) });
        }
    }
    return groups;
}

} // namespace

OdDbWritePlan::OdDbWritePlan(OdDbDatabase& database, OdDb::DwgVersion version, const Format& format)
    : m_db(database)
    , m_version(version)
    , m_format(format)
{
    m_nextHandle = m_db.handseed().value();
    const OdDbObjectIdArray ids = m_db.allObjectIds();
    std::vector<OdDbObjectPtr> objects;
    std::unordered_map<OdDbStub*, OdString> standInReasons;
    objects.reserve(ids.size());
    for (const OdDbObjectId& id : ids) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull())
            continue;
        if (object->isErased()) {
            m_leftOut.insert(id);
            continue;
        }
        const Traits& t = traits(object.get());
        const OdString reason = t.written != nullptr && !t.opaque && !t.proxy
            ? t.classReason
            : leftOutReason(object.get(), m_version, m_format);
        if (!reason.isEmpty() && t.entity) {
            // A proxy stands in for it, unless it turns out not to be written at all.
            standInReasons.emplace(id, reason);
            objects.push_back(object);
            continue;
        }
        if (!reason.isEmpty()) {
            m_leftOut.insert(id);
            const OdRxClass* cls = object->isA();
            const OdString name = opaqueDataOf(object.get()) != nullptr ? recordName(object.get(), cls) : cls->dxfName();
            ++m_leftOutCounts[{ std::wstring(name.c_str()), std::wstring(reason.c_str()) }];
            continue;
        }
        objects.push_back(object);
    }
    // What a left-out object owns goes with it.
    for (const OdDbObjectPtr& object : objects)
        if (ownerLeftOut(object.get(), 0))
            m_leftOut.insert(object->objectId());

    const OdDbObjectId tables[] = { m_db.getViewportTableId(), m_db.getLinetypeTableId(), m_db.getLayerTableId(),
        m_db.getTextStyleTableId(), m_db.getViewTableId(), m_db.getUCSTableId(), m_db.getRegAppTableId(),
        m_db.getDimStyleTableId(), m_db.getBlockTableId() };
    for (const OdDbObjectId& table : tables)
        planTable(table);

    // Entities of the blocks, with the BLOCK, ENDBLK and SEQEND records a block or entity lacks.
    OdDbSymbolTablePtr blockTable = OdDbSymbolTable::cast(m_db.getBlockTableId().openObject().get());
    if (!blockTable.isNull()) {
        for (OdDbSymbolTableIteratorPtr it = blockTable->newIterator(); !it->done(); it->step()) {
            if (leftOut(it->getRecordId()))
                continue;
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
            if (block.isNull())
                continue;
            for (const auto& [id, fresh] :
                { std::pair(block->blockBeginId(), &m_freshBegin), std::pair(block->blockEndId(), &m_freshEnd) }) {
                if (id.isNull() || leftOut(id) || !id.isResident())
                    fresh->emplace(block->objectId(), freshHandle());
                else
                    m_listed.insert(id);
            }
            for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step())
                if (!leftOut(e->objectId()))
                    planEntity(e->entity().get());
        }
    }

    // Entities and records that no table or block lists are not written, and neither is anything
    // they own.
    for (const OdDbObjectPtr& object : objects)
        if (traits(object.get()).symbolic && m_listed.count(object->objectId()) == 0
            && !m_format.keepsUnlisted(object.get()))
            m_leftOut.insert(object->objectId());
    for (const OdDbObjectPtr& object : objects)
        if (!leftOut(object->objectId()) && ownerLeftOut(object.get(), 0))
            m_leftOut.insert(object->objectId());

    // The proxies that stand in for the entities the file cannot hold, those written.
    for (const OdDbObjectPtr& object : objects) {
        const auto reason = standInReasons.find(object->objectId());
        if (reason == standInReasons.end() || leftOut(object->objectId()))
            continue;
        OdDbProxyEntityPtr proxy = makeStandIn(*OdDbEntity::cast(object).get(), m_version);
        const OdDbProxyData& data = proxy->proxyData();
        ++m_standInCounts[{ std::wstring(data.dxfName.c_str()), std::wstring(reason->second.c_str()),
            !data.graphics.isEmpty() }];
        m_standIns.emplace(object->objectId(), proxy);
    }

    // Registered applications of the extended data the fields of records give.
    std::vector<OdString> apps;
    for (const OdDbObjectPtr& object : objects) {
        if (leftOut(object->objectId()))
            continue;
        const auto standIn = m_standIns.find(object->objectId());
        planClass(standIn != m_standIns.end() ? standIn->second.get() : object.get());
        if (!traits(object.get()).fieldXData)
            continue;
        for (const XDataGroup& group : FieldXData(object.get()))
            if (!group.head.isNull() && std::find(apps.begin(), apps.end(), group.app) == apps.end())
                apps.push_back(group.app);
    }
    for (const OdString& app : apps) {
        const OdDbObjectId id = OdDbDxfUtil::findRecord(m_db.getRegAppTableId(), app);
        if (id.isNull() || leftOut(id))
            m_freshApps.emplace_back(app, freshHandle());
    }
    // The map held each class's place while the classes were gathered; it now gives the numbers.
    for (auto& [name, number] : m_classNumbers)
        number += 500;
}

const OdDbWritePlan::Traits& OdDbWritePlan::traits(const OdDbObject* object)
{
    const OdRxClass* cls = object->isA();
    if (cls == m_lastClass)
        return *m_lastTraits;
    m_lastClass = cls;
    const auto found = m_traits.find(cls);
    if (found != m_traits.end()) {
        m_lastTraits = &found->second;
        return found->second;
    }
    Traits t;
    t.written = writtenClass(object, m_version);
    t.opaque = opaqueDataOf(object) != nullptr;
    t.symbolic = object->isKindOf(OdDbSymbolTable::desc()) || object->isKindOf(OdDbSymbolTableRecord::desc())
        || object->isKindOf(OdDbEntity::desc());
    t.fieldXData = object->isKindOf(OdDbLayerTableRecord::desc()) || object->isKindOf(OdDbTextStyleTableRecord::desc());
    const OdDbEntity* entity = OdDbEntity::cast(object).get();
    t.polyline = entity != nullptr && IsPolyline(entity);
    t.subentities = t.polyline || object->isKindOf(OdDbBlockReference::desc());
    t.proxy = object->isKindOf(OdDbProxyEntity::desc()) || object->isKindOf(OdDbProxyObject::desc());
    t.entity = entity != nullptr;
    t.listed = t.written != nullptr && m_format.listsClass(t.written->dxfName(), m_version);
    t.dimStyle = object->isKindOf(OdDbDimStyleTableRecord::desc());
    if (t.written != nullptr && !t.opaque)
        t.classReason = m_format.classReason(t.written, m_version);
    m_lastTraits = &m_traits.emplace(cls, t).first->second;
    return *m_lastTraits;
}

OdInt32 OdDbWritePlan::classNumber(const OdString& dxfName) const
{
    const auto it = m_classNumbers.find(std::wstring(dxfName.c_str()));
    return it == m_classNumbers.end() ? 0 : it->second;
}

bool OdDbWritePlan::ownerLeftOut(const OdDbObject* object, int depth)
{
    const OdDbObjectId owner = object->ownerId();
    if (owner.isNull() || depth > 64)
        return false;
    if (leftOut(owner))
        return true;
    OdDbObjectPtr parent = owner.openObject(OdDb::kForRead, true);
    return !parent.isNull() && ownerLeftOut(parent.get(), depth + 1);
}

void OdDbWritePlan::planTable(OdDbObjectId tableId)
{
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    if (table.isNull() || leftOut(tableId))
        return;
    m_listed.insert(tableId);
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
        if (!leftOut(it->getRecordId()))
            m_listed.insert(it->getRecordId());
}

void OdDbWritePlan::planEntity(OdDbEntity* entity)
{
    if (entity == nullptr)
        return;
    m_listed.insert(entity->objectId());
    const Traits& t = traits(entity);
    if (!t.subentities)
        return;
    OdDbObjectIteratorPtr it = odDbSubentityIterator(entity);
    bool any = false;
    for (; !it->done(); it->step()) {
        if (!leftOut(it->objectId())) {
            m_listed.insert(it->objectId());
            any = true;
        }
    }
    // Polylines close their vertices with SEQEND; references only when attributes follow.
    if (!any && !t.polyline)
        return;
    const OdDbObjectId end = odDbExistingSequenceEnd(entity);
    if (end.isNull() || leftOut(end))
        m_freshSequenceEnd.emplace(entity->objectId(), freshHandle());
    else
        m_listed.insert(end);
}

void OdDbWritePlan::planClass(const OdDbObject* object)
{
    const Traits& t = traits(object);
    ClassEntry entry;
    if (const OdDbProxyEntity* proxy = t.proxy ? OdDbProxyEntity::cast(object).get() : nullptr) {
        const OdDbProxyData& data = proxy->proxyData();
        entry = { data.dxfName, data.className, data.appName, static_cast<OdInt32>(data.proxyFlags), true };
    } else if (const OdDbProxyObject* proxyObject = t.proxy ? OdDbProxyObject::cast(object).get() : nullptr) {
        const OdDbProxyData& data = proxyObject->proxyData();
        entry = { data.dxfName, data.className, data.appName, static_cast<OdInt32>(data.proxyFlags), false };
    } else if (const OdDbOpaqueEntity* opaque = t.opaque ? OdDbOpaqueEntity::cast(object).get() : nullptr) {
        const bool named = opaque->isA() != OdDbOpaqueEntity::desc();
        const OdString className = opaque->originalClassName();
        // A kit class of fixed number, or a record whose file listed no class for it.
        if ((named && IsFixedOpaqueClass(opaque->originalDxfName())) || (!named && className == opaque->isA()->name()))
            return;
        entry = { opaque->originalDxfName(), className,
            opaque->originalAppName().isEmpty() ? opaque->isA()->appName() : opaque->originalAppName(),
            static_cast<OdInt32>(named ? opaque->isA()->proxyFlags() : opaque->originalProxyFlags()), true };
    } else if (const OdDbOpaqueObject* opaqueObject = t.opaque ? OdDbOpaqueObject::cast(object).get() : nullptr) {
        if (opaqueObject->originalClassName().isEmpty())
            return;
        entry = { opaqueObject->originalDxfName(), opaqueObject->originalClassName(), opaqueObject->originalAppName(),
            static_cast<OdInt32>(opaqueObject->originalProxyFlags()), false };
    } else if (t.listed) {
        entry = { t.written->dxfName(), t.written->name(), t.written->appName(), t.written->proxyFlags(), t.entity };
    } else {
        return;
    }
    if (entry.dxfName.isEmpty())
        return;
    const auto [it, added] = m_classNumbers.emplace(std::wstring(entry.dxfName.c_str()), 0);
    if (added) {
        it->second = static_cast<OdInt32>(m_classes.size());
        m_classes.push_back(entry);
    }
    ++m_classes[static_cast<std::size_t>(it->second)].count;
}

const OdChar* const OdDbWritePlan::kTrueColorsAsIndex
    = L"true colours written as their nearest index colours: the version holds none";
const OdChar* const OdDbWritePlan::kLayerTrueColorsAsIndex
    = L"layer true colours written as their nearest index colours: the version holds none";
const OdChar* const OdDbWritePlan::kMultilineAttributesAsSingleLine
    = L"multiline attributes written as single-line attributes: the version holds none";

void OdDbWritePlan::logLeftOut(const char* formatName) const
{
    OdDbHostAppServices* services = m_db.appServices();
    if (services == nullptr)
        return;
    const std::wstring prefix = OdString(formatName, CP_ASCII).str() + L" "
        + OdString(odDbVersionName(m_version), CP_ASCII).str() + L": ";
    // The host numbers a line of several records (see OdDbBaseHostAppServices::warning).
    for (const auto& [key, count] : m_leftOutCounts) {
        services->warning(KvLoss::kRecordsLeftOut,
            OdString(prefix + key.first + L" record" + (count == 1 ? L"" : L"s") + L" left out: " + key.second), count);
    }
    for (const auto& [key, count] : m_standInCounts) {
        const auto& [name, reason, graphics] = key;
        const bool one = count == 1;
        const wchar_t* const what = one ? L" entity written as a proxy entity " : L" entities written as proxy entities ";
        const wchar_t* const how = graphics ? (one ? L"with its graphics" : L"with their graphics")
                                            : (one ? L"without graphics (it draws nothing)" : L"without graphics (they draw nothing)");
        services->warning(KvLoss::kKindsChanged, OdString(prefix + name + what + how + L": " + reason), count);
    }
    for (const auto& [what, count] : m_changedCounts)
        services->warning(OdString(prefix + std::to_wstring(count) + L" " + what));
}

OdRxClass* OdDbWritePlan::writtenClass(const OdDbObject* object, OdDb::DwgVersion version)
{
    OdRxClass* cls = object->isA();
    while (cls != nullptr && ClassVersion(cls) > version) {
        cls = cls->myParent();
        if (cls != nullptr && (cls->constructor() == nullptr || cls->dxfName().isEmpty()))
            return nullptr;
    }
    return cls;
}

const OdDbOpaqueData* OdDbWritePlan::opaqueDataOf(const OdDbObject* object)
{
    if (const OdDbOpaqueEntity* entity = OdDbOpaqueEntity::cast(object).get())
        return &entity->opaqueData();
    if (const OdDbOpaqueObject* opaque = OdDbOpaqueObject::cast(object).get())
        return &opaque->opaqueData();
    if (const OdDbTable* table = OdDbTable::cast(object).get())
        return &table->tableData();
    return nullptr;
}

OdString OdDbWritePlan::recordName(const OdDbObject* object, const OdRxClass* written)
{
    if (const OdDbOpaqueEntity* entity = OdDbOpaqueEntity::cast(object).get())
        return entity->originalDxfName();
    if (const OdDbOpaqueObject* opaque = OdDbOpaqueObject::cast(object).get())
        return opaque->originalDxfName();
    return written->dxfName();
}

OdString OdDbWritePlan::leftOutReason(const OdDbObject* object, OdDb::DwgVersion version, const Format& format)
{
    const OdRxClass* written = writtenClass(object, version);
    if (written == nullptr)
        return L"the version has no such class";
    if (const OdDbOpaqueData* data = opaqueDataOf(object))
        return format.opaqueReason(object, *data, version);
    const OdString reason = format.classReason(written, version);
    if (!reason.isEmpty() || !(object->isKindOf(OdDbProxyEntity::desc()) || object->isKindOf(OdDbProxyObject::desc())))
        return reason;
    return format.proxyReason(object, version);
}

bool OdDbWritePlan::standsIn(const OdDbObject* object, OdDb::DwgVersion version, const Format& format)
{
    return object != nullptr && object->isKindOf(OdDbEntity::desc()) && !object->isErased()
        && !leftOutReason(object, version, format).isEmpty();
}

OdDbProxyEntityPtr OdDbWritePlan::makeStandIn(const OdDbEntity& entity, OdDb::DwgVersion version)
{
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    proxy->setOwnerId(entity.ownerId());
    try {
        proxy->setPropertiesFrom(&entity, false);
    } catch (const OdError&) {
        // A property the entity holds that a new entity refuses keeps its default.
    }
    proxy->setShadowFlags(entity.shadowFlags());
    for (int type = OdDbEntity::kFullVisualStyle; type <= OdDbEntity::kEdgeVisualStyle; ++type) {
        const auto which = static_cast<OdDbEntity::VisualStyleType>(type);
        proxy->setVisualStyle(entity.visualStyleId(which), which);
    }
    const OdResBufPtr xdata = entity.xData();
    if (!xdata.isNull())
        proxy->setXData(xdata.get());
    for (const OdDbObjectId& reactor : entity.getPersistentReactors())
        proxy->addPersistentReactor(reactor);
    proxy->setExtensionDictionary(entity.extensionDictionary());

    OdDbProxyData data;
    const OdRxClass* cls = entity.isA();
    if (const OdDbProxyEntity* original = OdDbProxyEntity::cast(&entity).get()) {
        const OdDbProxyData& kept = original->proxyData();
        data.className = kept.className;
        data.dxfName = kept.dxfName;
        data.appName = kept.appName;
        data.proxyFlags = kept.proxyFlags;
    } else if (const OdDbOpaqueEntity* opaque = OdDbOpaqueEntity::cast(&entity).get()) {
        data.className = opaque->originalClassName();
        data.dxfName = opaque->originalDxfName();
        data.appName = opaque->originalAppName().isEmpty() ? cls->appName() : opaque->originalAppName();
        data.proxyFlags = opaque->isA() != OdDbOpaqueEntity::desc() ? cls->proxyFlags() : opaque->originalProxyFlags();
    } else {
        data.className = cls->name();
        data.dxfName = cls->dxfName();
        data.appName = cls->appName();
        data.proxyFlags = cls->proxyFlags();
    }
    data.drawingFormat = static_cast<OdUInt32>(version);
    data.originalDataFormat = OdDbProxyData::kDwgFormat;
    try {
        data.graphics = OdDbProxyGraphicsWriter::record(entity, version);
    } catch (const OdError&) {
        // An entity that fails to draw stands in without graphics (the log says so).
        data.graphics.clear();
    }
    proxy->setProxyData(data);
    return proxy;
}

OdResBufPtr OdDbWritePlan::fileXData(const OdDbObject* object)
{
    std::vector<XDataGroup> fields = FieldXData(object);
    if (fields.empty())
        return object->xData();
    // The object's groups in their order, those the fields give replaced by the fields' form, then
    // the fields' groups the object did not have.
    OdResBufPtr head;
    OdResBuf* tail = nullptr;
    auto append = [&](const OdResBuf* item) {
        OdResBufPtr copy = OdResBuf::newRb(item->restype());
        copy->copyFrom(item);
        if (tail == nullptr)
            head = copy;
        else
            tail->setNext(copy.get());
        tail = copy.get();
    };
    OdResBufPtr chain = object->xData();
    for (const OdResBuf* item = chain.get(); item != nullptr;) {
        const OdString app = item->getString();
        const OdResBuf* end = item->next().get();
        while (end != nullptr && end->restype() != 1001)
            end = end->next().get();
        auto field
            = std::find_if(fields.begin(), fields.end(), [&](const XDataGroup& g) { return g.app.iCompare(app) == 0; });
        if (field != fields.end()) {
            for (const OdResBuf* f = field->head.get(); f != nullptr; f = f->next().get())
                append(f);
            fields.erase(field);
        } else {
            for (const OdResBuf* i = item; i != end; i = i->next().get())
                append(i);
        }
        item = end;
    }
    for (const XDataGroup& field : fields)
        for (const OdResBuf* f = field.head.get(); f != nullptr; f = f->next().get())
            append(f);
    return head;
}
