#include "database/tables/TbDbLayoutBackground.h"

#include "database/core/IKvDisplay.h"
#include "database/entities/TbDbExtents.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"

#include <algorithm>
#include <cmath>

TB_DEFINE_MEMBERS(TbDbLayoutBackground)

TbDbLayoutBackground::TbDbLayoutBackground() = default;

TbDbLayoutBackground::~TbDbLayoutBackground() = default;

void TbDbLayoutBackground::SetValue(
    TbGePoint3d origin, double width, double height, double left, double right, double top, double bottom)
{
    m_sheetOrigin = origin;
    m_paperWidth = width;
    m_paperHeight = height;
    m_marginLeft = left;
    m_marginRight = right;
    m_marginTop = top;
    m_marginBottom = bottom;
}

void TbDbLayoutBackground::ReCalcSize(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const bool noWidth = KvT::IsZero(dx, KvBase::kDblEpsilon);
    const bool noHeight = KvT::IsZero(dy, KvBase::kDblEpsilon);
    if (noWidth && noHeight)
        return;
    const double kx = noWidth ? 0.0 : (m_paperWidth - m_marginLeft - m_marginRight) / dx;
    const double ky = noHeight ? 0.0 : (m_paperHeight - m_marginTop - m_marginBottom) / dy;
    double k = std::min(kx, ky);
    if (ky == 0.0)
        k = kx;
    else if (kx == 0.0)
        k = ky;
    // A scale of zero would divide by zero, a negative one would mirror the sheet.
    if (!(k > 0.0) || !std::isfinite(k))
        return;
    m_sheetOrigin.x = x1 + dx / 2.0 - (m_paperWidth / k) / 2.0;
    m_sheetOrigin.y = y1 + dy / 2.0 - (m_paperHeight / k) / 2.0;
    m_paperWidth /= k;
    m_paperHeight /= k;
    m_marginLeft /= k;
    m_marginRight /= k;
    m_marginTop /= k;
    m_marginBottom /= k;
}

void TbDbLayoutBackground::syncData(KvLayoutBackground* sheet) const
{
    IKvDisplay::Instance().SyncLayoutBackground(sheet, m_sheetOrigin, m_paperWidth, m_paperHeight, m_marginLeft,
        m_marginRight, m_marginTop, m_marginBottom);
}

Kcad::ErrorStatus TbDbLayoutBackground::getGeomExtents(TbDbExtents& box, bool flag) const
{
    (void)flag;
    assertReadEnabled();
    const TbGePoint3d min(m_sheetOrigin.x - 0.1 * m_paperWidth, m_sheetOrigin.y - 0.1 * m_paperHeight, 0.0);
    const TbGePoint3d max(m_sheetOrigin.x + 1.1 * m_paperWidth, m_sheetOrigin.y + 1.1 * m_paperHeight, 0.0);
    box.set(min, max);
    return Kcad::eOk;
}

bool TbDbLayoutBackground::worldDraw(TbGiWorldDraw* draw)
{
    (void)draw;
    return true;
}

TbRxObject* makeTbDbLayoutBackground()
{
    return new TbDbLayoutBackground();
}
