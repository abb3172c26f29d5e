/*
 * Holds the state of a paper-space viewport and gives it out through small accessors. Most on/off
 * switches share one 32-bit word, m_status, which the paired methods read and change through the
 * private has and set, while statusFlags and setStatusFlags move the word as a whole. Modes are
 * kept as small integers and cast to their enums at the accessors; references to other objects are
 * kept as stub pointers and wrapped in OdDbObjectId on the way out. An inline setter changes its
 * own value only, so values that belong together must be set one by one.
 */
#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbEnums.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector2d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"

#include <vector>

// A paper-space viewport: a rectangle on the sheet (center, width, height) showing model space
// through a view (target, direction, view height and center, twist, lens, clip planes), with its own
// snap and grid settings, UCS, render and shade-plot settings, the layers frozen in it and an
// optional entity that clips it to another shape.
//
// The switches are the bits of the viewport status the drawing formats store (statusFlags). The
// custom scale is the ratio of the paper height to the view height; setting it changes the view
// height.
class OdDbViewport : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbViewport)

public:
    // Status bits as stored by the drawing formats.
    enum StatusFlags : OdUInt32 {
        // These bits end up in stored drawings, so a bit must keep its value once assigned. The
        // switches fill bits 0 to 21 without a gap, which leaves no room for a new one between
        // them.
        kPerspective = 0x1,
        kFrontClip = 0x2,
        kBackClip = 0x4,
        kUcsFollow = 0x8,
        // Stored in the negative: isFrontClipAtEyeOn returns true while this bit is clear, and
        // setFrontClipAtEyeOff is the call that sets it.
        kFrontClipNotAtEye = 0x10,
        kUcsIconVisible = 0x20,
        kUcsIconAtOrigin = 0x40,
        kFastZoom = 0x80,
        kSnap = 0x100,
        kGrid = 0x200,
        kIsometricSnap = 0x400,
        kHidePlot = 0x800,
        // The isometric plane takes two bits, this one for top and kIsoPairRight for right.
        // Neither bit set means left, so a cleared word selects the left plane.
        kIsoPairTop = 0x1000,
        kIsoPairRight = 0x2000,
        kLocked = 0x4000,
        kAlwaysEnabled = 0x8000,
        kNonRectClip = 0x10000,
        // Also a negative bit, so a status word of 0 describes a viewport that is on.
        kOff = 0x20000,
        kGridBeyondLimits = 0x40000,
        kAdaptiveGrid = 0x80000,
        kGridSubdivision = 0x100000,
        kGridFollow = 0x200000,
    };
    // Shade plot modes.
    enum ShadePlotType {
        // The number itself is kept in m_shadePlot and cast straight back to this enum, so
        // renumbering the modes would change the meaning of values already stored.
        kAsDisplayed = 0,
        kWireframe = 1,
        kHidden = 2,
        kRendered = 3,
        kVisualStyle = 4,
        kRenderPreset = 5
    };

    // --- On the sheet -----------------------------------------------------------------------------
    OdGePoint3d centerPoint() const { return m_center; }
    void setCenterPoint(const OdGePoint3d& point) { m_center = point; }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    double height() const { return m_height; }
    // The view height stays as it is, so a new paper height changes the custom scale: with a view
    // height of 50, going from 100 to 200 takes the scale from 2 to 4.
    void setHeight(double height) { m_height = height; }
    // The viewport number (1 for the sheet's own viewport) as the drawing formats store it.
    OdInt16 number() const { return m_number; }
    void setNumber(OdInt16 number) { m_number = number; }

    // --- View -------------------------------------------------------------------------------------
    OdGePoint3d viewTarget() const { return m_viewTarget; }
    void setViewTarget(const OdGePoint3d& target) { m_viewTarget = target; }
    OdGeVector3d viewDirection() const { return m_viewDirection; }
    void setViewDirection(const OdGeVector3d& direction) { m_viewDirection = direction; }
    double viewHeight() const { return m_viewHeight; }
    // Moves the scale from the other side: with a paper height of 100, a view height of 50 gives 2
    // and one of 200 gives 0.5. When setCustomScale is to follow, set the paper height first,
    // because the view height is worked out from it.
    void setViewHeight(double height) { m_viewHeight = height; }
    OdGePoint2d viewCenter() const { return m_viewCenter; }
    void setViewCenter(const OdGePoint2d& center) { m_viewCenter = center; }
    double twistAngle() const { return m_twist; }
    void setTwistAngle(double angle) { m_twist = angle; }
    double lensLength() const { return m_lensLength; }
    void setLensLength(double length) { m_lensLength = length; }
    double frontClipDistance() const { return m_frontClip; }
    // Stores the distance without switching clipping on; that is the kFrontClip bit, set by
    // setFrontClipOn. The back plane is split in the same way between m_backClip and kBackClip.
    void setFrontClipDistance(double distance) { m_frontClip = distance; }
    double backClipDistance() const { return m_backClip; }
    void setBackClipDistance(double distance) { m_backClip = distance; }
    // Paper height over view height (1 while the view height is 0).
    double customScale() const;
    // A scale that is not positive throws OdError(eInvalidInput).
    void setCustomScale(double scale);

    // --- Snap, grid, display ----------------------------------------------------------------------
    OdGePoint2d snapBasePoint() const { return m_snapBase; }
    void setSnapBasePoint(const OdGePoint2d& point) { m_snapBase = point; }
    OdGeVector2d snapIncrement() const { return m_snapIncrement; }
    void setSnapIncrement(const OdGeVector2d& increment) { m_snapIncrement = increment; }
    OdGeVector2d gridIncrement() const { return m_gridIncrement; }
    void setGridIncrement(const OdGeVector2d& increment) { m_gridIncrement = increment; }
    double snapAngle() const { return m_snapAngle; }
    void setSnapAngle(double angle) { m_snapAngle = angle; }
    OdUInt16 circleSides() const { return m_circleSides; }
    void setCircleSides(OdUInt16 sides) { m_circleSides = sides; }
    OdUInt16 gridMajor() const { return m_gridMajor; }
    void setGridMajor(OdUInt16 major) { m_gridMajor = major; }
    // Isometric snap plane: 0 left, 1 top, 2 right.
    OdUInt16 snapIsoPair() const;
    // The plane has no field of its own. It lives in the kIsoPairTop and kIsoPairRight bits of
    // m_status, so a call of setStatusFlags replaces it too.
    void setSnapIsoPair(OdUInt16 pair);

    // --- Switches ---------------------------------------------------------------------------------
    OdUInt32 statusFlags() const { return m_status; }
    // Replaces all the bits at once, including kOff and the isometric plane. To change a single
    // switch, use its own setter, or read statusFlags, alter the one bit and write the result
    // back.
    void setStatusFlags(OdUInt32 flags) { m_status = flags; }
    bool isOn() const { return !has(kOff); }
    void setOn() { set(kOff, false); }
    void setOff() { set(kOff, true); }
    bool isPerspectiveOn() const { return has(kPerspective); }
    void setPerspectiveOn() { set(kPerspective, true); }
    void setPerspectiveOff() { set(kPerspective, false); }
    bool isFrontClipOn() const { return has(kFrontClip); }
    void setFrontClipOn() { set(kFrontClip, true); }
    void setFrontClipOff() { set(kFrontClip, false); }
    bool isBackClipOn() const { return has(kBackClip); }
    void setBackClipOn() { set(kBackClip, true); }
    void setBackClipOff() { set(kBackClip, false); }
    bool isUcsFollowModeOn() const { return has(kUcsFollow); }
    void setUcsFollowModeOn() { set(kUcsFollow, true); }
    void setUcsFollowModeOff() { set(kUcsFollow, false); }
    bool isFrontClipAtEyeOn() const { return !has(kFrontClipNotAtEye); }
    void setFrontClipAtEyeOn() { set(kFrontClipNotAtEye, false); }
    void setFrontClipAtEyeOff() { set(kFrontClipNotAtEye, true); }
    bool isUcsIconVisible() const { return has(kUcsIconVisible); }
    void setUcsIconVisible() { set(kUcsIconVisible, true); }
    void setUcsIconInvisible() { set(kUcsIconVisible, false); }
    bool isUcsIconAtOrigin() const { return has(kUcsIconAtOrigin); }
    void setUcsIconAtOrigin() { set(kUcsIconAtOrigin, true); }
    void setUcsIconAtCorner() { set(kUcsIconAtOrigin, false); }
    bool isFastZoomOn() const { return has(kFastZoom); }
    void setFastZoomOn() { set(kFastZoom, true); }
    void setFastZoomOff() { set(kFastZoom, false); }
    bool isSnapOn() const { return has(kSnap); }
    void setSnapOn() { set(kSnap, true); }
    void setSnapOff() { set(kSnap, false); }
    bool isGridOn() const { return has(kGrid); }
    void setGridOn() { set(kGrid, true); }
    void setGridOff() { set(kGrid, false); }
    bool isSnapIsometric() const { return has(kIsometricSnap); }
    void setSnapIsometric() { set(kIsometricSnap, true); }
    void setSnapStandard() { set(kIsometricSnap, false); }
    // Hidden-line removal when the viewport is plotted.
    bool hiddenLinesRemoved() const { return has(kHidePlot); }
    void showHiddenLines() { set(kHidePlot, false); }
    // Independent of the shade plot mode: m_shadePlot keeps its value, also when it is kHidden, so
    // code that needs to know how the viewport plots has to look at both.
    void removeHiddenLines() { set(kHidePlot, true); }
    bool isLocked() const { return has(kLocked); }
    // The inline view setters do not test this bit, so code that must respect the lock asks
    // isLocked before it changes the view.
    void setLocked() { set(kLocked, true); }
    void setUnlocked() { set(kLocked, false); }
    bool isNonRectClipOn() const { return has(kNonRectClip); }
    void setNonRectClipOn() { set(kNonRectClip, true); }
    void setNonRectClipOff() { set(kNonRectClip, false); }
    bool isGridBoundToLimits() const { return !has(kGridBeyondLimits); }
    // The bit records that the grid goes beyond the limits, hence the negation: passing true
    // clears kGridBeyondLimits.
    void setGridBoundToLimits(bool bound) { set(kGridBeyondLimits, !bound); }
    bool isGridAdaptive() const { return has(kAdaptiveGrid); }
    void setGridAdaptive(bool adaptive) { set(kAdaptiveGrid, adaptive); }
    bool isGridSubdivisionRestricted() const { return !has(kGridSubdivision); }
    // Negated as well: passing true clears kGridSubdivision, and a word without that bit reads
    // back as restricted.
    void setGridSubdivisionRestricted(bool restricted) { set(kGridSubdivision, !restricted); }
    bool isGridFollow() const { return has(kGridFollow); }
    void setGridFollow(bool follow) { set(kGridFollow, follow); }

    // --- Clipping entity --------------------------------------------------------------------------
    OdDbObjectId nonRectClipEntityId() const { return OdDbObjectId(m_clipEntity); }
    // Leaves kNonRectClip alone. A caller that attaches an entity also calls setNonRectClipOn, and
    // one that passes a null id calls setNonRectClipOff, to keep the reference and the switch in
    // step.
    void setNonRectClipEntityId(OdDbObjectId entityId) { m_clipEntity = entityId; }

    // --- UCS --------------------------------------------------------------------------------------
    void getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
    void setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis);
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    bool isUcsSavedWithViewport() const { return m_ucsPerViewport; }
    // Kept in a bool and not in m_status, so copying statusFlags from one viewport to another does
    // not carry it over.
    void setUcsPerViewport(bool saved) { m_ucsPerViewport = saved; }
    // Orthographic view of the UCS (0: not orthographic).
    OdInt16 ucsOrthoViewType() const { return m_orthoType; }
    void setUcsOrthoViewType(OdInt16 type) { m_orthoType = type; }
    OdDbObjectId ucsName() const { return OdDbObjectId(m_ucsName); }
    void setUcsName(OdDbObjectId ucsId) { m_ucsName = ucsId; }
    OdDbObjectId baseUcsName() const { return OdDbObjectId(m_baseUcs); }
    void setBaseUcsName(OdDbObjectId ucsId) { m_baseUcs = ucsId; }

    // --- Layers frozen in the viewport ------------------------------------------------------------
    void getFrozenLayerList(OdDbObjectIdArray& layerIds) const;
    void freezeLayersInViewport(const OdDbObjectIdArray& layerIds);
    void thawLayersInViewport(const OdDbObjectIdArray& layerIds);
    // Empties the list held by this viewport; the layer records themselves are not opened or
    // changed.
    void thawAllLayersInViewport() { m_frozenLayers.clear(); }
    bool isLayerFrozenInViewport(OdDbObjectId layerId) const;

    // --- Plotting and rendering -------------------------------------------------------------------
    OdString plotStyleSheet() const { return m_plotStyleSheet; }
    void setPlotStyleSheet(const OdString& sheet) { m_plotStyleSheet = sheet; }
    OdDb::RenderMode renderMode() const { return static_cast<OdDb::RenderMode>(m_renderMode); }
    // The mode is narrowed to a signed byte, so a value of OdDb::RenderMode must stay within -128
    // to 127 to come back unchanged from renderMode.
    void setRenderMode(OdDb::RenderMode mode) { m_renderMode = static_cast<OdInt8>(mode); }
    ShadePlotType shadePlot() const { return static_cast<ShadePlotType>(m_shadePlot); }
    // Changes the mode alone. m_shadePlotId keeps its former value, so a mode that refers to an
    // object needs setShadePlotId as well.
    void setShadePlot(ShadePlotType type) { m_shadePlot = static_cast<OdInt16>(type); }
    OdDbObjectId shadePlotId() const { return OdDbObjectId(m_shadePlotId); }
    void setShadePlotId(OdDbObjectId id) { m_shadePlotId = id; }
    OdDbObjectId visualStyle() const { return OdDbObjectId(m_visualStyle); }
    void setVisualStyle(OdDbObjectId id) { m_visualStyle = id; }
    OdDbObjectId background() const { return OdDbObjectId(m_background); }
    void setBackground(OdDbObjectId id) { m_background = id; }
    OdDbObjectId sunId() const { return OdDbObjectId(m_sun); }
    void setSunId(OdDbObjectId id) { m_sun = id; }
    bool isDefaultLightingOn() const { return m_defaultLighting; }
    void setDefaultLightingOn(bool on) { m_defaultLighting = on; }
    OdInt8 defaultLightingType() const { return m_lightingType; }
    void setDefaultLightingType(OdInt8 type) { m_lightingType = type; }
    double brightness() const { return m_brightness; }
    void setBrightness(double brightness) { m_brightness = brightness; }
    double contrast() const { return m_contrast; }
    void setContrast(double contrast) { m_contrast = contrast; }
    OdCmColor ambientLightColor() const { return m_ambientColor; }
    void setAmbientLightColor(const OdCmColor& color) { m_ambientColor = color; }

    // The groups go out in several runs with hand-written ones between them, so moving an entry
    // from one table to another also moves its group in the file.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The groups of the AcDbViewport subclass, in the runs between what is written by hand (the
    // on flag, the frozen layers and status, the UCS axes, the ambient colour).
    static std::span<const OdDbDxfField<OdDbViewport>> dxfFields();
    static std::span<const OdDbDxfField<OdDbViewport>> dxfViewFields();
    static std::span<const OdDbDxfField<OdDbViewport>> dxfPlotFields();
    static std::span<const OdDbDxfField<OdDbViewport>> dxfUcsFields();
    static std::span<const OdDbDxfField<OdDbViewport>> dxfSunFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbViewport() = default;

