/*
 * Holds the ordered list of header variables and, for each, the functions that copy it from the
 * kit database to the engine table and back. The uniform kinds get their two functions from a
 * macro, and the rest name functions written out below. Most values cross through the typed
 * helpers of KvOptSysVar, while a few are fields of the engine table that are read or set
 * directly. Record ids are translated with the context's maps, so the passes that fill those maps
 * must have run before this one. A null function in a row means that the variable does not cross
 * in that direction.
 */
#include "conversion/KvOptSysVarRows.h"

#include "conversion/KvFileTool.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptSysVar.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxSafeCreateObject.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

using Table = KvDabebaseSystemVariable;

// An engine integer on its way to a kit setter: a boolean parameter takes "not zero", any other
// (8-, 16- or 32-bit integers, characters, enumerations) the value converted to its type.
struct FromLong {
    long value;
    // T is deduced from the parameter of the setter being called, which is how the single
    // KV_SV_INT macro serves setters that take a bool, a 16-bit integer or an enumeration.
    template <class T> operator T() const
    {
        // Nothing is range-checked here. A number too large for T is narrowed, so 65537 reaches a
        // 16-bit parameter as 1, while a bool parameter gets true for 65537 as for any other
        // nonzero number.
        if constexpr (std::is_same_v<T, bool>)
            return value != 0;
        else
            return static_cast<T>(value);
    }
};

// An engine point on its way to a kit setter of a point or a vector.
struct FromPoint {
    // Kept as a point because that is what the table gives back; the setter's parameter type then
    // picks one of the two conversions below, so the point and vector variables can share a macro.
    OdGePoint3d point;
    operator OdGePoint3d() const { return point; }
    operator OdGeVector3d() const { return point.asVector(); }
};

// A variable's name as the kit takes it.
OdString textOf(const char* name)
{
    // The code page is fixed, unlike the conversion code page that KvOptSysVar uses for texts
    // taken from the drawing.
    return OdString(name, CP_ANSI_1252);
}

// --- The kinds of the list ----------------------------------------------------------------------

#define KV_SV_INT(NAME, GET, SET)                                                                                      \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, static_cast<long>(db.GET())); },        \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                long value = 0;                                                                                        \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    db.SET(FromLong { value });                                                                        \
            }                                                                                                          \
    }

// The cast on reading picks the double overload of SetSysVar whatever arithmetic type the getter
// returns. On writing, the 0.0 is only a starting value: when the table has no such variable the
// setter is not called and the kit keeps what it had.
#define KV_SV_REAL(NAME, GET, SET)                                                                                     \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, static_cast<double>(db.GET())); },      \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                double value = 0.0;                                                                                    \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    db.SET(value);                                                                                     \
            }                                                                                                          \
    }

// There is no cast on reading, so the getter's return type alone chooses the SetSysVar overload. A
// row of this kind therefore needs a getter that returns a 2D point, to match the 2D point asked
// for on writing.
#define KV_SV_POINT2(NAME, GET, SET)                                                                                   \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, db.GET()); },                           \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                OdGePoint2d value(0.0, 0.0);                                                                           \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    db.SET(value);                                                                                     \
            }                                                                                                          \
    }

// A 3D point or vector; the vectors are kept as points in the engine table.
#define KV_SV_POINT3(NAME, GET, SET)                                                                                   \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, db.GET()); },                           \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                OdGePoint3d value(0.0, 0.0, 0.0);                                                                      \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    db.SET(FromPoint { value });                                                                       \
            }                                                                                                          \
    }

// The user coordinate systems are written through the kit's free setters.
#define KV_SV_UCS(NAME, GET, SETFUNCTION)                                                                              \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, db.GET()); },                           \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                OdGePoint3d value(0.0, 0.0, 0.0);                                                                      \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    SETFUNCTION(db, FromPoint { value });                                                              \
            }                                                                                                          \
    }

// The helpers of KvOptSysVar do the change of code page in both directions. An empty text counts
// as found as long as the table returns a text at all, and it is then written to the kit; only a
// null one is skipped.
#define KV_SV_TEXT(NAME, GET, SET)                                                                                     \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, db.GET()); },                           \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                OdString value;                                                                                        \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    db.SET(value);                                                                                     \
            }                                                                                                          \
    }

// A colour kept by its palette index.
#define KV_SV_COLOR(NAME, GET, SET)                                                                                    \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME, [](KvOptSysVar& pass, OdDbDatabase& db) { pass.SetSysVar(#NAME, db.GET()); },                           \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                OdCmColor value;                                                                                       \
                if (pass.GetSysVar(#NAME, value))                                                                      \
                    db.SET(value);                                                                                     \
            }                                                                                                          \
    }

// An id through the context's maps of one table kind (MAP names the pair without its direction): a
// null kit id is not read; an id the map does not hold is stored as the null id on reading and not
// written on writing.
#define KV_SV_ID(NAME, GET, SET, MAP)                                                                                  \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        #NAME,                                                                                                         \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                const OdDbObjectId id = db.GET();                                                                      \
                if (!id.isNull())                                                                                      \
                    pass.SetSysVar(#NAME, TbDbHardPointerId(ownOf(pass.GetOptDatabase()->MAP##Od2Tb, id)));            \
            },                                                                                                         \
            [](KvOptSysVar& pass, OdDbDatabase& db) {                                                                  \
                const OdDbObjectId id = odOf(pass, #NAME, pass.GetOptDatabase()->MAP##Tb2Od);                          \
                if (!id.isNull())                                                                                      \
                    db.SET(id);                                                                                        \
            }                                                                                                          \
    }

// Translates a kit id for the reading. The null id for a missing entry means different things to
// the callers: KV_SV_ID stores it, which clears the variable, while storeField gives up and keeps
// the old field. KV_SV_ID can name this function although the macro stands above it, because the
// macro is expanded only in the list of rows.
TbDbObjectId ownOf(const KvOptDatabase::IdMapOd2Tb& map, OdDbObjectId id)
{
    const auto found = map.find(id);
    return found != map.end() ? found->second : TbDbObjectId::kNull;
}

