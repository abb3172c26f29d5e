/*
 * Answers window selection, object snap and highlighting for one block record, whose geometry is
 * stored once in block coordinates. Queries therefore carry the window or cursor into the block
 * with toBlock instead of moving geometry out to each instance. Highlighting just sets flags that
 * the instance draws read when they next build their records.
 */
#include "display/instances/KvDisplayBlockReocrdSpace.h"

#include "database/core/TbDbDirectRead.h"
#include "database/entities/TbDbBlockReference.h"
#include "display/instances/KvDisplayBlockReocrdInstance.h"
#include "display/select/CKvSSGet.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Relative to the longer axis, so the test behaves alike for very small and very large scales.
constexpr double kShapeTolerance = 1e-9;

// The rotation angle of m's xy part when it is a rotation with uniform scale (not mirrored).
bool RotationOf(const TbGeMatrix3d& m, double& angle)
{
    // The matrix columns are the images of the x and y axes. For a quarter turn with scale 2 they
    // are (0, 2) and (-2, 0): equal lengths, dot product 0, cross product 4, angle pi/2. A mirror
    // in x gives (-1, 0) and (0, 1), whose cross product of -1 rejects it.
    const TbGeVector3d x(m.entry[0][0], m.entry[1][0], 0);
    const TbGeVector3d y(m.entry[0][1], m.entry[1][1], 0);
    const double lx = x.length();
    const double ly = y.length();
    if (lx <= 0 || ly <= 0)
        return false;
    // The dot product grows with the square of the scale, so its limit is multiplied by the length
    // once more.
    const double tol = kShapeTolerance * std::max(lx, ly);
    if (std::fabs(lx - ly) > tol || std::fabs(x.dotProduct(y)) > tol * std::max(lx, ly)
        || x.x * y.y - x.y * y.x <= 0)
        return false;
    angle = std::atan2(x.y, x.x);
    return true;
}

TbGePoint3d Mapped(double x, double y, const TbGeMatrix3d& m)
{
    TbGePoint3d p(x, y, 0);
    return p.transformBy(m);
}

} // namespace

bool KvDisplayBlockReocrdSpace::SelectTest(
    const TbGeMatrix3d& toBlock, double x1, double y1, double x2, double y2, SpaceData::GetFlag kind)
{
    if (m_pDisplayHandle == nullptr)
        return false;
    SpaceData* store = KvDisplay::GetSpaceData(m_pDisplayHandle);
    KvViewData* view = KvDisplay::GetViewData(m_pDisplayHandle);
    if (store == nullptr || view == nullptr)
        return false;
    TbGePoint3d p1 = Mapped(x1, y1, toBlock);
    TbGePoint3d p2 = Mapped(x2, y2, toBlock);
    // RotationOf writes the angle only when it succeeds, so the other case queries with angle 0.
    double angle = 0.0;
    if (!RotationOf(toBlock, angle)) {
        // Mirrored or unevenly scaled: the window's image is no rectangle the store can query, so
        // its box is queried.
        const TbGePoint3d p3 = Mapped(x1, y2, toBlock);
        const TbGePoint3d p4 = Mapped(x2, y1, toBlock);
        p1.set(std::min({ p1.x, p2.x, p3.x, p4.x }), std::min({ p1.y, p2.y, p3.y, p4.y }), 0);
        p2.set(std::max({ p2.x, p3.x, p4.x, p1.x }), std::max({ p2.y, p3.y, p4.y, p1.y }), 0);
    }
    // The logic frame only scales and moves, so the window keeps its angle there.
    p1.transformBy(view->m_matDocToLogic);
    p2.transformBy(view->m_matDocToLogic);
    // Any non-null result counts as a hit; its contents are not looked at, and the pointer frees
    // it on return.
    const std::unique_ptr<SpaceDataForGet> result(store->Get(p1.x, p1.y, p2.x, p2.y, kind, angle, 0));
    return result != nullptr;
}

void KvDisplayBlockReocrdSpace::HitTestForOsnap(const TbGeMatrix3d& transform, const TbGeMatrix3d& toBlock,
    const TbGePoint3d& cursor, double size, KvDisplayBlockReocrdSpaces*, const std::function<bool()>& stop,
    const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>& found)
{
    const TbGePoint3d p = Mapped(cursor.x, cursor.y, toBlock);
    // A second point, size away along x, is mapped too, so the distance between the two is the
    // pick size in block units: with a toBlock scale of 0.5, a size of 10 becomes 5.
    const TbGePoint3d q = Mapped(cursor.x + size, cursor.y, toBlock);
    if (m_pDisplayHandle == nullptr)
        return;
    KvDisplay::GetDataFromPointForFastExitWhenMessage(
        p.x, p.y, m_pDisplayHandle, stop,
        [&](SpaceData::stuGraphUnit* unit) {
            TbDbObjectId entity = CKvSSGet::TopEntityOf(unit);
            {
                // The inner scope ends the direct read before the callback runs. An entity that
                // cannot be read is still reported, and the class test is exact, so a class
                // derived from the block reference passes as well.
                TbDbDirectRead read(entity);
                // Nested references are instances of their own spaces.
                if (read.GetObject() != nullptr && read.GetObject()->isA() == TbDbBlockReference::desc())
                    return;
            }
            found(transform, entity);
        },
        p.distanceTo(q), false, 0, SpaceData::kGetCross);
}

void KvDisplayBlockReocrdSpace::HighlightDisplayReference(TbDbObjectId reference, bool on)
{
    // An unknown reference gives an empty range and changes nothing.
    const auto range = m_instances.equal_range(reference.asOldId());
    for (auto it = range.first; it != range.second; ++it)
        it->second->m_highlighted = on;
}
