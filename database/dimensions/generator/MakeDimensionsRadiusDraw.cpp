// Radius and diameter dimensions: the text box and the tests against it, the centre mark, and the
// drawing of the layout into the block.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/TbDbDatabase.h"
#include "database/dimensions/generator/DimPoints.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextImp.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// An arrowhead outside the arc turns by half a turn written to thirteen decimals.
constexpr double kArrowTurn = 3.1415926535898;

// The point at distance from the centre in the direction of target (direction (1, 0) when the two
// coincide).
TbGePoint3d toward(const TbGePoint3d& centre, const TbGePoint3d& target, double distance)
{
    // The direction is taken in all three axes and scaled to unit length. With centre (0, 0, 0),
    // target (3, 4, 0) and distance 10 the length is 5 and the result (6, 8, 0). A negative
    // distance lands on the far side of the centre.
    double dx = target.x - centre.x;
    double dy = target.y - centre.y;
    double dz = target.z - centre.z;
    double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= 1e-11) {
        dx = 1.0;
        dy = dz = 0.0;
        length = 1.0;
    }
    return TbGePoint3d(
        centre.x + dx / length * distance, centre.y + dy / length * distance, centre.z + dz / length * distance);
}

} // namespace

using DimPoints::set;

// Fills the first two rows of box: row 0 is the lower corner at the origin, row 1 the full width
// and height with the gap on both sides. A text 10 by 2 with DIMGAP 0.5 and DIMSCALE 2 has a gap
// of 1, so row 1 starts with 12 and 4. ExistInBox reads row 1 as sizes centred on the text
// position. The return value is 1 even when the measuring fails.
int MakeDimensions::GetMtextBox(const char* text, double rotation, double (*box)[3], TbDbDatabase* db)
{
    const double scale = realVar(DimVar::DIMSCALE);
    // The sign of DIMGAP only asks for a frame, which DrawInBlock tests, so the gap itself comes
    // from the magnitude.
    const double gap = std::fabs(realVar(DimVar::DIMGAP) * scale);
    double width = 0.0;
    double height = 0.0;
    double low = 0.0;
    double high = 0.0;
    // Fixed extents replace the measuring but still get the gap; their z range stays 0.
    if (hasFixedTextExtents) {
        width = fixedTextExtents[0];
        height = fixedTextExtents[1];
    } else {
        // A scratch MTEXT gives the size. It gets the same height, DIMTXT times DIMSCALE, that
        // DrawInBlock later writes with, so box and drawn text agree. Width 0 keeps the text from
        // wrapping.
        TbDbMText measured;
        measured.setAttachment(TbDbMText::kBottomLeft);
        measured.setContents(text != nullptr ? text : "");
        measured.setLocation(TbGePoint3d(0, 0, 0));
        measured.setRotation(rotation);
        measured.setTextHeight(realVar(DimVar::DIMTXT) * scale);
        measured.setWidth(0.0);
        const TbDbObjectId style = DimTextStyle(dimvars, db);
        if (!style.isNull())
            measured.setTextStyle(style);
        measured.mtextImp()->RecomputeMText(&measured, 0);
        TbDbExtents extents;
        if (measured.getGeomExtents(extents, true) == Kcad::eOk) {
            width = extents.maxPoint().x - extents.minPoint().x;
            height = extents.maxPoint().y - extents.minPoint().y;
            low = extents.minPoint().z;
            high = extents.maxPoint().z;
        } else {
            // The failure is logged and the layout goes on with a box of only the two gaps each
            // way.
            ReportUnmeasuredText(KvStringA(text != nullptr ? text : ""));
        }
    }
    box[0][0] = box[0][1] = 0.0;
    box[0][2] = low;
    box[1][0] = width + 2.0 * gap;
    box[1][1] = height + 2.0 * gap;
    box[1][2] = high;
    return 1;
}

// Tests a point against the box centred on the text position and turned by the text rotation.
// Points on the edge count as inside.
bool MakeDimensions::ExistInBox(double (*box)[3], double* point)
{
    const cmd_dimeparlink& r = link();
    double rotation = r.textRotation;
    // With DIMTIH at 0, a stored rotation of exactly 0 is replaced by the one that follows from
    // the direction from midPoint to the tested point, so the box turns with the point.
    if (rotation == 0.0 && intVar(DimVar::DIMTIH) == 0) {
        const double centre[3] = { r.midPoint.x, r.midPoint.y, r.midPoint.z };
        rotation = GetTextRotation(0, VuvAzaCode::VUVazaAngle(centre, point));
    }
    // The point in the box's own axes.
    const double dx = point[0] - r.textPosition.x;
    const double dy = point[1] - r.textPosition.y;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // The offset is turned back by the rotation. At a rotation of 90 degrees an offset of (0, 3)
    // becomes (3, 0); a box 8 by 2 then contains it, as 3 is within half the width, while the same
    // box unturned would not.
    const double x = dx * c + dy * s;
    const double y = -dx * s + dy * c;
    return std::fabs(x) <= box[1][0] / 2.0 && std::fabs(y) <= box[1][1] / 2.0;
}

