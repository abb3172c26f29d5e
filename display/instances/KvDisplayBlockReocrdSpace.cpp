/*
 * Keeps the bookkeeping of one block record: makes instance and reference records, files them in
 * two multimaps and deletes them again. The space owns what it puts in the maps, and also the two
 * instance draws, which live from construction to destruction. A reference record takes its
 * colour, transform, clip and box from the database entity when it is made, and nothing here
 * refreshes it later.
 */
#include "display/instances/KvDisplayBlockReocrdSpace.h"

#include "database/core/KvIdList.h"
#include "database/core/TbDbDirectRead.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/instances/KvDisplayBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdSpaceInstanceDraw.h"
#include "display/instances/TbCmColorToKvColor.h"

KvDisplayBlockReocrdSpace::KvDisplayBlockReocrdSpace(TbDbObjectId blockRecord)
    : m_blockRecordId(blockRecord)
    , m_pInstanceDraw(new KvDisplayBlockReocrdSpaceInstanceDraw(this, false))
    , m_pHiddenLayerDraw(new KvDisplayBlockReocrdSpaceInstanceDraw(this, true))
{
    // The flag keeps its default of false when the id does not yield a block table record.
    TbDbDirectRead read(blockRecord);
    if (auto* record = dynamic_cast<TbDbBlockTableRecord*>(read.GetObject()))
        m_drawAsInstances = record->isInstanceworldDraw();
}

KvDisplayBlockReocrdSpace::~KvDisplayBlockReocrdSpace()
{
    // Clear still calls into both draws, so it has to run before they are deleted.
    Clear();
    delete m_pInstanceDraw;
    delete m_pHiddenLayerDraw;
}

void KvDisplayBlockReocrdSpace::Clear()
{
    m_pDisplayHandle = nullptr;
    for (auto& [key, instance] : m_instances)
        delete instance;
    m_instances.clear();
    for (auto& [id, reference] : m_references)
        delete reference;
    m_references.clear();
    m_blockRecordId = TbDbObjectId::kNull;
    m_smallToDocument = TbGeMatrix3d::kIdentity;
    m_hasContent = false;
    m_drawAsInstances = false;
    // A space that is filled again must reload its index data at the next draw.
    m_needsVertexUpdate = true;
    // The draws' lists hold plain pointers to the instances deleted above, so they have to be
    // emptied as well; the draw objects themselves stay for reuse.
    m_pInstanceDraw->Clear();
    m_pHiddenLayerDraw->Clear();
}

// The space owns the returned instance. One root reference can place the block several times, so
// the multimap keeps the instances side by side under the same old id, where
// HighlightDisplayReference finds them together. A null matrix means identity.
KvDisplayBlockReocrdInstance* KvDisplayBlockReocrdSpace::CreateInstace(TbDbObjectId rootReference,
    TbGeMatrix3d* matrix, unsigned int colour, TbDbObjectId layer, KvClipPoints* clip,
    const Kv::stuPixel* colourSource, long drawOrder)
{
    auto* instance = new KvDisplayBlockReocrdInstance(
        matrix != nullptr ? *matrix : TbGeMatrix3d::kIdentity, colour, layer, this, colourSource, drawOrder);
    instance->setClipPoint(clip);
    m_instances.emplace(rootReference.asOldId(), instance);
    return instance;
}

// The clip is set whatever the boundary query reports. When the extents cannot be read, the box
// and m_hasBox stay as the record's constructor left them.
void KvDisplayBlockReocrdSpace::ReadClipAndBox(
    TbDbBlockReference* reference, KvDisplayBlockReference* record, const TbGeMatrix3d& boxMatrix)
{
    TbArray<TbGePoint2d> boundary;
    bool inverted = false;
    reference->getTbDbSpatialFilterBoundary(boundary, inverted);
    record->setClipPoints(boundary, inverted);
    TbDbExtents extents;
    if (reference->getGeomExtents(extents, true) == Kcad::eOk) {
        record->m_boxMin = extents.minPoint();
        record->m_boxMax = extents.maxPoint();
        record->m_boxMin.transformBy(boxMatrix);
        record->m_boxMax.transformBy(boxMatrix);
        record->m_hasBox = true;
    }
}

KvDisplayBlockReference* KvDisplayBlockReocrdSpace::AddBlockReference(
    TbDbBlockReference* reference, const Kv::stuPixel* layerColour)
{
    // A repeated call ignores layerColour and the entity's present state.
    auto found = m_references.find(reference->objectId());
    if (found != m_references.end())
        return found->second;
    auto* record = new KvDisplayBlockReference(reference->objectId(), reference->blockTableRecord(),
        reference->blockTransform(true), Kv::TbCmColorToKvColor(reference->color(), false), reference->layerId(),
        reference->DrawOrder(), layerColour);
    ReadClipAndBox(reference, record, TbGeMatrix3d::kIdentity);
    m_references.emplace(record->m_referenceId, record);
    return record;
}

KvDisplayBlockReference* KvDisplayBlockReocrdSpace::AddBlockReferenceEx(TbDbBlockReference* reference,
    const TbCmColor& layerColour, bool colourFlag, TbGeMatrix3d& viewportMatrix,
    std::vector<TbGePoint2d>& viewportCorners)
{
    const Kv::stuPixel* layerWord = nullptr;
    const TbDbObjectId layer = reference->layerId();
    // layerWord stays null when the layer cannot be opened or is no layer record. The close passes
    // back the status saved by the open, so the two calls belong together.
    KvIdList::OpenStatus saved = KvIdList::kClosed;
    if (TbDbObject* object = KvIdList::IdToObjectForFastRead(layer, saved)) {
        if (auto* record = dynamic_cast<TbDbLayerTableRecord*>(object))
            layerWord = record->layerImp()->GetColor();
        KvIdList::CloseObjectForFastRead(layer, saved);
    }

    const TbCmColor colour = reference->color();
    // The top byte of the colour value selects the by-layer case: 0x01000007 >> 24 is 1, so
    // layerColour is converted instead of the reference's own colour.
    const unsigned int word = Kv::TbCmColorToKvColor(colour.value >> 24 == 1 ? layerColour : colour, colourFlag);
    auto* record = new KvDisplayBlockReference(reference->objectId(), reference->blockTableRecord(),
        viewportMatrix * reference->blockTransform(true), word, layer, reference->DrawOrder(), layerWord);
    TbArray<TbGePoint2d> corners;
    for (const TbGePoint2d& corner : viewportCorners)
        corners.append(corner);
    record->setViewPortClipPoint(corners);
    ReadClipAndBox(reference, record, viewportMatrix);
    // No lookup comes before this insert, so a reference seen through two viewports has two
    // entries under one id.
    m_references.emplace(record->m_referenceId, record);
    return record;
}
