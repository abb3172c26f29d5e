/*
 * Draws a block record's own geometry once into a display handle that its instances share, and
 * gives the instances their selection lines. Regen comes first, because it sets the content flag
 * and the extents that Regen_CreateInstanceSearchSpace reads. DeleteBlockRefEntDisplay later takes
 * one reference out again, both its instances and its record, and leaves the shared drawing alone.
 */
#include "display/instances/KvDisplayBlockReocrdSpace.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/gi/EntityWorldDrawOption.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"
#include "display/instances/KvDisplayBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"
#include "display/store/KvTempSetRegneBlockInstance.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvEntityFastRead.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <memory>

namespace {

constexpr TbGiRegenType kRegenForDisplay = static_cast<TbGiRegenType>(4);
// The view scale block contents are drawn at, once for all their instances.
constexpr double kInstanceViewScale = 0.3;
// The stop test is asked once per this many entities drawn.
constexpr int kEntitiesPerStopTest = 30;

} // namespace

void KvDisplayBlockReocrdSpace::Regen(KvDocArx* doc, const std::function<bool()>& stop)
{
    // A space without instances is never drawn, so the instances must exist before this call. A
    // space that already holds a handle keeps its drawing, content flag and extents as they are.
    if (!m_drawAsInstances || m_instances.empty() || m_pDisplayHandle != nullptr)
        return;
    KvDispalyTable* table = doc->DisplayTable();
    const auto key = static_cast<unsigned long long>(m_blockRecordId.asOldId());
    m_pDisplayHandle = table->GetBlockRecordDisplayHandle(key);
    if (m_pDisplayHandle != nullptr)
        return;
    m_pDisplayHandle = table->CreateBlockRecordDisplayHandle(key, doc->View());
    KvViewData* view = KvDisplay::GetViewData(m_pDisplayHandle);
    KvTempSetRegneBlockInstance coarse(kInstanceViewScale);
    m_hasContent = false;
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    TbDbDatabase* database = doc->DataBase();
    // When no bounds are found nothing is drawn and m_hasContent stays false, which keeps the
    // extents from being used for selection lines.
    if (Kv::GetTbDbDatabaseBound(database, minX, minY, minZ, maxX, maxY, maxZ, m_blockRecordId)) {
        // Z is dropped here, so the extents are a flat rectangle that four corners describe
        // completely.
        m_extentsMin = TbGePoint3d(minX, minY, 0);
        m_extentsMax = TbGePoint3d(maxX, maxY, 0);
        bool needRegen = false;
        // The view is fitted to the block's own extents before any entity is drawn. The matrix
        // inverted at the end comes from this same view.
        view->ZoomW(m_extentsMin, m_extentsMax, needRegen);
        view->ReCalcData(-1.0);
        TbDbObjectPointerBase<TbDbBlockTableRecord> record(m_blockRecordId, TbDb::kForRead);
        if (record.openStatus() == Kcad::eOk) {
            GraphUnitOptForSearchSpace builder(m_pDisplayHandle, 2);
            EntityWorldDrawOption option(&builder, record->database(), false, TbDbObjectId::kNull, m_blockRecordId,
                1.0, false, nullptr, kRegenForDisplay, 0);
            option.GetEntityTraitsImp()->SetBlockInstanceRegen(true);
            option.GetEntityTraitsImp()->setDrawOrderPoroc(doc->Is3D() ? 2 : 1);
            const TbDbObjectId zeroLayer = database != nullptr ? database->zeroLayerId() : TbDbObjectId::kNull;
            int counted = 0;
            KvEntityFastRead::ForEachEntity(record.object(), [&](const KvEntityFastRead& read) {
                // The counter restarts at 0 after a test, so stop is asked at the 31st entity and
                // next at the 62nd, before that entity is drawn. Skipped entities count too, which
                // keeps a long run of nested references interruptible.
                if (++counted > kEntitiesPerStopTest) {
                    counted = 0;
                    if (stop())
                        return false;
                }
                // The comparisons below match the exact class, so an entity of a class derived
                // from either one is still drawn as geometry.
                TbDbEntity* entity = read.entity();
                // Nested references are instances of their own spaces.
                if (entity->isA() == TbDbBlockReference::desc() || entity->isA() == TbDbAttributeDefinition::desc())
                    return true;
                // Geometry on layer "0" follows each instance's layer, so it is drawn even when "0" is frozen.
                if (!read.layerId().isValid() || read.layerId() == zeroLayer || !read.layerFrozen()) {
                    option.WorldDraw(entity, TbDbObjectId::kNull);
                    // A block holding nothing but nested references or attribute definitions never
                    // gets here. Its own space then counts as empty, although the nested blocks
                    // are drawn through theirs.
                    m_hasContent = true;
                }
                return true;
            });
        }
    }
    m_smallToDocument = view->m_matDocToSmall.inverse();
    m_needsVertexUpdate = true;
}

void KvDisplayBlockReocrdSpace::Regen_CreateInstanceSearchSpace(
    KvDisplayBlockReocrdInstanceSearchSpace* searchSpace, GraphUnitOpt* builder)
{
    // The extents mean something only after Regen has handed at least one entity to the drawing.
    if (!m_hasContent)
        return;
    for (auto& [key, instance] : m_instances) {
        // All four corners are mapped because a rotation can move the box's edge to any of them. A
        // box (0,0)-(2,2) turned by 45 degrees sends its min and max to (0,0) and (0,2.83), which
        // alone give a width of zero; the other two land at x = -1.41 and x = 1.41.
        TbGePoint3d corners[4] = { m_extentsMin, m_extentsMax, TbGePoint3d(m_extentsMin.x, m_extentsMax.y, 0),
            TbGePoint3d(m_extentsMax.x, m_extentsMin.y, 0) };
        // Min starts huge and max hugely negative, so the first corner replaces both.
        TbGePoint3d min(1e300, 1e300, 1e300);
        TbGePoint3d max(-1e300, -1e300, -1e300);
        for (TbGePoint3d& p : corners) {
            p.transformBy(instance->m_matrix);
            min.set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max.set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
        instance->setBoundDocLen(min.distanceTo(max));
        searchSpace->PrepareBuilder(*builder, instance);
        // The selection line is the diagonal of the placed box. Its graph unit must be fetched
        // before the next turn adds another line, or the instance would be tied to the wrong unit.
        builder->SelectLine(min, max);
        instance->setGraphUnit(builder->GetLastGraphUnitData());
    }
}

void KvDisplayBlockReocrdSpace::DeleteBlockRefEntDisplay(
    TbDbObjectId reference, KvDisplayBlockReocrdInstanceSearchSpace* searchSpace)
{
    // One reference can have several instances in a space, for example when its block inserts this
    // one twice. A reference unknown here gives an empty range, so callers may ask every space.
    const auto range = m_instances.equal_range(reference.asOldId());
    for (auto it = range.first; it != range.second; ++it) {
        // The search space lets go of the instance while the object still exists; the map entries
        // are erased after the loop so that the iterators stay valid.
        searchSpace->FreeBlockInstance(it->second);
        delete it->second;
    }
    m_instances.erase(range.first, range.second);
    auto found = m_references.find(reference);
    if (found != m_references.end()) {
        delete found->second;
        m_references.erase(found);
    }
}
