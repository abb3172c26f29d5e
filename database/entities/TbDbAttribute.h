#pragma once

#include "database/core/KvStringVariable.h"
#include "database/entities/TbDbText.h"

// The value of a block attribute: a single-line text owned by one block reference, with the tag
// that names the attribute and four flags (invisible, constant, verifiable, preset). It is stored
// in the reference's owner coordinates and moves with the reference. Its own data sit in the
// public object; geometry and editing are the text's.
class TbDbAttribute : public TbDbText {
    TB_DECLARE_MEMBERS(TbDbAttribute)

public:
    static constexpr uint8_t kInvisible = 0x01;
    static constexpr uint8_t kConstant = 0x02;
    static constexpr uint8_t kVerifiable = 0x04;
    static constexpr uint8_t kPreset = 0x08;

    TbDbAttribute();
    // The text at the position with the string and style, height 3 and rotation 0, and the tag.
    TbDbAttribute(const TbGePoint3d& position, const char* text, const char* tag, TbDbObjectId style);
    ~TbDbAttribute() override;

    // As stored, or ""; a null or empty tag leaves none.
    const char* tagConst() const;
    Kcad::ErrorStatus setTag(const char* tag);
    bool isInvisible() const;
    Kcad::ErrorStatus setInvisible(bool on);
    bool isConstant() const;
    bool isVerifiable() const;
    bool isPreset() const;

    // The text's fields, then tag, flags byte and the display-data record.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Nothing (false) while invisible; otherwise as a text.
    bool worldDraw(TbGiWorldDraw* draw) override;

private:
    KvStringVariable m_tag;
    uint8_t m_flags = kInvisible;
};

// The create function of the runtime class.
TbRxObject* makeTbDbAttribute();
