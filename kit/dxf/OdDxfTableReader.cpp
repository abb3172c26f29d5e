/*
 * Turns the records of the TABLES section into symbol tables and symbol table records of the
 * database. The calls follow the file: beginTable at a TABLE record, readRecord for what it holds,
 * endTable at ENDTAB, and endSection to close a table left open. The open table's name, start and
 * id are kept between calls for warnings and as owner of records of unknown kind; known records
 * find their table by their own name. References to things that may come later in the file, a
 * layer's linetype and a dimension style's arrow blocks, are deferred to the end of reading.
 */
#include "kit/dxf/OdDxfTableReader.h"

#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbRegAppTable.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/dxf/OdDxfFieldReader.h"
#include "kit/dxf/OdDxfFields.h"
#include "kit/dxf/OdDxfReadContext.h"
#include "kit/dxf/OdDxfUcsGroups.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <cstdlib>
#include <optional>
#include <type_traits>

namespace {

// Ties a DXF name to the database's kind of table and to the functions that create the table and
// one record of it. Adding a table takes a row in kTables and a case in TableIdOf.
struct TableKind {
    const char* name;
    OdDbDatabase::TableKind kind;
    OdDbObjectPtr (*createTable)();
    OdDbObjectPtr (*createRecord)();
};

// Brings the createObject functions of different classes to one signature, so that their addresses
// fit the pointers in TableKind.
template <class T> OdDbObjectPtr Make()
{
    return OdDbObjectPtr(T::createObject().get());
}

constexpr TableKind kTables[] = {
    { "VPORT", OdDbDatabase::kViewportTable, &Make<OdDbViewportTable>, &Make<OdDbViewportTableRecord> },
    { "LTYPE", OdDbDatabase::kLinetypeTable, &Make<OdDbLinetypeTable>, &Make<OdDbLinetypeTableRecord> },
    { "LAYER", OdDbDatabase::kLayerTable, &Make<OdDbLayerTable>, &Make<OdDbLayerTableRecord> },
    { "STYLE", OdDbDatabase::kTextStyleTable, &Make<OdDbTextStyleTable>, &Make<OdDbTextStyleTableRecord> },
    { "VIEW", OdDbDatabase::kViewTable, &Make<OdDbViewTable>, &Make<OdDbViewTableRecord> },
    { "UCS", OdDbDatabase::kUCSTable, &Make<OdDbUCSTable>, &Make<OdDbUCSTableRecord> },
    { "APPID", OdDbDatabase::kRegAppTable, &Make<OdDbRegAppTable>, &Make<OdDbRegAppTableRecord> },
    { "DIMSTYLE", OdDbDatabase::kDimStyleTable, &Make<OdDbDimStyleTable>, &Make<OdDbDimStyleTableRecord> },
    { "BLOCK_RECORD", OdDbDatabase::kBlockTable, &Make<OdDbBlockTable>, &Make<OdDbBlockTableRecord> },
};

// The match is exact, including case. Null means an unknown kind, which beginTable and readRecord
// turn into opaque objects.
const TableKind* KindOf(const std::string& name)
{
    for (const TableKind& k : kTables) {
        if (name == k.name) {
            return &k;
        }
    }
    return nullptr;
}

OdDbObjectId TableIdOf(const OdDbDatabase& db, OdDbDatabase::TableKind kind)
{
    // A null id tells the callers that the database has no such table yet. A kind in kTables
    // without a case here would look missing each time, and readRecord would make a new table for
    // every record.
    switch (kind) {
    case OdDbDatabase::kBlockTable:
        return db.getBlockTableId();
    case OdDbDatabase::kLayerTable:
        return db.getLayerTableId();
    case OdDbDatabase::kTextStyleTable:
        return db.getTextStyleTableId();
    case OdDbDatabase::kLinetypeTable:
        return db.getLinetypeTableId();
    case OdDbDatabase::kViewTable:
        return db.getViewTableId();
    case OdDbDatabase::kUCSTable:
        return db.getUCSTableId();
    case OdDbDatabase::kViewportTable:
        return db.getViewportTableId();
    case OdDbDatabase::kRegAppTable:
        return db.getRegAppTableId();
    case OdDbDatabase::kDimStyleTable:
        return db.getDimStyleTableId();
    default:
        return OdDbObjectId();
    }
}

// The bits every symbol record keeps (resolved 32, referenced 64; dependence on an external
// reference, 16, follows from the name); answers the bits of the record's own kind.
int StandardFlags(OdDbSymbolTableRecord* record, std::int64_t flags)
{
    // For a layer with flags 68 (64 + 4) the record becomes referenced and 4, the locked bit, is
    // returned for readLayer to interpret.
    record->setIsResolved((flags & 32) != 0);
    record->setIsReferenced((flags & 64) != 0);
    return static_cast<int>(flags & ~std::int64_t(16 | 32 | 64));
}

OdCmColor IndexColor(std::int64_t index)
{
    OdCmColor color;
    // The sign is dropped because a negative index on a layer means "off", not another colour: -7
    // gives 7. Magnitudes above 257 become 256, so 300 gives 256.
    color.setColorIndex(static_cast<OdUInt16>(std::llabs(index) > 257 ? 256 : std::llabs(index)));
    return color;
}

OdCmColor TrueColor(std::int64_t rgb)
{
    OdCmColor color;
    // Bits above the low 24 are ignored: 0xFF8000 gives red 255, green 128, blue 0.
    const auto v = static_cast<OdUInt32>(rgb);
    color.setRGB(static_cast<OdUInt8>(v >> 16), static_cast<OdUInt8>(v >> 8), static_cast<OdUInt8>(v));
    return color;
}

// The value of a dimension-style group in the type of the variable it sets; none for a number that
// is no value of the variable's enumeration.
template <class T> std::optional<T> DimValue(OdDxfReadContext& ctx, const OdDxfGroup& g)
{
    if constexpr (std::is_same_v<T, OdDbObjectId>) {
        // A group that holds no string cannot be a handle and gives the null id, which still
        // counts as a value and is set.
        return g.isString() ? ctx.ref(g) : OdDbObjectId();
    } else if constexpr (std::is_same_v<T, OdString>) {
        return ctx.text(g);
    } else if constexpr (std::is_same_v<T, OdCmColor>) {
        return IndexColor(g.integer);
    } else if constexpr (std::is_same_v<T, double>) {
        // A real variable may arrive under a group code with an integer value; 2 then becomes 2.0.
        return g.type == OdDxfValueType::kReal ? g.real : static_cast<double>(g.integer);
    } else if constexpr (std::is_same_v<T, bool>) {
        return g.integer != 0;
    } else if constexpr (std::is_enum_v<T>) {
        // The one branch that can come back empty; the setter is then not called and the style
        // keeps what it has.
        return ctx.enumValue<T>(g);
    } else {
        return static_cast<T>(g.integer);
    }
}

// The dimension variables by their group code in a DIMSTYLE record.
struct DimCode {
    int code;
    void (*set)(OdDbDimStyleTableRecord* style, OdDxfReadContext& ctx, const OdDxfGroup& g);
};

// OdDbDimVars.h lists the variables as KV_DV lines, and this definition turns each into a table
// row: its DIMSTYLE group code and a function that converts the group to the variable's type and
// calls its setter. The lambdas capture nothing, which is what lets them convert to the plain
// pointer in DimCode. A variable added to that header is thus read here without further code.
const DimCode kDimCodes[] = {
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    { RECORDDXF, [](OdDbDimStyleTableRecord* style, OdDxfReadContext& ctx, const OdDxfGroup& g) {                      \
         if (const auto value = DimValue<KvHvT_##KIND>(ctx, g)) {                                                      \
             style->SETTER(*value);                                                                                    \
         }                                                                                                             \
     } },
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
};

// Extended data the drawing program keeps some record properties in.
const OdDxfGroup* XDataItem(const OdDxfFields& f, std::string_view application, int code, int skip = 0)
{
    // Extended data is a flat list in which a 1001 group names the application that owns what
    // follows. The flag is therefore set anew at each 1001, and items of other applications with
    // the same code are passed over.
    bool inApp = false;
    for (const OdDxfGroup& g : f.xdata()) {
        if (g.code == 1001) {
            inApp = g.is(1001, application);
            continue;
        }
        // skip goes down only on items that match, since the tests before it stop the evaluation.
        // With skip 0 the first match is returned, with skip 1 the second.
        if (inApp && g.code == code && skip-- == 0) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace

// A table and its records share one name, so "LAYER" is accepted both as the name of a table and
// as that of a record.
bool OdDxfTableReader::isTableName(const std::string& name)
{
    return KindOf(name) != nullptr;
}

// Three outcomes: an unknown name is kept as an opaque object, a repeated table passes its records
// to the first one, and a new table is created and registered with the database.
void OdDxfTableReader::beginTable(const OdDxfFields& fields)
{
    const OdDxfGroup* nameGroup = fields.find(2);
    // A TABLE record without group 2 gets the empty name, which matches no row and so takes the
    // path of unknown tables.
    const std::string name = nameGroup != nullptr ? OdDxfReadContext::utf8(m_ctx.name(*nameGroup)) : std::string();
    const TableKind* kind = KindOf(name);
    // The warning has to come before the name and position of the earlier table are overwritten
    // below.
    if (m_open) {
        m_ctx.warn(KvLoss::kFlawsRepaired, m_openStart, "table %.32s has no ENDTAB; it ends at the next TABLE",
            m_openName.c_str());
    }
    m_open = true;
    m_openName = name;
    m_openStart = fields.position();
    // Cleared first, so that after an unknown table m_table stays null and its unknown records get
    // no owner, rather than the table before it.
    m_table = OdDbObjectId();
    if (kind == nullptr) {
        m_ctx.warn(KvLoss::kRecordsKeptAsRead, fields.position(),
            "table \"%.32s\" is unknown; its records are kept as opaque objects", name.c_str());
        // The object keeps TABLE as its class name, so it can still be told what kind of record it
        // came from.
        OdDbOpaqueObjectPtr table = OdDbOpaqueObject::createObject();
        table->setOriginalClass(OdString(), L"TABLE");
        m_ctx.addObject(table, OdDbObjectId(), fields);
        return;
    }
    OdDbDatabase& db = m_ctx.db();
    const OdDbObjectId existing = TableIdOf(db, kind->kind);
    if (!existing.isNull()) {
        m_ctx.warn(KvLoss::kFlawsRepaired, fields.position(), "table %s appears twice; its records join the first",
            kind->name);
        // The repeated table still gets an object for its record, but it is not registered as the
        // well-known table, so look-ups by kind keep finding the first.
        OdDbObjectPtr extra = kind->createTable();
        m_ctx.addObject(extra, OdDbObjectId(), fields);
        m_table = existing;
        return;
    }
    OdDbObjectPtr table = kind->createTable();
    m_table = m_ctx.addObject(table, OdDbObjectId(), fields);
    // readRecord finds the table through this registration; without it the first record would make
    // a second table.
    db.setWellKnownId(kind->kind, m_table);
    m_ctx.applyXData(table, fields);
}

void OdDxfTableReader::endTable(std::size_t position)
{
    // A stray ENDTAB changes nothing but the log, since the state it resets is already that of no
    // open table.
    if (!m_open) {
        m_ctx.warn(KvLoss::kFlawsRepaired, position, "ENDTAB outside a table is ignored");
    }
    m_open = false;
    m_table = OdDbObjectId();
}

void OdDxfTableReader::endSection()
{
    // The position reported is where the table began, as there is no end record to point at.
    // Resetting the state keeps the table from being taken as open when another section of tables
    // starts.
    if (m_open) {
        m_ctx.warn(KvLoss::kFlawsRepaired, m_openStart, "table %.32s has no ENDTAB; it ends with the section",
            m_openName.c_str());
    }
    m_open = false;
    m_table = OdDbObjectId();
}

// Creates the object, sets its name, lets the method for its kind read the rest, applies the
// extended data and adds the record to its table. Records of unknown kind take the short way as
// opaque objects.
void OdDxfTableReader::readRecord(const OdDxfFields& f)
{
    const TableKind* kind = KindOf(f.name());
    OdDbDatabase& db = m_ctx.db();
    if (kind == nullptr) {
        // The groups are kept whole under the name the file gives, owned by the table that is
        // open, or by none.
        OdDbOpaqueObjectPtr object = OdDbOpaqueObject::createObject();
        object->setOriginalClass(OdString(), OdString(f.name().c_str(), CP_UTF_8));
        m_ctx.addObject(object, m_table, f);
        m_ctx.keepGroups(object->opaqueData(), f.data(), 0, f.data().size());
        m_ctx.applyXData(object, f);
        return;
    }
    // The record's own name decides the table, not the table that is open: a LAYER record inside
    // the LTYPE table still joins the layer table.
    OdDbObjectId tableId = TableIdOf(db, kind->kind);
    if (tableId.isNull()) {
        // A record outside its table: the table is made for it.
        OdDbObjectPtr table = kind->createTable();
        // This table has no record in the file to take data from, so it goes straight into the
        // database. Should its TABLE record come later, beginTable finds it registered and treats
        // that one as a repeat.
        tableId = db.addOdDbObject(table);
        db.setWellKnownId(kind->kind, tableId);
    }
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(kind->createRecord().get());
    // The record joins the table after its name is known, so the table indexes it by that name.
    m_ctx.addObject(record, OdDbObjectId(), f);
    // A value that a setter refuses with OdError ends the reading of this record only. What was
    // set before stays, and the record still gets its extended data and its place in the table, so
    // references to it hold.
    try {
        readName(f, record);
        switch (kind->kind) {
        case OdDbDatabase::kLayerTable:
            readLayer(f, record);
            break;
        case OdDbDatabase::kLinetypeTable:
            readLinetype(f, record);
            break;
        case OdDbDatabase::kTextStyleTable:
            readTextStyle(f, record);
            break;
        case OdDbDatabase::kViewTable:
            readView(f, record);
            break;
        case OdDbDatabase::kViewportTable:
            readViewport(f, record);
            break;
        case OdDbDatabase::kUCSTable:
            readUcs(f, record);
            break;
        case OdDbDatabase::kDimStyleTable:
            readDimStyle(f, record);
            break;
        case OdDbDatabase::kBlockTable:
            readBlockRecord(f, record);
            break;
        default:
            // Of the kinds in kTables just APPID gets here; it has nothing to read but its name
            // and the standard flags.
            if (const OdDxfGroup* flags = f.find(70)) {
                StandardFlags(record, flags->integer);
            }
            break;
        }
    } catch (const OdError& e) {
        m_ctx.warn(KvLoss::kValuesDropped, f.position(), "%s: %s", f.name().c_str(),
            OdDxfReadContext::utf8(e.description()).c_str());
    }
    m_ctx.applyXData(record, f);
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite).get());
    table->add(record);
}

void OdDxfTableReader::readName(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    // Without group 2 the record keeps the name it was created with.
    if (const OdDxfGroup* g = f.find(2)) {
        record->setName(m_ctx.name(*g));
    }
}

void OdDxfTableReader::readLayer(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbLayerTableRecord* layer = static_cast<OdDbLayerTableRecord*>(record);
    // A layer without colour groups gets index 7 and is on.
    OdCmColor color = IndexColor(7);
    bool off = false;
    const OdDxfGroup* linetypeName = nullptr;
    OdDxfFieldReader::read(m_ctx, f, *layer, OdDbLayerTableRecord::dxfFields());
    for (const OdDxfGroup& g : f.data()) {
        switch (g.code) {
        case 70: {
            const int flags = StandardFlags(record, g.integer);
            // Flags of 5 (1 + 4) give a layer that is frozen and locked; bit 2 is passed on as the
            // default for new viewports.
            layer->setIsFrozen((flags & 1) != 0);
            layer->setVPDFLT((flags & 2) != 0);
            layer->setIsLocked((flags & 4) != 0);
            break;
        }
        case 62:
            // The sign of group 62 tells off from on, and the magnitude is the colour: -3 is a
            // layer that is off with colour 3.
            off = g.integer < 0;
            // A true colour (420) read earlier is not overwritten by the index, while the sign
            // above still counts. In the other order 420 simply replaces the index, so it wins
            // either way.
            if (!color.isByColor()) {
                color = IndexColor(g.integer);
            }
            break;
        case 420:
            color = TrueColor(g.integer);
            break;
        case 6:
            linetypeName = &g;
            break;
        default:
            break;
        }
    }
    layer->setColor(color);
    layer->setIsOff(off);
    // A layer that names no linetype takes Continuous, whose id can itself still be null at this
    // point.
    const OdDbObjectId linetype = linetypeName != nullptr ? m_ctx.record(OdDxfReadContext::kLinetypeName, *linetypeName)
                                                          : m_ctx.db().getLinetypeContinuousId();
    if (!linetype.isNull()) {
        layer->setLinetypeObjectId(linetype);
    } else {
        // The linetype table may follow the layer table, and release 12 drawings have no record of
        // the standard linetypes: the linetype is looked up again when the whole file is read.
        const OdDbObjectId layerId = layer->objectId();
        const OdString name = linetypeName != nullptr ? m_ctx.name(*linetypeName) : OdString(L"Continuous");
        const std::size_t position = linetypeName != nullptr ? linetypeName->position : f.position();
        OdDxfReadContext* ctx = &m_ctx;
        // The function runs when this call is long over, so it captures copies of the name and
        // position and the layer's id, not the group or the open layer. It opens the layer again
        // by that id.
        m_ctx.defer([ctx, layerId, name, position] {
            OdDbLayerTableRecordPtr l = OdDbLayerTableRecord::cast(layerId.openObject(OdDb::kForWrite).get());
            // The layer may no longer open by its id; there is then nothing to set.
            if (l.isNull()) {
                return;
            }
            OdDbObjectId id = ctx->record(OdDxfReadContext::kLinetypeName, name);
            if (id.isNull()) {
                ctx->warn(KvLoss::kLinetypesReplaced, position,
                    "LAYER: linetype \"%s\" is not in the linetype table; Continuous is taken",
                    OdDxfReadContext::utf8(name).c_str());
                // The look-up at the end of reading is the last chance, so a name still unknown
                // falls back to Continuous and the loss is logged.
                id = ctx->db().getLinetypeContinuousId();
            }
            l->setLinetypeObjectId(id);
        });
    }
    if (const OdDxfGroup* t = XDataItem(f, "AcCmTransparency", 1071)) {
        OdCmTransparency transparency;
        // The transparency comes as one packed integer, which serializeIn unpacks.
        transparency.serializeIn(static_cast<OdUInt32>(t->integer));
        layer->setTransparency(transparency);
    }
    // The description is the second string under this application, so the first is skipped.
    if (const OdDxfGroup* d = XDataItem(f, "AcAecLayerStandard", 1000, 1)) {
        layer->setDescription(m_ctx.text(*d));
    }
}

void OdDxfTableReader::readLinetype(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbLinetypeTableRecord* linetype = static_cast<OdDbLinetypeTableRecord*>(record);
    // The dashes are counted in a pass of their own because the setters below address them by
    // index, and the record needs their number before the first is stored.
    int dashes = 0;
    for (const OdDxfGroup& g : f.data()) {
        dashes += g.code == 49 ? 1 : 0;
    }
    linetype->setNumDashes(dashes);
    OdDxfFieldReader::read(m_ctx, f, *linetype, OdDbLinetypeTableRecord::dxfFields());
    // Stays -1 until the first 49. Each 49 opens the next dash, and the shape and text groups
    // after it belong to that dash: in 49, 49, 74, 9 the last two describe dash 1. Those that come
    // before the first 49 have no dash to go to and are passed over, which the tests of dash see
    // to.
    int dash = -1;
    for (const OdDxfGroup& g : f.data()) {
        switch (g.code) {
        case 70:
            StandardFlags(record, g.integer);
            break;
        case 49:
            linetype->setDashLengthAt(++dash, g.real);
            break;
        case 74:
            if (dash >= 0) {
                // Just the lowest bit of the flags is taken here; it tells whether the rotation is
                // absolute.
                linetype->setShapeIsUcsOrientedAt(dash, (g.integer & 1) != 0);
            }
            break;
        case 75:
            if (dash >= 0) {
                linetype->setShapeNumberAt(dash, static_cast<OdUInt16>(g.integer));
            }
            break;
        case 340:
            if (dash >= 0) {
                linetype->setShapeStyleAt(dash, m_ctx.ref(g));
            }
            break;
        case 46:
            if (dash >= 0) {
                linetype->setShapeScaleAt(dash, g.real);
            }
            break;
        case 50:
            if (dash >= 0) {
                // Degrees in the file, as for every angle group of the authoring program's
                // files, though the reference's linetype table says radians.
                linetype->setShapeRotationAt(dash, OdDxfFields::radians(g.real));
            }
            break;
        case 44:
            if (dash >= 0) {
                // X (44) and Y (45) come as separate groups, so each case reads the stored offset
                // and changes one half, leaving the other as it was.
                OdGeVector2d offset = linetype->shapeOffsetAt(dash);
                offset.x = g.real;
                linetype->setShapeOffsetAt(dash, offset);
            }
            break;
        case 45:
            if (dash >= 0) {
                OdGeVector2d offset = linetype->shapeOffsetAt(dash);
                offset.y = g.real;
                linetype->setShapeOffsetAt(dash, offset);
            }
            break;
        case 9:
            if (dash >= 0) {
                linetype->setTextAt(dash, m_ctx.text(g));
            }
            break;
        default:
            break;
        }
    }
}

void OdDxfTableReader::readTextStyle(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbTextStyleTableRecord* style = static_cast<OdDbTextStyleTableRecord*>(record);
    OdDxfFieldReader::read(m_ctx, f, *style, OdDbTextStyleTableRecord::dxfFields());
    for (const OdDxfGroup& g : f.data()) {
        if (g.code == 70) {
            // Flags of 4 give vertical text; bit 1 marks a record that stands for a shape file
            // rather than a text style.
            const int flags = StandardFlags(record, g.integer);
            style->setIsShapeFile((flags & 1) != 0);
            style->setIsVertical((flags & 4) != 0);
        }
    }
    // A TrueType face is named in the extended data of the drawing program: its family name, and
    // one integer with italic (0x1000000), bold (0x2000000), the character set (bits 8-15) and the
    // pitch and family (bits 0-7).
    if (const OdDxfGroup* face = XDataItem(f, "ACAD", 1000)) {
        const OdDxfGroup* bits = XDataItem(f, "ACAD", 1071);
        // Without the integer the face is set with neither bold nor italic, and with character set
        // and pitch 0.
        const OdUInt32 v = bits != nullptr ? static_cast<OdUInt32>(bits->integer) : 0;
        // A value of 0x0200EE22 gives bold, not italic, character set 0xEE (238) and pitch and
        // family 0x22 (34).
        style->setFont(m_ctx.text(*face), (v & 0x2000000) != 0, (v & 0x1000000) != 0, static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF));
    }
}

