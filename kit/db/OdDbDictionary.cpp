#include "kit/db/OdDbDictionary.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

#include <algorithm>

KV_DB_DEFINE_MEMBERS(OdDbDictionary, OdDbObject, L"AcDbDictionary", L"DICTIONARY", 0, 0, 0)

namespace {

// An entry counts while its object is not erased; an id whose object is not read yet counts too.
bool isLive(const OdDbStub* stub)
{
    return stub != nullptr && (stub->object == nullptr || !stub->object->isErased());
}

} // namespace

const OdDbDictionary::Entry* OdDbDictionary::findLive(const std::wstring& key) const
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || !isLive(it->second.id))
        return nullptr;
    return &it->second;
}

OdDbObjectId OdDbDictionary::getAt(const OdString& name) const
{
    const Entry* entry = findLive(OdDbSymUtil::upperKey(name));
    return entry != nullptr ? OdDbObjectId(entry->id) : OdDbObjectId();
}

OdDbObjectPtr OdDbDictionary::getAt(const OdString& name, OdDb::OpenMode mode) const
{
    return getAt(name).openObject(mode);
}

bool OdDbDictionary::has(const OdDbObjectId& id) const
{
    return !nameAt(id).isEmpty();
}

OdString OdDbDictionary::nameAt(const OdDbObjectId& id) const
{
    if (id.isNull())
        return OdString();
    for (const auto& [key, entry] : m_entries)
        if (entry.id == static_cast<OdDbStub*>(id) && isLive(entry.id))
            return entry.name;
    return OdString();
}

unsigned OdDbDictionary::numEntries() const
{
    unsigned n = 0;
    for (const auto& [key, entry] : m_entries)
        if (isLive(entry.id))
            ++n;
    return n;
}

OdDbObjectId OdDbDictionary::setAt(const OdString& name, OdDbObject* object)
{
    if (object == nullptr)
        throw OdError(eNullPtr);
    if (name.isEmpty())
        throw OdError(eInvalidKey);
    OdDbDatabase* db = database();
    if (db == nullptr)
        throw OdError(eNoDatabase);
    if (object->database() != nullptr) {
        if (object->database() != db)
            throw OdError(eWrongDatabase);
        if (!object->ownerId().isNull() && object->ownerId() != objectId())
            throw OdError(eAlreadyInDb);
    }
    const std::wstring key = OdDbSymUtil::upperKey(name);
    OdDbObjectId id = object->objectId();
    if (id.isNull())
        id = db->addOdDbObject(object, objectId());
    else
        object->setOwnerId(objectId());
    object->addPersistentReactor(objectId());

    Entry& entry = m_entries[key];
    if (entry.id != nullptr && entry.id != static_cast<OdDbStub*>(id)) {
        OdDbObject* old = entry.id->object;
        if (old != nullptr && old->ownerId() == objectId()) {
            old->removePersistentReactor(objectId());
            if (!old->isErased())
                old->erase(true);
        }
    }
    if (entry.id != static_cast<OdDbStub*>(id))
        entry.order = m_nextOrder++;
    entry.name = name;
    entry.id = id;
    return id;
}

OdDbObjectId OdDbDictionary::remove(const OdString& name)
{
    const auto it = m_entries.find(OdDbSymUtil::upperKey(name));
    if (it == m_entries.end())
        return OdDbObjectId();
    const OdDbObjectId id(it->second.id);
    m_entries.erase(it);
    if (id.isResident())
        id.openObject(OdDb::kForWrite, true)->removePersistentReactor(objectId());
    return id;
}

void OdDbDictionary::remove(const OdDbObjectId& id)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second.id == static_cast<OdDbStub*>(id)) {
            remove(it->second.name);
            return;
        }
    }
}

bool OdDbDictionary::setName(const OdString& oldName, const OdString& newName)
{
    if (newName.isEmpty())
        return false;
    const std::wstring oldKey = OdDbSymUtil::upperKey(oldName);
    const std::wstring newKey = OdDbSymUtil::upperKey(newName);
    const auto it = m_entries.find(oldKey);
    if (it == m_entries.end())
        return false;
    if (newKey != oldKey && findLive(newKey) != nullptr)
        return false;
    Entry entry = it->second;
    entry.name = newName;
    m_entries.erase(it);
    m_entries[newKey] = entry;
    return true;
}

OdDbDictionaryIteratorPtr OdDbDictionary::newIterator(OdRx::DictIterType type) const
{
    OdDbDictionaryIteratorPtr it = OdRxObjectImpl<OdDbDictionaryIterator>::createObject();
    it->m_dictionary = this;
    std::vector<const Entry*> entries;
    for (const auto& [key, entry] : m_entries)
        entries.push_back(&entry);
    if (type == OdRx::kDictCollated)
        std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    for (const Entry* entry : entries)
        it->m_items.push_back({ entry->name, entry->id });
    it->skipErased();
    return it;
}

OdResult OdDbDictionary::subErase(bool erasing)
{
    // The entries this dictionary owns go with it.
    for (const auto& [key, entry] : m_entries) {
        OdDbObject* object = entry.id != nullptr ? entry.id->object : nullptr;
        if (object != nullptr && object->ownerId() == objectId() && object->isErased() != erasing)
            object->erase(erasing);
    }
    return eOk;
}

void OdDbDictionary::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbDictionary");
    OdDbDxf::outFields(filer, *this, dxfFields());
    // The entries: a run of names, each with its object.
    for (const auto& [key, entry] : m_entries) {
        if (!isLive(entry.id) || !filer->includesObject(OdDbObjectId(entry.id)))
            continue;
        filer->wrString(3, entry.name);
        filer->wrObjectId(m_treatElementsAsHard ? 360 : 350, OdDbObjectId(entry.id));
    }
}

std::span<const OdDbDxfField<OdDbDictionary>> OdDbDictionary::dxfFields()
{
    using Field = OdDbDxfField<OdDbDictionary>;
    static const Field fields[] = {
        KV_DXF_FIELD(280, kInt16, o.m_treatElementsAsHard).unlessDefault(),
        KV_DXF_FIELD(281, kInt16, o.m_mergeStyle).values<OdDb::DuplicateRecordCloning>(),
    };
    return fields;
}

OdResult OdDbDictionary::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbDictionary"))
        return eBadDxfSequence;
    OdString name;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        switch (code) {
        case 3:
            name = filer->rdString();
            break;
        case 350:
        case 360: {
            const OdDbObjectId id = filer->rdObjectId();
            if (!name.isEmpty() && !id.isNull()) {
                Entry& entry = m_entries[OdDbSymUtil::upperKey(name)];
                entry.name = name;
                entry.id = id;
                entry.order = m_nextOrder++;
            }
            name = OdString();
            break;
        }
        default:
            break;
        }
    });
    return eOk;
}

OdDbObjectId OdDbDictionary::setAtKeepingOwner(const OdString& name, OdDbObject* object)
{
    const OdDbObjectId owner = object->ownerId();
    const bool foreign = !owner.isNull() && owner != objectId();
    if (!foreign)
        return setAt(name, object);
    object->setOwnerId(OdDbObjectId());
    OdDbObjectId id;
    try {
        id = setAt(name, object);
    } catch (...) {
        object->setOwnerId(owner);
        throw;
    }
    object->setOwnerId(owner);
    return id;
}
