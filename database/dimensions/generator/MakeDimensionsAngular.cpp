// The layout of angular dimensions, three-point and two-line: the centre and the arc through the
// arc point, which way the arc runs, the extension lines, the measured angle, where the text goes
// and how the arc breaks around it, and whether the arrows fit inside the arc.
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
#include <cstdint>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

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
    return std::fabs(std::remainder(a - b, kTwoPi)) <= 1e-10;
}

// The angle between the directions from the centre to p and q in the plane; legs without length
// are taken along the given directions.
double angleBetween(const double* centre, const double* p, const double* q, double pAngle, double qAngle)
{
    double u[2] = { p[0] - centre[0], p[1] - centre[1] };
    double v[2] = { q[0] - centre[0], q[1] - centre[1] };
    double lengths = std::hypot(u[0], u[1]) * std::hypot(v[0], v[1]);
    if (!(lengths > 1e-22)) {
        u[0] = std::cos(pAngle);
        u[1] = std::sin(pAngle);
        v[0] = std::cos(qAngle);
        v[1] = std::sin(qAngle);
        lengths = 1.0;
    }
    return std::acos(std::clamp((u[0] * v[0] + u[1] * v[1]) / lengths, -1.0, 1.0));
}

// The angle at the centre whose chord on the radius has the length.
double chordAngle(double chord, double r)
{
    const double cosine = 1.0 - chord * chord / (2.0 * r * r);
    const double sine = std::sqrt(std::fabs(1.0 - cosine * cosine));
    return std::atan2(sine, cosine);
}

} // namespace

