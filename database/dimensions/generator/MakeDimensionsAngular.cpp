// The layout of angular dimensions, three-point and two-line: the centre and the arc through the
// arc point, which way the arc runs, the extension lines, the measured angle, where the text goes
// and how the arc breaks around it, and whether the arrows fit inside the arc.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/ArxData.h"
#include "database/core/TbDbDatabase.h"
#include "database/dimensions/generator/GeneratorAngles.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/entities/TbDbExtents.h"
#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextImp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using GeneratorAngles::kHalfPi;
using GeneratorAngles::kPi;
using GeneratorAngles::kQuarterTurn;
using GeneratorAngles::kThreeQuarterTurn;
using GeneratorAngles::kTwoPi;

// The quadrant bounds a text beside the arc is tested against, 1e-11 short of a quarter, half and
// three quarters of a turn.
constexpr double kBeforeQuarterTurn = 1.570796326785;
constexpr double kBeforeHalfTurn = 3.141592653579793;
constexpr double kBeforeThreeQuarterTurn = 4.712388980375;

void toArray(const TbGePoint3d& p, double* out)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

TbGePoint3d toPoint(const double* p)
{
    return TbGePoint3d(p[0], p[1], p[2]);
}

void copyPoint(double* out, const double* p)
{
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

double distance3(const double* p, const double* q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// Whether two angles name one direction (whole turns apart) within 1e-10.
bool sameDirection(double a, double b)
{
    // The remainder lies within half a turn either side of zero, so 0 and a full turn compare as
    // equal.
    return std::fabs(std::remainder(a - b, kTwoPi)) <= 1e-10;
}

// The angle between the directions from the centre to p and q in the plane; legs without length
// are taken along the given directions.
double angleBetween(const double* centre, const double* p, const double* q, double pAngle, double qAngle)
{
    double u[2] = { p[0] - centre[0], p[1] - centre[1] };
    double v[2] = { q[0] - centre[0], q[1] - centre[1] };
    double lengths = std::hypot(u[0], u[1]) * std::hypot(v[0], v[1]);
    // If either leg is too short, both are replaced by unit vectors along the given directions.
    // The negated comparison also catches a NaN length.
    if (!(lengths > 1e-22)) {
        u[0] = std::cos(pAngle);
        u[1] = std::sin(pAngle);
        v[0] = std::cos(qAngle);
        v[1] = std::sin(qAngle);
        lengths = 1.0;
    }
    // Rounding can push the cosine slightly past 1, where acos would give NaN. The result is at
    // most half a turn; a longer sweep is the caller's to work out.
    return std::acos(std::clamp((u[0] * v[0] + u[1] * v[1]) / lengths, -1.0, 1.0));
}

// The angle at the centre whose chord on the radius has the length.
double chordAngle(double chord, double r)
{
    // The law of cosines for two sides r: a chord of 1 on radius 1 has cosine 0.5, which is 60
    // degrees. The radius must not be zero, which placeArc ensures.
    const double cosine = 1.0 - chord * chord / (2.0 * r * r);
    // A chord longer than the diameter takes the cosine below -1; the absolute value keeps the
    // root real and the angle finite.
    const double sine = std::sqrt(std::fabs(1.0 - cosine * cosine));
    return std::atan2(sine, cosine);
}

// What the steps of the angular layout hand on: the input points, the arc point and its direction
// from the centre, a point on each leg and the legs' directions, the directions h and g of the
// arc's ends, the arc's run and the measured angle.
struct AngularState {
    // Decides how the input points are read. For two lines, ext1 to ext2 is the first line and def
    // to chord the second; for three points, ext1 and ext2 are on the legs, chord is the centre
    // and def the arc point.
    bool twoLine = false;
    double ext1[3] = {};
    double ext2[3] = {};
    double def[3] = {};
    double chord[3] = {};
    double arcPoint[3] = {};
    double phi = 0.0;
    double P1[3] = {};
    double P2[3] = {};
    double alpha1 = 0.0;
    double alpha2 = 0.0;
    double h = 0.0;
    double g = 0.0;
    // The arc runs anticlockwise from arcStart to arcEnd, so arcEnd may pass a full turn and
    // arcEnd - arcStart is the sweep.
    double arcStart = 0.0;
    double arcEnd = 0.0;
    // Both tips point into the tips of the layout, which must therefore outlive this state.
    const double* startTip = nullptr;
    const double* endTip = nullptr;
    double measured = 0.0;
    // Set for a text the user placed, outside a drag; fitArrows then does not send the text
    // outside.
    bool keepUserText = false;
};

// The centre: where the two lines meet, or the chord point of a three-point dimension; false for
// two lines that do not meet.
bool findCentre(cmd_dimeparlink& rec, AngularState& st, double* C)
{
    toArray(rec.extLine1Point, st.ext1);
    toArray(rec.extLine2Point, st.ext2);
    toArray(rec.defPoint, st.def);
    toArray(rec.chordPoint, st.chord);
    if (!st.twoLine) {
        copyPoint(C, st.chord);
        return true;
    }
    // The record also receives the two lines as separate start and end points.
    rec.line1Start = rec.extLine1Point;
    rec.line1End = rec.extLine2Point;
    rec.line2Start = rec.defPoint;
    rec.line2End = rec.chordPoint;
    return MakeDimensions::xxx_linexline(st.ext1, st.ext2, st.def, st.chord, C) >= 0;
}

// The arc point and its direction from the centre; a grip drag of the text carries the arc to the
// text's distance. False for an arc point on the centre (no arc, and no arrow angle).
bool placeArc(
    cmd_dimeparlink& rec, int dragStatus, const cmd_dimvars* v, AngularState& st, MakeDimensions::AngularLayout& layout)
{
    const double* C = layout.centre;
    // The arc point is in a different field of the record for each kind. The reference lets a drag
    // write the new point back, where MoveDimAngTextIn later reads the radius.
    TbGePoint3d& arcPointField = st.twoLine ? rec.arcPoint : rec.defPoint;
    toArray(arcPointField, st.arcPoint);
    st.phi = VuvAzaCode::VUVazaAngle(C, st.arcPoint);
    const int just = v[DimVar::DIMJUST].intValue;
    // The arc follows the text in drag status 2, except when DIMJUST is 3 or 4, or when DIMTMOVE
    // is nonzero without the user option. The direction phi is kept and just the radius changes.
    if (dragStatus == 2 && just != 3 && just != 4 && !(!rec.userOption && v[DimVar::DIMTMOVE].intValue != 0)) {
        VuvAzaCode::xxx_polar(C, st.phi, rec.textPosition.distanceTo(toPoint(C)), st.arcPoint);
        arcPointField = toPoint(st.arcPoint);
    }
    const double r = distance3(st.arcPoint, C);
    // The comparison is written so that a NaN radius is refused too.
    if (!(r > 1e-11))
        return false;
    layout.radius = r;
    return true;
}

// The legs: their directions from the centre and a point on each.
void findLegs(AngularState& st, const double* C)
{
    if (!st.twoLine) {
        copyPoint(st.P1, st.ext1);
        copyPoint(st.P2, st.ext2);
        st.alpha1 = VuvAzaCode::VUVazaAngle(C, st.P1);
        st.alpha2 = VuvAzaCode::VUVazaAngle(C, st.P2);
        return;
    }
    // If the first point is the centre itself it gives no direction, so the other end of the line
    // supplies it.
    if (distance3(st.ext1, C) <= 1e-11) {
        copyPoint(st.P1, C);
        st.alpha1 = VuvAzaCode::VUVazaAngle(C, st.ext2);
    } else {
        copyPoint(st.P1, st.ext1);
        st.alpha1 = VuvAzaCode::VUVazaAngle(C, st.ext1);
    }
    // This is the direction of the second line from chord to def, which need not point from the
    // centre to def. The choice of sector works for either sense because it also tries the
    // opposite direction.
    st.alpha2 = VuvAzaCode::VUVazaAngle(st.chord, st.def);
    copyPoint(st.P2, distance3(st.chord, C) <= 1e-11 ? st.chord : st.def);
}

// The two ends of the arc (the legs, or for two lines the two directions bounding the sector the
// arc point lies in) and which way the arc runs between them: through the arc point.
void orientArc(AngularState& st, MakeDimensions::AngularLayout& layout)
{
    const double* C = layout.centre;
    st.h = st.alpha1;
    st.g = st.alpha2;
    if (st.twoLine) {
        // Lifts an angle into the full turn that begins at alpha1, so that sectors and arc point
        // can be compared as plain numbers.
        const auto inWindow = [&](double angle) {
            VuvAzaCode::xxx_normang(angle);
            return angle < st.alpha1 ? angle + kTwoPi : angle;
        };
        // The two lines cut the plane into four sectors. With legs at 0 and 60 degrees the bounds
        // are 0, 60, 180 and 240, and an arc point at 100 selects 60 to 180. An arc point exactly
        // on a bound matches no sector and leaves the ends at the legs.
        double bounds[4] = { st.alpha1, inWindow(st.alpha2), inWindow(st.alpha1 + kPi), inWindow(st.alpha2 + kPi) };
        std::sort(bounds, bounds + 4);
        const double f = inWindow(st.phi);
        if (bounds[0] < f && f < bounds[1]) {
            st.h = bounds[0];
            st.g = bounds[1];
        } else if (bounds[1] < f && f < bounds[2]) {
            st.h = bounds[1];
            st.g = bounds[2];
        } else if (bounds[2] < f && f < bounds[3]) {
            st.h = bounds[2];
            st.g = bounds[3];
        } else if (f > bounds[3]) {
            // The last sector wraps past alpha1, so its ends come in reverse: for bounds 0 and 240
            // the sweep from h to g is the long one, and the test below turns the arc round to run
            // from 240 to 360.
            st.h = bounds[0];
            st.g = bounds[3];
        }
    }

    VuvAzaCode::xxx_normang(st.h, &st.g);
    double f = st.phi;
    VuvAzaCode::xxx_normang(f);
    bool side = true;
    // The side test uses whichever sweep is the shorter. Here it is h to g, and side is true when
    // the arc point lies inside it.
    if (st.g - st.h <= kPi) {
        if (f < st.h)
            f += kTwoPi;
        side = st.h < f && f < st.g;
    } else {
        // Here the shorter sweep is the one from g on to h plus a turn, so side is false when the
        // arc point lies in that gap.
        while (f < st.g)
            f += kTwoPi;
        side = !(st.g < f && f < st.h + kTwoPi);
    }
    layout.side = side;
    // With h at 10, g at 100 and the arc point at 200 degrees, side is false and the arc runs from
    // 100 to 370, a sweep of 270.
    st.arcStart = side ? st.h : st.g;
    st.arcEnd = side ? st.g : st.h + kTwoPi;
    // The tips stay in the order h, g, whichever way the arc runs; startTip and endTip carry the
    // running order.
    VuvAzaCode::xxx_polar(C, st.h, layout.radius, layout.tips[0]);
    VuvAzaCode::xxx_polar(C, st.g, layout.radius, layout.tips[1]);
    st.startTip = layout.tips[side ? 0 : 1];
    st.endTip = layout.tips[side ? 1 : 0];
}

// The extension lines, at h (line 1) and g (line 2); a line that reaches the arc needs none.
void layExtensionLines(const AngularState& st, const cmd_dimvars* v, MakeDimensions::AngularLayout& layout)
{
    const double* C = layout.centre;
    const double r = layout.radius;
    const double scale = v[DimVar::DIMSCALE].realValue;
    const double exo = v[DimVar::DIMEXO].realValue * scale;
    const double exe = v[DimVar::DIMEXE].realValue * scale;
    // The extension line overshoots the arc by DIMEXE on the side away from the leg's point. With
    // radius 10 and an overshoot of 1 it ends at 11 for a point inside the arc and at 9 for one
    // outside.
    const auto legEnd = [&](const double* reference, double angle, double* out) {
        VuvAzaCode::xxx_polar(C, angle, distance3(reference, C) < r ? r + exe : r - exe, out);
    };
    if (!st.twoLine) {
        const double* legs[2] = { st.P1, st.P2 };
        const double angles[2] = { st.h, st.g };
        for (int k = 0; k < 2; ++k) {
            const bool inside = distance3(legs[k], C) < r;
            // The gap at the measured point is taken towards the arc: outwards from a point inside
            // it, back to the centre from a point outside.
            VuvAzaCode::xxx_polar(legs[k], inside ? angles[k] : angles[k] + kPi, exo, layout.extensionLines[k][0]);
            legEnd(legs[k], angles[k], layout.extensionLines[k][1]);
            layout.extensionWanted[k] = true;
        }
        return;
    }
    // Each arc end is matched to the line it lies on, in either sense of that line, since h and g
    // may be opposite to the directions alpha1 and alpha2.
    const bool hOnLine2 = sameDirection(st.h, st.alpha2) || sameDirection(st.h, st.alpha2 + kPi);
    const bool gOnLine2 = sameDirection(st.g, st.alpha2) || sameDirection(st.g, st.alpha2 + kPi)
        || sameDirection(st.h, st.alpha1 + kPi);
    const double arc[3] = { r, st.arcStart, st.arcEnd };
    const double angles[2] = { st.h, st.g };
    for (int k = 0; k < 2; ++k) {
        const bool second = k == 0 ? hOnLine2 : gOnLine2;
        const double* S0 = second ? st.def : st.ext1;
        const double* S1 = second ? st.chord : st.ext2;
        const double* reference = second ? st.P2 : st.P1;
        const double* E = layout.tips[k];
        const double theta = angles[k];
        double(&line)[2][3] = layout.extensionLines[k];
        double crossing1[3], crossing2[3];
        // When the drawn line itself crosses the arc, no extension is marked as wanted for this
        // end.
        if (MakeDimensions::xxx_segxseg(S0, S1, 0, C, arc, 1, 1e-11, crossing1, crossing2) > 0)
            continue;
        layout.extensionWanted[k] = true;
        // The extension starts from the end of the line nearer to the arc's tip; with equal
        // distances it is S1.
        const double* N = distance3(E, S0) < distance3(E, S1) ? S0 : S1;
        // S0 is past the tip on the same ray, so the line lies outside the arc and the gap is
        // taken back towards the centre.
        if (VuvAzaCode::icadDirectionEqual(C, S0, C, E) && VuvAzaCode::icadDirectionEqual(C, S0, E, S0)) {
            VuvAzaCode::xxx_polar(N, theta + kPi, exo, line[0]);
        } else if (distance3(E, N) < distance3(E, C)
            || (VuvAzaCode::icadDirectionEqual(S1, S0, S1, C) && VuvAzaCode::icadDirectionEqual(S0, S1, S0, C))) {
            VuvAzaCode::xxx_polar(N, theta, exo, line[0]);
        } else {
            // Otherwise the extension starts from the centre. Both of its ends are written here,
            // which is why the common end below is skipped.
            VuvAzaCode::xxx_polar(C, theta, exo, line[0]);
            VuvAzaCode::xxx_polar(C, theta, exo + r, line[1]);
            continue;
        }
        legEnd(reference, theta, line[1]);
    }
}

// The measured angle: between the arc's ends for two lines, between the legs (or its complement
// when the arc runs the long way) for three points.
void measureAngle(cmd_dimeparlink& rec, AngularState& st, const MakeDimensions::AngularLayout& layout)
{
    const double* C = layout.centre;
    if (st.twoLine) {
        st.measured = angleBetween(C, layout.tips[0], layout.tips[1], st.h, st.g);
    } else {
        const double e = angleBetween(C, st.P1, st.P2, st.alpha1, st.alpha2);
        // angleBetween gives at most half a turn, so legs 90 degrees apart with the arc running
        // the long way measure 360 - 90, which is 270.
        st.measured = st.arcEnd - st.arcStart <= kPi ? e : kTwoPi - e;
    }
    rec.textAngle = st.measured;
}

// The text's position, on the arc halfway along it by default (outside a drag a text the user
// placed stays where it is), and its angle along the arc unless DIMTIH keeps it horizontal.
void placeText(
    cmd_dimeparlink& rec, int dragStatus, const cmd_dimvars* v, AngularState& st, MakeDimensions::AngularLayout& layout)
{
    const double* C = layout.centre;
    const bool userPlaced = (rec.dimTypeFlags & 0x80) != 0;
    st.keepUserText = dragStatus == 0 && userPlaced;
    // Outside a drag the text goes to its default place unless the user placed it. Drag status 2
    // leaves it where it is, and other drags reset it when the user option is on.
    const bool defaultPosition = dragStatus == 0 ? !userPlaced : dragStatus != 2 && rec.userOption;
    if (defaultPosition) {
        double middle[3];
        // Needs the measured angle, so measureAngle has to run first: an arc from 100 degrees
        // measuring 270 puts the text at 235.
        VuvAzaCode::xxx_polar(C, st.arcStart + st.measured / 2.0, layout.radius, middle);
        rec.textPosition = toPoint(middle);
    }
    double psi = 0.0;
    if (v[DimVar::DIMTIH].intValue == 0) {
        const TbGePoint3d& T = rec.textPosition;
        // A text on the centre has no direction from it, so the angle for a text straight to the
        // right is used.
        if (std::fabs(T.x - C[0]) <= 1e-11 && std::fabs(T.y - C[1]) <= 1e-11) {
            psi = -kHalfPi;
        } else {
            double at[3];
            toArray(T, at);
            // The text is at right angles to its radius, and is turned by half a turn when it
            // would read upside down: at 200 degrees the angle is 110, which becomes -70.
            psi = VuvAzaCode::VUVazaAngle(C, at) - kHalfPi;
            if (psi > kHalfPi)
                psi -= kPi;
        }
    }
    layout.textAngle = psi;
}

// The extents of the measurement text, middle centred and unturned, in DIMTXSTY; false, with both 0,
// when it measures nothing.
bool measureAngularText(MakeDimensions& generator, const KvStringA& text, double height, TbDbDatabase* db,
    double& width, double& textHeight)
{
    width = 0.0;
    textHeight = 0.0;
    // Extents set on the generator replace the measuring altogether.
    if (generator.hasFixedTextExtents) {
        width = generator.fixedTextExtents[0];
        textHeight = generator.fixedTextExtents[1];
        return true;
    }
    const TbDbObjectId style = MakeDimensions::DimTextStyle(generator.dimvars, db);
    TbDbMText measuring;
    measuring.setAttachment(TbDbMText::kMiddleCenter);
    measuring.setContents(text.c_str());
    measuring.setLocation(TbGePoint3d(0, 0, 0));
    measuring.setRotation(0.0);
    measuring.setTextHeight(height);
    // Width 0 turns off word wrapping, so the extents are those of the unbroken text.
    measuring.setWidth(0.0);
    if (!style.isNull())
        measuring.setTextStyle(style);
    measuring.mtextImp()->RecomputeMText(&measuring, 0);
    TbDbExtents extents;
    if (measuring.getGeomExtents(extents, true) != Kcad::eOk)
        return false;
    width = extents.maxPoint().x - extents.minPoint().x;
    textHeight = extents.maxPoint().y - extents.minPoint().y;
    return true;
}

// The arrows: a first pass with them inside the arc, which breaks the arc round the text or finds
// it too short for it, and a second with them outside, two short pieces beyond them.
void fitArrows(
    MakeDimensions& generator, cmd_dimeparlink& rec, const AngularState& st, MakeDimensions::AngularLayout& layout)
{
    const cmd_dimvars* v = generator.dimvars;
    const double* C = layout.centre;
    const double r = layout.radius;
    const double arrow = v[DimVar::DIMASZ].realValue * v[DimVar::DIMSCALE].realValue;
    const int tmove = v[DimVar::DIMTMOVE].intValue;
    const bool tih = v[DimVar::DIMTIH].intValue != 0;
    const int dragStatus = generator.dragStatus;
    const double halfWidth = layout.box[1][0];
    const double halfHeight = layout.box[1][1];
    // The angles at the centre taken up by one and by two arrow lengths, laid as chords on the
    // arc.
    const double theta1 = chordAngle(arrow, r);
    const double theta2 = chordAngle(2.0 * arrow, r);
    // The direction of the leg at the arc's start, which CalculateDimAngOutside needs: the
    // normalised start for two lines, the leg's own point for three-point dimensions.
    double legAtStart = st.arcStart;
    VuvAzaCode::xxx_normang(legAtStart);
    if (!st.twoLine)
        legAtStart = VuvAzaCode::VUVazaAngle(C, layout.side ? st.P1 : st.P2);
    double candidates[8][3] = {};
    for (int pass = 0; pass < 2; ++pass) {
        // t1 and t2 are the arrow tails, b1 and b2 lie two arrow lengths from the tips. For an arc
        // from 0 to 90 degrees with theta1 at 5, the tails are at 5 and 85 in the first pass, and
        // at -5 and 95 in the second.
        const double turn = pass == 0 ? 1.0 : -1.0;
        const double t1 = st.arcStart + turn * theta1;
        const double t2 = st.arcEnd - turn * theta1;
        const double b1 = st.arcStart + turn * theta2;
        const double b2 = st.arcEnd - turn * theta2;
        double point[3];
        VuvAzaCode::xxx_polar(C, b1, r, point);
        // An arrow is aimed from its tip at a point two arrow lengths along the arc, so it follows
        // the curve more closely than the tangent would.
        const double startArrow = VuvAzaCode::VUVazaAngle(st.startTip, point);
        VuvAzaCode::xxx_polar(C, b2, r, point);
        const double endArrow = VuvAzaCode::VUVazaAngle(st.endTip, point);
        // Arrow angles are stored in the order of the tips, h then g, so a reversed arc swaps
        // them.
        layout.arrowAngles[layout.side ? 0 : 1] = startArrow;
        layout.arrowAngles[layout.side ? 1 : 0] = endArrow;

        if (pass == 1) {
            // Two short pieces beyond the arrows, and the whole arc when the text moved off it.
            const double pieces[4] = { t2, b2, b1, t1 };
            std::copy(pieces, pieces + 4, layout.breaks);
            // The count is the index of the last break, not the number of breaks: 3 stands for two
            // pieces and 5 for three.
            layout.count = 3;
            if (generator.MoveDimAngTextIn(&rec, layout.box, layout.centre)) {
                layout.breaks[4] = t1;
                layout.breaks[5] = t2;
                layout.count = 5;
            }
            return;
        }

        // The first search covers the arc between b1 and b2, so a text crossing it there leaves at
        // least another arrow length beside each arrow. The breaks still begin and end at the
        // arrow tails.
        generator.GetDimAngIntersect(&rec, layout.box, layout.textAngle, layout.centre, r, b1, b2, candidates, t1, t2,
            layout.count, layout.breaks);
        double tail1[3], tail2[3];
        VuvAzaCode::xxx_polar(C, t1, r, tail1);
        VuvAzaCode::xxx_polar(C, t2, r, tail2);
        const double room = distance3(tail1, tail2);
        // The straight distance between the tails is compared with the box's height for horizontal
        // text and with its width for text along the arc; both include the gap.
        const double extent = tih ? 2.0 * halfHeight : 2.0 * halfWidth;
        const auto sendOutside = [&] {
            // With a nonzero DIMTMOVE or a text the user placed the position stays, and the breaks
            // found so far are kept.
            if (tmove == 0 && !st.keepUserText)
                generator.CalculateDimAngOutside(&rec, layout, t1, t2, st.arcStart, legAtStart, theta2, startArrow);
        };
        if (room < extent && dragStatus != 2) {
            sendOutside();
            return;
        }
        // In this drag a text clear of the arc leaves it whole, with the arrows inside.
        if (tmove != 0 && layout.count == 1 && dragStatus == 2)
            return;
        if (layout.count == 3) {
            // The text breaks the arc; off the arc the arc runs whole between the arrows.
            if (generator.MoveDimAngTextIn(&rec, layout.box, layout.centre)) {
                layout.breaks[0] = t1;
                layout.breaks[1] = t2;
                layout.count = 1;
            }
            return;
        }
        // The second search goes right up to the arrow tails. If the text crosses the arc twice
        // there, it fits but crowds the arrows, and the next pass puts them outside; if not, the
        // text goes outside. Drag status 2 goes on to the next pass in either case.
        generator.GetDimAngIntersect(&rec, layout.box, layout.textAngle, layout.centre, r, t1, t2, candidates, t1, t2,
            layout.count, layout.breaks);
        if (layout.count != 3 && dragStatus != 2) {
            sendOutside();
            return;
        }
        layout.count = 1;
    }
}

} // namespace

double MakeDimensions::GetGap() const
{
    double gap = dimvars[DimVar::DIMGAP].realValue;
    // A negative DIMGAP counts twice: with DIMTXT 0.18 and scale 1, a gap of 0.09 gives 0.18, and
    // -0.09 gives 0.27.
    if (gap < 0.0)
        gap *= 2.0;
    return (std::fabs(gap) + dimvars[DimVar::DIMTXT].realValue / 2.0) * dimvars[DimVar::DIMSCALE].realValue;
}

// False means that there was no record, no dimension variables, no centre or no radius, or that
// the drawing step failed. The record may have been changed by then, since the steps write their
// results into it.
bool MakeDimensions::cmd_Angular_A3P(cmd_dimeparlink* record, TbDbDatabase* db, short generatorMode)
{
    if (record == nullptr || dimvars == nullptr)
        return false;
    cmd_dimeparlink& rec = *record;
    const cmd_dimvars* v = dimvars;
    const int* drag = ArxData::Instance()->dimDragStatus;
    dragStatus = drag[0];
    dragStatus2 = drag[1];
    rec.userOption = (drag[1] & 0xff) != 0;

    AngularLayout layout;
    AngularState st;
    st.twoLine = (rec.dimTypeFlags & 2) != 0;
    if (!findCentre(rec, st, layout.centre) || !placeArc(rec, dragStatus, v, st, layout))
        return false;
    // The order matters: the arc's ends need the legs, the extension lines and the measured angle
    // need the ends, and the text position needs the measured angle.
    findLegs(st, layout.centre);
    orientArc(st, layout);
    layExtensionLines(st, v, layout);
    measureAngle(rec, st, layout);
    placeText(rec, dragStatus, v, st, layout);

    // The text and its box.
    cmd_genstring(&rec, &layout.text, st.measured, "", 0, v);
    const double scale = v[DimVar::DIMSCALE].realValue;
    double textWidth = 0.0;
    double textHeight = 0.0;
    // A failure is reported but does not stop the layout, which goes on with a box made of the gap
    // alone.
    if (!measureAngularText(*this, layout.text, v[DimVar::DIMTXT].realValue * scale, db, textWidth, textHeight))
        ReportUnmeasuredText(layout.text);
    const double gap = v[DimVar::DIMGAP].realValue * scale;
    // The box is centred on the origin, so its upper corner holds the half sizes that the later
    // steps read. The absolute value keeps a negative DIMGAP from shrinking it.
    const double halfWidth = (textWidth + 2.0 * std::fabs(gap)) / 2.0;
    const double halfHeight = (textHeight + 2.0 * std::fabs(gap)) / 2.0;
    layout.box[0][0] = -halfWidth;
    layout.box[0][1] = -halfHeight;
    layout.box[1][0] = halfWidth;
    layout.box[1][1] = halfHeight;

    fitArrows(*this, rec, st, layout);
    return DrawDimAng(&rec, generatorMode, layout, db);
}

void MakeDimensions::CalculateDimAngOutside(cmd_dimeparlink* record, AngularLayout& layout, double t1, double t2,
    double startAngle, double startLeg, double theta2, double startArrow)
{
    cmd_dimeparlink& rec = *record;
    const double* C = layout.centre;
    const double r = layout.radius;
    const double arrow = dimvars[DimVar::DIMASZ].realValue * dimvars[DimVar::DIMSCALE].realValue;
    const bool toh = dimvars[DimVar::DIMTOH].intValue != 0;
    const double halfWidth = layout.box[1][0];

    double beyond[3];
    VuvAzaCode::xxx_polar(C, startAngle - theta2, r, beyond);
    VuvAzaCode::xxx_normang(t1, &t2);
    // The first pair is the arc between the arrow tails. The second is the piece leading to the
    // text, from two arrow lengths before the start up to the start leg.
    layout.breaks[0] = t1;
    layout.breaks[1] = t2;
    layout.breaks[2] = VuvAzaCode::VUVazaAngle(C, beyond);
    layout.breaks[3] = startLeg;
    layout.count = 3;

    double* L1 = layout.leader[0];
    double* L2 = layout.leader[1];
    VuvAzaCode::xxx_polar(C, layout.breaks[2], r, L1);
    double outside = 0.0;
    double text[3];
    if (toh) {
        // A horizontal text goes to the right when t1 lies in the first half turn and to the left
        // otherwise, after a level piece of leader one arrow long.
        outside = t1 <= kPi ? 0.0 : kPi;
        copyPoint(L2, L1);
        L2[0] += outside == 0.0 ? arrow : -arrow;
        layout.leaderWanted = true;
        // The text is positioned by its centre, so half the box width puts its near edge at the
        // end of the leader.
        VuvAzaCode::xxx_polar(L2, outside, halfWidth, text);
        text[2] = L1[2];
    } else {
        // Mirrors the arrow's direction about the leg, which points away from the arc: with the
        // leg at 0 and the arrow at 95 degrees the text goes off at -95.
        outside = 2.0 * layout.breaks[3] - startArrow;
        VuvAzaCode::xxx_polar(L1, outside, halfWidth, text);
    }
    rec.textPosition = toPoint(text);
    if (MoveDimAngTextOut(&rec, outside)) {
        // Once the text is lifted off its line, the leader is drawn on for the full width of the
        // box so that it runs along the text.
        VuvAzaCode::xxx_polar(toh ? L2 : L1, outside, 2.0 * halfWidth, L2);
        layout.leaderWanted = true;
    }
    layout.outsideAngle = outside;
    layout.textOutside = true;
}

// True means the text was moved sideways off its leader. With other DIMTAD values it stays centred
// on the line and the result is false.
bool MakeDimensions::MoveDimAngTextOut(cmd_dimeparlink* record, double angle)
{
    // One turn is enough for what the caller passes, such as the -95 degrees of a mirrored arrow,
    // and puts the angle in the range the half turn tests expect.
    if (angle < 0.0)
        angle += kTwoPi;
    else if (angle >= kTwoPi)
        angle -= kTwoPi;
    const int tad = dimvars[DimVar::DIMTAD].intValue;
    const double offset = GetGap();
    TbGePoint3d& T = record->textPosition;
    if (dimvars[DimVar::DIMTOH].intValue != 0) {
        double dy = 0.0;
        if (tad == 1 || tad == 3)
            dy = offset;
        else if (tad == 2)
            dy = angle < kPi ? offset : -offset;
        else
            return false;
        if (dy == 0.0)
            return false;
        T.y += dy;
        return true;
    }
    double direction = 0.0;
    // The shift is at right angles to the leader. DIMTAD 1 and 3 choose the side by the half turn
    // the angle lies in, 2 takes the left side.
    if (tad == 1 || tad == 3)
        direction = angle < kPi ? angle - kQuarterTurn : angle + kQuarterTurn;
    else if (tad == 2)
        direction = angle + kQuarterTurn;
    else
        return false;
    T.x += offset * std::cos(direction);
    T.y += offset * std::sin(direction);
    return true;
}

// True means the text was moved off the arc, on which fitArrows draws the arc whole between the
// arrows instead of leaving a gap for the text.
bool MakeDimensions::MoveDimAngTextIn(cmd_dimeparlink* record, double (*box)[3], double* centre)
{
    const int tad = dimvars[DimVar::DIMTAD].intValue;
    const double offset = GetGap();
    TbGePoint3d& T = record->textPosition;
    double at[3];
    toArray(T, at);
    const double beta = VuvAzaCode::VUVazaAngle(centre, at);
    if (dimvars[DimVar::DIMTIH].intValue == 0) {
        double shift = 0.0;
        // Towards the top of the drawing means outwards in the upper half and inwards in the
        // lower: at 270 degrees the text moves closer to the centre. DIMTAD 2 moves it outwards
        // all round.
        if (tad == 1 || tad == 3)
            shift = beta < kPi ? offset : -offset;
        else if (tad == 2)
            shift = offset;
        else
            return false;
        if (shift == 0.0)
            return false;
        double moved[3];
        VuvAzaCode::xxx_polar(centre, beta, shift + T.distanceTo(toPoint(centre)), moved);
        T = toPoint(moved);
        return true;
    }

    // Horizontal text: beside the arc, on the side DIMTAD asks.
    const double g = std::fabs(dimvars[DimVar::DIMGAP].realValue);
    double arcPoint[3];
    // The radius is worked out again from the record, which already holds the arc point moved by a
    // drag.
    toArray((record->dimTypeFlags & 2) != 0 ? record->arcPoint : record->defPoint, arcPoint);
    const double rho = distance3(arcPoint, centre);
    const double hw = box[1][0];
    const double hh = box[1][1];
    const auto near = [&](double value) { return std::fabs(beta - value) <= 1e-11; };
    if (tad == 1) {
        // DIMTAD 1 lifts a horizontal text just at the very top and bottom of the arc; elsewhere
        // it stays in the gap.
        if (!near(kQuarterTurn) && !near(kThreeQuarterTurn))
            return false;
        T.y += offset;
        return true;
    }
    if (tad != 2 && tad != 3)
        return false;
    if (std::fabs(beta) < 1e-11) {
        T.x -= offset;
        return true;
    }
    double Q[3];
    // Q lies outside the arc on the text's radius. In the quadrants a corner of the box is set on
    // it, so the centre is half a width and half a height further out.
    VuvAzaCode::xxx_polar(centre, beta, g + rho, Q);
    // The ranges stop just short of the axes, so a text on an axis falls through to its own test
    // and moves straight along that axis.
    if (beta < kBeforeQuarterTurn) {
        T.x = Q[0] + hw;
        T.y = Q[1] + hh;
    } else if (near(kQuarterTurn)) {
        T.y += offset;
    } else if (beta < kBeforeHalfTurn) {
        T.x = Q[0] - hw;
        T.y = Q[1] + hh;
    } else if (near(kPi)) {
        T.x -= offset;
    } else if (tad == 2) {
        if (near(kThreeQuarterTurn)) {
            T.y -= offset;
        } else {
            T.x = beta >= kBeforeThreeQuarterTurn ? Q[0] + hw : Q[0] - hw;
            T.y = Q[1] - hh;
        }
    } else {
        double inner[3];
        // DIMTAD 3 puts the text above the arc here, which is inside it: the lower outer corner of
        // the box is set on a point within the arc, and the box extends up and towards the centre.
        VuvAzaCode::xxx_polar(centre, beta, rho - g, inner);
        if (near(kThreeQuarterTurn)) {
            T.y += offset;
        } else {
            T.x = beta >= kBeforeThreeQuarterTurn ? inner[0] - hw : inner[0] + hw;
            T.y = inner[1] + hh;
        }
    }
    return true;
}

// Each side of the turned text box is intersected with the arc. The result packs one byte per
// side, the lowest for the top, and points holds two slots for each side.
int MakeDimensions::cmd_getboxinsersecArc(double (*box)[3], double textRotation, double* textPosition, double* centre,
    double r, double arcStart, double arcEnd, double (*points)[3], double (*corners)[3])
{
    const double c = std::cos(textRotation);
    const double s = std::sin(textRotation);
    // The corners are top left, top right, bottom left and bottom right, before the turn.
    const double local[4][2]
        = { { box[0][0], box[1][1] }, { box[1][0], box[1][1] }, { box[0][0], box[0][1] }, { box[1][0], box[0][1] } };
    for (int i = 0; i < 4; ++i) {
        corners[i][0] = textPosition[0] + local[i][0] * c - local[i][1] * s;
        corners[i][1] = textPosition[1] + local[i][0] * s + local[i][1] * c;
        corners[i][2] = 0.0;
    }
    // Top, right, bottom, left.
    const int edges[4][2] = { { 0, 1 }, { 1, 3 }, { 3, 2 }, { 2, 0 } };
    uint32_t packed = 0;
    for (int k = 0; k < 4; ++k) {
        points[2 * k][0] = points[2 * k][1] = points[2 * k][2] = 0.0;
        points[2 * k + 1][0] = points[2 * k + 1][1] = points[2 * k + 1][2] = 0.0;
        const int bits = xxx_linexarc(
            corners[edges[k][0]], corners[edges[k][1]], centre, r, arcStart, arcEnd, points[2 * k], points[2 * k + 1]);
        // The mask keeps a negative result from spilling into the other sides' bytes: -1 becomes
        // 0xff, which the reader skips. A 3 on the right side gives 0x300.
        packed |= (static_cast<uint32_t>(bits) & 0xffu) << (8 * k);
    }
    return static_cast<int>(packed);
}

// Fills angles with the first angle, the crossings in the order of the arc, and the last angle. A
// count of 1 is an unbroken arc, 3 an arc with one gap.
void MakeDimensions::GetDimAngIntersect(cmd_dimeparlink* record, double (*box)[3], double textRotation, double* centre,
    double r, double arcStart, double arcEnd, double (*points)[3], double firstAngle, double lastAngle, short& count,
    double* angles)
{
    double corners[4][3];
    double at[3];
    toArray(record->textPosition, at);
    const uint32_t packed = static_cast<uint32_t>(
        cmd_getboxinsersecArc(box, textRotation, at, centre, r, arcStart, arcEnd, points, corners));
    int n = 0;
    angles[n++] = firstAngle;
    // The list holds the first angle, at most eight crossings and the last angle.
    const auto add = [&](const double* p) {
        // The limit leaves a place for the last angle, which is stored after the crossings.
        if (n < AngularLayout::kBreaks - 1)
            angles[n++] = VuvAzaCode::VUVazaAngle(centre, p);
    };
    for (int k = 0; k < 4; ++k) {
        const uint32_t bits = (packed >> (8 * k)) & 0xffu;
        if (bits == 0xffu)
            continue;
        // The low two bits belong to the side's first point and the next two to its second. A
        // point counts when both of its bits are set.
        if (bits == 15) {
            add(points[2 * k]);
            add(points[2 * k + 1]);
            continue;
        }
        if ((bits & 12) == 12)
            add(points[2 * k + 1]);
        if ((bits & 3) == 3)
            add(points[2 * k]);
    }
    // The last angle stays out of the sort, which covers the n values before it.
    angles[n] = lastAngle;
    for (int i = 0; i < n; ++i) {
        // Crossings beyond the zero direction are lifted by a turn so that they sort along the
        // arc: after a first angle of 350 degrees, a crossing at 10 counts as 370. It also keeps
        // the first angle in front.
        if (angles[i] < firstAngle) {
            VuvAzaCode::xxx_normang(angles[i]);
            if (angles[i] < firstAngle)
                angles[i] += kTwoPi;
        }
    }
    std::sort(angles, angles + n);
    count = static_cast<short>(n);
}