void OdDxfTableReader::readView(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbViewTableRecord* view = static_cast<OdDbViewTableRecord*>(record);
    // The lens and UCS field lists belong to the base class shared with viewports, so they are
    // read through a reference to that class.
    OdDbAbstractViewTableRecord& abstractView = *view;
    OdDxfFieldReader::read(m_ctx, f, *view, OdDbViewTableRecord::dxfFields());
    OdDxfFieldReader::read(m_ctx, f, abstractView, OdDbAbstractViewTableRecord::dxfLensFields());
    OdDxfFieldReader::read(m_ctx, f, *view, OdDbViewTableRecord::dxfModeFields());
    OdDxfFieldReader::read(m_ctx, f, abstractView, OdDbAbstractViewTableRecord::dxfUcsFields());
    OdDxfUcsGroups ucs;
    // A view without group 72 counts as having a UCS, so whatever UCS data it has is kept.
    bool ucsAssociated = true;
    const OdDxfGroup* ucsName = nullptr;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Groups the collector takes are left out of the switch; the coordinate system is applied
        // as a whole after the loop.
        if (ucs.take(f, i)) {
            continue;
        }
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 70: {
            const int flags = StandardFlags(record, g.integer);
            view->setIsPaperspaceView((flags & 1) != 0);
            break;
        }
        case 72:
            ucsAssociated = g.integer != 0;
            break;
        case 345:
            ucsName = &g;
            break;
        default:
            break;
        }
    }
    ucs.applyTo(view);
    if (ucsName != nullptr) {
        const OdDbObjectId id = m_ctx.ref(*ucsName);
        // A reference that does not resolve leaves the UCS built from the groups above.
        if (!id.isNull()) {
            view->setUcs(id);
        }
    }
    // This comes last: done earlier, the UCS calls above could give the view a coordinate system
    // again although 72 is 0.
    if (!ucsAssociated) {
        view->disassociateUcsFromView();
    }
}

