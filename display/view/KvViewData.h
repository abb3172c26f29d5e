#pragma once

#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>

namespace cocos2d {
class Mat4;
} // namespace cocos2d

// The view transform of one display handle: document coordinates to the logic frame of the display
// store (the square [0, 2^30] in x and y) and to the small frame of vertex data, with the pixel
// sizes that drawing and hit testing use.
//
// The pixel frame has its origin at the view's lower-left corner. While the view is orthographic the
// projection of pixels to the device is the plain pixel projection, so a pixel maps to the small
// frame through the inverse of the model-view matrix alone; once a host supplied camera matrices
// (setCameraMat) a pixel goes to the device square and back through both inverses. The small frame
// does not rescale itself yet (its scale stays 1).
class KvViewData {
public:
    // The view of a handle of width x height pixels: document coordinates from -125000 to 125000
    // fill the logic square, 1 document unit per pixel, background colour = the low 24 bits of
    // colour with the top byte 255.
    KvViewData(void* displayHandle, double width, double height, unsigned colour);
    virtual ~KvViewData();
    KvViewData(const KvViewData&) = delete;
    KvViewData& operator=(const KvViewData&) = delete;

    // Copies every matrix, size and saved window into other, which keeps its own display handle:
    // a second handle then sees the document as this one does.
    void copyTo(KvViewData* other) const;

    // Sets the document-to-logic matrix (a scale and a translation) and its inverse.
    void SetDToL(const TbGeMatrix3d& docToLogic);

    // The view's width and height in pixels.
    double GetVxlong() const { return m_dWidth; }
    double GetVylong() const { return m_dHeight; }
    // A pixel position of the view to the small frame.
    TbGePoint3d VToS(const TbGePoint3d& pixel) const;
    // Shows the document window of the two corners (in any order, z ignored), centred and whole in
    // the view; always true. When the window leaves the square of the spatial index the
    // document-to-logic matrix is rebuilt around it (the window then covers a sixteenth of the
    // square) and needRegen is true: the display store must be rebuilt.
    bool ZoomW(TbGePoint3d corner1, TbGePoint3d corner2, bool& needRegen);
    // A new size in pixels, keeping the document point at the view's centre and the pixel size;
    // needRegen is false.
    void setViewSize(double width, double height, bool& needRegen);
    // The document window the view shows: its pixel corners mapped back to document coordinates,
    // as the minimum and the maximum corner with z = 0.
    void GetViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const;
    // Saves the shown window; GetBakViewDocBound answers the saved one (both corners at the origin
    // until something is saved).
    void BakViewDocBound();
    void GetBakViewDocBound(TbGePoint3d& min, TbGePoint3d& max) const;
    // A document point in the small frame.
    TbGePoint3d docToSmallCoordinates(TbGePoint3d point) const;
    // Takes the host's camera: model-view (small frame to pixels) and projection (pixels to the
    // device square), converted from single precision; the view is no longer orthographic and the
    // pixel sizes are measured again. The small frame and the logic frame stay.
    void setCameraMat(const cocos2d::Mat4* modelView, const cocos2d::Mat4* projection);

    // Tests after a camera change; a true answer asks the caller to rebuild.
    // The visible window has left the index square of the logic frame.
    bool TestOutOfTheScopeRange() const;
    // A pixel covers fewer than c_dMinLLenForOnView logic units.
    bool TestMaxScaleOfTheScopeRange() const;
    // Single-precision vertex data can no longer resolve a tenth of a pixel at the view's centre.
    bool TestFloatPrecisionOfTheScopeRangeFromAutoRegen() const;

    // The fewest logic units a pixel may cover.
    static constexpr double c_dMinLLenForOnView = 4.0;

    // Every field after the handle is copied by copyTo.
    void* m_pDisplayHandle;
    TbGeMatrix3d m_matDocToLogic;
    TbGeMatrix3d m_matLogicToDoc;
    TbGeMatrix3d m_matDocToSmall;
    TbGeMatrix3d m_matSmallToDoc;
    double m_dSmallUnitsPerPixel = 1.0;
    // Document units per pixel: the pixel size of drawing and hit testing.
    double m_dPixelSize = 1.0;
    // Logic units per document unit: the scale of the document-to-logic matrix.
    double m_dDocToLogicScale = 1.0;
    double m_dPointSize = 1.0;
    double m_dMinLinetypeLen = 1.0;
    double m_dLinePixelLen = 1.0;
    double m_dWidth;
    double m_dHeight;
    uint32_t m_dwBackgroundColor;
    double m_dViewTwist = 0.0;
    // Small frame to pixels, and back.
    TbGeMatrix3d m_matModelView;
    TbGeMatrix3d m_matModelViewInverse;
    bool m_bShowLineWeight = false;
    bool m_bPaperSpace = false;
    // True while the projection is the built-in pixel projection; false after setCameraMat.
    bool m_bOrthographic = true;
    // The host's projection (pixels to the device square) and its inverse; used only while the
    // view is not orthographic.
    TbGeMatrix3d m_matProjection;
    TbGeMatrix3d m_matProjectionInverse;
    // The power of ten the small frame is scaled by.
    double m_dSmallFrameScale = 1.0;

private:
    TbGePoint3d m_bakMin;
    TbGePoint3d m_bakMax;

    // Puts the small point at the view's centre with the given pixels per small unit and measures
    // the pixel sizes again.
    void showAround(const TbGePoint3d& smallCentre, double pixelsPerUnit);
    // Measures the pixel sizes (small, document and logic units) over 1000 pixels and the point and
    // linetype lengths that follow from them.
    void recalculateScale();
};
