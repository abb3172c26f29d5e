/*
 * Builds display records for tests and compares them afterwards. The item builders put each record
 * and its arrays on the C heap, with array pointers that are null when there are no values; the
 * comparison helpers then check two records or two whole lists by content, so a list that was
 * filed and read back can be held against its source. The entity at the end runs the common fields
 * first and the display data second, in both directions, which keeps writer and reader in step.
 */
#pragma once

// Pre-generated display data for tests: records made on the C heap as the converter hands them
// over, and an entity whose implementation holds such data and files its record from version 3.

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/KvODDrawingList.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImpODDrawing.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace oddrawing_test {

struct Point {
    double x, y, z;
};

// The bytes are copied with memcpy, so T must be trivially copyable. The block comes from malloc
// and has to be released with free, not delete.
template <class T> const T* heapArray(const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    auto* array = static_cast<T*>(std::malloc(sizeof(T) * values.size()));
    std::memcpy(array, values.data(), sizeof(T) * values.size());
    return array;
}

// Flattens the points to x, y, z, x, y, z and returns the block as rows of three doubles, so two
// points give six doubles and rows 0 and 1. No points give null.
inline const double (*heapPoints(const std::vector<Point>& points))[3]
{
    std::vector<double> flat;
    for (const Point& p : points)
        flat.insert(flat.end(), { p.x, p.y, p.z });
    return reinterpret_cast<const double(*)[3]>(heapArray(flat));
}

// A full record of fill vertices with their indices and of line points.
inline ODDRAWING::stuODDrawingEntityGLExchangeData* fullItem(const std::vector<Point>& fill,
    const std::vector<uint16_t>& indices, const std::vector<Point>& line, uint32_t colour = 0, uint32_t second = 0)
{
    // calloc zeroes the record first, so a field that is not assigned below reads as zero or null.
    auto* item = static_cast<ODDRAWING::stuODDrawingEntityGLExchangeData*>(
        std::calloc(1, sizeof(ODDRAWING::stuODDrawingEntityGLExchangeData)));
    item->vertices = heapPoints(fill);
    // Counts are 16 bits wide: a vector of more than 65535 points would wrap, 65536 giving 0.
    item->vertexCount = static_cast<uint16_t>(fill.size());
    item->indices = heapArray(indices);
    item->indexCount = static_cast<uint16_t>(indices.size());
    item->vertices2 = heapPoints(line);
    item->vertexCount2 = static_cast<uint16_t>(line.size());
    item->color = colour;
    item->secondWord = second;
    return item;
}

// A simplified record from points given absolutely, around base.
inline ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d* simplifiedItem(double baseX, double baseY,
    const std::vector<std::pair<float, float>>& fill, const std::vector<uint16_t>& indices,
    const std::vector<std::pair<float, float>>& line, uint32_t colour = 0)
{
    auto* item = static_cast<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>(
        std::calloc(1, sizeof(ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d)));
    // Stores the pairs unchanged as x, y, x, y floats; base goes into basePoint and is not
    // subtracted here.
    auto offsets = [](const std::vector<std::pair<float, float>>& points) {
        std::vector<float> flat;
        for (const auto& p : points)
            flat.insert(flat.end(), { p.first, p.second });
        return reinterpret_cast<const float(*)[2]>(heapArray(flat));
    };
    item->basePoint[0] = baseX;
    item->basePoint[1] = baseY;
    item->vertices = offsets(fill);
    item->vertexCount = static_cast<uint16_t>(fill.size());
    item->indices = heapArray(indices);
    item->indexCount = static_cast<uint16_t>(indices.size());
    item->vertices2 = offsets(line);
    item->vertexCount2 = static_cast<uint16_t>(line.size());
    item->color = colour;
    return item;
}

// Records of two lists compare equal field by field, arrays by value.
template <class Item, size_t N> bool sameArray(const Item (*a)[N], const Item (*b)[N], uint16_t count)
{
    // The null test comes first, so memcmp never sees a null pointer. The comparison is by bytes:
    // 0.0 and -0.0 count as different.
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::memcmp(a, b, sizeof(Item) * N * count) == 0);
}

inline bool sameIndices(const uint16_t* a, const uint16_t* b, uint16_t count)
{
    return (a == nullptr) == (b == nullptr) && (a == nullptr || std::memcmp(a, b, sizeof(uint16_t) * count) == 0);
}

inline bool sameItem(
    const ODDRAWING::stuODDrawingEntityGLExchangeData& a, const ODDRAWING::stuODDrawingEntityGLExchangeData& b)
{
    // The counts are compared before the arrays because one count is then used for both sides;
    // with unequal counts memcmp could run past the shorter array.
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount && a.vertexCount2 == b.vertexCount2
        && sameArray(a.vertices, b.vertices, a.vertexCount) && sameIndices(a.indices, b.indices, a.indexCount)
        && sameArray(a.vertices2, b.vertices2, a.vertexCount2) && a.color == b.color && a.secondWord == b.secondWord;
}

inline bool sameItem(const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d& a,
    const ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d& b)
{
    return a.basePoint[0] == b.basePoint[0] && a.basePoint[1] == b.basePoint[1] && a.vertexCount == b.vertexCount
        && a.indexCount == b.indexCount && a.vertexCount2 == b.vertexCount2
        && sameArray(a.vertices, b.vertices, a.vertexCount) && sameIndices(a.indices, b.indices, a.indexCount)
        && sameArray(a.vertices2, b.vertices2, a.vertexCount2) && a.color == b.color;
}

template <class List> bool sameList(const List* a, const List* b)
{
    // A missing list equals nothing, not even another missing list, so a test cannot pass because
    // both sides are absent.
    if (a == nullptr || b == nullptr || a->size() != b->size())
        return false;
    for (size_t i = 0; i < a->size(); ++i) {
        if (!sameItem(*(*a)[i], *(*b)[i]))
            return false;
    }
    return true;
}

} // namespace oddrawing_test

// An entity holding pre-generated display data, filing it after the common fields from version 3 on
// (as text does).
class ODDrawingTestEntity : public TbDbEntity {
public:
    ODDrawingTestEntity()
        : TbDbEntity(new TbDbEntityImpODDrawing(this))
    {
    }
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override
    {
        const Kcad::ErrorStatus status = TbDbEntity::dwgOutFields(filer);
        // The display data follows only when the common fields succeeded; otherwise their error
        // goes back unchanged. The number 3 must be the same here and in dwgInFields, or reader
        // and writer would disagree on whether the data is there.
        return status != Kcad::eOk ? status : dwgOutFieldsForExDrawingEntity(filer, 3);
    }
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override
    {
        const Kcad::ErrorStatus status = TbDbEntity::dwgInFields(filer);
        return status != Kcad::eOk ? status : dwgInFieldsForExDrawingEntity(filer, 3);
    }
};