// Translates an engine id for the writing. Null is the one answer for both an unset id and a
// record that has no kit counterpart, and the callers then leave the kit's own value in place.
OdDbObjectId odOf(const KvOptDatabase::IdMapTb2Od& map, TbDbObjectId id)
{
    // Tested before the lookup, so that an unset variable stays unset whatever the map may hold
    // under the null id.
    if (id.isNull())
        return OdDbObjectId::kNull;
    const auto found = map.find(id);
    return found != map.end() ? found->second : OdDbObjectId::kNull;
}

// The form used by KV_SV_ID, for ids that the table keeps by name. The current linetype, layer and
// text style are fields of the table instead, and their writers call the two-argument form
// directly.
OdDbObjectId odOf(KvOptSysVar& pass, const char* name, const KvOptDatabase::IdMapTb2Od& map)
{
    TbDbHardPointerId id;
    // A variable that the table does not have ends as a null id too, so the caller needs a single
    // test before it calls the setter.
    if (!pass.GetSysVar(name, id))
        return OdDbObjectId::kNull;
    // Two arguments select the lookup above, not this function again.
    return odOf(map, id);
}

// --- The special rows -----------------------------------------------------------------------------

// The current linetype, layer and text style: fields of the engine table, taken only for a valid
// kit id that the map gives an engine record for, each change announced around the field write.
void storeField(KvOptSysVar& pass, const char* name, TbDbObjectId Table::*field, const KvOptDatabase::IdMapOd2Tb& map,
    OdDbObjectId id)
{
    // Both early returns come before the first announcement, so a change is either announced
    // twice, before and after, or not at all.
    if (!id.isValid())
        return;
    const TbDbObjectId own = ownOf(map, id);
    // A current layer, linetype or text style must not be replaced by a null id just because its
    // record has no counterpart. The field keeps the value it had before the pass.
    if (own.isNull())
        return;
    Table* table = pass.GetTable();
    // Called while the field still holds the old value; the matching call follows once the new one
    // is in place. Swapping either with the assignment would announce the wrong state.
    table->FireHeaderSysVarWillChange(name, true);
    table->*field = own;
    table->FireHeaderSysVarChanged(name, true);
}

// The form for plain values, without a map and without a test that could reject the value. Value
// is deduced from the field and from the argument, and both must give exactly the same type, or
// the call does not compile. A getter with another type therefore needs a cast at the call, as
// readCelweight has.
template <class Value> void storeField(KvOptSysVar& pass, const char* name, Value Table::*field, Value value)
{
    Table* table = pass.GetTable();
    table->FireHeaderSysVarWillChange(name, true);
    table->*field = value;
    table->FireHeaderSysVarChanged(name, true);
}

void readCeltype(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Relies on the linetype map being filled already; with an empty map the engine table would
    // keep its present current linetype.
    storeField(pass, Table::kCELTYPE, &Table::celtype, pass.GetOptDatabase()->m_linetypesOd2Tb, db.getCELTYPE());
}

void writeCeltype(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The field is read directly, so there is no lookup by name that could fail; the only open
    // question is whether the linetype has a kit record.
    const OdDbObjectId id = odOf(pass.GetOptDatabase()->m_linetypesTb2Od, pass.GetTable()->celtype);
    // With no kit record the setter is skipped, and the kit database stays on the linetype that is
    // current there.
    if (!id.isNull())
        db.setCELTYPE(id);
}

void readClayer(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Works as readCeltype does, with the layer map: a layer that was not converted leaves the
    // current layer of the engine table alone.
    storeField(pass, Table::kCLAYER, &Table::clayer, pass.GetOptDatabase()->m_layersOd2Tb, db.getCLAYER());
}

void writeClayer(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Needs the map that the writing of the layers fills, so the kit's layer records must exist by
    // now.
    const OdDbObjectId id = odOf(pass.GetOptDatabase()->m_layersTb2Od, pass.GetTable()->clayer);
    if (!id.isNull())
        db.setCLAYER(id);
}

void readTextstyle(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The third user of the id form of storeField. DIMTXSTY goes through the same text style map,
    // but as a KV_SV_ID row, so a style missing from the map is stored there as null and skipped
    // here.
    storeField(
        pass, Table::kTEXTSTYLE, &Table::textstyle, pass.GetOptDatabase()->m_textStylesOd2Tb, db.getTEXTSTYLE());
}

void writeTextstyle(KvOptSysVar& pass, OdDbDatabase& db)
{
    // An engine text style without a kit record gives null, and the kit's current text style then
    // stays.
    const OdDbObjectId id = odOf(pass.GetOptDatabase()->m_textStylesTb2Od, pass.GetTable()->textstyle);
    if (!id.isNull())
        db.setTEXTSTYLE(id);
}

void readCecolor(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The current colour has its own setter in the engine table and does not go through
    // storeField. It is converted as a colour object, whereas the KV_SV_COLOR rows hand over a
    // palette index only.
    pass.GetTable()->SetCurColor(Tool::OdCmColor2AcCmColor(db.getCECOLOR()));
}

void writeCecolor(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Taken straight from the field, so this row always calls the kit setter; there is no case in
    // which the table lacks the value.
    db.setCECOLOR(Tool::AcCmColor2OdCmColor(pass.GetTable()->cecolor));
}

void readCelweight(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The cast turns the kit's enumeration into the integer type of the field. Without it the two
    // deductions of Value in storeField would disagree.
    storeField(pass, Table::kCELWEIGHT, &Table::celweight, static_cast<int32_t>(db.getCELWEIGHT()));
}

