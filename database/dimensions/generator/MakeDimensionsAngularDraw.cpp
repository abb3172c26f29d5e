// Drawing the layout of an angular dimension into its block.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/TbDbDatabase.h"
#include "database/dimensions/generator/GeneratorAngles.h"
#include "database/tables/TbDbBlockTableRecord.h"

#include <cmath>

namespace {

using GeneratorAngles::kHalfPi;
using GeneratorAngles::kPi;
using GeneratorAngles::kTwoPi;

// A text angle above this turns a whole turn back; the generator writes three quarters of a turn
// to fourteen decimals here.
constexpr double kTurnsBackAbove = 4.71238898038469;

} // namespace

bool MakeDimensions::DrawDimAng(cmd_dimeparlink* record, short, const AngularLayout& layout, TbDbDatabase* db)
{
    if (record == nullptr || dimvars == nullptr)
        return false;
    const cmd_dimvars* v = dimvars;
    const short celweight = cmd_getCelweight();
    CreateDimBlock(db, record, dimvars, arrowBlock1Name, arrowBlock2Name);
    if (!prepareBlockRecord())
        return false;
    const char* layer = layerName.c_str();
    const auto color = [&](int index) { return static_cast<short>(v[index].intValue); };
    const double scale = v[DimVar::DIMSCALE].realValue;

    // The text, turned to read from below or from the right.
    double rotation = layout.textOutside ? layout.outsideAngle : layout.textAngle;
    if (rotation > kTurnsBackAbove)
        rotation -= kTwoPi;
    if (rotation > kHalfPi)
        rotation -= kPi;
    const double at[3] = { record->textPosition.x, record->textPosition.y, record->textPosition.z };
    if (cmd_dimaddmtext(layer, color(DimVar::DIMCLRT), static_cast<short>(record->lineWeight), at,
            v[DimVar::DIMTXT].realValue * scale, layout.text.c_str(), rotation, 0.0,
            v[DimVar::DIMTXSTY].stringValue.c_str(), v[DimVar::DIMTXSTY].objectId, 5, blockRecord)
        != kSuccess)
        return false;

    // Definition points: a three-point dimension's legs and centre, else all four line ends.
    const TbGePoint3d* definitions[4]
        = { &record->defPoint, &record->extLine1Point, &record->extLine2Point, &record->chordPoint };
    int first = 0;
    if ((record->dimTypeFlags & ~(32 | 128)) == 5)
        first = 1;
    for (int i = first; i < 4; ++i) {
        const double p[3] = { definitions[i]->x, definitions[i]->y, definitions[i]->z };
        if (cmd_dimaddpoint(layer, color(DimVar::DIMCLRE), celweight, p, blockRecord) != kSuccess)
            return false;
    }

    // Arrowheads at h and g, pointing along the arc into their tips; the one at the arc's start is
    // left out by DIMSD1, the one at its end by DIMSD2.
    const bool sd1 = v[DimVar::DIMSD1].intValue != 0;
    const bool sd2 = v[DimVar::DIMSD2].intValue != 0;
    const auto arrowhead = [&](int tip, const KvStringA& name) {
        const double direction = layout.arrowAngles[tip] - kPi;
        const double origin[3] = { 0.0, 0.0, 0.0 };
        cmd_MakeItemHead(origin, origin, name.c_str(), blockRecord, std::sin(direction), std::cos(direction), direction,
            1, 0, layout.tips[tip], 0, v);
    };
    if (!(layout.side ? sd1 : sd2))
        arrowhead(0, arrowBlock1Name);
    if (!(layout.side ? sd2 : sd1))
        arrowhead(1, arrowBlock2Name);

    // Extension lines; a three-point arc running from the second leg swaps DIMSE1 and DIMSE2.
    const bool sameOrder = (record->dimTypeFlags & 2) != 0 || layout.side;
    const bool se1 = v[DimVar::DIMSE1].intValue != 0;
    const bool se2 = v[DimVar::DIMSE2].intValue != 0;
    const bool suppressed[2] = { sameOrder ? se1 : se2, sameOrder ? se2 : se1 };
    for (int k = 0; k < 2; ++k)
        if (layout.extensionWanted[k] && !suppressed[k]
            && cmd_dimaddline(layer, color(DimVar::DIMCLRE), color(DimVar::DIMLWE), layout.extensionLines[k][0],
                   layout.extensionLines[k][1], blockRecord)
                != kSuccess)
            return false;

    // The arc pieces.
    double centre[3] = { layout.centre[0], layout.centre[1], layout.centre[2] };
    double normal[3] = { record->normal.x, record->normal.y, record->normal.z };
    for (int i = 0; i < layout.count && i + 1 < AngularLayout::kBreaks; i += 2)
        cmd_dimaddarc(layerName, color(DimVar::DIMCLRD), color(DimVar::DIMLWD), centre, layout.radius, layout.breaks[i],
            layout.breaks[i + 1], normal, blockRecord, 0);

    if (layout.leaderWanted
        && cmd_dimaddline(
               layer, color(DimVar::DIMCLRD), color(DimVar::DIMLWD), layout.leader[0], layout.leader[1], blockRecord)
            != kSuccess)
        return false;

    // A negative gap frames the text.
    if (v[DimVar::DIMGAP].realValue * scale < 0.0) {
        const double hw = layout.box[1][0];
        const double hh = layout.box[1][1];
        const double local[4][2] = { { -hw, hh }, { hw, hh }, { -hw, -hh }, { hw, -hh } };
        const double c = std::cos(rotation);
        const double s = std::sin(rotation);
        double corners[4][3];
        for (int i = 0; i < 4; ++i) {
            corners[i][0] = at[0] + local[i][0] * c - local[i][1] * s;
            corners[i][1] = at[1] + local[i][0] * s + local[i][1] * c;
            corners[i][2] = 0.0;
        }
        return cmd_drawbox(color(DimVar::DIMCLRD), color(DimVar::DIMLWD), corners, blockRecord);
    }
    return true;
}
