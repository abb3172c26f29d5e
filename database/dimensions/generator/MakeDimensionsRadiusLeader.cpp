// Radius and diameter texts outside the circle on a leader from the chord point: a level leader, or
// a leader along the radius with a level or aligned text and its landing.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/dimensions/generator/DimPoints.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

using DimPoints::angleOf;
using DimPoints::leftward;
using DimPoints::nearlyLevel;
using DimPoints::polar;
using DimPoints::set;

// Lays out a text on a leader from the chord point, in steps that depend on each other: side of
// the text, knee, least leader length, landing and text position, then the draw flags. It moves
// the record's text position, while phi is only read.
void MakeDimensions::cmd_DimRadExLeader(TbDbDatabase* db, double (*boxR)[3], double (*boxU)[3], CDimLine& layout,
    double& phi, bool isDiameter, short generatorMode)
{
    cmd_dimeparlink& r = link();
    layout.arrowsInside = false;
    const double chordZ = r.chordPoint.z;
    // The layout works in the plane, so the chord point's z is set to 0 meanwhile. p refers to the
    // same point, and every return has to put chordZ back.
    r.chordPoint.z = 0.0;
    // phi is brought to a half turn, with values just under pi folded to just under 0, so both
    // ends of the range pass one test: pi - 5e-8 becomes -5e-8. Level leaders go to their own
    // method because the tangent of the perpendicular used below grows without bound there.
    double reduced = std::fmod(phi, kPi);
    if (reduced < 0.0)
        reduced += kPi;
    if (reduced > kPi - 1e-7)
        reduced -= kPi;
    if (std::fabs(reduced) <= 1e-7) {
        cmd_DimRadExLeaderHorizontal(db, boxR, boxU, layout, phi, isDiameter, generatorMode);
        r.chordPoint.z = chordZ;
        return;
    }

    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    const double w = boxR[1][0];
    const bool above = intVar(DimVar::DIMTAD) != 0;
    const TbGePoint3d& p = r.chordPoint;
    const TbGePoint3d centre(r.midPoint.x, r.midPoint.y, 0.0);
    // A reference into the record: each assignment to t moves the stored text at once.
    TbGePoint3d& t = r.textPosition;

    // On which side of the perpendicular through the chord point the text lies.
    const double slope = std::tan(phi + kPi / 2.0);
    // Heights, at the text's x, of the perpendiculars to the radius through the definition point
    // and through the chord point.
    const double yDef = (t.x - r.defPoint.x) * slope + r.defPoint.y;
    const double yChord = (t.x - p.x) * slope + p.y;
    // The arrows go inside when the text is on the centre's side of the chord point; side then
    // tells whether it is still short of the definition point's perpendicular. With chord (0, -5),
    // centre (0, 0), definition point (0, 5) and text (1, 2), both become true; a text at (1, 8)
    // leaves side false.
    bool side = false;
    if (centre.y > p.y && t.y > yChord) {
        layout.arrowsInside = true;
        side = t.y < yDef;
    } else if (centre.y <= p.y && t.y < yChord) {
        layout.arrowsInside = true;
        side = yDef < t.y;
    }
    const bool level = (side ? intVar(DimVar::DIMTIH) : intVar(DimVar::DIMTOH)) != 0;

    // The knee: where the line through the text in the landing direction meets the leader's line.
    const double landingAngle = level ? 0.0 : phi + kPi / 2.0;
    const double p1[3] = { p.x, p.y, 0.0 };
    const double p2[3] = { centre.x, centre.y, 0.0 };
    const double p3[3] = { t.x, t.y, t.z };
    const double p4[3] = { t.x + std::cos(landingAngle), t.y + std::sin(landingAngle), t.z };
    double kneeAt[3] = { t.x, t.y, t.z };
    // Without an intersection the knee falls back to the text position.
    if (VUVazaIntersect(p1, p2, p3, p4, 0, kneeAt) != kSuccess) {
        kneeAt[0] = t.x;
        kneeAt[1] = t.y;
        kneeAt[2] = t.z;
    }
    TbGePoint3d knee(kneeAt[0], kneeAt[1], kneeAt[2]);

    // psi is the direction in which the leader leaves the chord point: phi away from the centre,
    // phi + pi towards it. Each path below calls exactly one of the two lambdas, since outward may
    // draw a centre mark into the block at once.
    double psi = phi;
    const auto inward = [&] {
        layout.arrows[0].draw = false;
        psi = phi + kPi;
    };
    const auto outward = [&] {
        psi = phi;
        DrawCenterMark(layout, db, isDiameter, generatorMode);
    };
    // A level landing can meet the radius on the other side of the chord point than the text, so
    // the knee decides again. Centre (0, 0), chord point (3, 3) and text (9, 2) give the knee (2,
    // 2): the perpendicular is at 4 there, above 2, and the arrows go inside. Both heights change
    // sign when the centre is higher, so one comparison serves both cases.
    if (level) {
        double g = (knee.x - p.x) * slope + p.y;
        double ty = t.y;
        if (centre.y > p.y) {
            g = -g;
            ty = -ty;
        }
        if (layout.arrowsInside) {
            if (g < ty) {
                layout.arrowsInside = false;
                outward();
            } else {
                inward();
            }
        } else if (g > ty) {
            layout.arrowsInside = true;
            inward();
        } else {
            outward();
        }
    } else if (layout.arrowsInside) {
        inward();
    } else {
        outward();
    }

    // The leader keeps one arrow length beyond the arrowhead. An aligned text is centred on the
    // knee, so half its width is added.
    const double least = level ? 2.0 * a : 2.0 * a + w / 2.0;
    if (knee.distanceTo(p) < least)
        knee = polar(p, psi, least);
    CDimLine::Line& leader = layout.lines[2];
    CDimLine::Line& landing = layout.lines[3];
    set(leader.from, polar(p, psi, a));
    set(leader.to, knee);
    set(landing.from, knee);
    set(landing.to, knee);

    if (level) {
        const double delta = phi - angleOf(r.midPoint, t);
        if (std::fabs(delta) < 1e-11 || std::fabs(delta + kPi) < 1e-11) {
            // The text lies on the leader's line: it moves to the knee.
            t = knee;
            r.extLine2Point.y = knee.y;
            if (leftward(angleOf(p, knee)))
                side = !side;
        } else {
            // From here on side means that the text is left of the knee.
            side = t.x < knee.x;
        }
        // s is the signed half width, pointing from the knee towards the text.
        const double q = t.distanceTo(knee);
        const double s = side ? -w / 2.0 : w / 2.0;
        if (!above) {
            // e is the least landing, one arrow length, or none when the leader itself is nearly
            // level.
            double e = a;
            landing.draw = !nearlyLevel(psi);
            if (!landing.draw)
                e = 0.0;
            if (side)
                e = -e;
            // With arrow size 2, width 10 and the knee at x 20, a text at 24 is too near: it moves
            // to 27 and the landing ends at 22. A text at 30 stays and the landing is drawn out to
            // its near edge at 25.
            if (q < std::fabs(e + s)) {
                landing.to[0] += e;
                t.x = knee.x + e + s;
            } else {
                landing.to[0] = t.x - s;
            }
            t.y = knee.y;
        } else {
            landing.draw = true;
            // The landing runs under the whole text. With width 10 and the knee at x 20, a near
            // text is centred at 25 over a landing to 30; one at 40 stays and the landing reaches
            // 45.
            if (q < w / 2.0) {
                landing.to[0] = knee.x + 2.0 * s;
                t.x = knee.x + s;
            } else {
                landing.to[0] = t.x + s;
            }
            t.y = knee.y + GetUpperDimgap();
        }
    } else {
        // An aligned text on the leader, beyond the least leader.
        landing.draw = false;
        // With the knee 20 from the chord point and width 10, the leader ends at 15, before a text
        // in line with it, or at 25 under a text above it.
        const double along = p.distanceTo(knee);
        const double least2 = w / 2.0 + 2.0 * a;
        if (along < least2) {
            t = polar(p, psi, least2);
            set(leader.to, polar(p, psi, above ? 2.0 * a + w : 2.0 * a));
        } else {
            set(leader.to, polar(p, psi, above ? along + w / 2.0 : along - w / 2.0));
            t = knee;
        }
        // The text is lifted only after the leader's end is fixed, so the leader stays on the
        // radius.
        if (above)
            t = polar(t, DimPoints::upward(phi), GetUpperDimgap());
    }

    layout.lines[0].draw = layout.lines[1].draw = false;
    // Both DIMSD variables together remove leader, landing and arrowhead; the text stays.
    if (intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0) {
        leader.draw = landing.draw = layout.arrows[1].draw = false;
    } else {
        leader.draw = true;
        set(layout.arrows[1].tip, p);
    }
    layout.textRotation = GetTextRotation(level ? 1 : 0, psi);
    r.chordPoint.z = chordZ;
}

