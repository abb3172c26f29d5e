// The entities the generator puts into a dimension block: each is created, given its properties,
// appended to the block record, given its layer by name (resolved in the record's database) and
// closed.
#include "database/dimensions/generator/MakeDimensions.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/resbuf.h"
#include "database/curves/TbDbPolyline.h"
#include "database/entities/TbDbArc.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbCircle.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbPoint.h"
#include "database/entities/TbDbSolid.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/text/TbDbMText.h"
#include "geometry/facade/TbGeScale3d.h"

#include <cmath>

namespace {

// Reads three values, so a caller working in the plane must still fill in z.
TbGePoint3d pointOf(const double* xyz)
{
    return TbGePoint3d(xyz[0], xyz[1], xyz[2]);
}

// A plain cast without a range check; the by-layer and by-block values pass through it like real
// weights.
TbDb::LineWeight weightOf(short lineWeight)
{
    return static_cast<TbDb::LineWeight>(lineWeight);
}

// Appends the entity, sets its layer and closes it; the entity is deleted when the append fails.
int append(TbDbEntity* entity, TbDbBlockTableRecord* block, const char* layer)
{
    // Takes over the entity in both outcomes. Until the append succeeds the database does not own
    // it, so a null block or a refused append has to end in delete.
    if (block == nullptr || block->appendAcDbEntity(entity) != Kcad::eOk) {
        delete entity;
        return MakeDimensions::kFailure;
    }
    entity->setLayer(layer);
    // After this the caller's pointer must not be used any more, which is why the callers set
    // colour, weight and shape before handing the entity over.
    entity->close();
    return MakeDimensions::kSuccess;
}

} // namespace

// The line is complete before append receives it, so a failure leaves nothing half made in the
// block. A null block is allowed and gives kFailure.
int MakeDimensions::cmd_dimaddline(const char* layer, short color, short lineWeight, const double* start,
    const double* end, TbDbBlockTableRecord* block)
{
    auto* line = new TbDbLine();
    line->setStartPoint(pointOf(start));
    line->setEndPoint(pointOf(end));
    line->setColorIndex(static_cast<unsigned short>(color));
    line->setLineWeight(weightOf(lineWeight));
    return append(line, block, layer);
}

int MakeDimensions::cmd_dimaddpoint(
    const char* layer, short color, short lineWeight, const double* position, TbDbBlockTableRecord* block)
{
    auto* point = new TbDbPoint();
    point->setPosition(pointOf(position));
    // Follows the same ownership rule as append, but written out because colour and line weight
    // are set here after the point has joined the block.
    if (block == nullptr || block->appendAcDbEntity(point) != Kcad::eOk) {
        delete point;
        return kFailure;
    }
    point->setLayer(layer);
    point->setColorIndex(static_cast<unsigned short>(color));
    point->setLineWeight(weightOf(lineWeight));
    point->close();
    return kSuccess;
}

int MakeDimensions::cmd_dimaddCircle(
    const char* layer, short color, short lineWeight, const double* centre, double radius, TbDbBlockTableRecord* block)
{
    auto* circle = new TbDbCircle();
    circle->setCenter(pointOf(centre));
    circle->setRadius(radius);
    circle->setColorIndex(static_cast<unsigned short>(color));
    circle->setLineWeight(weightOf(lineWeight));
    // By block, so that a circle inside an arrow block follows the linetype of the reference that
    // shows it.
    circle->setLinetype("BYBLOCK");
    return append(circle, block, layer);
}

// Corners go row by row, so the outline runs p1, p2, p4, p3. Passing the same point as p3 and p4
// gives a triangle, as cmd_MakeItemHead does for the filled arrow.
int MakeDimensions::cmd_dimaddsolid(const char* layer, short color, short lineWeight, const double* p1,
    const double* p2, const double* p3, const double* p4, TbDbBlockTableRecord* block)
{
    auto* solid = new TbDbSolid(pointOf(p1), pointOf(p2), pointOf(p3), pointOf(p4));
    solid->setColorIndex(static_cast<unsigned short>(color));
    solid->setLineWeight(weightOf(lineWeight));
    return append(solid, block, layer);
}