private:
    // True when at least one bit of the argument is set, so a mask of two bits would not test for
    // both.
    bool has(OdUInt32 flag) const { return (m_status & flag) != 0; }
    // Touches only the given bits, and repeating a call changes nothing. From the default 0x8020,
    // setting kOff gives 0x28020, and clearing it gives 0x8020 again.
    void set(OdUInt32 flag, bool on) { m_status = on ? (m_status | flag) : (m_status & ~flag); }

    // Plain pointers that this object does not own: clearing or shrinking the vector frees none of
    // the stubs.
    std::vector<OdDbStub*> m_frozenLayers;
    OdString m_plotStyleSheet;
    OdGePoint3d m_center;
    OdGePoint3d m_viewTarget;
    // The z axis as view direction gives a plan view of the world XY plane.
    OdGeVector3d m_viewDirection = OdGeVector3d::kZAxis;
    OdGePoint2d m_viewCenter;
    OdGePoint2d m_snapBase;
    OdGeVector2d m_snapIncrement { 0.5, 0.5 };
    OdGeVector2d m_gridIncrement { 0.5, 0.5 };
    OdGePoint3d m_ucsOrigin;
    OdGeVector3d m_ucsX = OdGeVector3d::kXAxis;
    OdGeVector3d m_ucsY = OdGeVector3d::kYAxis;
    OdCmColor m_ambientColor;
    double m_width = 0.0;
    double m_height = 0.0;
    // Zero until a view has been set. customScale treats that as a special case and returns 1,
    // since the ratio would divide by this value.
    double m_viewHeight = 0.0;
    double m_twist = 0.0;
    double m_lensLength = 50.0;
    double m_frontClip = 0.0;
    double m_backClip = 0.0;
    double m_snapAngle = 0.0;
    double m_elevation = 0.0;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    // In this and the following references nullptr stands for no object, and the getters then
    // return a null id.
    OdDbStub* m_clipEntity = nullptr;
    OdDbStub* m_ucsName = nullptr;
    OdDbStub* m_baseUcs = nullptr;
    OdDbStub* m_shadePlotId = nullptr;
    OdDbStub* m_visualStyle = nullptr;
    OdDbStub* m_background = nullptr;
    OdDbStub* m_sun = nullptr;
    // Comes to 0x8020. Because of the negative bits, this also means that a new viewport is on,
    // has its front clip at the eye, and has a grid that is bound to the limits and restricted in
    // subdivision.
    OdUInt32 m_status = kUcsIconVisible | kAlwaysEnabled;
    OdUInt16 m_circleSides = 1000;
    OdUInt16 m_gridMajor = 5;
    OdInt16 m_number = 0;
    OdInt16 m_orthoType = 0;
    OdInt16 m_shadePlot = kAsDisplayed;
    OdInt8 m_renderMode = 0;
    OdInt8 m_lightingType = 1;
    bool m_ucsPerViewport = false;
    bool m_defaultLighting = true;
};

// Gives the first and last mode as the valid range, so a mode added after kRenderPreset must also
// become the end of this range.
KV_ENUM_RANGE(OdDbViewport::ShadePlotType, OdDbViewport::kAsDisplayed, OdDbViewport::kRenderPreset);

typedef OdSmartPtr<OdDbViewport> OdDbViewportPtr;