// The level case: leader and text share the level line through midPoint, so the text keeps its x
// at most and its y is replaced. No landing is needed.
void MakeDimensions::cmd_DimRadExLeaderHorizontal(TbDbDatabase* db, double (*boxR)[3], double (*)[3], CDimLine& layout,
    double& phi, bool isDiameter, short generatorMode)
{
    cmd_dimeparlink& r = link();
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    const double w = boxR[1][0];
    const TbGePoint3d& p = r.chordPoint;
    TbGePoint3d& t = r.textPosition;

    // A text on the centre's side of the chord point gets the arrow pointing out of the circle.
    double psi = phi;
    bool side = false;
    const bool left = leftward(phi);
    if ((left && p.x < t.x) || (!left && t.x < p.x)) {
        layout.arrowsInside = true;
        layout.arrows[0].draw = false;
        psi = phi + kPi;
        // True while the text has not passed the definition point; it selects DIMTIH over DIMTOH
        // for the rotation below.
        side = left ? t.x < r.defPoint.x : r.defPoint.x < t.x;
    } else {
        DrawCenterMark(layout, db, isDiameter, generatorMode);
    }

    TbGePoint3d knee(t.x, r.midPoint.y, 0.0);
    // The knee is the text's centre, so the least distance holds two arrow lengths and half the
    // width.
    if (knee.distanceTo(p) < 2.0 * a + w / 2.0)
        knee = polar(p, psi, 2.0 * a + w / 2.0);
    CDimLine::Line& leader = layout.lines[2];
    set(leader.from, polar(p, psi, a));
    set(leader.to, knee);
    // The sign comes from the text's position before it is moved to the knee. With the chord point
    // at x 10, arrow size 2, width 6 and the text at 20, the leader starts at 12 and ends at 17,
    // or at 23 under a raised text.
    const double s = t.x < p.x ? -w / 2.0 : w / 2.0;
    t = knee;
    // The leader stops at the text's near edge, or runs on under the text above it.
    if (intVar(DimVar::DIMTAD) == 0) {
        leader.to[0] -= s;
    } else {
        leader.to[0] += s;
        t.y += GetUpperDimgap();
    }

    layout.lines[0].draw = layout.lines[1].draw = layout.lines[3].draw = false;
    if (intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0) {
        leader.draw = layout.arrows[1].draw = false;
    } else {
        leader.draw = true;
        set(layout.arrows[1].tip, p);
    }
    layout.textRotation = GetTextRotation(side ? intVar(DimVar::DIMTIH) : intVar(DimVar::DIMTOH), psi);
}
