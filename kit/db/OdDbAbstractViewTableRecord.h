#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector2d.h"
#include "kit/ge/OdGeVector3d.h"

// What view and viewport records share: the view (centre, size, target, direction, twist, lens,
// clipping), the render settings and the UCS saved with the view.
class OdDbAbstractViewTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbAbstractViewTableRecord)

public:
    OdGePoint2d centerPoint() const { return m_center; }
    void setCenterPoint(const OdGePoint2d& center) { m_center = center; }
    double height() const { return m_height; }
    // A height or width that is not positive throws OdError(eOutOfRange).
    void setHeight(double height);
    double width() const { return m_width; }
    void setWidth(double width);
    OdGePoint3d target() const { return m_target; }
    void setTarget(const OdGePoint3d& target) { m_target = target; }
    OdGeVector3d viewDirection() const { return m_direction; }
    // A zero direction throws OdError(eOutOfRange).
    void setViewDirection(const OdGeVector3d& direction);
    double viewTwist() const { return m_twist; }
    void setViewTwist(double twist) { m_twist = twist; }
    double lensLength() const { return m_lensLength; }
    // A lens length that is not positive throws OdError(eOutOfRange).
    void setLensLength(double length);
    double frontClipDistance() const { return m_frontClip; }
    void setFrontClipDistance(double distance) { m_frontClip = distance; }
    double backClipDistance() const { return m_backClip; }
    void setBackClipDistance(double distance) { m_backClip = distance; }
    bool perspectiveEnabled() const { return (m_viewMode & kPerspective) != 0; }
    void setPerspectiveEnabled(bool on) { setMode(kPerspective, on); }
    bool frontClipEnabled() const { return (m_viewMode & kFrontClip) != 0; }
    void setFrontClipEnabled(bool on) { setMode(kFrontClip, on); }
    bool backClipEnabled() const { return (m_viewMode & kBackClip) != 0; }
    void setBackClipEnabled(bool on) { setMode(kBackClip, on); }
    bool frontClipAtEye() const { return (m_viewMode & kFrontClipNotAtEye) == 0; }
    void setFrontClipAtEye(bool atEye) { setMode(kFrontClipNotAtEye, !atEye); }
    // The view-mode word of drawing files (perspective 1, front clip 2, back clip 4, UCS follow 8,
    // front clip not at eye 16).
    OdUInt16 viewMode() const { return m_viewMode; }
    void setViewMode(OdUInt16 mode) { m_viewMode = mode; }

    // Another value throws OdError(eOutOfRange).
    OdDb::RenderMode renderMode() const { return static_cast<OdDb::RenderMode>(m_renderMode); }
    void setRenderMode(OdDb::RenderMode mode);
    OdDbObjectId visualStyle() const { return OdDbObjectId(m_visualStyle); }
    void setVisualStyle(OdDbObjectId visualStyleId) { m_visualStyle = visualStyleId; }
    bool isDefaultLightingOn() const { return m_defaultLightingOn; }
    void setDefaultLightingOn(bool on) { m_defaultLightingOn = on; }
    // 0 one distant light, 1 two distant lights.
    int defaultLightingType() const { return m_defaultLightingType; }
    void setDefaultLightingType(int type) { m_defaultLightingType = static_cast<OdUInt8>(type); }
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness) { m_brightness = brightness; }
    double contrast() const { return m_contrast; }
    void setContrast(double contrast) { m_contrast = contrast; }
    OdCmColor ambientLightColor() const { return m_ambientColor; }
    void setAmbientLightColor(const OdCmColor& color) { m_ambientColor = color; }
    OdDbObjectId background() const { return OdDbObjectId(m_background); }
    void setBackground(OdDbObjectId backgroundId) { m_background = backgroundId; }
    OdDbObjectId sunId() const { return OdDbObjectId(m_sun); }
    void setSunId(OdDbObjectId sunId) { m_sun = sunId; }

    // The UCS saved with the view: origin and axes, a named UCS record, or an orthographic view of
    // the base UCS.
    void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
    void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
    void setUcs(OdDb::OrthographicView view);
    void setUcs(OdDbObjectId ucsId);
    void setUcsToWorld();
    bool isUcsOrthographic(OdDb::OrthographicView& view) const;
    OdDbObjectId ucsName() const { return OdDbObjectId(m_ucsName); }
    OdDbObjectId baseUcsName() const { return OdDbObjectId(m_baseUcs); }
    void setBaseUcsName(OdDbObjectId ucsId) { m_baseUcs = ucsId; }
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    // Whether the record carries a UCS at all (drawing files keep the flag).
    bool isUcsAssociatedToView() const { return m_ucsSaved; }
    void disassociateUcsFromView() { m_ucsSaved = false; }

    // The DXF groups view and viewport records share: lens length and clipping distances (42, 43,
    // 44), and the UCS's orthographic type, elevation and named and base records (79, 146, 345, 346)
    // after its axes.
    static std::span<const OdDbDxfField<OdDbAbstractViewTableRecord>> dxfLensFields();
    static std::span<const OdDbDxfField<OdDbAbstractViewTableRecord>> dxfUcsFields();

