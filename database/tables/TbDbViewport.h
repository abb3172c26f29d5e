#pragma once

#include "database/core/TbDb.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector2d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <vector>

class TbDbViewport;

// Implementation of TbDbViewport: the rectangle on the sheet, the model view seen through it and
// the view settings of a DWG viewport, which travel through conversion and the web drawing file.
class TbDbViewportImp : public TbDbEntityImp {
public:
    explicit TbDbViewportImp(TbDbViewport* viewport);
    ~TbDbViewportImp() override;

    // 291 when width, height or view height is zero (1e-10) or the viewport is not valid; else the
    // rectangle on the sheet with z 0, and 0.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box) const;
    // False under the same conditions and for a viewport in no database; else the rectangle's
    // corners (z 0) and true.
    bool getViewportBound(TbGePoint3d& min, TbGePoint3d& max) const;
    // Model coordinates to sheet coordinates: the model point seen at the view centre goes to the
    // rectangle's centre, scaled by height / view height and turned by the twist. Direction, lens,
    // clipping and perspective take no part.
    TbGeMatrix3d GetModelToPaperMatrix() const;
    // For the instance drawing of the display: the block references (exact class) the model-space
    // display store finds behind the rectangle, the rectangle's four corners (min, (min.x, max.y),
    // max, (max.x, min.y)) and the model-to-paper matrix. Nothing is listed when the viewport
    // would draw nothing (see TbDbViewport::worldDraw). True.
    bool prepareInstanceDrawingData(
        TbGeMatrix3d& modelToPaper, std::vector<TbDbObjectId>& blockReferences, std::vector<TbGePoint2d>& corners) const;
    // The display handle of the model-space component whose store a drawing of the viewport
    // reads; null when the viewport draws nothing of the model: a degenerate or invalid viewport,
    // one in no database or placed in model space, no document or model-space component, or model
    // space itself being shown.
    void* modelDisplayHandleToDraw() const;
    // The rectangle's corners on the sheet (z 0).
    void rectangle(TbGePoint3d& min, TbGePoint3d& max) const;
    // The model entities (their ids in answer order) the model-space store holds behind the
    // rectangle; empty unless the viewport is on.
    std::vector<TbDbObjectId> modelEntitiesBehind(void* modelHandle, const TbGeMatrix3d& modelToPaper) const;

    // After the entity base: the 40 settings for every filer type, then the custom and standard
    // scale when the filer's entity file version is above 1. Reading leaves the sheet name as it
    // was for a missing text and the two scales as they were for an older version.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    double m_height = 0.0;
    double m_width = 0.0;
    double m_viewHeight = 0.0;
    double m_twistAngle = 0.0;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    double m_customScale = 1.0;
    double m_snapAngle = 0.0;
    double m_frontClipDistance = 0.0;
    double m_backClipDistance = 0.0;
    double m_lensLength = 0.0;
    TbGePoint3d m_centerPoint;
    TbGePoint3d m_viewTarget;
    TbGeVector3d m_viewDirection { 0.0, 0.0, 1.0 };
    // The view centre relative to the target, in twisted view coordinates.
    TbGePoint2d m_viewCenter;
    TbGePoint3d m_ucsOrigin;
    TbGeVector3d m_ucsXAxis { 1.0, 0.0, 0.0 };
    TbGeVector3d m_ucsYAxis { 0.0, 1.0, 0.0 };
    TbGePoint2d m_snapBasePoint;
    TbGeVector2d m_snapIncrement { 1.0, 1.0 };
    TbGeVector2d m_gridIncrement { 1.0, 1.0 };
    TbDbObjectId m_nonRectClipEntityId;
    KvStringA m_plotStyleSheet;
    TbDb::RenderMode m_renderMode = TbDb::k2DOptimized;
    int m_standardScale = 2;
    bool m_frontClipOn = false;
    bool m_backClipOn = false;
    bool m_frontClipAtEye = false;
    bool m_perspectiveOn = false;
    bool m_ucsFollowMode = false;
    bool m_ucsIconVisible = false;
    bool m_ucsIconAtOrigin = true;
    bool m_fastZoomOn = false;
    int m_circleSides = 1;
    bool m_snapOn = false;
    bool m_snapIsometric = false;
    bool m_gridOn = false;
    bool m_hiddenLinesRemoved = false;
    bool m_locked = false;
    bool m_on = false;
    bool m_nonRectClipOn = false;
    // The viewport may be drawn and has extents.
    bool m_isValid = true;
};

// The entity through which a paper-space layout shows part of model space: a rectangle on the
// sheet (centre, width, height) through which the model is seen at a view centre, view height and
// twist. The layers it hides are the 1003 items of its "ACAD" extended data, one layer name each,
// and travel with the extended data. Getters check read access, setters write access.
class TbDbViewport : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbViewport)

