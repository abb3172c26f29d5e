#pragma once

#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeScale3d.h"

#include <cstdint>

class TbDbDimension;

// Implementation of TbDbDimension: where the dimension's anonymous block is placed, the text
// position and the state flags. Block scale and rotation are kept in single precision.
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
    TbDbObjectId m_block;
    uint16_t m_flags = kDefaultTextPosition;
};

// The base of the dimension kinds ("DIMENSION"): a measurement shown through an anonymous block
// that the dimension places like a block reference, by its block position, rotation and scale.
// Dimension variables may be overridden per dimension in the "ACAD" extended data, in a "DSTYLE"
// group of (group code, value) pairs between braces.
//
// Least form, to be extended, not replaced: it has the block placement, the text position, the
// regeneration flag, the real-valued overrides (DIMSCALE among them) and the transforms a block
// explode needs; it files only the common entity fields (so a clone starts from the default
// placement), has no style, text or kinds, and does not draw or rebuild its block.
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
    Kcad::ErrorStatus setTextPosition(const TbGePoint3d& position);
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

    TbDbDimensionImp* dimensionImp() const;

protected:
    explicit TbDbDimension(TbDbDimensionImp* imp);
};

// The create function of the runtime class.
TbRxObject* makeTbDbDimension();
