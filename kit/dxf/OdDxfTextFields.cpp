/*
 * Fills text, attribute, shape and tolerance objects from the groups of one DXF record. The entry
 * points cast the entity to its class; a first pass lets OdDxfFieldReader apply the field tables
 * of that class to a range of groups. For texts, attributes and multiline text a second pass over
 * the same range takes further groups, among them those whose meaning depends on their order or
 * position and those that need a lookup. A 101 group bounds each range, so an attribute and the
 * multiline text embedded in it are read apart, the latter by the routine that also serves MTEXT
 * records.
 */
#include "kit/dxf/OdDxfTextFields.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbShape.h"
#include "kit/db/OdDbText.h"
#include "kit/dxf/OdDxfFieldReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"

#include <string>

namespace {

// Tells ReadText which class stands behind its OdDbText pointer. The casts there rely on it
// without a check, so the kind must match the object.
enum class TextKind { kText, kAttributeDefinition, kAttribute };

// The text style a group names; the drawing's "Standard" style when the group is missing or names
// no style.
OdDbObjectId StyleOf(OdDxfReadContext& ctx, const OdDxfGroup* g, const char* entity)
{
    if (g != nullptr) {
        const OdDbObjectId id = ctx.record(OdDxfReadContext::kTextStyleName, *g);
        if (!id.isNull()) {
            return id;
        }
        // The group's text is a view without a terminating zero, hence the std::string copy for
        // the format; at most 64 bytes of it are logged.
        ctx.warn(KvLoss::kStylesReplaced, g->position,
            "%s: text style \"%.64s\" is not in the style table; Standard is taken", entity,
            std::string(g->text).c_str());
    }
    return ctx.record(OdDxfReadContext::kTextStyleName, OdString(L"Standard"));
}

// An index outside 0 to 257 becomes 256: -3 and 300 both give 256, while 257 is kept. The test
// runs before the narrowing cast, which would otherwise turn 65537 into 1.
OdCmColor IndexColor(std::int64_t index)
{
    OdCmColor color;
    color.setColorIndex(static_cast<OdUInt16>(index < 0 || index > 257 ? 256 : index));
    return color;
}

// TEXT, ATTDEF and ATTRIB: the text groups, then the attribute groups. In attributes 73 is the
// field length and 74 the vertical alignment; in texts 73 is the vertical alignment.
void ReadText(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbText* text, TextKind kind)
{
    OdDbAttribute* attribute = kind == TextKind::kAttribute ? static_cast<OdDbAttribute*>(text) : nullptr;
    OdDbAttributeDefinition* definition
        = kind == TextKind::kAttributeDefinition ? static_cast<OdDbAttributeDefinition*>(text) : nullptr;
    const auto& d = f.data();
    std::size_t end = d.size();
    // Groups from the first 101 on belong to the embedded object and reuse the same codes, so
    // every read of the text's own data stops at this index. Without a 101, end stays at the size
    // of the record.
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i].code == 101) {
            end = i;
            break;
        }
    }
    OdDxfFieldReader::read(ctx, f, *text, OdDbText::dxfFields(), 0, end);
    if (kind == TextKind::kText) {
        OdDxfFieldReader::read(ctx, f, *text, OdDbText::dxfVerticalFields(), 0, end);
    } else {
        OdDxfFieldReader::read(ctx, f, *static_cast<OdDbAttributeText*>(text), OdDbAttributeText::dxfFields(), 0, end);
    }
    // The attribute subclass carries two 280 groups in later versions: the version first, the
    // locked position last. A single 280 is the version when it opens the subclass.
    const std::size_t attributeMark
        = f.markerIndex(kind == TextKind::kAttribute ? "AcDbAttribute" : "AcDbAttributeDefinition");
    // The value end means that no 280 was found. With a single 280 both indices are equal, which
    // is how the loop below tells one from several.
    std::size_t first280 = end;
    std::size_t last280 = end;
    for (std::size_t i = 0; i < end; ++i) {
        if (d[i].code == 280) {
            first280 = first280 == end ? i : first280;
            last280 = i;
        }
    }
    const OdDxfGroup* style = nullptr;
    for (std::size_t i = 0; i < end; ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        // Only the last 7 group is remembered; it is looked up after the loop, so that a record
        // without one still gets a style.
        case 7:
            style = &g;
            break;
        case 3:
            if (definition != nullptr) {
                definition->setPrompt(ctx.text(g));
            }
            break;
        case 280: {
            if (kind == TextKind::kText) {
                break;
            }
            OdDbAttributeText* attributeText = static_cast<OdDbAttributeText*>(text);
            // With 280 groups at 12 and 20, the one at 12 is the version and the one at 20 the
            // locked position. A lone 280 is the version only directly after the subclass marker;
            // anywhere else it is the locked position.
            const bool version = first280 != last280 ? i == first280 : i == attributeMark + 1;
            if (version) {
                attributeText->setAttributeVersion(static_cast<OdUInt8>(g.integer));
            } else {
                attributeText->setLockPositionInBlock(g.integer != 0);
            }
            break;
        }
        default:
            break;
        }
    }
    text->setTextStyle(StyleOf(ctx, style, f.name().c_str()));
    // A multiline attribute keeps its text as embedded multiline text after a 101 group.
    if (end < d.size() && kind != TextKind::kText) {
        OdDbMTextPtr mtext = OdDbMText::createObject();
        // Starts one past the 101 group, because readMText stops at the first 101 it meets and
        // would otherwise read nothing.
        OdDxfTextFields::readMText(ctx, f, mtext, end + 1, d.size());
        // Plain texts are excluded above, so exactly one of attribute and definition is set here.
        if (attribute != nullptr) {
            attribute->setMTextAttribute(mtext);
        } else {
            definition->setMTextAttributeDefinition(mtext);
        }
    }
}

} // namespace

