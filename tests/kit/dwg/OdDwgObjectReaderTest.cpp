// The object reader on records made by hand from the format's description, one per fault found on
// real drawings: block references without attributes (2004 and later), with attributes, with an
// extension dictionary (dynamic blocks), in the 2004, 2007 and 2010 forms; tables; layers of R13;
// linetypes with text and shape elements; book colours; external reference blocks; multiline caps.
#include "DxfReadSupport.h"

#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbTable.h"
#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgFileWriterR15.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectReader.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdAnsiString.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// One object record: its streams as the format lays them out.
struct Record {
    Record(OdDb::DwgVersion v, int recordType, OdUInt64 recordHandle)
        : version(v)
        , type(recordType)
        , handle(recordHandle)
        , data(v)
        , strings(v)
        , handles(v)
    {
    }
    OdDb::DwgVersion version;
    int type;
    OdUInt64 handle;
    OdDwgBitWriter data;
    OdDwgBitWriter strings;
    OdDwgBitWriter handles;
    // R13 and R14: where in the data the size of the data goes (after the extended data).
    std::uint64_t sizeAt = 0;
};

// A text in the version's stream: bytes before 2007, UTF-16 in the string stream from 2007 on.
void Text(Record& r, const std::string& text)
{
    if (r.version >= OdDb::vAC21) {
        r.strings.tu(std::u16string(text.begin(), text.end()));
    } else {
        r.data.t8(text);
    }
}

