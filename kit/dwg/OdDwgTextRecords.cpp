// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data as the file stores them. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgTextRecords.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgRecordIo.h"

#include <cmath>
#include <cstring>

namespace {

// --- TEXT, and the text data of ATTRIB and ATTDEF ---------------------------------------------

struct TextRecord {
    // The one z stored for both points: TextRecordOf takes it from the position, and SetText gives
    // it to the position and the alignment point alike.
    double elevation = 0.0;
    OdGePoint2d position; // in object coordinates
    OdGePoint2d alignment;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double thickness = 0.0;
    double oblique = 0.0;
    double rotation = 0.0;
    double height = 0.0;
    // The initial values double as the defaults behind the flag byte: when a flag is set, the
    // reader leaves the field as constructed. The 1.0 here must therefore agree with the test for
    // 0x10 in `fields`, and the zeros of the other flagged fields with theirs.
    double widthFactor = 1.0;
    OdString value;
    OdInt16 generation = 0;
    OdInt16 horizontal = 0;
    OdInt16 vertical = 0;
    // Whether the alignment point counts: either mode other than the default, as stored.
    bool aligned = false;
    OdDbObjectId style;
};

// Runs once per direction with the same statements: a reading Io fills the members, a writing Io
// sends them out. A condition may therefore depend only on values that an earlier line has already
// read, and moving a line changes the stored layout for both directions at once.
template <class Io> void fields(Io& io, TextRecord& r)
{
    // The older layout has no flags: every field is present, defaults included, and the elevation
    // comes first.
    if (!io.since(OdDb::vAC15)) {
        io.bd(r.elevation);
        io.rd2(r.position);
        io.rd2(r.alignment);
        io.normal3(r.normal);
        io.bd(r.thickness);
        io.bd(r.oblique);
        io.bd(r.rotation);
        io.bd(r.height);
        io.bd(r.widthFactor);
        io.tv(r.value);
        io.bs(r.generation);
        io.bs(r.horizontal);
        io.bs(r.vertical);
    } else {
        // From 2000 on: a flag bit for each field at its default, which the field then leaves out.
        unsigned bits = 0;
        // Plain left-aligned text at elevation 0, with no rotation or obliquing, width factor 1
        // and generation 0, gives 0xFF, so only the position, normal, thickness, height and string
        // go out before the style. With horizontal mode 1 and an alignment point of its own, bits
        // 0x40 and 0x02 drop out and the byte is 0xBD.
        bits |= odDwgIsPlainZero(r.elevation) ? 0x01 : 0;
        // Compares bytes, not numbers: 0.0 and -0.0 count as different, so the alignment is left
        // out only when copying the position restores it bit for bit.
        bits |= std::memcmp(&r.alignment, &r.position, sizeof r.position) == 0 ? 0x02 : 0;
        bits |= odDwgIsPlainZero(r.oblique) ? 0x04 : 0;
        bits |= odDwgIsPlainZero(r.rotation) ? 0x08 : 0;
        bits |= r.widthFactor == 1.0 ? 0x10 : 0;
        bits |= r.generation == 0 ? 0x20 : 0;
        bits |= r.horizontal == 0 ? 0x40 : 0;
        bits |= r.vertical == 0 ? 0x80 : 0;
        // On reading, the bits above come from a record still at its defaults and mean nothing;
        // the byte read by the next line replaces them before any test uses it.
        OdUInt8 flags = static_cast<OdUInt8>(bits);
        io.rc(flags);
        if ((flags & 0x01) == 0) {
            io.rd(r.elevation);
        }
        // The position has to come before the alignment, which is coded against it as its default
        // or, with flag 0x02, copied from it.
        io.rd2(r.position);
        if ((flags & 0x02) == 0) {
            io.dd2(r.alignment, r.position);
        } else {
            r.alignment = r.position;
        }
        io.be(r.normal);
        io.bt(r.thickness);
        if ((flags & 0x04) == 0) {
            io.rd(r.oblique);
        }
        if ((flags & 0x08) == 0) {
            io.rd(r.rotation);
        }
        io.rd(r.height);
        if ((flags & 0x10) == 0) {
            io.rd(r.widthFactor);
        }
        io.tv(r.value);
        if ((flags & 0x20) == 0) {
            io.bs(r.generation);
        }
        if ((flags & 0x40) == 0) {
            io.bs(r.horizontal);
        }
        if ((flags & 0x80) == 0) {
            io.bs(r.vertical);
        }
    }
    // Taken before the range checks, so that it rests on the modes as stored, whatever the checks
    // make of them. A stored horizontal mode of 7 still marks the alignment point as one that
    // counts.
    r.aligned = r.horizontal != 0 || r.vertical != 0;
    io.checked(r.horizontal, 0, 5, static_cast<OdInt16>(OdDb::kTextLeft), "text alignment");
    io.checked(r.vertical, 0, 3, static_cast<OdInt16>(OdDb::kTextBase), "text alignment");
    io.ref(kDwgHardPointer, r.style);
}

// Fills the record for writing. `aligned` stays unset here because `fields` derives it from the
// two modes and only SetText, on the reading side, needs it.
TextRecord TextRecordOf(const OdDbText* text)
{
    TextRecord r;
    const OdGePoint3d position = text->ocsPosition();
    // Text with the default alignment gets its position as the alignment point. Both points then
    // match bit for bit, which sets flag 0x02 in files from 2000 on, and older files get a
    // definite value in a field they always store.
    const OdGePoint3d alignment = text->isDefaultAlignment() ? position : text->ocsAlignmentPoint();
    r.elevation = position.z;
    r.position = OdGePoint2d(position.x, position.y);
    r.alignment = OdGePoint2d(alignment.x, alignment.y);
    r.normal = text->normal();
    r.thickness = text->thickness();
    r.oblique = text->oblique();
    r.rotation = text->rotation();
    r.height = text->height();
    r.widthFactor = text->widthFactor();
    r.value = text->textString();
    r.generation = text->generationFlags();
    r.horizontal = static_cast<OdInt16>(text->horizontalMode());
    r.vertical = static_cast<OdInt16>(text->verticalMode());
    r.style = text->textStyle();
    return r;
}

// Moves a record that `fields` has read into the kit object. The normal goes in before the points,
// since they are coordinates in the system that the normal defines.
void SetText(OdDbText* text, const TextRecord& r)
{
    text->setNormal(r.normal);
    text->setOcsPosition(OdGePoint3d(r.position.x, r.position.y, r.elevation));
    text->setThickness(r.thickness);
    text->setOblique(r.oblique);
    text->setRotation(r.rotation);
    text->setHeight(r.height);
    text->setWidthFactor(r.widthFactor);
    text->setTextString(r.value);
    text->setGenerationFlags(r.generation);
    text->setHorizontalMode(static_cast<OdDb::TextHorzMode>(r.horizontal));
    text->setVerticalMode(static_cast<OdDb::TextVertMode>(r.vertical));
    // With both modes at their default, the alignment point is not passed on, even if the file
    // stored one that differs from the position.
    if (r.aligned) {
        text->setOcsAlignmentPoint(OdGePoint3d(r.alignment.x, r.alignment.y, r.elevation));
    }
    text->setTextStyle(r.style);
}

// --- MTEXT ------------------------------------------------------------------------------------

struct MTextRecord {
    OdGePoint3d location;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGeVector3d direction;
    double width = 0.0;
    double height = 0.0; // 2007 and later
    double textHeight = 0.0;
    OdInt16 attachment = static_cast<OdInt16>(OdDbMText::kTopLeft);
    OdInt16 flowDirection = static_cast<OdInt16>(OdDbMText::kLtoR);
    double actualHeight = 0.0;
    double actualWidth = 0.0;
    OdString contents;
    OdDbObjectId style;
    // 2000 and later.
    OdInt16 spacingStyle = static_cast<OdInt16>(OdDb::kAtLeast);
    double spacingFactor = 1.0;
    // 2004 and later: the background, whose fill follows the flags when they ask for it.
    OdInt32 backgroundFlags = 0;
    // Derived in `fields` from the flags and the file version, so that SetMText applies the fill
    // under the same condition that decided whether it was stored.
    bool background = false;
    double backgroundScale = 0.0;
    OdCmColor backgroundColor;
    OdInt32 backgroundTransparency = 0;
    // 2018 and later: the annotative data (the writer always gives them; the kit keeps what the
    // columns need), and the columns when there are any.
    bool annotativeData = true;
    OdInt16 columnType = static_cast<OdInt16>(OdDbMText::kNoColumns);
    // Set in `fields` once the column type is known. It stays false for files before 2018 and when
    // the annotative data are absent, and SetMText then leaves the object's columns alone.
    bool columns = false;
    OdInt32 columnCount = 0;
    double columnWidth = 0.0;
    double gutterWidth = 0.0;
    bool autoHeight = false;
    bool flowReversed = false;
    OdGeDoubleArray heights;
};

// Describes both a standalone MTEXT and the text embedded in a multiline attribute, so a change
// here alters both. The early returns end the record at the point where the file has nothing more
// to give.
template <class Io> void fields(Io& io, MTextRecord& r)
{
    io.bd3(r.location);
    io.normal3(r.normal);
    io.bd3(r.direction);
    io.bd(r.width);
    if (io.since(OdDb::vAC21)) {
        io.bd(r.height);
    }
    io.bd(r.textHeight);
    io.bs(r.attachment);
    // SetMText casts this number to its enumeration without a test of its own, so the range is
    // checked here, as it is for the direction, spacing style and column type.
    io.checked(r.attachment, 1, 9, static_cast<OdInt16>(OdDbMText::kTopLeft), "multiline text attachment");
    io.bs(r.flowDirection);
    io.checked(r.flowDirection, 1, 5, static_cast<OdInt16>(OdDbMText::kLtoR), "multiline text direction");
    io.bd(r.actualHeight);
    io.bd(r.actualWidth);
    io.tv(r.contents);
    io.ref(kDwgHardPointer, r.style);
    if (io.since(OdDb::vAC15)) {
        io.bs(r.spacingStyle);
        io.checked(r.spacingStyle, 1, 2, static_cast<OdInt16>(OdDb::kAtLeast), "line spacing style");
        io.bd(r.spacingFactor);
        // The bit has to be consumed to keep the following fields in step; its value is dropped on
        // reading and written as 0.
        bool unknown = false;
        io.b(unknown);
    }
    if (io.since(OdDb::vAC18)) {
        io.bl(r.backgroundFlags);
        // Bit 1 asks for the fill in every version that has these flags, bit 0x10 only from 2018
        // on. Flags of 0x10 are thus followed by scale, color and transparency in a 2018 file but
        // by nothing in a 2010 one, and flags of 2 by nothing in either.
        r.background = (r.backgroundFlags & 1) != 0 || (io.since(OdDb::vAC32) && (r.backgroundFlags & 0x10) != 0);
        if (r.background) {
            io.bd(r.backgroundScale);
            io.cmc(r.backgroundColor);
            io.bl(r.backgroundTransparency);
        }
    }
    if (!io.since(OdDb::vAC32)) {
        return;
    }
    io.b(r.annotativeData);
    if (!r.annotativeData) {
        return;
    }
    // The version, the default flag, the registered application, then the attachment, direction,
    // location and sizes again.
    OdInt16 dataVersion = 4;
    bool isDefault = false;
    OdUInt64 application = 0;
    // These copies serve both directions: the writer repeats the values given above, while the
    // reader takes the repeats into locals, so the record keeps the first set. The attachment is
    // widened because it is stored here as a long, not as a short.
    OdInt32 attachment = r.attachment;
    OdGeVector3d direction = r.direction;
    OdGePoint3d location = r.location;
    double width = r.width;
    double height = r.height;
    double extentsWidth = r.actualWidth;
    double extentsHeight = r.actualHeight;
    io.bs(dataVersion);
    io.b(isDefault);
    io.h(kDwgHardPointer, application);
    io.bl(attachment);
    io.bd3(direction);
    io.bd3(location);
    io.bd(width);
    io.bd(height);
    io.bd(extentsWidth);
    io.bd(extentsHeight);
    io.bs(r.columnType);
    // Decided by the stored type ahead of its range check: any nonzero type means that the count,
    // sizes and flags below are present and have to be passed.
    r.columns = r.columnType != 0;
    if (!r.columns) {
        return;
    }
    // The count of the column heights when they follow, else of the columns.
    const bool heightsFollow = !r.autoHeight && r.columnType == static_cast<OdInt16>(OdDbMText::kDynamicColumns);
    // For the writer, dynamic columns with manual heights and three entries in `heights` give 3,
    // while other column types give `columnCount`. For the reader this is only a starting value,
    // which the next line replaces.
    OdInt32 count = heightsFollow ? static_cast<OdInt32>(r.heights.size()) : r.columnCount;
    io.bl(count);
    if constexpr (Io::kReading) {
        // Done under `if constexpr` because `io.in` belongs to the reader; the writing
        // instantiation never compiles this line.
        r.columnCount = static_cast<OdInt32>(io.in.count(count, 2)); // the reader bounds it by the data left
    }
    io.checked(r.columnType, 0, 2, static_cast<OdInt16>(OdDbMText::kNoColumns), "column type");
    io.bd(r.columnWidth);
    io.bd(r.gutterWidth);
    io.b(r.autoHeight);
    io.b(r.flowReversed);
    // The condition is spelled out again instead of reusing `heightsFollow`: on reading, that was
    // computed before `autoHeight` had been read, when it still held its default of false. Reusing
    // it would make the reader expect heights after columns of automatic height.
    if (!r.autoHeight && r.columnType == static_cast<OdInt16>(OdDbMText::kDynamicColumns)) {
        io.resize(r.heights, static_cast<OdUInt32>(r.columnCount));
        for (double& h : r.heights) {
            io.bd(h);
        }
    }
}

// Copies everything, whatever the target version; `fields` picks what that version stores.
// `background` and `columns` are left at their defaults because `fields` sets each before testing
// it.
MTextRecord MTextRecordOf(const OdDbMText* mtext)
{
    MTextRecord r;
    r.location = mtext->location();
    r.normal = mtext->normal();
    r.direction = mtext->direction();
    r.width = mtext->width();
    r.height = mtext->height();
    r.textHeight = mtext->textHeight();
    r.attachment = static_cast<OdInt16>(mtext->attachment());
    r.flowDirection = static_cast<OdInt16>(mtext->flowDirection());
    r.actualHeight = mtext->actualHeight();
    r.actualWidth = mtext->actualWidth();
    r.contents = mtext->contents();
    r.style = mtext->textStyle();
    r.spacingStyle = static_cast<OdInt16>(mtext->lineSpacingStyle());
    r.spacingFactor = mtext->lineSpacingFactor();
    r.backgroundFlags = mtext->backgroundFlags();
    r.backgroundScale = mtext->backgroundScaleFactor();
    r.backgroundColor = mtext->backgroundFillColor();
    // Stored as the packed 32-bit form; SetMText unpacks it with the matching serializeIn.
    r.backgroundTransparency = static_cast<OdInt32>(mtext->backgroundTransparency().serializeOut());
    r.columnType = static_cast<OdInt16>(mtext->columnType());
    r.columnCount = mtext->columnCount();
    r.columnWidth = mtext->columnWidth();
    r.gutterWidth = mtext->columnGutterWidth();
    r.autoHeight = mtext->columnAutoHeight();
    r.flowReversed = mtext->columnFlowReversed();
    r.heights = mtext->columnHeights();
    return r;
}

// Applies a record to a text object. The version tests repeat those of `fields`, so that a
// property the file's version does not store keeps the object's own value instead of taking the
// record's default. A field added to `fields` under a version test needs the same test here.
void SetMText(OdDwgObjectIn& in, OdDbMText* mtext, const MTextRecord& r)
{
    const OdDb::DwgVersion v = in.version();
    mtext->setNormal(r.normal);
    mtext->setLocation(r.location);
    mtext->setDirection(r.direction);
    mtext->setWidth(r.width);
    if (v >= OdDb::vAC21) {
        mtext->setHeight(r.height);
    }
    mtext->setTextHeight(r.textHeight);
    mtext->setAttachment(static_cast<OdDbMText::AttachmentPoint>(r.attachment));
    mtext->setFlowDirection(static_cast<OdDbMText::FlowDirection>(r.flowDirection));
    mtext->setActualHeight(r.actualHeight);
    mtext->setActualWidth(r.actualWidth);
    mtext->setContents(r.contents);
    mtext->setTextStyle(r.style);
    if (v >= OdDb::vAC15) {
        mtext->setLineSpacingStyle(static_cast<OdDb::LineSpacingStyle>(r.spacingStyle));
        mtext->setLineSpacingFactor(r.spacingFactor);
    }
    if (v >= OdDb::vAC18) {
        mtext->setBackgroundFlags(r.backgroundFlags);
        // Without a stored fill, only the flags are set; the scale, color and transparency in the
        // record are then mere defaults.
        if (r.background) {
            mtext->setBackgroundScaleFactor(r.backgroundScale);
            mtext->setBackgroundFillColor(r.backgroundColor);
            OdCmTransparency transparency;
            transparency.serializeIn(static_cast<OdUInt32>(r.backgroundTransparency));
            mtext->setBackgroundTransparency(transparency);
        }
    }
    if (v >= OdDb::vAC32 && r.annotativeData && r.columns) {
        mtext->setColumnType(static_cast<OdDbMText::ColumnType>(r.columnType));
        mtext->setColumnCount(r.columnCount);
        mtext->setColumnWidth(r.columnWidth);
        mtext->setColumnGutterWidth(r.gutterWidth);
        mtext->setColumnAutoHeight(r.autoHeight);
        mtext->setColumnFlowReversed(r.flowReversed);
        // The heights are handed over only in the case in which `fields` reads them.
        if (!r.autoHeight && r.columnType == static_cast<OdInt16>(OdDbMText::kDynamicColumns)) {
            mtext->setColumnHeights(r.heights);
        }
    }
}

// --- ATTRIB and ATTDEF ------------------------------------------------------------------------

// The common data of an entity a multiline attribute of 2018 and later embeds before the fields of
// its multiline text, with the references they name in the handle stream. The embedded text is the
// attribute's and takes its properties: the reader passes over what they give, the writer gives an
// entity on the attribute's layer with every property by layer.
struct EmbeddedEntityRecord {
    unsigned entityMode = 0; // the owner follows
    OdUInt32 reactors = 0;
    bool noXDictionary = true;
    bool dataStore = false;
    OdDwgColor color; // by layer
    double linetypeScale = 1.0;
    // In this field, as in the plot style and material flags, the value 3 means that a handle
    // follows in the handle stream. The writer leaves all three at 0 and so gives none.
    unsigned linetypeFlags = 0;
    unsigned plotStyleFlags = 0;
    unsigned materialFlags = 0;
    OdUInt8 shadowFlags = 0;
    bool visualStyles[3] = { false, false, false };
    OdInt16 invisible = 0;
    OdUInt8 lineWeight = 0;
    OdUInt64 owner = 0;
    OdUInt64 layer = 0;
};

// The data come first and then the handles they announce. Each announced handle must be taken,
// even though its value is not used: the multiline text's style is the next reference read from
// the same stream, and one handle too few or too many would shift it.
template <class Io> void fields(Io& io, EmbeddedEntityRecord& r)
{
    io.bb(r.entityMode);
    io.blRefCount(r.reactors);
    io.b(r.noXDictionary);
    io.b(r.dataStore);
    io.enc(r.color);
    io.bd(r.linetypeScale);
    io.bb(r.linetypeFlags);
    io.bb(r.plotStyleFlags);
    io.bb(r.materialFlags);
    io.rc(r.shadowFlags);
    for (bool& present : r.visualStyles) {
        io.b(present);
    }
    io.bs(r.invisible);
    io.rc(r.lineWeight);
    io.h(kDwgSoftPointer, r.owner);
    // Takes each handle that the reader has no use for; one variable is enough because the values
    // are never looked at.
    OdUInt64 passedOver = 0;
    for (OdUInt32 i = 0; i < r.reactors; ++i) {
        io.h(kDwgSoftPointer, passedOver);
    }
    if (!r.noXDictionary) {
        io.h(kDwgHardOwner, passedOver);
    }
    if (r.color.hasBookReference) {
        io.h(kDwgHardPointer, passedOver);
    }
    io.h(kDwgHardPointer, r.layer);
    if (r.linetypeFlags == 3) {
        io.h(kDwgHardPointer, passedOver);
    }
    // The material's handle comes before the plot style's, although their flags are stored the
    // other way round.
    if (r.materialFlags == 3) {
        io.h(kDwgHardPointer, passedOver);
    }
    if (r.plotStyleFlags == 3) {
        io.h(kDwgHardPointer, passedOver);
    }
    // One handle for each of the three bits that was set, in the order of the bits.
    for (const bool present : r.visualStyles) {
        if (present) {
            io.h(kDwgHardPointer, passedOver);
        }
    }
}

// The fields of ATTRIB and ATTDEF after their text data.
struct AttributeRecord {
    TextRecord text;
    OdUInt8 version = 0; // 2010 and later
    // 2018 and later: 1 a single-line attribute, 2 a multiline attribute, 4 a multiline definition,
    // whose multiline text follows (without annotation scale when written).
    OdUInt8 kind = 1;
    bool multiline = false; // the writer's: whether the attribute has a multiline text
    EmbeddedEntityRecord embedded;
    MTextRecord mtext;
    OdString tag;
    OdInt16 fieldLength = 0;
    OdUInt8 flags = 0;
    bool lockPosition = false; // 2007 and later
    // ATTDEF only.
    OdUInt8 definitionVersion = 0; // 2010 and later
    OdString prompt;
};

// The caller chooses the layout: `definition` adds the ATTDEF fields at the end, and everything
// before them is shared with ATTRIB. The nested calls run the other descriptions in place, on the
// same streams.
template <class Io> void fields(Io& io, AttributeRecord& r, bool definition)
{
    fields(io, r.text);
    if (io.since(OdDb::vAC24)) {
        io.rc(r.version);
    }
    if (io.since(OdDb::vAC32)) {
        io.rc(r.kind);
        // The layout depends on the kind alone, not on `definition`: either value brings the
        // embedded entity data and then the full multiline text, ahead of the tag.
        if (r.kind == 2 || r.kind == 4) {
            fields(io, r.embedded);
            fields(io, r.mtext);
            // The annotation scale of the embedded text: its size in bytes, the bytes, its
            // application and a short.
            const OdUInt32 annotative = io.bsCount(0, 8, "annotation scale data");
            if (annotative > 0) {
                OdUInt8 byte = 0;
                for (OdUInt32 i = 0; i < annotative; ++i) {
                    io.rc(byte);
                }
                OdUInt64 application = 0;
                io.h(kDwgHardPointer, application);
                OdInt16 value = 0;
                io.bs(value);
            }
        } else if (r.kind != 1) {
            if constexpr (Io::kReading) {
                // What follows an unknown kind cannot be told, so the tag and the fields after it
                // could not be located.
                io.in.data.fail("an attribute of an unknown kind"); // the writer gives 1, 2 or 4
            }
        }
    } else if constexpr (!Io::kReading) {
        // Before 2018 this layout has no place for the embedded text. The attribute goes out with
        // its ordinary text data only, and the write plan is told of the change.
        if (r.multiline) {
            io.out.ctx().plan().noteChanged(OdDbWritePlan::kMultilineAttributesAsSingleLine); // the writer's note
        }
    }
    io.tv(r.tag);
    io.bs(r.fieldLength);
    io.rc(r.flags);
    if (io.since(OdDb::vAC21)) {
        io.b(r.lockPosition);
    }
    if (definition) {
        if (io.since(OdDb::vAC24)) {
            io.rc(r.definitionVersion);
        }
        io.tv(r.prompt);
    }
}

// Reads the whole record first and then applies it to the attribute. The record is returned
// because the prompt belongs to definitions only, and this function handles the base class;
// readAttributeDefinition sets it from the result.
AttributeRecord ReadAttributeRecord(OdDwgObjectIn& in, OdDbAttributeText* attribute, bool definition)
{
    AttributeRecord r = odDwgReadRecord<AttributeRecord>(in, definition);
    SetText(attribute, r.text);
    if (in.version() >= OdDb::vAC24) {
        attribute->setAttributeVersion(r.version);
    }
    // The kind is 1 unless a 2018 or later file says otherwise, so no text object is made for
    // single-line attributes.
    if (in.version() >= OdDb::vAC32 && (r.kind == 2 || r.kind == 4)) {
        OdDbMTextPtr mtext = OdDbMText::createObject();
        SetMText(in, mtext.get(), r.mtext);
        // The text data of a multiline attribute hold no text: its text is the multiline text's,
        // as DXF files give it.
        if (attribute->textString().isEmpty()) {
            attribute->setTextString(mtext->contents());
        }
        // The object's class decides which setter receives the text, not whether the kind was 2 or
        // 4.
        if (OdDbAttribute* reference = OdDbAttribute::cast(attribute).get()) {
            reference->setMTextAttribute(mtext);
        } else if (OdDbAttributeDefinition* def = OdDbAttributeDefinition::cast(attribute).get()) {
            def->setMTextAttributeDefinition(mtext);
        }
    }
    attribute->setTag(r.tag);
    // The file's field is a signed short while the kit's length is unsigned. A length of 40000
    // sits in the record as -25536, and this cast turns it back into 40000.
    attribute->setFieldLength(static_cast<OdUInt16>(r.fieldLength));
    attribute->setAttributeFlags(r.flags);
    if (in.version() >= OdDb::vAC21) {
        attribute->setLockPositionInBlock(r.lockPosition);
    }
    return r;
}

// Shared by both writers. A null `mtext` means a single-line attribute, for which the kind stays 1
// and `multilineKind` is ignored. A null `prompt` means an ATTRIB; any other pointer selects the
// ATTDEF layout.
void WriteAttributeRecord(OdDwgObjectOut& out, const OdDbAttributeText* attribute, const OdDbMTextPtr& mtext,
    OdUInt8 multilineKind, const OdString* prompt)
{
    AttributeRecord r;
    r.text = TextRecordOf(attribute);
    r.version = attribute->attributeVersion();
    // Set for every target version, since files before 2018 need it in `fields` to report the text
    // as reduced to a single line.
    r.multiline = !mtext.isNull();
    if (r.multiline) {
        r.kind = multilineKind;
        // The file holds a line weight as an index, so the by-layer value has to be converted. The
        // remaining members of the embedded entity keep the defaults of the record, with no
        // reactors and no extension dictionary.
        r.embedded.lineWeight = static_cast<OdUInt8>(odDwgLineWeightIndex(OdDb::kLnWtByLayer));
        r.embedded.layer = out.ctx().handleOf(attribute->layerId());
        r.mtext = MTextRecordOf(mtext.get());
    }
    r.tag = attribute->tag();
    r.fieldLength = static_cast<OdInt16>(attribute->fieldLength());
    r.flags = attribute->attributeFlags();
    r.lockPosition = attribute->lockPositionInBlock();
    if (prompt != nullptr) {
        r.prompt = *prompt;
    }
    odDwgWriteRecord(out, r, prompt != nullptr);
}

// --- TOLERANCE --------------------------------------------------------------------------------

struct ToleranceRecord {
    OdInt16 unknown = 0; // files before 2000, with the text height and gap
    double textHeight = 0.0;
    double dimgap = 0.0;
    OdGePoint3d location;
    OdGeVector3d direction;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdString text;
    OdDbObjectId style;
};

// The three leading fields exist only before 2000; from the location on, the layout is the same
// for all versions.
template <class Io> void fields(Io& io, ToleranceRecord& r)
{
    if (!io.since(OdDb::vAC15)) {
        io.bs(r.unknown);
        io.bd(r.textHeight);
        io.bd(r.dimgap);
    }
    io.bd3(r.location);
    io.bd3(r.direction);
    io.normal3(r.normal);
    io.tv(r.text);
    io.ref(kDwgHardPointer, r.style);
}

} // namespace

