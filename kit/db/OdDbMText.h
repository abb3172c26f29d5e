#pragma once

#include "kit/db/OdCmTransparency.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbEntityEnums.h"
#include "kit/db/OdDbMTextFragment.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGeDoubleArray.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"

// Multiline text: formatted contents laid out in a reference rectangle of a given width at a
// location, along a direction, in the plane of the normal (all in world coordinates). The rotation is
// the angle of the direction in the object coordinate system of the normal; setting either changes
// the other. setNormal keeps the direction when it lies in the new plane, else takes its part in
// that plane (the plane's x axis when nothing is left).
//
// Columns, the background fill and the measured extents are kept as the drawing formats store them.
//
// Layout: the kit lays no text out itself. The program installs the layout it has (setLayoutHook);
// explodeFragments and the drawing use it. Without one, explodeFragments enumerates nothing and the
// drawing falls back to a plain layout: a line per paragraph, format codes removed, the baselines
// 5/3 x height x line spacing factor apart below the attachment point, without wrapping (lines are
// centred or right-aligned only when the drawing session measures texts).
class OdDbMText : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbMText)

public:
    // Hands the fragments of the text's layout to enumFunc with param until it answers 0; the world
    // draw (may be null) is handed on to the layout. Answers eNotImplementedYet, enumerating
    // nothing, while no layout is installed; else the layout's answer.
    OdResult explodeFragments(OdDbMTextEnum enumFunc, void* param, OdGiWorldDraw* worldDraw = nullptr) const;
    // The layout of every multiline text of the program (null removes it).
    static void setLayoutHook(OdDbMTextLayoutHook hook);
    static OdDbMTextLayoutHook layoutHook();

    enum AttachmentPoint {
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
    enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
    enum ColumnType { kNoColumns = 0, kStaticColumns = 1, kDynamicColumns = 2 };
    // Background fill bits: fill with the background colour, fill with the drawing window colour,
    // draw a frame around the text.
    enum BackgroundFlags { kBackgroundFill = 1, kBackgroundWindowColor = 2, kTextFrame = 16 };

    OdString contents() const { return m_d.contents; }
    void setContents(const OdString& contents) { m_d.contents = contents; }

    OdGePoint3d location() const { return m_d.location; }
    void setLocation(const OdGePoint3d& location) { m_d.location = location; }
    OdGeVector3d direction() const { return m_d.direction; }
    void setDirection(const OdGeVector3d& direction) { m_d.direction = direction; }
    double rotation() const;
    void setRotation(double rotation);
    OdGeVector3d normal() const { return m_d.normal; }
    // A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    double textHeight() const { return m_d.textHeight; }
    void setTextHeight(double height) { m_d.textHeight = height; }
    // Width of the reference rectangle (0: no wrapping).
    double width() const { return m_d.width; }
    void setWidth(double width) { m_d.width = width; }
    // Height of the reference rectangle as defined (used by columns).
    double height() const { return m_d.definedHeight; }
    void setHeight(double height) { m_d.definedHeight = height; }

    AttachmentPoint attachment() const { return static_cast<AttachmentPoint>(m_d.attachment); }
    void setAttachment(AttachmentPoint attachment) { m_d.attachment = static_cast<OdInt16>(attachment); }
    FlowDirection flowDirection() const { return static_cast<FlowDirection>(m_d.flowDirection); }
    void setFlowDirection(FlowDirection direction) { m_d.flowDirection = static_cast<OdInt16>(direction); }

    OdDb::LineSpacingStyle lineSpacingStyle() const { return static_cast<OdDb::LineSpacingStyle>(m_d.spacingStyle); }
    void setLineSpacingStyle(OdDb::LineSpacingStyle style) { m_d.spacingStyle = static_cast<OdInt16>(style); }
    double lineSpacingFactor() const { return m_d.spacingFactor; }
    void setLineSpacingFactor(double factor) { m_d.spacingFactor = factor; }

    OdDbObjectId textStyle() const { return OdDbObjectId(m_d.style); }
    void setTextStyle(OdDbObjectId styleId) { m_d.style = styleId; }

    // Extents of the laid-out text as last measured (stored by the drawing formats).
    double actualWidth() const { return m_d.actualWidth; }
    void setActualWidth(double width) { m_d.actualWidth = width; }
    double actualHeight() const { return m_d.actualHeight; }
    void setActualHeight(double height) { m_d.actualHeight = height; }

    // Background fill.
    OdInt32 backgroundFlags() const { return m_d.backgroundFlags; }
    void setBackgroundFlags(OdInt32 flags) { m_d.backgroundFlags = flags; }
    bool backgroundFill() const { return (m_d.backgroundFlags & kBackgroundFill) != 0; }
    bool useBackgroundColor() const { return (m_d.backgroundFlags & kBackgroundWindowColor) != 0; }
    OdCmColor backgroundFillColor() const { return m_d.backgroundColor; }
    void setBackgroundFillColor(const OdCmColor& color) { m_d.backgroundColor = color; }
    double backgroundScaleFactor() const { return m_d.backgroundScale; }
    void setBackgroundScaleFactor(double factor) { m_d.backgroundScale = factor; }
    OdCmTransparency backgroundTransparency() const { return m_d.backgroundTransparency; }
    void setBackgroundTransparency(const OdCmTransparency& transparency) { m_d.backgroundTransparency = transparency; }

    // Columns.
    ColumnType columnType() const { return static_cast<ColumnType>(m_d.columnType); }
    void setColumnType(ColumnType type) { m_d.columnType = static_cast<OdInt16>(type); }
    OdInt32 columnCount() const { return m_d.columnCount; }
    void setColumnCount(OdInt32 count) { m_d.columnCount = count; }
    bool columnFlowReversed() const { return m_d.columnFlowReversed; }
    void setColumnFlowReversed(bool reversed) { m_d.columnFlowReversed = reversed; }
    bool columnAutoHeight() const { return m_d.columnAutoHeight; }
    void setColumnAutoHeight(bool autoHeight) { m_d.columnAutoHeight = autoHeight; }
    double columnWidth() const { return m_d.columnWidth; }
    void setColumnWidth(double width) { m_d.columnWidth = width; }
    double columnGutterWidth() const { return m_d.columnGutter; }
    void setColumnGutterWidth(double width) { m_d.columnGutter = width; }
    // Heights of the columns of a dynamic column layout without automatic height.
    const OdGeDoubleArray& columnHeights() const { return m_d.columnHeights; }
    void setColumnHeights(const OdGeDoubleArray& heights) { m_d.columnHeights = heights; }

    // Copies the text data and the entity properties of another multiline text.
    void copyFrom(const OdRxObject* source) override;

    // Gives the text the current text style of the database (TEXTSTYLE).
    void subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents) override;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The plain groups of the AcDbMText subclass: those before the contents, and those between the
    // direction and the background (the rest is written by hand around them).
    static std::span<const OdDbDxfField<OdDbMText>> dxfFields();
    static std::span<const OdDbDxfField<OdDbMText>> dxfSpacingFields();
    // The groups of the AcDbMText subclass after its marker: also the embedded multiline text of
    // multiline attributes.
    void dxfOutContentFields(OdDbDxfFiler* filer) const;

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    // Hangs the annotative protocol extension on the class when it is not there yet.
    OdDbMText();
    // Applies an annotative switch set while the text was outside a database.
    void subAddedToDatabase() override;

