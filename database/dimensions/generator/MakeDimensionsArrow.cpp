// Arrowheads of dimensions: the named arrow blocks made on demand in the drawing's block table, and
// the placing of one arrowhead as a reference to such a block, the built-in closed filled arrow or
// an oblique tick.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/TbDbPolyline.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// The arrows the generator can make; an arrow of another name must be a block of the drawing.
const char* const kInternalArrows[]
    = { "_NONE", "_CLOSED", "_DOT", "_CLOSEDBLANK", "_OBLIQUE", "_ARCHTICK", "_OPEN", "_ORIGIN", "_OPEN90", "_OPEN30",
          "_DOTBLANK", "_DOTSMALL", "_BOXFILLED", "_BOXBLANK", "_DATUMFILLED", "_DATUMBLANK", "_INTEGRAL" };

// A sixth as the arrow geometry has always written it.
constexpr double kSixth = 0.1666666666667;

// Changes the string in place, so callers that must keep the original spelling have to pass a
// copy.
void upperCase(KvStringA& name)
{
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast to unsigned char first.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// False means "not found or could not look": a null database and a block table that will not open
// give the same answer as a missing name.
bool hasBlock(TbDbDatabase* db, const char* name)
{
    if (db == nullptr)
        return false;
    TbDbSymbolTablePointer<TbDbBlockTable> blocks(db, TbDb::kForRead);
    return blocks.openStatus() == Kcad::eOk && blocks->has(name);
}

struct Point2 {
    double x, y;
};

// One entity of an arrow block, in unit size with the tip at the origin.
struct ArrowPart {
    // The kind decides how points is read: two ends for Line, four corners for Solid, the centre
    // for Circle and two vertices for Dots.
    enum Kind { Line, Solid, Circle, Dots } kind;
    // checkBlock copies at most four points and leaves the missing ones at zero.
    std::vector<Point2> points;
    // Read for Circle parts alone; the other kinds leave it at 0.
    double radius = 0.0;
};

// Matches the name exactly, so it must already be in upper case. The parts are in unit size
// because cmd_MakeItemHead scales the finished block by the arrow size when it inserts it.
std::vector<ArrowPart> arrowParts(const KvStringA& name)
{
    using P = ArrowPart;
    // The tail carries the dimension line from the tip to x = -1, where the unit arrow ends.
    const ArrowPart tail { P::Line, { { 0, 0 }, { -1, 0 } } };
    // Used for shapes that reach half a unit behind the origin, so that the tail begins at their
    // edge and does not run through them.
    const ArrowPart halfTail { P::Line, { { -0.5, 0 }, { -1, 0 } } };
    // The sides are kept as separate parts so that _OPEN can take the two slanted ones, 0 and 2,
    // and leave out the back, 1. The back is 2 * kSixth wide, a third of the arrow's length.
    const ArrowPart closed[] = {
        { P::Line, { { 0, 0 }, { -1, -kSixth } } },
        { P::Line, { { -1, -kSixth }, { -1, kSixth } } },
        { P::Line, { { -1, kSixth }, { 0, 0 } } },
    };
    if (name == "_CLOSED")
        return { closed[0], closed[1], closed[2], tail };
    if (name == "_CLOSEDBLANK")
        return { closed[0], closed[1], closed[2] };
    if (name == "_DOT")
        return { { P::Dots, { { -0.25, 0 }, { 0.25, 0 } } }, halfTail };
    if (name == "_DOTSMALL")
        return { { P::Dots, { { -0.0625, 0 }, { 0.0625, 0 } } }, tail };
    if (name == "_DOTBLANK")
        return { { P::Circle, { { 0, 0 } }, 0.5 }, halfTail };
    if (name == "_ORIGIN")
        return { { P::Circle, { { 0, 0 } }, 0.5 }, tail };
    if (name == "_OBLIQUE")
        return { { P::Line, { { -0.5, -0.5 }, { 0.5, 0.5 } } }, tail };
    // A filled bar at 45 degrees centred on the origin. Its length is (p + q) * sqrt(2) = 1 and
    // its width (p - q) * sqrt(2) = 0.125.
    if (name == "_ARCHTICK") {
        const double p = 0.39774756441743303;
        const double q = 0.30935921676911454;
        return { { P::Solid, { { p, q }, { q, p }, { -q, -p }, { -p, -q } } }, tail };
    }
    if (name == "_OPEN")
        return { closed[0], closed[2], tail };
    // c is the sine and cosine of 45 degrees, so both strokes are one unit long and stand 90
    // degrees apart.
    if (name == "_OPEN90") {
        const double c = 0.7071067811865476;
        return { { P::Line, { { 0, 0 }, { -c, c } } }, { P::Line, { { 0, 0 }, { -c, -c } } }, tail };
    }
    // c and s are the cosine and sine of 15 degrees; one stroke on either side of the axis makes
    // the 30 degrees between them.
    if (name == "_OPEN30") {
        const double c = 0.9659258262890906;
        const double s = 0.25881904510243753;
        return { { P::Line, { { 0, 0 }, { -c, s } } }, { P::Line, { { 0, 0 }, { -c, -s } } }, tail };
    }
    // A solid takes its corners row by row, not around the outline: top left, top right, bottom
    // left, bottom right. Listing them around the outline would draw a bow tie.
    if (name == "_BOXFILLED")
        return { { P::Solid, { { -0.5, 0.5 }, { 0.5, 0.5 }, { -0.5, -0.5 }, { 0.5, -0.5 } } }, halfTail };
    if (name == "_BOXBLANK")
        return { { P::Line, { { -0.5, 0.5 }, { 0.5, 0.5 } } }, { P::Line, { { 0.5, 0.5 }, { 0.5, -0.5 } } },
            { P::Line, { { 0.5, -0.5 }, { -0.5, -0.5 } } }, { P::Line, { { -0.5, -0.5 }, { -0.5, 0.5 } } }, halfTail };
    // The repeated last corner turns the four-cornered solid into a triangle with its base at the
    // origin and its apex at x = -1.
    if (name == "_DATUMFILLED")
        return { { P::Solid, { { 0, 0.5 }, { 0, -0.5 }, { -1, 0 }, { -1, 0 } } } };
    if (name == "_DATUMBLANK")
        return { { P::Line, { { 0, 0.5 }, { 0, -0.5 } } }, { P::Line, { { 0, -0.5 }, { -1, 0 } } },
            { P::Line, { { -1, 0 }, { 0, 0.5 } } } };
    // An S made of chords 0.25 long: from the origin at 60 degrees to (a, b), then at 30 degrees
    // to (c, c), and the same turned half round for the other end.
    if (name == "_INTEGRAL") {
        const double a = 0.125;
        const double b = 0.21650635094610965;
        const double c = 0.34150635094610965;
        return { { P::Line, { { 0, 0 }, { -a, -b } } }, { P::Line, { { -a, -b }, { -c, -c } } },
            { P::Line, { { 0, 0 }, { a, b } } }, { P::Line, { { a, b }, { c, c } } }, tail };
    }
    // _NONE ends here as well, so its block is created but stays empty.
    return {};
}

} // namespace

