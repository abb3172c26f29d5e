#include "kit/db/OdDbBlockTableRecord.h"

#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbBlockTableRecord, OdDbSymbolTableRecord, L"AcDbBlockTableRecord", L"BLOCK_RECORD", 0, 0, 0)
KV_DB_DEFINE_MEMBERS(OdDbBlockBegin, OdDbEntity, L"AcDbBlockBegin", L"BLOCK", 0, 0, 0)
KV_DB_DEFINE_MEMBERS(OdDbBlockEnd, OdDbEntity, L"AcDbBlockEnd", L"ENDBLK", 0, 0, 0)

OdDbObjectId OdDbBlockTableRecord::appendOdDbEntity(OdDbEntity* entity)
{
    if (entity == nullptr)
        throw OdError(eNullPtr);
    OdDbDatabase* db = database();
    if (db == nullptr)
        throw OdError(eNoDatabase);
    OdDbObjectId id = entity->objectId();
    if (id.isNull()) {
        id = db->addOdDbObject(entity, objectId());
    } else {
        if (entity->database() != db)
            throw OdError(eWrongDatabase);
        if (!entity->ownerId().isNull() && entity->ownerId() != objectId())
            throw OdError(eAlreadyInDb);
        entity->setOwnerId(objectId());
    }
    m_entities.push_back(id);
    return id;
}

OdDbObjectIteratorPtr OdDbBlockTableRecord::newIterator(bool atBeginning, bool skipDeleted, bool sorted) const
{
    if (sorted && database() != nullptr) {
        OdDbSortentsTablePtr sortents = const_cast<OdDbBlockTableRecord*>(this)->getSortentsTable(false);
        if (!sortents.isNull()) {
            OdDbObjectIdArray order;
            sortents->getFullDrawOrder(order);
            std::vector<OdDbStub*> ids;
            ids.reserve(order.size());
            for (const OdDbObjectId& id : order)
                ids.push_back(id);
            return OdDbObjectIterator::newOverOwnIds(std::move(ids), atBeginning, skipDeleted);
        }
    }
    return OdDbObjectIterator::newOverIds(this, &m_entities, atBeginning, skipDeleted);
}

void OdDbBlockTableRecord::setIsFromExternalReference(bool xref)
{
    m_blockFlags = xref ? (m_blockFlags | kXref) : (m_blockFlags & ~kXref);
}

void OdDbBlockTableRecord::setIsFromOverlayReference(bool overlay)
{
    m_blockFlags = overlay ? (m_blockFlags | kOverlay | kXref) : (m_blockFlags & ~kOverlay);
}

void OdDbBlockTableRecord::setIsUnloaded(bool unloaded)
{
    m_blockFlags = unloaded ? (m_blockFlags | kUnloaded) : (m_blockFlags & ~kUnloaded);
}

bool OdDbBlockTableRecord::isAnonymous() const
{
    const OdString name = getName();
    return name.getLength() > 1 && name.getAt(0) == L'*' && !isLayout();
}

bool OdDbBlockTableRecord::isLayout() const
{
    if (!getLayoutId().isNull())
        return true;
    const std::wstring key = OdDbSymUtil::upperKey(getName());
    return key == L"*MODEL_SPACE" || key.rfind(L"*PAPER_SPACE", 0) == 0;
}

bool OdDbBlockTableRecord::hasAttributeDefinitions() const
{
    // The class itself, not a lookup by name: the name is registered only once the class was used
    // through its descriptor, which making objects of it does not do.
    OdRxClass* attdef = OdDbAttributeDefinition::desc();
    for (const OdDbStub* stub : m_entities) {
        const OdDbObject* object = stub->object;
        if (object != nullptr && !object->isErased() && object->isKindOf(attdef))
            return true;
    }
    return false;
}

