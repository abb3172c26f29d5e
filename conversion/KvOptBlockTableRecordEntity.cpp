/*
 * Moves the entities of all block records that the block-table pass has paired in the context's
 * lists, in either direction. Each entity is offered to the custom-entity creator first and then
 * to the converter the registry holds for its class; the id pair goes into the context's map. A
 * failing entity is reported and left out while the rest go on. Reading can also unload kit
 * entities once converted, and it gives up a dimension's block after both the block and the
 * dimension have crossed. Facts about kit classes are cached, as they are asked for every entity.
 */
#include "conversion/KvOptBlockTableRecordEntity.h"

#include "conversion/CreatorKvCustomEntity.h"
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbRxClass.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The entity-pass tip, in GBK bytes.
const char kEntityTip[] = "\xd5\xfd\xd4\xda\xbd\xf8\xd0\xd0\xca\xfd\xbe\xdd\xd7\xaa\xbb\xbb<\xca\xb5\xcc\xe5>... ....";

// A record with exactly this many entities shows no progress bar; one more brings it up.
constexpr size_t kProgressThreshold = 10000;

// How the engine keeps a kit entity it has no form of its own for, for one entity and for more;
// empty when it keeps its kind. A proxy of the kit stays a proxy here (it changes its kind when it
// is written, see Tb2Od).
std::pair<const char*, const char*> readKindChange(const OdDbEntity* source, const TbDbEntity* own)
{
    if (own->isKindOf(TbDbProxyEntity::desc())) {
        if (source->isKindOf(OdDbProxyEntity::desc()))
            return {};
        return { "kept as a proxy of the pieces it draws", "kept as proxies of the pieces they draw" };
    }
    if (source->isA() == OdDb2dPolyline::desc() && own->isKindOf(TbDbPolyline::desc()))
        return { "of the old form kept as a lightweight polyline", "of the old form kept as lightweight polylines" };
    // Tables and multiple inserts are block references with more: only the reference is kept.
    if (source->isKindOf(OdDbBlockReference::desc()) && source->isA() != OdDbBlockReference::desc()
        && own->isA() == TbDbBlockReference::desc())
        return { "kept as a plain block reference", "kept as plain block references" };
    // Two null pointers mean that the kind is kept; Convert tests the first of them.
    return {};
}

// The class name of a kit entity as the lines of the log name it.
std::string classOf(const OdDbEntity* entity)
{
    const OdRxClass* type = entity->isA();
    // The temporary KvOdString lives until the returned string has copied its characters.
    return type != nullptr ? KvOdString(type->name()).c_str() : "entity";
}

} // namespace

// Gives the index of the class's entry, making the entry on first use. An index stays good when
// the vector grows, which a reference would not, so callers hold on to the index.
size_t KvOptBlockTableRecordEntity::FactsOf(const OdRxClass* kitClass)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(kitClass);
    // A slot holds the index plus one, so that 0 can mean empty: the class at index 4 is stored as
    // 5.
    uint32_t& slot = m_kitClassSlots[((bits >> 4) ^ (bits >> 10)) % m_kitClassSlots.size()];
    if (slot != 0 && m_kitClassFacts[slot - 1].kitClass == kitClass)
        return slot - 1;
    // Two classes may share a slot and push each other out. The search then finds the existing
    // entry and takes the slot back, so a clash costs time but makes no second entry.
    for (size_t i = 0; i < m_kitClassFacts.size(); ++i) {
        if (m_kitClassFacts[i].kitClass == kitClass) {
            slot = static_cast<uint32_t>(i + 1);
            return i;
        }
    }
    // The answers about base classes are worked out once here, sparing a walk up the class chain
    // for every entity.
    KitClassFacts facts { kitClass, false, false, 0, nullptr, nullptr, nullptr, nullptr };
    if (kitClass != nullptr) {
        facts.blockReference = kitClass->isDerivedFrom(OdDbBlockReference::desc());
        facts.dimension = kitClass->isDerivedFrom(OdDbDimension::desc());
    }
    m_kitClassFacts.push_back(facts);
    slot = static_cast<uint32_t>(m_kitClassFacts.size());
    return m_kitClassFacts.size() - 1;
}

EntityCreator* KvOptBlockTableRecordEntity::CreatorOf(size_t entry, OdDbEntityPtr& entity, ProtocolExtension* registry)
{
    KitClassFacts& facts = m_kitClassFacts[entry];
    const uint64_t serial = registry->Serial();
    // The cached converter belongs to the registry that gave it, so it counts only while the
    // serial matches. A serial of 0 is not accepted as a match, and the registry is asked each
    // time.
    if (serial != 0 && facts.registry == serial)
        return facts.creator;
    // The registry holds its converters from Init to UnInit, and the entry no longer.
    EntityCreator* creator = registry->Get(entity).get();
    // The entry is indexed again because the reference taken above would dangle if the table had
    // grown during Get.
    m_kitClassFacts[entry].registry = serial;
    m_kitClassFacts[entry].creator = creator;
    return creator;
}

