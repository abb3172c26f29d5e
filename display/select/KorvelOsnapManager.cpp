/*
 * Turns a cursor position into an object-snap point for one document. The entry call queries the
 * display for graph units around the cursor, makes candidate records from them and from hits
 * inside instance-drawn block references, and hands these to a two-phase search: snap points of
 * single entities first, intersections of candidate curves second. Nested entities are searched
 * through temporary copies moved to where they are drawn. The entry call stores the aperture and
 * the stop callback in members that the later steps read, so it has to run before them. Distances
 * are measured in XY alone, and -1 stands for no point found yet.
 */
#include "display/select/KorvelOsnapManager.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbCurve.h"
#include "database/entities/TbDbEllipse.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "display/KvDocBase.h"
#include "display/KvViewArx.h"
#include "display/select/CKvSSGet.h"
#include "display/store/KvSubEntityIdArrayGetSubEntityIdsMap.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool finite(const TbGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Ignores z, so a point at another elevation counts as near when it lies under the cursor in plan.
double distanceXY(const TbGePoint3d& p, const TbGePoint2d& cursor)
{
    return std::hypot(p.x - cursor.x, p.y - cursor.y);
}

// The kinds whose copies stand in for entities drawn inside block references.
bool isCurveKind(const TbDbEntity* entity)
{
    // Compares the exact class, so an object of a class derived from one of these is not accepted.
    const TbRxClass* kind = entity->isA();
    return kind == TbDbLine::desc() || kind == TbDbCircle::desc() || kind == TbDbArc::desc()
        || kind == TbDbEllipse::desc() || kind == TbDbPolyline::desc();
}

// A copy of the path's primitive moved by every enclosing reference, innermost first; null when
// the primitive is of another kind or a reference does not open.
TbDbEntity* cloneOfPath(const long long* path, int count, bool allowPoint)
{
    if (path == nullptr || count < 1)
        return nullptr;
    TbDbObjectId first;
    first.setFromOldId(path[0]);
    std::unique_ptr<TbDbEntity> copy;
    {
        // The inner scope closes the primitive before the references are opened; the clone lives
        // on without it.
        TbDbObjectPointer<TbDbEntity> primitive(first, TbDb::kForRead);
        if (primitive.openStatus() != Kcad::eOk)
            return nullptr;
        if (!isCurveKind(primitive.object()) && !(allowPoint && primitive->isA() == TbDbPoint::desc()))
            return nullptr;
        copy.reset(dynamic_cast<TbDbEntity*>(primitive->clone()));
    }
    if (copy == nullptr)
        return nullptr;
    // Order matters because the transforms do not commute. With an inner reference that shifts by
    // (10,0) and an outer one that turns by 90 degrees, (1,0) becomes (11,0) and then (0,11); the
    // other way round it would end at (10,1). A path of length 1 skips the loop and yields an
    // unmoved copy.
    for (int i = 1; i < count; ++i) {
        TbDbObjectId id;
        id.setFromOldId(path[i]);
        TbDbObjectPointer<TbDbBlockReference> reference(id, TbDb::kForRead);
        if (reference.openStatus() != Kcad::eOk)
            return nullptr;
        copy->transformBy(reference->blockTransform(false));
    }
    return copy.release();
}

} // namespace

// Row order is search order: a hit closer than the snap radius ends the walk through the table, so
// earlier rows take precedence. The nearest-point row stands last because it would otherwise
// compete with the more specific modes before they were asked.
KorvelOsnapManager::KorvelOsnapManager(KvDocBase* document)
    : m_table {
        { 4, TbDb::kOsModeCen, false },
        { 1, TbDb::kOsModeEnd, false },
        { 2, TbDb::kOsModeMid, false },
        { 8, TbDb::kOsModeNode, false },
        { 16, TbDb::kOsModeQuad, false },
        { 64, TbDb::kOsModeIns, false },
        { 128, TbDb::kOsModePerp, true },
        { 256, TbDb::kOsModeTan, true },
        { 512, TbDb::kOsModeNear, false },
    }
    , m_pDoc(document)
{
}

KorvelOsnapManager::~KorvelOsnapManager() = default;