// The record as the object data holds it: its size, the size of its references (2010 and later),
// the type, the size of its data (2000 to 2007), the data with the texts (2007 and later: the texts,
// their size and the flag saying there are some), the references, the check value.
std::vector<std::uint8_t> Frame(const Record& r)
{
    const OdDb::DwgVersion v = r.version;
    OdDwgBitWriter body(v);
    body.ot(r.type);
    OdDwgBitWriter data(v);
    data.appendBits(r.data);
    if (v >= OdDb::vAC21) {
        const std::uint64_t texts = r.strings.position();
        if (texts != 0) {
            data.appendBits(r.strings);
            data.rs(static_cast<OdInt16>(texts));
        }
        data.b(texts != 0);
    }
    if (v <= OdDb::vAC14) {
        // The size of the data counts from the type on and sits inside the data.
        const std::uint64_t end = body.position() + data.position() + 32;
        OdDwgBitWriter before(v);
        OdDwgBitWriter after(v);
        for (std::uint64_t i = 0; i < data.position(); ++i) {
            const bool bit = (data.bytes()[i / 8] >> (7 - i % 8)) & 1;
            (i < r.sizeAt ? before : after).b(bit);
        }
        body.appendBits(before);
        body.rl(static_cast<OdInt32>(end));
        body.appendBits(after);
    } else if (v < OdDb::vAC24) {
        body.rl(static_cast<OdInt32>(body.position() + 32 + data.position()));
        body.appendBits(data);
    } else {
        body.appendBits(data);
    }
    const std::uint64_t dataEnd = body.position();
    body.appendBits(r.handles);
    OdDwgBitWriter out(v);
    out.ms(static_cast<OdUInt32>(body.byteSize()));
    if (v >= OdDb::vAC24) {
        out.umc(body.byteSize() * 8 - dataEnd);
    }
    out.alignToByte();
    out.bytes(body.bytes().data(), body.byteSize());
    std::vector<std::uint8_t> bytes = out.take();
    const std::uint16_t crc = odDwgCrc16(bytes.data(), bytes.size(), 0xC0C1);
    bytes.push_back(static_cast<std::uint8_t>(crc));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// The common data of an object (a table record): handle, no extended data, no reactors, its
// owner; before 2004 an extension dictionary reference, null.
void ObjectCommon(Record& r, OdUInt64 owner)
{
    r.data.h(0, r.handle);
    r.data.bs(0);
    r.sizeAt = r.data.position();
    r.data.bl(0);
    if (r.version >= OdDb::vAC18) {
        r.data.b(true); // no extension dictionary
    }
    if (r.version >= OdDb::vAC27) {
        r.data.b(false);
    }
    r.handles.h(4, owner);
    if (r.version < OdDb::vAC18) {
        r.handles.h(3, 0);
    }
}

// The common data of an entity of model space, 2004 and later: handle, no extended data or
// graphics, the extension dictionary when given, the colour (ENC flags and index, then a true
// colour), ByLayer linetype, plot style and material, visible, ByLayer weight; among the
// references the dictionary, the book colour object when the flags name one, and the layer. With
// an owner the entity is of that block instead, which its references name first.
void EntityCommon(
    Record& r, OdUInt64 layer, OdUInt64 xdict = 0, unsigned colorFlags = 7, OdUInt64 book = 0, OdUInt64 owner = 0)
{
    const OdDb::DwgVersion v = r.version;
    r.data.h(0, r.handle);
    r.data.bs(0);
    r.data.b(false);
    r.data.bb(owner != 0 ? 0 : 2);
    if (owner != 0) {
        r.handles.h(4, owner);
    }
    r.data.bl(0);
    r.data.b(xdict == 0);
    if (v >= OdDb::vAC27) {
        r.data.b(false);
    }
    r.data.bs(static_cast<OdInt16>(colorFlags));
    if ((colorFlags & 0xC000) == 0x8000) {
        r.data.bl(static_cast<OdInt32>(0xC2112233));
    }
    r.data.bd(1.0);
    r.data.bb(0);
    r.data.bb(0);
    if (v >= OdDb::vAC21) {
        r.data.bb(0);
        r.data.rc(0);
    }
    if (v >= OdDb::vAC24) {
        r.data.b(false);
        r.data.b(false);
        r.data.b(false);
    }
    r.data.bs(0);
    r.data.rc(29);
    if (xdict != 0) {
        r.handles.h(3, xdict);
    }
    if (book != 0) {
        r.handles.h(5, book);
    }
    r.handles.h(5, layer);
}

// The common data of an entity of a block in an R13 to 2000 file: its owner and its neighbours in
// the block, stored as references (next given) or left to the handles before and after its own.
void EntityCommonR15(Record& r, OdUInt64 owner, OdUInt64 layer, OdUInt64 next = 0)
{
    r.data.h(0, r.handle);
    r.data.bs(0);
    r.data.b(false); // no graphics
    r.data.bb(0);
    r.data.bl(0);
    r.data.b(next == 0); // no links: the neighbours are the handles around its own
    r.data.bs(7);
    r.data.bd(1.0);
    r.data.bb(0);
    r.data.bb(0);
    r.data.bs(0);
    r.data.rc(29);
    r.handles.h(4, owner);
    r.handles.h(3, 0); // no extension dictionary
    if (next != 0) {
        r.handles.h(4, r.handle - 1);
        r.handles.h(4, next);
    }
    r.handles.h(5, layer);
}

void CircleFields(Record& r)
{
    r.data.bd3(OdGePoint3d(1, 2, 0));
    r.data.bd(0.5);
    r.data.bt(0.0);
    r.data.be(OdGeVector3d::kZAxis);
}

// A block record, not an external reference: from 2004 on with the list of its entities, before
// with its first and last entity.
void BlockHeader(Record& r, const std::string& name, const std::vector<OdUInt64>& listed, OdUInt64 first = 0,
    OdUInt64 last = 0)
{
    const OdDb::DwgVersion v = r.version;
    ObjectCommon(r, 0x1);
    r.data.t8(name);
    r.data.b(false);
    r.data.bs(0);
    r.data.b(false);
    r.data.b(false); // anonymous
    r.data.b(false); // attribute definitions
    r.data.b(false); // external reference
    r.data.b(false); // overlay
    r.data.b(false); // unloaded
    if (v >= OdDb::vAC18) {
        r.data.bl(static_cast<OdInt32>(listed.size()));
    }
    r.data.bd3(OdGePoint3d(0, 0, 0));
    r.data.t8("");
    r.data.rc(0); // no inserts
    r.data.t8("");
    r.data.bl(0); // no preview
    r.handles.h(5, 0); // null
    r.handles.h(3, 0); // no BLOCK
    if (v >= OdDb::vAC18) {
        for (OdUInt64 h : listed) {
            r.handles.h(4, h);
        }
    } else {
        r.handles.h(4, first);
        r.handles.h(4, last);
    }
    r.handles.h(3, 0); // no ENDBLK
    r.handles.h(5, 0); // layout
}

// What a read of the records gives: the database, the log and the handles references named that
// no record of the file has.
struct Read {
    OdDbDatabasePtr db;
    std::vector<std::string> lines;
    std::set<OdUInt64> dropped;
    bool skipped = false;
};

// The records read as a file of the version holding them; `classes` are the file's classes (DXF
// name, entity or not), of types 500 on.
Read ReadRecords(OdDb::DwgVersion version, const std::vector<const Record*>& records,
    const std::vector<std::pair<std::string, bool>>& classes = {})
{
    static OdStaticRxObject<dxftest::LogServices> services;
    services.lines.clear();
    Read read;
    read.db = OdDbDatabase::createObject();
    read.db->setAppServices(&services);
    read.db->setDatabaseLoading(true);
    std::vector<std::uint8_t> objects;
    std::vector<std::pair<OdUInt64, OdUInt64>> map;
    for (const Record* r : records) {
        map.emplace_back(r->handle, objects.size());
        const std::vector<std::uint8_t> bytes = Frame(*r);
        objects.insert(objects.end(), bytes.begin(), bytes.end());
    }
    const std::vector<std::uint8_t> handles = odDwgWriteObjectMap(map);
    OdDwgFile file;
    file.version = version;
    file.objects = { objects.data(), objects.size(), 0 };
    file.handles = { handles.data(), handles.size(), 0 };
    OdDwgReadContext ctx(*read.db);
    ctx.setVersion(version);
    for (const auto& [name, entity] : classes) {
        OdDwgReadContext::ClassInfo info;
        info.dxfNameAscii = name;
        info.dxfName = OdString(name.c_str(), CP_ASCII);
        info.isEntity = entity;
        ctx.classes().push_back(info);
    }
    OdDwgHeaderReader header;
    OdDwgObjectReader reader(ctx, file, header);
    reader.read();
    ctx.runDeferred();
    read.db->setDatabaseLoading(false);
    read.lines = services.lines;
    for (const std::string& line : read.lines) {
        read.skipped = read.skipped || line.find("skipped") != std::string::npos;
        const std::size_t at = line.find("refers to handle ");
        if (at != std::string::npos) {
            read.dropped.insert(std::stoull(line.substr(at + 17), nullptr, 16));
        }
    }
    return read;
}

template <class T> OdSmartPtr<T> Object(const Read& read, OdUInt64 handle)
{
    return T::cast(read.db->getOdDbObjectId(OdDbHandle(handle)).openObject().get());
}

std::vector<OdUInt64> EntitiesOf(const Read& read, OdUInt64 block)
{
    std::vector<OdUInt64> out;
    OdDbBlockTableRecordPtr record = Object<OdDbBlockTableRecord>(read, block);
    if (record.isNull()) {
        return out;
    }
    for (OdDbObjectIteratorPtr it = record->newIterator(true, true, false); !it->done(); it->step(true, true)) {
        out.push_back(it->objectId().getHandle().value());
    }
    return out;
}

std::string Lines(const Read& read)
{
    std::ostringstream s;
    for (const std::string& line : read.lines) {
        s << line << "\n";
    }
    return s.str();
}

// The fields of a block reference after the common entity data: position, scale (all one), rotation,
// normal, the attributes flag and, when it is set and from 2004 on, the count of attributes; among
// the references the block, then the attributes and their end.
void InsertFields(Record& r, OdUInt64 block, const std::vector<OdUInt64>& attributes, OdUInt64 seqend)
{
    r.data.bd3(OdGePoint3d(1, 2, 3));
    r.data.bb(3);
    r.data.bd(0.5);
    r.data.bd3(OdGePoint3d(0, 0, 1));
    r.data.b(!attributes.empty());
    if (!attributes.empty()) {
        r.data.bl(static_cast<OdInt32>(attributes.size()));
    }
    r.handles.h(5, block);
    for (OdUInt64 h : attributes) {
        r.handles.h(3, h);
    }
    if (!attributes.empty()) {
        r.handles.h(3, seqend);
    }
}

} // namespace