// The lineweight is limited to the kit's range, -3 (by default) to 211.
void writeCelweight(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The limits are applied to the number on its way out, and the engine table keeps its own: 25
    // is written as 25, 300 as 211 and -5 as -3.
    db.setCELWEIGHT(static_cast<OdDb::LineWeight>(std::clamp<int32_t>(pass.GetTable()->celweight, -3, 211)));
}

void readCeltscale(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The scale is stored as the kit gives it, with the two announcements of storeField around the
    // assignment.
    storeField(pass, Table::kCELTSCALE, &Table::celtscale, db.getCELTSCALE());
}

void writeCeltscale(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Written without a test of the value. If the kit throws on it, Tb2OdImp counts the row as
    // refused and goes on with the next.
    db.setCELTSCALE(pass.GetTable()->celtscale);
}

void readLtscale(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Same path as CELTSCALE, but for the scale of the whole drawing rather than that of new
    // objects.
    storeField(pass, Table::kLTSCALE, &Table::ltscale, db.getLTSCALE());
}

void writeLtscale(KvOptSysVar& pass, OdDbDatabase& db)
{
    db.setLTSCALE(pass.GetTable()->ltscale);
}

void readInsbase(KvOptSysVar& pass, OdDbDatabase& db)
{
    const OdGePoint3d base = db.getINSBASE();
    // Assigned directly, without the announcements that storeField makes. The coordinates are
    // copied one by one because the kit and the engine have separate point types.
    pass.GetTable()->insbase = TbGePoint3d(base.x, base.y, base.z);
}

void writeInsbase(KvOptSysVar& pass, OdDbDatabase& db)
{
    // A reference into the engine table, used at once to build the kit's point; nothing in the
    // table is changed.
    const TbGePoint3d& base = pass.GetTable()->insbase;
    db.setINSBASE(OdGePoint3d(base.x, base.y, base.z));
}

void readDimapost(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The table's own constant serves as the name here and in the writer, so both directions use
    // the same key. The kit's text picks the OdString overload, which converts the code page.
    pass.SetSysVar(Table::kDIMAPOST, db.dimapost());
}

void writeDimapost(KvOptSysVar& pass, OdDbDatabase& db)
{
    OdString text;
    // Without a text in the table the kit's suffix setting is left alone, not emptied.
    if (pass.GetSysVar(Table::kDIMAPOST, text))
        db.setDimapost(text);
}

void readDimpost(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The primary-unit partner of DIMAPOST, handled the same way under its own name constant.
    pass.SetSysVar(Table::kDIMPOST, db.dimpost());
}

void writeDimpost(KvOptSysVar& pass, OdDbDatabase& db)
{
    OdString text;
    // Reached only when the table returned a text, so a missing variable cannot overwrite the
    // kit's value with an empty one.
    if (pass.GetSysVar(Table::kDIMPOST, text))
        db.setDimpost(text);
}

void readDwgcodepage(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The cast picks the long overload of SetSysVar. An int or a plain enumeration would convert
    // equally well to long, double and bool, and the call would be ambiguous.
    pass.SetSysVar(Table::kDWGCODEPAGE, static_cast<long>(db.getDWGCODEPAGE()));
}

void writeDwgcodepage(KvOptSysVar& pass, OdDbDatabase& db)
{
    long codePage = 0;
    if (pass.GetSysVar(Table::kDWGCODEPAGE, codePage))
        odDbSetDWGCODEPAGE(db, static_cast<int>(codePage));
}

// DIMASO and DIMASSOC cross through the kit's variables by name, as 16-bit integers.
void writeByName(KvOptSysVar& pass, OdDbDatabase& db, const char* name)
{
    long value = 0;
    // A variable missing from the table is not sent as 0; the kit keeps its value.
    if (!pass.GetSysVar(name, value))
        return;
    // The type code has to suit the value put in below: 70 lies in the range that DXF sets aside
    // for 16-bit integers, which matches setInt16.
    OdResBufPtr buffer = OdResBuf::newRb(70);
    buffer->setInt16(static_cast<OdInt16>(value));
    // If the kit throws on the name or the value, the exception passes through the row to
    // Tb2OdImp, which counts it and carries on.
    db.setSysVar(textOf(name), buffer.get());
}

void readDimaso(KvOptSysVar& pass, OdDbDatabase& db)
{
    OdResBufPtr value = db.getSysVar(textOf(Table::kDIMASO));
    // A null buffer means that the kit gave no value, and the engine table is then left as it was.
    // A flag that is given is stored as 1 or 0.
    if (!value.isNull())
        pass.SetSysVar(Table::kDIMASO, static_cast<long>(value->getBool() ? 1 : 0));
}

void writeDimaso(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The flag read as a boolean goes back as a 16-bit integer, so the two directions use
    // different accessors of the buffer for the same variable.
    writeByName(pass, db, Table::kDIMASO);
}

void readDimassoc(KvOptSysVar& pass, OdDbDatabase& db)
{
    OdResBufPtr value = db.getSysVar(textOf(Table::kDIMASSOC));
    // Read as a number and not with getBool as DIMASO is, because this variable has more than two
    // settings: 2 has to arrive as 2, and a boolean would make it 1.
    if (!value.isNull())
        pass.SetSysVar(Table::kDIMASSOC, static_cast<long>(value->getInt16()));
}

void writeDimassoc(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Shares the path of DIMASO, which passes the number on unchanged within 16 bits, so 2 is
    // written as 2.
    writeByName(pass, db, Table::kDIMASSOC);
}

void readPstylemode(KvOptSysVar& pass, OdDbDatabase& db)
{
    // The two directions are not alike: the mode is read by name through a result buffer but
    // written with a free function that takes a bool.
    OdResBufPtr value = db.getSysVar(textOf("PSTYLEMODE"));
    if (!value.isNull())
        pass.SetSysVar("PSTYLEMODE", static_cast<long>(value->getBool() ? 1 : 0));
}

