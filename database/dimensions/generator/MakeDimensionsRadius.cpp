// The layout of radius and diameter dimensions: the leader direction, the measured text and its
// boxes, and the choice between the text inside the circle, outside beyond the chord point, beyond
// the centre or where the user left it.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/dimensions/generator/DimPoints.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/tables/TbDbBlockTableRecord.h"

#include <cmath>

namespace {

// Lays out a radius or diameter dimension and draws it into its block. cmd_Diam_Radius prepares
// the record's points, measures the length, builds the text and its boxes, and then lets DIMFIT
// choose a cmd_DimRad method. That method fills the CDimLine with lines and arrow tips, and may
// move the text, the chord point and the angle phi in the shared record; DrawInBlock then draws
// the result. The layout methods take midPoint as the centre and radius as the measured radius, so
// both must be set before the dispatch.
constexpr double kPi = 3.14159265358979323846;

void copy(double* out, const double* from)
{
    out[0] = from[0];
    out[1] = from[1];
    out[2] = from[2];
}

void setPolar(double* out, const TbGePoint3d& centre, double angle, double distance)
{
    DimPoints::set(out, DimPoints::polar(centre, angle, distance));
}

} // namespace

using DimPoints::angleOf;
using DimPoints::leftward;
using DimPoints::polar;

bool MakeDimensions::cmd_Diam_Radius(cmd_dimeparlink* record, TbDbDatabase* db, short generatorMode)
{
    if (record == nullptr || dimvars == nullptr)
        return false;
    // Holds active by reference and clears it on leaving, so that an early return cannot leave a
    // pointer to a record the caller may release.
    struct Active {
        cmd_dimeparlink*& slot;
        ~Active() { slot = nullptr; }
    } scope { active };
    active = record;
    cmd_dimeparlink& r = *record;
    // Bit 4 of the flags marks a radius; when it is clear the dimension is a diameter.
    const bool isDiameter = (r.dimTypeFlags & 4) == 0;

    CDimLine layout;
    r.textPosition.z = 0.0;
    r.extLine2Point.z = 0.0;
    const int tmove = intVar(DimVar::DIMTMOVE);
    // Unless DIMTMOVE is 2, the text starts from extLine2Point and the position stored in the
    // record is overwritten.
    if (tmove != 2) {
        r.textPosition.x = r.extLine2Point.x;
        r.textPosition.y = r.extLine2Point.y;
    }

    // The leader direction; a diameter's far chord point lies opposite the chord point.
    double phi = r.leaderAngle;
    if (tmove != 2) {
        if (isDiameter) {
            const TbGePoint3d& centre = r.extLine1Point;
            // With the chord point on the centre there is no direction to measure, so the far
            // point goes to angle pi, which makes phi 0. Otherwise, for centre (0, 0), chord point
            // (5, 0) and radius 5, the far point is (-5, 0) and phi is again 0.
            const bool coincident
                = std::fabs(r.chordPoint.x - centre.x) <= 1e-11 && std::fabs(r.chordPoint.y - centre.y) <= 1e-11;
            const double away = coincident ? kPi : angleOf(centre, r.chordPoint) - kPi;
            r.defPoint = polar(centre, away, r.radius);
        }
        phi = angleOf(r.defPoint, r.chordPoint);
    }
    const double length = r.chordPoint.distanceTo(r.defPoint);
    KvStringA text;
    // From here on textAngle holds the measured length, not an angle; CheckArrowFit compares it
    // with the room the arrows and text need.
    r.textAngle = length;
    if (isDiameter) {
        r.radius = length / 2.0;
        cmd_genstring(&r, &text, length, "D", 1, dimvars);
        // midPoint becomes the centre for the layout methods: halfway between the two chord points
        // for a diameter, the definition point itself for a radius.
        r.midPoint = r.chordPoint + (r.defPoint - r.chordPoint) * 0.5;
    } else {
        r.radius = length;
        cmd_genstring(&r, &text, length, "R", 1, dimvars);
        r.midPoint = r.defPoint;
    }
    // boxR is measured with the text's own rotation and gives the width used for offsets. boxU is
    // unrotated, because the intersection test receives the rotation as a separate argument.
    double boxR[2][3];
    double boxU[2][3];
    GetMtextBox(text.c_str(), r.textRotation, boxR, db);
    GetMtextBox(text.c_str(), 0.0, boxU, db);

    CreateDimBlock(db, &r, dimvars, arrowBlock1Name, arrowBlock2Name);
    if (!prepareBlockRecord())
        return false;

    // phi goes in by reference, so DrawInBlock below gets the angle the layout settled on and not
    // the starting one.
    cmd_Diam_Radius_Rad(db, boxR, boxU, layout, phi, generatorMode, isDiameter);
    double origin[1][3] = { { 0.0, 0.0, 0.0 } };
    return DrawInBlock(layout, phi, text.c_str(), boxU, origin, db, generatorMode);
}