// A block reference of each form, in each of the versions whose objects differ: read with its
// geometry, every reference in its place (the file holds only the reference itself, so each names
// a missing object: the block, the layer, the attributes, their end, the dictionary).
TEST(OdDwgObjectReader, BlockReferencesOfEveryFormRead)
{
    struct Form {
        const char* name;
        std::vector<OdUInt64> attributes;
        OdUInt64 xdict;
    };
    const Form forms[] = {
        { "plain", {}, 0 },
        { "with attributes", { 0x51, 0x52 }, 0 },
        { "of a dynamic block (extension dictionary)", {}, 0x60 },
    };
    for (const OdDb::DwgVersion v : { OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC27 }) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::to_string(v) + " " + form.name);
            Record insert(v, 7, 0x40);
            EntityCommon(insert, 0x10, form.xdict);
            InsertFields(insert, 0x20, form.attributes, 0x53);
            const Read read = ReadRecords(v, { &insert });
            EXPECT_FALSE(read.skipped) << Lines(read);
            OdDbBlockReferencePtr ref = Object<OdDbBlockReference>(read, 0x40);
            ASSERT_FALSE(ref.isNull());
            EXPECT_EQ(ref->position(), OdGePoint3d(1, 2, 3));
            EXPECT_EQ(ref->rotation(), 0.5);
            std::set<OdUInt64> expected = { 0x10, 0x20 };
            expected.insert(form.attributes.begin(), form.attributes.end());
            if (!form.attributes.empty()) {
                expected.insert(0x53);
            }
            if (form.xdict != 0) {
                expected.insert(form.xdict);
            }
            EXPECT_EQ(read.dropped, expected) << Lines(read);
        }
    }
}

