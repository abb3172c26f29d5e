#pragma once

#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/runtime/OdBinaryData.h"
#include "kit/runtime/OdDbHandle.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdString.h"

#include <utility>
#include <variant>

class OdResBuf;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;

// One node of a result-buffer chain: a group code, one value and the next node. Chains carry
// extended data, xrecord data and system-variable values. A node holds a reference to its successor,
// so a chain lives as long as a reference to its first node; freeing a chain of any length takes
// no recursion.
//
// The value keeps the form it was set in. A getter of another form answers its empty value (0,
// false, the empty text, the origin), except that getString of a handle answers its hexadecimal text
// and getHandle of a text parses it.
class OdResBuf : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdResBuf)

public:
    OdResBuf() = default;
    // A node with that group code and no value.
    explicit OdResBuf(int restype) noexcept
        : m_restype(restype)
    {
    }
    // A node with the group code and the value of another, taken over (the other is left with no
    // value); the successor is not taken. Lets a holder keep nodes by value, side by side.
    OdResBuf(OdResBuf&& other) noexcept;
    ~OdResBuf() override;

    // A new node with that group code and no value.
    static OdResBufPtr newRb(int restype = 5000);

    int restype() const { return m_restype; }
    // Changes the group code; the value stays.
    void setRestype(int restype) { m_restype = restype; }

    OdResBufPtr next() const { return m_next; }
    // Links a node (with the chain behind it) after this one, in place of the old successor, and
    // answers it.
    OdResBufPtr setNext(OdResBuf* next);
    // The last node of the chain that starts here.
    OdResBufPtr last() const;
    // Puts a node (with the chain behind it) between this node and its successor; answers it.
    OdResBufPtr insert(OdResBuf* node);

    OdString getString() const;
    void setString(const OdString& value) { m_value = value; }
    void setString(OdString&& value) { m_value = std::move(value); }
    bool getBool() const { return getInt64() != 0; }
    void setBool(bool value) { m_value = OdInt64(value ? 1 : 0); }
    OdInt8 getInt8() const { return static_cast<OdInt8>(getInt64()); }
    void setInt8(OdInt8 value) { m_value = OdInt64(value); }
    OdInt16 getInt16() const { return static_cast<OdInt16>(getInt64()); }
    void setInt16(OdInt16 value) { m_value = OdInt64(value); }
    OdInt32 getInt32() const { return static_cast<OdInt32>(getInt64()); }
    void setInt32(OdInt32 value) { m_value = OdInt64(value); }
    OdInt64 getInt64() const;
    void setInt64(OdInt64 value) { m_value = value; }
    double getDouble() const;
    void setDouble(double value) { m_value = value; }
    OdGePoint3d getPoint3d() const;
    void setPoint3d(const OdGePoint3d& value) { m_value = value; }
    // The bytes of a binary chunk, whatever their number.
    const OdBinaryData& getBinaryChunk() const;
    void setBinaryChunk(const OdBinaryData& value) { m_value = value; }
    void setBinaryChunk(OdBinaryData&& value) { m_value = std::move(value); }
    OdDbHandle getHandle() const;
    void setHandle(const OdDbHandle& value) { m_value = value; }
    OdCmColor getColor() const;
    void setColor(const OdCmColor& value) { m_value = value; }

    // The form the value was set in.
    enum ValueForm { kNoValue, kInteger, kReal, kPoint, kText, kBinary, kHandle, kColor };
    ValueForm valueForm() const { return static_cast<ValueForm>(m_value.index()); }

    // Copies the group code and the value (not the successor) of another node.
    void copyFrom(const OdRxObject* source) override;

private:
    int m_restype = 5000;
    std::variant<std::monostate, OdInt64, double, OdGePoint3d, OdString, OdBinaryData, OdDbHandle, OdCmColor> m_value;
    OdResBufPtr m_next;
};