void MakeDimensions::cmd_Diam_Radius_Rad(TbDbDatabase* db, double (*boxR)[3], double (*boxU)[3], CDimLine& layout,
    double& phi, short generatorMode, bool isDiameter)
{
    // DIMFIT comes from DIMATFIT, which a drawing may set to anything: an unknown value lays the
    // dimension out as 3 rather than leaving lines and arrowheads at the origin.
    switch (intVar(DimVar::DIMFIT)) {
    case 0:
    case 1:
    case 2:
        cmd_DimRad0(db, boxR, boxU, layout, phi, generatorMode, isDiameter);
        break;
    case 4:
        cmd_DimRad4(db, boxR, boxU, layout, phi, generatorMode, isDiameter);
        break;
    case 5:
        cmd_DimRad5(db, boxR, boxU, layout, phi, generatorMode, isDiameter);
        break;
    default:
        cmd_DimRad3(db, boxR, boxU, layout, phi, generatorMode, isDiameter);
        break;
    }
}

// Tells whether phi lies on the extension arc, or with opposite on the same arc turned by half a
// turn. An arc from 1 to 2 thus accepts 4.5 as opposite, its limits being 4.14 and 5.14.
bool MakeDimensions::InExtensionRange(double phi, bool opposite)
{
    const cmd_dimeparlink& r = link();
    // Converted dimensions carry no extension arc (both angles 0): every direction is allowed, or
    // the chord point would be moved to angle 0.
    if (std::fabs(r.extArcEndAngle - r.extArcStartAngle) <= 1e-11)
        return !opposite;
    const double start = r.extArcStartAngle + (opposite ? kPi : 0.0);
    const double end = r.extArcEndAngle + (opposite ? kPi : 0.0);
    const double turn = 2.0 * kPi;
    // An arc across angle 0 has an end above 2 pi, so phi is also tried one turn later: for an arc
    // from 5.5 to 7.0, phi 0.3 becomes 6.58 and is inside.
    if (end > turn && end > phi + turn && start <= phi + turn)
        return true;
    return start <= phi && phi <= end;
}

// For a direction on neither arc, moves the chord point to the end of the extension arc nearer to
// the text and sets phi to match. The text position must therefore be current; on equal distances
// the arc's end angle is taken.
void MakeDimensions::GetNearEdgePoint(double& phi)
{
    cmd_dimeparlink& r = link();
    const TbGePoint3d first = polar(r.midPoint, r.extArcStartAngle, r.radius);
    const TbGePoint3d second = polar(r.midPoint, r.extArcEndAngle, r.radius);
    const bool nearFirst = r.textPosition.distanceTo(first) < r.textPosition.distanceTo(second);
    r.chordPoint = nearFirst ? first : second;
    phi = nearFirst ? r.extArcStartAngle : r.extArcEndAngle;
}

double MakeDimensions::GetTextRotation(int horizontal, double phi)
{
    // A rotation of 0 in the record counts as not given, so a text set to exactly 0 still follows
    // the horizontal flag or the leader.
    const double own = link().textRotation;
    if (own != 0.0)
        return own;
    // Callers pass DIMTIH for a text inside the circle and DIMTOH for one outside. Along a leader
    // that runs leftward, half a turn is added so that the text does not stand on its head.
    if (horizontal != 0)
        return 0.0;
    return leftward(phi) ? phi + kPi : phi;
}