public:
    // The standard scale a viewport is set to (2 is 1:1); stored as given.
    enum StandardScaleType : int {
        kScaleToFit = 0,
        kCustomScale = 1,
        k1_1 = 2,
    };

    TbDbViewport();
    ~TbDbViewport() override;

    double height() const;
    Kcad::ErrorStatus setHeight(double value);
    double width() const;
    Kcad::ErrorStatus setWidth(double value);
    TbGePoint3d centerPoint() const;
    Kcad::ErrorStatus setCenterPoint(const TbGePoint3d& value);
    TbGePoint3d viewTarget() const;
    Kcad::ErrorStatus setViewTarget(const TbGePoint3d& value);
    TbGeVector3d viewDirection() const;
    Kcad::ErrorStatus setViewDirection(const TbGeVector3d& value);
    double viewHeight() const;
    Kcad::ErrorStatus setViewHeight(double value);
    TbGePoint2d viewCenter() const;
    Kcad::ErrorStatus setViewCenter(const TbGePoint2d& value);
    double twistAngle() const;
    Kcad::ErrorStatus setTwistAngle(double value);
    TbDbObjectId nonRectClipEntityId() const;
    Kcad::ErrorStatus setNonRectClipEntityId(TbDbObjectId value);
    TbGePoint2d snapBasePoint() const;
    Kcad::ErrorStatus setSnapBasePoint(const TbGePoint2d& value);
    TbGeVector2d snapIncrement() const;
    Kcad::ErrorStatus setSnapIncrement(const TbGeVector2d& value);
    TbGeVector2d gridIncrement() const;
    Kcad::ErrorStatus setGridIncrement(const TbGeVector2d& value);
    double lensLength() const;
    Kcad::ErrorStatus setLensLength(double value);
    double frontClipDistance() const;
    Kcad::ErrorStatus setFrontClipDistance(double value);
    double backClipDistance() const;
    Kcad::ErrorStatus setBackClipDistance(double value);
    int circleSides() const;
    Kcad::ErrorStatus setCircleSides(int value);
    double snapAngle() const;
    Kcad::ErrorStatus setSnapAngle(double value);
    TbDb::RenderMode renderMode() const;
    Kcad::ErrorStatus setRenderMode(TbDb::RenderMode value);
    double brightness() const;
    Kcad::ErrorStatus setBrightness(double value);
    double contrast() const;
    Kcad::ErrorStatus setContrast(double value);
    bool isValid() const;
    Kcad::ErrorStatus setIsValid(bool value);
    double customScale() const;
    Kcad::ErrorStatus setCustomScale(double value);
    StandardScaleType standardScale() const;
    Kcad::ErrorStatus setStandardScale(StandardScaleType value);
    bool isNonRectClipOn() const;
    void setNonRectClipOn();
    void setNonRectClipOff();
    bool isFrontClipOn() const;
    void setFrontClipOn();
    void setFrontClipOff();
    bool isBackClipOn() const;
    void setBackClipOn();
    void setBackClipOff();
    bool isFrontClipAtEyeOn() const;
    void setFrontClipAtEyeOn();
    void setFrontClipAtEyeOff();
    bool isPerspectiveOn() const;
    void setPerspectiveOn();
    void setPerspectiveOff();
    bool isUcsFollowModeOn() const;
    void setUcsFollowModeOn();
    void setUcsFollowModeOff();
    bool isUcsIconVisible() const;
    void setUcsIconVisible();
    void setUcsIconInvisible();
    bool isUcsIconAtOrigin() const;
    void setUcsIconAtOrigin();
    void setUcsIconAtCorner();
    bool isFastZoomOn() const;
    void setFastZoomOn();
    void setFastZoomOff();
    bool isSnapOn() const;
    void setSnapOn();
    void setSnapOff();
    bool isSnapIsometric() const;
    void setSnapIsometric();
    void setSnapStandard();
    bool isGridOn() const;
    void setGridOn();
    void setGridOff();
    bool hiddenLinesRemoved() const;
    void removeHiddenLines();
    void showHiddenLines();
    bool isLocked() const;
    void setLocked();
    void setUnlocked();
    bool isOn() const;
    void setOn();
    void setOff();
    Kcad::ErrorStatus getUcs(TbGePoint3d& origin, TbGeVector3d& xAxis, TbGeVector3d& yAxis) const;
    Kcad::ErrorStatus setUcs(TbGePoint3d origin, TbGeVector3d xAxis, TbGeVector3d yAxis);
    // A copy of the plot style sheet name.
    KvStringA plotStyleSheet() const;
    // A null name gives an empty one.
    Kcad::ErrorStatus setPlotStyleSheet(const char* name);

    // 3 when the viewport is not valid; else the implementation's extents (291 for a rectangle or
    // view of no size).
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool flag = false) const override;
    // Draws, through the engine's world draw and geometry, the model entities the model-space
    // store holds behind the rectangle, mapped to the sheet and clipped to the rectangle, leaving
    // out invisible entities, entities on frozen layers and on the layers this viewport freezes
    // (the names of the 1003 items of its "ACAD" extended data). True.
    bool worldDraw(TbGiWorldDraw* draw) override;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    // What write-block asks of a paper viewport: the identity, the point unchanged, and no
    // entities (0, the array unchanged).
    TbGeMatrix3d getLayoutToModelCoordMatrix() const;
    TbGePoint3d LayoutToModelCoord(TbGePoint3d point) const;
    Kcad::ErrorStatus getEntitys(TbArray<TbDbObjectId>& ids, bool flag) const;

    TbDbViewportImp* viewportImp() const;
};

TbRxObject* makeTbDbViewport();