// Remembers the answer for the engine class last seen with this kit class. That works because
// readKindChange looks at nothing but the two classes; a test on an entity's contents there would
// make the cached answer wrong.
std::pair<const char*, const char*> KvOptBlockTableRecordEntity::KindChangeOf(
    size_t entry, const OdDbEntity* source, const TbDbEntity* own)
{
    const TbRxClass* ownClass = own->isA();
    KitClassFacts& facts = m_kitClassFacts[entry];
    // A null class would equal the initial state of an entry and pass for a cached answer, so it
    // is read directly.
    if (ownClass == nullptr)
        return readKindChange(source, own);
    if (facts.ownClass != ownClass) {
        const auto [one, many] = readKindChange(source, own);
        facts.ownClass = ownClass;
        facts.one = one;
        facts.many = many;
    }
    return { facts.one, facts.many };
}

KvOptBlockTableRecordEntity::KvOptBlockTableRecordEntity(KvOptDatabase* context)
    : m_context(context)
{
}

KvOptBlockTableRecordEntity::~KvOptBlockTableRecordEntity() = default;

bool KvOptBlockTableRecordEntity::Od2Tb()
{
    ProtocolExtension registry;
    CProtocolExtensionScope scope(registry, this);
    CDisableSetDefValForAddObject noDefaults;
    const size_t count = std::min(m_context->m_odBlockRecords.size(), m_context->m_tbBlockRecords.size());
    // Apart from naming the database to unload from, a non-null value here switches on the release
    // of dimension blocks.
    m_releasing = m_context->UnloadsConvertedEntities() ? m_context->GetOdDatabase() : nullptr;
    for (size_t i = 0; i < count; ++i) {
        if (!Od2TbRecord(m_context->m_tbBlockRecords[i], m_context->m_odBlockRecords[i], &registry))
            return false;
        BlockCrossed(i);
    }
    m_releasing = nullptr;
    m_blocksAwaitingDimension.clear();
    m_dimensionsCrossed.clear();
    return true;
}

// One half of a meeting between a dimension's block and the dimension itself, which may cross in
// either order; whichever comes second triggers the release. If block "*D12" at index 7 crosses
// first, it waits under its id with the 7. If its dimension came first, the id is already in
// m_dimensionsCrossed and the block goes at once.
void KvOptBlockTableRecordEntity::BlockCrossed(size_t index)
{
    const OdDbBlockTableRecord* record = m_context->m_odBlockRecords[index];
    if (m_releasing == nullptr || record == nullptr || !record->isAnonymous())
        return;
    const OdString name = record->getName();
    // "*D" followed by a number: the block a dimension draws.
    if (name.getAt(0) != L'*' || (name.getAt(1) != L'D' && name.getAt(1) != L'd'))
        return;
    OdDbStub* block = record->objectId();
    if (m_dimensionsCrossed.erase(block) != 0)
        ReleaseBlock(index);
    else
        m_blocksAwaitingDimension.emplace(block, index);
}

// The other half: the dimension has crossed. A waiting block is released, otherwise the id is left
// for BlockCrossed to find.
void KvOptBlockTableRecordEntity::DimensionCrossed(const OdDbObjectId& block)
{
    OdDbStub* stub = block;
    if (m_releasing == nullptr || stub == nullptr)
        return;
    const auto waiting = m_blocksAwaitingDimension.find(stub);
    if (waiting == m_blocksAwaitingDimension.end()) {
        m_dimensionsCrossed.insert(stub);
        return;
    }
    const size_t index = waiting->second;
    m_blocksAwaitingDimension.erase(waiting);
    ReleaseBlock(index);
}

void KvOptBlockTableRecordEntity::ReleaseBlock(size_t index)
{
    OdDbBlockTableRecord*& record = m_context->m_odBlockRecords[index];
    // The id is read first, because the record may not be touched after its reference is given up.
    const OdDbObjectId id = record->objectId();
    record->release();
    // The place in the list stays, holding null, so the indexes of the other blocks and the
    // pairing with the engine's list remain valid.
    record = nullptr;
    m_releasing->unloadObject(id);
}

