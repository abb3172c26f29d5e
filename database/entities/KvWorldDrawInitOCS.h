#pragma once

#include "database/gi/TbGiScope.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <memory>

class TbGiWorldDraw;
class TbGiWorldGeometry;

// Makes a world draw map everything drawn during the scope from an entity's plane into the
// drawing: an entity then draws in its own plane coordinates relative to origin, and its
// primitives come out turned into the plane of its normal about origin.
//
// Nothing is installed when the normal is (0, 0, 1) within 1e-6 in each coordinate, nor when the
// world draw cannot map (TbGiWorldDraw::pushEcs: another drawing target gets the entity's primitives
// as they are). Otherwise the world draw's geometry is replaced by a mapping geometry through
// translation(origin) x planeToWorld(normal) x translation(-origin) until the scope ends, when the
// old geometry is put back and the mapping geometry deleted.
class KvWorldDrawInitOCS {
public:
    KvWorldDrawInitOCS(const TbGeVector3d& normal, TbGiWorldDraw* draw, TbGePoint3d origin);
    virtual ~KvWorldDrawInitOCS();
    KvWorldDrawInitOCS(const KvWorldDrawInitOCS&) = delete;
    KvWorldDrawInitOCS& operator=(const KvWorldDrawInitOCS&) = delete;

    // The mapping geometry installed, or null.
    TbGiWorldGeometry* installed() const { return m_pMapping; }

private:
    std::unique_ptr<TbGiScope> m_scope;
    TbGiWorldGeometry* m_pMapping = nullptr;
};
