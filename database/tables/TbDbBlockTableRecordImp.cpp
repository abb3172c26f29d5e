#include "database/tables/TbDbBlockTableRecordImp.h"

#include "database/core/ArxData.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbExternalReferencesDatabaseManager.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvT.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// After 10241 numbers the draw-order counter starts again at 1.
constexpr uint32_t kLastDrawOrderBeforeWrap = 10240;
// Entity boxes beyond this are passed over by the extents.
constexpr double kExtentsLimit = 1e19;

// A double narrowed to a float no greater (down) or no smaller than it, so a cached box never
// shrinks below the entities it holds.
float narrow(double value, bool down)
{
    if (std::isnan(value))
        return static_cast<float>(value);
    if (value >= FLT_MAX)
        return FLT_MAX;
    if (value <= -FLT_MAX)
        return -FLT_MAX;
    const float narrowed = static_cast<float>(value);
    if (down && static_cast<double>(narrowed) > value)
        return std::nextafter(narrowed, -FLT_MAX);
    if (!down && static_cast<double>(narrowed) < value)
        return std::nextafter(narrowed, FLT_MAX);
    return narrowed;
}

// Whether an entity's box takes part in its block's extents.
bool countsForExtents(const TbDbEntity* entity, const TbDbDatabase* db)
{
    const TbRxClass* attributeDefinition = TbDbAttributeDefinition::desc();
    if (attributeDefinition != nullptr && entity->isA() == attributeDefinition)
        return false;
    if (entity->visibility() != TbDb::kVisible)
        return false;
    const TbDbObjectId layer = entity->layerId();
    if (!layer.isValid() || (db != nullptr && layer == db->zeroLayerId()))
        return true;
    KvIdListDirectReadObject reader(layer);
    const TbDbObject* object = reader.GetObject();
    if (object == nullptr || !object->isKindOf(TbDbLayerTableRecord::desc()))
        return true;
    const auto* record = static_cast<const TbDbLayerTableRecord*>(object);
    return !record->isFrozen() && !record->isOff();
}

bool withinLimits(const TbDbExtents& box)
{
    return box.minPoint().x >= -kExtentsLimit && box.minPoint().y >= -kExtentsLimit && box.maxPoint().x <= kExtentsLimit
        && box.maxPoint().y <= kExtentsLimit;
}

} // namespace

TbDbBlockTableRecordImp::TbDbBlockTableRecordImp(TbDbBlockTableRecord* record)
    : TbDbSymbolTableRecordImp(record)
    , m_entities(new KvIdList())
{
}

