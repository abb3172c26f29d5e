// The pre-generated display data of TbDbEntity: hand-over, drawing, its record and explode.

#include "database/core/TbDbDwgFiler.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbLine.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

using FullItem = ODDRAWING::stuODDrawingEntityGLExchangeData;
using SimplifiedItem = ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d;

// The number of records in a list is stored in 16 bits, so a list can hold at most 65535 of them
// when written.
constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();

// The number of elements an array really has: none without its pointer.
template <class Array> uint16_t countOf(const Array* array, uint16_t count)
{
    return array != nullptr ? count : 0;
}

// Writes a sequence of values, stopping at the first failed write.
class RecordWriter {
public:
    explicit RecordWriter(TbDbDwgFiler* filer)
        : m_filer(filer)
    {
    }
    void u16(uint16_t value) { run([&] { return m_filer->writeUInt16(value); }); }
    void u32(uint32_t value) { run([&] { return m_filer->writeUInt32(value); }); }
    void f64(double value) { run([&] { return m_filer->writeDouble(value); }); }
    void f32(float value) { run([&] { return m_filer->writeFloat(value); }); }
    Kcad::ErrorStatus status() const { return m_status; }

private:
    // Takes the write as a callable so that the filer is not touched once a write has failed.
    // Callers can therefore issue a whole record without tests and ask for the status once at the
    // end.
    template <class Write> void run(Write&& write)
    {
        if (m_status == Kcad::eOk)
            m_status = write();
    }
    TbDbDwgFiler* m_filer;
    Kcad::ErrorStatus m_status = Kcad::eOk;
};

template <class Item, class WritePoint> void writeArrays(RecordWriter& out, const Item& item, WritePoint&& writePoint)
{
    // The counts go through countOf so that the stream does not announce elements of an array that
    // is not there. The order is three counts, fill points, indices, line points: a record with 4,
    // 6 and 2 of them writes 4, 6, 2, then the 4 points, the 6 indices and the 2 points.
    // readArrays depends on exactly this order.
    const uint16_t fill = countOf(item.vertices, item.vertexCount);
    const uint16_t indices = countOf(item.indices, item.indexCount);
    const uint16_t line = countOf(item.vertices2, item.vertexCount2);
    out.u16(fill);
    out.u16(indices);
    out.u16(line);
    for (uint16_t i = 0; i < fill; ++i)
        writePoint(item.vertices[i]);
    for (uint16_t i = 0; i < indices; ++i)
        out.u16(item.indices[i]);
    for (uint16_t i = 0; i < line; ++i)
        writePoint(item.vertices2[i]);
}

// Copies what was read into a C heap array the record then owns; null for nothing.
template <class T> void* heapCopy(const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    // If the allocation fails the result is null as well, and readArrays then stores a count of 0
    // beside it.
    void* copy = std::malloc(sizeof(T) * values.size());
    if (copy != nullptr)
        std::memcpy(copy, values.data(), sizeof(T) * values.size());
    return copy;
}

// Point types of the two forms, as values a vector can hold.
struct Point3 {
    // A vector cannot hold raw arrays, so the coordinates are wrapped. The struct must contain
    // nothing else, because heapCopy copies its bytes and the result is then used as an array of
    // double[3].
    double v[3];
};
// Same rule as Point3, for arrays of float[2].
struct Point2 {
    float v[2];
};