// Starts a polyline with its first vertex. When out is given the polyline is returned open and the
// caller must add the remaining vertices and close it; without out it is closed here with one
// vertex.
int MakeDimensions::cmd_dimaddPolyline(const char* layer, short color, short lineWeight, const double* first,
    short closed, double startWidth, double endWidth, TbDbBlockTableRecord* block, TbDbPolyline** out)
{
    // Cleared first, so that out holds null on the failure path and not an old pointer.
    if (out != nullptr)
        *out = nullptr;
    auto* polyline = new TbDbPolyline();
    // Just the lowest bit counts: 1 and 3 close the polyline, 0 and 2 leave it open.
    polyline->setClosed((closed & 1) != 0);
    polyline->addVertexAt(TbGePoint2d(first[0], first[1]), 0.0, startWidth, endWidth);
    polyline->setColorIndex(static_cast<unsigned short>(color));
    polyline->setLineWeight(weightOf(lineWeight));
    polyline->setLinetype("BYBLOCK");
    if (block == nullptr || block->appendAcDbEntity(polyline) != Kcad::eOk) {
        delete polyline;
        return kFailure;
    }
    polyline->setLayer(layer);
    if (out != nullptr)
        *out = polyline;
    else
        polyline->close();
    return kSuccess;
}

// Meant for a polyline that cmd_dimaddPolyline returned and that is still open for writing. It
// stays open afterwards, so several vertices can follow one another; z is ignored.
int MakeDimensions::cmd_dimaddVertex(const double* vertex, double bulge, double startWidth, TbDbPolyline* polyline)
{
    if (polyline == nullptr)
        return kFailure;
    polyline->addVertexAt(TbGePoint2d(vertex[0], vertex[1]), bulge, startWidth, -1.0);
    return kSuccess;
}

// The style can come as an id or as a name, and the id wins: the name is looked up only when the
// id is null. If neither leads to a style, the text keeps the one it was created with.
int MakeDimensions::cmd_dimaddmtext(const char* layer, short color, short lineWeight, const double* location,
    double height, const char* contents, double rotation, double width, const char* styleName, TbDbObjectId styleId,
    short attachment, TbDbBlockTableRecord* block)
{
    TbDbDatabase* db = block != nullptr ? block->database() : nullptr;
    // Checked before the text is created, since the style lookup needs the database of the block
    // and nothing has to be deleted on this way out.
    if (db == nullptr)
        return kFailure;
    auto* text = new TbDbMText();
    text->setLineWeight(weightOf(lineWeight));
    text->setLocation(pointOf(location));
    text->setTextHeight(height);
    text->setContents(contents);
    text->setRotation(rotation);
    text->setWidth(width);
    // An attachment outside the valid values is skipped, so the cast cannot produce a point the
    // text does not know.
    if (TbDbMText::isValidAttachment(attachment))
        text->setAttachment(static_cast<TbDbMText::AttachmentPoint>(attachment));
    if (styleId.isNull() && styleName != nullptr && styleName[0] != '\0') {
        TbDbSymbolTablePointer<TbDbTextStyleTable> styles(db, TbDb::kForRead);
        if (styles.openStatus() == Kcad::eOk)
            styles->getAt(styleName, styleId);
    }
    if (!styleId.isNull())
        text->setTextStyle(styleId);
    // The text belongs to this function until the append succeeds, hence the delete on failure.
    if (block->appendAcDbEntity(text) != Kcad::eOk) {
        delete text;
        return kFailure;
    }
    text->setLayer(layer);
    text->setColorIndex(static_cast<unsigned short>(color));
    text->close();
    return kSuccess;
}

// Finds the block by name in the database that holds the target block. A missing block is a
// kFailure, not created on demand; cmd_MakeItemHead checks with hasBlock before it calls.
int MakeDimensions::cmd_dimaddinsert(const char* layer, short color, short lineWeight, const double* at, double scale,
    double rotation, const char* blockName, TbDbBlockTableRecord* block)
{
    TbDbDatabase* db = block != nullptr ? block->database() : nullptr;
    if (db == nullptr || blockName == nullptr || blockName[0] == '\0')
        return kFailure;
    // The inner scope releases the block table before the reference is built and appended, keeping
    // it open no longer than the lookup.
    TbDbObjectId inserted;
    {
        TbDbSymbolTablePointer<TbDbBlockTable> blocks(db, TbDb::kForRead);
        if (blocks.openStatus() != Kcad::eOk || blocks->getAt(blockName, inserted) != Kcad::eOk)
            return kFailure;
    }
    auto* reference = new TbDbBlockReference();
    reference->setBlockTableRecord(inserted);
    reference->setPosition(pointOf(at));
    // The same factor on the three axes keeps the arrow's proportions and does not mirror it.
    reference->setScaleFactors(TbGeScale3d(scale, scale, scale));
    reference->setRotation(rotation);
    if (block->appendAcDbEntity(reference) != Kcad::eOk) {
        delete reference;
        return kFailure;
    }
    reference->setColorIndex(static_cast<unsigned short>(color));
    reference->setLayer(layer);
    reference->setLineWeight(weightOf(lineWeight));
    reference->close();
    return kSuccess;
}

