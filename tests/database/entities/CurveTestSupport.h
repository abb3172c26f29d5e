#pragma once

// Helpers of the curve entity tests: taking over the pieces a curve hands out, and snap points as
// a vector.

#include "database/core/KvArx.h"
#include "database/entities/TbDbEntity.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Starts and stops the drawing runtime around each test.
class CurveTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

// Takes over the pieces of an offset or split as T.
template <class T> std::vector<std::unique_ptr<T>> takeAs(TbArray<void*>& pieces)
{
    std::vector<std::unique_ptr<T>> taken;
    for (int i = 0; i < pieces.length(); ++i)
        taken.emplace_back(static_cast<T*>(pieces[i]));
    pieces.setLogicalLength(0);
    return taken;
}

inline std::vector<TbGePoint3d> pointsOf(const TbArray<TbGePoint3d>& points)
{
    std::vector<TbGePoint3d> list;
    for (int i = 0; i < points.length(); ++i)
        list.push_back(points[i]);
    return list;
}

// The snap points of mode, checking that the entity answers 0.
inline std::vector<TbGePoint3d> snapOf(
    const TbDbEntity& entity, TbDb::OsnapMode mode, const TbGePoint3d& pick, const TbGePoint3d& last)
{
    TbArray<TbGePoint3d> points;
    TbArray<int> geomIds;
    EXPECT_EQ(entity.getOsnapPoints(mode, 0, pick, last, TbGeMatrix3d(), points, geomIds), Kcad::eOk);
    return pointsOf(points);
}

inline std::vector<TbGePoint3d> gripsOf(const TbDbEntity& entity)
{
    TbArray<TbGePoint3d> points;
    TbArray<int> modes;
    TbArray<int> ids;
    EXPECT_EQ(entity.getGripPoints(points, modes, ids), Kcad::eOk);
    return pointsOf(points);
}

inline TbArray<int> indexList(std::initializer_list<int> indices)
{
    TbArray<int> list;
    for (int index : indices)
        list.append(index);
    return list;
}
