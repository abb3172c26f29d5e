#include "display/store/SpaceDataForGetPoint.h"

#include "display/store/GraphUnitShape.h"
#include "display/store/KvTClip.h"
#include "display/vertex/KvGraphUnitBaseHelp.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGePoint2d.h"

#include <cmath>
#include <map>

namespace {

using S = SpaceData;
using Unit = S::stuGraphUnit;
using Shape = GraphUnitShape;

const Kv::stuLineGraphProperty* lineOf(const Unit* unit)
{
    if (unit->pProperty == nullptr)
        return nullptr;
    if (Shape::Kind(unit) == S::kLine)
        return static_cast<const Kv::stuLineGraphProperty*>(unit->pProperty);
    return *static_cast<Kv::stuLineGraphProperty* const*>(unit->pProperty);
}

bool layerAndCallShown(const Kv::stuLineGraphProperty* line)
{
    return line == nullptr || ((line->pdwLayerIsShow == nullptr || *line->pdwLayerIsShow != 0) && line->dwVisible != 0);
}

// Whether a wide fill of width (logic units) is thinner than a pixel of the view.
bool thin(double width, const KvViewData& view)
{
    const double logicPerPixel = view.m_dPixelSize * view.m_dDocToLogicScale;
    if (!(logicPerPixel > 0.0) || !std::isfinite(logicPerPixel))
        return false;
    return std::fabs(width / logicPerPixel) < 1.0;
}

} // namespace

bool SpaceDataForGetPoint::IsPicked(const Unit* unit, double x, double y, double r, const KvViewData& view)
{
    const uint32_t kind = Shape::Kind(unit);
    if (kind == 0 || unit->pProperty == nullptr)
        return false;
    if (kind == S::kOpenGLObject)
        return KvGraphUnitBaseHelp::isNeeGetForPoint(&view, unit, x, y, r, nullptr);
    const Kv::stuLineGraphProperty* line = lineOf(unit);
    if (kind == S::kViewPort ? (line != nullptr && line->dwVisible == 0) : !layerAndCallShown(line))
        return false;
    auto near = [&](double x1, double y1, double x2, double y2) { return KvT::PointOnLine(x1, y1, x2, y2, x, y, r); };
    const void* p = unit->pProperty;
    switch (kind) {
    case S::kPlLineFill: {
        auto* rec = static_cast<const S::stuPlLineFillPropery*>(p);
        if (thin(double(rec->uiWidth), view))
            return near(rec->dRef1X, rec->dRef1Y, rec->dRef2X, rec->dRef2Y);
        return Shape::Closed(rec->uiNum, rec->pX, rec->pY, near);
    }
    case S::kPlArcFill: {
        auto* rec = static_cast<const S::stuPlArcFillPropery*>(p);
        if (thin(double(rec->uiWidth), view))
            return rec->pArcData != nullptr && Shape::RunPolylines(rec->pArcData->pPoints, near);
        return Shape::Closed(rec->uiNum, rec->pX, rec->pY, near);
    }
    case S::kPlDashedLineFill: {
        auto* rec = static_cast<const S::stuPlDashedLineFillPropery*>(p);
        const bool centre = thin(rec->dWidth, view);
        for (auto* dash = rec->pDashedOutlines; dash != nullptr; dash = dash->pNext) {
            if (centre ? near(dash->dPt1X, dash->dPt1Y, dash->dPt2X, dash->dPt2Y)
                       : Shape::Closed(dash->uiNum, dash->pX, dash->pY, near))
                return true;
        }
        return Shape::RunPolylines(rec->pLines, near);
    }
    default:
        return Shape::CommonSegments(unit, near);
    }
}

SpaceDataForGetPoint::SpaceDataForGetPoint(SpaceData* store, double x, double y, double r, const KvViewData& view)
    : m_pStore(store)
{
    if (store == nullptr || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r)
        || !std::isfinite(view.m_dViewTwist))
        return;
    const double twist = view.m_dViewTwist;
    if (twist == 0.0) {
        store->Get(x - r, y - r, x + r, y + r, m_pCandidates, S::kGetBox, 0);
    } else {
        TbGePoint2d low(x - r, y - r), high(x + r, y + r);
        low.rotateBy(twist, TbGePoint2d(x, y));
        high.rotateBy(twist, TbGePoint2d(x, y));
        store->GetForRotation(low.x, low.y, high.x, high.y, twist, m_pCandidates, S::kGetBox, 0);
    }
    // Candidates by draw depth, the topmost first; equal depths keep the order of the list.
    std::multimap<long long, const Unit*> byDepth;
    for (const Unit* unit = m_pCandidates; unit != nullptr; unit = unit->pNextResult) {
        const uint32_t kind = Shape::Kind(unit);
        if (kind == S::kOpenGLObject) {
            if (!S::IsShownForGet(unit))
                continue;
            const double depth = KvGraphUnitBaseHelp::getDrawOrder(unit);
            const double held = std::isfinite(depth) ? std::fmax(std::fmin(depth, 9.2e18), -9.2e18) : 0.0;
            byDepth.emplace(static_cast<long long>(held), unit);
        } else if (kind == S::kViewPort || (kind != 0 && unit->pProperty != nullptr && layerAndCallShown(lineOf(unit)))) {
            byDepth.emplace(0, unit);
        }
    }
    for (auto it = byDepth.rbegin(); it != byDepth.rend(); ++it) {
        const Unit* first = it->second;
        while (first->pPrevious != nullptr)
            first = first->pPrevious;
        for (const Unit* unit = first; unit != nullptr; unit = unit->pNext) {
            if (IsPicked(unit, x, y, r, view)) {
                m_pUnit = const_cast<Unit*>(unit);
                return;
            }
        }
    }
}

SpaceDataForGetPoint::~SpaceDataForGetPoint() = default;