// Tests a segment. An end inside settles it; otherwise the segment may still cross the box with
// both ends outside, which the intersection call decides. The cut points are not used.
bool MakeDimensions::ExistInBox(double (*box)[3], double* p1, double* p2)
{
    if (ExistInBox(box, p1) || ExistInBox(box, p2))
        return true;
    // The substitute rotation comes from the direction p1 to p2 here, not from midPoint, so the
    // order of the two points matters.
    const cmd_dimeparlink& r = link();
    double rotation = r.textRotation;
    if (rotation == 0.0 && intVar(DimVar::DIMTIH) == 0)
        rotation = GetTextRotation(0, VuvAzaCode::VUVazaAngle(p1, p2));
    const double centre[3] = { r.textPosition.x, r.textPosition.y, r.textPosition.z };
    double cuts[2][3];
    return cmd_getboxintersecEx(box, rotation, centre, p1, p2, cuts);
}

// For a radius only the chord point is tested. For a diameter the test covers the arrowhead's
// length from the chord point towards midPoint: at distance 10 with an arrow size of 2, the piece
// from 10 to 8.
bool MakeDimensions::ExistInBoxPt15(double (*box)[3], bool isDiameter)
{
    cmd_dimeparlink& r = link();
    double chord[3];
    set(chord, r.chordPoint);
    if (!isDiameter)
        return ExistInBox(box, chord);
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    double tail[3];
    set(tail, toward(r.midPoint, r.chordPoint, r.chordPoint.distanceTo(r.midPoint) - a));
    return ExistInBox(box, chord, tail);
}

// Tests the segment from the definition point to an end chosen by which.
bool MakeDimensions::ExistInBoxDefPt(double (*box)[3], unsigned char which)
{
    cmd_dimeparlink& r = link();
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    double end[3];
    // For 0 the end lies one arrow length from midPoint towards the chord point; for other values
    // it lies one arrow length short of the definition point, on the line from midPoint.
    if (which == 0)
        set(end, toward(r.midPoint, r.chordPoint, a));
    else
        set(end, toward(r.midPoint, r.defPoint, r.defPoint.distanceTo(r.midPoint) - a));
    double definition[3];
    set(definition, r.defPoint);
    return ExistInBox(box, definition, end);
}

// Writes the mark straight into blockRecord instead of into the layout, so a second call would add
// the lines again.
void MakeDimensions::cmd_CenterMark(double* center, TbDbDatabase*, short)
{
    // The magnitude of DIMCEN sets the size; its sign is read further down and asks for centre
    // lines as well.
    const double c = std::fabs(realVar(DimVar::DIMCEN) * realVar(DimVar::DIMSCALE));
    // A mark of no size would be two lines of no length at the centre: there is none.
    if (c <= 1e-11)
        return;
    const double radius = link().radius;
    const char* layer = layerName.c_str();
    const short color = static_cast<short>(intVar(DimVar::DIMCLRE));
    const short weight = static_cast<short>(intVar(DimVar::DIMLWE));
    const auto line = [&](double x0, double y0, double x1, double y1) {
        const double from[3] = { center[0] + x0, center[1] + y0, center[2] };
        const double to[3] = { center[0] + x1, center[1] + y1, center[2] };
        cmd_dimaddline(layer, color, weight, from, to, blockRecord);
    };
    line(-c, 0.0, c, 0.0);
    line(0.0, -c, 0.0, c);
    // Centre lines from twice the mark's size to the mark's size beyond the circle.
    if (realVar(DimVar::DIMCEN) < 0.0 && !(radius < 2.0 * c - 1e-11)) {
        // With radius 10 and DIMCEN -1 at scale 1, each line runs from 11 to 2 from the centre,
        // leaving a space of 1 to the mark. A circle with a radius below twice the mark's size
        // gets the mark alone.
        line(-(radius + c), 0.0, -2.0 * c, 0.0);
        line(radius + c, 0.0, 2.0 * c, 0.0);
        line(0.0, radius + c, 0.0, 2.0 * c);
        line(0.0, -(radius + c), 0.0, -2.0 * c);
    }
}

