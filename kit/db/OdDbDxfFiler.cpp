/*
 * Implements the parts of the DXF group stream that do not depend on the form of the output or
 * input, building on the virtual wr*, rd* and item calls. The subclass tests look one item ahead
 * and give it back, so a class's read loop stops before the next class's marker. The writers split
 * long texts and pick the call that fits a result buffer's value.
 */
#include "kit/db/OdDbDxfFiler.h"

#include "foundation/KvLossKind.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdResBuf.h"

#include <string>

bool OdDbDxfFiler::atSubclassData(const OdString& className)
{
    if (atEOF())
        return false;
    // The text is read only for a 100 item, since reading a value of another kind throws. On a
    // mismatch the item is given back even though its value may have been read.
    if (nextItem() == 100 && rdString() == className)
        return true;
    pushBackItem();
    return false;
}

bool OdDbDxfFiler::atEndOfSubclass()
{
    if (atEOF())
        return true;
    const bool marker = nextItem() == 100;
    pushBackItem();
    return marker;
}

void OdDbDxfFiler::wrTextInPieces(int pieceCode, int lastCode, const OdString& text)
{
    constexpr int kPiece = 250;
    const OdChar* units = text.c_str();
    const int length = text.getLength();
    int at = 0;
    // The comparison is strict, so 250 units go out as the last piece alone, while 600 become 250,
    // 250 and 100.
    while (length - at > kPiece) {
        int end = at + kPiece;
        // A surrogate pair stays in one piece.
        if (units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF)
            --end;
        wrString(pieceCode, text.mid(at, end - at));
        at = end;
    }
    // Written even for an empty text, so an item of lastCode always ends the run.
    wrString(lastCode, text.mid(at));
}

void OdDbDxfFiler::wrResBuf(const OdResBuf* item)
{
    const int code = item->restype();
    switch (item->valueForm()) {
    case OdResBuf::kPoint:
        wrPoint3d(code, item->getPoint3d());
        break;
    case OdResBuf::kReal:
        wrDouble(code, item->getDouble());
        break;
    case OdResBuf::kInteger:
        // The group code, not the stored value, decides the width; codes of no listed type go out
        // as 32 bits.
        switch (OdDxfCode::_getType(code)) {
        case OdDxfCode::Bool:
            wrBool(code, item->getBool());
            break;
        case OdDxfCode::Integer8:
            wrInt8(code, item->getInt8());
            break;
        case OdDxfCode::Integer16:
            wrInt16(code, item->getInt16());
            break;
        case OdDxfCode::Integer64:
            wrInt64(code, item->getInt64());
            break;
        default:
            wrInt32(code, item->getInt32());
            break;
        }
        break;
    case OdResBuf::kBinary:
        wrBinaryChunk(code, item->getBinaryChunk());
        break;
    case OdResBuf::kHandle:
        wrHandle(code, item->getHandle());
        break;
    case OdResBuf::kColor:
        wrInt16(code, static_cast<OdInt16>(item->getColor().colorIndex()));
        break;
    case OdResBuf::kText:
    case OdResBuf::kNoValue:
        wrString(code, item->getString());
        break;
    }
}

void OdDbDxfFiler::warnOutOfRange(int groupCode, std::int64_t value)
{
    OdDbDatabase* db = database();
    OdDbHostAppServices* services = db != nullptr ? db->appServices() : nullptr;
    // Without a database or its services the message is dropped and reading goes on.
    if (services != nullptr) {
        const std::string line = "group " + std::to_string(groupCode) + ": " + std::to_string(value)
            + " is out of the range of its values; the default is kept";
        services->warning(KvLoss::kValuesReplaced, OdString(line.c_str(), CP_ASCII));
    }
}
