// Drawing the layout of a rotated or aligned dimension into its block.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/dimensions/generator/VuvAzaCode.h"
#include "database/tables/TbDbBlockTableRecord.h"

#include <cmath>

// Turns a finished LinearLayout into entities of the dimension's block. The layout uses a local
// frame with its x axis along the dimension line; world rotates a local point by the layout's
// angle and moves it to extLine1Point, and lambdas built on it add the lines and arrowheads. The
// block record has to be ready before the first entity, then definition points, extension lines,
// dimension line, arrowheads, text and frame follow. The first step that fails returns false, and
// entities already added are not taken back here.
bool MakeDimensions::DrawDimLinear(
    cmd_dimeparlink* record, short, const LinearLayout& layout, cmd_dimvars* v, TbDbDatabase* db)
{
    if (record == nullptr || v == nullptr)
        return false;
    const short celweight = cmd_getCelweight();
    CreateDimBlock(db, record, v, arrowBlock1Name, arrowBlock2Name);
    if (!prepareBlockRecord())
        return false;

    const TbGePoint3d& origin = record->extLine1Point;
    const double c = layout.cosine;
    const double s = layout.sine;
    // With cosine 0 and sine 1 the local point (3, 1) lands at origin + (-1, 3). The local z is
    // ignored, so what passes through here lies at the height of extLine1Point.
    const auto world = [&](const double* local, double* out) {
        out[0] = origin.x + local[0] * c - local[1] * s;
        out[1] = origin.y + local[0] * s + local[1] * c;
        out[2] = origin.z;
    };
    const char* layer = layerName.c_str();
    const auto color = [&](int index) { return static_cast<short>(v[index].intValue); };
    const auto line = [&](const double* start, const double* end, int colorIndex, int weightIndex) {
        double from[3];
        double to[3];
        world(start, from);
        world(end, to);
        return cmd_dimaddline(layer, color(colorIndex), color(weightIndex), from, to, blockRecord) == kSuccess;
    };
    const auto piece = [&](int index) {
        return line(layout.pieces[index][0], layout.pieces[index][1], DimVar::DIMCLRD, DimVar::DIMLWD);
    };

    const double definition1[3] = { record->extLine1Point.x, record->extLine1Point.y, record->extLine1Point.z };
    const double definition2[3] = { record->extLine2Point.x, record->extLine2Point.y, record->extLine2Point.z };
    if (cmd_dimaddpoint(layer, color(DimVar::DIMCLRE), celweight, definition1, blockRecord) != kSuccess
        || cmd_dimaddpoint(layer, color(DimVar::DIMCLRE), celweight, definition2, blockRecord) != kSuccess)
        return false;
    if (v[DimVar::DIMSE1].intValue == 0
        && !line(layout.extensionLines[0], layout.extensionLines[1], DimVar::DIMCLRE, DimVar::DIMLWE))
        return false;
    if (v[DimVar::DIMSE2].intValue == 0
        && !line(layout.extensionLines[2], layout.extensionLines[3], DimVar::DIMCLRE, DimVar::DIMLWE))
        return false;

    const bool suppress1 = v[DimVar::DIMSD1].intValue != 0;
    const bool suppress2 = v[DimVar::DIMSD2].intValue != 0;
    // Piece 1 stands for the second side only when drawB is set; otherwise piece 0 is used
    // whichever side is suppressed. With both sides suppressed this block draws nothing.
    if (!layout.skipFirstPass) {
        if (!suppress1 && !suppress2) {
            if (!piece(0) || (layout.drawB && !piece(1)))
                return false;
        } else if (suppress1 != suppress2) {
            // The line from the side that is kept.
            if (!piece(suppress1 && layout.drawB ? 1 : 0))
                return false;
        }
    }

    // An arrowhead turned from the point one unit along the line (inwards for arrows inside) to
    // its tip.
    const double origin3[3] = { origin.x, origin.y, origin.z };
    // inward is +1 for arrows[1] and -1 for arrows[0]. With arrows inside, a tip at x = 0 and
    // inward 1 put from at x = 1, so the head points to -x; with arrows outside, from is at x = -1
    // and the head points to +x.
    const auto arrow = [&](int tipIndex, double inward, const KvStringA& name, bool flip, bool first) {
        const double* tip = layout.arrows[tipIndex];
        const double toward = layout.arrowsInside ? inward : -inward;
        const double from[3] = { tip[0] + toward, tip[1], 0.0 };
        double fromWorld[3];
        double tipWorld[3];
        world(from, fromWorld);
        world(tip, tipWorld);
        const double rotation = VuvAzaCode::VUVazaAngle(fromWorld, tipWorld);
        return cmd_MakeItemHead(layout.arrows[0], layout.arrows[1], name.c_str(), blockRecord, s, c, rotation,
            flip ? 1 : 0, first ? 1 : 0, origin3, 0, v);
    };
    if (!suppress1 && (!piece(0) || !arrow(1, 1.0, arrowBlock1Name, !layout.arrowsInside, false)))
        return false;
    if (!suppress2 && ((layout.drawB && !piece(1)) || !arrow(0, -1.0, arrowBlock2Name, layout.arrowsInside, true)))
        return false;
    // These pieces depend on their own flags alone, so DIMSD1 and DIMSD2 do not hide them.
    if ((layout.drawC && !piece(2)) || (layout.drawD && !piece(3)) || (layout.drawE && !piece(4)))
        return false;

    const double scale = v[DimVar::DIMSCALE].realValue;
    // A height in the record is taken as it stands, while DIMTXT is scaled: 2.5 at DIMSCALE 2
    // gives 5.
    const double height
        = std::fabs(record->fontHeight) > 1e-11 ? record->fontHeight : v[DimVar::DIMTXT].realValue * scale;
    double location[3];
    world(layout.textPosition, location);
    record->textPosition = TbGePoint3d(location[0], location[1], location[2]);
    if (cmd_dimaddmtext(layer, color(DimVar::DIMCLRT), static_cast<short>(record->lineWeight), location, height,
            layout.text.c_str(), layout.textAngle, 0.0, v[DimVar::DIMTXSTY].stringValue.c_str(),
            v[DimVar::DIMTXSTY].objectId, 5, blockRecord)
        != kSuccess)
        return false;

    // The sign of DIMGAP is a switch: a negative gap asks for a frame round the text.
    if (v[DimVar::DIMGAP].realValue * scale < 0.0
        && !drawTextFrame(v, location, layout.box[0], layout.box[1], layout.textAngle))
        return false;
    return true;
}