double MakeDimensions::GetGap() const
{
    double gap = dimvars[DimVar::DIMGAP].realValue;
    if (gap < 0.0)
        gap *= 2.0;
    return (std::fabs(gap) + dimvars[DimVar::DIMTXT].realValue / 2.0) * dimvars[DimVar::DIMSCALE].realValue;
}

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

    const double scale = v[DimVar::DIMSCALE].realValue;
    const double height = v[DimVar::DIMTXT].realValue * scale;
    const double arrow = v[DimVar::DIMASZ].realValue * scale;
    const double exo = v[DimVar::DIMEXO].realValue * scale;
    const double exe = v[DimVar::DIMEXE].realValue * scale;
    const double gap = v[DimVar::DIMGAP].realValue * scale;
    const int tmove = v[DimVar::DIMTMOVE].intValue;
    const int just = v[DimVar::DIMJUST].intValue;
    const bool tih = v[DimVar::DIMTIH].intValue != 0;
    const bool twoLine = (rec.dimTypeFlags & 2) != 0;

    AngularLayout layout;
    double* C = layout.centre;
    double ext1[3], ext2[3], def[3], chord[3];
    toArray(rec.extLine1Point, ext1);
    toArray(rec.extLine2Point, ext2);
    toArray(rec.defPoint, def);
    toArray(rec.chordPoint, chord);
    TbGePoint3d& arcPointField = twoLine ? rec.arcPoint : rec.defPoint;
    if (twoLine) {
        rec.line1Start = rec.extLine1Point;
        rec.line1End = rec.extLine2Point;
        rec.line2Start = rec.defPoint;
        rec.line2End = rec.chordPoint;
        if (xxx_linexline(ext1, ext2, def, chord, C) < 0)
            return false;
    } else {
        copyPoint(C, chord);
    }
    double arcPoint[3];
    toArray(arcPointField, arcPoint);
    const double phi = VuvAzaCode::VUVazaAngle(C, arcPoint);

    // A grip drag of the text carries the arc to the text's distance.
    if (dragStatus == 2 && just != 3 && just != 4 && !(!rec.userOption && tmove != 0)) {
        VuvAzaCode::xxx_polar(C, phi, rec.textPosition.distanceTo(toPoint(C)), arcPoint);
        arcPointField = toPoint(arcPoint);
    }
    // An arc point on the centre gives no arc (and no arrow angle).
    const double r = distance3(arcPoint, C);
    if (!(r > 1e-11))
        return false;
    layout.radius = r;

    // The legs: their directions from the centre and a point on each.
    double P1[3], P2[3];
    double alpha1 = 0.0;
    double alpha2 = 0.0;
    if (twoLine) {
        if (distance3(ext1, C) <= 1e-11) {
            copyPoint(P1, C);
            alpha1 = VuvAzaCode::VUVazaAngle(C, ext2);
        } else {
            copyPoint(P1, ext1);
            alpha1 = VuvAzaCode::VUVazaAngle(C, ext1);
        }
        alpha2 = VuvAzaCode::VUVazaAngle(chord, def);
        copyPoint(P2, distance3(chord, C) <= 1e-11 ? chord : def);
    } else {
        copyPoint(P1, ext1);
        copyPoint(P2, ext2);
        alpha1 = VuvAzaCode::VUVazaAngle(C, P1);
        alpha2 = VuvAzaCode::VUVazaAngle(C, P2);
    }

    // The two ends of the arc: the legs, or for two lines the two directions bounding the sector
    // the arc point lies in.
    double h = alpha1;
    double g = alpha2;
    if (twoLine) {
        const auto inWindow = [&](double angle) {
            VuvAzaCode::xxx_normang(angle);
            return angle < alpha1 ? angle + kTwoPi : angle;
        };
        double s[4] = { alpha1, inWindow(alpha2), inWindow(alpha1 + kPi), inWindow(alpha2 + kPi) };
        std::sort(s, s + 4);
        const double f = inWindow(phi);
        if (s[0] < f && f < s[1]) {
            h = s[0];
            g = s[1];
        } else if (s[1] < f && f < s[2]) {
            h = s[1];
            g = s[2];
        } else if (s[2] < f && f < s[3]) {
            h = s[2];
            g = s[3];
        } else if (f > s[3]) {
            h = s[0];
            g = s[3];
        }
    }

    // Which way the arc runs: through the arc point.
    VuvAzaCode::xxx_normang(h, &g);
    double f = phi;
    VuvAzaCode::xxx_normang(f);
    bool side = true;
    if (g - h <= kPi) {
        if (f < h)
            f += kTwoPi;
        side = h < f && f < g;
    } else {
        while (f < g)
            f += kTwoPi;
        side = !(g < f && f < h + kTwoPi);
    }
    layout.side = side;
    const double arcStart = side ? h : g;
    const double arcEnd = side ? g : h + kTwoPi;
    VuvAzaCode::xxx_polar(C, h, r, layout.tips[0]);
    VuvAzaCode::xxx_polar(C, g, r, layout.tips[1]);
    const double* startTip = layout.tips[side ? 0 : 1];
    const double* endTip = layout.tips[side ? 1 : 0];

    // Extension lines, at h (line 1) and g (line 2).
    const auto legEnd = [&](const double* reference, double angle, double* out) {
        VuvAzaCode::xxx_polar(C, angle, distance3(reference, C) < r ? r + exe : r - exe, out);
    };
    if (!twoLine) {
        const double* legs[2] = { P1, P2 };
        const double angles[2] = { h, g };
        for (int k = 0; k < 2; ++k) {
            const bool inside = distance3(legs[k], C) < r;
            VuvAzaCode::xxx_polar(legs[k], inside ? angles[k] : angles[k] + kPi, exo, layout.extensionLines[k][0]);
            legEnd(legs[k], angles[k], layout.extensionLines[k][1]);
            layout.extensionWanted[k] = true;
        }
    } else {
        const bool hOnLine2 = sameDirection(h, alpha2) || sameDirection(h, alpha2 + kPi);
        const bool gOnLine2
            = sameDirection(g, alpha2) || sameDirection(g, alpha2 + kPi) || sameDirection(h, alpha1 + kPi);
        const double arc[3] = { r, arcStart, arcEnd };
        const double angles[2] = { h, g };
        for (int k = 0; k < 2; ++k) {
            const bool second = k == 0 ? hOnLine2 : gOnLine2;
            const double* S0 = second ? def : ext1;
            const double* S1 = second ? chord : ext2;
            const double* reference = second ? P2 : P1;
            const double* E = layout.tips[k];
            const double theta = angles[k];
            double(&line)[2][3] = layout.extensionLines[k];
            double crossing1[3], crossing2[3];
            // A line that reaches the arc needs no extension line.
            if (xxx_segxseg(S0, S1, 0, C, arc, 1, 1e-11, crossing1, crossing2) > 0)
                continue;
            layout.extensionWanted[k] = true;
            const double* N = distance3(E, S0) < distance3(E, S1) ? S0 : S1;
            if (VuvAzaCode::icadDirectionEqual(C, S0, C, E) && VuvAzaCode::icadDirectionEqual(C, S0, E, S0)) {
                VuvAzaCode::xxx_polar(N, theta + kPi, exo, line[0]);
            } else if (distance3(E, N) < distance3(E, C)
                || (VuvAzaCode::icadDirectionEqual(S1, S0, S1, C) && VuvAzaCode::icadDirectionEqual(S0, S1, S0, C))) {
                VuvAzaCode::xxx_polar(N, theta, exo, line[0]);
            } else {
                VuvAzaCode::xxx_polar(C, theta, exo, line[0]);
                VuvAzaCode::xxx_polar(C, theta, exo + r, line[1]);
                continue;
            }
            legEnd(reference, theta, line[1]);
        }
    }

    // The measured angle.
    double measured = 0.0;
    if (twoLine) {
        measured = angleBetween(C, layout.tips[0], layout.tips[1], h, g);
    } else {
        const double e = angleBetween(C, P1, P2, alpha1, alpha2);
        measured = arcEnd - arcStart <= kPi ? e : kTwoPi - e;
    }
    rec.textAngle = measured;

    // The default text position: on the arc halfway along it. Outside a drag a text the user
    // placed stays where it is.
    const bool userPlaced = (rec.dimTypeFlags & 0x80) != 0;
    const bool keepUserText = dragStatus == 0 && userPlaced;
    const bool defaultPosition = dragStatus == 0 ? !userPlaced : dragStatus != 2 && rec.userOption;
    if (defaultPosition) {
        double middle[3];
        VuvAzaCode::xxx_polar(C, arcStart + measured / 2.0, r, middle);
        rec.textPosition = toPoint(middle);
    }

    // The text turned along the arc.
    double psi = 0.0;
    if (!tih) {
        const TbGePoint3d& T = rec.textPosition;
        if (std::fabs(T.x - C[0]) <= 1e-11 && std::fabs(T.y - C[1]) <= 1e-11) {
            psi = -kHalfPi;
        } else {
            double at[3];
            toArray(T, at);
            psi = VuvAzaCode::VUVazaAngle(C, at) - kHalfPi;
            if (psi > kHalfPi)
                psi -= kPi;
        }
    }
    layout.textAngle = psi;

    // The text and its box.
    cmd_genstring(&rec, &layout.text, measured, "", 0, v);
    double textWidth = 0.0;
    double textHeight = 0.0;
    if (hasFixedTextExtents) {
        textWidth = fixedTextExtents[0];
        textHeight = fixedTextExtents[1];
    } else {
        TbDbObjectId style = v[DimVar::DIMTXSTY].objectId;
        if (style.isNull() && db != nullptr && !v[DimVar::DIMTXSTY].stringValue.empty()) {
            TbDbSymbolTablePointer<TbDbTextStyleTable> styles(db, TbDb::kForRead);
            if (styles.openStatus() == Kcad::eOk)
                styles->getAt(v[DimVar::DIMTXSTY].stringValue.c_str(), style);
        }
        TbDbMText measuring;
        measuring.setAttachment(TbDbMText::kMiddleCenter);
        measuring.setContents(layout.text.c_str());
        measuring.setLocation(TbGePoint3d(0, 0, 0));
        measuring.setRotation(0.0);
        measuring.setTextHeight(height);
        measuring.setWidth(0.0);
        if (!style.isNull())
            measuring.setTextStyle(style);
        measuring.mtextImp()->RecomputeMText(&measuring, 0);
        TbDbExtents extents;
        if (measuring.getGeomExtents(extents, true) == Kcad::eOk) {
            textWidth = extents.maxPoint().x - extents.minPoint().x;
            textHeight = extents.maxPoint().y - extents.minPoint().y;
        }
    }
    const double halfWidth = (textWidth + 2.0 * std::fabs(gap)) / 2.0;
    const double halfHeight = (textHeight + 2.0 * std::fabs(gap)) / 2.0;
    layout.box[0][0] = -halfWidth;
    layout.box[0][1] = -halfHeight;
    layout.box[1][0] = halfWidth;
    layout.box[1][1] = halfHeight;

    // The arrows: a first pass with them inside the arc, a second with them outside.
    const double theta1 = chordAngle(arrow, r);
    const double theta2 = chordAngle(2.0 * arrow, r);
    double legAtStart = arcStart;
    VuvAzaCode::xxx_normang(legAtStart);
    if (!twoLine)
        legAtStart = VuvAzaCode::VUVazaAngle(C, side ? P1 : P2);
    double candidates[8][3] = {};
    for (int pass = 0; pass < 2; ++pass) {
        const double turn = pass == 0 ? 1.0 : -1.0;
        const double t1 = arcStart + turn * theta1;
        const double t2 = arcEnd - turn * theta1;
        const double b1 = arcStart + turn * theta2;
        const double b2 = arcEnd - turn * theta2;
        double point[3];
        VuvAzaCode::xxx_polar(C, b1, r, point);
        const double startArrow = VuvAzaCode::VUVazaAngle(startTip, point);
        VuvAzaCode::xxx_polar(C, b2, r, point);
        const double endArrow = VuvAzaCode::VUVazaAngle(endTip, point);
        layout.arrowAngles[side ? 0 : 1] = startArrow;
        layout.arrowAngles[side ? 1 : 0] = endArrow;

        if (pass == 1) {
            // Two short pieces beyond the arrows, and the whole arc when the text moved off it.
            const double pieces[4] = { t2, b2, b1, t1 };
            std::copy(pieces, pieces + 4, layout.breaks);
            layout.count = 3;
            if (MoveDimAngTextIn(&rec, layout.box, C)) {
                layout.breaks[4] = t1;
                layout.breaks[5] = t2;
                layout.count = 5;
            }
            break;
        }

        GetDimAngIntersect(&rec, layout.box, psi, C, r, b1, b2, candidates, t1, t2, layout.count, layout.breaks);
        double tail1[3], tail2[3];
        VuvAzaCode::xxx_polar(C, t1, r, tail1);
        VuvAzaCode::xxx_polar(C, t2, r, tail2);
        const double room = distance3(tail1, tail2);
        const double extent = tih ? 2.0 * halfHeight : 2.0 * halfWidth;
        const auto sendOutside = [&] {
            if (tmove == 0 && !keepUserText)
                CalculateDimAngOutside(&rec, layout, t1, t2, arcStart, legAtStart, theta2, startArrow);
        };
        if (room < extent && dragStatus != 2) {
            sendOutside();
            break;
        }
        if (tmove != 0 && layout.count == 1 && dragStatus == 2)
            break;
        if (layout.count == 3) {
            // The text breaks the arc; off the arc the arc runs whole between the arrows.
            if (MoveDimAngTextIn(&rec, layout.box, C)) {
                layout.breaks[0] = t1;
                layout.breaks[1] = t2;
                layout.count = 1;
            }
            break;
        }
        GetDimAngIntersect(&rec, layout.box, psi, C, r, t1, t2, candidates, t1, t2, layout.count, layout.breaks);
        if (layout.count != 3 && dragStatus != 2) {
            sendOutside();
            break;
        }
        layout.count = 1;
    }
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
        outside = t1 <= kPi ? 0.0 : kPi;
        copyPoint(L2, L1);
        L2[0] += outside == 0.0 ? arrow : -arrow;
        layout.leaderWanted = true;
        VuvAzaCode::xxx_polar(L2, outside, halfWidth, text);
        text[2] = L1[2];
    } else {
        outside = 2.0 * layout.breaks[3] - startArrow;
        VuvAzaCode::xxx_polar(L1, outside, halfWidth, text);
    }
    rec.textPosition = toPoint(text);
    if (MoveDimAngTextOut(&rec, outside)) {
        VuvAzaCode::xxx_polar(toh ? L2 : L1, outside, 2.0 * halfWidth, L2);
        layout.leaderWanted = true;
    }
    layout.outsideAngle = outside;
    layout.textOutside = true;
}

