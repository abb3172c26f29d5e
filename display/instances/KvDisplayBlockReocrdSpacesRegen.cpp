/*
 * Builds the instances in stages: a walk records the references of each reachable block, a second
 * walk turns them into placed instances, each block is drawn once, and the selection lines are
 * added last. Each stage needs the results of the one before, and the success flag is raised only
 * after the last. Later changes to a single root reference remove its instances and repeat the
 * second walk for that reference alone.
 */
#include "display/instances/KvDisplayBlockReocrdSpaces.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDirectRead.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbViewport.h"
#include "display/KvDocArx.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"
#include "display/graphunit/GraphUnitOptTempSetDisperseCircleMaxRadius.h"
#include "display/instances/KvDisplayBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/instances/TbCmColorToKvColor.h"
#include "display/store/KvClipPoints.h"
#include "display/view/KvEntityFastRead.h"

#include <algorithm>
#include <memory>

namespace {

// Block contents are discretised coarsely while they are drawn once for all their instances.
constexpr int kInstanceDisperseCircleMaxRadius = 300;

// Bits 24 and 25 hold the colour kind. 0x01000000 gives 1 and is by-block; 0xFFFFFFFF gives 3, so
// the colour used at the root is never taken for by-block itself.
bool IsByBlock(unsigned int colour) { return (colour >> 24 & 3u) == 1; }

// A polygon of the set holding the points mapped by matrix.
TbArray<TbGePoint2d>* AddMappedPolygon(
    KvClipPoints& set, const std::vector<TbGePoint3d>& points, const TbGeMatrix3d& matrix, bool inverted)
{
    TbArray<TbGePoint2d>* polygon = set.allocData(inverted);
    // Each point is copied before it is mapped, so the record keeps its boundary in block
    // coordinates for the next placement.
    for (TbGePoint3d p : points) {
        p.transformBy(matrix);
        polygon->append(TbGePoint2d(p.x, p.y));
    }
    return polygon;
}

// Copies every boundary of from into to and intersects their boxes.
void MergeClip(KvClipPoints& to, KvClipPoints& from, const TbGeMatrix3d& inverse)
{
    // The polygons and their inverted flags are parallel arrays; entry i of one belongs to entry i
    // of the other.
    for (size_t i = 0; i < from.m_polygons.size(); ++i)
        to.addData(*from.m_polygons[i], from.m_inverted[i]);
    to.mergeMinMax(&from, inverse);
}

} // namespace

KvClipPoints* KvDisplayBlockReocrdSpaces::MakeClipPoints(
    const KvDisplayBlockReference& record, const TbGeMatrix3d& matrix, const TbGeMatrix3d& inverse, bool withViewport)
{
    // A viewport frame counts only when the caller asks for it and the record has one. Alone it
    // becomes the whole set; beside an xclip boundary it is merged in below.
    const bool viewport = withViewport && !record.m_viewportClipPoints.empty();
    if (record.m_clipPoints.empty() && !viewport)
        return nullptr;
    KvClipPoints* clip = AllocClipPoints();
    if (record.m_clipPoints.empty()) {
        clip->initMinMax(AddMappedPolygon(*clip, record.m_viewportClipPoints, matrix, false), inverse, false);
        return clip;
    }
    clip->initMinMax(
        AddMappedPolygon(*clip, record.m_clipPoints, matrix, record.m_clipInverted), inverse, record.m_clipInverted);
    if (viewport) {
        // This set lives only for the merge, so it takes no serial and is not added to the owned
        // list.
        KvClipPoints frame(0);
        frame.initMinMax(AddMappedPolygon(frame, record.m_viewportClipPoints, matrix, false), inverse, false);
        MergeClip(*clip, frame, inverse);
    }
    return clip;
}

