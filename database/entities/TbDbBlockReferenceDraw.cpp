// Drawing of block references: the record's entities through the block transform, the attributes
// and the clip frame.
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdList.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/KvBlockDrawScope.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordImp.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// Both values are compared with the draw's regen type in worldDrawImp. kRegenDragging hands the
// whole draw to worldDrawForDragDisplay. kRegenInstances is only one of three conditions for
// drawing as an instance: the display must also have block-record display spaces and the record
// must carry its flag.
constexpr int kRegenInstances = 4;
constexpr int kRegenDragging = 11;

// The block records being drawn on the current call path: a reference to one of them inserts its
// own block (directly or through others) and draws no entities, so block cycles end.
std::vector<TbDbObjectId>& drawing()
{
    // One list serves every reference drawn, which is how a nested draw sees the records its
    // callers are in. Its length is the current nesting depth, so the linear search in isDrawing
    // stays short.
    static std::vector<TbDbObjectId> records;
    return records;
}

// Keeps a record on the drawing list for the lifetime of a local variable. The destructor removes
// the last entry, whichever it is, so scopes must end in the reverse order of their creation. A
// copy would pop twice, hence the deleted copy operations.
class DrawingScope {
public:
    explicit DrawingScope(TbDbObjectId record) { drawing().push_back(record); }
    ~DrawingScope() { drawing().pop_back(); }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;
};

bool isDrawing(TbDbObjectId record)
{
    return std::find(drawing().begin(), drawing().end(), record) != drawing().end();
}

// The answer of test on the object of id read without the open protocol; false when the object is
// missing or not a T.
template <class T, class Test> bool fastReadTest(TbDbObjectId id, Test test)
{
    if (!id.isValid())
        return false;
    // The status saved by the open has to go back to the matching close, so nothing may return
    // between the two once an object was found.
    KvIdList::OpenStatus saved {};
    TbDbObject* object = KvIdList::IdToObjectForFastRead(id, saved);
    if (object == nullptr)
        return false;
    // The class check runs first and short-circuits, which is what makes the static_cast valid;
    // test never sees an object of another class.
    const bool answer = object->isKindOf(T::desc()) && test(*static_cast<const T*>(object));
    KvIdList::CloseObjectForFastRead(id, saved);
    return answer;
}

bool isFrozenLayer(TbDbObjectId layerId)
{
    // A layer that is missing or not a layer record counts as not frozen, so its entities are
    // still drawn.
    return fastReadTest<TbDbLayerTableRecord>(
        layerId, [](const TbDbLayerTableRecord& layer) { return layer.isFrozen(); });
}

// The multiplier of the draw-order factor for a record whose append counter is count.
double depthMultiplier(uint32_t count)
{
    // Larger records get a smaller step per entity: a count of 2 gives 1.0, 10 gives 0.1, 250
    // gives 0.01 and 1001 gives 0.001.
    if (count < 3)
        return 1.0;
    if (count <= 10)
        return 0.1;
    if (count <= 1000)
        return 0.01;
    return 0.001;
}

// The display's traits of the draw (the traits a block reference sets up its entities in), or null.
TbGiSubEntityTraits* displayTraits(TbGiWorldDraw* draw)
{
    TbGiSubEntityTraits* traits = draw->subEntityTraits();
    return traits != nullptr && traits->buildsGraphUnits() ? traits : nullptr;
}

// What the reference changes in the drawing state while its block draws.
std::unique_ptr<KvBlockDrawScope> beginBlock(
    TbDbBlockReference& reference, TbGiWorldDraw* draw, const TbGeMatrix3d& transform, bool dragging)
{
    // Any traits object supplies the scope here, even one displayTraits would reject; the plain
    // scope is only for a draw without traits. The caller must keep the result until the
    // attributes and frame are drawn.
    if (TbGiSubEntityTraits* traits = draw->subEntityTraits())
        return traits->beginBlockReference(draw, reference, transform, dragging);
    return std::make_unique<KvBlockDrawScope>(draw, reference, transform);
}

