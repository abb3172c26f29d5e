#include "kit/db/OdDbArrowBlocks.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

using Shape = std::function<void(std::vector<OdDbEntityPtr>&)>;

// The pieces of the shapes, in the arrowhead's unit frame.
OdDbEntityPtr Line(double x0, double y0, double x1, double y1)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x0, y0, 0.0));
    line->setEndPoint(OdGePoint3d(x1, y1, 0.0));
    return line;
}

OdDbEntityPtr Outline(std::initializer_list<OdGePoint2d> points, bool closed, double width = 0.0)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    for (const OdGePoint2d& p : points)
        polyline->addVertexAt(polyline->numVerts(), p);
    polyline->setClosed(closed);
    if (width != 0.0)
        polyline->setConstantWidth(width);
    return polyline;
}

OdDbEntityPtr Filled(std::initializer_list<OdGePoint2d> points)
{
    OdDbSolidPtr solid = OdDbSolid::createObject();
    const std::vector<OdGePoint2d> corners(points);
    // A solid's corners go 0, 1, 3, 2 around; a triangle repeats its last corner.
    const std::size_t order[4] = { 0, 1, corners.size() == 4 ? 3u : 2u, 2 };
    for (int i = 0; i < 4; ++i)
        solid->setPointAt(i, OdGePoint3d(corners[order[i]].x, corners[order[i]].y, 0.0));
    return solid;
}

OdDbEntityPtr Circle(double radius)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(radius);
    return circle;
}

// A filled dot: a closed two-arc polyline as wide as the dot's radius.
OdDbEntityPtr Dot(double radius)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(-radius / 2, 0.0), 1.0);
    polyline->addVertexAt(1, OdGePoint2d(radius / 2, 0.0), 1.0);
    polyline->setClosed(true);
    polyline->setConstantWidth(radius);
    return polyline;
}

struct BuiltIn {
    const wchar_t* name;
    Shape shape;
};

const std::vector<BuiltIn>& BuiltIns()
{
    const double sixth = 1.0 / 6.0;
    const double open30 = std::tan(15.0 * 3.14159265358979323846 / 180.0);
    static const std::vector<BuiltIn> arrows = {
        { L"_CLOSEDBLANK", [=](auto& e) { e.push_back(Outline({ { 0, 0 }, { -1, -sixth }, { -1, sixth } }, true)); } },
        { L"_CLOSED",
            [=](auto& e) {
                e.push_back(Outline({ { 0, 0 }, { -1, -sixth }, { -1, sixth } }, true));
                e.push_back(Line(-1, 0, 0, 0));
            } },
        { L"_DOT",
            [](auto& e) {
                e.push_back(Dot(0.5));
                e.push_back(Line(-1, 0, -0.5, 0));
            } },
        { L"_ARCHTICK", [](auto& e) { e.push_back(Outline({ { -0.5, -0.5 }, { 0.5, 0.5 } }, false, 0.15)); } },
        { L"_OBLIQUE", [](auto& e) { e.push_back(Line(-0.5, -0.5, 0.5, 0.5)); } },
        { L"_OPEN",
            [=](auto& e) {
                e.push_back(Outline({ { -1, sixth }, { 0, 0 }, { -1, -sixth } }, false));
                e.push_back(Line(-1, 0, 0, 0));
            } },
        { L"_ORIGIN", [](auto& e) { e.push_back(Circle(0.5)); } },
        { L"_ORIGIN2",
            [](auto& e) {
                e.push_back(Circle(0.5));
                e.push_back(Circle(0.25));
            } },
        { L"_OPEN90",
            [](auto& e) {
                e.push_back(Outline({ { -0.5, 0.5 }, { 0, 0 }, { -0.5, -0.5 } }, false));
                e.push_back(Line(-1, 0, 0, 0));
            } },
        { L"_OPEN30",
            [=](auto& e) {
                e.push_back(Outline({ { -1, open30 }, { 0, 0 }, { -1, -open30 } }, false));
                e.push_back(Line(-1, 0, 0, 0));
            } },
        { L"_DOTSMALL", [](auto& e) { e.push_back(Dot(1.0 / 16.0)); } },
        { L"_DOTBLANK",
            [](auto& e) {
                e.push_back(Circle(0.25));
                e.push_back(Line(-1, 0, -0.25, 0));
            } },
        { L"_SMALL", [](auto& e) { e.push_back(Circle(1.0 / 16.0)); } },
        { L"_BOXBLANK",
            [](auto& e) {
                e.push_back(Outline({ { -0.25, -0.25 }, { 0.25, -0.25 }, { 0.25, 0.25 }, { -0.25, 0.25 } }, true));
                e.push_back(Line(-1, 0, -0.25, 0));
            } },
        { L"_BOXFILLED",
            [](auto& e) {
                e.push_back(Filled({ { -0.25, -0.25 }, { 0.25, -0.25 }, { 0.25, 0.25 }, { -0.25, 0.25 } }));
                e.push_back(Line(-1, 0, -0.25, 0));
            } },
        { L"_DATUMBLANK",
            [](auto& e) { e.push_back(Outline({ { 0, 0.5773502691896257 }, { -1, 0 }, { 0, -0.5773502691896257 } }, true)); } },
        { L"_DATUMFILLED",
            [](auto& e) { e.push_back(Filled({ { 0, 0.5773502691896257 }, { -1, 0 }, { 0, -0.5773502691896257 } })); } },
        { L"_INTEGRAL",
            [](auto& e) {
                // Two quarter turns, like the integral sign across the dimension line.
                OdDbPolylinePtr sign = OdDbPolyline::createObject();
                sign->addVertexAt(0, OdGePoint2d(-0.45, -0.45), -0.41421356237309503);
                sign->addVertexAt(1, OdGePoint2d(0.0, 0.0), 0.41421356237309503);
                sign->addVertexAt(2, OdGePoint2d(0.45, 0.45));
                e.push_back(sign);
            } },
        { L"_NONE", [](auto&) {} },
    };
    return arrows;
}

