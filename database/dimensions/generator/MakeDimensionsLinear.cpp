// The layout of rotated and aligned dimensions: the measuring frame, extension lines, the text and
// its box, where text and arrows fit, and the leader of a text moved away.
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

namespace {

using GeneratorAngles::kHalfPi;
using GeneratorAngles::kPi;
using GeneratorAngles::kTwoPi;

// A text over an extension line (DIMJUST 3, 4) turns a quarter of a turn from the measuring
// direction.
constexpr double kTextOverExtensionLineTurn = GeneratorAngles::kQuarterTurn;
// A text whose angle lies strictly between these reads upside down; it draws half a turn less.
constexpr double kReadsUpsideDownAbove = 1.570796326805;
constexpr double kReadsUpsideDownBelow = 4.712388980395;
// The leader of a text that does not fit (DIMFIT 4) rises at 75 degrees from the measuring
// direction.
constexpr double kFitLeaderAngle = 1.3089969389958334;
// The leader of a text moved away with DIMTMOVE 1 rises across the dimension line.
constexpr double kMovedTextLeaderRise = GeneratorAngles::kQuarterTurn;
// The landing of that leader turns right for directions above this (below it with the flip flag).
constexpr double kLandingTurnsRightAbove = 3.1415925535897933;

double snapped(double value)
{
    return std::fabs(value) <= 1e-11 ? 0.0 : value;
}

// -1, 0 or 1 with a tolerance relative to the larger magnitude; values both below 1e-11 are equal.
int compare(double a, double b)
{
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (larger < 1e-11 || std::fabs(a - b) <= 1e-11 * larger)
        return 0;
    return a < b ? -1 : 1;
}

// The measuring frame of one pass: the direction, the measured distance w, the dimension-line
// point along (p) and across (q) the direction, the second extension point across it (u) and the
// text position across it (r).
struct Frame {
    double phi = 0.0;
    double c = 1.0;
    double s = 0.0;
    double w = 0.0;
    double p = 0.0;
    double q = 0.0;
    double u = 0.0;
    double r = 0.0;
};

Frame frameOf(const cmd_dimeparlink& record, double phi)
{
    Frame f;
    const TbGeVector3d span = record.extLine2Point - record.extLine1Point;
    for (int turn = 0; turn < 2; ++turn) {
        f.phi = phi;
        f.c = snapped(std::cos(phi));
        f.s = snapped(std::sin(phi));
        f.w = span.x * f.c + span.y * f.s;
        if (!(f.w < 0.0))
            break;
        phi += kPi;
    }
    const TbGeVector3d toLine = record.defPoint - record.extLine1Point;
    const TbGeVector3d toText = record.textPosition - record.extLine1Point;
    f.p = toLine.x * f.c + toLine.y * f.s;
    f.q = -toLine.x * f.s + toLine.y * f.c;
    f.u = -span.x * f.s + span.y * f.c;
    f.r = -toText.x * f.s + toText.y * f.c;
    return f;
}

void setLocal(double* out, double x, double y)
{
    out[0] = x;
    out[1] = y;
    out[2] = 0.0;
}

void setPiece(double piece[2][3], double x0, double x1, double y)
{
    setLocal(piece[0], x0, y);
    setLocal(piece[1], x1, y);
}

// The dimension variables the layout reads, the lengths scaled by DIMSCALE.
struct LinearVars {
    double scale = 1.0;
    double arrow = 0.0;
    double gap = 0.0; // negative: a frame round the text
    double exe = 0.0;
    double exo = 0.0;
    double dle = 0.0;
    double tvp = 0.0;
    double height = 0.0;
    int just = 0;
    int tad = 0;
    int tmove = 0;
    int fit = 0;
    bool tih = false;
    bool toh = false;
    bool tix = false;
    // DIMUPT lets the dimension-line point place the text while the dimension is dragged; a
    // regeneration outside a drag keeps the text where it is.
    bool uptPlaced = false;
    bool onExtensionLine = false;
    // Ends drawn with ticks rather than arrowheads.
    bool tick1 = false;
    bool tick2 = false;
};

LinearVars linearVars(const cmd_dimeparlink& rec, const cmd_dimvars* v, int dragStatus)
{
    LinearVars vars;
    vars.scale = v[DimVar::DIMSCALE].realValue;
    vars.arrow = v[DimVar::DIMASZ].realValue * vars.scale;
    vars.gap = v[DimVar::DIMGAP].realValue * vars.scale;
    vars.exe = v[DimVar::DIMEXE].realValue * vars.scale;
    vars.exo = v[DimVar::DIMEXO].realValue * vars.scale;
    vars.dle = v[DimVar::DIMDLE].realValue * vars.scale;
    vars.tvp = v[DimVar::DIMTVP].realValue * vars.scale;
    vars.height = std::fabs(rec.fontHeight) > 1e-11 ? rec.fontHeight : v[DimVar::DIMTXT].realValue * vars.scale;
    vars.just = v[DimVar::DIMJUST].intValue;
    vars.tad = v[DimVar::DIMTAD].intValue;
    vars.tmove = v[DimVar::DIMTMOVE].intValue;
    vars.fit = v[DimVar::DIMFIT].intValue;
    vars.tih = v[DimVar::DIMTIH].intValue != 0;
    vars.toh = v[DimVar::DIMTOH].intValue != 0;
    vars.tix = v[DimVar::DIMTIX].intValue != 0;
    vars.uptPlaced = dragStatus != 0 && v[DimVar::DIMUPT].intValue != 0 && vars.just != 3 && vars.just != 4;
    vars.onExtensionLine = vars.just == 3 || vars.just == 4;
    if (v[DimVar::DIMSAH].intValue != 0) {
        vars.tick1 = !v[DimVar::DIMBLK1].stringValue.empty() && MakeDimensions::IsValidBlockName(DimVar::DIMBLK1, v);
        vars.tick2 = !v[DimVar::DIMBLK2].stringValue.empty() && MakeDimensions::IsValidBlockName(DimVar::DIMBLK2, v);
    } else if (!v[DimVar::DIMBLK].stringValue.empty()) {
        vars.tick1 = vars.tick2 = MakeDimensions::IsValidBlockName(DimVar::DIMBLK, v);
    } else {
        vars.tick1 = vars.tick2 = std::fabs(v[DimVar::DIMTSZ].realValue) > 1e-11;
    }
    return vars;
}

// What the steps of the layout hand on, in the dimension's frame.
struct LinearState {
    LinearVars vars;
    int dragStatus = 0;
    Frame f;
    double layoutPhi = 0.0;
    // The text was placed by a drag of its grip (drag status 2) or by DIMUPT.
    bool placedByDrag = false;
    // The measured distance, and across the direction the dimension line and the second extension
    // point.
    double distance = 0.0;
    double lineY = 0.0;
    double secondY = 0.0;
    // The dimension line's ends along the direction (moved by an oblique angle).
    double lineStart = 0.0;
    double lineEnd = 0.0;
    // The text box.
    double boxWidth = 0.0;
    double boxHeight = 0.0;
    // The text's angle as drawn, and whether its own angle reads upside down.
    double drawAngle = 0.0;
    bool upsideDown = false;
    bool userPlaced = false;
    TbGePoint3d stored;
    bool movedAway = false;
    // The text's middle.
    double textX = 0.0;
    double textY = 0.0;
    bool arrowsInside = true;
    bool textOutside = false;
};

// The measuring direction and the frame (algorithm of the direction): the direction of an aligned
// dimension, the text of a dragged dimension, and up to two passes that turn the direction when the
// dimension-line point asks for the other one. The record keeps the direction and the text case.
void orientFrame(cmd_dimeparlink& rec, short generatorMode, LinearState& st)
{
    const LinearVars& vars = st.vars;
    double phi = rec.rotation;
    if ((rec.dimTypeFlags & 1) != 0) {
        const TbGeVector3d span = rec.extLine2Point - rec.extLine1Point;
        phi = std::fabs(span.x) <= 1e-11 && std::fabs(span.y) <= 1e-11 ? 0.0 : std::atan2(span.y, span.x);
        if (phi < 0.0)
            phi += kTwoPi;
        rec.rotation = phi;
    }
    if (vars.uptPlaced && !(!rec.userOption && vars.tmove != 0))
        rec.textPosition = rec.defPoint;
    if (st.dragStatus == 2 || vars.uptPlaced)
        rec.dimTypeFlags |= 0x80;
    st.placedByDrag = st.dragStatus == 2 || vars.uptPlaced;

    Frame& f = st.f;
    for (int pass = 0; pass < 2; ++pass) {
        f = frameOf(rec, phi);
        phi = f.phi;
        st.layoutPhi = phi;
        if ((rec.userOption || vars.tmove == 0) && st.placedByDrag) {
            const TbGePoint3d& origin = rec.extLine1Point;
            rec.defPoint = TbGePoint3d(origin.x + f.p * f.c - f.r * f.s, origin.y + f.p * f.s + f.r * f.c, origin.z);
            f.q = f.r;
        }
        if (pass == 1 || rec.textCase != 0)
            break;
        const bool flip = f.q < 0.0;
        const double q = flip ? -f.q : f.q;
        const double u = flip ? -f.u : f.u;
        bool turn = false;
        bool stands = false;
        bool caseSet = false;
        if (compare(f.p, 0.0) < 0) {
            if (compare(q, u) <= 0 && compare(q, 0.0) >= 0)
                turn = true;
        } else if (compare(f.p, f.w) > 0) {
            turn = compare(q, 0.0) >= 0 && compare(q, std::fabs(u)) <= 0;
        } else if (compare(q, u) <= 0 && compare(q, 0.0) >= 0) {
            stands = true;
        } else if (generatorMode == 0) {
            rec.textCase = 1;
            caseSet = true;
        }
        if (turn) {
            if (generatorMode == 0) {
                rec.textCase = 2;
                caseSet = true;
            }
            double turned = phi + kHalfPi;
            VuvAzaCode::xxx_normang(turned);
            rec.rotation = turned;
            phi = turned;
        }
        if (stands || caseSet)
            break;
    }
    st.distance = f.w;
    st.lineY = f.q;
    st.secondY = f.u;
}

// The extension lines and the ends of the dimension line; an oblique angle runs the extension lines
// along it (an angle without a sine runs them plain).
void layExtensionLines(const cmd_dimeparlink& rec, LinearState& st, MakeDimensions::LinearLayout& layout)
{
    const double w = st.distance;
    const double s = st.lineY;
    const double u = st.secondY;
    const double sigma = s >= 0.0 ? 1.0 : -1.0;
    const double tau = s - u >= 0.0 ? 1.0 : -1.0;
    setLocal(layout.extensionLines[0], 0.0, sigma * st.vars.exo);
    setLocal(layout.extensionLines[1], 0.0, s + sigma * st.vars.exe);
    setLocal(layout.extensionLines[2], w, u + tau * st.vars.exo);
    setLocal(layout.extensionLines[3], w, s + tau * st.vars.exe);
    st.lineStart = 0.0;
    st.lineEnd = w;
    const double theta = rec.oblique;
    if (theta != 0.0 && std::fabs(std::sin(theta)) >= 1e-10) {
        const double run = std::cos(theta) / std::sin(theta);
        for (int i = 0; i < 4; ++i) {
            const double baseY = i < 2 ? 0.0 : u;
            layout.extensionLines[i][0] += (layout.extensionLines[i][1] - baseY) * run;
        }
        st.lineStart = s * run;
        st.lineEnd = w + (s - u) * run;
    }
}

// The style the measurement text is written in: DIMTXSTY, else the database's current text style.
TbDbObjectId textStyleOf(const cmd_dimvars* v, TbDbDatabase* db)
{
    const TbDbObjectId style = MakeDimensions::DimTextStyle(v, db);
    return style.isNull() && db != nullptr ? db->textstyle() : style;
}

// The text's angle: the direction when the text follows the dimension line, drawn half a turn less
// when it would read upside down.
void angleText(cmd_dimeparlink& rec, LinearState& st)
{
    if (!st.vars.tih && !rec.textRotated)
        rec.textRotation = st.layoutPhi;
    double ownAngle = rec.textRotation;
    VuvAzaCode::xxx_normang(ownAngle);
    st.upsideDown = ownAngle > kReadsUpsideDownAbove && ownAngle < kReadsUpsideDownBelow;
    st.drawAngle = ownAngle;
    if (!rec.textRotated && !st.vars.tih && st.upsideDown)
        st.drawAngle -= kPi;
}

// The text's place before the fit: the middle of the dimension line, or the projection of a text
// the user placed, lifted above the line by DIMTAD or DIMTVP; a text the user moved away with
// DIMTMOVE 1 stays where it was put.
void placeTextOnLine(const cmd_dimeparlink& rec, LinearState& st)
{
    const LinearVars& vars = st.vars;
    st.userPlaced = (rec.dimTypeFlags & 0x80) != 0 || st.placedByDrag;
    st.textX = (st.lineStart + st.lineEnd) / 2.0;
    st.textY = st.lineY;
    st.stored = rec.textPosition;
    const bool storedAtOrigin = st.stored.x == 0.0 && st.stored.y == 0.0;
    if (st.userPlaced && !storedAtOrigin) {
        const TbGeVector3d toText = st.stored - rec.extLine1Point;
        st.textX = toText.x * st.f.c + toText.y * st.f.s;
    }
    if (vars.tad != 0 || vars.tvp > 0.0) {
        double offset = st.boxHeight / 2.0 + (vars.gap < 0.0 ? std::fabs(vars.gap) : 0.0);
        if (vars.tad == 0)
            offset += vars.tvp;
        if (vars.tad == 2 ? st.lineY < 0.0 : st.upsideDown)
            offset = -offset;
        if (!(vars.tmove != 0 && !rec.userOption) && std::fabs(st.textY - (st.lineY + offset)) > 1e-11)
            st.textY = st.lineY + offset;
    }
    st.movedAway = vars.tmove == 1 && st.userPlaced && !vars.onExtensionLine && !storedAtOrigin;
    if (st.movedAway)
        st.textY = st.f.r;
}

// The box of the text with its middle at (atX, y), crossed with the dimension line: its reach along
// the line from c1 to c2; true when the line crosses two edges of the box.
bool boxReach(const LinearState& st, double atX, double& c1, double& c2)
{
    const double extents[2][3] = { { 0, 0, 0 }, { st.boxWidth, st.boxHeight, 0 } };
    const double centre[3] = { atX, st.textY, 0.0 };
    const double lineStart[3] = { st.lineStart, st.lineY, 0.0 };
    const double lineEnd[3] = { st.lineEnd, st.lineY, 0.0 };
    double crossings[2][3];
    double corners[4][3];
    const double angle = st.drawAngle - st.layoutPhi;
    const bool crosses = MakeDimensions::cmd_getboxintersec(
                             extents, angle, centre, lineStart, lineEnd, crossings, corners, nullptr, nullptr)
        == 0;
    if (crosses) {
        c1 = std::min(crossings[0][0], crossings[1][0]);
        c2 = std::max(crossings[0][0], crossings[1][0]);
    } else {
        const double half
            = st.boxWidth / 2.0 * std::fabs(std::cos(angle)) + st.boxHeight / 2.0 * std::fabs(std::sin(angle));
        c1 = atX - half;
        c2 = atX + half;
    }
    return crosses;
}

// DIMJUST: over an extension line (3, 4), turned a quarter of a turn, or beside one (1, 2), the box
// just reaching it.
void justifyText(LinearState& st, const MakeDimensions::LinearLayout& layout)
{
    const LinearVars& vars = st.vars;
    if (vars.onExtensionLine) {
        st.drawAngle = st.layoutPhi == 0.0 ? kTextOverExtensionLineTurn : st.layoutPhi - kTextOverExtensionLineTurn;
        const double* start = layout.extensionLines[vars.just == 3 ? 0 : 2];
        const double* end = layout.extensionLines[vars.just == 3 ? 1 : 3];
        st.textX = end[0];
        st.textY = end[1] + (end[1] < start[1] ? -st.boxWidth / 2.0 : st.boxWidth / 2.0);
    } else if ((vars.just == 1 || vars.just == 2) && !(vars.uptPlaced && st.dragStatus != 0)) {
        double c1 = 0.0;
        double c2 = 0.0;
        boxReach(st, st.textX, c1, c2);
        st.textX = vars.just == 1 ? st.lineStart + (st.textX - c1) : st.lineEnd - (c2 - st.textX);
        if (2.0 * vars.arrow >= st.distance && vars.tih)
            st.textX = vars.just == 1 ? st.lineStart - vars.arrow : st.lineEnd + vars.arrow;
    }
}

// Where text and arrows go when the layout chooses. What must fit between the extension lines is
// the box's reach along the dimension line: its width for a text that follows the line, less than
// that for a horizontal text on a sloping line.
void chooseFit(LinearState& st)
{
    const LinearVars& vars = st.vars;
    st.arrowsInside = true;
    st.textOutside = false;
    const double turned = st.drawAngle - st.layoutPhi;
    const double span = st.boxWidth * std::fabs(std::cos(turned)) + st.boxHeight * std::fabs(std::sin(turned));
    const bool chooses = !vars.onExtensionLine && !(st.userPlaced && !(vars.just == 1 || vars.just == 2));
    if (!chooses)
        return;
    if (2.0 * vars.arrow + span < st.distance) {
    } else if (vars.tad != 2 && (!vars.tih || vars.fit == 1) && span < st.distance) {
        st.arrowsInside = false;
    } else if (2.5 * vars.arrow < st.distance && vars.just != 1 && vars.just != 2) {
        if (vars.tix)
            st.arrowsInside = false;
        else if (vars.fit <= 2)
            st.textOutside = true;
        else if (span < st.distance)
            st.arrowsInside = false;
        else
            st.textOutside = true;
    } else {
        st.arrowsInside = false;
        st.textOutside = true;
    }
}

// A text placed by the user, or shifted to an extension line, is moved clear of the arrows.
void moveTextClearOfArrows(const cmd_dimeparlink& rec, LinearState& st)
{
    const LinearVars& vars = st.vars;
    const bool firstPass = (st.dragStatus != 0 && (rec.dimTypeFlags & 0x80) != 0) || st.dragStatus == 2
        || vars.uptPlaced || vars.just == 1 || vars.just == 2;
    if (!firstPass || vars.onExtensionLine || st.textOutside)
        return;
    const double xl = st.lineStart;
    const double xr = st.lineEnd;
    double& x = st.textX;
    double c1 = 0.0;
    double c2 = 0.0;
    boxReach(st, x, c1, c2);
    const double e = x - c1;
    const double outer = vars.toh && std::fabs(rec.rotation) > 1e-11 ? st.boxWidth / 2.0 : e;
    const bool sentOut = 2.0 * vars.arrow + (c2 - c1) >= st.distance && st.textOutside;
    if (c1 <= xl + 1e-9 && xl < x)
        x = sentOut ? (xl + xr) / 2.0 : xl + e + 1.25 * vars.arrow;
    else if (c1 > xl + 1e-9 && c2 >= xr - 1e-9 && xr > x)
        x = sentOut ? (xl + xr) / 2.0 : xr - e - 1.25 * vars.arrow;
    else if (xr <= x && x <= xr + vars.arrow)
        x = xr + vars.arrow + outer;
    else if (x < xl - 1e-11 && c2 >= xl - vars.arrow)
        x = xl - (vars.arrow + outer);
    else if (x >= xl - 1e-11 && x <= xl)
        x = -(st.distance + vars.arrow + e);
    if (vars.fit != 4 && !(vars.toh && std::fabs(rec.rotation) > 1e-11)) {
        if (x < xl)
            x = xl - std::max(xl - x, vars.arrow + st.boxWidth / 2.0);
        else if (x > xr)
            x = xr + std::max(x - xr, vars.arrow + st.boxWidth / 2.0);
    }
}

// Where the text lies on the dimension line (its box crossing the line between c1 and c2).
struct TextOnLine {
    bool onLine = false;
    double c1 = 0.0;
    double c2 = 0.0;
};

// The dimension line: broken by a text on it, whole between arrows inside, or outer tails of the
// arrows outside with the inner pieces up to the text; ticks start it DIMDLE beyond the extension
// lines.
TextOnLine layDimensionLine(const cmd_dimvars* v, LinearState& st, MakeDimensions::LinearLayout& layout)
{
    const LinearVars& vars = st.vars;
    const double xl = st.lineStart;
    const double xr = st.lineEnd;
    const double s = st.lineY;
    const double startL = vars.tick1 ? xl - vars.dle : xl + vars.arrow;
    const double endR = vars.tick2 ? xr + vars.dle : xr - vars.arrow;
    const bool emptyText = layout.text.empty() || layout.text == " ";
    const bool leader = st.textOutside && vars.fit == 4;
    const bool textInside = !st.textOutside && st.textX > xl && st.textX < xr;
    // The text lies on the line when the line passes through the inside of its box.
    const double turned = st.drawAngle - st.layoutPhi;
    const double across
        = st.boxWidth / 2.0 * std::fabs(std::sin(turned)) + st.boxHeight / 2.0 * std::fabs(std::cos(turned));
    TextOnLine on;
    on.onLine = textInside && !vars.onExtensionLine && std::fabs(st.textY - s) < across - 1e-9
        && boxReach(st, st.textX, on.c1, on.c2);
    bool broken = false;
    if (on.onLine && st.arrowsInside) {
        if (2.5 * vars.arrow > st.distance || on.c1 - xl < vars.arrow || xr - on.c2 < vars.arrow) {
            st.arrowsInside = false;
        } else {
            broken = true;
            setPiece(layout.pieces[0], startL, emptyText ? on.c2 : on.c1, s);
            setPiece(layout.pieces[1], endR, emptyText ? on.c1 : on.c2, s);
            layout.drawB = true;
        }
    }
    if (st.arrowsInside && !broken) {
        if (2.5 * vars.arrow > st.distance)
            st.arrowsInside = false;
        else
            setPiece(layout.pieces[0], startL, endR, s);
    }
    if (!st.arrowsInside) {
        setPiece(layout.pieces[0], xl - vars.arrow, xl - 2.0 * vars.arrow, s);
        setPiece(layout.pieces[1], xr + vars.arrow, xr + 2.0 * vars.arrow, s);
        layout.drawB = true;
        if (on.onLine) {
            setPiece(layout.pieces[2], xl, on.c1, s);
            setPiece(layout.pieces[3], xr, on.c2, s);
            layout.drawC = layout.drawD = vars.fit == 0 || vars.fit == 2 || vars.fit == 4 || vars.fit == 5;
        } else {
            setPiece(layout.pieces[2], xl, xr, s);
            layout.drawC = v[DimVar::DIMTOFL].intValue != 0 || leader;
        }
        layout.skipFirstPass = vars.tix && v[DimVar::DIMSOXD].intValue != 0;
    }
    return on;
}

// The leaders: to a text the user moved away (DIMTMOVE 1), or up from the middle of the line at 75
// degrees and along it to a text that does not fit (DIMFIT 4); a text outside without a leader
// lies beyond the second arrow.
void layLeaders(const cmd_dimvars* v, const TextOnLine& on, LinearState& st, MakeDimensions::LinearLayout& layout)
{
    const LinearVars& vars = st.vars;
    const bool leader = st.textOutside && vars.fit == 4;
    const double s = st.lineY;
    if (st.movedAway && !on.onLine && !leader) {
        // The leader runs from the middle of the line to the text's landing.
        const double line[2][3] = { { st.lineStart, s, 0.0 }, { st.lineEnd, s, 0.0 } };
        const double box[2] = { st.boxWidth, st.boxHeight };
        double ends[3][3];
        double offset[3];
        MakeDimensions::CreateDimfitLeader2(line, ends, offset, box, st.textY < s, true, st.layoutPhi, v);
        const double bend[3] = { st.textX - offset[0], st.textY - offset[1], 0.0 };
        setLocal(layout.pieces[3][0], ends[0][0], ends[0][1]);
        setLocal(layout.pieces[3][1], bend[0], bend[1]);
        setLocal(layout.pieces[4][0], bend[0], bend[1]);
        setLocal(layout.pieces[4][1], bend[0] + ends[2][0] - ends[1][0], bend[1] + ends[2][1] - ends[1][1]);
        layout.drawD = layout.drawE = true;
    }
    if (leader) {
        const double rise
            = (v[DimVar::DIMEXE].realValue + v[DimVar::DIMDLI].realValue + v[DimVar::DIMEXO].realValue) * vars.scale;
        const double side = s >= 0.0 ? 1.0 : -1.0;
        const double start[3] = { (st.lineStart + st.lineEnd) / 2.0, s, 0.0 };
        double bend[3];
        VuvAzaCode::xxx_polar(start, side * kFitLeaderAngle, rise, bend);
        setLocal(layout.pieces[3][0], start[0], start[1]);
        setLocal(layout.pieces[3][1], bend[0], bend[1]);
        setLocal(layout.pieces[4][0], bend[0], bend[1]);
        setLocal(layout.pieces[4][1], bend[0] + std::fabs(vars.gap), bend[1]);
        layout.drawD = layout.drawE = true;
        st.textX = bend[0] + std::fabs(vars.gap) + st.boxWidth / 2.0;
        st.textY = bend[1];
    } else if (st.textOutside) {
        st.textX = (st.arrowsInside ? st.lineEnd + vars.arrow : st.lineEnd + 2.0 * vars.arrow) + st.boxWidth / 2.0;
    }
}

// A text outside above or below the line gets the line under it.
void extendLineUnderOutsideText(LinearState& st, MakeDimensions::LinearLayout& layout)
{
    const LinearVars& vars = st.vars;
    const bool leader = st.textOutside && vars.fit == 4;
    const bool outside = st.textX < st.lineStart || st.textX > st.lineEnd;
    if (!outside || leader || vars.onExtensionLine || !(vars.tad != 0 || vars.tvp != 0.0)
        || !(!vars.toh || std::fabs(st.f.s) <= 1e-11))
        return;
    const bool right = st.textX > st.lineEnd;
    if (st.arrowsInside) {
        setPiece(layout.pieces[1], right ? st.lineEnd : st.lineStart,
            right ? st.lineEnd + vars.arrow : st.lineStart - vars.arrow, st.lineY);
        layout.drawB = layout.drawB || right;
        if (!right)
            setPiece(layout.pieces[0], st.lineStart, st.lineStart - vars.arrow, st.lineY);
    }
    MakeDimensions::ExtendDimLineOutside(layout.pieces, right, st.boxWidth);
}

} // namespace

