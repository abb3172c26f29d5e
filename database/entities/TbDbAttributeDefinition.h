#pragma once

#include "database/core/KvStringVariable.h"
#include "database/entities/TbDbText.h"

// A single-line text in a block definition that describes the attributes its references carry: a
// tag, a prompt and four flags (invisible, constant, verifiable, preset). The text string is the
// attribute's default value; the definition draws its tag instead. Its own data sit in the public
// object; geometry, alignment, extents and editing are the text's (they follow the value).
class TbDbAttributeDefinition : public TbDbText {
    TB_DECLARE_MEMBERS(TbDbAttributeDefinition)

public:
    static constexpr uint8_t kInvisible = 0x01;
    static constexpr uint8_t kConstant = 0x02;
    static constexpr uint8_t kVerifiable = 0x04;
    static constexpr uint8_t kPreset = 0x08;

    TbDbAttributeDefinition();
    ~TbDbAttributeDefinition() override;

    // As stored, or ""; a null or empty text leaves none.
    const char* tagConst() const;
    Kcad::ErrorStatus setTag(const char* tag);
    const char* promptConst() const;
    Kcad::ErrorStatus setPrompt(const char* prompt);
    bool isInvisible() const;
    Kcad::ErrorStatus setInvisible(bool on);
    bool isConstant() const;
    Kcad::ErrorStatus setConstant(bool on);
    bool isVerifiable() const;
    Kcad::ErrorStatus setVerifiable(bool on);
    bool isPreset() const;
    Kcad::ErrorStatus setPreset(bool on);
    // Always 1; the setter changes nothing and answers 0.
    unsigned short fieldLength() const;
    Kcad::ErrorStatus setFieldLength(unsigned short length);

    // The text's fields, then tag, flags byte, prompt and the display-data record.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Draws the tag as the text would draw its value. The value and the text's flags byte (the
    // alignment state included) are as they were afterwards: drawing changes nothing.
    bool worldDraw(TbGiWorldDraw* draw) override;

private:
    Kcad::ErrorStatus setFlag(uint8_t flag, bool on);

    KvStringVariable m_tag;
    KvStringVariable m_prompt;
    uint8_t m_flags = kInvisible;
};

// The create function of the runtime class.
TbRxObject* makeTbDbAttributeDefinition();