bool KvDisplayBlockReocrdSpaces::Regen(TbDbObjectId root, const std::function<bool()>& stop)
{
    Clear();
    setRegenSuccess(false);
    m_rootBlockRecord = root;
    CDisableCloseOption noCloseOptions;
    {
        // The record is closed at the end of this scope, before the walk opens it again.
        TbDbObjectPointerBase<TbDbBlockTableRecord> record(root, TbDb::kForRead);
        if (record.openStatus() != Kcad::eOk)
            return false;
        m_pDatabase = record->database();
        m_zeroLayer = m_pDatabase != nullptr ? m_pDatabase->zeroLayerId() : TbDbObjectId::kNull;
    }
    std::set<TbDbObjectId> visited;
    // With the root space alone there are no blocks to draw as instances. The flag stays false,
    // and drawing and queries then do nothing.
    if (!InitBlockReocrdSpace(root, &visited) || m_spaces.size() < 2)
        return false;
    // Leaving at a stop keeps the partly built data with the flag still false; the next Regen
    // clears it.
    if (stop())
        return false;
    CreateInstancesAtRoot(root, 0xFFFFFFFFu);
    if (stop())
        return false;
    // This has to follow the creation of instances, since a space without any is passed over. Its
    // result is true even after a stop, which is why stop is asked again.
    RegenBlockRecord(stop);
    if (stop())
        return false;
    // The selection lines need the extents and content flags that the drawing has just set.
    Regen_CreateInstanceSearchSpace();
    setRegenSuccess(true);
    return true;
}

bool KvDisplayBlockReocrdSpaces::InitBlockReocrdSpace(TbDbObjectId blockRecord, std::set<TbDbObjectId>* visited, bool)
{
    // The record is marked before its children are walked, so blocks that insert each other end
    // the recursion. A block inserted by two others is walked once.
    if (!visited->insert(blockRecord).second)
        return false;
    KvDisplayBlockReocrdSpace* space = CreateBlockRecordSpace(blockRecord);
    // The children are collected first and walked after the record is closed, so the recursion
    // does not hold a chain of open records. Duplicates do no harm, as visited rejects them.
    std::vector<TbDbObjectId> children;
    TbDbObjectPointerBase<TbDbBlockTableRecord> record(blockRecord, TbDb::kForRead);
    if (record.openStatus() == Kcad::eOk) {
        KvEntityFastRead::ForEachEntity(record.object(), [&](const KvEntityFastRead& read) {
            TbDbEntity* entity = read.entity();
            if (entity->isA() == TbDbBlockReference::desc()) {
                // A hidden or frozen reference is not recorded, and a block reachable only through
                // such references gets no space.
                if (entity->visibility() != TbDb::kVisible || read.layerFrozen())
                    return true;
                const Kv::stuPixel* layerColour = read.layer() != nullptr ? read.layer()->layerImp()->GetColor() : nullptr;
                auto* reference = static_cast<TbDbBlockReference*>(entity);
                space->AddBlockReference(reference, layerColour);
                children.push_back(reference->blockTableRecord());
            } else if (entity->isA() == TbDbViewport::desc()) {
                TbGeMatrix3d modelToPaper;
                std::vector<TbDbObjectId> references;
                std::vector<TbGePoint2d> frame;
                static_cast<TbDbViewport*>(entity)->viewportImp()->prepareInstanceDrawingData(modelToPaper, references, frame);
                // The frame goes from paper to model and then into the block, because
                // MakeClipPoints later maps it out again with the placement matrix. At a scale of
                // 0.5, paper point (5,5) is model point (10,10), and in a block inserted at (10,0)
                // it becomes (0,10).
                const TbGeMatrix2d paperToModel = modelToPaper.inverse().convertToLocalXYPlane();
                for (const TbDbObjectId& referenceId : references) {
                    const KvEntityFastRead inner(referenceId);
                    auto* reference = dynamic_cast<TbDbBlockReference*>(inner.entity());
                    if (reference == nullptr || inner.layerFrozen() || reference->visibility() != TbDb::kVisible)
                        continue;
                    const TbGeMatrix2d modelToBlock = reference->blockTransform(false).inverse().convertToLocalXYPlane();
                    // Each reference maps its own copy, since the same frame has different block
                    // coordinates for every insertion.
                    std::vector<TbGePoint2d> corners = frame;
                    for (TbGePoint2d& corner : corners)
                        corner.transformBy(paperToModel).transformBy(modelToBlock);
                    const TbCmColor layerColour = inner.layer() != nullptr ? inner.layer()->color() : TbCmColor();
                    space->AddBlockReferenceEx(reference, layerColour, false, modelToPaper, corners);
                    children.push_back(reference->blockTableRecord());
                }
            }
            return true;
        });
    }
    record.close();
    for (const TbDbObjectId& child : children)
        InitBlockReocrdSpace(child, visited);
    return true;
}

