#pragma once

#include "display/store/SpaceData.h"

#include <vector>

class KvViewData;
class TbGeMatrix2d;
class TbGePoint2d;

// Operations on the vertex objects of OpenGLObject graph units.
class KvGraphUnitBaseHelp {
public:
    // Releases the unit's vertex objects (the whole chain); the record keeps a null object. Units
    // of other kinds, and null, are left alone.
    static void Clear(SpaceData::stuGraphUnit* unit);

    // Hit tests of the unit's vertex objects against a rectangle (or point) in the logic frame,
    // or in the frame rotation maps the logic frame into. The objects are handed the rectangle
    // with the matrix that carries their small-frame vertices there (the view data's small-to-
    // logic matrix, then the rotation). By the unit's vertex-storage bits: 0 asks the object
    // chain; a simplified line in a shared pool block (0x10000), any other value, a unit of
    // another kind or without objects answer false.
    static bool isNeedGetForWindow(KvViewData* viewData, SpaceData::stuGraphUnit* unit, const double& minX,
        const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation);
    static bool isNeedGetForCross(KvViewData* viewData, SpaceData::stuGraphUnit* unit, const double& minX,
        const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation);
    static bool isNeeGetForPoint(const KvViewData* viewData, const SpaceData::stuGraphUnit* unit, double x, double y,
        double radius, const TbGeMatrix2d* rotation);
    // Polygon crossing of vertex objects is not tested: false.
    static bool isNeedGetForCrossPolyline(
        KvViewData* viewData, SpaceData::stuGraphUnit* unit, const std::vector<TbGePoint2d>& polygon);
    // Flags the unit's vertex data for upload.
    static void setDirtyMemPoolData(SpaceData::stuGraphUnit* unit);
    // The draw depth of the unit's vertex object; 0 without one.
    static double getDrawOrder(const SpaceData::stuGraphUnit* unit);
};
