#pragma once

#include "display/store/SpaceData.h"
#include "display/vertex/stuDrawParam.h"

#include <unordered_set>
#include <vector>

class KvVBOObject;
class KvViewData;
class TbGeMatrix2d;
class TbGePoint2d;

namespace KvVBO {
class KvGLVBOMemPoolBase;
}

// Operations on the vertex data of OpenGLObject graph units, whatever its storage kind (the unit's
// flag bits 0x30000): 0 a chain of vertex objects owned by the unit, 0x10000 a simplified line's
// slot in a shared line pool; other kinds hold nothing reachable and answer false, 0 or nothing.
// Units of other kinds, and null, are left alone.
//
// The hit tests take the query in the logic frame (or, with a matrix, in the frame the matrix maps
// the logic frame into). With a matrix the vertices are mapped through the matrix after the small-
// to-logic matrix; without one the query is mapped into the small frame instead (a pick size as a
// length) and the vertices are tested as they are.
class KvGraphUnitBaseHelp {
public:
    using PoolSet = std::unordered_set<KvVBO::KvGLVBOMemPoolBase*>;

    // Releases the unit's vertex data: the whole chain, or the slot (which becomes a free hole of
    // its pool). The record keeps a null pointer.
    static void Clear(SpaceData::stuGraphUnit* unit);
    // The head of the unit's own vertex objects (storage 0), or null.
    static KvVBOObject* vboObjects(const SpaceData::stuGraphUnit* unit);
    // The pool of a simplified-line unit's shared block (storage 0x10000), or null.
    static KvVBO::KvGLVBOMemPoolBase* simplifiedLinePool(const SpaceData::stuGraphUnit* unit);

    static bool isNeedGetForWindow(KvViewData* viewData, SpaceData::stuGraphUnit* unit, const double& minX,
        const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation);
    static bool isNeedGetForCross(KvViewData* viewData, SpaceData::stuGraphUnit* unit, const double& minX,
        const double& minY, const double& maxX, const double& maxY, const TbGeMatrix2d* rotation);
    static bool isNeeGetForPoint(const KvViewData* viewData, const SpaceData::stuGraphUnit* unit, double x, double y,
        double radius, const TbGeMatrix2d* rotation);
    // The polygon (logic frame) is mapped into the small frame.
    static bool isNeedGetForCrossPolyline(
        KvViewData* viewData, SpaceData::stuGraphUnit* unit, const std::vector<TbGePoint2d>& polygon);
    // Appends the unit's vertex numbers to its pools' index lists of the kind (a slot has no stroke
    // lines).
    static void drawEBOIndex(
        const SpaceData::stuGraphUnit* unit, bool onlyDirty, KvVBO::KVGLVAODTYPE kind, unsigned int groupId);
    // Flags the unit's vertex data for upload.
    static void setDirtyMemPoolData(SpaceData::stuGraphUnit* unit);
    // The draw depth of the unit's vertex data; 0 without any.
    static double getDrawOrder(const SpaceData::stuGraphUnit* unit);
    // Sorts the pools holding the unit's vertex data into draw, small and stroke sets: a unit
    // drawn smaller than smallLimit puts its (head's) pool into the small set while smallCount stays
    // under 30000, counting it; else, unless the wide limit applies, every object's pool goes into
    // the draw set, stroked triangles by their width into the stroke set, the draw set or both.
    static void getVBOMemPoolData(const SpaceData::stuGraphUnit* unit, PoolSet& drawSet, PoolSet& smallSet,
        PoolSet& strokeSet, double pixelSize, unsigned int smallLimit, unsigned int wideLimit,
        unsigned int& smallCount, bool useWideLimit, unsigned int thinWidth, unsigned int wideWidth);
};
