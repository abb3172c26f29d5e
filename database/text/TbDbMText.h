#pragma once

#include "database/core/TbDb.h"
#include "database/entities/TbDbEntity.h"
#include "database/text/TbDbMTextImp.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <vector>

// A multiline text ("MTEXT"): contents with inline format codes placed at a location with a
// nominal height, a reference width for word wrap (0: none), an attachment point, a rotation and
// line spacing, kept together with its laid-out fragments. Angles, lengths and factors are stored
// in single precision: a value read back is the float rounding of the value set.
//
// Getters declare the read and setters the write; the write notice flags the fragments for a new
// layout, so every setter leaves them out of date. Setters answer 0, or 3 for an enumerated value
// out of its range, which leaves the property as it was.
class TbDbMText : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbMText)

public:
    // The values of DXF group code 71: top, middle and bottom rows, left to right.
    enum AttachmentPoint : int {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9,
    };
    // The values of DXF group code 72.
    enum FlowDirection : int {
        kLtoR = 1,
        kRtoL = 2,
        kTtoB = 3,
        kBtoT = 4,
        kByStyle = 5,
    };

    static bool isValidAttachment(int value) { return value >= kTopLeft && value <= kBottomRight; }
    static bool isValidFlowDirection(int value) { return value >= kLtoR && value <= kByStyle; }
    static bool isValidLineSpacingStyle(int value) { return value == TbDb::kAtLeast || value == TbDb::kExactly; }

    TbDbMText();
    ~TbDbMText() override;

    TbGePoint3d location() const;
    Kcad::ErrorStatus setLocation(const TbGePoint3d& location);
    // The x axis turned about z by the rotation; the stored direction is not consulted.
    TbGeVector3d direction() const;
    // Stores the vector and changes nothing else.
    Kcad::ErrorStatus setDirection(const TbGeVector3d& direction);
    double rotation() const;
    Kcad::ErrorStatus setRotation(double rotation);
    double width() const;
    Kcad::ErrorStatus setWidth(double width);
    double textHeight() const;
    Kcad::ErrorStatus setTextHeight(double height);
    AttachmentPoint attachment() const;
    Kcad::ErrorStatus setAttachment(AttachmentPoint attachment);
    FlowDirection flowDirection() const;
    Kcad::ErrorStatus setFlowDirection(FlowDirection direction);
    // Narrow text in the drawing's code page; "" when there is none.
    KvStringA contents() const;
    // Replaces the contents with a copy of the text; null or "" leaves none.
    Kcad::ErrorStatus setContents(const char* contents);
    double lineSpacingFactor() const;
    Kcad::ErrorStatus setLineSpacingFactor(double factor);
    TbDb::LineSpacingStyle lineSpacingStyle() const;
    Kcad::ErrorStatus setLineSpacingStyle(TbDb::LineSpacingStyle style);

    // Lays the contents out again into fragments. The fragments held are dropped; no layout of the
    // contents is installed yet, so none take their place.
    void reCompute();
    // Empties out and appends each fragment's text in list order ("" for a fragment without), as
    // the fragments stand (no new layout); true.
    bool getAllText(std::vector<KvStringA>& out) const;

    // A copy through the copy filer, fragments included; a copy that has fragments is drawn from
    // them without a new layout.
    TbRxObject* clone() const override;
    // The object deep clone; 3 when it fails or makes no clone. The clone's fragments count as laid
    // out.
    Kcad::ErrorStatus deepClone(
        TbDbObject* owner, TbDbObject*& clone, TbDbIdMapping& mapping, bool isPrimary) const override;
    // The entity fields, the text record (see TbDbMTextImp) and the display data. Reading keeps the
    // flag telling that the fragments are out of date as it was.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Any change flags the fragments for a new layout.
    void modified(const TbDbObject* object) override;

    TbDbMTextImp* mtextImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbMText();