void OdDxfTableReader::readViewport(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbViewportTableRecord* vp = static_cast<OdDbViewportTableRecord*>(record);
    OdDbAbstractViewTableRecord& abstractView = *vp;
    OdDxfFieldReader::read(m_ctx, f, *vp, OdDbViewportTableRecord::dxfFields());
    OdDxfFieldReader::read(m_ctx, f, abstractView, OdDbAbstractViewTableRecord::dxfLensFields());
    OdDxfFieldReader::read(m_ctx, f, *vp, OdDbViewportTableRecord::dxfModeFields());
    OdDxfFieldReader::read(m_ctx, f, abstractView, OdDbAbstractViewTableRecord::dxfUcsFields());
    OdDxfFieldReader::read(m_ctx, f, *vp, OdDbViewportTableRecord::dxfGridFields());
    // Height and aspect ratio are collected first because the width depends on both and their
    // groups may come in either order.
    double height = 1.0;
    double aspect = 1.0;
    bool hasHeight45 = false;
    OdDxfUcsGroups ucs;
    const OdDxfGroup* ucsName = nullptr;
    OdDb::OrthographicView orthoType = OdDb::kNonOrthoView;
    OdCmColor ambient;
    bool hasAmbient = false;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (ucs.take(f, i)) {
            continue;
        }
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 70:
            StandardFlags(record, g.integer);
            break;
        case 40:
            // The height can come as 40 or 45. Once a 45 is seen a later 40 is ignored, and a 45
            // after a 40 replaces it, so 45 wins in both orders.
            if (!hasHeight45) {
                height = g.real;
            }
            break;
        case 45:
            height = g.real;
            hasHeight45 = true;
            break;
        case 41:
            aspect = g.real;
            break;
        case 79:
            // A number that is no orthographic view leaves the viewport without one.
            if (const auto view = m_ctx.enumValue<OdDb::OrthographicView>(g)) {
                orthoType = *view;
            }
            break;
        case 345:
            ucsName = &g;
            break;
        case 348:
            vp->setVisualStyle(m_ctx.ref(g));
            break;
        case 332:
            vp->setBackground(m_ctx.ref(g));
            break;
        case 361:
            vp->setSunId(m_ctx.ref(g));
            break;
        case 292:
            vp->setDefaultLightingOn(g.integer != 0);
            break;
        case 282:
            vp->setDefaultLightingType(static_cast<int>(g.integer));
            break;
        case 141:
            vp->setBrightness(g.real);
            break;
        case 142:
            vp->setContrast(g.real);
            break;
        case 63:
            // As with layers, a true colour (421) is not overwritten by an index (63) that follows
            // it.
            if (!hasAmbient) {
                ambient = IndexColor(g.integer);
            }
            break;
        case 421:
            ambient = TrueColor(g.integer);
            hasAmbient = true;
            break;
        default:
            break;
        }
    }
    vp->setHeight(height);
    // The file gives the width as a ratio: height 10 and aspect 1.5 make 15.
    vp->setWidth(height * aspect);
    vp->setAmbientLightColor(ambient);
    // UCS groups given in full come before the orthographic type (79), which is used when there
    // are none. A named UCS (345) is set after both and replaces them if its reference resolves.
    if (ucs.given) {
        ucs.applyTo(vp);
    } else if (orthoType != OdDb::kNonOrthoView) {
        vp->setUcs(orthoType);
    }
    if (ucsName != nullptr) {
        const OdDbObjectId id = m_ctx.ref(*ucsName);
        if (!id.isNull()) {
            vp->setUcs(id);
        }
    }
}

