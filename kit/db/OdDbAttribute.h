#pragma once

#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbText.h"

class OdDbAttributeDefinition;
class OdGeMatrix3d;

// The value of an attribute on a block reference: a text with a tag, a field length and the flags
// invisible, constant, verifiable and preset. A block reference owns its attributes. A multiline
// attribute carries its text as multiline text as well.
class OdDbAttribute : public OdDbText {
    KV_RX_DECLARE_MEMBERS(OdDbAttribute)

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

    // Multiline attributes: the text as multiline text (null for a single-line attribute). The
    // attribute keeps its own copy.
    bool isMTextAttribute() const { return !m_mtext.isNull(); }
    OdDbMTextPtr getMTextAttribute() const;
    void setMTextAttribute(const OdDbMText* mtext);

    // Fills the attribute from a definition of the block a reference inserts: the entity
    // properties, the text data (the definition's default value as text), tag, field length, flags and
    // multiline text; then carries it through the block transform of the reference.
    void setAttributeFromBlock(const OdDbAttributeDefinition* definition, const OdGeMatrix3d& blockTransform);
    // Carries the attribute as it stands (already filled from its definition) through the block
    // transform of the reference.
    void setAttributeFromBlock(const OdGeMatrix3d& blockTransform);

protected:
    OdDbAttribute() = default;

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

typedef OdSmartPtr<OdDbAttribute> OdDbAttributePtr;
