// The layout of rotated and aligned dimensions: the measuring frame, extension lines, the text and
// its box, where text and arrows fit, and the leader of a text moved away.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/ArxData.h"
#include "database/core/TbDbDatabase.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/text/TbDbMText.h"
#include "database/text/TbDbMTextImp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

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
    if (flip != 0) {
        if (second != 0)
            angle += kPi;
    } else if (angle <= 1.5707963267948966) {
        angle = second != 0 ? kPi - angle : kTwoPi - angle;
    } else if (angle <= kPi) {
        angle = second != 0 ? 4.712388980385 - (angle - 1.570796326795) : 1.570796326795 - (angle - 1.570796326795);
    } else if (angle < 4.712388980385) {
        angle = second != 0 ? kPi - (angle - kPi) : kTwoPi - (angle - kPi);
    } else {
        angle = second != 0 ? 4.712388980385 - (angle - 4.712388980385) : kTwoPi - angle;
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

    const double scale = v[DimVar::DIMSCALE].realValue;
    const double a = v[DimVar::DIMASZ].realValue * scale;
    const double gap = v[DimVar::DIMGAP].realValue * scale;
    const double exe = v[DimVar::DIMEXE].realValue * scale;
    const double exo = v[DimVar::DIMEXO].realValue * scale;
    const double dle = v[DimVar::DIMDLE].realValue * scale;
    const double tvp = v[DimVar::DIMTVP].realValue * scale;
    const double height = std::fabs(rec.fontHeight) > 1e-11 ? rec.fontHeight : v[DimVar::DIMTXT].realValue * scale;
    const int just = v[DimVar::DIMJUST].intValue;
    const int tad = v[DimVar::DIMTAD].intValue;
    const int tmove = v[DimVar::DIMTMOVE].intValue;
    const int fit = v[DimVar::DIMFIT].intValue;
    const bool tih = v[DimVar::DIMTIH].intValue != 0;
    const bool toh = v[DimVar::DIMTOH].intValue != 0;
    const bool tix = v[DimVar::DIMTIX].intValue != 0;
    // DIMUPT lets the dimension-line point place the text while the dimension is dragged; a
    // regeneration outside a drag keeps the text where it is.
    const bool uptPlaced = dragStatus != 0 && v[DimVar::DIMUPT].intValue != 0 && just != 3 && just != 4;
    const bool onExtensionLine = just == 3 || just == 4;

    // Ends drawn with ticks rather than arrowheads.
    bool tick1 = false;
    bool tick2 = false;
    if (v[DimVar::DIMSAH].intValue != 0) {
        tick1 = !v[DimVar::DIMBLK1].stringValue.empty() && IsValidBlockName(DimVar::DIMBLK1, v);
        tick2 = !v[DimVar::DIMBLK2].stringValue.empty() && IsValidBlockName(DimVar::DIMBLK2, v);
    } else if (!v[DimVar::DIMBLK].stringValue.empty()) {
        tick1 = tick2 = IsValidBlockName(DimVar::DIMBLK, v);
    } else {
        tick1 = tick2 = std::fabs(v[DimVar::DIMTSZ].realValue) > 1e-11;
    }

    const double inputRotation = rec.rotation;
    const double inputTextRotation = rec.textRotation;
    double phi = rec.rotation;
    if ((rec.dimTypeFlags & 1) != 0) {
        const TbGeVector3d span = rec.extLine2Point - rec.extLine1Point;
        phi = std::fabs(span.x) <= 1e-11 && std::fabs(span.y) <= 1e-11 ? 0.0 : std::atan2(span.y, span.x);
        if (phi < 0.0)
            phi += kTwoPi;
        rec.rotation = phi;
    }
    if (uptPlaced && !(!rec.userOption && tmove != 0))
        rec.textPosition = rec.defPoint;
    if (dragStatus == 2 || uptPlaced)
        rec.dimTypeFlags |= 0x80;
    const bool placedByDrag = dragStatus == 2 || uptPlaced;

    // The frame, turned once when the dimension-line point asks for the other direction.
    Frame f;
    double layoutPhi = phi;
    for (int pass = 0; pass < 2; ++pass) {
        f = frameOf(rec, phi);
        phi = f.phi;
        layoutPhi = phi;
        if ((rec.userOption || tmove == 0) && placedByDrag) {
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

    LinearLayout layout;
    layout.cosine = f.c;
    layout.sine = f.s;
    const double w = f.w;
    const double s = f.q;
    const double u = f.u;
    const double sigma = s >= 0.0 ? 1.0 : -1.0;
    const double tau = s - u >= 0.0 ? 1.0 : -1.0;
    setLocal(layout.extensionLines[0], 0.0, sigma * exo);
    setLocal(layout.extensionLines[1], 0.0, s + sigma * exe);
    setLocal(layout.extensionLines[2], w, u + tau * exo);
    setLocal(layout.extensionLines[3], w, s + tau * exe);
    double xl = 0.0;
    double xr = w;
    // An oblique angle runs the extension lines along it; an angle without a sine runs them plain.
    const double theta = rec.oblique;
    if (theta != 0.0 && std::fabs(std::sin(theta)) >= 1e-10) {
        const double run = std::cos(theta) / std::sin(theta);
        for (int i = 0; i < 4; ++i) {
            const double baseY = i < 2 ? 0.0 : u;
            layout.extensionLines[i][0] += (layout.extensionLines[i][1] - baseY) * run;
        }
        xl = s * run;
        xr = w + (s - u) * run;
    }

    // The text and its box.
    cmd_genstring(&rec, &layout.text, w, "", 1, v);
    rec.textAngle = w;
    TbDbObjectId style = v[DimVar::DIMTXSTY].objectId;
    if (style.isNull() && db != nullptr && !v[DimVar::DIMTXSTY].stringValue.empty()) {
        TbDbSymbolTablePointer<TbDbTextStyleTable> styles(db, TbDb::kForRead);
        if (styles.openStatus() == Kcad::eOk)
            styles->getAt(v[DimVar::DIMTXSTY].stringValue.c_str(), style);
    }
    if (style.isNull() && db != nullptr)
        style = db->textstyle();
    double textWidth = 0.0;
    double textHeight = 0.0;
    measureText(layout.text, height, style, textWidth, textHeight);
    const double t = textWidth + 2.0 * std::fabs(gap);
    const double h = textHeight + 2.0 * std::fabs(gap);
    layout.box[0] = t;
    layout.box[1] = h;

    if (!tih && !rec.textRotated)
        rec.textRotation = layoutPhi;
    double ownAngle = rec.textRotation;
    VuvAzaCode::xxx_normang(ownAngle);
    const bool upsideDown = ownAngle > 1.570796326805 && ownAngle < 4.712388980395;
    double drawAngle = ownAngle;
    if (!rec.textRotated && !tih && upsideDown)
        drawAngle -= kPi;

    const bool userPlaced = (rec.dimTypeFlags & 0x80) != 0 || placedByDrag;
    double x = (xl + xr) / 2.0;
    double y = s;
    const TbGePoint3d stored = rec.textPosition;
    if (userPlaced && !(stored.x == 0.0 && stored.y == 0.0)) {
        const TbGeVector3d toText = stored - rec.extLine1Point;
        x = toText.x * f.c + toText.y * f.s;
    }
    if (tad != 0 || tvp > 0.0) {
        double offset = h / 2.0 + (gap < 0.0 ? std::fabs(gap) : 0.0);
        if (tad == 0)
            offset += tvp;
        if (tad == 2 ? s < 0.0 : upsideDown)
            offset = -offset;
        if (!(tmove != 0 && !rec.userOption) && std::fabs(y - (s + offset)) > 1e-11)
            y = s + offset;
    }

    // A text the user moved away from the line with DIMTMOVE 1 stays where it was put.
    const bool movedAway = tmove == 1 && userPlaced && !onExtensionLine && !(stored.x == 0.0 && stored.y == 0.0);
    if (movedAway)
        y = f.r;

    // The box of the text at (x, y), crossed with the dimension line: its reach along the line.
    const auto reach = [&](double atX, double& c1, double& c2) {
        const double extents[2][3] = { { 0, 0, 0 }, { t, h, 0 } };
        const double centre[3] = { atX, y, 0.0 };
        const double lineStart[3] = { xl, s, 0.0 };
        const double lineEnd[3] = { xr, s, 0.0 };
        double crossings[2][3];
        double corners[4][3];
        const bool crosses = cmd_getboxintersec(extents, drawAngle - layoutPhi, centre, lineStart, lineEnd, crossings,
                                 corners, nullptr, nullptr)
            == 0;
        if (crosses) {
            c1 = std::min(crossings[0][0], crossings[1][0]);
            c2 = std::max(crossings[0][0], crossings[1][0]);
        } else {
            const double angle = drawAngle - layoutPhi;
            const double half = t / 2.0 * std::fabs(std::cos(angle)) + h / 2.0 * std::fabs(std::sin(angle));
            c1 = atX - half;
            c2 = atX + half;
        }
        return crosses;
    };

    if (onExtensionLine) {
        drawAngle = layoutPhi == 0.0 ? 1.570796326795 : layoutPhi - 1.570796326795;
        const double* start = layout.extensionLines[just == 3 ? 0 : 2];
        const double* end = layout.extensionLines[just == 3 ? 1 : 3];
        x = end[0];
        y = end[1] + (end[1] < start[1] ? -t / 2.0 : t / 2.0);
    } else if ((just == 1 || just == 2) && !(uptPlaced && dragStatus != 0)) {
        double c1 = 0.0;
        double c2 = 0.0;
        reach(x, c1, c2);
        x = just == 1 ? xl + (x - c1) : xr - (c2 - x);
        if (2.0 * a >= w && tih)
            x = just == 1 ? xl - a : xr + a;
    }

    // Where text and arrows go when the layout chooses. What must fit between the extension lines
    // is the box's reach along the dimension line: its width for a text that follows the line, less
    // than that for a horizontal text on a sloping line.
    bool arrowsInside = true;
    bool textOutside = false;
    const double turned = drawAngle - layoutPhi;
    const double span = t * std::fabs(std::cos(turned)) + h * std::fabs(std::sin(turned));
    const bool chooses = !onExtensionLine && !(userPlaced && !(just == 1 || just == 2));
    if (chooses) {
        if (2.0 * a + span < w) {
        } else if (tad != 2 && (!tih || fit == 1) && span < w) {
            arrowsInside = false;
        } else if (2.5 * a < w && just != 1 && just != 2) {
            if (tix)
                arrowsInside = false;
            else if (fit <= 2)
                textOutside = true;
            else if (span < w)
                arrowsInside = false;
            else
                textOutside = true;
        } else {
            arrowsInside = false;
            textOutside = true;
        }
    }

    // A text placed by the user, or shifted to an extension line, is moved clear of the arrows.
    const bool firstPass
        = (dragStatus != 0 && (rec.dimTypeFlags & 0x80) != 0) || dragStatus == 2 || uptPlaced || just == 1 || just == 2;
    if (firstPass && !onExtensionLine && !textOutside) {
        double c1 = 0.0;
        double c2 = 0.0;
        reach(x, c1, c2);
        const double e = x - c1;
        const double outer = toh && std::fabs(rec.rotation) > 1e-11 ? t / 2.0 : e;
        const bool sentOut = 2.0 * a + (c2 - c1) >= w && textOutside;
        if (c1 <= xl + 1e-9 && xl < x)
            x = sentOut ? (xl + xr) / 2.0 : xl + e + 1.25 * a;
        else if (c1 > xl + 1e-9 && c2 >= xr - 1e-9 && xr > x)
            x = sentOut ? (xl + xr) / 2.0 : xr - e - 1.25 * a;
        else if (xr <= x && x <= xr + a)
            x = xr + a + outer;
        else if (x < xl - 1e-11 && c2 >= xl - a)
            x = xl - (a + outer);
        else if (x >= xl - 1e-11 && x <= xl)
            x = -(w + a + e);
        if (fit != 4 && !(toh && std::fabs(rec.rotation) > 1e-11)) {
            if (x < xl)
                x = xl - std::max(xl - x, a + t / 2.0);
            else if (x > xr)
                x = xr + std::max(x - xr, a + t / 2.0);
        }
    }

    const double startL = tick1 ? xl - dle : xl + a;
    const double endR = tick2 ? xr + dle : xr - a;
    const bool emptyText = layout.text.empty() || layout.text == " ";
    bool broken = false;
    const bool leader = textOutside && fit == 4;
    double c1 = 0.0;
    double c2 = 0.0;
    const bool textInside = !textOutside && x > xl && x < xr;
    // The text lies on the line when the line passes through the inside of its box.
    const double across = t / 2.0 * std::fabs(std::sin(turned)) + h / 2.0 * std::fabs(std::cos(turned));
    const bool onLine = textInside && !onExtensionLine && std::fabs(y - s) < across - 1e-9 && reach(x, c1, c2);
    if (onLine && arrowsInside) {
        if (2.5 * a > w || c1 - xl < a || xr - c2 < a) {
            arrowsInside = false;
        } else {
            broken = true;
            setPiece(layout.pieces[0], startL, emptyText ? c2 : c1, s);
            setPiece(layout.pieces[1], endR, emptyText ? c1 : c2, s);
            layout.drawB = true;
        }
    }
    if (arrowsInside && !broken) {
        if (2.5 * a > w)
            arrowsInside = false;
        else
            setPiece(layout.pieces[0], startL, endR, s);
    }
    if (!arrowsInside) {
        setPiece(layout.pieces[0], xl - a, xl - 2.0 * a, s);
        setPiece(layout.pieces[1], xr + a, xr + 2.0 * a, s);
        layout.drawB = true;
        if (onLine) {
            setPiece(layout.pieces[2], xl, c1, s);
            setPiece(layout.pieces[3], xr, c2, s);
            layout.drawC = layout.drawD = fit == 0 || fit == 2 || fit == 4 || fit == 5;
        } else {
            setPiece(layout.pieces[2], xl, xr, s);
            layout.drawC = v[DimVar::DIMTOFL].intValue != 0 || leader;
        }
        layout.skipFirstPass = tix && v[DimVar::DIMSOXD].intValue != 0;
    }
    if (movedAway && !onLine && !leader) {
        // The leader runs from the middle of the line to the text's landing.
        const double line[2][3] = { { xl, s, 0.0 }, { xr, s, 0.0 } };
        const double box[2] = { t, h };
        double ends[3][3];
        double offset[3];
        CreateDimfitLeader2(line, ends, offset, box, y < s, true, layoutPhi, v);
        const double bend[3] = { x - offset[0], y - offset[1], 0.0 };
        setLocal(layout.pieces[3][0], ends[0][0], ends[0][1]);
        setLocal(layout.pieces[3][1], bend[0], bend[1]);
        setLocal(layout.pieces[4][0], bend[0], bend[1]);
        setLocal(layout.pieces[4][1], bend[0] + ends[2][0] - ends[1][0], bend[1] + ends[2][1] - ends[1][1]);
        layout.drawD = layout.drawE = true;
    }
    if (leader) {
        // Up from the middle of the line at 75 degrees, then along the line to the text.
        const double rise
            = (v[DimVar::DIMEXE].realValue + v[DimVar::DIMDLI].realValue + v[DimVar::DIMEXO].realValue) * scale;
        const double side = s >= 0.0 ? 1.0 : -1.0;
        const double start[3] = { (xl + xr) / 2.0, s, 0.0 };
        double bend[3];
        VuvAzaCode::xxx_polar(start, side * 1.3089969389958334, rise, bend);
        setLocal(layout.pieces[3][0], start[0], start[1]);
        setLocal(layout.pieces[3][1], bend[0], bend[1]);
        setLocal(layout.pieces[4][0], bend[0], bend[1]);
        setLocal(layout.pieces[4][1], bend[0] + std::fabs(gap), bend[1]);
        layout.drawD = layout.drawE = true;
        x = bend[0] + std::fabs(gap) + t / 2.0;
        y = bend[1];
    } else if (textOutside) {
        x = (arrowsInside ? xr + a : xr + 2.0 * a) + t / 2.0;
    }
    // A text outside above or below the line gets the line under it.
    const bool outside = x < xl || x > xr;
    if (outside && !leader && !onExtensionLine && (tad != 0 || tvp != 0.0) && (!toh || std::fabs(f.s) <= 1e-11)) {
        const bool right = x > xr;
        if (arrowsInside) {
            setPiece(layout.pieces[1], right ? xr : xl, right ? xr + a : xl - a, s);
            layout.drawB = layout.drawB || right;
            if (!right)
                setPiece(layout.pieces[0], xl, xl - a, s);
        }
        ExtendDimLineOutside(layout.pieces, right, t);
    }

    layout.arrowsInside = arrowsInside;
    setLocal(layout.arrows[0], xr, s);
    setLocal(layout.arrows[1], xl, s);
    setLocal(layout.textPosition, x, y);
    layout.textAngle = drawAngle;

    // Results for the caller.
    const TbGePoint3d& origin = rec.extLine1Point;
    const auto world = [&](double lx, double ly) {
        return TbGePoint3d(origin.x + lx * f.c - ly * f.s, origin.y + lx * f.s + ly * f.c, origin.z);
    };
    rec.textPosition = world(x, y);
    if (generatorMode == 0)
        rec.defPoint = world(xr, s);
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
    const double across = flip ? -1.570796326795 : 1.570796326795;
    VuvAzaCode::xxx_polar(leader[0], across, rise, leader[1]);
    // The landing runs level in the drawing, away from the line's direction, unless the text sits
    // over the leader's end.
    double landing = across;
    if (beside) {
        double turn = direction;
        VuvAzaCode::xxx_normang(turn);
        const bool level = std::fabs(turn) <= 1e-7 || std::fabs(turn - kPi) <= 1e-7 || std::fabs(turn - kTwoPi) <= 1e-7;
        const bool right = level || (flip ? turn <= 3.1415925535897933 : turn > 3.1415925535897933);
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