// Draws the visible attributes on layers that are not frozen, then the clip frame.
void drawAttributesAndFrame(const TbDbBlockReference& reference, TbGiWorldDraw* draw, KvBlockDrawScope& scope)
{
    TbGiSubEntityTraits* traits = displayTraits(draw);
    // Must come before the attributes: they were already placed by the block transform when
    // created, unlike the record's entities, which are stored in block coordinates.
    scope.restoreGeometry();
    if (std::unique_ptr<TbDbObjectIterator> it { reference.attributeIterator() }) {
        for (; !it->done(); it->step()) {
            TbDbObjectPointer<TbDbAttribute> attribute(it->objectId(), TbDb::kForRead);
            if (attribute.object() == nullptr || attribute->isInvisible() || isFrozenLayer(attribute->layerId()))
                continue;
            if (traits != nullptr)
                traits->setupForEntity(attribute.object(), attribute->objectId());
            attribute->worldDraw(draw);
        }
    }
    const TbArray<TbGePoint2d>& frame = scope.frame();
    if (frame.length() <= 4)
        return;
    scope.releaseClipPoints();
    // The attribute loop sets the traits up for each attribute in turn, so the reference's own
    // layer and colour are set again before the frame is drawn.
    if (traits != nullptr) {
        traits->setLayer(reference.layerId());
        traits->setTrueColor(reference.color());
    }
    TbGiWorldGeometry* geometry = draw->geometry();
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return;
    for (int k = 0; k <= frame.length() - 4; ++k)
        geometry->lineXCLIPFRAME(frame[k], frame[k + 1]);
}

// Whether the entity is left out: an attribute definition, invisible, or on a frozen layer.
bool isLeftOut(const TbDbEntity& entity)
{
    // The layer is not looked at here; both draw loops call isFrozenLayer separately. The class
    // comparison is exact, so an object of a class derived from the attribute definition is not
    // left out by it.
    return entity.isA() == TbDbAttributeDefinition::desc() || entity.visibility() == TbDb::kInvisible;
}

} // namespace

bool TbDbBlockReference::worldDraw(TbGiWorldDraw* draw)
{
    return worldDrawImp(draw, nullptr);
}

bool TbDbBlockReference::isInstanceworldDraw() const
{
    // A null record id answers false before any object is looked up.
    return !m_blockRecord.isNull()
        && fastReadTest<TbDbBlockTableRecord>(
            m_blockRecord, [](const TbDbBlockTableRecord& record) { return record.isInstanceworldDraw(); });
}

int TbDbBlockReference::CreateBlockReferenceDisplayTable_worldDraw(TbGiWorldDraw*)
{
    return 0;
}

bool TbDbBlockReference::worldDrawSelectInstance(TbGiWorldDraw* draw)
{
    TbGiWorldGeometry* geometry = draw->geometry();
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return true;
    TbDbExtents box;
    // Without extents, for instance for an empty block, the line shrinks to a point at the
    // position, so the reference still has something to select.
    if (getGeomExtents(box, true) == Kcad::eOk)
        geometry->SelectLine(box.minPoint(), box.maxPoint());
    else
        geometry->SelectLine(position(), position());
    return true;
}

