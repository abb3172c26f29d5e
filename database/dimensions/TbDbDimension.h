#pragma once

#include "database/core/KvStringVariable.h"
#include "database/dimensions/TbDbDimStyleTableRecord.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeScale3d.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class TbDbBlockReference;
class TbDbDatabase;
class TbGiWorldDraw;
struct resbuf;
class TbDbDimension;
class TbDbExtents;
class TbDbIdMapping;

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
    // Arrow block names given by name before a block of that name existed (DIMBLK, DIMBLK1,
    // DIMBLK2, DIMLDRBLK); they are neither filed nor copied.
    KvStringVariable m_pendingDimblk;
    KvStringVariable m_pendingDimblk1;
    KvStringVariable m_pendingDimblk2;
    KvStringVariable m_pendingDimldrblk;
    TbDbObjectId m_dimensionStyle;
    TbDbObjectId m_block;
    int8_t m_textAttachment = 8;
    int8_t m_lineSpacingStyle = 1;
    uint16_t m_flags = kDefaultTextPosition;
    // The database a dimension outside any drawing made for itself to hold its block and style
    // while it is drawn; it goes with the dimension or with its next regeneration in a drawing.
    std::unique_ptr<TbDbDatabase> m_privateDatabase;

    // The matrix that places the block: the block position in the plane of the normal, the block
    // scale and the block rotation about Z (a rotation beyond 1e10 in size counts as 0).
    TbGeMatrix3d dimBlockTransform(const TbGeVector3d& normal) const;

    // Rebuilds the block of dimension (unless force is false and the block is up to date) in the
    // database given, else in the private database (made when missing): the block record is emptied
    // and refilled, or made new when the dimension has none or its block is shared by another
    // dimension, and the generator of mode fills it. 0; 291 when the block record cannot be
    // prepared (the block and its placement stay as they were); the generator's failure otherwise.
    int recomputeDimBlock(TbDbDatabase* database, TbDbDimension* dimension, int mode, bool force);
    // Regenerates when needed, then draws the block as a reference at the block's placement, points
    // in point mode 0; true without a block.
    bool ImpWorldDraw(TbGiWorldDraw* draw, TbDbDatabase* database, int mode, TbDbDimension* dimension);

private:
    // The block record emptied for a new generation, or a new one when there is none, it does not
    // open as a block record (291) or another dimension shares it.
    int prepareBlock(TbDbDatabase* working, TbDbDimension* dimension);
};

// The base of the dimension kinds ("DIMENSION"): a measurement shown through an anonymous block
// that the dimension places like a block reference, by its block position, rotation and scale.
// Dimension variables may be overridden per dimension in the "ACAD" extended data, in a "DSTYLE"
// group of (group code, value) pairs between braces.
//
// The block is marked for regeneration by every change (through the modified notice) unless the
// change happens while a drawing is read: a dimension closed inside a read scope keeps the block it
// was read with. Moving the dimension moves its block instead. Drawing rebuilds a block marked
// for regeneration.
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
    // The matrix that maps block coordinates to world coordinates.
    TbGeMatrix3d dimBlockTransform() const;
    // Whether the dimension's style lets the text move on its own (its DIMTMOVE is not 0); false
    // without a style or when the style does not open as a dimension style.
    bool IsMoveText() const;

    // Every change marks the block for regeneration.
    void modified(const TbDbObject* object) override;
    // Closed inside a read scope, the dimension keeps the block it was read with.
    void objectClose(const TbDbObject* object) override;
    // A copy of the fields that shares the source's block (and then needs no regeneration).
    TbRxObject* clone() const override;
    // The object's deep clone; a clone that carries a block needs no regeneration. The status of
    // the object's deep clone.
    Kcad::ErrorStatus deepClone(
        TbDbObject* owner, TbDbObject*& clone, TbDbIdMapping& mapping, bool isPrimary) const override;
    // Rebuilds the block now (force) or when it is out of date, and gives the pending arrow names to
    // their setters again once the generator has made the arrow blocks. 0, 291 when the block
    // record cannot be prepared, non-zero when the generator failed.
    Kcad::ErrorStatus recomputeDimBlock(bool force = true);
    // Rebuilds the block when it is out of date (a dimension outside any drawing holds it in a
    // database of its own), then draws it.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // The extents and the pieces of the block placed as a block reference; without a block 3 for
    // the extents (box unchanged) and no pieces with 0 for the explode.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;

    // ---- Dimension-variable overrides ----
    // Overrides live in the "ACAD" extended data, in a "DSTYLE" group of (1070 group code, value)
    // pairs between the braces 1002 "{" and 1002 "}". A value is taken only in the form of its kind:
    // an integer (1070 or 1071) for integers, flags, colours and line weights, a real (1040), a text
    // (1000) or a handle text (1005) for ids. The getters answer the first such pair of the code,
    // else 0, 0.0 or "" (an id: the style's value). The setters replace that pair's value; a pair of
    // the code holding another kind gets a value of the right kind; a new pair goes after the
    // group's first pair. 0.
    int GetDimVarInt(int code) const;
    Kcad::ErrorStatus SetDimVarInt(int code, int value);
    double GetDimVarDouble(int code) const;
    Kcad::ErrorStatus SetDimVarDouble(int code, double value);
    KvStringA GetDimVarString(int code) const;
    Kcad::ErrorStatus SetDimVarString(int code, const char* text);
    // The id of the handle the override holds, null when the handle names nothing in the
    // dimension's database; without an override the style's id.
    TbDbObjectId GetDimVarObjectId(int code) const;
    // Stores the object's handle text (empty when the object does not open).
    Kcad::ErrorStatus SetDimVarObjectId(int code, TbDbObjectId id);

    // The pairs of the "DSTYLE" group of an "ACAD" chain as the overrides read them, up to the
    // closing brace: visit(group code, value node) for each. False when the chain has no group.
    static bool ForEachOverridePair(resbuf* chain, const std::function<void(int, const resbuf*)>& visit);
    // Whether a value node holds a value the overrides take as that type (5003 an integer, 5001 a
    // real, 5005 a text or handle).
    static bool IsOverrideOfType(int valueType, const resbuf* value);

    // The named overrides of every variable of TbDbDimVars.h, through its group code: a flag is
    // true for exactly 1, a colour is made from its colour index (by block without an override).