protected:
    OdDbAbstractViewTableRecord() = default;

    // DXF groups that view and viewport records code alike. The UCS groups (110 origin, 111 X axis,
    // 112 Y axis) are gathered while the record is read and set at its end when any came.
    struct DxfUcs {
        OdGePoint3d origin;
        OdGeVector3d xAxis { 1.0, 0.0, 0.0 };
        OdGeVector3d yAxis { 0.0, 1.0, 0.0 };
        bool read = false;
    };
    // Reads lens length and clipping distances, view mode (71), render mode (281), the UCS and the
    // groups after it; answers false, reading nothing, for any other group.
    bool dxfInViewItem(OdDbDxfFiler* filer, int code, DxfUcs& ucs);
    void dxfInUcsEnd(const DxfUcs& ucs);
    // Writes lens length and clipping distances (42, 43, 44).
    void dxfOutLensAndClipping(OdDbDxfFiler* filer) const;
    // Writes the UCS (110, 111, 112), its orthographic type (79), its elevation (146) and the named
    // and base UCS records (345, 346).
    void dxfOutUcs(OdDbDxfFiler* filer) const;
    // Writes the background, visual style, default lighting, brightness, contrast, ambient light and
    // sun of a viewport record.
    void dxfOutRendering(OdDbDxfFiler* filer) const;

    void setMode(OdUInt16 bit, bool on) { m_viewMode = on ? (m_viewMode | bit) : (m_viewMode & ~bit); }
    enum ViewMode : OdUInt16 {
        kPerspective = 1,
        kFrontClip = 2,
        kBackClip = 4,
        kUcsFollow = 8,
        kFrontClipNotAtEye = 16
    };

private:
    // Their lists of DXF groups name the members of the view.
    friend class OdDbViewTableRecord;
    friend class OdDbViewportTableRecord;
    OdGePoint2d m_center;
    double m_height = 1.0;
    double m_width = 1.0;
    OdGePoint3d m_target;
    OdGeVector3d m_direction { 0.0, 0.0, 1.0 };
    double m_twist = 0.0;
    double m_lensLength = 50.0;
    double m_frontClip = 0.0;
    double m_backClip = 0.0;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    double m_elevation = 0.0;
    OdGePoint3d m_ucsOrigin;
    OdGeVector3d m_ucsX { 1.0, 0.0, 0.0 };
    OdGeVector3d m_ucsY { 0.0, 1.0, 0.0 };
    OdCmColor m_ambientColor;
    OdDbStub* m_visualStyle = nullptr;
    OdDbStub* m_background = nullptr;
    OdDbStub* m_sun = nullptr;
    OdDbStub* m_ucsName = nullptr;
    OdDbStub* m_baseUcs = nullptr;
    OdUInt16 m_viewMode = 0;
    OdUInt8 m_renderMode = 0;
    OdUInt8 m_orthoView = OdDb::kNonOrthoView;
    OdUInt8 m_defaultLightingType = 1;
    bool m_defaultLightingOn = true;
    bool m_ucsSaved = true;
};

typedef OdSmartPtr<OdDbAbstractViewTableRecord> OdDbAbstractViewTableRecordPtr;