// The distance from the line to the middle of a text above it: half the text height plus the gap,
// doubled when negative to leave room for the frame. With DIMTXT 2.5 and DIMSCALE 2, a DIMGAP of
// 0.5 gives 3.5 and one of -0.5 gives 4.5.
double MakeDimensions::GetUpperDimgap()
{
    const double scale = realVar(DimVar::DIMSCALE);
    const double gap = realVar(DimVar::DIMGAP) * scale;
    return realVar(DimVar::DIMTXT) * scale / 2.0 + (gap < 0.0 ? 2.0 * std::fabs(gap) : std::fabs(gap));
}

// Tries the text inside the circle first and falls back to the outside. The direction comes from
// extLine2Point; on the opposite arc the chord point moves to the far side, and off both arcs it
// moves to the nearer arc end.
int MakeDimensions::cmd_DimRad0(TbDbDatabase* db, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
    short generatorMode, bool isDiameter)
{
    cmd_dimeparlink& r = link();
    const TbGePoint3d& centre = r.midPoint;
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    phi = angleOf(centre, r.extLine2Point);
    if (InExtensionRange(phi, false)) {
        // Lines stop one arrow length short of the circle, where the arrow's tail is. The text
        // position is set along with them because CheckArrowFit uses it as the place of the text
        // box.
        setPolar(layout.lines[1].from, centre, phi, r.radius - a);
        if (isDiameter) {
            r.textPosition = centre;
            setPolar(layout.lines[0].from, centre, phi - kPi, r.radius - a);
        } else {
            r.textPosition = polar(centre, phi, r.radius / 2.0);
            DimPoints::set(layout.lines[0].from, centre);
        }
        copy(layout.lines[2].from, layout.lines[1].from);
        copy(layout.lines[2].to, layout.lines[0].from);
        // Zeroed because CheckArrowFit measures between the points before it looks at whether the
        // box was cut at all.
        double points[2][3] = {};
        if (boxR[1][0] > r.radius) {
            layout.arrowsInside = layout.fit = false;
        } else {
            CheckArrowFit(phi, boxU, points, layout);
            if (layout.arrowsInside && layout.fit) {
                DrawInCircle(layout, points, phi, isDiameter);
                return 1;
            }
        }
        DrawOutsideCircle(db, boxR, layout, generatorMode, isDiameter, phi);
    } else if (InExtensionRange(phi, true)) {
        r.chordPoint = polar(centre, phi + kPi, r.radius);
        DrawOppositeDimRad(phi, boxR, layout);
    } else {
        GetNearEdgePoint(phi);
        DrawOutsideCircle(db, boxR, layout, generatorMode, isDiameter, phi);
    }
    return 1;
}

// Clears arrowsInside and fit when the text box misses the line or the room is short, and does not
// set them otherwise. points receives the two places where the line crosses the box, which
// DrawInCircle needs.
void MakeDimensions::CheckArrowFit(double phi, double (*boxU)[3], double (*points)[3], CDimLine& layout)
{
    const cmd_dimeparlink& r = link();
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    const double centre[3] = { r.textPosition.x, r.textPosition.y, r.textPosition.z };
    const bool cut = cmd_getboxintersecEx(
        boxU, GetTextRotation(intVar(DimVar::DIMTIH), phi), centre, layout.lines[0].from, layout.lines[1].from, points);
    // c is the part of the line the text covers. With length 10 and arrows of 2, a cover of 5
    // needs 9 and fits, while one of 7 needs 11 and does not.
    const double c = std::hypot(points[0][0] - points[1][0], points[0][1] - points[1][1]);
    if (!cut || r.textAngle < 2.0 * a + c)
        layout.arrowsInside = layout.fit = false;
}