// A table is a block reference first: without attributes no count of them follows.
TEST(OdDwgObjectReader, TablesReadTheirBlockReferencePart)
{
    Record table(OdDb::vAC18, 500, 0x40);
    EntityCommon(table, 0x10);
    InsertFields(table, 0x20, {}, 0);
    table.data.bs(123); // the table's own data, kept as read
    const Read read = ReadRecords(OdDb::vAC18, { &table }, { { "ACAD_TABLE", true } });
    EXPECT_FALSE(read.skipped) << Lines(read);
    OdDbTablePtr t = Object<OdDbTable>(read, 0x40);
    ASSERT_FALSE(t.isNull());
    EXPECT_EQ(t->position(), OdGePoint3d(1, 2, 3));
}

// The layer bit of R13 and R14 files is set when the layer is off.
TEST(OdDwgObjectReader, LayersOfR13AreOnOrOffByTheirBit)
{
    std::vector<Record> layers;
    for (const bool off : { false, true }) {
        Record& r = layers.emplace_back(OdDb::vAC12, 51, off ? 0x31 : 0x30);
        ObjectCommon(r, 0x2);
        r.data.t8(off ? "OFF" : "ON");
        r.data.b(false); // referenced
        r.data.bs(0); // external reference index
        r.data.b(false); // depends on an external reference
        r.data.b(false); // frozen
        r.data.b(off);
        r.data.b(false); // frozen in new viewports
        r.data.b(false); // locked
        r.data.bs(7); // colour
        r.handles.h(5, 0); // external reference block
        r.handles.h(5, 0x15); // linetype
    }
    const Read read = ReadRecords(OdDb::vAC12, { &layers[0], &layers[1] });
    EXPECT_FALSE(read.skipped) << Lines(read);
    OdDbLayerTableRecordPtr on = Object<OdDbLayerTableRecord>(read, 0x30);
    OdDbLayerTableRecordPtr off = Object<OdDbLayerTableRecord>(read, 0x31);
    ASSERT_FALSE(on.isNull());
    ASSERT_FALSE(off.isNull());
    EXPECT_FALSE(on->isOff());
    EXPECT_TRUE(off->isOff());
}