bool KvOptBlockTableRecordEntity::Od2TbRecord(
    TbDbBlockTableRecord* ownRecord, OdDbBlockTableRecord* odRecord, ProtocolExtension* registry)
{
    OdDbObjectIteratorPtr it = odRecord->newIterator(true, true, false);
    // The entities are counted for a progress bar alone.
    size_t count = 0;
    if (m_context->ShowsProgress()) {
        for (; !it->done(); it->step(true, true))
            ++count;
        // Counting ran the iterator to its end, so it is set back for the walk below.
        it->start(true, true);
    }
    m_context->SetTipInfo(kEntityTip);
    // Without a progress display the count stays 0 and no steps are reported.
    const bool step = count > kProgressThreshold;
    if (step)
        m_context->InitProgressBar(static_cast<int>(count));
    // A converted kit entity leaves memory once nothing of the record's walk holds it; those of the
    // draw order after the walk in record order, which opens them once more.
    OdDbDatabase* kit = m_context->UnloadsConvertedEntities() ? odRecord->database() : nullptr;

    std::vector<OdDbObjectId>& drawOrder = m_context->m_convertedInDrawOrder;
    std::vector<OdDbObjectId> convertedInDrawOrder;
    OdDbSortentsTablePtr sortents = odRecord->getSortentsTable(false);
    // Entities of the draw order are converted first, in that order, so they also enter the engine
    // record in it. The walk afterwards adds those the draw order does not name.
    if (!sortents.isNull()) {
        OdDbObjectIdArray order;
        sortents->getFullDrawOrder(order, 0);
        const size_t before = drawOrder.size();
        for (OdDbObjectIdArray::size_type i = 0; i < order.size(); ++i) {
            bool converted = false;
            try {
                OdDbEntityPtr entity = OdDbEntityPtr(order[i].openObject(OdDb::kForRead));
                // Noted before the conversion, so that an entity that fails to convert here is not
                // tried a second time by the walk below.
                drawOrder.push_back(order[i]);
                converted = Convert(entity, ownRecord, registry, step);
            } catch (...) {
                KvConversionReport::Caught(KvLoss::kEntitiesLeftOut,
                    KvConversionReport::Name(order[i]) + " of the draw order left out: it does not open as an entity");
            }
            if (converted && kit != nullptr)
                convertedInDrawOrder.push_back(order[i]);
        }
        // The list is shared by all records of the conversion and must stay sorted for the binary
        // search below. Only the new tail is sorted, then merged: 2 5 9 followed by 7 3 becomes 2
        // 5 9 3 7 and then 2 3 5 7 9.
        std::sort(drawOrder.begin() + static_cast<std::ptrdiff_t>(before), drawOrder.end());
        std::inplace_merge(drawOrder.begin(), drawOrder.begin() + static_cast<std::ptrdiff_t>(before), drawOrder.end());
    }

    for (; !it->done(); it->step(true, true)) {
        if (step)
            m_context->StepProgressBar();
        const OdDbObjectId id = it->objectId();
        bool converted = false;
        {
            // The pointers live in this inner block so that the entity is let go before
            // unloadObject is called for it.
            OdDbObjectPtr object = id.openObject(OdDb::kForRead);
            OdDbEntityPtr entity;
            if (!object.isNull() && object->isKindOf(OdDbEntity::desc()))
                entity = static_cast<OdDbEntity*>(object.get());
            if (entity.isNull()) {
                // A stray object in a block record is passed over; the read goes on.
                KvConversionReport::Failure(KvLoss::kEntitiesLeftOut,
                    KvConversionReport::Name(object.get()) + " in a block record left out", "it is no entity");
                continue;
            }
            // Already handled with the draw order, whether or not it converted.
            if (std::binary_search(drawOrder.begin(), drawOrder.end(), id))
                continue;
            converted = Convert(entity, ownRecord, registry, false);
        }
        if (converted && kit != nullptr)
            kit->unloadObject(id);
    }
    for (const OdDbObjectId& id : convertedInDrawOrder)
        kit->unloadObject(id);
    // The record's BLOCK and ENDBLK entities matter only to a writer of the kit database.
    if (kit != nullptr) {
        kit->unloadObject(odRecord->blockBeginId());
        kit->unloadObject(odRecord->blockEndId());
    }
    m_context->RetSetTipInfo();
    return true;
}

bool KvOptBlockTableRecordEntity::Od2TbRecord_Entity(
    OdDbEntityPtr& entity, TbDbBlockTableRecord* ownRecord, ProtocolExtension* registry, bool step)
{
    if (entity.isNull())
        return false;
    // The result is dropped: true tells the caller that there was an entity, not that it was
    // converted.
    Convert(entity, ownRecord, registry, step);
    return true;
}

