// Selection by mode into named sets: the all mode walks the current layout's block record, the
// window, crossing and point modes query the display store of the active document's current
// display handle.
#include "display/select/CKvLogicTree.h"
#include "display/select/CKvSSGet.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbFullSubentPath.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "display/KvDocArx.h"
#include "display/KvViewArx.h"
#include "display/instances/KvDisplayBlockReocrdSpaces.h"
#include "display/store/KvSubEntityIdArrayGetSubEntityIdsMap.h"
#include "foundation/KvKernel.h"
#include "display/store/KvSubEntityIdArray.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where candidates come from: kAll walks the layout, kImplied takes the database's current
// selection, and the next three query the display store. kUnknown is refused.
enum class Mode { kAll, kImplied, kWindow, kCrossing, kPoint, kUnknown };

// Whole words are compared after upper-casing, so "_w" and "W" are equal; the point mode is
// recognised only in its underscored spelling.
Mode modeOf(const char* text)
{
    std::string mode(text);
    for (char& c : mode)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (mode == "X" || mode == "_X" || mode == "A" || mode == "_A")
        return Mode::kAll;
    if (mode == "I" || mode == "_I")
        return Mode::kImplied;
    if (mode == "W" || mode == "_W")
        return Mode::kWindow;
    if (mode == "C" || mode == "_C")
        return Mode::kCrossing;
    if (mode == "_POINT")
        return Mode::kPoint;
    return Mode::kUnknown;
}

// The three doubles of a point argument, or false when it is missing or not finite.
bool pointOf(const void* raw, TbGePoint3d& point)
{
    if (raw == nullptr)
        return false;
    // Copying the bytes avoids assuming that raw is aligned for, or typed as, double.
    double xyz[3];
    std::memcpy(xyz, raw, sizeof(xyz));
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
        return false;
    point = KrxDbgUtils::ucsToWcs(TbGePoint3d(xyz[0], xyz[1], xyz[2]), nullptr);
    return true;
}

// The kind of a selection line, held in bits 8-15 of a unit's uiFlag; the store queries below get
// it shifted into place, as 0x2800.
constexpr unsigned kSelectLineKind = 0x28;

} // namespace