OdDbSortentsTablePtr OdDbBlockTableRecord::getSortentsTable(bool createIfNotFound)
{
    OdDbDictionaryPtr xdict;
    if (extensionDictionary().isValid())
        xdict = OdDbDictionary::cast(extensionDictionary().openObject(OdDb::kForWrite).get());
    if (!xdict.isNull()) {
        OdDbSortentsTablePtr table = OdDbSortentsTable::cast(xdict->getAt(L"ACAD_SORTENTS", OdDb::kForWrite).get());
        if (!table.isNull() || !createIfNotFound)
            return table;
    } else if (!createIfNotFound) {
        return OdDbSortentsTablePtr();
    }
    if (database() == nullptr)
        throw OdError(eNoDatabase);
    createExtensionDictionary();
    xdict = OdDbDictionary::cast(extensionDictionary().openObject(OdDb::kForWrite).get());
    OdDbSortentsTablePtr table = OdDbSortentsTable::createObject();
    table->setBlockId(objectId());
    xdict->setAt(L"ACAD_SORTENTS", table);
    return table;
}

void OdDbBlockTableRecord::subAddedToDatabase()
{
    OdDbDatabase* db = database();
    if (db->isDatabaseLoading())
        return;
    if (m_blockBegin == nullptr) {
        OdDbBlockBeginPtr begin = OdDbBlockBegin::createObject();
        m_blockBegin = db->addOdDbObject(begin, objectId());
        if (!db->getLayerZeroId().isNull())
            begin->setLayer(db->getLayerZeroId());
    }
    if (m_blockEnd == nullptr) {
        OdDbBlockEndPtr end = OdDbBlockEnd::createObject();
        m_blockEnd = db->addOdDbObject(end, objectId());
        if (!db->getLayerZeroId().isNull())
            end->setLayer(db->getLayerZeroId());
    }
}

OdResult OdDbBlockTableRecord::subErase(bool erasing)
{
    // The entities and the BLOCK and ENDBLK objects go with the definition.
    for (OdDbStub* stub : m_entities)
        if (stub->object != nullptr && stub->object->ownerId() == objectId() && stub->object->isErased() != erasing)
            stub->object->erase(erasing);
    for (OdDbStub* stub : { m_blockBegin, m_blockEnd })
        if (stub != nullptr && stub->object != nullptr && stub->object->isErased() != erasing)
            stub->object->erase(erasing);
    return eOk;
}

void OdDbBlockTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbBlockTableRecord");
    filer->wrString(2, getName());
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbBlockTableRecord>> OdDbBlockTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbBlockTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(340, kReference, o.m_layout),
        KV_DXF_FIELD(70, kInt16, o.m_insertUnits).values<OdDb::UnitsValue>().from(OdDb::vAC21),
        KV_DXF_FIELD(280, kInt8, o.m_explodable).from(OdDb::vAC21),
        KV_DXF_FIELD(281, kInt8, o.m_blockScaling).from(OdDb::vAC21),
    };
    return fields;
}

OdResult OdDbBlockTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbBlockTableRecord"))
        return eBadDxfSequence;
    while (!filer->atEndOfSubclass()) {
        const int code = filer->nextItem();
        if (code == 2)
            setNameRaw(filer->rdString());
        // Any of the 16 bits this call has always read for the flag counts (the list reads 8).
        else if (code == 280)
            m_explodable = filer->rdInt16() != 0;
        else
            OdDbDxf::inField(filer, *this, dxfFields(), code);
    }
    return eOk;
}

void OdDbBlockTableRecord::dxfOutBlockBegin(OdDbDxfFiler* filer) const
{
    OdInt16 flags = 0;
    if (isAnonymous())
        flags |= 1;
    if (hasAttributeDefinitions())
        flags |= 2;
    if (isFromExternalReference())
        flags |= 4;
    if (isFromOverlayReference())
        flags |= 8;
    if (isDependent())
        flags |= 16;
    if (isResolved())
        flags |= 32;
    filer->wrString(2, getName());
    filer->wrInt16(70, flags);
    filer->wrPoint3d(10, m_origin);
    filer->wrString(3, getName());
    filer->wrString(1, m_pathName);
    if (!m_comments.isEmpty())
        filer->wrString(4, m_comments);
}

void OdDbBlockBegin::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbBlockBegin");
    // The definition's name, flags, base point and path are the block record's.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForRead, true).get());
    if (!block.isNull())
        block->dxfOutBlockBegin(filer);
}

void OdDbBlockEnd::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbBlockEnd");
}