bool KorvelOsnapManager::getGetOsnapData(const TbGePoint3d& point, long osmode, TbGePoint3d* lastPoint, double aperture,
    const std::function<bool()>& stop, TbDbObjectId& id, TbGePoint3d& snapXY, TbDb::OsnapMode& mode,
    TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres)
{
    // Distances from a point or aperture that is not a number compare false everywhere and make the
    // query square undefined.
    if (!finite(point) || (lastPoint != nullptr && !finite(*lastPoint)) || !std::isfinite(aperture))
        return false;
    osmode &= kOsmodeBits;
    m_dAperture = aperture;
    m_stop = stop;
    void* handle = m_pDoc != nullptr ? m_pDoc->DisplayHandle() : nullptr;

    // Records keep raw pointers into this cache, so it has to outlive them; it is declared before
    // them and therefore destroyed after them.
    Kv::KvSubEntityIdArrayGetSubEntityIdsMap paths;
    // Owns the records; the two maps below hold plain pointers into it. firstRecords has one entry
    // per entity, while records may hold several for the same entity.
    std::vector<std::unique_ptr<stuSubEntData>> owned;
    std::map<TbDbObjectId, stuSubEntData*> firstRecords;
    std::multimap<TbDbObjectId, stuSubEntData*> records;

    // Graph units crossing the square of half size A/2 about the cursor.
    int accepted = 0;
    KvDisplay::GetDataFromPointForFastExitWhenMessage(
        point.x, point.y, handle, [&] { return accepted > kCandidateLimit || stopRequested(); },
        [&](SpaceData::stuGraphUnit* unit) {
            if (CKvSSGet::IsInstanceSelectLine(unit))
                return;
            const TbDbObjectId key = CKvSSGet::TopEntityOf(unit);
            if (key.isNull())
                return;
            // Counts each unit with a top entity, including one that adds nothing to records
            // below, so many units of one entity can use up the limit.
            ++accepted;
            const Kv::KvSubEntityIdArrayGetSubEntityIds& path = paths.get(unit);
            auto record = std::make_unique<stuSubEntData>();
            if (path.usCount > 0) {
                record->path = path.ids.data();
                record->pathLength = path.usCount;
            }
            // A unit without a path stands for the entity itself, so it is added just when the
            // entity has no record yet. Units with a path are added each time, since they may lead
            // to different primitives of one reference.
            if (record->path != nullptr || records.find(key) == records.end())
                records.emplace(key, record.get());
            firstRecords.emplace(key, record.get());
            owned.push_back(std::move(record));
        },
        aperture / 2, false, 0, SpaceData::kGetCross);

    // References drawn as instances: their selection lines in the square of half size A.
    std::multimap<TbDbObjectId, TbGeMatrix3d> references;
    // The second query reaches twice as far as the first and picks up just the selection lines
    // that the first one skipped. A reference with several such lines gets several entries and is
    // hit-tested once for each.
    KvDisplay::GetDataFromPointForFastExitWhenMessage(
        point.x, point.y, handle, [&] { return stopRequested(); },
        [&](SpaceData::stuGraphUnit* unit) {
            if (!CKvSSGet::IsInstanceSelectLine(unit))
                return;
            TbDbObjectId key;
            TbGeMatrix3d transform;
            if (CKvSSGet::InstanceReferenceOf(unit, paths.get(unit), key, transform))
                references.emplace(key, transform);
        },
        aperture, false, 0x2800, SpaceData::kGetBox);
    if (stopRequested())
        return false;

    if (!references.empty()) {
        // Without a view of this type the instance hits are left out, and the search goes on with
        // the candidates from graph units.
        auto* view = dynamic_cast<KvViewArx*>(m_pDoc != nullptr ? m_pDoc->View() : nullptr);
        for (const auto& [reference, transform] : references) {
            if (view == nullptr || stopRequested())
                break;
            int hits = 0;
            // A named copy is needed because C++17 does not let a lambda capture a structured
            // binding.
            const TbDbObjectId key = reference;
            view->HitTestForOsnap_InstanceDraw(
                key, transform, point, [&] { return hits > kCandidateLimit || stopRequested(); },
                [&](const TbGeMatrix3d& matrix, TbDbObjectId& entity) {
                    ++hits;
                    auto record = std::make_unique<stuSubEntData>();
                    // The path stays null for an instance hit. The intersection phase reads entity
                    // and matrix, while the search for single snap points reads the instances
                    // list, so both have to be filled.
                    record->entity = entity;
                    record->matrix = matrix;
                    record->instances.push_back({ entity, matrix });
                    firstRecords.emplace(key, record.get());
                    records.emplace(key, record.get());
                    owned.push_back(std::move(record));
                },
                aperture);
        }
    }

    if (firstRecords.empty() || stopRequested())
        return false;
    TbGePoint2d planar;
    if (!GetOsnapDataForEntity(
            handle, point, osmode, lastPoint, firstRecords, planar, mode, id, snapPoint, centres, records))
        return false;
    if (mode == 0)
        return false;
    snapXY.x = planar.x;
    snapXY.y = planar.y;
    return true;
}