bool TbDbBlockReference::worldDrawImp(TbGiWorldDraw* draw, const TbGeMatrix3d* matrix)
{
    assertReadEnabled();
    if (draw == nullptr)
        return true;
    const int regen = static_cast<int>(draw->regenType());
    // The dragging variant builds its transform from the reference itself, so matrix has no effect
    // on this path.
    if (regen == kRegenDragging)
        return worldDrawForDragDisplay(draw);
    // A reference draws as an instance (its selection line here, its block in the block-record
    // display space) only while such spaces exist; otherwise nothing would show or select it.
    const bool instances = regen == kRegenInstances && draw->HasBlockRecordDisplaySpaces() && isInstanceworldDraw();
    // Drawn before beginBlock, because the extents are already in the coordinates the reference is
    // placed in and must not pass through the block transform.
    if (instances)
        worldDrawSelectInstance(draw);

    // Declared at function level so that it outlives the entity loop: drawAttributesAndFrame still
    // needs it, and it ends only on return.
    const std::unique_ptr<KvBlockDrawScope> scope
        = beginBlock(*this, draw, matrix != nullptr ? *matrix : blockTransform(false), false);
    TbGiSubEntityTraits* traits = displayTraits(draw);
    TbDbObjectPointer<TbDbBlockTableRecord> record(m_blockRecord, TbDb::kForRead);
    // The test must precede the DrawingScope, or the record would always find itself. If A inserts
    // B and B inserts A, drawing A lists A, then B; the inner reference to A is found on the list
    // and draws no entities, though its attributes and frame still follow.
    if (record.object() != nullptr && !isDrawing(m_blockRecord)) {
        DrawingScope drawingRecord(m_blockRecord);
        TbDbBlockTableRecordImp* recordImp = record->blockImp();
        scope->scaleDepthFactor(depthMultiplier(recordImp->getAppendAcDbEntityCount()));
        const bool external = record->isFromExternalReference();
        const bool sorted = !instances && !external && isSortDrawEntity();

        // The entities in drawing order.
        std::vector<TbDbObjectId> ids;
        // Each run of equal keys is reversed on its own while the keys stay ascending. With (1,d),
        // (5,c), (5,b), (5,a) in the map, ids becomes d, a, b, c.
        if (sorted) {
            std::multimap<long, TbDbObjectId> order;
            recordImp->getOrderDrawEntity(order);
            // Equal numbers come newest first; drawing takes them in insertion order.
            for (auto it = order.begin(); it != order.end();) {
                auto end = order.upper_bound(it->first);
                std::vector<TbDbObjectId> same;
                for (; it != end; ++it)
                    same.push_back(it->second);
                ids.insert(ids.end(), same.rbegin(), same.rend());
            }
        } else {
            TbDbBlockTableRecordIterator* raw = nullptr;
            if (external) {
                const KvStringA name = getTzBlockName();
                recordImp->NewExternalReferenceIterator(raw, false, true, name.empty() ? nullptr : name.c_str(),
                    traits != nullptr ? traits->getDatabase() : nullptr);
            } else {
                record->newIterator(raw, false, true);
            }
            // Takes ownership of the raw iterator; if none was made it is null and the loop does
            // not run. The flags given to step repeat those given to newIterator, so change them
            // together.
            std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
            for (; it != nullptr && !it->done(); it->step(false, true)) {
                TbDbObjectId id;
                if (it->getEntityId(id) == Kcad::eOk)
                    ids.push_back(id);
            }
        }

        TbGiWorldGeometry* geometry = draw->geometry();
        // Raised before use and only for entities that reach the drawing step, so the first one
        // drawn gets 2 and skipped entities leave no gaps.
        long long counter = 1;
        for (const TbDbObjectId& id : ids) {
            if (id == objectId())
                continue;
            TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
            if (entity.object() == nullptr)
                continue;
            // As an instance, only nested references are drawn from here; the record's other
            // entities belong to the block-record display space.
            if (instances && entity->isA() != TbDbBlockReference::desc())
                continue;
            if (isLeftOut(*entity))
                continue;
            bool needsClip = true;
            if (!scope->mayShow(entity.object(), needsClip))
                continue;
            if (isFrozenLayer(entity->layerId()))
                continue;
            // Lives until the end of this pass, so the clip is lifted for this one entity, when
            // mayShow finds it needs none, and is back for the next.
            std::unique_ptr<TbGiScope> noClip;
            if (!needsClip)
                noClip = scope->unclipped();
            if (traits != nullptr) {
                traits->setupForEntity(entity.object(), id);
                if (sorted)
                    traits->setDrawOrder(++counter);
            }
            if (geometry != nullptr)
                geometry->SetEntityId(id.asOldId());
            entity->worldDraw(draw);
        }
    }
    // Closed before the attributes are drawn, so the record is not held open during that work. The
    // DrawingScope has already ended with the block above.
    record.close();
    drawAttributesAndFrame(*this, draw, *scope);
    return true;
}

bool TbDbBlockReference::worldDrawForDragDisplay(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    // Here draw must not be null; worldDrawImp has already returned for a null one. Passing true
    // tells the traits that this is a drag.
    const std::unique_ptr<KvBlockDrawScope> scope = beginBlock(*this, draw, blockTransform(false), true);
    TbGiSubEntityTraits* traits = displayTraits(draw);
    TbDbObjectPointer<TbDbBlockTableRecord> record(m_blockRecord, TbDb::kForRead);
    // An external reference draws no entities while dragging, only its attributes and frame.
    if (record.object() != nullptr && !record->isFromExternalReference() && !isDrawing(m_blockRecord)) {
        DrawingScope drawingRecord(m_blockRecord);
        std::vector<TbDbObjectId> ids;
        TbDbBlockTableRecordIterator* raw = nullptr;
        record->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        // All ids are gathered before anything is drawn, so a record holding this reference is
        // recognised wherever the reference sits in it. worldDrawImp instead skips just that one
        // entity.
        bool holdsItself = false;
        for (; it != nullptr && !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            if (it->getEntityId(id) == Kcad::eOk)
                ids.push_back(id);
            holdsItself = holdsItself || id == objectId();
        }
        if (holdsItself)
            ids.clear();
        for (const TbDbObjectId& id : ids) {
            // Asked before every entity, since a nested reference may have used up the budget
            // meanwhile. Running out ends only the entity loop; the attributes and frame are still
            // drawn.
            if (!KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum())
                break;
            TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
            if (entity.object() == nullptr || isLeftOut(*entity))
                continue;
            if (!scope->overlaps(entity.object()))
                continue;
            if (isFrozenLayer(entity->layerId()))
                continue;
            if (traits != nullptr)
                traits->setupForEntity(entity.object(), id);
            entity->worldDraw(draw);
            // Only drawn entities are counted. A nested reference dragged through this same
            // function counts its own entities first and then itself: one with three plain
            // entities adds 3, then 1.
            KvArxTmpGraphUnitCount::AddBlockReferenceForDragDisplayEntityNum();
        }
    }
    record.close();
    drawAttributesAndFrame(*this, draw, *scope);
    return true;
}
