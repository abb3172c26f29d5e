#pragma once

#include "kit/db/OdDbObjectId.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdString.h"

class OdDbDatabase;

// Group-code stream through which an object writes (dxfOutFields) and reads (dxfInFields) its own
// fields as DXF group codes. A writer gets items in file order; a reader hands them out one at a
// time: nextItem() answers the group code of the next item (whose value the rd* calls then give),
// pushBackItem() gives it back to be read again, atEOF() tells that the object's items are used up.
// Reading a value of another kind than the item holds throws OdError(eBadDxfSequence).
class OdDbDxfFiler {
public:
    virtual ~OdDbDxfFiler() = default;

    virtual OdDbDatabase* database() const = 0;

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
    void wrSubclassMarker(const OdString& className) { wrString(100, className); }
    // An id only when it is not null.
    void wrObjectIdOpt(int groupCode, OdDbObjectId value)
    {
        if (!value.isNull())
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

    // True and consumed when the next item is the subclass marker of that class; otherwise the item
    // stays unread.
    bool atSubclassData(const OdString& className);
    // True when the next item starts another subclass (a 100 item) or the items are used up; the
    // item stays unread.
    bool atEndOfSubclass();
};
