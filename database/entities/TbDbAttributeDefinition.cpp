/*
 * Holds what a block definition says about one attribute: tag, prompt and flags, on top of a text
 * whose string is the default value. The flag setters share setFlag, which asserts write access
 * once for all of them. Filing chains the text's fields, tag, flags, prompt and display data,
 * stopping at the first failure. Drawing borrows the text's own drawing by putting the tag in
 * place of the value for that one call.
 */
#include "database/entities/TbDbAttributeDefinition.h"
#include "database/core/TbDbDwgFiler.h"

#include <string>

TB_DEFINE_MEMBERS(TbDbAttributeDefinition)

TbRxObject* makeTbDbAttributeDefinition()
{
    return new TbDbAttributeDefinition();
}

TbDbAttributeDefinition::TbDbAttributeDefinition() = default;

TbDbAttributeDefinition::~TbDbAttributeDefinition() = default;

const char* TbDbAttributeDefinition::tagConst() const
{
    assertReadEnabled();
    return m_tag.GetString();
}

Kcad::ErrorStatus TbDbAttributeDefinition::setTag(const char* tag)
{
    assertWriteEnabled(true, true, true, true, true);
    m_tag.SetString(tag);
    return Kcad::eOk;
}

const char* TbDbAttributeDefinition::promptConst() const
{
    assertReadEnabled();
    return m_prompt.GetString();
}

Kcad::ErrorStatus TbDbAttributeDefinition::setPrompt(const char* prompt)
{
    assertWriteEnabled(true, true, true, true, true);
    m_prompt.SetString(prompt);
    return Kcad::eOk;
}

// Sets or clears the bits of flag and leaves the others alone. From 0x01, switching kPreset on
// gives 0x09; switching kInvisible off then gives 0x08.
Kcad::ErrorStatus TbDbAttributeDefinition::setFlag(uint8_t flag, bool on)
{
    assertWriteEnabled(true, true, true, true, true);
    m_flags = on ? m_flags | flag : m_flags & ~flag;
    return Kcad::eOk;
}

bool TbDbAttributeDefinition::isInvisible() const
{
    assertReadEnabled();
    return (m_flags & kInvisible) != 0;
}

Kcad::ErrorStatus TbDbAttributeDefinition::setInvisible(bool on)
{
    return setFlag(kInvisible, on);
}

bool TbDbAttributeDefinition::isConstant() const
{
    assertReadEnabled();
    return (m_flags & kConstant) != 0;
}

Kcad::ErrorStatus TbDbAttributeDefinition::setConstant(bool on)
{
    return setFlag(kConstant, on);
}

bool TbDbAttributeDefinition::isVerifiable() const
{
    assertReadEnabled();
    return (m_flags & kVerifiable) != 0;
}

Kcad::ErrorStatus TbDbAttributeDefinition::setVerifiable(bool on)
{
    return setFlag(kVerifiable, on);
}

bool TbDbAttributeDefinition::isPreset() const
{
    assertReadEnabled();
    return (m_flags & kPreset) != 0;
}

Kcad::ErrorStatus TbDbAttributeDefinition::setPreset(bool on)
{
    return setFlag(kPreset, on);
}

unsigned short TbDbAttributeDefinition::fieldLength() const
{
    assertReadEnabled();
    return 1;
}

Kcad::ErrorStatus TbDbAttributeDefinition::setFieldLength(unsigned short)
{
    assertWriteEnabled(true, true, true, true, true);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAttributeDefinition::dwgOutFields(TbDbDwgFiler* filer) const
{
    Kcad::ErrorStatus status = subDwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    // The prompt comes after the flags byte, so this record is not laid out like that of
    // TbDbAttribute, which has no prompt. dwgInFields must keep the same order.
    status = filer->writeStringVar(m_tag);
    if (status == Kcad::eOk)
        status = filer->writeInt8(static_cast<signed char>(m_flags));
    if (status == Kcad::eOk)
        status = filer->writeStringVar(m_prompt);
    return status != Kcad::eOk ? status : dwgOutFieldsForExDrawingEntity(filer, 3);
}

Kcad::ErrorStatus TbDbAttributeDefinition::dwgInFields(TbDbDwgFiler* filer)
{
    Kcad::ErrorStatus status = subDwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    status = filer->readStringVar(m_tag);
    signed char flags = 0;
    if (status == Kcad::eOk)
        status = filer->readInt8(&flags);
    // Each member is read only if the steps before it succeeded. A failure at the flags keeps the
    // old flags and prompt, though the tag may already be the new one.
    if (status == Kcad::eOk)
        m_flags = static_cast<uint8_t>(flags);
    if (status == Kcad::eOk)
        status = filer->readStringVar(m_prompt);
    return status != Kcad::eOk ? status : dwgInFieldsForExDrawingEntity(filer, 3);
}

bool TbDbAttributeDefinition::worldDraw(TbGiWorldDraw* draw)
{
    // The invisible flag is not tested here, unlike in TbDbAttribute::worldDraw, so a definition
    // hands its tag to the text's drawing even when the flag is set.
    assertReadEnabled();
    // The value is swapped for the tag through the implementation only for the draw; it and the
    // flags byte (which the swap marks out of date) are put back as they were.
    TbDbTextImp* imp = textImp();
    // Both copies must be taken before setTextString changes the implementation, and the value
    // must be a real copy, not a pointer into the string being replaced.
    const KvStringVariable value = imp->m_text;
    const uint8_t flags = imp->m_flags;
    imp->setTextString(m_tag.GetString());
    const bool drawn = TbDbText::worldDraw(draw);
    imp->m_text = value;
    imp->m_flags = flags;
    return drawn;
}