bool MakeDimensions::measureText(
    const KvStringA& text, double height, TbDbObjectId style, double& width, double& textHeight)
{
    width = 0.0;
    textHeight = 0.0;
    if (hasFixedTextExtents) {
        width = fixedTextExtents[0];
        textHeight = fixedTextExtents[1];
        return true;
    }
    TbDbMText measured;
    measured.setAttachment(TbDbMText::kBottomLeft);
    measured.setContents(text.c_str());
    measured.setLocation(TbGePoint3d(0, 0, 0));
    measured.setTextHeight(height);
    measured.setWidth(0.0);
    measured.setTextStyle(style);
    measured.mtextImp()->RecomputeMText(&measured, 0);
    TbDbExtents extents;
    if (measured.mtextImp()->getGeomExtents(extents, style, 1, true, true) != Kcad::eOk)
        return false;
    width = extents.maxPoint().x - extents.minPoint().x;
    textHeight = extents.maxPoint().y - extents.minPoint().y;
    return true;
}

void MakeDimensions::cmd_DimCalcAngle(unsigned char flip, unsigned char second, double& angle)
{
    // The quadrants as the generator bounds them, and the mirrors it takes in each.
    constexpr double kQuarter = GeneratorAngles::kQuarterTurn;
    constexpr double kThreeQuarters = GeneratorAngles::kThreeQuarterTurn;
    if (flip != 0) {
        if (second != 0)
            angle += kPi;
    } else if (angle <= kHalfPi) {
        angle = second != 0 ? kPi - angle : kTwoPi - angle;
    } else if (angle <= kPi) {
        angle = second != 0 ? kThreeQuarters - (angle - kQuarter) : kQuarter - (angle - kQuarter);
    } else if (angle < kThreeQuarters) {
        angle = second != 0 ? kPi - (angle - kPi) : kTwoPi - (angle - kPi);
    } else {
        angle = second != 0 ? kThreeQuarters - (angle - kThreeQuarters) : kTwoPi - angle;
    }
    VuvAzaCode::xxx_normang(angle);
}

