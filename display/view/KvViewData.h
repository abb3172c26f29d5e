#pragma once

#include "geometry/facade/Mat4.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>

class KvDocBase;
class KvViewBase;

// The view transform of one display handle. Five frames: document (drawing coordinates), logic (the
// frame of the display store's index, the square [0, 2^30] in x and y), small (document coordinates
// moved to the current window's minimum corner and, for tiny or huge windows, scaled by a power of
// ten, so that single-precision vertex data keeps its digits), pixel (origin at the view's lower-left
// corner) and device ([-1, 1] in x, y and depth). Display runs document -> small (document-to-small)
// -> pixel (model-view) -> device (projection); indexing runs document -> logic.
//
// The view is orthographic (the built-in pixel projection) until a host supplies camera matrices
// (setCameraMat); then Pan and Scale refuse. While orthographic, pixels and device points convert by
// the projection's exact formula rather than through its single-precision matrix.
class KvViewData {
public:
    // Side of the index square and its lower bound.
    static const uint32_t c_uiLlong;
    static const uint32_t c_uiLxy1;
    static const uint32_t c_uiLxy2;
    // The fewest logic units a pixel may cover.
    static constexpr double c_dMinLLenForOnView = 4.0;

    // The view of a handle of width x height pixels, showing (-10 width, -10 height) to (10 width,
    // 10 height): document coordinates from -125000 to 125000 fill the logic square. It reports 1
    // document unit per pixel until the next zoom. Background colour = the low 24 bits of colour with
    // the top byte 255.
    KvViewData(void* displayHandle, double width, double height, unsigned colour);
    virtual ~KvViewData();
    KvViewData(const KvViewData&) = delete;
    KvViewData& operator=(const KvViewData&) = delete;

    // Shows the document window of the two corners (any order, z ignored), centred and whole in the
    // view. needRegen tells that the document-to-logic matrix was rebuilt around a window that left
    // the index square (the window then covers a sixteenth of it): the display store must be
    // rebuilt. False, with nothing changed, for a corner that is not finite, a window without
    // width and height, or one whose scale has no finite value.
    bool ZoomW(TbGePoint3d p1, TbGePoint3d p2, bool& needRegen);
    // The worker of every zoom; the logic frame is rebuilt only when allowRebuild is set.
    bool ZoomWHelp(TbGePoint3d p1, TbGePoint3d p2, bool& rebuilt, bool allowRebuild);
    // A new size in pixels, keeping the document point at the view's centre and the pixel size.
    void setViewSize(double width, double height, bool& needRegen);
    // Re-centres the logic frame on the visible window, which then covers 1/factor of the index
    // square (factor < 0: 32), rebuilds the small frame, and keeps the same window on screen. The
    // logic frame stays when the window gives no finite scale.
    bool ReCalcData(double factor);
    // Re-centres the logic frame only (the caller re-maps the index).
    void ReCalcData_SearchSpaceRebuild(double factor);
    // The small frame for the window min..max (identity in 3D mode).
    void ReCalcDocToSmallCoordinates(const TbGePoint3d& min, const TbGePoint3d& max);
    TbGePoint3d docToSmallCoordinates(TbGePoint3d point) const;
    // Pixel point to small point, and back (z of the pixel is the device depth).
    TbGePoint3d VToS(const TbGePoint3d& pixel) const;
    TbGePoint3d SToV(const TbGePoint3d& small) const;
    // Sets the document-to-logic matrix and its inverse.
    void SetDToL(const TbGeMatrix3d& docToLogic);
    // Takes the host's camera: model-view (small frame to pixels) and projection (pixels to the
    // device), from single precision; the view is no longer orthographic. The small and logic
    // frames stay. False, with nothing changed, when an element is not finite.
    bool setCameraMat(const cocos2d::Mat4* modelView, const cocos2d::Mat4* projection);
    // Pan by pixels, zoom by factor about a pixel point; false without change while not
    // orthographic or for values that are not finite (a factor must be above 0). A zoom never lets a
    // pixel cover less than one logic unit.
    bool Pan(double dx, double dy);
    bool Scale(float x, float y, float factor);

    void initOrthographic();
    void createProjectionView();
    void recalculateProjectionModleViewMatrix();
    void recalculateScale();
    void recalculatePointSize();
    void CorrectMax() {}