bool KvOptBlockTableRecordEntity::Convert(
    OdDbEntityPtr& entity, TbDbBlockTableRecord* ownRecord, ProtocolExtension* registry, bool step)
{
    if (entity.isNull())
        return false;
    if (step)
        m_context->StepProgressBar();
    // Its block is needed no more once the dimension has crossed, or failed to.
    struct NoteDimension {
        KvOptBlockTableRecordEntity* pass;
        OdDbObjectId block;
        // As a destructor it runs on every way out of Convert, also after the catch below, when
        // the conversion no longer uses the block.
        ~NoteDimension()
        {
            if (!block.isNull())
                pass->DimensionCrossed(block);
        }
    } noteDimension { this, OdDbObjectId() };
    const size_t entry = FactsOf(entity->isA());
    // The block id is taken before the conversion starts, so that a failure later on still reports
    // it.
    if (m_releasing != nullptr && m_kitClassFacts[entry].dimension)
        noteDimension.block = static_cast<const OdDbDimension*>(entity.get())->dimBlockId();
    try {
        TbDbEntity* own = nullptr;
        // Only a block reference may carry a custom entity.
        if (m_kitClassFacts[entry].blockReference) {
            OdStaticRxObject<CreatorKvCustomEntity> custom;
            custom.Init(this);
            custom.SetProtocolExtension(registry);
            own = custom.GetKvEntity(entity.get(), ownRecord);
        }
        if (own == nullptr) {
            own = CreatorOf(entry, entity, registry)->GetKvEntity(entity.get(), ownRecord);
        }
        if (own == nullptr)
            return false;
        // The entry is looked up by index again, since a converter can call back into this pass
        // and make the table grow in the meantime.
        const auto [one, many] = KindChangeOf(entry, entity.get(), own);
        if (one != nullptr)
            m_context->NoteKindChange(classOf(entity.get()), one, many);
        TbDbHandle ownHandle;
        own->getAcDbHandle(ownHandle);
        // The pair is noted while the engine entity is still open, because its ids cannot be read
        // after the close or delete below.
        m_context->m_entitiesOd2Tb.emplace(entity->objectId(), own->objectId(), uint64_t(ownHandle));
        // An entity without an id was not put into the database, so nothing else owns it and it is
        // deleted; the others are only closed.
        if (own->objectId().isNull())
            delete own;
        else
            own->close();
        return true;
    } catch (...) {
        KvConversionReport::Caught(KvLoss::kEntitiesLeftOut, KvConversionReport::Name(entity.get()) + " left out");
    }
    return false;
}

// Needs the block-table pass to have filled both lists. They are walked by index up to the shorter
// one, and a record whose entities cannot be iterated ends the pass with false.
bool KvOptBlockTableRecordEntity::Tb2Od()
{
    ProtocolExtension registry;
    CProtocolExtensionScope scope(registry, this);
    const size_t count = std::min(m_context->m_odBlockRecords.size(), m_context->m_tbBlockRecords.size());
    for (size_t i = 0; i < count; ++i) {
        if (!Tb2OdRecord(m_context->m_tbBlockRecords[i], m_context->m_odBlockRecords[i], &registry))
            return false;
    }
    return true;
}