Kcad::ErrorStatus readPoint(TbDbDwgFiler* filer, Point3& p)
{
    // Stops at the first failure and may leave the point partly filled; readArrays drops it in
    // that case.
    for (double& value : p.v) {
        if (const Kcad::ErrorStatus status = filer->readDouble(&value); status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus readPoint(TbDbDwgFiler* filer, Point2& p)
{
    for (float& value : p.v) {
        if (const Kcad::ErrorStatus status = filer->readFloat(&value); status != Kcad::eOk)
            return status;
    }
    return Kcad::eOk;
}

// Reads the counts and arrays of one record, value by value: a count from the file never sizes an
// allocation by itself, so a record that announces more than the stream holds fails at the first
// missing value. An index beyond the fill vertices is malformed. The record keeps nothing on
// failure.
template <class Item, class Point, class Array> Kcad::ErrorStatus readArrays(TbDbDwgFiler* filer, Item& item)
{
    // In stream order: fill vertices, indices, line points.
    unsigned short counts[3] = { 0, 0, 0 };
    for (unsigned short& count : counts) {
        if (const Kcad::ErrorStatus status = filer->readUInt16(&count); status != Kcad::eOk)
            return status;
    }
    // Everything is gathered in local vectors, so an early return releases it and leaves the
    // record untouched.
    std::vector<Point> fill;
    std::vector<uint16_t> indices;
    std::vector<Point> line;
    for (unsigned i = 0; i < counts[0]; ++i) {
        Point p {};
        if (const Kcad::ErrorStatus status = readPoint(filer, p); status != Kcad::eOk)
            return status;
        fill.push_back(p);
    }
    for (unsigned i = 0; i < counts[1]; ++i) {
        unsigned short index = 0;
        if (const Kcad::ErrorStatus status = filer->readUInt16(&index); status != Kcad::eOk)
            return status;
        // With 4 fill vertices the indices 0 to 3 pass and 4 is refused. A record without fill
        // vertices cannot have an index at all.
        if (index >= counts[0])
            return Kcad::eBadStoredData;
        indices.push_back(index);
    }
    for (unsigned i = 0; i < counts[2]; ++i) {
        Point p {};
        if (const Kcad::ErrorStatus status = readPoint(filer, p); status != Kcad::eOk)
            return status;
        line.push_back(p);
    }
    // Each count is set from its pointer, so a record does not claim elements it has no array for.
    item.vertices = static_cast<Array>(heapCopy(fill));
    item.vertexCount = item.vertices != nullptr ? counts[0] : 0;
    item.indices = static_cast<const uint16_t*>(heapCopy(indices));
    item.indexCount = item.indices != nullptr ? counts[1] : 0;
    item.vertices2 = static_cast<Array>(heapCopy(line));
    item.vertexCount2 = item.vertices2 != nullptr ? counts[2] : 0;
    return Kcad::eOk;
}

// A new zero-filled record of the list's kind.
template <class Item> Item* newItem()
{
    // The zero fill matters when reading stops early: the record is then freed with null arrays.
    // It also leaves the colours of full records at 0 when the stream has none.
    return static_cast<Item*>(std::calloc(1, sizeof(Item)));
}

// Reads count records of one form; the list grows record by record. On failure the partial
// record and the list are freed and list is null.
template <class Item, class Point, class Array, class List>
Kcad::ErrorStatus readItems(TbDbDwgFiler* filer, unsigned count, List*& list)
{
    list = new List();
    for (unsigned i = 0; i < count; ++i) {
        Item* item = newItem<Item>();
        if (item == nullptr) {
            // Running out of memory is reported with the same status as damaged data.
            KvFreeODDrawingList(list);
            list = nullptr;
            return Kcad::eBadStoredData;
        }
        Kcad::ErrorStatus status = readArrays<Item, Point, Array>(filer, *item);
        // A simplified record carries its colour and base point right after its arrays.
        if constexpr (std::is_same_v<Item, SimplifiedItem>) {
            unsigned int colour = 0;
            if (status == Kcad::eOk)
                status = filer->readUInt32(&colour);
            // Assigned even after a failure, when colour may still be 0; the record is then freed
            // just below.
            item->color = colour;
            if (status == Kcad::eOk)
                status = filer->readDouble(&item->basePoint[0]);
            if (status == Kcad::eOk)
                status = filer->readDouble(&item->basePoint[1]);
        }
        if (status != Kcad::eOk) {
            // The record has not joined the list yet, so the two are freed separately and nothing
            // is freed twice. Resetting list tells the caller that there is nothing left to
            // release.
            KvFreeODDrawingItem(item);
            KvFreeODDrawingList(list);
            list = nullptr;
            return status;
        }
        list->push_back(item);
    }
    return Kcad::eOk;
}

// The lines of one record's triangles and line segments, each point at z 0 moved by matrix.
template <class Item, class PointAt>
void explodeItem(const Item& item, PointAt&& pointAt, const TbGeMatrix3d* matrix, bool triangles, bool lines,
    TbArray<void*>& out)
{
    // The point is taken by value, so the matrix moves a copy and the stored data stays as it is.
    auto point = [&](TbGePoint3d p) {
        if (matrix != nullptr)
            p.transformBy(*matrix);
        return p;
    };
    // Each line is a new object that nothing here frees, so it passes to whoever holds the array.
    // The pointer is stored as void* and must be cast back to TbDbLine* before any other use.
    auto addLine = [&](const TbGePoint3d& a, const TbGePoint3d& b) { out.append(new TbDbLine(point(a), point(b))); };
    const uint16_t fill = countOf(item.vertices, item.vertexCount);
    const uint16_t indices = countOf(item.indices, item.indexCount);
    if (triangles && fill > 0 && indices >= 3) {
        // Indices are taken in threes and a remainder is ignored: 7 indices give two triangles. An
        // edge shared by two triangles comes out twice, so a quad stored as 0, 1, 2, 0, 2, 3 gives
        // six lines, with its diagonal 0-2 among them two times.
        for (unsigned i = 0; i + 2 < indices; i += 3) {
            const uint16_t a = item.indices[i], b = item.indices[i + 1], c = item.indices[i + 2];
            // Lists set through internalSetOpenGLData have not passed the index check of
            // readArrays. A bad index costs just its own triangle.
            if (a >= fill || b >= fill || c >= fill)
                continue;
            const TbGePoint3d pa = pointAt(item.vertices[a]), pb = pointAt(item.vertices[b]),
                              pc = pointAt(item.vertices[c]);
            addLine(pa, pb);
            addLine(pb, pc);
            addLine(pc, pa);
        }
    }
    const uint16_t line = countOf(item.vertices2, item.vertexCount2);
    if (lines && line >= 2) {
        // Points are paired as separate segments and not as a chain: 5 points give 0-1 and 2-3,
        // and the last one is ignored.
        for (unsigned i = 0; i + 1 < line; i += 2)
            addLine(pointAt(item.vertices2[i]), pointAt(item.vertices2[i + 1]));
    }
}

} // namespace

void TbDbEntity::internalSetOpenGLData(KvODDrawingList* list)
{
    // The caller gives up the list in either case, since an implementation that cannot hold it
    // frees it.
    entityImp()->internalSetOpenGLData(list);
}

void TbDbEntity::convertToSimplifyData2d()
{
    entityImp()->convertToSimplifyData2d();
}

void TbDbEntity::clearODDrawingOpenGLData()
{
    entityImp()->clearODDrawingOpenGLData();
}

bool TbDbEntity::isEmptyODDrawingEntity() const
{
    // Looks at whether a list is held and not at its length, so a list without records still
    // counts as data.
    return entityImp()->getInternalOpenGLData() == nullptr && entityImp()->getInternalOpenGLSimplifyData2d() == nullptr;
}

bool TbDbEntity::worldDrawForODDrawingEntity(TbGiWorldDraw* draw, bool flag, double size) const
{
    const KvODDrawingList* full = entityImp()->getInternalOpenGLData();
    const KvODDrawingSimplifyList* simplified = entityImp()->getInternalOpenGLSimplifyData2d();
    if (draw == nullptr || (full == nullptr && simplified == nullptr))
        return false;
    // Only the graph-unit geometry draws these records; any other target gets the entity's own
    // geometry.
    TbGiWorldGeometry* geometry = draw->geometry();
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return false;
    // At most one form is held and the test above ruled out having neither, so simplified is not
    // null in the other branch.
    if (full != nullptr)
        geometry->drawExDrawingEntity(*full, flag, size);
    else
        geometry->drawExDrawingEntity_SimplifyData2d(*simplified, flag, size);
    return true;
}

Kcad::ErrorStatus TbDbEntity::dwgOutFieldsForExDrawingEntity(TbDbDwgFiler* filer, int minVersion) const
{
    // Nothing is written and the result is still eOk. dwgInFieldsForExDrawingEntity makes the same
    // test, so both sides skip the data under the same conditions.
    if (filer == nullptr || filer->filerType() != TbDb::kWebFileFiler || filer->getEntityFileVersion() < minVersion)
        return Kcad::eOk;
    const KvODDrawingList* full = entityImp()->getInternalOpenGLData();
    const KvODDrawingSimplifyList* simplified = entityImp()->getInternalOpenGLSimplifyData2d();
    // A count the record cannot hold would desynchronise every later field.
    if ((full != nullptr && full->size() > kMaxCount) || (simplified != nullptr && simplified->size() > kMaxCount))
        return Kcad::eInvalidInput;

    RecordWriter out(filer);
    // The size was checked before the first write, so an oversized list leaves the stream
    // untouched; without that check 65536 records would be cast to a count of 0. A form that is
    // not held is written as the count 0.
    out.u16(full != nullptr ? static_cast<uint16_t>(full->size()) : 0);
    if (full != nullptr) {
        auto writePoint = [&](const double(&p)[3]) {
            out.f64(p[0]);
            out.f64(p[1]);
            out.f64(p[2]);
        };
        for (const FullItem* item : *full)
            writeArrays(out, *item, writePoint);
        // The colours of full records need a loop of their own, because the reader expects them
        // after the arrays of all records.
        for (const FullItem* item : *full) {
            out.u32(item->color);
            out.u32(item->secondWord);
        }
    }
    out.u16(simplified != nullptr ? static_cast<uint16_t>(simplified->size()) : 0);
    if (simplified != nullptr) {
        auto writePoint = [&](const float(&p)[2]) {
            out.f32(p[0]);
            out.f32(p[1]);
        };
        // Unlike the full form, each simplified record is followed at once by its colour and base
        // point, which is where readItems looks for them.
        for (const SimplifiedItem* item : *simplified) {
            writeArrays(out, *item, writePoint);
            out.u32(item->color);
            out.f64(item->basePoint[0]);
            out.f64(item->basePoint[1]);
        }
    }
    return out.status();
}

Kcad::ErrorStatus TbDbEntity::dwgInFieldsForExDrawingEntity(TbDbDwgFiler* filer, int minVersion)
{
    TbDbEntityImp* imp = entityImp();
    // Done before any test, so data held earlier is gone even when this filer or version carries
    // none.
    imp->clearODDrawingOpenGLData();
    if (filer == nullptr || filer->filerType() != TbDb::kWebFileFiler || filer->getEntityFileVersion() < minVersion)
        return Kcad::eOk;
    const int version = filer->getEntityFileVersion();

    unsigned short count = 0;
    if (const Kcad::ErrorStatus status = filer->readUInt16(&count); status != Kcad::eOk)
        return status;
    if (count != 0) {
        KvODDrawingList* full = nullptr;
        // On failure full is null, and the loop below tests status before it calls full->size(),
        // so that order of conditions must stay.
        Kcad::ErrorStatus status = readItems<FullItem, Point3, const double(*)[3]>(filer, count, full);
        // Colours and second words follow all records, from version 5 on.
        for (size_t i = 0; status == Kcad::eOk && version > 4 && i < full->size(); ++i) {
            unsigned int colour = 0, second = 0;
            status = filer->readUInt32(&colour);
            if (status == Kcad::eOk)
                status = filer->readUInt32(&second);
            (*full)[i]->color = colour;
            (*full)[i]->secondWord = second;
        }
        if (status != Kcad::eOk) {
            // Until it is handed to the implementation the list belongs to this function, so a
            // failed colour read has to release it here.
            KvFreeODDrawingList(full);
            return status;
        }
        imp->internalSetOpenGLData(full);
    }
    // Up to version 5 the stream is taken to have no simplified part. Reading a count here would
    // consume a value of the fields that follow. In short, version 4 is read with arrays alone,
    // version 5 adds the colours and version 6 the simplified records.
    if (version <= 5)
        return Kcad::eOk;

    if (const Kcad::ErrorStatus status = filer->readUInt16(&count); status != Kcad::eOk) {
        // The full list may already have been handed over, so it is dropped again and a failed
        // read leaves no display data behind.
        imp->clearODDrawingOpenGLData();
        return status;
    }
    if (count != 0) {
        KvODDrawingSimplifyList* simplified = nullptr;
        if (const Kcad::ErrorStatus status
            = readItems<SimplifiedItem, Point2, const float(*)[2]>(filer, count, simplified);
            status != Kcad::eOk) {
            imp->clearODDrawingOpenGLData();
            return status;
        }
        // Setting this form frees a full list read just before, so the simplified one wins if the
        // stream has both.
        imp->internalSetOpenSimplifyData2d(simplified);
    }
    return Kcad::eOk;
}

bool TbDbEntity::explodeForODDrawingEntity(
    TbArray<void*>& out, const TbGeMatrix3d* matrix, bool triangles, bool lines) const
{
    const KvODDrawingList* full = entityImp()->getInternalOpenGLData();
    const KvODDrawingSimplifyList* simplified = entityImp()->getInternalOpenGLSimplifyData2d();
    if (full != nullptr) {
        // The stored z is ignored, so the lines lie at z 0 until the matrix is applied.
        auto pointAt = [](const double(&p)[3]) { return TbGePoint3d(p[0], p[1], 0.0); };
        for (const FullItem* item : *full)
            explodeItem(*item, pointAt, matrix, triangles, lines, out);
        // The result says that display data was held, not that lines were appended: with triangles
        // and lines both false it is still true.
        return true;
    }
    if (simplified != nullptr) {
        for (const SimplifiedItem* item : *simplified) {
            const double x = item->basePoint[0], y = item->basePoint[1];
            // The base is added back in double before the matrix is applied, so the matrix sees
            // full coordinates: base 10 with offset 3 gives x 13. Each record has its own base,
            // hence a new lambda in each pass.
            auto pointAt = [x, y](const float(&p)[2]) { return TbGePoint3d(x + p[0], y + p[1], 0.0); };
            explodeItem(*item, pointAt, matrix, triangles, lines, out);
        }
        return true;
    }
    return false;
}
