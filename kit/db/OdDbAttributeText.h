#pragma once

#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbText.h"

// What attributes and attribute definitions share: a text with a tag, a field length, the flags
// invisible, constant, verifiable and preset, the position lock, the data version and, for a
// multiline one, its text as multiline text. Not a runtime class of its own: the runtime parent of
// both is OdDbText.
class OdDbAttributeText : public OdDbText {
public:
    OdString tag() const { return m_tag; }
    void setTag(const OdString& tag) { m_tag = tag; }
    OdUInt16 fieldLength() const { return m_fieldLength; }
    void setFieldLength(OdUInt16 length) { m_fieldLength = length; }

    bool isInvisible() const { return (m_flags & kInvisible) != 0; }
    void setInvisible(bool value) { setFlag(kInvisible, value); }
    bool isConstant() const { return (m_flags & kConstant) != 0; }
    void setConstant(bool value) { setFlag(kConstant, value); }
    bool isVerifiable() const { return (m_flags & kVerifiable) != 0; }
    void setVerifiable(bool value) { setFlag(kVerifiable, value); }
    bool isPreset() const { return (m_flags & kPreset) != 0; }
    void setPreset(bool value) { setFlag(kPreset, value); }
    // The attribute flags as the drawing formats store them (1 invisible, 2 constant, 4 verifiable,
    // 8 preset).
    OdUInt8 attributeFlags() const { return m_flags; }
    void setAttributeFlags(OdUInt8 flags) { m_flags = flags; }

    bool lockPositionInBlock() const { return m_lockPosition; }
    void setLockPositionInBlock(bool lock) { m_lockPosition = lock; }
    // The attribute data version the drawing formats store (0 before it was introduced).
    OdUInt8 attributeVersion() const { return m_version; }
    void setAttributeVersion(OdUInt8 version) { m_version = version; }

protected:
    OdDbAttributeText() = default;

    // The multiline text: null for a single-line one. The object keeps its own copy and hands out
    // copies.
    bool hasMText() const { return !m_mtext.isNull(); }
    OdDbMTextPtr mtextCopy() const;
    void setMTextCopy(const OdDbMText* mtext);
    // Takes tag, field length, flags, position lock, data version and a copy of the multiline text.
    void setAttributeDataFrom(const OdDbAttributeText& other);
    // The groups of an attribute or attribute definition: the text, then the attribute subclass
    // (marker of the class's name) with the prompt when one is given, and the embedded multiline
    // text of a multiline attribute.
    void dxfOutAttributeFields(OdDbDxfFiler* filer, const OdString* prompt) const;

public:
    // The plain groups of the attribute subclass (its version, prompt, position lock and
    // multiline text are written around them by hand).
    static std::span<const OdDbDxfField<OdDbAttributeText>> dxfFields();

private:
    enum Flags : OdUInt8 { kInvisible = 1, kConstant = 2, kVerifiable = 4, kPreset = 8 };
    void setFlag(Flags flag, bool value)
    {
        m_flags = static_cast<OdUInt8>(value ? (m_flags | flag) : (m_flags & ~flag));
    }

    OdString m_tag;
    OdDbMTextPtr m_mtext;
    OdUInt16 m_fieldLength = 0;
    OdUInt8 m_flags = 0;
    OdUInt8 m_version = 0;
    bool m_lockPosition = false;
};