// Runs one selection from the argument checks to the stored set. The all mode replaces the named
// set, the other modes add to it, and both create one when the name is zero. The name is written
// only when a new set is created, so a refused call leaves its words as they were.
int CKvSSGet::Do(const char* mode, const void* point1, const void* point2, const resbuf* filter, long (&name)[2],
    double (*)[3], double (*)[3], double pickHalfSize, bool highlight)
{
    // The mode text is bounded before anything reads it as a string.
    if (mode == nullptr || ::strnlen(mode, kMaxModeLength + 1) > static_cast<size_t>(kMaxModeLength))
        return kFailed;
    TbDbHostApplicationServices* services = Kv::tbdbHostApplicationServices();
    TbDbDatabase* database = services != nullptr ? services->workingDatabase() : nullptr;
    if (database == nullptr)
        return kFailed;
    KvDabebaseSystemVariableNoFireEvent quiet(database->GetInteriorData()->SysVar());

    const Mode kind = modeOf(mode);
    // The half size has to be finite in every mode, although only the point mode uses it.
    if (kind == Mode::kUnknown || !std::isfinite(pickHalfSize))
        return kFailed;
    CKvLogicTree tree;
    // The tree keeps pointers into the filter list, so the list must stay alive until the
    // selection is done.
    if (!tree.Init(filter))
        return kFailed;
    // This may be null: the all mode refuses that, the implied mode does not need a document, and
    // the store modes go on with a null handle.
    auto* document = dynamic_cast<KvDocArx*>(Kv::ActiveArxDoc());

    if (kind == Mode::kAll) {
        if (document == nullptr)
            return kFailed;
        TbDbObjectPointer<TbDbBlockTableRecord> block(document->GetCurLayoutBlockTableRecordId(), TbDb::kForRead);
        if (block.object() == nullptr)
            return kFailed;
        TbDbBlockTableRecordIterator* raw = nullptr;
        if (block->newIterator(raw, true, true) != Kcad::eOk)
            return kFailed;
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        auto members = std::make_unique<TbArray<TbDbObjectId>>(0, 8);
        for (it->start(true, true); !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            if (it->getEntityId(id) == Kcad::eOk && tree.IsTure(id))
                members->append(id);
        }
        // An empty result leaves before the old set is freed, so the named set survives. Finding
        // nothing answers kFailed here and in the implied mode, but kNothing in the store modes.
        if (members->isEmpty())
            return kFailed;
        // The set the name held is freed rather than lost.
        tbedSSFree(name);
        // release hands the array over to the service's table, which deletes it when the set is
        // freed.
        return tbedSSCreate(name, members.release()) == 0 ? kOk : kFailed;
    }

    // The other modes add to the named set: a name that names none is refused before selecting.
    if (name[0] != 0 || name[1] != 0) {
        KvIdList::stuId* record = nullptr;
        TbArray<TbDbObjectId>* members = nullptr;
        if (GetSSData(name, record, members) != kOk)
            return kNoSet;
    }

    if (kind == Mode::kImplied) {
        const std::set<TbDbObjectId>* current = database->GetInteriorData()->CurSelectEntId();
        if (current == nullptr)
            return kFailed;
        std::set<TbDbObjectId> kept;
        for (const TbDbObjectId& id : *current)
            if (tree.IsTure(id))
                kept.insert(id);
        // SetAryId2SS is also false when all kept ids were members already, so repeating the same
        // selection into one set answers kFailed.
        return !kept.empty() && SetAryId2SS(kept, name, false) ? kOk : kFailed;
    }

    void* handle = document != nullptr ? document->DisplayHandle() : nullptr;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    SpaceData::GetFlag query = SpaceData::kGetCross;
    if (kind == Mode::kPoint) {
        TbGePoint3d point;
        if (!pointOf(point1, point))
            return kFailed;
        KvViewData* view = KvDisplay::GetViewData(handle);
        if (view == nullptr)
            return kNothing;
        // The pixel size scales pixels to drawing units: with 0.5 and a half size of -1, s is 5.
        const double s = pickHalfSize > 0.0 ? pickHalfSize : 10.0 * view->m_dPixelSize;
        // The pick box turns with the view.
        const double c = std::cos(view->m_dViewTwist), n = std::sin(view->m_dViewTwist);
        // These are the corners (-s, -s) and (s, s) rotated by the twist about the point.
        // Untwisted, s = 5 around (100, 50) gives (95, 45) and (105, 55). After a quarter turn x1
        // lies to the right of x2, so the pair must not be taken as sorted.
        x1 = point.x + (-s) * c - (-s) * n;
        y1 = point.y + (-s) * n + (-s) * c;
        x2 = point.x + s * c - s * n;
        y2 = point.y + s * n + s * c;
    } else {
        TbGePoint3d p1, p2;
        if (!pointOf(point1, p1) || !pointOf(point2, p2))
            return kFailed;
        KvExtents window;
        for (const TbGePoint3d& corner : { TbGePoint3d(p1.x, p1.y, 0), TbGePoint3d(p2.x, p2.y, 0),
                 TbGePoint3d(p1.x, p2.y, 0), TbGePoint3d(p2.x, p1.y, 0) })
            window.addPoint(KrxDbgUtils::ucsToWcs(corner, nullptr));
        // The extents put the lower values first, whichever corner was picked first.
        x1 = window.minX;
        y1 = window.minY;
        x2 = window.maxX;
        y2 = window.maxY;
        query = kind == Mode::kWindow ? SpaceData::kGetWindow : SpaceData::kGetCross;
    }
    std::set<TbDbObjectId> found;
    bool anySelected = false;
    // kNothing covers a query that met no acceptable entity as well as one whose hits were all in
    // the set before.
    if (!WindowsSelEntity(x1, y1, x2, y2, found, query, handle, tree, anySelected, false, false)
        || !SetAryId2SS(found, name, highlight))
        return kNothing;
    return kOk;
}