#define TB_DIMVAR(NAME, SETTER, KIND, ...)                                                                             \
    TB_DIMVAR_ACCESSOR(KIND, virtual TbDimVarT_##KIND NAME() const;                                                    \
        virtual Kcad::ErrorStatus SETTER(TbDimVarArg_##KIND value);)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    // DIMPOST and DIMAPOST as texts of the caller's own, and the decimal separator (0 without an
    // override).
    KvStringA dimpost() const;
    virtual Kcad::ErrorStatus setDimpost(const char* text);
    KvStringA dimapost() const;
    Kcad::ErrorStatus setDimapost(const char* text);
    char dimdsep() const;
    Kcad::ErrorStatus setDimdsep(char separator);
    // An arrow block by name: a block of that name in the dimension's database becomes the
    // override (and the pending name is cleared); without one the name waits as the pending name
    // (a null or empty name clears it) and the override stays. 0.
    Kcad::ErrorStatus setDimblk(const char* name);
    Kcad::ErrorStatus setDimblk1(const char* name);
    Kcad::ErrorStatus setDimblk2(const char* name);
    Kcad::ErrorStatus setDimldrblk(const char* name);
    // The pending arrow names, "" when none.
    const char* getDimblk() const;
    const char* getDimblk1() const;
    const char* getDimblk2() const;
    const char* getDimldrblk() const;

    // Moves the block with the dimension: its position and the text position are transformed, the
    // rotation turns and the scales grow with the image of the x axis; the flag is cleared. A
    // matrix that mirrors or scales unevenly cannot be followed by one angle and one factor: a
    // kind whose block the generator builds is then marked for regeneration, any other kind has
    // its block placed as a block reference of the block would be. While the dimension transform
    // is suppressed this common part does nothing. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // The transform of a dimension copied out of an exploded block reference: the block placement
    // moves as a block reference of the block would, the text position is transformed, the flag is
    // cleared; then the kind's own transform runs with the common part suppressed. 0.
    Kcad::ErrorStatus transformByExplode(const TbGeMatrix3d& transform);

    // The entity's fields, then the common fields of a dimension; each kind appends its own. The
    // web drawing file carries the block and the style through the inner id list; the other filers
    // carry the style, and the block only in a deep clone (a copy gets the null block). Reading
    // answers the first failed read (the values read before it stay).
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // The block id, then the style id, in one list shared by every dimension and refilled by each
    // call; a list of two ids given back sets them.
    std::list<TbDbObjectId>* GetInnerFileListId() const override;
    void SetInnerFileListId(std::list<TbDbObjectId>* ids) override;

    TbDbDimensionImp* dimensionImp() const;

protected:
    explicit TbDbDimension(TbDbDimensionImp* imp);

    // Stores the text and the style as their setters do: the last step of a value constructor.
    void setTextAndStyle(const char* text, TbDbObjectId style);
    // Whether the dimension generator builds this kind's block (false for the ordinate, arc-length
    // and jogged radius kinds, which keep the block they were given).
    virtual bool isGeneratedKind() const { return true; }
    // A single-precision field read as a real into a double set to 0 first; the read's status.
    static Kcad::ErrorStatus readFloatField(TbDbDwgFiler* filer, float& value);

private:
    // The block placed as a block reference of the block would be after transform; the text
    // position transformed; the regeneration flag cleared.
    void placeBlockAsReference(const TbGeMatrix3d& transform);
    // A temporary block reference of the block at the block's placement.
    void makeBlockReference(TbDbBlockReference& reference) const;
    // The arrow block by name behind setDimblk(const char*) and its siblings.
    Kcad::ErrorStatus setArrowByName(const char* name, KvStringVariable& pending, int code);

};

// The create function of the runtime class.
TbRxObject* makeTbDbDimension();