// Phase 1 takes the first entity in id order that yields a point, not the nearest over all
// entities. Its distance then becomes the mark that an intersection in phase 2 has to beat, unless
// the point was exact, which ends the search.
bool KorvelOsnapManager::GetOsnapDataForEntity(void* displayHandle, TbGePoint3d point, long osmode,
    TbGePoint3d* lastPoint, std::map<TbDbObjectId, stuSubEntData*>& firstRecords, TbGePoint2d& planarPoint,
    TbDb::OsnapMode& mode, TbDbObjectId& id, TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres,
    std::multimap<TbDbObjectId, stuSubEntData*>& records)
{
    if (firstRecords.empty())
        return false;
    // With an aperture of 10 this is 5: a hit under 5 can be exact, and the modes other than
    // midpoint, centre and insertion accept points up to 10 away.
    const double snapRadius = m_dAperture / 2;
    // Stays 0 without view data; midpoints, centres and insertion points are then accepted just at
    // distance 0.
    double centreRadius = 0.0;
    if (KvViewData* view = KvDisplay::GetViewData(displayHandle))
        centreRadius = std::max(view->GetVxlong(), view->GetVylong()) * view->m_dPixelSize;
    const TbGePoint2d cursor(point.x, point.y);
    TbGePoint2d last;
    TbGePoint2d* lastXY = nullptr;
    if (lastPoint != nullptr) {
        last.set(lastPoint->x, lastPoint->y);
        lastXY = &last;
    }
    const bool intersections = (osmode & kIntersectionBit) != 0;

    // Phase 1: the candidate entities by ascending id.
    if (stopRequested())
        return false;
    double distance = -1.0;
    bool found = false;
    // The keys alone drive this loop; the records themselves are fetched from the multimap.
    for (const auto& [key, first] : firstRecords) {
        (void)first;
        if (stopRequested())
            break;
        std::vector<stuSubEntData*> entityRecords;
        for (auto [at, end] = records.equal_range(key); at != end; ++at)
            entityRecords.push_back(at->second);
        bool exact = false;
        if (!GetOsmodePoint(key, entityRecords, osmode, cursor, lastXY, snapRadius, centreRadius, planarPoint, mode,
                distance, exact, false, snapPoint, centres))
            continue;
        id = key;
        found = true;
        if (!intersections || exact)
            return true;
        // A nearest point lies almost under the cursor and would beat nearly every intersection.
        // Raising its distance gives intersections a chance: with a snap radius of 5, a nearest
        // point at 0.5 now yields to an intersection at 3, but still stands against one at 7.
        if (mode == TbDb::kOsModeNear)
            distance = snapRadius;
        break;
    }
    if (!found) {
        if (!intersections)
            return false;
        distance = -1.0;
    }

    // Phase 2: intersections of the candidates' curves, each pair once.
    if (records.size() <= 1)
        return found;
    CKvFastIntersectWith fast([this] { return stopRequested(); });
    // Holds either an owned, placed copy or the drawn entity opened for read. The entity stays
    // open as long as its entry is remembered, since later curves are intersected with it.
    struct Remembered {
        TbDbObjectId key;
        const stuSubEntData* record;
        std::unique_ptr<TbDbEntity> copy;
        TbDbObjectPointer<TbDbCurve> opened;
        const TbDbEntity* curve() const { return copy != nullptr ? copy.get() : opened.object(); }
    };
    std::vector<std::unique_ptr<Remembered>> remembered;
    // Keeps a curve from being intersected with itself. Paths are compared by address and length,
    // not by the ids in them; the entity is compared next, and the key decides when neither record
    // has a path or an instance entity.
    auto sameEntity = [](const Remembered& a, const TbDbObjectId& key, const stuSubEntData* record) {
        if (a.record->path != nullptr || record->path != nullptr)
            return a.record->path == record->path && a.record->pathLength == record->pathLength;
        if (!a.record->entity.isNull() || !record->entity.isNull())
            return a.record->entity == record->entity;
        return a.key == key;
    };
    // Each curve is tested against those remembered before it, so records A, B and C give the
    // pairs B-A, C-A and C-B.
    for (const auto& [key, record] : records) {
        if (stopRequested())
            break;
        auto current = std::make_unique<Remembered>();
        current->key = key;
        current->record = record;
        if (record->path != nullptr)
            current->copy.reset(getTmpSubCurveEntityObject(record->path, record->pathLength));
        else if (!record->entity.isNull())
            current->copy.reset(getTmpSubCurveEntityObject_BlockInstance(record->entity, record->matrix));
        else
            current->opened.open(key, TbDb::kForRead);
        // A curve that did not open, or a nested primitive of an unsupported kind, is dropped here
        // and takes part in no pair.
        if (current->curve() == nullptr)
            continue;
        bool closeEnough = false;
        for (const std::unique_ptr<Remembered>& other : remembered) {
            if (stopRequested())
                break;
            if (sameEntity(*other, key, record))
                continue;
            TbArray<TbGePoint3d> points;
            if (current->curve()->intersectWith(other->curve(), TbDb::kOnBothOperands, points, 0, 0, 15) != Kcad::eOk)
                continue;
            for (int i = 0; i < points.length(); ++i) {
                const double d = distanceXY(points[i], cursor);
                // The strict comparison keeps the earlier point on a tie. If phase 1 left an
                // endpoint at 7 with a snap radius of 5, an intersection at 6 replaces it and one
                // at 8 does not.
                if (d <= 2 * snapRadius && (distance < 0 || d < distance)) {
                    distance = d;
                    planarPoint.set(points[i].x, points[i].y);
                    snapPoint = points[i];
                    mode = kOsModeIntersection;
                    // Records run by ascending key, so of the two crossing entities the one with
                    // the higher id, or the shared id, is reported.
                    id = key;
                    closeEnough = closeEnough || d < snapRadius;
                }
            }
        }
        // Remembered after its own pairs are done, so it never meets itself. A close hit ends the
        // search only now, once this curve has been tried against the earlier ones.
        remembered.push_back(std::move(current));
        if (closeEnough)
            break;
    }
    // Also true when no intersection was better but phase 1 left its result, because distance is
    // then still that of phase 1.
    return distance > -1e-7;
}

