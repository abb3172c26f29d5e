#pragma once

#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class KvDocBase;
class TbDbEntity;

// The object-snap service of one document: finds the snap point nearest to a cursor for the snap
// modes a caller switches on, among the entities whose graph units lie near the cursor in the
// document's current display handle. Entities drawn inside block references snap at their drawn
// place and are reported under the top-level reference. Made and deleted by the engine object's
// document. The search polls the caller's stop request throughout and ends when it answers true.
class KorvelOsnapManager {
public:
    // One row of the snap-mode table: the osmode bit that switches it on, the mode asked of the
    // entities and reported, and whether it needs the caller's last point.
    struct stuOsmodeData {
        long long bit;
        TbDb::OsnapMode mode;
        bool needsLastPoint;
    };
    // One hit inside a block instance: the hit entity of the block definition and its placement.
    struct stuSubEntDataBlockInstance {
        TbDbObjectId entity;
        TbGeMatrix3d matrix;
    };
    // One candidate: the sub-entity path of a graph unit (primitive first, top-level reference
    // last; borrowed from the call's path cache), or an instance hit.
    struct stuSubEntData {
        const long long* path = nullptr;
        int pathLength = 0;
        TbDbObjectId entity;
        TbGeMatrix3d matrix;
        std::vector<stuSubEntDataBlockInstance> instances;
    };

    // The osmode bit of intersections, which have no table row, and their reported mode.
    static constexpr long kIntersectionBit = 32;
    static constexpr TbDb::OsnapMode kOsModeIntersection = static_cast<TbDb::OsnapMode>(11);
    // Osmode bits above these are ignored.
    static constexpr long kOsmodeBits = 1023;
    // At most this many units (and instance hits per reference) plus one become candidates.
    static constexpr int kCandidateLimit = 20;

    explicit KorvelOsnapManager(KvDocBase* document);
    virtual ~KorvelOsnapManager();
    KorvelOsnapManager(const KorvelOsnapManager&) = delete;
    KorvelOsnapManager& operator=(const KorvelOsnapManager&) = delete;

    // Finds the snap point for the modes of osmode near point within aperture (lastPoint: the
    // caller's last point, or null), polling stop. True when one was found: id is the entity, the x
    // and y of snapXY (its z untouched) and all of snapPoint the point, mode its snap mode.
    // centres collects circle, arc and ellipse centres seen near the cursor. A cursor, last point
    // or aperture that is not finite answers false at once and writes nothing.
    virtual bool getGetOsnapData(const TbGePoint3d& point, long osmode, TbGePoint3d* lastPoint, double aperture,
        const std::function<bool()>& stop, TbDbObjectId& id, TbGePoint3d& snapXY, TbDb::OsnapMode& mode,
        TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres);

    // The search over the candidates: entities by ascending id first, then intersections of their
    // curves when the intersection bit is on.
    bool GetOsnapDataForEntity(void* displayHandle, TbGePoint3d point, long osmode, TbGePoint3d* lastPoint,
        std::map<TbDbObjectId, stuSubEntData*>& firstRecords, TbGePoint2d& planarPoint, TbDb::OsnapMode& mode,
        TbDbObjectId& id, TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres,
        std::multimap<TbDbObjectId, stuSubEntData*>& records);
    // The best snap point of the entity id and of its records (in the order given).
    bool GetOsmodePoint(TbDbObjectId id, const std::vector<stuSubEntData*>& entityRecords, long osmode,
        TbGePoint2d point, TbGePoint2d* lastPoint, double snapRadius, double centreRadius, TbGePoint2d& planarPoint,
        TbDb::OsnapMode& mode, double& distance, bool& exact, bool basicOnly, TbGePoint3d& snapPoint,
        std::map<TbDbObjectId, TbGePoint3d>& centres);
    // The best snap point of one entity object.
    bool GetOsmodePointImp(TbDbObjectId id, TbDbEntity* entity, long osmode, TbGePoint2d point, TbGePoint2d* lastPoint,
        double snapRadius, double centreRadius, TbGePoint2d& planarPoint, TbDb::OsnapMode& mode, double& distance,
        bool& exact, bool basicOnly, TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres);

    // A new line, circle, arc, ellipse or lightweight polyline in drawing coordinates for a
    // sub-entity path (its primitive moved by every enclosing reference, innermost first), or null.
    // The caller deletes it.
    static TbDbEntity* getTmpSubCurveEntityObject(const long long* path, int count);
    // The same for an entity of a block definition placed by matrix.
    static TbDbEntity* getTmpSubCurveEntityObject_BlockInstance(TbDbObjectId entity, const TbGeMatrix3d& matrix);

    const std::vector<stuOsmodeData>& osmodeTable() const { return m_table; }
    KvDocBase* document() const { return m_pDoc; }

protected:
    // Whether the caller's stop request answers true.
    bool stopRequested() const { return m_stop && m_stop(); }

    double m_dAperture = 0.0;
    std::vector<stuOsmodeData> m_table;
    KvDocBase* m_pDoc;
    std::function<bool()> m_stop;
};