bool MakeDimensions::cmd_defaultdim(cmd_dimeparlink* record, short generatorMode, cmd_dimvars* v, TbDbDatabase* db)
{
    if (record == nullptr || v == nullptr)
        return false;
    cmd_dimeparlink& rec = *record;
    const int* drag = ArxData::Instance()->dimDragStatus;
    dragStatus = drag[0];
    dragStatus2 = drag[1];
    rec.userOption = dragStatus2 != 0;

    LinearState st;
    st.vars = linearVars(rec, v, dragStatus);
    st.dragStatus = dragStatus;
    const double inputRotation = rec.rotation;
    const double inputTextRotation = rec.textRotation;
    orientFrame(rec, generatorMode, st);

    LinearLayout layout;
    layout.cosine = st.f.c;
    layout.sine = st.f.s;
    layExtensionLines(rec, st, layout);

    // The text and its box.
    cmd_genstring(&rec, &layout.text, st.distance, "", 1, v);
    rec.textAngle = st.distance;
    double textWidth = 0.0;
    double textHeight = 0.0;
    if (!measureText(layout.text, st.vars.height, textStyleOf(v, db), textWidth, textHeight))
        ReportUnmeasuredText(layout.text);
    st.boxWidth = textWidth + 2.0 * std::fabs(st.vars.gap);
    st.boxHeight = textHeight + 2.0 * std::fabs(st.vars.gap);
    layout.box[0] = st.boxWidth;
    layout.box[1] = st.boxHeight;

    angleText(rec, st);
    placeTextOnLine(rec, st);
    justifyText(st, layout);
    chooseFit(st);
    moveTextClearOfArrows(rec, st);
    const TextOnLine on = layDimensionLine(v, st, layout);
    layLeaders(v, on, st, layout);
    extendLineUnderOutsideText(st, layout);

    layout.arrowsInside = st.arrowsInside;
    setLocal(layout.arrows[0], st.lineEnd, st.lineY);
    setLocal(layout.arrows[1], st.lineStart, st.lineY);
    setLocal(layout.textPosition, st.textX, st.textY);
    layout.textAngle = st.drawAngle;

    // Results for the caller.
    const TbGePoint3d& origin = rec.extLine1Point;
    const auto world = [&](double lx, double ly) {
        return TbGePoint3d(origin.x + lx * st.f.c - ly * st.f.s, origin.y + lx * st.f.s + ly * st.f.c, origin.z);
    };
    rec.textPosition = world(st.textX, st.textY);
    if (generatorMode == 0)
        rec.defPoint = world(st.lineEnd, st.lineY);
    if (generatorMode == 1) {
        if ((rec.dimTypeFlags & ~(0x20 | 0x80)) != 0)
            rec.rotation = inputRotation;
        rec.textRotation = inputTextRotation;
    }
    const bool drawn = DrawDimLinear(&rec, generatorMode, layout, v, db);
    if (drawn && generatorMode == 0 && v[DimVar::DIMASO].intValue != 0)
        rec.auxBlockName = GetBlockNameFromId(blockId);
    return drawn;
}