// Works in two steps, because a reference drawn as an instance is known to the store by its
// selection line. Ordinary units are gathered and tested first; instances are then tested by the
// view's display spaces. The second step is left out when one hit was enough, when the filter's
// entity type rules references out, or when the view has no such spaces.
bool CKvSSGet::WindowsSelEntity(double x1, double y1, double x2, double y2, std::set<TbDbObjectId>& result,
    SpaceData::GetFlag kind, void* displayHandle, const CKvLogicTree& filter, bool& anySelected, bool stopAtFirst,
    bool skipLockedLayers)
{
    anySelected = false;
    // Only ids are copied out, so the query result is released before the tests below open
    // objects. An entity with several units shows up several times; once accepted, its repeats are
    // dropped by the lookup in result.
    std::vector<TbDbObjectId> candidates;
    {
        std::unique_ptr<SpaceDataForGet> units(
            KvDisplay::GetFastSelectData(x1, y1, x2, y2, displayHandle, kind, true, kSelectLineKind << 8));
        for (SpaceData::stuGraphUnit* unit = units != nullptr ? units->Data() : nullptr; unit != nullptr;
             unit = unit->pNextResult) {
            const TbDbObjectId id = TopEntityOf(unit);
            // The selection line of a reference drawn as an instance: the instance step decides.
            if (id.isNull() || IsInstanceSelectLine(unit))
                continue;
            candidates.push_back(id);
        }
    }
    for (TbDbObjectId& id : candidates) {
        if (result.count(id) != 0)
            continue;
        if (skipLockedLayers && KrxDbgUtils::isOnLockedLayer(id))
            continue;
        if (!filter.IsTure(id))
            continue;
        result.insert(id);
        anySelected = true;
        if (stopAtFirst)
            break;
    }
    if (stopAtFirst && !result.empty())
        return true;
    if (!IsInstanceQueryWanted(filter.Filter()))
        return !result.empty();
    // References drawn as instances: their selection lines overlapping the window, each tested by
    // the view's block-record display spaces through the reference's transform. Without those
    // spaces every reference draws its block into the store and was met above.
    auto* document = dynamic_cast<KvDocArx*>(Kv::ActiveDoc());
    auto* view = document != nullptr ? dynamic_cast<KvViewArx*>(document->View()) : nullptr;
    KvDisplayBlockReocrdSpaces* spaces = view != nullptr ? view->BlockRecordSpaces() : nullptr;
    if (spaces == nullptr)
        return !result.empty();
    // A multimap, since one reference can be reached through several outer ones. If R sits in a
    // block inserted by A and by B, key R has two entries, one with top entity A and one with B,
    // each with its own transform.
    std::multimap<TbDbObjectId, std::pair<TbDbObjectId, TbGeMatrix3d>> instances;
    {
        Kv::KvSubEntityIdArrayGetSubEntityIdsMap paths;
        // The box query only collects lines near the window; the caller's own kind is applied
        // later, in SelectTest.
        std::unique_ptr<SpaceDataForGet> units(KvDisplay::GetSubEntityData(
            x1, y1, x2, y2, displayHandle, SpaceData::kGetBox, true, kSelectLineKind << 8));
        for (SpaceData::stuGraphUnit* unit = units != nullptr ? units->Data() : nullptr; unit != nullptr;
             unit = unit->pNextResult) {
            TbDbObjectId key;
            TbGeMatrix3d transform;
            if (IsInstanceSelectLine(unit) && InstanceReferenceOf(unit, paths.get(unit), key, transform))
                instances.emplace(key, std::make_pair(TopEntityOf(unit), transform));
        }
    }
    std::set<TbDbObjectId> chosen;
    for (auto& [key, entry] : instances) {
        TbDbObjectId reference = key;
        TbDbObjectId top = entry.first;
        // One hit settles a top entity, so its remaining nested instances are skipped; after a
        // miss the next one is still tried.
        if (result.count(top) != 0 || chosen.count(top) != 0)
            continue;
        if (skipLockedLayers && KrxDbgUtils::isOnLockedLayer(top))
            continue;
        if (!filter.IsTure(top))
            continue;
        if (spaces->SelectTest(reference, &entry.second, x1, y1, x2, y2, kind))
            chosen.insert(top);
    }
    for (const TbDbObjectId& id : chosen) {
        if (!result.insert(id).second)
            continue;
        anySelected = true;
        if (stopAtFirst)
            break;
    }
    return !result.empty();
}

// key becomes the innermost reference, and transform places its block in the drawing. Both may be
// partly written when the answer is false, so the caller has to discard them then.
bool CKvSSGet::InstanceReferenceOf(const SpaceData::stuGraphUnit* unit,
    const Kv::KvSubEntityIdArrayGetSubEntityIds& path, TbDbObjectId& key, TbGeMatrix3d& transform)
{
    if (path.usCount == 0) {
        TbDbObjectPointer<TbDbBlockReference> reference(TopEntityOf(unit), TbDb::kForRead);
        if (reference.openStatus() != Kcad::eOk)
            return false;
        key = reference->objectId();
        transform = reference->blockTransform(true);
        return true;
    }
    // The unit's own reference nested in others: inner transforms apply first.
    key.setFromOldId(path.ids[0]);
    {
        TbDbObjectPointer<TbDbBlockReference> inner(key, TbDb::kForRead);
        if (inner.openStatus() != Kcad::eOk)
            return false;
        transform = inner->blockTransform(true);
    }
    // The ids run from inner to outer and each outer matrix is multiplied on the left: for
    // references R, S, T in that order the result is T * S * R. Swapping the factors would apply
    // the outer placement first.
    for (size_t i = 1; i < path.ids.size(); ++i) {
        TbDbObjectId outerId;
        outerId.setFromOldId(path.ids[i]);
        TbDbObjectPointer<TbDbBlockReference> outer(outerId, TbDb::kForRead);
        if (outer.openStatus() != Kcad::eOk)
            return false;
        transform = outer->blockTransform(false) * transform;
    }
    return true;
}