void writePstylemode(KvOptSysVar& pass, OdDbDatabase& db)
{
    long value = 0;
    // Any number other than 0 is written as true, since the setter has only two states.
    if (pass.GetSysVar("PSTYLEMODE", value))
        odDbSetPSTYLEMODE(db, value != 0);
}

// The paper-space LIMCHECK takes the model-space value (reading keeps only that one).
void writePlimcheck(KvOptSysVar& pass, OdDbDatabase& db)
{
    long value = 0;
    // The list has no reader for PLIMCHECK, so the name asked for here is LIMCHECK. The LIMCHECK
    // row writes the same table value with its own setter, and both spaces end up with the same
    // setting.
    if (pass.GetSysVar("LIMCHECK", value))
        db.setPLIMCHECK(value != 0);
}

// The unit precision is written always: 1 when the table lacks it or holds a value outside 0 to 7.
void writeLuprec(KvOptSysVar& pass, OdDbDatabase& db)
{
    long value = 1;
    // The answer is not tested because the setter is called in any case; value starts at 1 so that
    // it already holds the fallback.
    pass.GetSysVar("LUPREC", value);
    // The range is tested on the long, before it is narrowed to 16 bits. In the other order 65540
    // would turn into 4 and pass as a proper precision; this way it becomes 1, as 8 and -1 do.
    db.setLUPREC(static_cast<OdInt16>(value >= 0 && value <= 7 ? value : 1));
}

// DIMFXL and 3DDWFPREC are reals. They are stored as reals unless the engine table fixes the
// variable as an integer, which then takes the value rounded toward zero; writing takes either.
void storeReal(KvOptSysVar& pass, const char* name, double value)
{
    long integer = 0;
    // Used as a test of the variable's type: the number read is thrown away, and only the success
    // of an integer read matters. A variable that is missing or kept as a real fails it and goes
    // on to the double overload.
    if (pass.GetSysVar(name, integer)) {
        // 2.7 is stored as 2 and -2.7 as -2.
        pass.SetSysVar(name, static_cast<long>(std::trunc(value)));
        return;
    }
    // The double overload, which also covers a name that the table does not have yet; Od2Tb holds
    // a guard for adding such names while the readers run.
    pass.SetSysVar(name, value);
}

bool loadReal(KvOptSysVar& pass, const char* name, double& value)
{
    long integer = 0;
    // Asks in the same order as storeReal, integer first, so a variable stored as an integer there
    // is found as one here.
    if (pass.GetSysVar(name, integer)) {
        // Only the low 32 bits count, taken with their sign. Where long has 64 bits, 4294967295
        // becomes -1.0, while small numbers such as 3 simply become 3.0.
        value = static_cast<double>(static_cast<int32_t>(integer));
        return true;
    }
    // The last attempt, whose answer is the function's own: false tells the writer that the table
    // has the variable in neither form.
    return pass.GetSysVar(name, value);
}

void readDimfxl(KvOptSysVar& pass, OdDbDatabase& db)
{
    // What reaches the table depends on the type it has for the name: a length of 1.5 stays 1.5 in
    // a real variable and becomes 1 in an integer one.
    storeReal(pass, Table::kDIMFXL, db.dimfxl());
}

void writeDimfxl(KvOptSysVar& pass, OdDbDatabase& db)
{
    double value = 0.0;
    // The 0.0 above is not a default for the drawing. When loadReal finds nothing, the setter is
    // skipped and the kit's length stays.
    if (loadReal(pass, Table::kDIMFXL, value))
        db.setDimfxl(value);
}

void read3ddwfprec(KvOptSysVar& pass, OdDbDatabase& db)
{
    // Goes through storeReal as DIMFXL does, so an integer variable in the table loses the
    // fraction: 2.9 is kept as 2.
    storeReal(pass, "3DDWFPREC", db.get3DDWFPREC());
}

void write3ddwfprec(KvOptSysVar& pass, OdDbDatabase& db)
{
    double value = 0.0;
    // Gets a real whichever way the table keeps the number, so the setter needs no case of its own
    // for an integer variable.
    if (loadReal(pass, "3DDWFPREC", value))
        db.set3DDWFPREC(value);
}

// From version 2013 on, the wipeout frame is the "ACAD_WIPEOUT_VARS" object's when the drawing has
// one; older drawings keep it in the header.
void readWipeoutframe(KvOptSysVar& pass, OdDbDatabase& db)
{
    // An older drawing skips the dictionary altogether and goes straight to the header value at
    // the end.
    if (db.version() > 30) {
        OdDbDictionaryPtr dictionary = db.getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForRead);
        OdDbObjectPtr entry = dictionary->getAt(OdString("ACAD_WIPEOUT_VARS", CP_ANSI_1252), OdDb::kForRead);
        // The class is tested before the cast below, because a dictionary key says nothing about
        // the type of its object. An entry of another class is treated like a missing one, and the
        // header value is used.
        if (!entry.isNull() && entry->isKindOf(OdDbWipeoutVariables::desc())) {
            const bool show = static_cast<OdDbWipeoutVariables*>(entry.get())->showFrame();
            pass.SetSysVar(Table::kWIPEOUTFRAME, static_cast<long>(show ? 1 : 0));
            // Leaves here so that the header value cannot overwrite what the object said.
            return;
        }
    }
    // Reached by older drawings and by newer ones without a usable object. The header number is
    // stored as it is, whereas the object can give only 1 or 0.
    pass.SetSysVar(Table::kWIPEOUTFRAME, static_cast<long>(db.getWIPEOUTFRAME()));
}

