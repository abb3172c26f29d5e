#pragma once

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbOcs.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector2d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"
#include "kit/runtime/OdString.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

// One group of a subclass's DXF data, stated once for the DXF reader (kit/dxf), for dxfOutFields
// and for dxfInFields: its code, the form of its value in the file, the member it holds, its
// default and whether it is left out when it equals it, and what a value out of its range becomes.
// A class lists its groups in the order they are written (see OdDbLine::dxfFields()); the readers
// take them in any order. What no list can say (runs of repeated groups with their counts, values
// made of several groups) stays hand-written beside the list.
namespace OdDbDxf {

enum class Kind : unsigned char {
    kReal,
    // Radians in memory; degrees in the file (the filer's wrAngle and rdAngle).
    kAngle,
    kInt8,
    kInt16,
    kInt32,
    kBool,
    // A point of three coordinates (codes c, c+10, c+20).
    kPoint3d,
    // A point of two coordinates.
    kPoint2d,
    // A 2D vector, in the file as a point of two coordinates.
    kVector2d,
    kVector3d,
    // An extrusion direction: written only when it is not the z axis (unless the group is always
    // written); a read one is made usable (a zero direction becomes the z axis with one log line,
    // any other is made a unit vector).
    kNormal,
    kText,
    // A record of a symbol table (table), by its name.
    kRecordName,
    // An object by its handle; with omitDefault left out when null or not in the output.
    kReference,
};

// The table a record name is looked up in.
enum class Table : unsigned char { kLayers, kLinetypes, kTextStyles, kDimStyles, kBlocks };

// What a number out of a group's range becomes.
enum class OutOfRange : unsigned char {
    kNone, // the group has no range
    // One log line ("out of the range of its values"); the member keeps its value.
    kKeep,
    // The bits above the range are dropped, without a word (flags whose other bits mean nothing).
    kMask,
};

} // namespace OdDbDxf

