#pragma once

#include "database/core/TbCmColor.h"
#include "database/gi/TbGiViewportTraits.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbDbAbstractViewTable;
class TbDbAbstractViewTableRecordImp;

// The base of the records that describe a view of a drawing: where it looks (centre, height,
// width, twist, target, direction), its camera (lens, clipping, perspective), its rendering and its
// coordinate system. A record attached to a layout viewport of the engine pushes its view to that
// viewport's display when it closes after a display update was requested, and takes back the view
// the display really shows. Getters check read access, setters write access (0).
class TbDbAbstractViewTableRecord : public TbDbSymbolTableRecord {
    TB_DECLARE_MEMBERS(TbDbAbstractViewTableRecord)

public:
    using TableType = TbDbAbstractViewTable;

    // How the view is rendered; stored as given.
    enum RenderMode : int {
        k2DOptimized = 0,
    };

    TbDbAbstractViewTableRecord();
    ~TbDbAbstractViewTableRecord() override;

    TbGePoint2d centerPoint() const;
    Kcad::ErrorStatus setCenterPoint(const TbGePoint2d& value);
    double height() const;
    Kcad::ErrorStatus setHeight(double value);
    double width() const;
    Kcad::ErrorStatus setWidth(double value);
    double viewTwist() const;
    Kcad::ErrorStatus setViewTwist(double value);
    TbGePoint3d target() const;
    Kcad::ErrorStatus setTarget(const TbGePoint3d& value);
    TbGeVector3d viewDirection() const;
    Kcad::ErrorStatus setViewDirection(const TbGeVector3d& value);
    double lensLength() const;
    Kcad::ErrorStatus setLensLength(double value);
    double frontClipDistance() const;
    Kcad::ErrorStatus setFrontClipDistance(double value);
    double backClipDistance() const;
    Kcad::ErrorStatus setBackClipDistance(double value);
    bool perspectiveEnabled() const;
    Kcad::ErrorStatus setPerspectiveEnabled(bool value);
    bool frontClipEnabled() const;
    Kcad::ErrorStatus setFrontClipEnabled(bool value);
    bool backClipEnabled() const;
    Kcad::ErrorStatus setBackClipEnabled(bool value);
    bool frontClipAtEye() const;
    Kcad::ErrorStatus setFrontClipAtEye(bool value);
    RenderMode renderMode() const;
    Kcad::ErrorStatus setRenderMode(RenderMode value);
    bool isDefaultLightingOn() const;
    Kcad::ErrorStatus setDefaultLightingOn(bool value);
    TbGiViewportTraits::DefaultLightingType defaultLightingType() const;
    Kcad::ErrorStatus setDefaultLightingType(TbGiViewportTraits::DefaultLightingType value);
    double brightness() const;
    Kcad::ErrorStatus setBrightness(double value);
    double contrast() const;
    Kcad::ErrorStatus setContrast(double value);
    TbCmColor ambientLightColor() const;
    Kcad::ErrorStatus setAmbientLightColor(const TbCmColor& value);
    double elevation() const;
    Kcad::ErrorStatus setElevation(double value);
    Kcad::ErrorStatus getUcs(TbGePoint3d& origin, TbGeVector3d& xAxis, TbGeVector3d& yAxis) const;
    Kcad::ErrorStatus setUcs(const TbGePoint3d& origin, const TbGeVector3d& xAxis, const TbGeVector3d& yAxis);
    // Asks for a display update at the next close; no access check (the engine sets it on a record
    // it closes next).
    void setIsUpDisplay(bool update);

    // After the base record's fields: width, height, centre, twist, target, direction, lens, both
    // clip distances, the four camera flags, render mode, default lighting and its type,
    // brightness, contrast, ambient light colour, the coordinate system and the elevation. The
    // history, the layout viewport and the display flags are not filed.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Closing the record itself pushes its view to the display while the database updates graphics
    // automatically; otherwise a pending update request is dropped.
    void objectClose(const TbDbObject* object) override;
    // Both save the current view in the history unless it is paused.
    virtual void openedForModify(const TbDbObject* object);
    virtual void unappended(const TbDbObject* object);

    TbDbAbstractViewTableRecordImp* viewImp() const;

protected:
    // For the viewport record, which supplies its own implementation.
    explicit TbDbAbstractViewTableRecord(TbDbAbstractViewTableRecordImp* imp);
};

TbRxObject* makeTbDbAbstractViewTableRecord();