private:
    friend class OdDbAnnotativeObjectPE;

    // The data of the text, copied whole by copyFrom.
    struct Data {
        OdString contents;
        OdGePoint3d location;
        OdGeVector3d direction = OdGeVector3d::kXAxis;
        OdGeVector3d normal = OdGeVector3d::kZAxis;
        double textHeight = 0.2;
        double width = 0.0;
        double definedHeight = 0.0;
        double spacingFactor = 1.0;
        double actualWidth = 0.0;
        double actualHeight = 0.0;
        double backgroundScale = 1.5;
        double columnWidth = 0.0;
        double columnGutter = 0.0;
        OdGeDoubleArray columnHeights;
        OdCmColor backgroundColor;
        OdCmTransparency backgroundTransparency;
        OdDbStub* style = nullptr;
        OdInt32 backgroundFlags = 0;
        OdInt32 columnCount = 0;
        OdInt16 attachment = kTopLeft;
        OdInt16 flowDirection = kLtoR;
        OdInt16 spacingStyle = 1;
        OdInt16 columnType = kNoColumns;
        bool columnFlowReversed = false;
        bool columnAutoHeight = false;
    };
    Data m_d;
    // Annotative switch waiting for a database: 0 none, 1 on, -1 off.
    OdInt8 m_annotativePending = 0;
};

KV_ENUM_RANGE(OdDbMText::AttachmentPoint, OdDbMText::kTopLeft, OdDbMText::kBottomRight);
KV_ENUM_RANGE(OdDbMText::FlowDirection, OdDbMText::kLtoR, OdDbMText::kByStyle);
KV_ENUM_RANGE(OdDbMText::ColumnType, OdDbMText::kNoColumns, OdDbMText::kDynamicColumns);

typedef OdSmartPtr<OdDbMText> OdDbMTextPtr;