template <class T> struct OdDbDxfField {
    // The member of the object the group holds.
    typedef std::variant<double& (*)(T&), OdInt8& (*)(T&), OdInt16& (*)(T&), OdInt32& (*)(T&), OdUInt8& (*)(T&),
        OdUInt16& (*)(T&), bool& (*)(T&), OdGePoint3d& (*)(T&), OdGePoint2d& (*)(T&), OdGeVector2d& (*)(T&),
        OdGeVector3d& (*)(T&), OdString& (*)(T&), OdDbStub*& (*)(T&)>
        Member;

    int code = 0;
    OdDbDxf::Kind kind = OdDbDxf::Kind::kReal;
    Member member;
    // Numbers: the default; with omitDefault the group is left out when the value equals it (reals
    // as far as 16 significant digits tell, see wrDoubleOpt; other values exactly). Normals: with
    // omitDefault the z axis is left out.
    double defaultValue = 0.0;
    bool omitDefault = false;
    // Integers: the range [low, high] (or the numbers valid answers true for) and what a number
    // outside it becomes.
    std::int64_t low = 0;
    std::int64_t high = 0;
    bool (*valid)(std::int64_t) = nullptr;
    OdDbDxf::OutOfRange outOfRange = OdDbDxf::OutOfRange::kNone;
    // The group is written only when this answers true (and only from the version since on).
    bool (*writtenIf)(const T&) = nullptr;
    OdDb::DwgVersion since = OdDb::kDHL_1009;
    // An integer made of several members (flag bits): how it is made and taken apart.
    std::int64_t (*get)(const T&) = nullptr;
    void (*set)(T&, std::int64_t) = nullptr;
    // The value goes in through the class's setter (which refuses what is out of range outside of
    // loading) rather than straight into the member.
    std::variant<std::monostate, void (*)(T&, double), void (*)(T&, const OdGeVector3d&)> setter;
    // The file reader leaves the group to the class's own code (the case is told beside it); with
    // writeOnly both readers do.
    bool readByHand = false;
    bool writeOnly = false;
    OdDbDxf::Table table = OdDbDxf::Table::kLayers;

    static OdDbDxfField of(int code, OdDbDxf::Kind kind, Member member)
    {
        OdDbDxfField f;
        f.code = code;
        f.kind = kind;
        f.member = member;
        return f;
    }
    static OdDbDxfField computed(
        int code, OdDbDxf::Kind kind, std::int64_t (*make)(const T&), void (*takeApart)(T&, std::int64_t))
    {
        OdDbDxfField f;
        f.code = code;
        f.kind = kind;
        f.get = make;
        f.set = takeApart;
        return f;
    }
    // The group left out when it equals the default.
    OdDbDxfField unlessDefault(double value = 0.0) const
    {
        OdDbDxfField f = *this;
        f.defaultValue = value;
        f.omitDefault = true;
        return f;
    }
    // A normal left out when it is the z axis.
    OdDbDxfField unlessZAxis() const { return unlessDefault(); }
    OdDbDxfField range(std::int64_t lowest, std::int64_t highest, OdDbDxf::OutOfRange beyond) const
    {
        OdDbDxfField f = *this;
        f.low = lowest;
        f.high = highest;
        f.outOfRange = beyond;
        return f;
    }

    // A number that must be a value of the enumeration E; any other leaves the member as it is.
    template <typename E> OdDbDxfField values() const
    {
        OdDbDxfField f = *this;
        f.valid = [](std::int64_t v) { return odEnumInRange<E>(v); };
        f.outOfRange = OdDbDxf::OutOfRange::kKeep;
        return f;
    }
    OdDbDxfField onlyIf(bool (*written)(const T&)) const
    {
        OdDbDxfField f = *this;
        f.writtenIf = written;
        return f;
    }
    OdDbDxfField from(OdDb::DwgVersion version) const
    {
        OdDbDxfField f = *this;
        f.since = version;
        return f;
    }
    OdDbDxfField byHand() const
    {
        OdDbDxfField f = *this;
        f.readByHand = true;
        return f;
    }
    OdDbDxfField onlyWritten() const
    {
        OdDbDxfField f = byHand();
        f.writeOnly = true;
        return f;
    }
    OdDbDxfField setBy(void (*set)(T&, double)) const
    {
        OdDbDxfField f = *this;
        f.setter = set;
        return f;
    }
    OdDbDxfField setBy(void (*set)(T&, const OdGeVector3d&)) const
    {
        OdDbDxfField f = *this;
        f.setter = set;
        return f;
    }
    OdDbDxfField in(OdDbDxf::Table records) const
    {
        OdDbDxfField f = *this;
        f.table = records;
        return f;
    }

    bool inRange(std::int64_t value) const
    {
        if (valid != nullptr)
            return valid(value);
        return outOfRange == OdDbDxf::OutOfRange::kNone || (value >= low && value <= high);
    }
    // The number that goes into the member for a number read; none when the member keeps its value.
    std::optional<std::int64_t> ranged(std::int64_t value) const
    {
        if (inRange(value))
            return value;
        if (outOfRange == OdDbDxf::OutOfRange::kMask)
            return value & high;
        return std::nullopt;
    }
};

// The groups of a class, in the order they are written.
template <class T> using OdDbDxfFieldList = std::span<const OdDbDxfField<T>>;

// An entry of a list: KV_DXF_FIELD(code, kind, member) with member an expression on the object o
// (o.m_thickness, o.m_points[2]); the list names its entry type Field
// (using Field = OdDbDxfField<OdDbLine>).
#define KV_DXF_FIELD(code, kind, member)                                                                               \
    Field::of(                                                                                                         \
        code, OdDbDxf::Kind::kind, [](auto& o) -> auto& { return member; })