TbDbObjectId CKvSSGet::TopEntityOf(const SpaceData::stuGraphUnit* unit)
{
    const Kv::KvSubEntityIdArray* path = unit->pSubEntityIds;
    // The last id of the path is the outermost one: ids 7 and 9 give 9. Without a path, or with an
    // empty one, the unit's own llId is used.
    const long long word
        = path != nullptr && path->pIds != nullptr && path->usCount > 0 ? path->pIds[path->usCount - 1] : unit->llId;
    TbDbObjectId id;
    id.setFromOldId(word);
    return id;
}

bool CKvSSGet::IsInstanceSelectLine(const SpaceData::stuGraphUnit* unit)
{
    // Testing the flag first spares ordinary units the object lookup. A uiFlag of 0x2801 has kind
    // 0x28 and passes.
    if (((unit->uiFlag >> 8) & 0xFFu) != kSelectLineKind)
        return false;
    KvIdListDirectReadObject reader(TopEntityOf(unit));
    // The class must match exactly; an object of a class derived from TbDbBlockReference is not
    // taken.
    return reader.GetObject() != nullptr && reader.GetObject()->isA() == TbDbBlockReference::desc();
}

bool CKvSSGet::IsInstanceQueryWanted(const resbuf* filter)
{
    int entries = 0;
    // The parser's entry limit is used here too, so a list that loops back on itself still ends
    // the walk.
    for (const resbuf* entry = filter; entry != nullptr && entries < CKvLogicTree::kMaxEntries;
         entry = entry->next, ++entries) {
        if (entry->restype != RTDXFZERO)
            continue;
        if (entry->value.rstring == nullptr)
            return false;
        std::string text(entry->value.rstring);
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The first type entry decides, by substring: "LINE,insert" asks for instances, "LINE"
        // does not. This is only a shortcut, as each reference still has to pass the filter
        // itself.
        return text.find("INSERT") != std::string::npos;
    }
    return true;
}

bool CKvSSGet::SetAryId2SS(std::set<TbDbObjectId>& ids, long (&name)[2], bool highlight)
{
    if (ids.empty())
        return false;
    // Two zero words mean that no set exists yet; any other name has to resolve to a live one.
    const bool newSet = name[0] == 0 && name[1] == 0;
    TbArray<TbDbObjectId>* present = nullptr;
    if (!newSet) {
        KvIdList::stuId* record = nullptr;
        if (GetSSData(name, record, present) != kOk)
            return false;
    }
    // The members already present, sorted, so finding them stays O(log n) a lookup.
    std::vector<TbDbObjectId> sorted;
    if (present != nullptr) {
        // The sort works on a copy, so the set keeps the order in which its members were added.
        sorted.assign(present->asArrayPtr(), present->asArrayPtr() + present->length());
        std::sort(sorted.begin(), sorted.end());
    }
    auto fresh = std::make_unique<TbArray<TbDbObjectId>>(0, 8);
    // With members 5, 2, 5 and ids 2, 8, sorted is 2, 5, 5 and fresh receives 8. Since ids is a
    // std::set, fresh cannot hold duplicates.
    for (const TbDbObjectId& id : ids)
        if (!std::binary_search(sorted.begin(), sorted.end(), id))
            fresh->append(id);
    if (fresh->isEmpty())
        return false;
    if (highlight) {
        for (int i = 0; i < fresh->length(); ++i) {
            TbDbObject* object = nullptr;
            // An entity that cannot be opened for write goes without highlighting but is stored
            // all the same.
            if (Kv::tbdbOpenTbDbObject(object, (*fresh)[i], TbDb::kForWrite) != Kcad::eOk || object == nullptr)
                continue;
            if (auto* entity = dynamic_cast<TbDbEntity*>(object))
                entity->highlight(TbDbFullSubentPath(), false);
            object->close();
        }
    }
    // A new set takes over the array itself; an existing one gets the ids appended, and fresh is
    // then deleted on return.
    if (newSet)
        return tbedSSCreate(name, fresh.release()) == 0;
    present->append(*fresh);
    return true;
}

void CKvSSGet::getFilterEntity(const TbArray<TbDbObjectId>& ids, const resbuf* filter, TbArray<TbDbObjectId>& out)
{
    CKvLogicTree tree;
    if (!tree.Init(filter))
        return;
    // Order and repeats in ids carry over to out, which keeps whatever it held before.
    for (int i = 0; i < ids.length(); ++i)
        if (tree.IsTure(ids[i]))
            out.append(ids[i]);
}