// A flag of -1 suppresses the arc. The result is kSuccess on every path, also when nothing is
// drawn, so it does not tell whether an arc was added.
int MakeDimensions::cmd_dimaddarc(KvStringA layer, short color, short lineWeight, double* centre, double radius,
    double startAngle, double endAngle, double*, TbDbBlockTableRecord* block, short flag)
{
    // An arc of no radius or at an angle that is not a number draws nothing.
    if (flag == -1 || !(radius > 1e-11) || !std::isfinite(radius) || !std::isfinite(startAngle)
        || !std::isfinite(endAngle))
        return kSuccess;
    // Brings the angle into the range -pi to pi by way of its sine and cosine: 3 * pi / 2, about
    // 4.712, becomes about -1.571, the same direction.
    const auto turned = [](double angle) {
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        return std::fabs(s) > 1e-11 || std::fabs(c) > 1e-11 ? std::atan2(s, c) : angle;
    };
    auto* arc = new TbDbArc();
    arc->setColorIndex(static_cast<unsigned short>(color), true);
    arc->setLineWeight(weightOf(lineWeight), true);
    arc->setCenter(pointOf(centre));
    arc->setRadius(radius);
    arc->setStartAngle(turned(startAngle));
    arc->setEndAngle(turned(endAngle));
    append(arc, block, layer.c_str());
    return kSuccess;
}

// Opens the record of blockId for writing on the first call and keeps it open in blockRecord for
// the drawing that follows, such as drawTextFrame. Later calls reuse it and merely reset the
// origin.
bool MakeDimensions::prepareBlockRecord()
{
    if (blockRecord == nullptr) {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, blockId, TbDb::kForWrite) != Kcad::eOk || object == nullptr)
            return false;
        // The id may lead to an object of another class. It is closed before giving up, or it
        // would stay open for writing; the check also makes the cast below valid.
        if (!object->isKindOf(TbDbBlockTableRecord::desc())) {
            object->close();
            return false;
        }
        blockRecord = static_cast<TbDbBlockTableRecord*>(object);
    }
    blockRecord->setOrigin(TbGePoint3d(0, 0, 0));
    return true;
}

// Expects the corners as top left, top right, bottom left, bottom right. It stops at the first
// side that fails, and sides drawn before that remain in the block.
bool MakeDimensions::cmd_drawbox(short color, short lineWeight, const double corners[4][3], TbDbBlockTableRecord* block)
{
    // Top, left, right and bottom as pairs of corner numbers. The pairs 0-3 and 1-2 are missing
    // because they are the diagonals.
    static const int kSides[4][2] = { { 0, 1 }, { 0, 2 }, { 1, 3 }, { 2, 3 } };
    for (const auto& side : kSides)
        if (cmd_dimaddline(layerName.c_str(), color, lineWeight, corners[side[0]], corners[side[1]], block) != kSuccess)
            return false;
    return true;
}

short MakeDimensions::cmd_getCelweight()
{
    // By layer is the value that stands if GetSysVarInt does not overwrite it.
    int weight = TbDb::kLnWtByLayer;
    GetSysVarInt("CELWEIGHT", weight);
    return static_cast<short>(weight);
}

// Needs prepareBlockRecord to have run, because the frame goes into blockRecord; while that is
// null the first side fails and the result is false. The rotation is in radians.
bool MakeDimensions::drawTextFrame(
    const cmd_dimvars* records, const double* centre, double width, double height, double rotation)
{
    const double halfWidth = width / 2.0;
    const double halfHeight = height / 2.0;
    // This order has to match the side table of cmd_drawbox; a walk around the outline would draw
    // two diagonals.
    const double local[4][2] = { { -halfWidth, halfHeight }, { halfWidth, halfHeight }, { -halfWidth, -halfHeight },
        { halfWidth, -halfHeight } };
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    double corners[4][3];
    // Turns each corner about the centre. For width 4, height 2, centre (10, 10) and a rotation of
    // pi / 2, the top left corner (-2, 1) becomes (-1, -2) and lands on (9, 8).
    for (int i = 0; i < 4; ++i) {
        corners[i][0] = centre[0] + local[i][0] * c - local[i][1] * s;
        corners[i][1] = centre[1] + local[i][0] * s + local[i][1] * c;
        corners[i][2] = centre[2];
    }
    return cmd_drawbox(static_cast<short>(records[DimVar::DIMCLRD].intValue),
        static_cast<short>(records[DimVar::DIMLWD].intValue), corners, blockRecord);
}
