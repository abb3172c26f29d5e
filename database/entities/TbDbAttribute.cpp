/*
 * Adds a tag and a flags byte to the text it inherits, and guards, files and draws them. Getters
 * first assert that the object is open for reading, setters that it is open for writing. Filing
 * runs as a chain: the text's fields, the tag, the flags, then the display data, and the first
 * failing step ends it. Drawing is left to the text unless the invisible bit is set.
 */
#include "database/entities/TbDbAttribute.h"
#include "database/core/TbDbDwgFiler.h"

TB_DEFINE_MEMBERS(TbDbAttribute)

TbRxObject* makeTbDbAttribute()
{
    return new TbDbAttribute();
}

TbDbAttribute::TbDbAttribute() = default;

// Sets no flags, so the new attribute starts with kInvisible and draws nothing until
// setInvisible(false).
TbDbAttribute::TbDbAttribute(const TbGePoint3d& position, const char* text, const char* tag, TbDbObjectId style)
    : TbDbText(position, text, style, 3.0, 0.0)
{
    m_tag.SetString(tag);
}

TbDbAttribute::~TbDbAttribute() = default;

const char* TbDbAttribute::tagConst() const
{
    assertReadEnabled();
    return m_tag.GetString();
}

Kcad::ErrorStatus TbDbAttribute::setTag(const char* tag)
{
    assertWriteEnabled(true, true, true, true, true);
    m_tag.SetString(tag);
    return Kcad::eOk;
}

bool TbDbAttribute::isInvisible() const
{
    assertReadEnabled();
    return (m_flags & kInvisible) != 0;
}

Kcad::ErrorStatus TbDbAttribute::setInvisible(bool on)
{
    assertWriteEnabled(true, true, true, true, true);
    m_flags = on ? m_flags | kInvisible : m_flags & ~kInvisible;
    return Kcad::eOk;
}

bool TbDbAttribute::isConstant() const
{
    assertReadEnabled();
    return (m_flags & kConstant) != 0;
}

bool TbDbAttribute::isVerifiable() const
{
    assertReadEnabled();
    return (m_flags & kVerifiable) != 0;
}

bool TbDbAttribute::isPreset() const
{
    assertReadEnabled();
    return (m_flags & kPreset) != 0;
}

Kcad::ErrorStatus TbDbAttribute::dwgOutFields(TbDbDwgFiler* filer) const
{
    // dwgInFields must read in this same order. A null filer ends here with the text part's
    // status, before it could be dereferenced.
    Kcad::ErrorStatus status = subDwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    status = filer->writeStringVar(m_tag);
    if (status == Kcad::eOk)
        status = filer->writeInt8(static_cast<signed char>(m_flags));
    return status != Kcad::eOk ? status : dwgOutFieldsForExDrawingEntity(filer, 3);
}

Kcad::ErrorStatus TbDbAttribute::dwgInFields(TbDbDwgFiler* filer)
{
    Kcad::ErrorStatus status = subDwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    status = filer->readStringVar(m_tag);
    signed char flags = 0;
    if (status == Kcad::eOk)
        status = filer->readInt8(&flags);
    // The byte goes through a local, so a failed read leaves the old flags in place.
    if (status == Kcad::eOk)
        m_flags = static_cast<uint8_t>(flags);
    return status != Kcad::eOk ? status : dwgInFieldsForExDrawingEntity(filer, 3);
}

bool TbDbAttribute::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if ((m_flags & kInvisible) != 0)
        return false;
    return TbDbText::worldDraw(draw);
}
