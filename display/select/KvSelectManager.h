#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbGePoint3d.h"

#include <string>
#include <vector>

class KvDocArx;

// The selection service of one engine object's document: entities at a point or in a rectangle,
// with the members of their selectable groups, named by their 32-bit id indexes; and the grip
// points of an entity as JSON. Made and deleted by the document; changes nothing in the drawing.
class KvSelectManager {
public:
    struct stuGrip {
        int iIndex = 0;
        TbGePoint3d pt;
    };
    struct stuEntityData {
        long lIdIndex = 0;
        std::vector<stuGrip> vecGrip;
    };
    struct stuRetData {
        std::vector<stuEntityData> vecEntityData;
    };

    explicit KvSelectManager(KvDocArx* document);
    virtual ~KvSelectManager() = default;
    KvSelectManager(const KvSelectManager&) = delete;
    KvSelectManager& operator=(const KvSelectManager&) = delete;

    // Makes the document active and appends, in ascending id order, the entity found at point
    // (pick half size tolerance, ten pixels when 0 or less; entities on locked layers passed over)
    // with its selectable group's members. A point or tolerance that is not finite appends nothing.
    void IntelliSelect_Point(TbGePoint3d point, std::vector<long>& ids, double tolerance);
    // Makes the document active and appends, in ascending id order, the entities crossing
    // (windowMode 0) or inside (any other value) the rectangle that are not on locked layers, with
    // the selectable group members of those at the first 50 positions of the selection. A corner
    // that is not finite appends nothing.
    void IntelliSelect_RangeSelect(TbGePoint3d corner1, TbGePoint3d corner2, long windowMode, std::vector<long>& ids);
    // Appends the entity's grips (positions and points); nothing when id does not open as an entity.
    void GetGridRetData(stuRetData& result, TbDbObjectId id);
    // The grips of the entity of that id index as JSON; "" for an index that names no entity.
    std::string getGridData(long idIndex);
    // {"vecEntityData":[{"lIdIndex":N,"vecGrip":[{"iIndex":i,"ptx":x,"pty":y,"ptz":z},...]},...]},
    // compact. A grip with a coordinate that is not finite is left out (JSON has no such number);
    // the others keep their positions.
    static std::string RetDataToJsonString(const stuRetData& data);

    KvDocArx* document() const { return m_pDoc; }

private:
    KvDocArx* m_pDoc;
};