bool KvOptBlockTableRecordEntity::Tb2OdRecord(
    TbDbBlockTableRecord* ownRecord, OdDbBlockTableRecord* odRecord, ProtocolExtension* registry)
{
    bool window = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    IKvDwg::stuClipData* clip = m_context->GetClipData();
    // The clip window applies to engine model space alone; other blocks are written whole. The
    // corners may come in any order: (10, 0) and (0, 5) give x from 0 to 10 and y from 0 to 5.
    if (clip != nullptr && ownRecord->objectId() == m_context->GetTbDatabase()->modelSpace()) {
        window = true;
        minX = std::min(clip->firstCorner.x, clip->secondCorner.x);
        maxX = std::max(clip->firstCorner.x, clip->secondCorner.x);
        minY = std::min(clip->firstCorner.y, clip->secondCorner.y);
        maxY = std::max(clip->firstCorner.y, clip->secondCorner.y);
    }
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (ownRecord->newIterator(raw, true, true) != Kcad::eOk || raw == nullptr)
        return false;
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    std::multimap<long, OdDbObjectId> drawOrder;
    // The engine record keeps its entities newest first: walking backwards visits them in the
    // order they were appended.
    for (it->start(false, true); !it->done(); it->step(false, true)) {
        TbDbObjectId id;
        it->getEntityId(id);
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false) != Kcad::eOk || object == nullptr
            || !object->isKindOf(TbDbEntity::desc())) {
            if (object != nullptr)
                object->close();
            Kv::writeLog(
                "an entity of a block record does not open; it is left out", Kv::kLogError, KvLoss::kEntitiesLeftOut);
            continue;
        }
        auto* entity = static_cast<TbDbEntity*>(object);
        // Every continue below has to call this first, or the entity stays open. The exception
        // path needs no call of its own, as it runs on to the one at the end of the loop.
        auto closeEntity = [&]() {
            if (entity->objectId().isNull())
                delete entity;
            else
                entity->close();
        };
        if (window) {
            TbDbExtents box;
            // An entity that gives no extents cannot be judged and is written.
            if (entity->getGeomExtents(box, true) == Kcad::eOk) {
                const TbGePoint3d low = box.minPoint();
                const TbGePoint3d high = box.maxPoint();
                // Only a box wholly outside is dropped. With a window from 0 to 10 in x, a box
                // from 10 to 12 touches the edge and stays, while one from 10.5 to 12 is left out.
                // Entities crossing the edge are written uncut.
                if (high.x < minX || low.x > maxX || high.y < minY || low.y > maxY) {
                    closeEntity();
                    continue;
                }
            }
        }
        try {
            OdDbEntityPtr odEntity;
            bool appended = false;
            {
                OdStaticRxObject<CreatorKvCustomEntity> custom;
                custom.Init(this);
                custom.SetProtocolExtension(registry);
                odEntity = custom.GetOdEntity(entity, odRecord);
                // The flag is read while the creator still exists; it ends with this block.
                appended = custom.IsAppended();
            }
            if (odEntity.isNull()) {
                EntityCreator* creator = registry->Get(entity);
                if (creator == nullptr) {
                    KvConversionReport::Failure(KvLoss::kEntitiesLeftOut,
                        KvConversionReport::Name(entity) + " left out", "no converter writes its class");
                    closeEntity();
                    continue;
                }
                // The registry keeps its converters and may hand out the same one for many
                // entities, so what it holds from an earlier one is reset before use.
                creator->ReSetData();
                creator->SetProtocolExtension(registry);
                odEntity = creator->GetOdEntity(entity, odRecord);
                appended = creator->IsAppended();
            }
            if (odEntity.isNull()) {
                KvConversionReport::Failure(KvLoss::kEntitiesLeftOut, KvConversionReport::Name(entity) + " left out",
                    "its converter gives no kit entity for it");
                closeEntity();
                continue;
            }
            // A proxy written as a kit proxy keeps its kind and needs no note. Otherwise the note
            // names what it became.
            if (entity->isKindOf(TbDbProxyEntity::desc()) && !odEntity->isKindOf(OdDbProxyEntity::desc())) {
                if (odEntity->isKindOf(OdDbBlockReference::desc())) {
                    m_context->NoteKindChange(entity->isA()->name().c_str(),
                        "written as an insert of an anonymous block holding its pieces",
                        "written as inserts of anonymous blocks holding their pieces");
                } else {
                    const std::string as = "written as " + classOf(odEntity.get());
                    m_context->NoteKindChange(entity->isA()->name().c_str(), as, as);
                }
            }
            // Some converters append the kit entity themselves, and appending it again here would
            // be a second time. For the rest the handle is set before the entity enters the
            // record.
            if (!appended) {
                m_context->SetOdHandle(entity, odEntity, OdDbObjectId::kNull);
                odRecord->appendOdDbEntity(odEntity);
            }
            const long order = Kv::GetEnityDrawOrder(entity);
            // An order of -1 means that the entity has none. The multimap sorts by order and keeps
            // entities of equal order as they were inserted, which is the order they were appended
            // in.
            if (m_context->IsKeepDrawOrder() && order != -1)
                drawOrder.emplace(order, odEntity->objectId());
            // This comes after the append, since the kit entity has its object id only once it is
            // in the database.
            m_context->m_entitiesTb2Od.emplace(id, odEntity->objectId());
            odEntity->recordGraphicsModified(false);
        } catch (...) {
            // The failure stays with this entity: it is reported, closed below, and the walk goes
            // on with the next.
            KvConversionReport::Caught(KvLoss::kEntitiesLeftOut, KvConversionReport::Name(entity) + " left out");
        }
        closeEntity();
    }
    // The kit's sort table is created only when there is an order to store. It is handed the
    // listed entities from lowest to highest order.
    if (!drawOrder.empty()) {
        OdDbSortentsTablePtr sortents = odRecord->getSortentsTable(true);
        OdDbObjectIdArray ids;
        for (const auto& entry : drawOrder)
            ids.append(entry.second);
        sortents->setRelativeDrawOrder(ids);
    }
    return true;
}