// Chooses by DIMTOFL between a centre mark, written to the block at once, and an inner line, only
// recorded in the layout for DrawInBlock. The first arrow is switched off up front and comes back
// only for a diameter line with arrowheads. It returns 1 on every path.
int MakeDimensions::DrawCenterMark(CDimLine& layout, TbDbDatabase* db, bool isDiameter, short generatorMode)
{
    cmd_dimeparlink& r = link();
    layout.arrows[0].draw = false;
    if (intVar(DimVar::DIMTOFL) == 0) {
        double centre[3];
        set(centre, r.midPoint);
        cmd_CenterMark(centre, db, generatorMode);
        return 1;
    }
    // The radius or diameter line drawn inside the circle instead.
    CDimLine::Line& inside = layout.lines[5];
    inside.draw = true;
    set(inside.from, r.chordPoint);
    // A radius line ends at the centre and needs no far arrow.
    if (!isDiameter) {
        set(inside.to, r.midPoint);
        return 1;
    }
    const double a = realVar(DimVar::DIMASZ) * realVar(DimVar::DIMSCALE);
    const TbGePoint3d& m = r.midPoint;
    const double reach = r.chordPoint.distanceTo(m);
    // With the chord point on the centre in plan there is no direction to measure, so angle 0
    // stands in.
    const bool coincident = std::fabs(r.chordPoint.x - m.x) <= 1e-11 && std::fabs(r.chordPoint.y - m.y) <= 1e-11;
    const double centre[3] = { m.x, m.y, m.z };
    const double chord[3] = { r.chordPoint.x, r.chordPoint.y, r.chordPoint.z };
    const double away = (coincident ? 0.0 : VuvAzaCode::VUVazaAngle(centre, chord)) + kPi;
    const auto at = [&](double distance, double* out) { VuvAzaCode::xxx_polar(centre, away, distance, out); };
    at(reach, inside.to);
    // The arrowheads go only when both DIMSD1 and DIMSD2 are set; with just one of them set, both
    // are still drawn.
    if (!(intVar(DimVar::DIMSD1) != 0 && intVar(DimVar::DIMSD2) != 0)) {
        layout.arrows[0].draw = layout.arrows[1].draw = true;
        at(reach, layout.arrows[0].tip);
        set(layout.arrows[1].tip, r.chordPoint);
        // A short tail continues behind the far arrowhead outside the circle: with radius 10 and
        // arrow size 2 the tip is at 10 and the tail runs from 12 to 14.
        layout.lines[4].draw = true;
        at(reach + a, layout.lines[4].from);
        at(reach + 2.0 * a, layout.lines[4].to);
    }
    return 1;
}

// Turns the finished layout into entities of blockRecord: lines, arrowheads, text, two points,
// then the frame. A failing line, text or point ends it with false, and what was added before
// stays in the block.
bool MakeDimensions::DrawInBlock(
    CDimLine& layout, double phi, const char* text, double (*boxU)[3], double (*)[3], TbDbDatabase*, short)
{
    cmd_dimeparlink& r = link();
    if (blockRecord == nullptr)
        return false;
    const short celweight = cmd_getCelweight();
    const char* layer = layerName.c_str();
    const auto color = [&](int index) { return static_cast<short>(intVar(index)); };
    for (const CDimLine::Line& line : layout.lines) {
        if (line.draw
            && cmd_dimaddline(layer, color(DimVar::DIMCLRD), color(DimVar::DIMLWD), line.from, line.to, blockRecord)
                != kSuccess)
            return false;
    }
    // Each arrowhead points along rho: out of the circle while the arrows sit inside it, towards the
    // centre from outside. The built-in arrow is laid in a frame turned by rho with its body behind
    // the tip.
    const auto arrowhead = [&](const CDimLine::Arrow& arrow, double rho, const KvStringA& name, bool first) {
        VuvAzaCode::xxx_normang(rho);
        const double tip[3] = { 0.0, 0.0, 0.0 };
        cmd_MakeItemHead(tip, tip, name.c_str(), blockRecord, std::sin(rho), std::cos(rho), rho, 1, first ? 1 : 0,
            arrow.tip, 0, dimvars);
    };
    // The two arrows get opposite angles. For phi 0 with the arrows inside, the first is turned by
    // -pi and the second by about 0; outside, the values change places.
    if (layout.arrows[0].draw)
        arrowhead(layout.arrows[0], phi + (layout.arrowsInside ? 0.0 : kArrowTurn) - kPi, arrowBlock1Name, true);
    if (layout.arrows[1].draw)
        arrowhead(layout.arrows[1], phi + (layout.arrowsInside ? kArrowTurn : 0.0) - kPi, arrowBlock2Name, false);

    const double scale = realVar(DimVar::DIMSCALE);
    double at[3];
    set(at, r.textPosition);
    if (cmd_dimaddmtext(layer, color(DimVar::DIMCLRT), static_cast<short>(r.lineWeight), at,
            realVar(DimVar::DIMTXT) * scale, text != nullptr ? text : "", layout.textRotation, 0.0,
            dimvars[DimVar::DIMTXSTY].stringValue.c_str(), dimvars[DimVar::DIMTXSTY].objectId, 5, blockRecord)
        != kSuccess)
        return false;
    double definition[3];
    double chord[3];
    set(definition, r.defPoint);
    set(chord, r.chordPoint);
    // The definition point and the chord point are also stored in the block as point entities.
    if (cmd_dimaddpoint(layer, color(DimVar::DIMCLRD), celweight, definition, blockRecord) != kSuccess
        || cmd_dimaddpoint(layer, color(DimVar::DIMCLRD), celweight, chord, blockRecord) != kSuccess)
        return false;

    // Only a negative product asks for a frame. Its size comes from row 1 of boxU, centred on the
    // same text position and turned like the text.
    if (realVar(DimVar::DIMGAP) * scale >= 0.0)
        return true;
    return drawTextFrame(dimvars, at, boxU[1][0], boxU[1][1], layout.textRotation);
}