// The elements of a linetype's dashes as DXF files number them: 2 a text (its place in the text
// area), 4 a shape (its number). From 2007 on the text area follows only when a dash has text.
TEST(OdDwgObjectReader, LinetypeElementsAreTextsAndShapes)
{
    for (const OdDb::DwgVersion v : { OdDb::vAC18, OdDb::vAC21 }) {
        for (const bool withText : { true, false }) {
            SCOPED_TRACE(std::to_string(v) + (withText ? " text" : " shape"));
            Record r(v, 57, 0x30);
            ObjectCommon(r, 0x5);
            Text(r, "GAS");
            // Referenced, external reference index + 1, dependent; from 2007 on the index alone.
            if (v < OdDb::vAC21) {
                r.data.b(false);
                r.data.bs(0);
                r.data.b(false);
            } else {
                r.data.bs(0);
            }
            Text(r, "a line");
            r.data.bd(1.5);
            r.data.rc('A');
            r.data.rc(2); // dashes
            for (int dash = 0; dash < 2; ++dash) {
                r.data.bd(dash == 0 ? 1.0 : -0.5);
                r.data.bs(static_cast<OdInt16>(dash == 0 ? 0 : (withText ? 0 : 131)));
                r.data.rd(0.1);
                r.data.rd(0.2);
                r.data.bd(1.0);
                r.data.bd(0.0);
                r.data.bs(static_cast<OdInt16>(dash == 0 ? 0 : (withText ? 2 : 4)));
            }
            if (v < OdDb::vAC21 || withText) {
                std::string area(v < OdDb::vAC21 ? 256 : 512, '\0');
                area[0] = 'G';
                area[v < OdDb::vAC21 ? 1 : 2] = 'A';
                area[v < OdDb::vAC21 ? 2 : 4] = 'S';
                r.data.bytes(area.data(), area.size());
            }
            r.handles.h(5, 0); // external reference block
            r.handles.h(5, 0);
            r.handles.h(5, withText ? 0x11 : 0x12);
            const Read read = ReadRecords(v, { &r });
            EXPECT_FALSE(read.skipped) << Lines(read);
            OdDbLinetypeTableRecordPtr linetype = Object<OdDbLinetypeTableRecord>(read, 0x30);
            ASSERT_FALSE(linetype.isNull());
            ASSERT_EQ(linetype->numDashes(), 2);
            EXPECT_EQ(Narrow(linetype->textAt(1)), withText ? "GAS" : "");
            EXPECT_EQ(linetype->shapeNumberAt(1), withText ? 0 : 131);
            // The text style of the text or shape: the last reference, read in its place.
            EXPECT_EQ(read.dropped, std::set<OdUInt64>({ withText ? 0x11u : 0x12u })) << Lines(read);
        }
    }
}