// Takes the name by value, so upper-casing it for the comparison leaves the caller's string alone.
// The leading underscore is part of the name: "_dot" matches, "dot" does not.
bool MakeDimensions::IsInternalArrow(KvStringA name)
{
    upperCase(name);
    return std::any_of(
        std::begin(kInternalArrows), std::end(kInternalArrows), [&](const char* arrow) { return name == arrow; });
}

// Accepts just the four names below, in upper or lower case. Other internal arrows, such as _DOT,
// give false, and so does a bad index or a null table.
bool MakeDimensions::IsValidBlockName(int index, const cmd_dimvars* records)
{
    if (records == nullptr || index < 0 || index >= kVariableCount)
        return false;
    KvStringA name = records[index].stringValue;
    upperCase(name);
    return name == "_OBLIQUE" || name == "_ARCHTICK" || name == "_INTEGRAL" || name == "_NONE";
}

// Settles the names of both arrowheads and makes their blocks where needed. With DIMSAH = 1,
// DIMBLK1 = "_Dot", DIMBLK2 empty and DIMBLK = "_Oblique", first becomes "_DOT" and second falls
// back to "_OBLIQUE". With DIMSAH = 0 both take DIMBLK.
void MakeDimensions::CreateDimBlock(
    TbDbDatabase* db, cmd_dimeparlink* record, cmd_dimvars* records, KvStringA& first, KvStringA& second)
{
    const bool separate = records[DimVar::DIMSAH].intValue != 0;
    const KvStringA& common = records[DimVar::DIMBLK].stringValue;
    first = separate && !records[DimVar::DIMBLK1].stringValue.empty() ? records[DimVar::DIMBLK1].stringValue : common;
    second = separate && !records[DimVar::DIMBLK2].stringValue.empty() ? records[DimVar::DIMBLK2].stringValue : common;
    for (KvStringA* name : { &first, &second }) {
        // An empty name is how cmd_MakeItemHead is told to draw its own filled arrow or tick, so
        // this spelling is cleared before a block is looked for.
        if (*name == "_closefilled")
            name->clear();
        // The result is not needed: a name that is no internal arrow may still be a block of the
        // drawing. checkBlock upper-cases the name in either case.
        if (!name->empty())
            checkBlock(*name, db, record, records);
    }
}