TbDbBlockTableRecordImp::~TbDbBlockTableRecordImp()
{
    for (TbDbBlockTableRecordIteratorImp* iterator : m_iterators)
        iterator->blockDestroyed();
    delete m_entities;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::dwgInFields(TbDbDwgFiler* filer)
{
    filer->readPoint3d(&m_origin);
    filer->readStringVar(m_comments);
    filer->readStringVar(m_pathName);
    signed char flags = static_cast<signed char>(m_blockFlags);
    filer->readInt8(&flags);
    m_blockFlags = static_cast<uint8_t>(flags);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    filer->writePoint3d(m_origin);
    filer->writeStringVar(m_comments);
    filer->writeStringVar(m_pathName);
    filer->writeInt8(static_cast<signed char>(m_blockFlags));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::appendAcDbEntity(TbDbObjectId& id, TbDbEntity* entity)
{
    if (entity == nullptr)
        return Kcad::eInvalidInput;
    TbDbDatabase* db = database();
    if (db == nullptr)
        return Kcad::eNotInDatabase;
    const Kcad::ErrorStatus status = db->GetInteriorData()->addTbDbObject(id, entity, m_entities, nullptr);
    if (status == Kcad::eOk) {
        entity->getImp()->setOwnerId(objectId(), db);
        int64_t& order = entity->entityImp()->m_drawOrder;
        if (order == 0) {
            m_drawOrderCounter = m_drawOrderCounter <= kLastDrawOrderBeforeWrap ? m_drawOrderCounter + 1 : 1;
            order = m_drawOrderCounter;
        } else if (static_cast<uint32_t>(order) > m_drawOrderCounter) {
            m_drawOrderCounter = static_cast<uint32_t>(order);
        }
        if (ArxData::Instance()->addDefaults && entity->layerId().isNull())
            entity->setLayer(db->clayer(), true);
    }
    setStateFlag(kExtentsValid, false);
    return status;
}

void TbDbBlockTableRecordImp::setExtents(const TbDbExtents* box)
{
    if (box == nullptr) {
        setStateFlag(kExtentsValid, false);
        return;
    }
    m_extents[0] = narrow(box->minPoint().x, true);
    m_extents[1] = narrow(box->minPoint().y, true);
    m_extents[2] = narrow(box->maxPoint().x, false);
    m_extents[3] = narrow(box->maxPoint().y, false);
    setStateFlag(kExtentsValid, true);
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::getGeomExtents(TbDbExtents& ext) const
{
    if (getStateFlag(kExtentsValid)) {
        ext.set(TbGePoint3d(m_extents[0], m_extents[1], 0.0), TbGePoint3d(m_extents[2], m_extents[3], 0.0));
        return Kcad::eOk;
    }
    const TbDbDatabase* db = database();
    bool counted = false;
    TbDbExtents result;
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(newIterator(true, true));
    for (; !iterator->done(); iterator->step(true, true)) {
        TbDbObjectId id;
        iterator->getEntityId(id);
        KvIdList::OpenStatus saved = KvIdList::kClosed;
        const TbDbObject* object = KvIdList::IdToObjectForFastRead(id, saved);
        if (object == nullptr)
            continue;
        if (object->isKindOf(TbDbEntity::desc())) {
            const auto* entity = static_cast<const TbDbEntity*>(object);
            TbDbExtents box;
            if (countsForExtents(entity, db) && entity->getGeomExtents(box, true) == Kcad::eOk && withinLimits(box)) {
                if (counted)
                    result.addExt(box);
                else
                    result.set(box.minPoint(), box.maxPoint());
                counted = true;
            }
        }
        KvIdList::CloseObjectForFastRead(id, saved);
    }
    if (!counted)
        return Kcad::eNotApplicable;
    const_cast<TbDbBlockTableRecordImp*>(this)->setExtents(&result);
    ext = result;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::comments(const char*& text) const
{
    text = m_comments.GetString();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::setComments(const char* text)
{
    m_comments.SetString(text);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::setPathName(const char* path)
{
    m_pathName.SetString(path);
    return Kcad::eOk;
}

void TbDbBlockTableRecordImp::setFlag(uint8_t flag, bool on)
{
    if (on)
        m_blockFlags |= flag;
    else
        m_blockFlags &= static_cast<uint8_t>(~flag);
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::setExplodable(bool on)
{
    setFlag(kExplodable, on);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::setIsUnloaded(bool on)
{
    setFlag(kUnloaded, on);
    return Kcad::eOk;
}

int TbDbBlockTableRecordImp::Count() const
{
    int count = 0;
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(newIterator(true, true));
    for (; !iterator->done(); iterator->step(true, true))
        ++count;
    return count;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::getMinMaxDrawOrder(double& min, double& max) const
{
    min = 0.0;
    max = 0.0;
    std::multimap<long, TbDbObjectId> orders;
    getOrderDrawEntity(orders);
    if (!orders.empty()) {
        min = std::min(min, static_cast<double>(orders.begin()->first));
        max = std::max(max, static_cast<double>(orders.rbegin()->first));
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::getOrderDrawEntity(std::multimap<long, TbDbObjectId>& map) const
{
    for (const KvIdList::stuId* record = m_entities->Head(); record != nullptr; record = record->next) {
        const TbDbObjectId id = KvIdList::StuIdToId(record);
        if (KvIdList::IsEraseFlag(id))
            continue;
        KvIdListDirectReadObject reader(id);
        const TbDbObject* object = reader.GetObject();
        // Only entities carry a draw order; a list reached through the database's own add may hold
        // other objects.
        if (object == nullptr || !object->isKindOf(TbDbEntity::desc()))
            continue;
        map.emplace(static_cast<const TbDbEntity*>(object)->DrawOrder(), id);
    }
    return Kcad::eOk;
}

TbDbBlockTableRecordIterator* TbDbBlockTableRecordImp::newIterator(bool atBeginning, bool skipErased) const
{
    auto* imp = new TbDbBlockTableRecordIteratorImp(this);
    imp->start(atBeginning, skipErased);
    return new TbDbBlockTableRecordIterator(imp);
}

Kcad::ErrorStatus TbDbBlockTableRecordImp::NewExternalReferenceIterator(TbDbBlockTableRecordIterator*& iterator,
    bool atBeginning, bool skipErased, const char* blockName, TbDbDatabase* database) const
{
    iterator = nullptr;
    TbDbDatabase* db = database != nullptr ? database : this->database();
    if (db == nullptr)
        return Kcad::eNotApplicable;
    TbDbExternalReferencesDatabaseManager* manager = db->getTbDbExternalReferencesDatabaseManager();
    if (manager == nullptr)
        return Kcad::eNotApplicable;
    const KvStringA fileName = KvT::AnalyzeFileName(KvStringA(pathName()), true) + ".kvweb";
    TbDbDatabase* referenced = manager->readDatabase(fileName);
    if (referenced == nullptr)
        return Kcad::eNotApplicable;
    TbDbBlockTableRecord* block = nullptr;
    {
        TbDbSymbolTablePointer<TbDbBlockTable> table(referenced, TbDb::kForRead);
        if (table.openStatus() != Kcad::eOk)
            return Kcad::eNotApplicable;
        if (table->getAt(blockName != nullptr ? blockName : "*Model_Space", block, TbDb::kForRead) != Kcad::eOk)
            return Kcad::eNotApplicable;
    }
    const Kcad::ErrorStatus status = block->newIterator(iterator, atBeginning, skipErased);
    block->close();
    return status;
}

void TbDbBlockTableRecordImp::deepCloneEntities(TbDbBlockTableRecord* destination, TbDbIdMapping& mapping) const
{
    std::unique_ptr<TbDbBlockTableRecordIterator> iterator(newIterator(true, true));
    for (; !iterator->done(); iterator->step(true, true)) {
        TbDbObjectId id;
        iterator->getEntityId(id);
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        if (entity.object() == nullptr)
            continue;
        TbDbObject* clone = nullptr;
        if (entity->deepClone(destination, clone, mapping, true) == Kcad::eOk && clone != nullptr)
            clone->close();
    }
}

void TbDbBlockTableRecordImp::attachIterator(TbDbBlockTableRecordIteratorImp* iterator) const
{
    m_iterators.insert(iterator);
}

void TbDbBlockTableRecordImp::detachIterator(TbDbBlockTableRecordIteratorImp* iterator) const
{
    m_iterators.erase(iterator);
}