const BuiltIn* BuiltInNamed(const OdString& name)
{
    const OdString underscored = name.getAt(0) == L'_' ? name : OdString(L"_") + name;
    for (const BuiltIn& arrow : BuiltIns())
        if (OdDbSymUtil::namesEqual(underscored, OdString(arrow.name)))
            return &arrow;
    return nullptr;
}

OdDbObjectId FindArrowBlock(OdDbDatabase& db, const OdString& name)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject().get());
    if (blocks.isNull())
        return OdDbObjectId();
    OdDbObjectId id = blocks->getAt(name);
    if (id.isNull() && name.getAt(0) != L'_')
        id = blocks->getAt(OdString(L"_") + name);
    return id;
}

// The arrow block codes of a dimension override list: the release 14 code of the name, the later
// code of the handle.
struct OverrideCode {
    OdInt16 byName;
    OdInt16 byHandle;
};
constexpr OverrideCode kOverrideCodes[] = { { 5, 342 }, { 6, 343 }, { 7, 344 } };

OdResBufPtr Copy(const OdResBuf* item)
{
    OdResBufPtr copy = OdResBuf::newRb(item->restype());
    copy->copyFrom(item);
    return copy;
}

} // namespace

bool odDbIsBuiltInArrow(const OdString& name)
{
    return !name.isEmpty() && BuiltInNamed(name) != nullptr;
}

OdDbObjectId odDbResolveArrowBlock(OdDbDatabase& db, const OdString& name)
{
    if (name.isEmpty() || name == L".")
        return OdDbObjectId();
    const OdDbObjectId found = FindArrowBlock(db, name);
    const BuiltIn* arrow = BuiltInNamed(name);
    if (!found.isNull() || arrow == nullptr)
        return found;
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject(OdDb::kForWrite).get());
    if (blocks.isNull())
        return OdDbObjectId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(arrow->name));
    const OdDbObjectId id = blocks->add(block);
    std::vector<OdDbEntityPtr> pieces;
    arrow->shape(pieces);
    for (OdDbEntityPtr& piece : pieces) {
        piece->setDatabaseDefaults(&db);
        piece->setLayer(db.getLayerZeroId(), false);
        piece->setColorIndex(0, false);
        piece->setLinetype(db.getLinetypeByBlockId(), false);
        piece->setLineWeight(OdDb::kLnWtByBlock, false);
        block->appendOdDbEntity(piece);
    }
    return id;
}

void odDbArrowOverridesByHandle(OdDbDatabase& db)
{
    std::set<std::wstring> unknown;
    for (const OdDbObjectId& id : db.allObjectIds()) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (object.isNull())
            continue;
        const OdResBufPtr acad = object->xData(L"ACAD");
        bool named = false;
        bool inStyle = false;
        for (const OdResBuf* item = acad.get(); item != nullptr; item = item->next().get()) {
            if (item->restype() == 1000 && item->getString() == L"DSTYLE")
                inStyle = true;
            const OdResBuf* next = item->next().get();
            if (inStyle && item->restype() == 1070 && next != nullptr && next->restype() == 1000)
                for (const OverrideCode& code : kOverrideCodes)
                    named = named || item->getInt16() == code.byName;
        }
        if (!named)
            continue;
        // The list again, each arrow named by name now by handle where the name gives a block.
        OdResBufPtr head;
        OdResBuf* tail = nullptr;
        auto append = [&](const OdResBufPtr& item) {
            if (tail == nullptr)
                head = item;
            else
                tail->setNext(item.get());
            tail = item.get();
        };
        inStyle = false;
        for (const OdResBuf* item = acad.get(); item != nullptr; item = item->next().get()) {
            if (item->restype() == 1000 && item->getString() == L"DSTYLE")
                inStyle = true;
            const OdResBuf* next = item->next().get();
            const OverrideCode* code = nullptr;
            if (inStyle && item->restype() == 1070 && next != nullptr && next->restype() == 1000)
                for (const OverrideCode& c : kOverrideCodes)
                    if (item->getInt16() == c.byName)
                        code = &c;
            if (code == nullptr) {
                append(Copy(item));
                continue;
            }
            const OdDbObjectId block = odDbResolveArrowBlock(db, next->getString());
            if (block.isNull() && !next->getString().isEmpty() && next->getString() != L".") {
                if (unknown.insert(next->getString().c_str()).second)
                    odDbWarning(&db, KvLoss::kReferencesDropped,
                        "dimension overrides name the arrow block \"%s\", which the drawing does not have",
                        OdAnsiString(next->getString(), CP_UTF_8).c_str());
                append(Copy(item));
                continue;
            }
            OdResBufPtr codeItem = OdResBuf::newRb(1070);
            codeItem->setInt16(code->byHandle);
            append(codeItem);
            OdResBufPtr handle = OdResBuf::newRb(1005);
            handle->setHandle(block.isNull() ? OdDbHandle() : block.getHandle());
            append(handle);
            item = next;
        }
        object->upgradeOpen();
        object->setXData(head.get());
    }
}