namespace OdDbDxf {

// An integer member as a number, whatever its type.
template <class T> std::int64_t integerOf(const OdDbDxfField<T>& field, T& object)
{
    if (field.get != nullptr)
        return field.get(object);
    return std::visit(
        [&](auto ref) -> std::int64_t {
            using V = std::remove_reference_t<decltype(ref(object))>;
            if constexpr (std::is_integral_v<V>)
                return static_cast<std::int64_t>(ref(object));
            else
                return 0;
        },
        field.member);
}

template <class T> void setInteger(const OdDbDxfField<T>& field, T& object, std::int64_t value)
{
    if (field.set != nullptr) {
        field.set(object, value);
        return;
    }
    std::visit(
        [&](auto ref) {
            using V = std::remove_reference_t<decltype(ref(object))>;
            if constexpr (std::is_same_v<V, bool>)
                ref(object) = value != 0;
            else if constexpr (std::is_integral_v<V>)
                ref(object) = static_cast<V>(value);
        },
        field.member);
}

template <class T, class V> V& valueOf(const OdDbDxfField<T>& field, T& object)
{
    return std::get<V& (*)(T&)>(field.member)(object);
}

// Sets the member to a value read, through the field's setter when it has one.
template <class T, class V> void assign(const OdDbDxfField<T>& field, T& object, const V& value)
{
    if constexpr (std::is_same_v<V, double>) {
        if (auto set = std::get_if<void (*)(T&, double)>(&field.setter)) {
            (*set)(object, value);
            return;
        }
    } else if constexpr (std::is_same_v<V, OdGeVector3d>) {
        if (auto set = std::get_if<void (*)(T&, const OdGeVector3d&)>(&field.setter)) {
            (*set)(object, value);
            return;
        }
    }
    valueOf<T, V>(field, object) = value;
}

// Writes the groups of the list from the object, in the list's order.
template <class T> void outFields(OdDbDxfFiler* filer, const T& constObject, OdDbDxfFieldList<T> fields)
{
    // The members are only read.
    T& object = const_cast<T&>(constObject);
    for (const OdDbDxfField<T>& f : fields) {
        if ((f.writtenIf != nullptr && !f.writtenIf(constObject)) || !filer->holds(f.since))
            continue;
        switch (f.kind) {
        case Kind::kReal: {
            const double v = valueOf<T, double>(f, object);
            if (f.omitDefault)
                filer->wrDoubleOpt(f.code, v, f.defaultValue);
            else
                filer->wrDouble(f.code, v);
            break;
        }
        case Kind::kAngle: {
            const double v = valueOf<T, double>(f, object);
            if (!f.omitDefault || v != f.defaultValue)
                filer->wrAngle(f.code, v);
            break;
        }
        case Kind::kInt8:
        case Kind::kInt16:
        case Kind::kInt32:
        case Kind::kBool: {
            const std::int64_t v = integerOf(f, object);
            if (f.omitDefault && v == static_cast<std::int64_t>(f.defaultValue))
                break;
            if (f.kind == Kind::kInt8)
                filer->wrInt8(f.code, static_cast<OdInt8>(v));
            else if (f.kind == Kind::kInt16)
                filer->wrInt16(f.code, static_cast<OdInt16>(v));
            else if (f.kind == Kind::kInt32)
                filer->wrInt32(f.code, static_cast<OdInt32>(v));
            else
                filer->wrBool(f.code, v != 0);
            break;
        }
        case Kind::kPoint3d:
            filer->wrPoint3d(f.code, valueOf<T, OdGePoint3d>(f, object));
            break;
        case Kind::kPoint2d:
            filer->wrPoint2d(f.code, valueOf<T, OdGePoint2d>(f, object));
            break;
        case Kind::kVector2d: {
            const OdGeVector2d& v = valueOf<T, OdGeVector2d>(f, object);
            filer->wrPoint2d(f.code, OdGePoint2d(v.x, v.y));
            break;
        }
        case Kind::kVector3d:
            filer->wrVector3d(f.code, valueOf<T, OdGeVector3d>(f, object));
            break;
        case Kind::kNormal:
            if (f.omitDefault)
                filer->wrNormalOpt(f.code, valueOf<T, OdGeVector3d>(f, object));
            else
                filer->wrVector3d(f.code, valueOf<T, OdGeVector3d>(f, object));
            break;
        case Kind::kText: {
            const OdString& v = valueOf<T, OdString>(f, object);
            if (!f.omitDefault || !v.isEmpty())
                filer->wrString(f.code, v);
            break;
        }
        case Kind::kReference:
            if (f.omitDefault)
                filer->wrObjectIdOpt(f.code, OdDbObjectId(valueOf<T, OdDbStub*>(f, object)));
            else
                filer->wrObjectId(f.code, OdDbObjectId(valueOf<T, OdDbStub*>(f, object)));
            break;
        case Kind::kRecordName: {
            const OdString name = OdDbDxfUtil::recordName(OdDbObjectId(valueOf<T, OdDbStub*>(f, object)));
            if (!f.omitDefault || !name.isEmpty())
                filer->wrString(f.code, name);
            break;
        }
        }
    }
}

// The table of records of the kind in the database.
inline OdDbObjectId tableOf(OdDbDatabase* db, Table table)
{
    switch (table) {
    case Table::kLayers:
        return db->getLayerTableId();
    case Table::kLinetypes:
        return db->getLinetypeTableId();
    case Table::kTextStyles:
        return db->getTextStyleTableId();
    case Table::kDimStyles:
        return db->getDimStyleTableId();
    case Table::kBlocks:
        return db->getBlockTableId();
    }
    return OdDbObjectId();
}

// A normal as read made usable: a unit vector (a zero one is refused by the reader before).
inline OdGeVector3d usableNormal(const OdGeVector3d& normal)
{
    return odDbCheckNormal(normal);
}

// Reads the value of the filer's current item, of the code given, into the object when the list
// holds the code (and the group is read at all); false, reading nothing, otherwise.
template <class T> bool inField(OdDbDxfFiler* filer, T& object, OdDbDxfFieldList<T> fields, int code)
{
    const OdDbDxfField<T>* field = nullptr;
    for (const OdDbDxfField<T>& f : fields) {
        if (f.code == code) {
            field = &f;
            break;
        }
    }
    if (field == nullptr || field->writeOnly)
        return false;
    switch (field->kind) {
    case Kind::kReal:
        assign(*field, object, filer->rdDouble());
        break;
    case Kind::kAngle:
        assign(*field, object, filer->rdAngle());
        break;
    case Kind::kInt8:
    case Kind::kInt16:
    case Kind::kInt32:
    case Kind::kBool: {
        const std::int64_t v = field->kind == Kind::kInt8 ? filer->rdInt8()
            : field->kind == Kind::kInt16                 ? filer->rdInt16()
            : field->kind == Kind::kInt32                 ? filer->rdInt32()
                                                          : (filer->rdBool() ? 1 : 0);
        const std::optional<std::int64_t> value = field->ranged(v);
        if (value)
            setInteger(*field, object, *value);
        else
            filer->warnOutOfRange(code, v);
        break;
    }
    case Kind::kPoint3d:
        valueOf<T, OdGePoint3d>(*field, object) = filer->rdPoint3d();
        break;
    case Kind::kPoint2d:
        valueOf<T, OdGePoint2d>(*field, object) = filer->rdPoint2d();
        break;
    case Kind::kVector2d: {
        const OdGePoint2d p = filer->rdPoint2d();
        valueOf<T, OdGeVector2d>(*field, object) = OdGeVector2d(p.x, p.y);
        break;
    }
    case Kind::kVector3d:
        assign(*field, object, filer->rdVector3d());
        break;
    case Kind::kNormal:
        valueOf<T, OdGeVector3d>(*field, object) = usableNormal(filer->rdVector3d());
        break;
    case Kind::kText:
        valueOf<T, OdString>(*field, object) = filer->rdString();
        break;
    case Kind::kReference:
        valueOf<T, OdDbStub*>(*field, object) = filer->rdObjectId();
        break;
    case Kind::kRecordName: {
        // A name no record has leaves the reference as it is.
        const OdString name = filer->rdString();
        OdDbDatabase* db = object.database() != nullptr ? object.database() : filer->database();
        if (db != nullptr) {
            const OdDbObjectId id = OdDbDxfUtil::findRecord(tableOf(db, field->table), name);
            if (!id.isNull())
                valueOf<T, OdDbStub*>(*field, object) = id;
        }
        break;
    }
    }
    return true;
}

// Reads the filer's items of the current subclass into the object, in any order; an item of a code
// the list does not hold goes to other(code), which reads its value or passes it over.
template <class T, class Other> void inFields(OdDbDxfFiler* filer, T& object, OdDbDxfFieldList<T> fields, Other other)
{
    while (!filer->atEndOfSubclass()) {
        const int code = filer->nextItem();
        if (!inField(filer, object, fields, code))
            other(code);
    }
}

template <class T> void inFields(OdDbDxfFiler* filer, T& object, OdDbDxfFieldList<T> fields)
{
    inFields(filer, object, fields, [](int) {});
}

} // namespace OdDbDxf
