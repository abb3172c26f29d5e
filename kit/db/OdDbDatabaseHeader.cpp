// Header variables of the database: typed getters and setters, and access by name.
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbArrowBlocks.h"
#include "kit/db/OdDbDatabaseImpl.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/runtime/OdCodePageNames.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Gives access to the header variables by typed getters and setters, by name through result
// buffers, and by their DXF names and codes. Macros expand the two variable lists once into
// accessors and once into a sorted name table, so a new list entry gets both. The kind of a
// variable picks at compile time how its value is checked and converted. A read by name runs the
// getter and then toRb; a write runs fromRb and then the setter, so the setter's checks hold for
// both routes. Those checks are off while the database is loading.
enum class Kind {
    B,
    I8,
    U8,
    I16,
    U16,
    I32,
    D,
    P2,
    P3,
    V3,
    S,
    CLR,
    LW,
    DATE,
    CH,
    CP,
    IDLAYER,
    IDLTYPE,
    IDSTYLE,
    IDDIMSTYLE,
    IDMLSTYLE,
    IDBLOCK,
    IDUCS,
    IDOBJ
};

constexpr bool isIdKind(Kind k)
{
    // Relies on the order of the enum: id kinds stand from IDLAYER on, value kinds before it. A
    // new kind has to be put on the right side.
    return k >= Kind::IDLAYER;
}

// The class the objects of an id variable belong to; null when any object will do.
OdRxClass* idClass(Kind k)
{
    switch (k) {
    case Kind::IDLAYER:
        return OdDbLayerTableRecord::desc();
    case Kind::IDLTYPE:
        return OdDbLinetypeTableRecord::desc();
    case Kind::IDSTYLE:
        return OdDbTextStyleTableRecord::desc();
    case Kind::IDDIMSTYLE:
        return OdDbDimStyleTableRecord::desc();
    case Kind::IDMLSTYLE:
        return OdDbMlineStyle::desc();
    case Kind::IDBLOCK:
        return OdDbBlockTableRecord::desc();
    case Kind::IDUCS:
        return OdDbUCSTableRecord::desc();
    default:
        return nullptr;
    }
}

// LoadingScope in readFile makes this false while a reader runs. The setters ask it, and so do the
// lookups of records and code pages by name.
bool checking(const OdDbDatabase& db)
{
    return !db.isDatabaseLoading();
}

// Checks ids only; for other kinds the body is empty and the variable's own CHECK expression does
// the work.
template <Kind K, class T> void validateKind(const OdDbDatabase& db, const T& value)
{
    if constexpr (isIdKind(K)) {
        const OdDbObjectId id = value;
        // A null id passes here and so can clear a variable, unless its CHECK refuses it
        // afterwards.
        if (id.isNull())
            return;
        if (id.database() != &db)
            throw OdError(eWrongDatabase);
        OdRxClass* wanted = idClass(K);
        if (wanted == nullptr)
            return;
        // An id without a known class is refused like one of the wrong class. Classes derived from
        // the wanted one are accepted.
        OdRxClass* actual = id.objectClass();
        if (actual == nullptr || !actual->isDerivedFrom(wanted))
            throw OdError(eWrongObjectType);
    } else {
        (void)db;
        (void)value;
    }
}

} // namespace

// --- Typed getters and setters ------------------------------------------------------------------