// An entity of a book colour gives its index and names the colour object, which holds the true
// colour and the names: no true colour follows in its own data.
TEST(OdDwgObjectReader, BookColoursComeFromTheirColourObject)
{
    const OdDb::DwgVersion v = OdDb::vAC18;
    Record circle(v, 18, 0x40);
    EntityCommon(circle, 0x10, 0, 0xC000 | 42, 0x70);
    circle.data.bd3(OdGePoint3d(30, -120, 0));
    circle.data.bd(2.5);
    circle.data.b(true); // no thickness
    circle.data.b(true); // the z axis
    // The colour object: a colour (index, true colour, names) after the common object data.
    Record color(v, 500, 0x70);
    ObjectCommon(color, 0x6);
    color.data.bs(42);
    color.data.bl(static_cast<OdInt32>(0xC2E29000));
    color.data.rc(3);
    color.data.t8("RAL 1006");
    color.data.t8("RAL CLASSIC");
    Read read = ReadRecords(v, { &circle, &color }, { { "DBCOLOR", false } });
    EXPECT_FALSE(read.skipped) << Lines(read);
    OdDbCirclePtr c = Object<OdDbCircle>(read, 0x40);
    ASSERT_FALSE(c.isNull());
    EXPECT_EQ(c->radius(), 2.5);
    EXPECT_EQ(c->color().color(), 0xC2E29000u);
    EXPECT_EQ(Narrow(c->colorName()), "RAL 1006");
    EXPECT_EQ(Narrow(c->colorBookName()), "RAL CLASSIC");
    // The colour object itself, which writers of every version from 2004 on give back.
    OdDbColorPtr book = Object<OdDbColor>(read, 0x70);
    ASSERT_FALSE(book.isNull());
    EXPECT_EQ(book->cmColor().color(), 0xC2E29000u);
    EXPECT_EQ(Narrow(book->colorName()), "RAL 1006");
    EXPECT_EQ(Narrow(book->bookName()), "RAL CLASSIC");
}

// An external reference's block counts no entities of its own (2004 and later).
TEST(OdDwgObjectReader, ExternalReferenceBlocksCountNoEntities)
{
    const OdDb::DwgVersion v = OdDb::vAC18;
    Record r(v, 49, 0x30);
    ObjectCommon(r, 0x1);
    r.data.t8("XREF");
    r.data.b(false);
    r.data.bs(0);
    r.data.b(false);
    r.data.b(false); // anonymous
    r.data.b(false); // attribute definitions
    r.data.b(true); // external reference
    r.data.b(false); // overlay
    r.data.b(false); // unloaded
    r.data.bd3(OdGePoint3d(5, 6, 7));
    r.data.t8("other.dwg");
    r.data.rc(0); // no inserts
    r.data.t8("");
    r.data.bl(0); // no preview
    r.handles.h(5, 0); // null
    r.handles.h(3, 0x31); // BLOCK
    r.handles.h(3, 0x32); // ENDBLK
    r.handles.h(5, 0x33); // layout
    const Read read = ReadRecords(v, { &r });
    EXPECT_FALSE(read.skipped) << Lines(read);
    OdDbBlockTableRecordPtr block = Object<OdDbBlockTableRecord>(read, 0x30);
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block->origin(), OdGePoint3d(5, 6, 7));
    EXPECT_EQ(Narrow(block->pathName()), "other.dwg");
}

// The flags of a multiline are those of DXF files: 4 and 8 leave out its start and end caps.
TEST(OdDwgObjectReader, MultilinesKeepTheirCapFlags)
{
    const OdDb::DwgVersion v = OdDb::vAC18;
    Record r(v, 47, 0x40);
    EntityCommon(r, 0x10);
    r.data.bd(1.0); // scale
    r.data.rc(0); // justification
    r.data.bd3(OdGePoint3d(0, 0, 0));
    r.data.bd3(OdGePoint3d(0, 0, 1));
    r.data.bs(1 | 4); // flags: has vertices, no start caps
    r.data.rc(0); // lines
    r.data.bs(0); // vertices
    r.handles.h(5, 0x24); // style
    const Read read = ReadRecords(v, { &r });
    EXPECT_FALSE(read.skipped) << Lines(read);
    OdDbMlinePtr mline = Object<OdDbMline>(read, 0x40);
    ASSERT_FALSE(mline.isNull());
    EXPECT_TRUE(mline->supressStartCaps());
    EXPECT_FALSE(mline->supressEndCaps());
    EXPECT_FALSE(mline->closedMline());
}

