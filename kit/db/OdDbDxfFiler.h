#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdEnumRange.h"
#include "kit/runtime/OdString.h"

#include <cstdint>
#include <optional>

class OdDbDatabase;
class OdResBuf;

// Group-code stream through which an object writes (dxfOutFields) and reads (dxfInFields) its own
// fields as DXF group codes. A writer gets items in file order; a reader hands them out one at a
// time: nextItem() answers the group code of the next item (whose value the rd* calls then give),
// pushBackItem() gives it back to be read again, atEOF() tells that the object's items are used up.
// Reading a value of another kind than the item holds throws OdError(eBadDxfSequence).
//
// A writer may stand for a file of an older version than the database's: dwgVersion() answers it,
// and objects leave out what that version cannot hold.
class OdDbDxfFiler {
public:
    virtual ~OdDbDxfFiler() = default;

    virtual OdDbDatabase* database() const = 0;
    // The version of the data written or read; the current version unless the filer says otherwise.
    virtual OdDb::DwgVersion dwgVersion() const { return OdDb::kDHL_CURRENT; }
    // True when the output holds the object: references to an object it leaves out are not written
    // where they may be left out (dictionary entries, group members, reactors) and are written as
    // null elsewhere.
    virtual bool includesObject(const OdDbObjectId&) const { return true; }
    // The number of a class in the class list of the output (500 and up), or 0 when it has none.
    virtual OdInt32 classNumber(const OdString& /*dxfName*/) const { return 0; }
    // A value written otherwise than the database holds it, because the version has no form for it:
    // counted by what became of it ("true colours written as their nearest index colours: the
    // version holds none") for the writer's log. Other filers count nothing.
    virtual void noteChanged(const OdChar* /*what*/) { }

    virtual void wrString(int groupCode, const OdString& value) = 0;
    virtual void wrBool(int groupCode, bool value) = 0;
    virtual void wrInt8(int groupCode, OdInt8 value) = 0;
    virtual void wrInt16(int groupCode, OdInt16 value) = 0;
    virtual void wrInt32(int groupCode, OdInt32 value) = 0;
    virtual void wrInt64(int groupCode, OdInt64 value) = 0;
    virtual void wrDouble(int groupCode, double value) = 0;
    virtual void wrPoint2d(int groupCode, const OdGePoint2d& value) = 0;
    virtual void wrPoint3d(int groupCode, const OdGePoint3d& value) = 0;
    virtual void wrVector3d(int groupCode, const OdGeVector3d& value) = 0;
    virtual void wrObjectId(int groupCode, OdDbObjectId value) = 0;
    virtual void wrBinaryChunk(int groupCode, const OdBinaryData& value) = 0;
    // A handle as it stands (data kept as read, which may name objects of another database).
    virtual void wrHandle(int groupCode, const OdDbHandle& value) { wrString(groupCode, value.ascii()); }
    // One result-buffer node, in the form its value holds (a point as its coordinates, a real,
    // an integer of the code's size, a text, a binary chunk, a handle).
    void wrResBuf(const OdResBuf* item);
    // A subclass marker (100); the class names are ASCII.
    virtual void wrSubclassMarker(const OdChar* className) { wrString(100, OdString(className)); }
    void wrSubclassMarker(const OdString& className) { wrSubclassMarker(className.c_str()); }
    // An angle given in radians: files hold degrees where the DXF reference says so, result
    // buffers keep radians.
    virtual void wrAngle(int groupCode, double radians) { wrDouble(groupCode, radians); }
    // A long text in pieces: items of pieceCode, then the last piece as lastCode (MTEXT contents,
    // 3 then 1). Pieces end at character boundaries; the base cuts every 250 characters.
    virtual void wrTextInPieces(int pieceCode, int lastCode, const OdString& text);
    // A 3D point without its z coordinate when the reference gives the group only two.
    void wrPoint2dOf(int groupCode, const OdGePoint3d& value) { wrPoint2d(groupCode, OdGePoint2d(value.x, value.y)); }
    // A direction only when it is not the z axis (the default of extrusion directions).
    void wrNormalOpt(int groupCode, const OdGeVector3d& normal)
    {
        if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 1.0)
            wrVector3d(groupCode, normal);
    }
    // A value only when it differs from the default the reference gives, as far as 16 significant
    // digits can tell (a value a file would give back as the default is left out like the default).
    void wrDoubleOpt(int groupCode, double value, double defaultValue = 0.0)
    {
        const double scale = defaultValue < 0.0 ? -defaultValue : defaultValue;
        const double difference = value < defaultValue ? defaultValue - value : value - defaultValue;
        if (!(difference < 5e-16 * (scale > 1.0 ? scale : 1.0)))
            wrDouble(groupCode, value);
    }
    // Whether the version written holds what came with the version given.
    bool holds(OdDb::DwgVersion since) const { return dwgVersion() >= since; }
    // An id only when it is not null and names an object the output holds.
    void wrObjectIdOpt(int groupCode, OdDbObjectId value)
    {
        if (!value.isNull() && includesObject(value))
            wrObjectId(groupCode, value);
    }

    virtual bool atEOF() = 0;
    virtual int nextItem() = 0;
    virtual void pushBackItem() = 0;
    virtual OdString rdString() = 0;
    virtual bool rdBool() = 0;
    virtual OdInt8 rdInt8() = 0;
    virtual OdInt16 rdInt16() = 0;
    virtual OdInt32 rdInt32() = 0;
    virtual OdInt64 rdInt64() = 0;
    virtual double rdDouble() = 0;
    virtual OdGePoint2d rdPoint2d() = 0;
    virtual OdGePoint3d rdPoint3d() = 0;
    virtual OdGeVector3d rdVector3d() = 0;
    virtual OdDbObjectId rdObjectId() = 0;
    virtual OdBinaryData rdBinaryChunk() = 0;
    // An angle in radians (see wrAngle).
    virtual double rdAngle() { return rdDouble(); }

    // A number read for the item of the group code as a value of the enumeration E; none, and one
    // line to the database's log, when it is no value of E (the field then keeps its value).
    template <typename E> std::optional<E> enumValue(int groupCode, std::int64_t value)
    {
        if (odEnumInRange<E>(value)) {
            return static_cast<E>(value);
        }
        warnOutOfRange(groupCode, value);
        return std::nullopt;
    }

    // True and consumed when the next item is the subclass marker of that class; otherwise the item
    // stays unread.
    bool atSubclassData(const OdString& className);
    // True when the next item starts another subclass (a 100 item) or the items are used up; the
    // item stays unread.
    bool atEndOfSubclass();

    // One line to the database's log: the number read for the item of the group code is none of
    // the values it may take, and the field keeps its value.
    void warnOutOfRange(int groupCode, std::int64_t value);
};
