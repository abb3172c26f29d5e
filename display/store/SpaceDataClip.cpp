#include "display/store/SpaceData.h"

#include "display/store/KvTClip.h"
#include "geometry/facade/TbGePoint2d.h"

#include <cmath>

namespace {

constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kBelow = 4;
constexpr uint8_t kAbove = 8;
constexpr double kRejected = 4294967295.0;

uint8_t outcode(double x, double y, double maxX, double maxY)
{
    uint8_t code = 0;
    if (x < 0.0)
        code |= kLeft;
    else if (x > maxX)
        code |= kRight;
    if (y < 0.0)
        code |= kBelow;
    else if (y > maxY)
        code |= kAbove;
    return code;
}

} // namespace

// Cohen-Sutherland against [0, maxX] x [0, maxY]; the ends are moved in place. The initial codes
// of the two ends go to code1 and code2. Each move puts one end on a border, so a segment settles
// within a few moves; one that rounding keeps moving past that is taken as outside.
bool SpaceData::ClipToSquare(
    double& x1, double& y1, double& x2, double& y2, double maxX, double maxY, uint8_t& code1, uint8_t& code2) const
{
    uint8_t c1 = outcode(x1, y1, maxX, maxY);
    uint8_t c2 = outcode(x2, y2, maxX, maxY);
    code1 = c1;
    code2 = c2;
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)))
        return false;
    for (int move = 0; move < 16; ++move) {
        if ((c1 | c2) == 0)
            return true;
        if ((c1 & c2) != 0)
            return false;
        const bool first = c1 != 0;
        m_ucOutCode = first ? c1 : c2;
        if ((m_ucOutCode & kLeft) != 0) {
            m_dClipX = 0.0;
            m_dClipY = y1 - (y2 - y1) * x1 / (x2 - x1);
        } else if ((m_ucOutCode & kRight) != 0) {
            m_dClipX = maxX;
            m_dClipY = (y2 - y1) * (maxX - x1) / (x2 - x1) + y1;
        } else if ((m_ucOutCode & kBelow) != 0) {
            m_dClipY = 0.0;
            m_dClipX = x1 - (x2 - x1) * y1 / (y2 - y1);
        } else {
            m_dClipY = maxY;
            m_dClipX = (x2 - x1) * (maxY - y1) / (y2 - y1) + x1;
        }
        if (first) {
            x1 = m_dClipX;
            y1 = m_dClipY;
            c1 = outcode(x1, y1, maxX, maxY);
        } else {
            x2 = m_dClipX;
            y2 = m_dClipY;
            c2 = outcode(x2, y2, maxX, maxY);
        }
    }
    return (c1 | c2) == 0;
}

bool SpaceData::LineClip(double& x1, double& y1, double& x2, double& y2, uint32_t& maxX, uint32_t& maxY, uint32_t& ux1,
    uint32_t& uy1, uint32_t& ux2, uint32_t& uy2, uint8_t& code1, uint8_t& code2) const
{
    if (!ClipToSquare(x1, y1, x2, y2, double(maxX), double(maxY), code1, code2)) {
        ux1 = uy1 = ux2 = uy2 = c_uiInvalid;
        return false;
    }
    // Accepted ends lie in [0, max] and convert exactly by truncation.
    ux1 = static_cast<uint32_t>(x1);
    uy1 = static_cast<uint32_t>(y1);
    ux2 = static_cast<uint32_t>(x2);
    uy2 = static_cast<uint32_t>(y2);
    return true;
}

bool SpaceData::LineClip(double& x1, double& y1, double& x2, double& y2, uint32_t& ux1, uint32_t& uy1, uint32_t& ux2,
    uint32_t& uy2, uint8_t& code1, uint8_t& code2) const
{
    uint32_t maxX = m_root.uiX2;
    uint32_t maxY = m_root.uiY2;
    return LineClip(x1, y1, x2, y2, maxX, maxY, ux1, uy1, ux2, uy2, code1, code2);
}

bool SpaceData::LineClipDouble(double& x1, double& y1, double& x2, double& y2, uint32_t& maxX, uint32_t& maxY,
    double& ox1, double& oy1, double& ox2, double& oy2, uint8_t& code1, uint8_t& code2) const
{
    if (!ClipToSquare(x1, y1, x2, y2, double(maxX), double(maxY), code1, code2)) {
        ox1 = oy1 = ox2 = oy2 = kRejected;
        return false;
    }
    ox1 = x1;
    oy1 = y1;
    ox2 = x2;
    oy2 = y2;
    return true;
}

bool SpaceData::LineClipDouble(double& x1, double& y1, double& x2, double& y2, double& ox1, double& oy1, double& ox2,
    double& oy2, uint8_t& code1, uint8_t& code2) const
{
    uint32_t maxX = m_root.uiX2;
    uint32_t maxY = m_root.uiY2;
    return LineClipDouble(x1, y1, x2, y2, maxX, maxY, ox1, oy1, ox2, oy2, code1, code2);
}

bool SpaceData::LineClipNoModifyParam(double x1, double y1, double x2, double y2, uint32_t& ux1, uint32_t& uy1,
    uint32_t& ux2, uint32_t& uy2, uint8_t& code1, uint8_t& code2) const
{
    return LineClip(x1, y1, x2, y2, ux1, uy1, ux2, uy2, code1, code2);
}

bool SpaceData::LineClipDoubleNoModifyParam(double x1, double y1, double x2, double y2, double& ox1, double& oy1,
    double& ox2, double& oy2, uint8_t& code1, uint8_t& code2) const
{
    return LineClipDouble(x1, y1, x2, y2, ox1, oy1, ox2, oy2, code1, code2);
}

bool SpaceData::RegionClip(std::vector<TbGePoint2d>& polygon) const
{
    return KvT::RegionClip(polygon, 0.0, 0.0, double(m_root.uiX2), double(m_root.uiY2));
}