// Searches the entity itself and then its nested or instanced copies, and writes the point outputs
// from the winner alone. When nothing is found distance becomes -1; when the entity does not open,
// nothing is written. Centres may be collected even if the answer is false.
bool KorvelOsnapManager::GetOsmodePoint(TbDbObjectId id, const std::vector<stuSubEntData*>& entityRecords, long osmode,
    TbGePoint2d point, TbGePoint2d* lastPoint, double snapRadius, double centreRadius, TbGePoint2d& planarPoint,
    TbDb::OsnapMode& mode, double& distance, bool& exact, bool basicOnly, TbGePoint3d& snapPoint,
    std::map<TbDbObjectId, TbGePoint3d>& centres)
{
    // Gives each search its own results, so that a losing one does not overwrite the caller's
    // outputs.
    struct Candidate {
        bool found = false;
        TbGePoint2d planar;
        TbDb::OsnapMode mode {};
        double distance = -1.0;
        bool exact = false;
        TbGePoint3d point;
    };
    // Passes the top-level id for copies too, so their centres are filed under the entity the
    // caller knows.
    auto search = [&](TbDbEntity* entity, Candidate& out) {
        out.found = GetOsmodePointImp(id, entity, osmode, point, lastPoint, snapRadius, centreRadius, out.planar,
            out.mode, out.distance, out.exact, basicOnly, out.point, centres);
        return out.found;
    };

    Candidate top;
    {
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        if (entity.openStatus() != Kcad::eOk)
            return false;
        search(entity.object(), top);
    }
    Candidate best;
    for (const stuSubEntData* record : entityRecords) {
        // A path of length 1 names no enclosing reference, so there is no nested copy to place;
        // longer ones need their primitive moved first.
        if (record->path != nullptr && record->pathLength > 1) {
            // Points are allowed here, unlike for intersections, so that a point inside a block
            // can be snapped to.
            std::unique_ptr<TbDbEntity> copy(cloneOfPath(record->path, record->pathLength, true));
            Candidate candidate;
            if (copy != nullptr && search(copy.get(), candidate)
                && (!best.found || candidate.distance <= best.distance)) {
                // Distance decides before exactness: after an inexact hit at 0.5, an exact one at
                // 3 is passed over and the loop goes on. On equal distances the later copy wins.
                best = candidate;
                if (best.exact)
                    break;
            }
            continue;
        }
        for (const stuSubEntDataBlockInstance& instance : record->instances) {
            std::unique_ptr<TbDbEntity> copy(
                getTmpSubCurveEntityObject_BlockInstance(instance.entity, instance.matrix));
            Candidate candidate;
            if (copy == nullptr || !search(copy.get(), candidate))
                continue;
            if (!best.found || candidate.distance <= best.distance)
                best = candidate;
            break;
        }
    }
    const Candidate* chosen = nullptr;
    // On a tie the entity itself wins over its copies.
    if (top.found && (!best.found || top.distance <= best.distance))
        chosen = &top;
    else if (best.found)
        chosen = &best;
    if (chosen == nullptr) {
        distance = -1.0;
        return false;
    }
    planarPoint = chosen->planar;
    mode = chosen->mode;
    distance = chosen->distance;
    exact = chosen->exact;
    snapPoint = chosen->point;
    return true;
}