// The getter and setter of one variable: the setter checks the value (ids: the database and the class
// of the object) unless the database is loading.
#define KV_HEADER_ACCESSORS(NAME, GETTER, SETTER, KIND, CHECK)                                                         \
    KvHvT_##KIND OdDbDatabase::GETTER() const                                                                          \
    {                                                                                                                  \
        return m_impl->header.v_##NAME;                                                                                \
    }                                                                                                                  \
    void OdDbDatabase::SETTER(KvHvA_##KIND value)                                                                      \
    {                                                                                                                  \
        if (checking(*this)) {                                                                                         \
            validateKind<Kind::KIND>(*this, value);                                                                    \
            [[maybe_unused]] const KvHvT_##KIND& v = value;                                                            \
            if (!(CHECK))                                                                                              \
                throw OdError(eOutOfRange);                                                                            \
        }                                                                                                              \
        m_impl->header.v_##NAME = value;                                                                               \
    }
// The accessor names are built from the variable's name: DWGCODEPAGE gives getDWGCODEPAGE and
// setDWGCODEPAGE. CHECK is an expression over v, the new value; when it is false the setter throws
// before the field changes.
#define KV_HV(NAME, KIND, DXF, ENGLISH, METRIC, CHECK) KV_HEADER_ACCESSORS(NAME, get##NAME, set##NAME, KIND, CHECK)
#include "kit/db/OdDbHeaderVars.h"
#undef KV_HV
// Dimension variables bring their accessor names with them instead of having them built from NAME.
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    KV_HEADER_ACCESSORS(NAME, GETTER, SETTER, KIND, CHECK)
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
#undef KV_HEADER_ACCESSORS

// Turns the arrow's name into a block id and passes it on. The argument type selects the id
// overload, so this is no recursion, and that setter's checks still apply. The three overloads
// below work the same way.
void OdDbDatabase::setDimblk(const OdString& name)
{
    setDimblk(odDbArrowBlockId(*this, name));
}
void OdDbDatabase::setDimblk1(const OdString& name)
{
    setDimblk1(odDbArrowBlockId(*this, name));
}
void OdDbDatabase::setDimblk2(const OdString& name)
{
    setDimblk2(odDbArrowBlockId(*this, name));
}
void OdDbDatabase::setDimldrblk(const OdString& name)
{
    setDimldrblk(odDbArrowBlockId(*this, name));
}

// This function and those down to odDbSetTDUUPDATE forward to the member setters, so a value set
// through them meets the same checks. Here the code page comes as a plain int and is cast to the
// enum.
void odDbSetDWGCODEPAGE(OdDbDatabase& database, int codePage)
{
    database.setDWGCODEPAGE(static_cast<OdCodePageId>(codePage));
}
void odDbSetPSTYLEMODE(OdDbDatabase& database, bool byName)
{
    database.setPSTYLEMODE(byName);
}
void odDbSetPUCSORG(OdDbDatabase& database, const OdGePoint3d& origin)
{
    database.setPUCSORG(origin);
}
void odDbSetPUCSXDIR(OdDbDatabase& database, const OdGeVector3d& xDir)
{
    database.setPUCSXDIR(xDir);
}
void odDbSetPUCSYDIR(OdDbDatabase& database, const OdGeVector3d& yDir)
{
    database.setPUCSYDIR(yDir);
}
void odDbSetUCSORG(OdDbDatabase& database, const OdGePoint3d& origin)
{
    database.setUCSORG(origin);
}
void odDbSetUCSXDIR(OdDbDatabase& database, const OdGeVector3d& xDir)
{
    database.setUCSXDIR(xDir);
}
void odDbSetUCSYDIR(OdDbDatabase& database, const OdGeVector3d& yDir)
{
    database.setUCSYDIR(yDir);
}
void odDbSetTDUCREATE(OdDbDatabase& database, const OdDbDate& date)
{
    database.setTDUCREATE(date);
}
void odDbSetTDUUPDATE(OdDbDatabase& database, const OdDbDate& date)
{
    database.setTDUUPDATE(date);
}

// --- By name ------------------------------------------------------------------------------------

namespace {

// The group code follows from the kind, not from the variable: every double comes under 40,
// whatever code it has in a DXF file. Callers that need the file's code get it from sysVarDxfCode
// or sysVarDxfForm. The codes used here have types that fromRb accepts for the same kind.
template <Kind K, class T> OdResBufPtr toRb(const T& value)
{
    OdResBufPtr rb;
    if constexpr (K == Kind::B) {
        rb = OdResBuf::newRb(290);
        rb->setBool(value);
    } else if constexpr (K == Kind::I8 || K == Kind::U8 || K == Kind::I16 || K == Kind::U16 || K == Kind::CH) {
        rb = OdResBuf::newRb(70);
        // The smaller integers share one signed 16-bit form. An unsigned 40000 is carried as
        // -25536, and the cast back to the unsigned type in fromRb gives 40000 again.
        rb->setInt16(static_cast<OdInt16>(value));
    } else if constexpr (K == Kind::I32 || K == Kind::CP) {
        rb = OdResBuf::newRb(90);
        rb->setInt32(static_cast<OdInt32>(value));
    } else if constexpr (K == Kind::D) {
        rb = OdResBuf::newRb(40);
        rb->setDouble(value);
    } else if constexpr (K == Kind::DATE) {
        rb = OdResBuf::newRb(40);
        // A date travels as a single double, which fromRb turns back with setJulianFraction.
        rb->setDouble(value.julianFraction());
    } else if constexpr (K == Kind::P2) {
        rb = OdResBuf::newRb(10);
        // Result buffers hold points with three coordinates, so z is filled with 0 here and
        // dropped again in fromRb.
        rb->setPoint3d(OdGePoint3d(value.x, value.y, 0.0));
    } else if constexpr (K == Kind::P3 || K == Kind::V3) {
        rb = OdResBuf::newRb(10);
        // Vectors are carried as points too; the kind tells fromRb which of the two to build.
        rb->setPoint3d(OdGePoint3d(value.x, value.y, value.z));
    } else if constexpr (K == Kind::S) {
        rb = OdResBuf::newRb(1);
        rb->setString(value);
    } else if constexpr (K == Kind::CLR) {
        rb = OdResBuf::newRb(62);
        rb->setInt16(static_cast<OdInt16>(value.colorIndex()));
    } else if constexpr (K == Kind::LW) {
        rb = OdResBuf::newRb(370);
        rb->setInt16(static_cast<OdInt16>(value));
    } else {
        // A new value kind without a branch of its own stops the build here instead of being
        // treated as an id.
        static_assert(isIdKind(K));
        rb = OdResBuf::newRb(340);
        // References are handed out as handles, and fromRb looks the handle up in the database
        // being set.
        rb->setHandle(OdDbObjectId(value).getHandle());
    }
    return rb;
}

// Booleans count as integers, so a flag may be given under group 290 as well as under 70.
bool isInteger(OdDxfCode::Type type)
{
    return type == OdDxfCode::Bool || type == OdDxfCode::Integer8 || type == OdDxfCode::Integer16
        || type == OdDxfCode::Integer32 || type == OdDxfCode::Integer64;
}

bool isText(OdDxfCode::Type type)
{
    return type == OdDxfCode::Name || type == OdDxfCode::String || type == OdDxfCode::LayerName;
}

// All four strengths of reference are accepted, since a variable needs only the object that is
// meant and not how it is held.
bool isReference(OdDxfCode::Type type)
{
    return type == OdDxfCode::Handle || type == OdDxfCode::ObjectId || type == OdDxfCode::SoftPointerId
        || type == OdDxfCode::HardPointerId || type == OdDxfCode::SoftOwnershipId || type == OdDxfCode::HardOwnershipId;
}

// Marked noreturn so the compiler knows that the branches of fromRb do not go on after a value of
// the wrong type.
[[noreturn]] void wrongKind()
{
    throw OdError(eInvalidInput);
}

// Multiline styles live in a dictionary and general objects have no table of their own, so both
// get the null id. idByName deals with multiline styles before it comes here.
OdDbObjectId tableOf(const OdDbDatabase& db, Kind k)
{
    switch (k) {
    case Kind::IDLAYER:
        return db.getLayerTableId();
    case Kind::IDLTYPE:
        return db.getLinetypeTableId();
    case Kind::IDSTYLE:
        return db.getTextStyleTableId();
    case Kind::IDDIMSTYLE:
        return db.getDimStyleTableId();
    case Kind::IDBLOCK:
        return db.getBlockTableId();
    case Kind::IDUCS:
        return db.getUCSTableId();
    default:
        return OdDbObjectId();
    }
}

// The id a name stands for in the table of the variable's kind (an empty name: the null id).
OdDbObjectId idByName(OdDbDatabase& db, Kind k, const OdString& name)
{
    if (name.isEmpty())
        return OdDbObjectId();
    // A drawing that is read gives its header last, when its blocks are there: a built-in arrow it
    // names without holding its block gets one.
    if (k == Kind::IDBLOCK)
        return db.isDatabaseLoading() ? odDbResolveArrowBlock(db, name) : odDbArrowBlockId(db, name);
    if (k == Kind::IDMLSTYLE) {
        // A drawing without this dictionary is treated like one in which the style is missing.
        OdDbDictionaryPtr styles = OdDbDictionary::cast(db.getMLStyleDictionaryId(false).openObject().get());
        const OdDbObjectId id = styles.isNull() ? OdDbObjectId() : styles->getAt(name);
        // While loading, a missing name gives the null id, so one bad reference does not end the
        // read. Otherwise it is an error. The symbol tables below follow the same rule.
        if (id.isNull() && checking(db))
            throw OdError(eKeyNotFound);
        return id;
    }
    const OdDbObjectId id = OdDbDxfUtil::findRecord(tableOf(db, k), name);
    if (id.isNull() && checking(db))
        throw OdError(eKeyNotFound);
    return id;
}

// Turns a result buffer into the value of kind K. A buffer of the wrong type throws eInvalidInput
// even while loading; range checks other than those made here are left to the setter that receives
// the result.
template <Kind K, class T> T fromRb(OdDbDatabase& db, const OdResBuf* rb)
{
    if (rb == nullptr)
        throw OdError(eNullPtr);
    // Only the data type behind the group code counts, so an integer variable takes group 70 and
    // group 90 alike.
    const OdDxfCode::Type type = OdDxfCode::_getType(rb->restype());
    if constexpr (K == Kind::LW) {
        if (!isInteger(type))
            wrongKind();
        // A number outside the weights' span is no line weight at all, whether checked or loading.
        const OdInt64 weight = rb->getInt64();
        if (!odEnumInRange<OdDb::LineWeight>(weight))
            throw OdError(eOutOfRange);
        return static_cast<T>(weight);
    } else if constexpr (K == Kind::B || K == Kind::I8 || K == Kind::U8 || K == Kind::I16 || K == Kind::U16
        || K == Kind::I32) {
        if (!isInteger(type))
            wrongKind();
        return static_cast<T>(rb->getInt64());
    } else if constexpr (K == Kind::CP) {
        // A code page may be given by number, which is cast as it is, or by name, which is looked
        // up in the list of known names.
        if (isInteger(type))
            return static_cast<T>(rb->getInt64());
        if (!isText(type))
            wrongKind();
        const OdString name = rb->getString();
        for (const OdCodePageName& cp : kOdCodePageNames)
            if (OdDbSymUtil::namesEqual(name, OdString(cp.name, CP_ASCII)))
                return static_cast<T>(cp.id);
        // When a file names an unknown code page, loading goes on with CP_UNDEFINED; a caller
        // outside loading gets an error.
        if (checking(db))
            throw OdError(eOutOfRange);
        return CP_UNDEFINED;
    } else if constexpr (K == Kind::CH) {
        // A character may come as its code or as text, of which only the first character is used:
        // 46 and "." both give a full stop. Empty text gives 0.
        if (isInteger(type))
            return static_cast<T>(rb->getInt64());
        if (!isText(type))
            wrongKind();
        const OdString text = rb->getString();
        return text.isEmpty() ? static_cast<T>(0) : text.getAt(0);
    } else if constexpr (K == Kind::D) {
        // Integers are accepted for real variables as well, so 3 is read as 3.0. Angles are taken
        // without conversion.
        if (type == OdDxfCode::Double || type == OdDxfCode::Angle)
            return rb->getDouble();
        if (!isInteger(type))
            wrongKind();
        return static_cast<double>(rb->getInt64());
    } else if constexpr (K == Kind::DATE) {
        // Dates are stricter than other reals: an integer is refused.
        if (type != OdDxfCode::Double)
            wrongKind();
        OdDbDate date;
        date.setJulianFraction(rb->getDouble());
        return date;
    } else if constexpr (K == Kind::P2 || K == Kind::P3 || K == Kind::V3) {
        if (type != OdDxfCode::Point)
            wrongKind();
        const OdGePoint3d p = rb->getPoint3d();
        // For a 2D variable z is discarded: (1,2,5) becomes (1,2).
        if constexpr (K == Kind::P2)
            return OdGePoint2d(p.x, p.y);
        else if constexpr (K == Kind::P3)
            return p;
        else
            return OdGeVector3d(p.x, p.y, p.z);
    } else if constexpr (K == Kind::S) {
        if (!isText(type))
            wrongKind();
        return rb->getString();
    } else if constexpr (K == Kind::CLR) {
        OdCmColor color;
        // This test has to come before isInteger, which is also true for 32-bit integers. Such a
        // value is read as RGB with red in the third byte: 0xFF8000 gives 255, 128, 0. The top
        // byte is ignored.
        if (type == OdDxfCode::Integer32) {
            const OdUInt32 rgb = static_cast<OdUInt32>(rb->getInt32());
            color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
        } else if (isInteger(type)) {
            const OdInt64 index = rb->getInt64();
            // Tested at full width, before the cast to 16 bits, where 65543 would wrap to 7 and
            // look valid. The limit holds while loading too.
            if (index < 0 || index > 257)
                throw OdError(eOutOfRange);
            color.setColorIndex(static_cast<OdUInt16>(index));
        } else
            wrongKind();
        return color;
    } else {
        static_assert(isIdKind(K));
        // Text is taken as the name of a record, anything else has to be a handle or an id.
        if (isText(type))
            return idByName(db, K, rb->getString());
        if (!isReference(type))
            wrongKind();
        const OdDbHandle handle = rb->getHandle();
        // A null handle clears the variable and is not reported as missing.
        if (handle.isNull())
            return OdDbObjectId();
        // While loading, an id is requested even for a handle whose object has not been read yet.
        // At other times an unknown handle ends in eKeyNotFound.
        const OdDbObjectId id = db.getOdDbObjectId(handle, db.isDatabaseLoading());
        if (id.isNull())
            throw OdError(eKeyNotFound);
        return id;
    }
}

// One row of the name table. The two function pointers hide the variable's value type, so
// variables of all kinds fit in one array. The name points to a string literal and needs no owner.
struct SysVarEntry {
    const OdChar* name;
    // The code in the header section of a DXF file; for dimension variables this is HEADERDXF, not
    // the code used in style records.
    int dxfCode;
    OdResBufPtr (*get)(const OdDbDatabase&);
    void (*set)(OdDbDatabase&, const OdResBuf*);
};

const std::vector<SysVarEntry>& sysVarTable()
{
    // Built on the first call and kept for the life of the process, so pointers to its entries
    // stay valid.
    static const std::vector<SysVarEntry> table = [] {
        std::vector<SysVarEntry> t = {
#define KV_SYSVAR_ENTRY(NAME, DXF, GETTER, SETTER, KIND)                                                               \
    { L## #NAME, DXF, [](const OdDbDatabase& db) { return toRb<Kind::KIND>(db.GETTER()); },                            \
        [](OdDbDatabase& db, const OdResBuf* rb) { db.SETTER(fromRb<Kind::KIND, KvHvT_##KIND>(db, rb)); } },
#define KV_HV(NAME, KIND, DXF, ENGLISH, METRIC, CHECK) KV_SYSVAR_ENTRY(NAME, DXF, get##NAME, set##NAME, KIND)
#include "kit/db/OdDbHeaderVars.h"
#undef KV_HV
#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    KV_SYSVAR_ENTRY(NAME, HEADERDXF, GETTER, SETTER, KIND)
#include "kit/db/OdDbDimVars.h"
#undef KV_DV
#undef KV_SYSVAR_ENTRY
        };
        // findSysVar does a binary search, so the rows must be sorted with the same comparison it
        // uses. The order is by character code, which puts 3DDWFPREC before CAMERADISPLAY.
        std::sort(t.begin(), t.end(),
            [](const SysVarEntry& a, const SysVarEntry& b) { return std::wcscmp(a.name, b.name) < 0; });
        return t;
    }();
    return table;
}

// Finds a variable whatever the case of the given name: "dimassoc" is looked up as "DIMASSOC".
// This needs the names in the lists to be in capitals. An unknown name gives null.
const SysVarEntry* findSysVar(const OdString& name)
{
    OdString upper = name;
    upper.makeUpper();
    const auto& table = sysVarTable();
    const auto it = std::lower_bound(table.begin(), table.end(), upper,
        [](const SysVarEntry& e, const OdString& key) { return std::wcscmp(e.name, key.c_str()) < 0; });
    // The search gives the first name not less than the key, which need not be equal: DIMFX would
    // land on DIMFXL. Hence the second comparison.
    if (it == table.end() || std::wcscmp(it->name, upper.c_str()) != 0)
        return nullptr;
    return &*it;
}

} // namespace

// An unknown name gives a null pointer here, whereas setSysVar throws for it.
OdResBufPtr OdDbDatabase::getSysVar(const OdString& name) const
{
    const SysVarEntry* entry = findSysVar(name);
    return entry != nullptr ? entry->get(*this) : OdResBufPtr();
}

// The conversion and the setter's checks both come before the assignment, so when either throws
// the variable keeps its old value.
void OdDbDatabase::setSysVar(const OdString& name, const OdResBuf* value)
{
    const SysVarEntry* entry = findSysVar(name);
    if (entry == nullptr)
        throw OdError(eInvalidInput);
    entry->set(*this, value);
}

// Returns 0 for an unknown name and does not throw.
int OdDbDatabase::sysVarDxfCode(const OdString& name)
{
    const SysVarEntry* entry = findSysVar(name);
    return entry != nullptr ? entry->dxfCode : 0;
}

// The names come out in the sorted order of the table, not in the order of the lists.
OdArray<OdString> OdDbDatabase::sysVarNames()
{
    OdArray<OdString> names;
    for (const SysVarEntry& entry : sysVarTable())
        names.append(OdString(entry.name));
    return names;
}

namespace {

// Header variables DXF files carry from a version after 2000 (AC1015) on, or never (0); every
// other variable of the database is in the HEADER section from 2000 on.
struct DxfSince {
    const OdChar* name;
    int version;
};

// Names are compared exactly with those of the name table, so they must be the database's names in
// capitals. The rows are searched one by one, and their order has no effect. DIMASSOC, for
// example, starts with kDHL_1018, while FACETRES is never in a file.
constexpr DxfSince kDxfSince[] = {
    { L"3DDWFPREC", OdDb::kDHL_1021 },
    { L"CAMERADISPLAY", OdDb::kDHL_1021 },
    { L"CAMERAHEIGHT", OdDb::kDHL_1021 },
    { L"CMATERIAL", OdDb::kDHL_1021 },
    { L"CSHADOW", OdDb::kDHL_1021 },
    { L"DGNFRAME", OdDb::kDHL_1021 },
    { L"DIMARCSYM", OdDb::kDHL_1021 },
    { L"DIMASSOC", OdDb::kDHL_1018 },
    { L"DIMFXL", OdDb::kDHL_1021 },
    { L"DIMFXLON", OdDb::kDHL_1021 },
    { L"DIMJOGANG", OdDb::kDHL_1021 },
    { L"DIMLTEX1", OdDb::kDHL_1021 },
    { L"DIMLTEX2", OdDb::kDHL_1021 },
    { L"DIMLTYPE", OdDb::kDHL_1021 },
    { L"DIMTFILL", OdDb::kDHL_1021 },
    { L"DIMTFILLCLR", OdDb::kDHL_1021 },
    { L"DIMTXTDIRECTION", OdDb::kDHL_1024 },
    { L"DRAGVS", OdDb::kDHL_1021 },
    { L"DWFFRAME", OdDb::kDHL_1021 },
    { L"FACETRES", 0 },
    { L"HALOGAP", OdDb::kDHL_1018 },
    { L"HIDETEXT", OdDb::kDHL_1018 },
    { L"INDEXCTL", OdDb::kDHL_1018 },
    { L"INTERFERECOLOR", OdDb::kDHL_1021 },
    { L"INTERFEREOBJVS", OdDb::kDHL_1021 },
    { L"INTERFEREVPVS", OdDb::kDHL_1021 },
    { L"INTERSECTIONCOLOR", OdDb::kDHL_1018 },
    { L"INTERSECTIONDISPLAY", OdDb::kDHL_1018 },
    { L"ISOLINES", 0 },
    { L"LATITUDE", OdDb::kDHL_1021 },
    { L"LENSLENGTH", OdDb::kDHL_1021 },
    { L"LIGHTGLYPHDISPLAY", OdDb::kDHL_1021 },
    { L"LOFTANG1", OdDb::kDHL_1021 },
    { L"LOFTANG2", OdDb::kDHL_1021 },
    { L"LOFTMAG1", OdDb::kDHL_1021 },
    { L"LOFTMAG2", OdDb::kDHL_1021 },
    { L"LOFTNORMALS", OdDb::kDHL_1021 },
    { L"LOFTPARAM", OdDb::kDHL_1021 },
    { L"LONGITUDE", OdDb::kDHL_1021 },
    { L"NORTHDIRECTION", OdDb::kDHL_1021 },
    { L"OBSCUREDCOLOR", OdDb::kDHL_1018 },
    { L"OBSCUREDLTYPE", OdDb::kDHL_1018 },
    { L"PELLIPSE", 0 },
    { L"PROJECTNAME", OdDb::kDHL_1018 },
    { L"PSOLHEIGHT", OdDb::kDHL_1021 },
    { L"PSOLWIDTH", OdDb::kDHL_1021 },
    { L"REALWORLDSCALE", OdDb::kDHL_1021 },
    { L"SHADOWPLANELOCATION", OdDb::kDHL_1021 },
    { L"SHOWHIST", OdDb::kDHL_1021 },
    { L"SOLIDHIST", OdDb::kDHL_1021 },
    { L"SORTENTS", OdDb::kDHL_1018 },
    { L"STEPSIZE", OdDb::kDHL_1021 },
    { L"STEPSPERSEC", OdDb::kDHL_1021 },
    { L"TEXTQLTY", 0 },
    { L"TIMEZONE", OdDb::kDHL_1021 },
    { L"TSTACKALIGN", 0 },
    { L"TSTACKSIZE", 0 },
    { L"WIPEOUTFRAME", 0 },
    { L"XCLIPFRAME", OdDb::kDHL_1018 },
};

// Variables DXF files name otherwise than the database does.
struct DxfAlias {
    const OdChar* name;
    const OdChar* dxfName;
};

// Used in both directions: sysVarDxfForm goes from left to right and sysVarNameOfDxfName from
// right to left, so one row keeps the two in step.
constexpr DxfAlias kDxfAliases[] = {
    { L"OBSCUREDCOLOR", L"OBSCOLOR" },
    { L"OBSCUREDLTYPE", L"OBSLTYPE" },
};

// The 2D points among the variables (their DXF value has no z coordinate).
constexpr const OdChar* kDxf2dPoints[] = { L"LIMMAX", L"LIMMIN", L"PLIMMAX", L"PLIMMIN" };

} // namespace

// Describes how a variable appears in a DXF file: its name there, group code, first version and
// number of coordinates. For an unknown name it returns false and leaves form untouched.
bool OdDbDatabase::sysVarDxfForm(const OdString& name, SysVarDxfForm& form)
{
    const SysVarEntry* entry = findSysVar(name);
    if (entry == nullptr)
        return false;
    form.name = OdString(entry->name);
    form.groupCode = entry->dxfCode;
    // The general rule is set first and replaced if the variable is listed as an exception.
    // DIMTXTDIRECTION thus ends with kDHL_1024, and a variable that is never written ends with 0.
    form.since = OdDb::kDHL_1015;
    for (const DxfSince& since : kDxfSince)
        if (std::wcscmp(since.name, entry->name) == 0)
            form.since = since.version;
    for (const DxfAlias& alias : kDxfAliases)
        if (std::wcscmp(alias.name, entry->name) == 0)
            form.name = OdString(alias.dxfName);
    // Stays 0 for a variable that is no point. Other points get 3, and the four drawing and paper
    // limits get 2.
    form.coordinates = 0;
    if (OdDxfCode::_getType(entry->dxfCode) == OdDxfCode::Point) {
        form.coordinates = 3;
        for (const OdChar* point2d : kDxf2dPoints)
            if (std::wcscmp(point2d, entry->name) == 0)
                form.coordinates = 2;
    }
    return true;
}

// The reverse of the renaming in sysVarDxfForm, again without regard to case: "obscolor" gives
// "OBSCUREDCOLOR".
OdString OdDbDatabase::sysVarNameOfDxfName(const OdString& dxfName)
{
    OdString upper = dxfName;
    upper.makeUpper();
    for (const DxfAlias& alias : kDxfAliases)
        if (upper == alias.dxfName)
            return OdString(alias.name);
    // A name without an alias is the same in both places and is returned in capitals. An empty
    // string tells the caller that the database has no such variable.
    return findSysVar(upper) != nullptr ? upper : OdString();
}