bool MakeDimensions::MoveDimAngTextOut(cmd_dimeparlink* record, double angle)
{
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
    if (tad == 1 || tad == 3)
        direction = angle < kPi ? angle - 1.570796326795 : angle + 1.570796326795;
    else if (tad == 2)
        direction = angle + 1.570796326795;
    else
        return false;
    T.x += offset * std::cos(direction);
    T.y += offset * std::sin(direction);
    return true;
}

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
    toArray((record->dimTypeFlags & 2) != 0 ? record->arcPoint : record->defPoint, arcPoint);
    const double rho = distance3(arcPoint, centre);
    const double hw = box[1][0];
    const double hh = box[1][1];
    const auto near = [&](double value) { return std::fabs(beta - value) <= 1e-11; };
    if (tad == 1) {
        if (!near(1.570796326795) && !near(4.712388980385))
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
    VuvAzaCode::xxx_polar(centre, beta, g + rho, Q);
    if (beta < 1.570796326785) {
        T.x = Q[0] + hw;
        T.y = Q[1] + hh;
    } else if (near(1.570796326795)) {
        T.y += offset;
    } else if (beta < 3.141592653579793) {
        T.x = Q[0] - hw;
        T.y = Q[1] + hh;
    } else if (near(kPi)) {
        T.x -= offset;
    } else if (tad == 2) {
        if (near(4.712388980385)) {
            T.y -= offset;
        } else {
            T.x = beta >= 4.712388980375 ? Q[0] + hw : Q[0] - hw;
            T.y = Q[1] - hh;
        }
    } else {
        double inner[3];
        VuvAzaCode::xxx_polar(centre, beta, rho - g, inner);
        if (near(4.712388980385)) {
            T.y += offset;
        } else {
            T.x = beta >= 4.712388980375 ? inner[0] - hw : inner[0] + hw;
            T.y = inner[1] + hh;
        }
    }
    return true;
}

int MakeDimensions::cmd_getboxinsersecArc(double (*box)[3], double textRotation, double* textPosition, double* centre,
    double r, double arcStart, double arcEnd, double (*points)[3], double (*corners)[3])
{
    const double c = std::cos(textRotation);
    const double s = std::sin(textRotation);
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
        packed |= (static_cast<uint32_t>(bits) & 0xffu) << (8 * k);
    }
    return static_cast<int>(packed);
}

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
        if (n < AngularLayout::kBreaks - 1)
            angles[n++] = VuvAzaCode::VUVazaAngle(centre, p);
    };
    for (int k = 0; k < 4; ++k) {
        const uint32_t bits = (packed >> (8 * k)) & 0xffu;
        if (bits == 0xffu)
            continue;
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
    angles[n] = lastAngle;
    for (int i = 0; i < n; ++i) {
        if (angles[i] < firstAngle) {
            VuvAzaCode::xxx_normang(angles[i]);
            if (angles[i] < firstAngle)
                angles[i] += kTwoPi;
        }
    }
    std::sort(angles, angles + n);
    count = static_cast<short>(n);
}