bool KvDisplayBlockReocrdSpaces::CreateInstancesAtRoot(TbDbObjectId root, unsigned int colour)
{
    KvDisplayBlockReocrdSpace* space = GetBlockRecordSpace(root);
    if (space == nullptr)
        return false;
    KvClipPointsStack clips;
    for (auto& [id, record] : space->m_references) {
        TbGeMatrix3d matrix = record->m_matrix;
        const TbGeMatrix3d inverse = matrix.inverse();
        const bool byBlock = IsByBlock(record->m_colour);
        KvClipPoints* clip = MakeClipPoints(*record, matrix, inverse, true);
        std::unique_ptr<KvTempPushClipPointsStack> pushed;
        if (clip != nullptr) {
            clips.push(clip);
            pushed = std::make_unique<KvTempPushClipPointsStack>(clips);
        }
        // No search space is passed during a full regeneration: the block extents are not known
        // yet, and the lines are added in one pass at the end.
        CreateInstancesImp(clips, record->m_referenceId, record->m_blockRecordId, &matrix,
            byBlock ? colour : record->m_colour, record->m_layerId, record->m_pLayerColour,
            static_cast<long>(record->m_drawOrder), nullptr);
    }
    return true;
}

bool KvDisplayBlockReocrdSpaces::CreateInstancesImp(KvClipPointsStack& clips, TbDbObjectId rootReference,
    TbDbObjectId blockRecord, TbGeMatrix3d* matrix, unsigned int colour, TbDbObjectId layer,
    const Kv::stuPixel* colourSource, long drawOrder, KvDisplayBlockReocrdInstanceSearchSpace* searchSpace)
{
    KvDisplayBlockReocrdSpace* space = CreateBlockRecordSpace(blockRecord);
    KvClipPoints* top = clips.empty() ? nullptr : clips.top();
    // The current clip's box in this record's coordinates, for culling the references below.
    std::unique_ptr<KvClipPoints> overlap;
    if (top != nullptr) {
        // The clip's box is brought into block coordinates because the references below are stored
        // in them. It is a clone, so the clip the instances use is unchanged.
        overlap.reset(top->cloneOverlapObject());
        if (matrix != nullptr)
            overlap->calcInMinMax(matrix->inverse());
    }
    if (space->m_drawAsInstances) {
        KvDisplayBlockReocrdInstance* instance
            = space->CreateInstace(rootReference, matrix, colour, layer, top, colourSource, drawOrder);
        // When a single reference is rebuilt the blocks are already drawn, so the extents can be
        // used at once. A space without content has nothing to select.
        if (searchSpace != nullptr && space->m_hasContent)
            searchSpace->CreateInstanceToSearchSpace(instance, space->m_extentsMin, space->m_extentsMax);
    }
    const TbGeMatrix3d placed = matrix != nullptr ? *matrix : TbGeMatrix3d::kIdentity;
    // A block that inserts itself (directly or through others) has no finite drawing: a reference
    // to a record already on the current nesting path is left out, so the walk ends.
    m_instancePath.push_back(blockRecord);
    for (auto& [id, record] : space->m_references) {
        if (std::find(m_instancePath.begin(), m_instancePath.end(), record->m_blockRecordId) != m_instancePath.end())
            continue;
        bool needClip = true;
        // A reference outside the clip is dropped together with everything nested in it.
        if (!record->IsOverlap_FromClipPoint(overlap.get(), needClip))
            continue;
        KvClipPoints* parent = top;
        std::unique_ptr<KvTempPushClipPointsStack> unclipped;
        if (!needClip) {
            // Wholly on the shown side of the current clip: nothing below is clipped by it.
            clips.push(nullptr);
            unclipped = std::make_unique<KvTempPushClipPointsStack>(clips);
            parent = nullptr;
        }
        const bool byBlock = IsByBlock(record->m_colour);
        // The nested placement applies first, then the outer one. With a nested move of (5,0)
        // under a scale of 2, point (1,0) goes to (6,0) and then to (12,0).
        TbGeMatrix3d inner = placed * record->m_matrix;
        const TbGeMatrix3d innerInverse = inner.inverse();
        KvClipPoints* clip = MakeClipPoints(*record, inner, innerInverse, true);
        std::unique_ptr<KvTempPushClipPointsStack> pushed;
        if (clip != nullptr) {
            // The new set must contain the outer boundaries as well, because it replaces the outer
            // clip as the top entry for everything below.
            if (parent != nullptr)
                MergeClip(*clip, *parent, innerInverse);
            clips.push(clip);
            pushed = std::make_unique<KvTempPushClipPointsStack>(clips);
        }
        // A reference on layer "0" takes the layer of its holder.
        const TbDbObjectId innerLayer
            = layer.isNull() || record->m_layerId != m_zeroLayer ? record->m_layerId : layer;
        // A by-block reference takes both colour and colour source from its holder. Draw orders
        // add up along the path: 3 inside a holder at 1000 becomes 1003.
        CreateInstancesImp(clips, rootReference, record->m_blockRecordId, &inner, byBlock ? colour : record->m_colour,
            innerLayer, byBlock ? colourSource : record->m_pLayerColour,
            drawOrder + static_cast<long>(record->m_drawOrder), searchSpace);
    }
    // Only the current path blocks a repeat. If A inserts B twice, both are drawn, because B has
    // left the path before the second; if B inserts A, that reference is skipped.
    m_instancePath.pop_back();
    return true;
}