// A block takes the entities its list names in the list's order, skipping those another block
// owns, then the entities it owns that its list misses, in file order (2004 and later).
TEST(OdDwgObjectReader, BlocksTakeTheirListThenTheEntitiesItMisses)
{
    const OdDb::DwgVersion v = OdDb::vAC18;
    Record block(v, 49, 0x30);
    BlockHeader(block, "PART", { 0x43, 0x42, 0x40 });
    Record other(v, 49, 0x31);
    BlockHeader(other, "OTHER", {});
    std::vector<Record> circles;
    for (const auto& [handle, owner] : std::vector<std::pair<OdUInt64, OdUInt64>> {
             { 0x40, 0x30 }, { 0x41, 0x30 }, { 0x42, 0x30 }, { 0x43, 0x31 }, { 0x44, 0x30 } }) {
        circles.emplace_back(v, 18, handle);
        EntityCommon(circles.back(), 0x10, 0, 7, 0, owner);
        CircleFields(circles.back());
    }
    std::vector<const Record*> records { &block, &other };
    for (const Record& r : circles) {
        records.push_back(&r);
    }
    const Read read = ReadRecords(v, records);
    EXPECT_FALSE(read.skipped) << Lines(read);
    EXPECT_EQ(EntitiesOf(read, 0x30), (std::vector<OdUInt64> { 0x42, 0x40, 0x41, 0x44 }));
    EXPECT_EQ(EntitiesOf(read, 0x31), (std::vector<OdUInt64> { 0x43 }));
}

// Before 2004 a block chains its entities from the first to the last: through the links an entity
// stores, or to the entity of the next handle when it stores none. The walk stops at the last, at a
// missing entity and at one met again; the entities the block owns that the chain misses follow in
// file order.
TEST(OdDwgObjectReader, BlocksOfR15FollowTheirChain)
{
    const OdDb::DwgVersion v = OdDb::vAC15;
    struct Case {
        const char* what;
        OdUInt64 first;
        OdUInt64 last;
        // handle, next entity (0: the next handle)
        std::vector<std::pair<OdUInt64, OdUInt64>> entities;
        std::vector<OdUInt64> expected;
    };
    const Case cases[] = {
        { "stored and implied links", 0x40, 0x44, { { 0x40, 0 }, { 0x41, 0x43 }, { 0x42, 0 }, { 0x43, 0 }, { 0x44, 0 } },
            { 0x40, 0x41, 0x43, 0x44, 0x42 } },
        { "a link back to an entity met", 0x40, 0x49, { { 0x40, 0 }, { 0x41, 0x40 }, { 0x42, 0 } },
            { 0x40, 0x41, 0x42 } },
        { "a link to a missing entity", 0x40, 0x49, { { 0x40, 0x45 }, { 0x41, 0 } }, { 0x40, 0x41 } },
        { "the last ends the chain", 0x40, 0x41, { { 0x40, 0 }, { 0x41, 0 }, { 0x42, 0 } }, { 0x40, 0x41, 0x42 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record block(v, 49, 0x30);
        BlockHeader(block, "PART", {}, c.first, c.last);
        std::vector<Record> circles;
        for (const auto& [handle, next] : c.entities) {
            circles.emplace_back(v, 18, handle);
            EntityCommonR15(circles.back(), 0x30, 0x10, next);
            CircleFields(circles.back());
        }
        std::vector<const Record*> records { &block };
        for (const Record& r : circles) {
            records.push_back(&r);
        }
        const Read read = ReadRecords(v, records);
        EXPECT_FALSE(read.skipped) << Lines(read);
        EXPECT_EQ(EntitiesOf(read, 0x30), c.expected);
    }
}