// Finishes the inside layout from the line starts set by cmd_DimRad0 and the crossings found by
// CheckArrowFit.
void MakeDimensions::DrawInCircle(CDimLine& layout, double (*points)[3], double phi, bool isDiameter)
{
    cmd_dimeparlink& r = link();
    const TbGePoint3d& centre = r.midPoint;
    r.chordPoint = polar(centre, phi, r.radius);
    const bool bothSuppressed = intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0;
    const auto suppressAll = [&] {
        layout.lines[0].draw = layout.lines[1].draw = layout.lines[2].draw = false;
        layout.arrows[0].draw = layout.arrows[1].draw = false;
    };
    layout.lines[3].draw = false;
    // A text above the line must run along it, so this case also needs DIMTIH to be 0.
    if (intVar(DimVar::DIMTAD) != 0 && intVar(DimVar::DIMTIH) == 0) {
        // The text above the whole line.
        r.textPosition = polar(r.textPosition, DimPoints::upward(phi), GetUpperDimgap());
        if (bothSuppressed) {
            suppressAll();
        } else {
            layout.lines[0].draw = layout.lines[1].draw = false;
            layout.lines[2].draw = true;
            layout.arrows[0].draw = isDiameter;
            setPolar(layout.arrows[0].tip, centre, phi - kPi, r.radius);
        }
    } else {
        // The line broken round the text.
        const auto distance = [&](const double* p) {
            return std::hypot(p[0] - layout.lines[0].from[0], p[1] - layout.lines[0].from[1]);
        };
        const double* nearer = distance(points[0]) <= distance(points[1]) ? points[0] : points[1];
        const double* farther = nearer == points[0] ? points[1] : points[0];
        copy(layout.lines[0].to, nearer);
        if (bothSuppressed) {
            suppressAll();
        } else if (isDiameter) {
            copy(layout.lines[1].to, farther);
            layout.lines[2].draw = false;
            layout.lines[0].draw = layout.arrows[0].draw = intVar(DimVar::DIMSD1) == 0;
            layout.lines[1].draw = layout.arrows[1].draw = intVar(DimVar::DIMSD2) == 0;
            setPolar(layout.arrows[0].tip, centre, phi - kPi, r.radius);
        } else {
            copy(layout.lines[2].to, farther);
            layout.lines[2].draw = true;
            layout.lines[1].draw = layout.arrows[0].draw = false;
            layout.lines[0].draw = intVar(DimVar::DIMSD1) == 0;
            layout.arrows[1].draw = true;
        }
    }
    DimPoints::set(layout.arrows[1].tip, r.chordPoint);
    layout.textRotation = GetTextRotation(intVar(DimVar::DIMTIH), phi);
}

// Puts the text beyond the circle on a short leader. The chord point must already be in place, as
// it becomes the arrow tip.
void MakeDimensions::DrawOutsideCircle(
    TbDbDatabase* db, double (*boxR)[3], CDimLine& layout, short generatorMode, bool isDiameter, double phi)
{
    cmd_dimeparlink& r = link();
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    layout.lines[0].draw = layout.lines[1].draw = false;
    layout.arrowsInside = false;
    const bool shown = !(intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0);
    layout.lines[2].draw = layout.arrows[1].draw = shown;
    DimPoints::set(layout.arrows[1].tip, r.chordPoint);
    // With radius 10 and arrows of 2 the leader runs from 12 to 14 and the arrow fills the space
    // from 10 to 12.
    setPolar(layout.lines[2].from, r.midPoint, phi, r.radius + a);
    const TbGePoint3d knee = polar(r.midPoint, phi, r.radius + 2.0 * a);
    DimPoints::set(layout.lines[2].to, knee);
    DimPoints::set(layout.lines[3].from, knee);
    // The landing starts with no length at the knee; MoveDimTextPos adds its offsets to this end
    // point.
    DimPoints::set(layout.lines[3].to, knee);
    r.textPosition = knee;
    DrawCenterMark(layout, db, isDiameter, generatorMode);
    layout.textRotation = GetTextRotation(intVar(DimVar::DIMTOH), phi);
    double at[3];
    DimPoints::set(at, r.textPosition);
    MoveDimTextPos(phi, boxR, at, layout);
    r.textPosition = TbGePoint3d(at[0], at[1], at[2]);
}

// Draws the leader from the arrow on the far side of the circle to the text. With phi 0, radius 10
// and arrows of 2 the tip is at -10 and the line starts at -8.
void MakeDimensions::DrawOppositeDimRad(double phi, double (*boxR)[3], CDimLine& layout)
{
    cmd_dimeparlink& r = link();
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    layout.lines[0].draw = layout.lines[1].draw = layout.arrows[0].draw = false;
    layout.arrowsInside = false;
    if (intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0) {
        layout.lines[2].draw = layout.arrows[1].draw = false;
    } else {
        layout.lines[2].draw = true;
        setPolar(layout.lines[2].from, r.midPoint, phi + kPi, r.radius - a);
        DimPoints::set(layout.lines[2].to, r.textPosition);
        DimPoints::set(layout.lines[3].from, r.textPosition);
        DimPoints::set(layout.lines[3].to, r.textPosition);
        setPolar(layout.arrows[1].tip, r.midPoint, phi + kPi, r.radius);
    }
    layout.textRotation = GetTextRotation(intVar(DimVar::DIMTOH), phi);
    double at[3];
    DimPoints::set(at, r.textPosition);
    MoveDimTextPos(phi, boxR, at, layout);
    r.textPosition = TbGePoint3d(at[0], at[1], at[2]);
}

// Shifts the text from the leader's end to its final centre and lengthens the landing to suit. On
// entry at is the leader's end, and on return it is the middle of the text.
void MakeDimensions::MoveDimTextPos(double phi, double (*box)[3], double* at, CDimLine& layout)
{
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    const double w = box[1][0];
    const bool above = intVar(DimVar::DIMTAD) != 0;
    CDimLine::Line& landing = layout.lines[3];
    landing.draw = false;
    if (intVar(DimVar::DIMTOH) != 0) {
        // A level text beside the leader's end.
        const double d = leftward(phi) ? -1.0 : 1.0;
        // A text above gets a landing as long as itself and is centred over it. A text beside gets
        // one arrow length of landing: for width 6 and arrow 2 the landing is 2 long and the text
        // moves by 5.
        if (above) {
            landing.draw = true;
            at[0] += d * w / 2.0;
            landing.to[0] += d * w;
        } else {
            // A leader that is already nearly level runs on into the text, so it needs no landing.
            if (DimPoints::nearlyLevel(phi)) {
                at[0] += d * w / 2.0;
            } else {
                landing.draw = true;
                at[0] += d * (a + w / 2.0);
                landing.to[0] += d * a;
            }
        }
        if (!layout.lines[2].draw)
            landing.draw = false;
        if (above)
            at[1] += GetUpperDimgap();
        return;
    }
    // A text along the leader.
    if (above) {
        landing.draw = true;
        landing.to[0] += w * std::cos(phi);
        landing.to[1] += w * std::sin(phi);
    }
    // The text is centred half its width further along phi; with DIMTAD set it is then lifted off
    // the landing at right angles.
    at[0] += w / 2.0 * std::cos(phi);
    at[1] += w / 2.0 * std::sin(phi);
    if (!layout.lines[2].draw)
        landing.draw = false;
    if (above) {
        at[0] += GetUpperDimgap() * std::cos(DimPoints::upward(phi));
        at[1] += GetUpperDimgap() * std::sin(DimPoints::upward(phi));
    }
}

// Aims the leader at the text position, not at extLine2Point as cmd_DimRad0 does, and puts the
// arrows outside without testing for room.
int MakeDimensions::cmd_DimRad3(TbDbDatabase* db, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
    short generatorMode, bool isDiameter)
{
    cmd_dimeparlink& r = link();
    layout.arrowsInside = false;
    phi = angleOf(r.midPoint, r.textPosition);
    if (InExtensionRange(phi, false)) {
        // The chord point is moved first so that the leader meets the circle on the way to the
        // text.
        r.chordPoint = polar(r.midPoint, phi, r.radius);
        cmd_DimRadExLeader(db, boxR, boxU, layout, phi, isDiameter, generatorMode);
    } else if (InExtensionRange(phi, true)) {
        r.chordPoint = polar(r.extLine1Point, phi + kPi, r.radius);
        // A diameter also needs its far point moved, or the two ends would no longer lie opposite
        // each other.
        if (isDiameter)
            r.defPoint = polar(r.extLine1Point, phi, r.radius);
        DrawOppositeDimRad(phi, boxR, layout);
    } else {
        GetNearEdgePoint(phi);
        cmd_DimRadExLeader(db, boxR, boxU, layout, phi, isDiameter, generatorMode);
    }
    return 1;
}