// The frame goes into the "ACAD_WIPEOUT_VARS" object, which is made when the drawing has none; a
// value other than 0 and 1 is written as off.
void writeWipeoutframe(KvOptSysVar& pass, OdDbDatabase& db)
{
    long value = 0;
    pass.GetSysVar(Table::kWIPEOUTFRAME, value);
    // The object takes a bool, so the number is settled first. A 2 in the table becomes 0, and a
    // variable that the table lacks starts at 0, so the frame is off in both cases.
    if (value != 0 && value != 1)
        value = 0;
    // One key serves both the lookup and the later insertion, so a new object lands where
    // readWipeoutframe looks for it.
    const OdString key("ACAD_WIPEOUT_VARS", CP_ANSI_1252);
    // Opened for read at first, since a drawing that already has the object needs no change to the
    // dictionary itself.
    OdDbDictionaryPtr dictionary = db.getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForRead);
    // The entry, unlike the dictionary, is opened for write at once, because setShowFrame changes
    // it.
    OdDbObjectPtr entry = dictionary->getAt(key, OdDb::kForWrite);
    // Needs both an entry and the right class before the cast. An entry of some other class falls
    // through to the creation below, which puts a new object under the same key.
    if (!entry.isNull() && entry->isKindOf(OdDbWipeoutVariables::desc())) {
        static_cast<OdDbWipeoutVariables*>(entry.get())->setShowFrame(value != 0, false);
        return;
    }
    // Adding an entry modifies the dictionary, which is open for read only up to this point; setAt
    // must not come before this.
    dictionary->upgradeOpen();
    OdDbWipeoutVariablesPtr variables
        = odrxSafeCreateObject<OdDbWipeoutVariables>(OdString("AcDbWipeoutVariables", CP_ANSI_1252), OdString());
    // The object is made by class name, and a null result is the one case that goes on to the
    // header.
    if (!variables.isNull()) {
        // The object enters the dictionary first and gets its setting afterwards, so it already
        // belongs to the drawing when setShowFrame changes it.
        dictionary->setAt(key, variables.get());
        variables->setShowFrame(value != 0, false);
        return;
    }
    long header = 0;
    // The table is asked again because value has been cut to 0 or 1 above. The header takes a
    // number, so a 2 in the table is written here as 2. If the table has no such variable, the
    // header stays as it is.
    if (pass.GetSysVar(Table::kWIPEOUTFRAME, header))
        db.setWIPEOUTFRAME(static_cast<OdInt16>(header));
}

// NAME is given as a string and is not made from a token as in the other kinds. READ and WRITE
// must accept the pass and the kit database, or be nullptr for a direction that is left out, as
// for the reading of PLIMCHECK.
#define KV_SV_SPECIAL(NAME, READ, WRITE)                                                                               \
    KvSysVarRow                                                                                                        \
    {                                                                                                                  \
        NAME, READ, WRITE                                                                                              \
    }