// Makes sure that the block of an internal arrow exists, first adding an empty record to the table
// and then reopening it to draw the parts. The name is upper-cased even when the answer is false.
bool MakeDimensions::checkBlock(KvStringA& name, TbDbDatabase* db, cmd_dimeparlink*, cmd_dimvars*)
{
    upperCase(name);
    if (name.empty() || !IsInternalArrow(name))
        return false;
    if (db == nullptr)
        return false;
    // A block already in the drawing is kept as it is, so a second dimension does not add the
    // parts again.
    if (hasBlock(db, name.c_str()))
        return true;
    TbDbObjectId blockId;
    {
        TbDbBlockTable* table = nullptr;
        if (db->getSymbolTable(table, TbDb::kForWrite) != Kcad::eOk || table == nullptr)
            return false;
        auto* block = new TbDbBlockTableRecord();
        block->setName(name.c_str());
        const Kcad::ErrorStatus added = table->add(blockId, block);
        // The table is closed before the result is looked at, so that neither path leaves it open
        // for writing.
        table->close();
        if (added != Kcad::eOk) {
            // A record the table refused still belongs to this function and must be deleted; once
            // added it belongs to the database and is closed instead.
            delete block;
            return false;
        }
        block->close();
    }
    // The new record was closed above, which lets it be opened again here for writing by its id.
    TbDbObjectPointer<TbDbBlockTableRecord> block(blockId, TbDb::kForWrite);
    if (block.openStatus() != Kcad::eOk)
        return false;
    const char* layer = layerName.c_str();
    // Colour 0 means by block: the parts take the colour of the reference that cmd_dimaddinsert
    // places, so one block serves dimensions of different colours. The line weight works the same
    // way.
    constexpr short kByBlock = 0;
    constexpr short kWeightByBlock = TbDb::kLnWtByBlock;
    for (const ArrowPart& part : arrowParts(name)) {
        double xyz[4][3] = {};
        for (size_t i = 0; i < part.points.size() && i < 4; ++i) {
            xyz[i][0] = part.points[i].x;
            xyz[i][1] = part.points[i].y;
        }
        int status = kFailure;
        switch (part.kind) {
        case ArrowPart::Line:
            status = cmd_dimaddline(layer, kByBlock, kWeightByBlock, xyz[0], xyz[1], block.object());
            break;
        case ArrowPart::Solid:
            status = cmd_dimaddsolid(layer, kByBlock, kWeightByBlock, xyz[0], xyz[1], xyz[2], xyz[3], block.object());
            break;
        case ArrowPart::Circle:
            status = cmd_dimaddCircle(layer, kByBlock, kWeightByBlock, xyz[0], part.radius, block.object());
            break;
        // The polyline comes back still open so that its second vertex can be added, and has to be
        // closed here.
        case ArrowPart::Dots: {
            TbDbPolyline* dots = nullptr;
            status = cmd_dimaddPolyline(layer, kByBlock, kWeightByBlock, xyz[0], 1, 0.5, 0.5, block.object(), &dots);
            if (status == kSuccess) {
                dots->addVertexAt(TbGePoint2d(xyz[1][0], xyz[1][1]), 0.5, 0.5, -1.0);
                dots->close();
            }
            break;
        }
        }
        if (status != kSuccess)
            break;
    }
    return true;
}