// Keeps the chord point and phi found by cmd_Diam_Radius; the extension arc is not consulted here.
int MakeDimensions::cmd_DimRad4(TbDbDatabase* db, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
    short generatorMode, bool isDiameter)
{
    cmd_DimRadExLeader(db, boxR, boxU, layout, phi, isDiameter, generatorMode);
    return 1;
}

// Leaves the text where the record has it and fits the line round it. Arrows start as inside and
// are turned outside when the room is short or one of the box tests reports a hit.
int MakeDimensions::cmd_DimRad5(TbDbDatabase* db, double (*boxR)[3], double (*boxU)[3], CDimLine& layout, double& phi,
    short generatorMode, bool isDiameter)
{
    cmd_dimeparlink& r = link();
    const TbGePoint3d& centre = r.midPoint;
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    layout.lines[2].draw = true;
    layout.lines[0].draw = layout.lines[1].draw = false;
    layout.arrowsInside = true;
    phi = angleOf(centre, r.chordPoint);
    // With radius 10 and arrows of 2, a text 9 wide needs 11 and sends the arrows outside.
    if (r.radius < a + boxR[1][0] || ExistInBoxPt15(boxU, isDiameter) || ExistInBoxDefPt(boxU, isDiameter ? 1 : 0))
        layout.arrowsInside = false;
    const double rotation = GetTextRotation(intVar(DimVar::DIMTIH), phi);
    if (layout.arrowsInside) {
        // The line from the far arrow's tail (or the centre) to the near arrow's tail, broken round
        // the text where the text covers it.
        if (isDiameter)
            setPolar(layout.lines[2].from, centre, phi - kPi, r.radius - a);
        else
            DimPoints::set(layout.lines[2].from, centre);
        double tail[3];
        setPolar(tail, centre, phi, r.radius - a);
        const double at[3] = { r.textPosition.x, r.textPosition.y, r.textPosition.z };
        double cuts[2][3];
        if (cmd_getboxintersecEx(boxU, rotation, at, layout.lines[2].from, tail, cuts)) {
            const auto distance = [&](const double* p) {
                return std::hypot(p[0] - layout.lines[2].from[0], p[1] - layout.lines[2].from[1]);
            };
            const int nearer = distance(cuts[0]) <= distance(cuts[1]) ? 0 : 1;
            copy(layout.lines[2].to, cuts[nearer]);
            layout.lines[4].draw = true;
            copy(layout.lines[4].from, tail);
            copy(layout.lines[4].to, cuts[1 - nearer]);
        } else {
            copy(layout.lines[2].to, tail);
        }
        layout.arrows[0].draw = isDiameter;
        DimPoints::set(layout.arrows[0].tip, r.defPoint);
    } else {
        // With the arrow outside, the line covers the second arrow length beyond the chord point,
        // the first being taken by the arrow itself.
        setPolar(layout.lines[2].from, r.chordPoint, phi, a);
        setPolar(layout.lines[2].to, r.chordPoint, phi, 2.0 * a);
        DrawCenterMark(layout, db, isDiameter, generatorMode);
    }
    DimPoints::set(layout.arrows[1].tip, r.chordPoint);
    // This comes last so that it overrides the draw flags set above for either layout.
    if (intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0) {
        for (int i = 0; i < 5; ++i)
            layout.lines[i].draw = false;
        layout.arrows[0].draw = layout.arrows[1].draw = false;
    } else {
        layout.textRotation = rotation;
    }
    return 1;
}
