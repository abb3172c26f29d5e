#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbEntityEnums.h"
#include "kit/db/OdDbMText.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeScale3d.h"
#include "kit/ge/OdGeVector3d.h"

// The dimension block generator that the program installs: gives each dimension of the list (all of
// the database, none of them open) a new block drawn from its definition points, text and style,
// and answers how many it gave one.
typedef int (*OdDbDimensionBlockHook)(OdDbDatabase& db, const OdDbObjectIdArray& dimensions);

// Base of the dimensions: the anonymous block that shows the dimension (with the position, rotation
// and scale of its insertion), the text position and override text, the dimension style, text
// placement settings and the normal of the dimension's plane. The kinds add their definition points.
//
// The drawing formats keep the text position and the block position (the insertion point for clones
// of a baseline or continued dimension) in the object coordinates of the normal, as 2D points at one
// elevation; the class keeps them so (ocsTextPosition, ocsDimBlockPosition, elevation). Their getters
// and setters work in world coordinates (a world setter also sets the elevation), and setNormal keeps
// their world position. The definition points of the kinds are world points.
//
// Blocks: the kit makes no dimension block itself. The program installs the generator it has
// (setBlockHook); the readers hand it the dimensions a file gives without any block
// (odDbRepairAfterRead).
class OdDbDimension : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbDimension)

public:
    // The block generator of every dimension of the program (null removes it).
    static void setBlockHook(OdDbDimensionBlockHook hook);
    static OdDbDimensionBlockHook blockHook();

    OdDbObjectId dimBlockId() const { return OdDbObjectId(m_block); }
    // singleReferenced: the block shows only this dimension (the formats' flag).
    void setDimBlockId(OdDbObjectId blockId, bool singleReferenced = false);
    bool isDimBlockSingleReferenced() const { return m_singleReferenced; }
    OdGePoint3d dimBlockPosition() const;
    void setDimBlockPosition(const OdGePoint3d& position);
    double dimBlockRotation() const { return m_blockRotation; }
    void setDimBlockRotation(double rotation) { m_blockRotation = rotation; }
    OdGeScale3d dimBlockScale() const { return m_blockScale; }
    void setDimBlockScale(const OdGeScale3d& scale) { m_blockScale = scale; }

    OdGePoint3d textPosition() const;
    void setTextPosition(const OdGePoint3d& position);
    bool isUsingDefaultTextPosition() const { return m_defaultTextPosition; }
    void useDefaultTextPosition() { m_defaultTextPosition = true; }
    void useSetTextPosition() { m_defaultTextPosition = false; }
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    OdGePoint2d ocsTextPosition() const { return m_textPosition; }
    void setOcsTextPosition(const OdGePoint2d& position) { m_textPosition = position; }
    OdGePoint2d ocsDimBlockPosition() const { return m_blockPosition; }
    void setOcsDimBlockPosition(const OdGePoint2d& position) { m_blockPosition = position; }

    // The override text ("" for the measurement, "<>" stands for it inside a text).
    OdString dimensionText() const { return m_text; }
    void setDimensionText(const OdString& text) { m_text = text; }
    double textRotation() const { return m_textRotation; }
    void setTextRotation(double rotation) { m_textRotation = rotation; }
    double horizontalRotation() const { return m_horizontalRotation; }
    void setHorizontalRotation(double rotation) { m_horizontalRotation = rotation; }
    OdDbMText::AttachmentPoint textAttachment() const { return static_cast<OdDbMText::AttachmentPoint>(m_attachment); }
    void setTextAttachment(OdDbMText::AttachmentPoint attachment) { m_attachment = static_cast<OdInt16>(attachment); }
    OdDb::LineSpacingStyle textLineSpacingStyle() const { return static_cast<OdDb::LineSpacingStyle>(m_spacingStyle); }
    void setTextLineSpacingStyle(OdDb::LineSpacingStyle style) { m_spacingStyle = static_cast<OdInt16>(style); }
    double textLineSpacingFactor() const { return m_spacingFactor; }
    void setTextLineSpacingFactor(double factor) { m_spacingFactor = factor; }

    OdDbObjectId dimensionStyle() const { return OdDbObjectId(m_style); }
    void setDimensionStyle(OdDbObjectId styleId) { m_style = styleId; }

    // The measurement as last computed (stored by the drawing formats).
    double measurement() const { return m_measurement; }
    void setMeasurement(double value) { m_measurement = value; }
    // Arrow flips and the data version of newer drawing formats.
    bool flipArrow1() const { return m_flipArrow1; }
    void setFlipArrow1(bool flip) { m_flipArrow1 = flip; }
    bool flipArrow2() const { return m_flipArrow2; }
    void setFlipArrow2(bool flip) { m_flipArrow2 = flip; }
    bool dimensionFlag73() const { return m_flag73; }
    void setDimensionFlag73(bool flag) { m_flag73 = flag; }
    OdUInt8 dimensionVersion() const { return m_version; }
    void setDimensionVersion(OdUInt8 version) { m_version = version; }

    OdGeVector3d normal() const { return m_normal; }
    // Keeps the world position of the points kept in object coordinates; a zero vector throws
    // OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    // Gives the dimension the current dimension style of the database (DIMSTYLE).
    void subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents) override;

    // The AcDbDimension subclass; each kind adds its own after it.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The plain groups of the AcDbDimension subclass, between its flags and its normal.
    static std::span<const OdDbDxfField<OdDbDimension>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbDimension() = default;
    // The point of the kind that DXF gives as the definition point (group 10), and the kind's
    // dimension type (the low bits of group 70).
    virtual OdGePoint3d dxfDefinitionPoint() const { return OdGePoint3d(); }
    virtual OdInt16 dxfDimensionType() const { return 0; }
    // Called by setNormal after the base points moved into the new system, for the points a kind keeps
    // in object coordinates itself (they lay at fromElevation in the system of from).
    virtual void subSetNormal(const OdGeVector3d& from, double fromElevation, const OdGeVector3d& to);
    // World position of a point stored in object coordinates at the dimension's elevation, and back
    // (the elevation is set from the point).
    OdGePoint3d ocsToWorld(const OdGePoint2d& point) const;
    OdGePoint2d worldToOcs(const OdGePoint3d& point);

private:
    OdString m_text;
    OdGePoint2d m_blockPosition;
    OdGePoint2d m_textPosition;
    OdGeScale3d m_blockScale;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_elevation = 0.0;
    double m_blockRotation = 0.0;
    double m_textRotation = 0.0;
    double m_horizontalRotation = 0.0;
    double m_spacingFactor = 1.0;
    double m_measurement = 0.0;
    OdDbStub* m_block = nullptr;
    OdDbStub* m_style = nullptr;
    OdInt16 m_attachment = OdDbMText::kMiddleCenter;
    OdInt16 m_spacingStyle = OdDb::kAtLeast;
    OdUInt8 m_version = 0;
    bool m_singleReferenced = false;
    bool m_defaultTextPosition = true;
    bool m_flipArrow1 = false;
    bool m_flipArrow2 = false;
    bool m_flag73 = false;
};

typedef OdSmartPtr<OdDbDimension> OdDbDimensionPtr;