// Asks the entity for the points of each enabled mode in table order and keeps the closest
// acceptable one, stopping early at an exact hit. The distance and exact outputs are reset first,
// while the point outputs are written just when a point is accepted.
bool KorvelOsnapManager::GetOsmodePointImp(TbDbObjectId id, TbDbEntity* entity, long osmode, TbGePoint2d point,
    TbGePoint2d* lastPoint, double snapRadius, double centreRadius, TbGePoint2d& planarPoint, TbDb::OsnapMode& mode,
    double& distance, bool& exact, bool basicOnly, TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres)
{
    distance = -1.0;
    exact = false;
    const TbGePoint3d pick(point.x, point.y, 0);
    const TbGePoint3d last = lastPoint != nullptr ? TbGePoint3d(lastPoint->x, lastPoint->y, 0) : TbGePoint3d();
    const TbGeMatrix3d identity;
    const TbRxClass* kind = entity->isA();
    const bool hasCentre = kind == TbDbCircle::desc() || kind == TbDbArc::desc() || kind == TbDbEllipse::desc();
    for (const stuOsmodeData& row : m_table) {
        if (stopRequested())
            break;
        // Perpendicular and tangent are skipped without a last point. The basicOnly range relies
        // on the numeric order of the mode values.
        if ((row.needsLastPoint && lastPoint == nullptr) || (osmode & row.bit) == 0
            || (basicOnly && (row.mode < TbDb::kOsModeEnd || row.mode > TbDb::kOsModeNode)))
            continue;
        TbArray<TbGePoint3d> points;
        TbArray<int> geometryIds;
        if (entity->getOsnapPoints(row.mode, 0, pick, last, identity, points, geometryIds) != Kcad::eOk
            || points.isEmpty())
            continue;
        // These modes must lie within the snap radius itself, while the others may lie up to twice
        // as far. With a radius of 5 and a large centreRadius such as 100, a midpoint at 6 is
        // refused but an endpoint at 6 is accepted as inexact.
        const bool nearOnly
            = row.mode == TbDb::kOsModeMid || row.mode == TbDb::kOsModeCen || row.mode == TbDb::kOsModeIns;
        for (int i = 0; i < points.length(); ++i) {
            const double d = distanceXY(points[i], point);
            bool acceptable = false;
            if (nearOnly) {
                acceptable = (d <= snapRadius && d <= centreRadius) || d == centreRadius;
                // A centre too far to snap to but still within centreRadius is handed back
                // separately, for example one at 40 with radii 5 and 100. The map keeps the first
                // centre per id. As the centre row leads the table, this happens before a hit of
                // another mode can return.
                if (!acceptable && d > snapRadius && d < centreRadius && row.mode == TbDb::kOsModeCen && hasCentre)
                    centres.emplace(id, points[i]);
            } else {
                acceptable = d <= 2 * snapRadius;
            }
            if (!acceptable || (distance >= 0 && d >= distance))
                continue;
            distance = d;
            planarPoint.set(points[i].x, points[i].y);
            snapPoint = points[i];
            mode = row.mode;
            // Returns without looking at later points or rows, so order counts: with a radius of
            // 5, points at 4 and then 1 give the one at 4. A nearest point is never exact, which
            // leaves the intersection phase free to improve on it.
            if (row.mode != TbDb::kOsModeNear && d < snapRadius) {
                exact = true;
                return true;
            }
        }
    }
    return distance >= -1e-7;
}

// Refuses points, because the copies made here serve as curves to be intersected.
TbDbEntity* KorvelOsnapManager::getTmpSubCurveEntityObject(const long long* path, int count)
{
    return cloneOfPath(path, count, false);
}

// The matrix places the copy in a single step, so no chain of references is opened. A null id, a
// failed open or a kind other than the supported curves gives null.
TbDbEntity* KorvelOsnapManager::getTmpSubCurveEntityObject_BlockInstance(
    TbDbObjectId entity, const TbGeMatrix3d& matrix)
{
    if (entity.isNull())
        return nullptr;
    TbDbObjectPointer<TbDbEntity> source(entity, TbDb::kForRead);
    if (source.openStatus() != Kcad::eOk || !isCurveKind(source.object()))
        return nullptr;
    auto* copy = dynamic_cast<TbDbEntity*>(source->clone());
    if (copy != nullptr)
        copy->transformBy(matrix);
    return copy;
}
