#pragma once

#include "database/core/KvStringVariable.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeScale3d.h"

#include <cstdint>
#include <list>

class TbDbDimension;

// Implementation of TbDbDimension: where the dimension's anonymous block is placed, the text and
// its settings, the style and the state flags. Scales, elevation and angles are kept in single
// precision, so a value reads back as its single-precision neighbour.
class TbDbDimensionImp : public TbDbEntityImp {
public:
    // Flag bits: the text sits at its default position; the block must be rebuilt before drawing.
    static constexpr uint16_t kDefaultTextPosition = 0x1;
    static constexpr uint16_t kNeedsRegeneration = 0x2;

    explicit TbDbDimensionImp(TbDbDimension* dimension);
    ~TbDbDimensionImp() override;

    TbGePoint3d m_textPosition;
    TbGePoint3d m_blockPosition;
    float m_blockScale[3] = { 1.0f, 1.0f, 1.0f };
    float m_blockRotation = 0.0f;
    float m_elevation = 0.0f;
    float m_textRotation = 0.0f;
    float m_lineSpacingFactor = 1.0f;
    float m_horizontalRotation = 0.0f;
    KvStringVariable m_dimensionText;
    TbDbObjectId m_dimensionStyle;
    TbDbObjectId m_block;
    int8_t m_textAttachment = 8;
    int8_t m_lineSpacingStyle = 1;
    uint16_t m_flags = kDefaultTextPosition;
};

// The base of the dimension kinds ("DIMENSION"): a measurement shown through an anonymous block
// that the dimension places like a block reference, by its block position, rotation and scale.
// Dimension variables may be overridden per dimension in the "ACAD" extended data, in a "DSTYLE"
// group of (group code, value) pairs between braces.
//
// Least form, to be extended, not replaced: it has the common fields (block placement, text
// position and settings, override text, style), the regeneration flag, the real-valued overrides
// (DIMSCALE among them), filing and the transforms a block explode needs; the nine kinds derive
// from it. It does not draw or rebuild its block.
class TbDbDimension : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbDimension)

public:
    // A new dimension outside a drawing read needs its block built.
    TbDbDimension();
    ~TbDbDimension() override;

    TbDbObjectId dimBlockId() const;
    void setDimBlockId(const TbDbObjectId& block);
    TbGePoint3d dimBlockPosition() const;
    void setDimBlockPosition(const TbGePoint3d& position);
    double dimBlockRotation() const;
    void setDimBlockRotation(double rotation);
    TbGeScale3d dimBlockScale() const;
    void setDimBlockScale(const TbGeScale3d& scale);
    TbGePoint3d textPosition() const;
    // Does not change the default-text-position flag.
    Kcad::ErrorStatus setTextPosition(const TbGePoint3d& position);
    bool isUsingDefaultTextPosition() const;
    Kcad::ErrorStatus useDefaultTextPosition();
    Kcad::ErrorStatus useSetTextPosition();
    double elevation() const;
    Kcad::ErrorStatus setElevation(double elevation);
    // The override text; "" means the measured value. A null or empty text clears it.
    const char* dimensionText() const;
    Kcad::ErrorStatus setDimensionText(const char* text);
    double textRotation() const;
    Kcad::ErrorStatus setTextRotation(double rotation);
    TbDbObjectId dimensionStyle() const;
    Kcad::ErrorStatus setDimensionStyle(TbDbObjectId style);
    // The attachment point of the text (as the multiline text numbers it, 1 to 9).
    int textAttachment() const;
    Kcad::ErrorStatus setTextAttachment(int attachment);
    // The line spacing style of the text (1 at least, 2 exactly).
    int textLineSpacingStyle() const;
    Kcad::ErrorStatus setTextLineSpacingStyle(int style);
    double textLineSpacingFactor() const;
    Kcad::ErrorStatus setTextLineSpacingFactor(double factor);
    double horizontalRotation() const;
    Kcad::ErrorStatus setHorizontalRotation(double rotation);
    // Sets (true) or clears the needs-regeneration flag; no open check.
    void SetUpDimBlock(bool needsRegeneration);
    bool needsRegeneration() const;

    // The real of the first "DSTYLE" pair of the group code whose value is a real; 0.0 without one.
    double GetDimVarDouble(int code) const;
    // Replaces the value of that pair, or inserts a new pair (after the group's first pair) when
    // the code has none; a pair of the code with a value of another kind blocks the write. 0.
    Kcad::ErrorStatus SetDimVarDouble(int code, double value);
    // The DIMSCALE override (group code 40); 0.0 when it is not overridden.
    double dimscale() const;
    Kcad::ErrorStatus setDimscale(double value);

    // Moves the block with the dimension: its position and the text position are transformed, the
    // rotation turns and the scales grow with the image of the x axis; the flag is cleared. While
    // the dimension transform is suppressed this common part does nothing. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // The transform of a dimension copied out of an exploded block reference: the block placement
    // moves as a block reference of the block would, the text position is transformed, the flag is
    // cleared; then the kind's own transform runs with the common part suppressed. 0.
    Kcad::ErrorStatus transformByExplode(const TbGeMatrix3d& transform);

    // The entity's fields, then the common fields of a dimension; each kind appends its own. The
    // web drawing file carries the block and the style through the inner id list; the other filers
    // carry the style, and the block only in a deep clone (a copy gets the null block).
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The block id, then the style id, in one list shared by every dimension and refilled by each
    // call; a list of two ids given back sets them.
    std::list<TbDbObjectId>* GetInnerFileListId() const override;
    void SetInnerFileListId(std::list<TbDbObjectId>* ids) override;

    TbDbDimensionImp* dimensionImp() const;

protected:
    explicit TbDbDimension(TbDbDimensionImp* imp);
};

// The create function of the runtime class.
TbRxObject* makeTbDbDimension();