namespace OdDwgTextRecords {

// The cast is unchecked here and in the functions below, so the caller must pass an object of the
// class that the function is named for.
void readText(OdDwgObjectIn& in, OdDbObject* object)
{
    TextRecord r = odDwgReadRecord<TextRecord>(in);
    SetText(static_cast<OdDbText*>(object), r);
}

void writeText(OdDwgObjectOut& out, const OdDbObject* object)
{
    // Not const, because `fields` takes the record by mutable reference for both directions and
    // also sets members such as `aligned` while writing.
    TextRecord r = TextRecordOf(static_cast<const OdDbText*>(object));
    odDwgWriteRecord(out, r);
}

void readAttribute(OdDwgObjectIn& in, OdDbObject* object)
{
    // The returned record is dropped: an ATTRIB has no prompt, and the rest has already been
    // applied.
    ReadAttributeRecord(in, static_cast<OdDbAttribute*>(object), false);
}

void writeAttribute(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbAttribute* attribute = static_cast<const OdDbAttribute*>(object);
    WriteAttributeRecord(out, attribute, attribute->getMTextAttribute(), 2, nullptr);
}

void readAttributeDefinition(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbAttributeDefinition* definition = static_cast<OdDbAttributeDefinition*>(object);
    const AttributeRecord r = ReadAttributeRecord(in, definition, true);
    definition->setPrompt(r.prompt);
}

void writeAttributeDefinition(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbAttributeDefinition* definition = static_cast<const OdDbAttributeDefinition*>(object);
    // Kept in a local so that its address stays valid through the call. Even an empty prompt gives
    // a non-null pointer, so the record is still written as a definition.
    const OdString prompt = definition->prompt();
    WriteAttributeRecord(out, definition, definition->getMTextAttributeDefinition(), 4, &prompt);
}

void readMText(OdDwgObjectIn& in, OdDbObject* object)
{
    MTextRecord r = odDwgReadRecord<MTextRecord>(in);
    SetMText(in, static_cast<OdDbMText*>(object), r);
}

void writeMText(OdDwgObjectOut& out, const OdDbObject* object)
{
    MTextRecord r = MTextRecordOf(static_cast<const OdDbMText*>(object));
    odDwgWriteRecord(out, r);
}

void readTolerance(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbFcf* fcf = static_cast<OdDbFcf*>(object);
    ToleranceRecord r = odDwgReadRecord<ToleranceRecord>(in);
    // Later files do not store these two sizes; the record's zeros would otherwise overwrite the
    // object's own values.
    if (in.version() <= OdDb::vAC14) {
        fcf->setTextHeight(r.textHeight);
        fcf->setDimgap(r.dimgap);
    }
    fcf->setLocation(r.location);
    fcf->setDirection(r.direction);
    fcf->setNormal(r.normal);
    fcf->setText(r.text);
    fcf->setDimensionStyle(r.style);
}

void writeTolerance(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbFcf* fcf = static_cast<const OdDbFcf*>(object);
    // The values are matched to members by position, so they must follow the declaration order of
    // ToleranceRecord. Swapping the text height with the gap, or the direction with the normal,
    // would still compile.
    ToleranceRecord r { 0, fcf->textHeight(), fcf->dimgap(), fcf->location(), fcf->direction(), fcf->normal(),
        fcf->text(), fcf->dimensionStyle() };
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgTextRecords
