// The operations of the builder that only the entities drawing themselves into it need
// (TbGiGraphUnitBuilder), over the builder's own ones.
#include "display/graphunit/GraphUnitOpt.h"

#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/KvTComplexDashedLine.h"
#include "display/vertex/KvGraphUnitLines.h"
#include "display/vertex/KvVBOObject.h"
#include "display/view/KvViewData.h"

bool GraphUnitOpt::GetViewPixelSize(double& size) const
{
    if (m_pViewData == nullptr)
        return false;
    size = m_pViewData->m_dPixelSize;
    return true;
}

const std::vector<double>& GraphUnitOpt::DashPattern() const
{
    static const std::vector<double> none;
    return m_pDisplayParam != nullptr ? m_pDisplayParam->vecDashPattern : none;
}

const std::vector<Kv::stuComplexLineTypeUnit>& GraphUnitOpt::ComplexUnits() const
{
    static const std::vector<Kv::stuComplexLineTypeUnit> none;
    return m_pDisplayParam != nullptr ? m_pDisplayParam->vecComplexUnits : none;
}

bool GraphUnitOpt::TakeDisplayParam(TbGiSubEntityTraits* traits)
{
    auto* imp = dynamic_cast<TbGiSubEntityTraitsImp*>(traits);
    if (imp == nullptr)
        return false;
    imp->UpdateDisplayProperty();
    m_pDisplayParam = &imp->GetDisplayParam()->m_param;
    return true;
}

bool GraphUnitOpt::ImpArc(const TbGePoint2d& centre, double radius, double startAngle, double endAngle,
    const TbGeMatrix3d* matrix, bool uniformScale, double scale)
{
    return TbGiWorldGeometryImp::ImpArc(centre, radius, startAngle, endAngle, this, matrix, uniformScale, scale);
}

bool GraphUnitOpt::CalcComplexDashedLine(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, std::vector<Kv::stuLineSeg>& out,
    Kv::stuUnitDoubleArray*& head, bool keepEnds, const TbGeMatrix2d* matrix, double scale)
{
    Kv::stuUnitDoubleArray* tail = head;
    while (tail != nullptr && tail->pNext != nullptr)
        tail = tail->pNext;
    return KvT::CalcComplexDashedLine_WebNew(x1, y1, x2, y2, units, *this, out, tail, head, keepEnds, matrix, scale);
}

bool GraphUnitOpt::CalcComplexDashedLine2(double x1, double y1, double x2, double y2,
    const std::vector<Kv::stuComplexLineTypeUnit>& units, std::vector<Kv::stuLineSeg>& out,
    Kv::stuUnitDoubleArray*& tail, Kv::stuUnitDoubleArray*& head, int& index, double& consumed, bool lastSegment,
    const TbGeMatrix2d* matrix, bool mapTextToLogic, bool requireNextFits, double scale)
{
    return KvT::CalcComplexDashedLine2_WebNew(x1, y1, x2, y2, units, *this, out, tail, head, index, consumed,
        lastSegment, matrix, mapTextToLogic, requireNextFits, scale);
}

void GraphUnitOpt::FreeUnitDoubleArray(Kv::stuUnitDoubleArray* chain)
{
    SpaceData::FreeUnitDoubleArray(chain);
}

void GraphUnitOpt::LineStripsUnit(const TbGePoint2d& min, const TbGePoint2d& max,
    const std::function<void(StrokeLists& xs, StrokeLists& ys)>& strokes)
{
    const TbGePoint3d logicMin = DocToLogic(TbGePoint3d(min.x, min.y, 0.0));
    const TbGePoint3d logicMax = DocToLogic(TbGePoint3d(max.x, max.y, 0.0));
    SpaceData::stuGraphUnit* unit = nullptr;
    if (!BuildUnit(logicMin.x, logicMin.y, logicMax.x, logicMax.y, unit))
        return;
    StrokeLists xs;
    StrokeLists ys;
    strokes(xs, ys);
    KvGraphUnitLines::PointLists xLists;
    KvGraphUnitLines::PointLists yLists;
    for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        xLists.emplace_back(xs[i].data(), unsigned(xs[i].size()));
        yLists.emplace_back(ys[i].data(), unsigned(ys[i].size()));
    }
    KvVBOObject* lines = KvGraphUnitLines::Init_DocCoords(&xLists, &yLists, 0.0, this);
    if (!AddOpenGLObject(lines, unit, false, 0))
        delete lines; // the unit did not take it
    if (unit != nullptr)
        FreeGraphUnit(unit);
}
