#include "database/curves/XxxMirror.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbText.h"
#include "database/text/TbDbMText.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The unit normal of the mirror line through p1 and p2 in the XY plane: its direction turned a
// quarter turn counter-clockwise, exactly (no trigonometric rounding, so that a mirror about an
// axis keeps readings along the axes exact). False for a line whose points coincide.
bool MirrorNormal(const TbGePoint3d& p1, const TbGePoint3d& p2, TbGeVector3d& n)
{
    const TbGeVector3d along = p2 - p1;
    n = TbGeVector3d(-along.y, along.x, along.z);
    const double length = n.length();
    if (std::fabs(length) <= 1e-11)
        return false;
    n = n / length;
    return true;
}

} // namespace

double XxxMirror::NormalizeAngle(double angle)
{
    if (!std::isfinite(angle) || (angle != 0.0 && !std::isnormal(angle)) || std::fabs(angle) > 1e6)
        return 0.0;
    while (angle > 628318.5307179586)
        angle -= 628318.5307179586;
    while (angle < -628318.5307179586)
        angle += 628318.5307179586;
    while (angle > 6283.185307179586)
        angle -= 6283.185307179586;
    while (angle < -6283.185307179586)
        angle += 6283.185307179586;
    while (angle + 1e-10 < 0.0)
        angle += kTwoPi;
    while (angle - 1e-10 >= kTwoPi)
        angle -= kTwoPi;
    return angle;
}

void XxxMirror::DoText(TbGePoint3d p1, TbGePoint3d p2, TbDbText* text)
{
    TbGeVector3d n;
    if (text == nullptr || !MirrorNormal(p1, p2, n))
        return;
    const auto mirror = [&](const TbGePoint3d& q) { return q - n * (2.0 * (q - p1).dotProduct(n)); };

    // The size of the unrotated text.
    std::unique_ptr<TbDbText> clone(static_cast<TbDbText*>(text->clone()));
    if (clone == nullptr)
        return;
    clone->textImp()->m_rotation = 0.0f;
    TbDbExtents box;
    if (clone->getGeomExtents(box) != Kcad::eOk)
        return;
    clone.reset();
    const double w = box.maxPoint().x - box.minPoint().x;
    const double h = box.maxPoint().y - box.minPoint().y;

    const TbGePoint3d p = text->textImp()->m_position;
    const TbGePoint3d a = text->textImp()->m_alignmentPoint;
    const double angle = NormalizeAngle(text->rotation());
    const bool upsideDown = text->isMirroredInY();
    const int horz = text->horizontalMode();
    const bool leftBaseline = horz == 0 && text->verticalMode() == 0;

    TbGePoint3d newP = mirror(p);
    const TbGeVector3d along = mirror(p + TbGeVector3d(std::cos(angle), std::sin(angle), 0.0)) - newP;
    double b = 0.0;
    if (std::fabs(along.x) > 1e-11 || std::fabs(along.y) > 1e-11) {
        b = std::atan2(along.y, along.x);
        if (b < 0.0)
            b += kTwoPi;
    }
    b = NormalizeAngle(b);
    TbGePoint3d newA = leftBaseline ? TbGePoint3d(0.0, 0.0, newP.z) : mirror(a);

    if (std::cos(angle) * std::cos(b) >= 0.0) {
        const TbGeVector3d down(std::sin(b), -std::cos(b), 0.0);
        newP += down * h;
        if (!leftBaseline) {
            const double above = (a - p).dotProduct(TbGeVector3d(-std::sin(angle), std::cos(angle), 0.0));
            newA += down * (h - 2.0 * above);
        }
    } else {
        b = NormalizeAngle(b + std::numbers::pi);
        TbGeVector3d d(std::cos(b), std::sin(b), 0.0);
        if (upsideDown)
            d = -d;
        newP -= d * w;
        if (!leftBaseline) {
            if (horz == 0)
                newA -= d * w;
            else if (horz == 2 || horz == 3 || horz == 5)
                newA += d * w;
        }
    }
    text->setAlignmentPoint(newA);
    text->setPosition(newP);
    text->setRotation(b);
}

void XxxMirror::DoMText(TbGePoint3d p1, TbGePoint3d p2, TbDbMText* text)
{
    TbGeVector3d n;
    if (text == nullptr || !MirrorNormal(p1, p2, n))
        return;
    const auto mirror = [&](const TbGePoint3d& q) { return q - n * (2.0 * (q - p1).dotProduct(n)); };
    const TbGePoint3d at = text->location();
    const TbGePoint3d mirrored = mirror(at);
    TbGeVector3d along = mirror(at + text->direction()) - mirrored;
    int attachment = text->attachment();
    if (std::fabs(n.x) > std::fabs(n.y)) {
        // A mirror line nearer to vertical swaps left and right; the direction is turned back to read
        // the same way.
        if (attachment % 3 == 1)
            attachment += 2;
        else if (attachment % 3 == 0)
            attachment -= 2;
        along = -along;
    } else {
        // Nearer to horizontal (ties included): top and bottom swap.
        if (attachment <= 3)
            attachment += 6;
        else if (attachment >= 7)
            attachment -= 6;
    }
    // The counter-clockwise angle from the X axis to the new direction.
    const double rotation = along.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
    text->setLocation(mirrored);
    text->setRotation(rotation);
    if (TbDbMText::isValidAttachment(attachment))
        text->setAttachment(static_cast<TbDbMText::AttachmentPoint>(attachment));
}
