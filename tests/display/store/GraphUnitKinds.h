#pragma once

// Graph units of every kind with their property records, chains and arrays on the heap as the
// builder makes them, for tests of the display store.

#include "display/store/SpaceData.h"
#include "display/vertex/KvVBOObject.h"

#include <cstdlib>
#include <type_traits>
#include <vector>

namespace GraphUnitKinds {

using Unit = SpaceData::stuGraphUnit;

// Every kind the store knows.
inline const std::vector<uint32_t>& allKinds()
{
    static const std::vector<uint32_t> kinds { 0x02, 0x03, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
        0x10, 0x11, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x30 };
    return kinds;
}

// A vertex object that counts its deletions.
struct CountingObject : KvVBOObject {
    explicit CountingObject(int* deleted)
        : m_deleted(deleted)
    {
    }
    ~CountingObject() override { ++*m_deleted; }
    int GetType() override { return 5; }
    int* m_deleted;
};

template <class T> T* zeroed(size_t count = 1)
{
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

// A chain of two point runs of n points each.
template <class Run> Run* runs(uint32_t n = 3)
{
    Run* first = nullptr;
    for (int k = 0; k < 2; ++k) {
        Run* run = zeroed<Run>();
        run->uiNum = n;
        run->pX = zeroed<std::remove_pointer_t<decltype(run->pX)>>(n);
        run->pY = zeroed<std::remove_pointer_t<decltype(run->pY)>>(n);
        run->pNext = first;
        first = run;
    }
    return first;
}

template <class Record> Record* withPoints()
{
    auto* record = zeroed<Record>();
    record->pPoints = runs<std::remove_pointer_t<decltype(record->pPoints)>>();
    return record;
}

// Types unit as kind with a record that owns everything a record of the kind can own.
// line is the line-graph property; object the vertex object of an OpenGLObject unit.
inline void type(Unit* unit, uint32_t kind, Kv::stuLineGraphProperty* line, KvVBOObject* object = nullptr)
{
    using S = SpaceData;
    switch (kind) {
    case S::kLine:
        S::BulidLine(unit, line);
        break;
    case S::kShxText:
        S::BulidShxText(unit, line, withPoints<S::stuShxTextPropery>());
        break;
    case S::kCircle:
        S::BulidCircle(unit, line, zeroed<S::stuCirclePropery>());
        break;
    case S::kDisperseCircle:
        S::BulidDisperseCircle(unit, line, withPoints<S::stuDisperseCirclePropery>());
        break;
    case S::kQuarteredDisperseCircle: {
        auto* record = zeroed<S::stuQuarteredDisperseCirclePropery>();
        record->uiNum = 4;
        record->pDX = zeroed<uint32_t>(4);
        record->pDY = zeroed<uint32_t>(4);
        S::BulidQuarteredDisperseCircle(unit, line, record);
        break;
    }
    case S::kArc:
        S::BulidArc(unit, line, zeroed<S::stuArcPropery>());
        break;
    case S::kDisperseArc:
        S::BulidDisperseArc(unit, line, withPoints<S::stuDisperseArcPropery>());
        break;
    case S::kEllipse:
        S::BulidEllipse(unit, line, zeroed<S::stuEllipsePropery>());
        break;
    case S::kDisperseEllipse:
        S::BulidDisperseEllipse(unit, line, withPoints<S::stuDisperseEllipsePropery>());
        break;
    case S::kQuarteredDisperseEllipse: {
        auto* record = zeroed<S::stuQuarteredDisperseEllipsePropery>();
        record->uiNum = 4;
        record->pDX = zeroed<int32_t>(4);
        record->pDY = zeroed<int32_t>(4);
        S::BulidQuarteredDisperseEllipse(unit, line, record);
        break;
    }
    case S::kThickLine:
        S::BulidThickLine(unit, line, zeroed<S::stuThickLinePropery>());
        break;
    case S::kThickLines:
        S::BulidThickLines(unit, line, withPoints<S::stuThickLinesPropery>());
        break;
    case S::kLines:
        S::BulidLines(unit, line, withPoints<S::stuLinesPropery>());
        break;
    case S::kThicksLine:
        S::BulidThicksLine(unit, line, zeroed<S::stuThicksLinePropery>());
        break;
    case S::kSolidFill: {
        auto* record = zeroed<S::stuSolidFillPropery>();
        record->pOutlines = runs<S::stuLoopData>();
        S::BulidSolidFill(unit, line, record);
        break;
    }
    case S::kDashedLine: {
        auto* record = zeroed<S::stuDashedLinePropery>();
        record->pDashes = runs<S::stuDashedLineProperyUnit>();
        record->pLines = runs<S::stuShxTextProperyUnit>();
        S::BulidDashedLine(unit, line, record);
        break;
    }
    case S::kPatternFill: {
        auto* record = zeroed<S::stuPatternFillPropery>();
        record->pLines = runs<S::stuUnitDoubleArray>();
        S::BulidPatternFill(unit, line, record);
        break;
    }
    case S::kPlLineFill: {
        auto* record = zeroed<S::stuPlLineFillPropery>();
        record->uiNum = 4;
        record->pX = zeroed<double>(4);
        record->pY = zeroed<double>(4);
        S::BulidPlLineFill(unit, line, record);
        break;
    }
    case S::kPlDashedLineFill: {
        auto* record = zeroed<S::stuPlDashedLineFillPropery>();
        record->pDashedOutlines = runs<S::stuPlDashedLineFillProperyUnit>();
        record->pLines = runs<S::stuUnitDoubleArray>();
        S::BulidPlDashedLineFill(unit, line, record);
        break;
    }
    case S::kPlArcFill: {
        auto* record = zeroed<S::stuPlArcFillPropery>();
        record->uiNum = 4;
        record->pX = zeroed<double>(4);
        record->pY = zeroed<double>(4);
        record->pArcData = withPoints<S::stuDisperseArcPropery>();
        S::BulidPlArcFill(unit, line, record);
        break;
    }
    case S::kPlDashedArcFill: {
        auto* record = zeroed<S::stuPlDashedArcFillPropery>();
        record->pDashedOutlines = runs<S::stuPlDashedLineFillProperyUnit>();
        S::BulidPlDashedArcFill(unit, line, record);
        break;
    }
    case S::kTrueTypeFill: {
        auto* record = zeroed<S::stuTrueTypePropery>();
        record->pContours = runs<S::stuTrueTypeLoopData>();
        for (auto* contour = record->pContours; contour != nullptr; contour = contour->pNext)
            contour->pExtra = std::malloc(16);
        record->pBuffer = std::malloc(32);
        S::BulidTrueTypeFill(unit, line, record);
        break;
    }
    case S::kImage: {
        auto* record = zeroed<S::stuImagePropery>();
        record->pImageData = std::malloc(64);
        record->pImageData2 = std::malloc(64);
        S::BulidImage(unit, line, record);
        break;
    }
    case S::kViewPort: {
        auto* record = zeroed<S::stuViewPortPropery>();
        record->uiNum = 5;
        record->pX = zeroed<double>(5);
        record->pY = zeroed<double>(5);
        S::BulidViewPort(unit, line, record);
        break;
    }
    case S::kShxTextEx:
        S::BulidShxTextEx(unit, line, withPoints<S::stuShxTextProperyEx>());
        break;
    case S::kPermanentGrid:
        S::BulidPermanentGrid(unit, line, zeroed<S::stuPermanentGridPropery>());
        break;
    case S::kOwnerDrawPropery:
        S::BulidOwnerDrawPropery(unit, line, zeroed<S::stuOwnerDrawPropery>());
        break;
    case S::kOle:
        S::BulidOle(unit, line, zeroed<S::stuOlePropery>());
        break;
    case S::kSelectLine:
        S::BulidSelectLine(unit, line, zeroed<S::stuSelectLinePropery>());
        break;
    case S::kOpenGLObject: {
        auto* record = zeroed<S::stuOpenGLObjectPropery>();
        record->pVBOObject = object;
        S::BulidOpenGLObject(unit, nullptr, record, false);
        break;
    }
    case S::kTempDrawLines:
        S::BulidTempDrawLines(unit, line, withPoints<S::stuTempDrawLinesPropery>());
        break;
    default:
        break;
    }
}

// A pooled unit of the kind over a small box at (x, y), typed, in the store's grid when index.
inline Unit* add(SpaceData& store, uint32_t kind, double x, double y, Kv::stuLineGraphProperty* line,
    KvVBOObject* object = nullptr, Unit* previous = nullptr, bool index = true)
{
    Unit* unit = nullptr;
    if (!store.BulidGraphUnitNew(nullptr, 0, unit, x, y, x + 10, y + 10, 1, true, previous, false, false, 1))
        return nullptr;
    type(unit, kind, line, object);
    if (index)
        store.AddGraphUnit(unit);
    return unit;
}

} // namespace GraphUnitKinds