// The cast is unchecked here and in the functions below: the caller must hand in an entity of the
// class that the record describes.
void OdDxfTextFields::text(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    ReadText(ctx, f, static_cast<OdDbText*>(entity), TextKind::kText);
}

void OdDxfTextFields::attributeDefinition(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    ReadText(ctx, f, static_cast<OdDbText*>(entity), TextKind::kAttributeDefinition);
}

void OdDxfTextFields::attribute(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    ReadText(ctx, f, static_cast<OdDbText*>(entity), TextKind::kAttribute);
}

void OdDxfTextFields::mtext(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    readMText(ctx, f, static_cast<OdDbMText*>(entity), 0, f.data().size());
}

void OdDxfTextFields::readMText(
    OdDxfReadContext& ctx, const OdDxfFields& f, OdDbMText* mtext, std::size_t begin, std::size_t end)
{
    const auto& d = f.data();
    // The text comes in pieces of 250 bytes (3) and a last piece (1); the bytes are joined before
    // they are decoded, since a piece may end inside a character.
    std::string contents;
    // Kept apart from contents, so that an empty text group still sets empty contents while a
    // record without text groups leaves them alone.
    bool hasText = false;
    const OdDxfGroup* style = nullptr;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGeVector3d direction;
    bool hasDirection = false;
    double rotation = 0.0;
    bool hasRotation = false;
    // Set by the first 75 or 76 group and never cleared; it switches the meaning of 50. In the
    // order 50, 75, 50, 50 the first 50 is the rotation and the other two are column heights.
    bool columns = false;
    OdGeDoubleArray heights;
    OdCmColor background;
    // Makes a 421 colour win over a 63 index in either order: an earlier index is overwritten, a
    // later one is skipped.
    bool trueBackground = false;
    // The data of the text ends at the next embedded object.
    std::size_t stop = begin;
    // A 101 at begin gives an empty range, and the size test guards against an end beyond the
    // data.
    while (stop < end && stop < d.size() && d[stop].code != 101) {
        ++stop;
    }
    OdDxfFieldReader::read(ctx, f, *mtext, OdDbMText::dxfFields(), begin, stop);
    OdDxfFieldReader::read(ctx, f, *mtext, OdDbMText::dxfSpacingFields(), begin, stop);
    for (std::size_t i = begin; i < stop; ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 3:
        case 1:
            contents.append(g.text);
            hasText = true;
            break;
        case 7:
            style = &g;
            break;
        case 210:
            normal = ctx.normal(f, i);
            break;
        case 11:
            direction = f.vector3d(i);
            hasDirection = true;
            break;
        case 50:
            if (columns) {
                heights.append(g.real);
            } else {
                // The reference gives the rotation in radians; the writers of the format, the
                // authoring program among them, write degrees.
                rotation = OdDxfFields::radians(g.real);
                hasRotation = true;
            }
            break;
        case 90:
            mtext->setBackgroundFlags(static_cast<OdInt32>(g.integer));
            break;
        case 63:
            if (!trueBackground) {
                background = IndexColor(g.integer);
            }
            break;
        case 421: {
            const auto rgb = static_cast<OdUInt32>(g.integer);
            // The casts keep the low eight bits of each shift: 0x00FF8000 gives red 255, green 128
            // and blue 0. The top byte is dropped.
            background.setRGB(
                static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            trueBackground = true;
            break;
        }
        case 45:
            mtext->setBackgroundScaleFactor(g.real);
            break;
        case 441: {
            OdCmTransparency transparency;
            transparency.serializeIn(static_cast<OdUInt32>(g.integer));
            mtext->setBackgroundTransparency(transparency);
            break;
        }
        case 75:
            // When no enum value comes back the column type is left as it was, but columns is
            // still set, so the 50 groups that follow count as heights.
            if (const auto value = ctx.enumValue<OdDbMText::ColumnType>(g)) {
                mtext->setColumnType(*value);
            }
            columns = true;
            break;
        case 76:
            mtext->setColumnCount(static_cast<OdInt32>(g.integer));
            columns = true;
            break;
        case 78:
            mtext->setColumnFlowReversed(g.integer != 0);
            break;
        case 79:
            mtext->setColumnAutoHeight(g.integer != 0);
            break;
        case 48:
            mtext->setColumnWidth(g.real);
            break;
        case 49:
            mtext->setColumnGutterWidth(g.real);
            break;
        default:
            break;
        }
    }
    if (hasText) {
        // The decoder ends text at the first zero byte, so one inside any piece also drops the
        // pieces after it.
        mtext->setContents(ctx.decoder().toString(contents));
    }
    // Runs even when no 7 group was seen, since StyleOf turns the null pointer into the Standard
    // style.
    mtext->setTextStyle(StyleOf(ctx, style, f.name().c_str()));
    mtext->setNormal(normal);
    // A direction takes precedence over a rotation wherever the two stand in the record. A
    // zero-length direction counts as absent and lets the rotation through; with neither, the
    // object's own value stays.
    if (hasDirection && !direction.isZeroLength()) {
        mtext->setDirection(direction);
    } else if (hasRotation) {
        mtext->setRotation(rotation);
    }
    // Set in every case: without a 63 or 421 group the object receives a default-constructed
    // colour.
    mtext->setBackgroundFillColor(background);
    // Heights are collected in file order and handed over together; a record without them leaves
    // those of the object untouched.
    if (!heights.isEmpty()) {
        mtext->setColumnHeights(heights);
    }
}

// Here and in tolerance the field table does all the work: there is no second pass, and neither
// StyleOf nor its fallback to Standard comes into play.
void OdDxfTextFields::shape(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbShape*>(entity), OdDbShape::dxfFields());
}

void OdDxfTextFields::tolerance(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity)
{
    OdDxfFieldReader::read(ctx, f, *static_cast<OdDbFcf*>(entity), OdDbFcf::dxfFields());
}