bool KvDisplayBlockReocrdSpaces::RegenBlockRecord(const std::function<bool()>& stop)
{
    // The coarse setting is held for the whole loop, so it covers every block drawn here.
    GraphUnitOptTempSetDisperseCircleMaxRadius coarse(kInstanceDisperseCircleMaxRadius);
    for (auto& [id, space] : m_spaces) {
        if (stop())
            break;
        space->Regen(m_pDoc, stop);
    }
    return true;
}

bool KvDisplayBlockReocrdSpaces::Regen_CreateInstanceSearchSpace()
{
    // The search space is set up first, because the builder below needs its display handle.
    m_pSearchSpace->Init(m_pDoc);
    GraphUnitOptForSearchSpace builder(m_pSearchSpace->GetDisplayHandle(), -1);
    for (auto& [id, space] : m_spaces)
        if (!space->m_instances.empty())
            space->Regen_CreateInstanceSearchSpace(m_pSearchSpace, &builder);
    return true;
}

bool KvDisplayBlockReocrdSpaces::IsRootReference(TbDbEntity* entity) const
{
    return isRegenSuccess() && !m_rootBlockRecord.isNull() && entity != nullptr
        && entity->isA() == TbDbBlockReference::desc() && entity->ownerId() == m_rootBlockRecord;
}

bool KvDisplayBlockReocrdSpaces::UpBlockRefDisplay(TbDbEntity* entity)
{
    if (!IsRootReference(entity))
        return false;
    // The old instances are removed from every space before new ones are made, otherwise the
    // reference would appear twice.
    for (auto& [id, space] : m_spaces)
        space->DeleteBlockRefEntDisplay(entity->objectId(), m_pSearchSpace);
    KvDisplayBlockReocrdSpace* root = CreateBlockRecordSpace(m_rootBlockRecord);
    TbDbDirectRead layerRead(entity->layerId());
    auto* layer = dynamic_cast<TbDbLayerTableRecord*>(layerRead.GetObject());
    // A reference that is now hidden or frozen simply stays removed, which still counts as a
    // successful update. A layer that cannot be read is treated as not frozen.
    if (entity->visibility() != TbDb::kVisible || (layer != nullptr && layer->isFrozen()))
        return true;
    KvDisplayBlockReference* record = root->AddBlockReference(
        static_cast<TbDbBlockReference*>(entity), layer != nullptr ? layer->layerImp()->GetColor() : nullptr);
    if (record == nullptr)
        return true;
    TbGeMatrix3d matrix = record->m_matrix;
    KvClipPointsStack clips;
    KvClipPoints* clip = MakeClipPoints(*record, matrix, matrix.inverse(), false);
    std::unique_ptr<KvTempPushClipPointsStack> pushed;
    if (clip != nullptr) {
        clips.push(clip);
        pushed = std::make_unique<KvTempPushClipPointsStack>(clips);
    }
    // Here the search space is passed, so each new instance of a block with content becomes
    // selectable without rebuilding the others' lines.
    CreateInstancesImp(clips, record->m_referenceId, record->m_blockRecordId, &matrix,
        IsByBlock(record->m_colour) ? 0xFFFFFFFFu : record->m_colour, record->m_layerId, record->m_pLayerColour,
        static_cast<long>(record->m_drawOrder), m_pSearchSpace);
    return true;
}

bool KvDisplayBlockReocrdSpaces::DeleteBlockRefEntDisplay(TbDbEntity* entity)
{
    if (!IsRootReference(entity))
        return false;
    // Only the instances and the record go; the block drawings stay, as other references may share
    // them. The result is true even if no space held the reference.
    for (auto& [id, space] : m_spaces)
        space->DeleteBlockRefEntDisplay(entity->objectId(), m_pSearchSpace);
    return true;
}