void MakeDimensions::ExtendDimLineOutside(double pieces[5][2][3], bool secondSide, double width)
{
    double* end = pieces[secondSide ? 1 : 0][1];
    const double* start = pieces[secondSide ? 1 : 0][0];
    end[0] += end[0] >= start[0] ? width : -width;
}

void MakeDimensions::CreateDimfitLeader2(const double line[2][3], double leader[3][3], double textOffset[3],
    const double box[2], bool flip, bool beside, double direction, const cmd_dimvars* v)
{
    const double scale = v[DimVar::DIMSCALE].realValue;
    const double gap = v[DimVar::DIMGAP].realValue * scale;
    const double rise
        = (v[DimVar::DIMEXE].realValue + v[DimVar::DIMDLI].realValue + v[DimVar::DIMEXO].realValue) * scale;
    const bool above = v[DimVar::DIMTAD].intValue != 0;
    for (int k = 0; k < 3; ++k)
        leader[0][k] = (line[0][k] + line[1][k]) / 2.0;
    const double across = flip ? -kMovedTextLeaderRise : kMovedTextLeaderRise;
    VuvAzaCode::xxx_polar(leader[0], across, rise, leader[1]);
    // The landing runs level in the drawing, away from the line's direction, unless the text sits
    // over the leader's end.
    double landing = across;
    if (beside) {
        double turn = direction;
        VuvAzaCode::xxx_normang(turn);
        const bool level = std::fabs(turn) <= 1e-7 || std::fabs(turn - kPi) <= 1e-7 || std::fabs(turn - kTwoPi) <= 1e-7;
        const bool right = level || (flip ? turn <= kLandingTurnsRightAbove : turn > kLandingTurnsRightAbove);
        landing = (right ? 0.0 : kPi) - direction;
    }
    VuvAzaCode::xxx_polar(leader[1], landing, above ? box[0] : std::fabs(gap), leader[2]);
    // The text's middle from the bend: over the landing, or just beyond its end.
    const double origin[3] = { 0.0, 0.0, 0.0 };
    VuvAzaCode::xxx_polar(origin, landing, box[0] / 2.0, textOffset);
    if (above)
        VuvAzaCode::xxx_polar(
            textOffset, kHalfPi - direction, box[1] / 2.0 + (gap < 0.0 ? std::fabs(gap) : 0.0), textOffset);
}