void OdDxfTableReader::readUcs(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbUCSTableRecord* ucs = static_cast<OdDbUCSTableRecord*>(record);
    OdDxfFieldReader::read(m_ctx, f, *ucs, OdDbUCSTableRecord::dxfFields());
    std::int64_t orthoType = 0;
    const auto& d = f.data();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const OdDxfGroup& g = d[i];
        switch (g.code) {
        case 70:
            StandardFlags(record, g.integer);
            break;
        // Writers give 0; a view other writers give is kept.
        case 79:
            if (const auto value = m_ctx.enumValue<OdDb::OrthographicView>(g)) {
                ucs->setOrthoView(*value);
            }
            break;
        case 71:
            // Each orthographic type is followed by its origin (13).
            orthoType = g.integer;
            break;
        case 13:
            // The type from the last 71 applies to this origin. An origin whose type lies outside
            // the range from top to right view, such as one with no 71 before it, is passed over.
            if (orthoType >= OdDb::kTopView && orthoType <= OdDb::kRightView) {
                // point3d moves i to the last group of the point, so the loop goes on behind it.
                ucs->setUcsBaseOrigin(f.point3d(i), static_cast<OdDb::OrthographicView>(orthoType));
            }
            break;
        default:
            break;
        }
    }
}

void OdDxfTableReader::readDimStyle(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    OdDbDimStyleTableRecord* style = static_cast<OdDbDimStyleTableRecord*>(record);
    // The defaults go in before the groups, so a variable the record leaves out has its English
    // default and those it gives replace it.
    style->setDefaults(OdDb::kEnglish);
    bool flagsRead = false;
    for (const OdDxfGroup& g : f.data()) {
        switch (g.code) {
        // readName has already used the name; the case keeps it out of the search through the
        // dimension variables.
        case 2:
            break;
        case 70:
            // The first 70 holds the record's flags; DIMTFILLCLR shares the code.
            if (!flagsRead) {
                // With 70 = 64 and a later 70 = 3, the first marks the record as referenced and
                // the second sets the fill colour to index 3.
                StandardFlags(record, g.integer);
                flagsRead = true;
            } else {
                style->setDimtfillclr(IndexColor(g.integer));
            }
            break;
        // Files of release 14 and older name the arrow blocks (later ones refer to them by
        // handle); the blocks come after the tables. A built-in arrow named without its block
        // gets one.
        case 5:
        case 6:
        case 7: {
            const OdString name = m_ctx.name(g);
            // An empty name leaves the arrow block as the defaults set it.
            if (name.isEmpty()) {
                break;
            }
            const OdDbObjectId styleId = style->objectId();
            const int code = g.code;
            // Works like the deferred linetype of a layer: the style's id, the name and the group
            // code are copied, and the style is opened again at the end of reading, when the
            // blocks exist.
            m_ctx.defer([styleId, name, code] {
                OdDbDimStyleTableRecordPtr s = OdDbDimStyleTableRecord::cast(styleId.openObject(OdDb::kForWrite).get());
                if (s.isNull()) {
                    return;
                }
                const OdDbObjectId block = odDbResolveArrowBlock(*s->database(), name);
                // Group 5 sets the arrow for both ends, 6 the first and 7 the second.
                if (code == 5) {
                    s->setDimblk(block);
                } else if (code == 6) {
                    s->setDimblk1(block);
                } else {
                    s->setDimblk2(block);
                }
            });
            break;
        }
        default:
            // The first row with the code takes the group, and codes without a row are ignored.
            // Codes with a case above, such as 70, do not get this far.
            for (const DimCode& dim : kDimCodes) {
                if (dim.code == g.code) {
                    dim.set(style, m_ctx, g);
                    break;
                }
            }
            break;
        }
    }
}

void OdDxfTableReader::readBlockRecord(const OdDxfFields& f, OdDbSymbolTableRecord* record)
{
    // The name is already set by readName, and the field list covers the rest. Unlike the other
    // kinds, block records do not pass group 70 through StandardFlags.
    OdDxfFieldReader::read(m_ctx, f, *static_cast<OdDbBlockTableRecord*>(record), OdDbBlockTableRecord::dxfFields());
}