// Tries the named block first, then the filled arrow when DIMTSZ is zero, then the tick; a block
// that exists therefore wins over DIMTSZ. Internal arrows are not created here, so CreateDimBlock
// has to run before.
bool MakeDimensions::cmd_MakeItemHead(const double* first, const double* second, const char* arrowName,
    TbDbBlockTableRecord* block, double sine, double cosine, double blockRotation, unsigned char flip,
    unsigned char firstArrow, const double* origin, int color, const cmd_dimvars* records)
{
    const short celweight = cmd_getCelweight();
    // A DIMCLRD of 0 leaves the colour the caller passed.
    if (records[DimVar::DIMCLRD].intValue != 0)
        color = records[DimVar::DIMCLRD].intValue;
    const double* p = firstArrow != 0 ? first : second;
    // A point of the dimension's frame placed in the block.
    const auto place = [&](double x, double y, double* out) {
        // Turns the point by the angle of sine and cosine, then shifts it to origin. With sine 1,
        // cosine 0 and origin (10, 5), the point (2, 0) lands on (10, 7).
        out[0] = x * cosine - y * sine + origin[0];
        out[1] = x * sine + y * cosine + origin[1];
        out[2] = origin[2];
    };
    KvStringA name = arrowName != nullptr ? arrowName : "";
    upperCase(name);
    const double scale = records[DimVar::DIMSCALE].realValue;
    const short lineWeight = static_cast<short>(records[DimVar::DIMLWD].intValue);
    const char* layer = layerName.c_str();
    // Without a block there is no database, hasBlock answers false, and the drawing calls below
    // report the failure.
    TbDbDatabase* db = block != nullptr ? block->database() : nullptr;
    if (!name.empty() && hasBlock(db, name.c_str())) {
        double at[3];
        place(p[0], p[1], at);
        // The block is one unit long, so DIMASZ * DIMSCALE is its scale: 2.5 * 2 gives 5. flip is
        // not used on this path; the direction has to be in blockRotation.
        return cmd_dimaddinsert(layer, static_cast<short>(color), lineWeight, at,
                   records[DimVar::DIMASZ].realValue * scale, blockRotation, name.c_str(), block)
            == kSuccess;
    }
    const double tick = records[DimVar::DIMTSZ].realValue;
    if (tick == 0.0) {
        // A name that is not a block of the drawing draws nothing, and this counts as success.
        if (!name.empty())
            return true;
        const double size = records[DimVar::DIMASZ].realValue * scale;
        // The sign puts the body on the +x side of the tip, or on the -x side when flipped. With
        // size 3, tip (0, 0) and no flip the corners are (0, 0), (3, -0.5) and (3, 0.5).
        const double d = flip != 0 ? -size : size;
        double corners[3][3];
        place(p[0], p[1], corners[0]);
        place(p[0] + d, p[1] - size * kSixth, corners[1]);
        place(p[0] + d, p[1] + size * kSixth, corners[2]);
        return cmd_dimaddsolid(
                   layer, static_cast<short>(color), celweight, corners[0], corners[1], corners[2], corners[2], block)
            == kSuccess;
    }
    // The tick reaches this far from its middle along x and along y, giving a stroke at 45 degrees
    // in the dimension's frame. A size of 2 runs from (2, 2) to (-2, -2); flip merely swaps the
    // two ends.
    const double half = tick * scale;
    const double d = flip != 0 ? -half : half;
    double ends[2][3];
    place(p[0] + d, p[1] + d, ends[0]);
    place(p[0] - d, p[1] - d, ends[1]);
    return cmd_dimaddline(layer, static_cast<short>(color), lineWeight, ends[0], ends[1], block) == kSuccess;
}