    // The box of the four view corners in document coordinates (logic with isRetLogicCoord).
    void GetVisibleDocOrthRect(double& minX, double& minY, double& maxX, double& maxY, bool isRetLogicCoord) const;
    // The shown window: the view's corners in document coordinates, as minimum and maximum with z = 0.
    void GetViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const;
    // The same over the whole depth range, z included.
    void GetFullViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const;
    // Saves the shown window; GetBakViewDocBound answers the saved one (both corners at the origin
    // until something is saved).
    void BakViewDocBound();
    void GetBakViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const;
    // The depth range of the projection is whole (depth carries the draw order).
    bool IsCorrectDisplayOrder() const;

    // Tests after a camera change; a true answer asks the caller to rebuild.
    // The visible window has left the index square of the logic frame.
    bool TestOutOfTheScopeRange() const;
    // A pixel covers fewer than c_dMinLLenForOnView logic units.
    bool TestMaxScaleOfTheScopeRange() const;
    // Single-precision vertex data can no longer resolve a pixel (a tenth of a pixel) at the view's
    // centre.
    bool TestFloatPrecisionOfTheScopeRange() const;
    bool TestFloatPrecisionOfTheScopeRangeFromAutoRegen() const;

    double GetVxlong() const { return m_dWidth; }
    double GetVylong() const { return m_dHeight; }
    // The view of the handle, or null.
    KvViewBase* getViewBase() const;

    // Gives target the same view: the frames, projection and model-view, sizes and background
    // colour, with its pixel sizes measured again. The small frame's flag and scale, the
    // orthographic flag, the saved bounds, the twist, the line-weight and paper flags and the
    // document stay the target's.
    void copyTo(KvViewData* target) const;

    // Debug texts to standard error.
    void printDebugData() const;
    void printTestOpenGLPoint(TbGePoint3d point) const;

    void* m_pDisplayHandle;
    TbGeMatrix3d m_matDocToLogic;
    TbGeMatrix3d m_matLogicToDoc;
    TbGeMatrix3d m_matDocToSmall;
    TbGeMatrix3d m_matSmallToDoc;
    // Set once a power of ten scaled the small frame; never cleared.
    bool m_bSmallFrameScaled = false;
    // The power of ten the small frame is scaled by.
    double m_dSmallFrameScale = 1.0;
    // True while the projection is the built-in pixel projection; false after setCameraMat.
    bool m_bOrthographic = true;
    // Pixels to the device, and back.
    TbGeMatrix3d m_matProjection;
    TbGeMatrix3d m_matProjectionInverse;
    // Small frame to pixels, and back.
    TbGeMatrix3d m_matModelView;
    TbGeMatrix3d m_matModelViewInverse;
    TbGeMatrix3d m_matDeviceToSmall;
    TbGeMatrix3d m_matSmallToDevice;
    double m_dSmallUnitsPerPixel = 1.0;
    // Document units per pixel: the pixel size of drawing and hit testing.
    double m_dPixelSize = 1.0;
    // Logic units per document unit: the scale of the document-to-logic matrix.
    double m_dDocToLogicScale = 1.0;
    // Small frame to logic frame in the plane, and back.
    TbGeMatrix2d m_matSmallToLogic2d;
    TbGeMatrix2d m_matLogicToSmall2d;
    double m_dPointSize = 1.0;
    double m_dMinLinetypeLen = 1.0;
    double m_dLinePixelLen = 1.0;
    double m_dWidth;
    double m_dHeight;
    uint32_t m_dwBackgroundColor;
    double m_dViewTwist = 0.0;
    bool m_bShowLineWeight = false;
    // The orthographic projection of [0, width] x [0, height] x [-10240, 10240] onto the device.
    cocos2d::Mat4 m_matPixelProjection;
    bool m_bPaperSpace = false;
    KvDocBase* m_pDoc = nullptr;

private:
    TbGePoint3d m_bakMin;
    TbGePoint3d m_bakMax;

    // A device point to the small frame, and a small point to the device.
    TbGePoint3d deviceToSmall(const TbGePoint3d& device) const;
    TbGePoint3d smallToDevice(const TbGePoint3d& small) const;
    TbGePoint3d deviceToDoc(double x, double y, double z) const;
    // translation(2^29, 2^29) x scaling(s) x translation(-centre) as the document-to-logic matrix,
    // when s is finite and above 0.
    bool centreLogicFrame(double centreX, double centreY, double extent, double factor);
};