// clang-format off
const KvSysVarRow kRows[] = {
    KV_SV_SPECIAL("DIMAPOST", readDimapost, writeDimapost),
    KV_SV_ID(DIMBLK, dimblk, setDimblk, m_blockRecords),
    KV_SV_ID(DIMBLK1, dimblk1, setDimblk1, m_blockRecords),
    KV_SV_ID(DIMBLK2, dimblk2, setDimblk2, m_blockRecords),
    KV_SV_ID(DIMLDRBLK, dimldrblk, setDimldrblk, m_blockRecords),
    KV_SV_SPECIAL("DIMPOST", readDimpost, writeDimpost),
    KV_SV_SPECIAL("DWGCODEPAGE", readDwgcodepage, writeDwgcodepage),
    KV_SV_SPECIAL("CELTYPE", readCeltype, writeCeltype),
    KV_SV_SPECIAL("CLAYER", readClayer, writeClayer),
    KV_SV_ID(CMLSTYLE, getCMLSTYLE, setCMLSTYLE, m_mlineStyles),
    KV_SV_ID(DIMTXSTY, dimtxsty, setDimtxsty, m_textStyles),
    // The dimension style is read only: the writing leaves the kit's current style.
    KvSysVarRow { "DIMSTYLE", KV_SV_ID(DIMSTYLE, getDIMSTYLE, setDIMSTYLE, m_dimStyles).read, nullptr },
    KV_SV_SPECIAL("TEXTSTYLE", readTextstyle, writeTextstyle),
    KV_SV_INT(DIMDSEP, dimdsep, setDimdsep),
    KV_SV_SPECIAL("CECOLOR", readCecolor, writeCecolor),
    KV_SV_SPECIAL("DIMASO", readDimaso, writeDimaso),
    KV_SV_SPECIAL("DIMASSOC", readDimassoc, writeDimassoc),
    KV_SV_INT(DIMALT, dimalt, setDimalt),
    KV_SV_INT(DIMALTD, dimaltd, setDimaltd),
    KV_SV_INT(DIMALTTZ, dimalttz, setDimalttz),
    KV_SV_INT(DIMALTZ, dimaltz, setDimaltz),
    KV_SV_INT(DIMATFIT, dimatfit, setDimatfit),
    KV_SV_INT(DIMTMOVE, dimtmove, setDimtmove),
    KV_SV_INT(DIMLUNIT, dimlunit, setDimlunit),
    KV_SV_INT(DIMFRAC, dimfrac, setDimfrac),
    KV_SV_INT(DIMLIM, dimlim, setDimlim),
    KV_SV_INT(DIMSAH, dimsah, setDimsah),
    KV_SV_INT(DIMSD1, dimsd1, setDimsd1),
    KV_SV_INT(DIMSD2, dimsd2, setDimsd2),
    KV_SV_INT(DIMSHO, getDIMSHO, setDIMSHO),
    KV_SV_INT(DIMSOXD, dimsoxd, setDimsoxd),
    KV_SV_INT(DIMTAD, dimtad, setDimtad),
    KV_SV_INT(DIMTIH, dimtih, setDimtih),
    KV_SV_INT(DIMTIX, dimtix, setDimtix),
    KV_SV_INT(DIMTOFL, dimtofl, setDimtofl),
    KV_SV_INT(DIMTOH, dimtoh, setDimtoh),
    KV_SV_INT(DIMTOL, dimtol, setDimtol),
    KV_SV_INT(DIMTOLJ, dimtolj, setDimtolj),
    KV_SV_INT(DIMTZIN, dimtzin, setDimtzin),
    KV_SV_INT(DIMUPT, dimupt, setDimupt),
    KV_SV_INT(DIMZIN, dimzin, setDimzin),
    KV_SV_INT(DISPSILH, getDISPSILH, setDISPSILH),
    KV_SV_INT(PELLIPSE, getPELLIPSE, setPELLIPSE),
    KV_SV_INT(PROXYGRAPHICS, getPROXYGRAPHICS, setPROXYGRAPHICS),
    KV_SV_INT(MIRRTEXT, getMIRRTEXT, setMIRRTEXT),
    KV_SV_INT(ORTHOMODE, getORTHOMODE, setORTHOMODE),
    KV_SV_INT(PDMODE, getPDMODE, setPDMODE),
    KV_SV_SPECIAL("PLIMCHECK", nullptr, writePlimcheck),
    KV_SV_INT(PLINEGEN, getPLINEGEN, setPLINEGEN),
    KV_SV_INT(PSLTSCALE, getPSLTSCALE, setPSLTSCALE),
    KV_SV_INT(QTEXTMODE, getQTEXTMODE, setQTEXTMODE),
    KV_SV_INT(REGENMODE, getREGENMODE, setREGENMODE),
    KV_SV_INT(SHADEDGE, getSHADEDGE, setSHADEDGE),
    KV_SV_INT(SHADEDIF, getSHADEDIF, setSHADEDIF),
    KV_SV_INT(SKPOLY, getSKPOLY, setSKPOLY),
    KV_SV_INT(SPLFRAME, getSPLFRAME, setSPLFRAME),
    KV_SV_INT(SPLINESEGS, getSPLINESEGS, setSPLINESEGS),
    KV_SV_INT(SPLINETYPE, getSPLINETYPE, setSPLINETYPE),
    KV_SV_INT(SURFTAB1, getSURFTAB1, setSURFTAB1),
    KV_SV_INT(SURFTAB2, getSURFTAB2, setSURFTAB2),
    KV_SV_INT(SURFTYPE, getSURFTYPE, setSURFTYPE),
    KV_SV_INT(SURFU, getSURFU, setSURFU),
    KV_SV_INT(SURFV, getSURFV, setSURFV),
    KV_SV_INT(DIMTDEC, dimtdec, setDimtdec),
    KV_SV_INT(ANGDIR, getANGDIR, setANGDIR),
    KV_SV_INT(ATTMODE, getATTMODE, setATTMODE),
    KV_SV_INT(AUNITS, getAUNITS, setAUNITS),
    KV_SV_INT(AUPREC, getAUPREC, setAUPREC),
    KV_SV_INT(CMLJUST, getCMLJUST, setCMLJUST),
    KV_SV_INT(DIMALTTD, dimalttd, setDimalttd),
    KV_SV_INT(DIMALTU, dimaltu, setDimaltu),
    KV_SV_INT(DIMAUNIT, dimaunit, setDimaunit),
    KV_SV_COLOR(DIMCLRD, dimclrd, setDimclrd),
    KV_SV_COLOR(DIMCLRE, dimclre, setDimclre),
    KV_SV_COLOR(DIMCLRT, dimclrt, setDimclrt),
    KV_SV_INT(DIMDEC, dimdec, setDimdec),
    KV_SV_INT(FILLMODE, getFILLMODE, setFILLMODE),
    KV_SV_INT(ISOLINES, getISOLINES, setISOLINES),
    KV_SV_INT(LIMCHECK, getLIMCHECK, setLIMCHECK),
    KV_SV_INT(LUNITS, getLUNITS, setLUNITS),
    KvSysVarRow { "LUPREC", KV_SV_INT(LUPREC, getLUPREC, setLUPREC).read, writeLuprec },
    KV_SV_INT(MAXACTVP, getMAXACTVP, setMAXACTVP),
    KV_SV_INT(TILEMODE, getTILEMODE, setTILEMODE),
    KV_SV_INT(TEXTQLTY, getTEXTQLTY, setTEXTQLTY),
    KV_SV_INT(TREEDEPTH, getTREEDEPTH, setTREEDEPTH),
    KV_SV_INT(UNITMODE, getUNITMODE, setUNITMODE),
    KV_SV_INT(USRTIMER, getUSRTIMER, setUSRTIMER),
    KV_SV_INT(WORLDVIEW, getWORLDVIEW, setWORLDVIEW),
    KV_SV_INT(USERI1, getUSERI1, setUSERI1),
    KV_SV_INT(USERI2, getUSERI2, setUSERI2),
    KV_SV_INT(USERI3, getUSERI3, setUSERI3),
    KV_SV_INT(USERI4, getUSERI4, setUSERI4),
    KV_SV_INT(USERI5, getUSERI5, setUSERI5),
    KV_SV_INT(MEASUREMENT, getMEASUREMENT, setMEASUREMENT),
    KV_SV_INT(DIMADEC, dimadec, setDimadec),
    KV_SV_INT(DIMAZIN, dimazin, setDimazin),
    KV_SV_SPECIAL("CELWEIGHT", readCelweight, writeCelweight),
    KV_SV_INT(DIMLWD, dimlwd, setDimlwd),
    KV_SV_INT(DIMLWE, dimlwe, setDimlwe),
    KV_SV_INT(LWDISPLAY, getLWDISPLAY, setLWDISPLAY),
    KV_SV_SPECIAL("PSTYLEMODE", readPstylemode, writePstylemode),
    KV_SV_INT(EXTNAMES, getEXTNAMES, setEXTNAMES),
    KV_SV_INT(INSUNITS, getINSUNITS, setINSUNITS),
    KV_SV_INT(DIMSE1, dimse1, setDimse1),
    KV_SV_INT(DIMSE2, dimse2, setDimse2),
    KV_SV_INT(HALOGAP, getHALOGAP, setHALOGAP),
    KV_SV_INT(INDEXCTL, getINDEXCTL, setINDEXCTL),
    KV_SV_INT(XCLIPFRAME, getXCLIPFRAME, setXCLIPFRAME),
    KV_SV_INT(XEDIT, getXEDIT, setXEDIT),
    KV_SV_INT(HIDETEXT, getHIDETEXT, setHIDETEXT),
    KV_SV_INT(TSTACKSIZE, getTSTACKSIZE, setTSTACKSIZE),
    KV_SV_INT(TSTACKALIGN, getTSTACKALIGN, setTSTACKALIGN),
    KV_SV_REAL(ANGBASE, getANGBASE, setANGBASE),
    KV_SV_REAL(CHAMFERA, getCHAMFERA, setCHAMFERA),
    KV_SV_SPECIAL("CELTSCALE", readCeltscale, writeCeltscale),
    KV_SV_REAL(CHAMFERB, getCHAMFERB, setCHAMFERB),
    KV_SV_REAL(CHAMFERC, getCHAMFERC, setCHAMFERC),
    KV_SV_REAL(CHAMFERD, getCHAMFERD, setCHAMFERD),
    KV_SV_REAL(CMLSCALE, getCMLSCALE, setCMLSCALE),
    KV_SV_REAL(DIMALTF, dimaltf, setDimaltf),
    KV_SV_REAL(DIMASZ, dimasz, setDimasz),
    KV_SV_REAL(DIMCEN, dimcen, setDimcen),
    KV_SV_REAL(DIMDLE, dimdle, setDimdle),
    KV_SV_REAL(DIMDLI, dimdli, setDimdli),
    KV_SV_REAL(DIMEXE, dimexe, setDimexe),
    KV_SV_REAL(DIMEXO, dimexo, setDimexo),
    KV_SV_REAL(DIMGAP, dimgap, setDimgap),
    KV_SV_REAL(DIMLFAC, dimlfac, setDimlfac),
    KV_SV_REAL(DIMRND, dimrnd, setDimrnd),
    KV_SV_REAL(DIMSCALE, dimscale, setDimscale),
    KV_SV_REAL(DIMTFAC, dimtfac, setDimtfac),
    KV_SV_REAL(DIMTM, dimtm, setDimtm),
    KV_SV_REAL(DIMTP, dimtp, setDimtp),
    KV_SV_REAL(DIMTSZ, dimtsz, setDimtsz),
    KV_SV_REAL(DIMTVP, dimtvp, setDimtvp),
    KV_SV_REAL(DIMTXT, dimtxt, setDimtxt),
    KV_SV_REAL(FACETRES, getFACETRES, setFACETRES),
    KV_SV_REAL(FILLETRAD, getFILLETRAD, setFILLETRAD),
    KV_SV_SPECIAL("LTSCALE", readLtscale, writeLtscale),
    KV_SV_REAL(PDSIZE, getPDSIZE, setPDSIZE),
    KV_SV_REAL(PLINEWID, getPLINEWID, setPLINEWID),
    KV_SV_REAL(SKETCHINC, getSKETCHINC, setSKETCHINC),
    KV_SV_REAL(TEXTSIZE, getTEXTSIZE, setTEXTSIZE),
    KV_SV_REAL(THICKNESS, getTHICKNESS, setTHICKNESS),
    KV_SV_REAL(TRACEWID, getTRACEWID, setTRACEWID),
    KV_SV_REAL(USERR1, getUSERR1, setUSERR1),
    KV_SV_REAL(USERR2, getUSERR2, setUSERR2),
    KV_SV_REAL(USERR3, getUSERR3, setUSERR3),
    KV_SV_REAL(USERR4, getUSERR4, setUSERR4),
    KV_SV_REAL(USERR5, getUSERR5, setUSERR5),
    KV_SV_REAL(P_ELEVATION, getPELEVATION, setPELEVATION),
    KV_SV_REAL(ELEVATION, getELEVATION, setELEVATION),
    KV_SV_REAL(DIMALTRND, dimaltrnd, setDimaltrnd),
    KV_SV_REAL(PSVPSCALE, getPSVPSCALE, setPSVPSCALE),
    KV_SV_POINT2(LIMMIN, getLIMMIN, setLIMMIN),
    KV_SV_POINT2(LIMMAX, getLIMMAX, setLIMMAX),
    KV_SV_POINT2(P_LIMMIN, getPLIMMIN, setPLIMMIN),
    KV_SV_POINT2(P_LIMMAX, getPLIMMAX, setPLIMMAX),
    KV_SV_POINT3(EXTMIN, getEXTMIN, setEXTMIN),
    KV_SV_POINT3(EXTMAX, getEXTMAX, setEXTMAX),
    KV_SV_SPECIAL("INSBASE", readInsbase, writeInsbase),
    KV_SV_POINT3(P_EXTMIN, getPEXTMIN, setPEXTMIN),
    KV_SV_POINT3(P_EXTMAX, getPEXTMAX, setPEXTMAX),
    KV_SV_POINT3(P_INSBASE, getPINSBASE, setPINSBASE),
    KV_SV_UCS(P_UCSORG, getPUCSORG, odDbSetPUCSORG),
    KV_SV_UCS(P_UCSXDIR, getPUCSXDIR, odDbSetPUCSXDIR),
    KV_SV_UCS(P_UCSYDIR, getPUCSYDIR, odDbSetPUCSYDIR),
    KV_SV_UCS(UCSORG, getUCSORG, odDbSetUCSORG),
    KV_SV_UCS(UCSXDIR, getUCSXDIR, odDbSetUCSXDIR),
    KV_SV_UCS(UCSYDIR, getUCSYDIR, odDbSetUCSYDIR),
    KV_SV_INT(ENDCAPS, getENDCAPS, setENDCAPS),
    KV_SV_INT(JOINSTYLE, getJOINSTYLE, setJOINSTYLE),
    KV_SV_TEXT(FINGERPRINTGUID, getFINGERPRINTGUID, setFINGERPRINTGUID),
    KV_SV_TEXT(VERSIONGUID, getVERSIONGUID, setVERSIONGUID),
    KV_SV_POINT3(PUCSORGBACK, getPUCSORGBACK, setPUCSORGBACK),
    KV_SV_POINT3(PUCSORGFRONT, getPUCSORGFRONT, setPUCSORGFRONT),
    KV_SV_POINT3(PUCSORGLEFT, getPUCSORGLEFT, setPUCSORGLEFT),
    KV_SV_POINT3(PUCSORGRIGHT, getPUCSORGRIGHT, setPUCSORGRIGHT),
    KV_SV_POINT3(PUCSORGTOP, getPUCSORGTOP, setPUCSORGTOP),
    KV_SV_POINT3(UCSORGBACK, getUCSORGBACK, setUCSORGBACK),
    KV_SV_POINT3(UCSORGBOTTOM, getUCSORGBOTTOM, setUCSORGBOTTOM),
    KV_SV_POINT3(UCSORGFRONT, getUCSORGFRONT, setUCSORGFRONT),
    KV_SV_POINT3(UCSORGLEFT, getUCSORGLEFT, setUCSORGLEFT),
    KV_SV_POINT3(UCSORGRIGHT, getUCSORGRIGHT, setUCSORGRIGHT),
    KV_SV_POINT3(UCSORGTOP, getUCSORGTOP, setUCSORGTOP),
    KV_SV_INT(CAMERADISPLAY, getCAMERADISPLAY, setCAMERADISPLAY),
    KV_SV_REAL(CAMERAHEIGHT, getCAMERAHEIGHT, setCAMERAHEIGHT),
    KV_SV_INT(CSHADOW, getCSHADOW, setCSHADOW),
    KV_SV_INT(DIMARCSYM, dimarcsym, setDimarcsym),
    KV_SV_SPECIAL("DIMFXL", readDimfxl, writeDimfxl),
    KV_SV_INT(DIMFXLON, dimfxlon, setDimfxlon),
    KV_SV_REAL(DIMJOGANG, dimjogang, setDimjogang),
    KV_SV_INT(DIMTFILL, dimtfill, setDimtfill),
    KV_SV_COLOR(DIMTFILLCLR, dimtfillclr, setDimtfillclr),
    KV_SV_INT(DWFFRAME, getDWFFRAME, setDWFFRAME),
    KV_SV_INT(LIGHTGLYPHDISPLAY, getLIGHTGLYPHDISPLAY, setLIGHTGLYPHDISPLAY),
    KV_SV_REAL(LOFTANG1, getLOFTANG1, setLOFTANG1),
    KV_SV_REAL(LOFTANG2, getLOFTANG2, setLOFTANG2),
    KV_SV_REAL(LOFTMAG1, getLOFTMAG1, setLOFTMAG1),
    KV_SV_REAL(LOFTMAG2, getLOFTMAG2, setLOFTMAG2),
    KV_SV_INT(LOFTNORMALS, getLOFTNORMALS, setLOFTNORMALS),
    KV_SV_INT(LOFTPARAM, getLOFTPARAM, setLOFTPARAM),
    KV_SV_REAL(LONGITUDE, getLONGITUDE, setLONGITUDE),
    KV_SV_REAL(NORTHDIRECTION, getNORTHDIRECTION, setNORTHDIRECTION),
    KV_SV_REAL(SHADOWPLANELOCATION, getSHADOWPLANELOCATION, setSHADOWPLANELOCATION),
    KV_SV_INT(SHOWHIST, getSHOWHIST, setSHOWHIST),
    KV_SV_INT(SOLIDHIST, getSOLIDHIST, setSOLIDHIST),
    KV_SV_REAL(STEPSIZE, getSTEPSIZE, setSTEPSIZE),
    KV_SV_REAL(STEPSPERSEC, getSTEPSPERSEC, setSTEPSPERSEC),
    KV_SV_REAL(LATITUDE, getLATITUDE, setLATITUDE),
    KV_SV_REAL(PSOLHEIGHT, getPSOLHEIGHT, setPSOLHEIGHT),
    KV_SV_REAL(PSOLWIDTH, getPSOLWIDTH, setPSOLWIDTH),
    KV_SV_INT(TIMEZONE, getTIMEZONE, setTIMEZONE),
    KV_SV_ID(DIMLTEX1, dimltex1, setDimltex1, m_linetypes),
    KV_SV_ID(DIMLTEX2, dimltex2, setDimltex2, m_linetypes),
    KV_SV_ID(DIMLTYPE, dimltype, setDimltype, m_linetypes),
    KV_SV_SPECIAL("3DDWFPREC", read3ddwfprec, write3ddwfprec),
    KV_SV_INT(OBSCUREDCOLOR, getOBSCUREDCOLOR, setOBSCUREDCOLOR),
    KV_SV_INT(OBSCUREDLTYPE, getOBSCUREDLTYPE, setOBSCUREDLTYPE),
    KV_SV_TEXT(PROJECTNAME, getPROJECTNAME, setPROJECTNAME),
    KV_SV_INT(DGNFRAME, getDGNFRAME, setDGNFRAME),
    KV_SV_SPECIAL("WIPEOUTFRAME", readWipeoutframe, writeWipeoutframe),
};
// clang-format on

} // namespace

// The array is constant and lives as long as the program, so the caller may keep the pointer and
// must not free it. The order of the rows is the order in which both directions run, so moving a
// row changes when its variable is set relative to the others.
const KvSysVarRow* kvSysVarRows(std::size_t& count)
{
    // Worked out from the array, so adding or removing a row needs no second change. This holds
    // only while kRows is seen here as an array; through a pointer the division would give a wrong
    // number.
    count = sizeof(kRows) / sizeof(kRows[0]);
    return kRows;
}
