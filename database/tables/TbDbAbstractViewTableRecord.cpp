#include "database/tables/TbDbAbstractViewTableRecord.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"

TB_DEFINE_MEMBERS(TbDbAbstractViewTableRecord)

TbDbAbstractViewTableRecord::TbDbAbstractViewTableRecord()
    : TbDbSymbolTableRecord(new TbDbAbstractViewTableRecordImp(this))
{
}

TbDbAbstractViewTableRecord::TbDbAbstractViewTableRecord(TbDbAbstractViewTableRecordImp* imp)
    : TbDbSymbolTableRecord(imp != nullptr ? imp : new TbDbAbstractViewTableRecordImp(this))
{
}

TbDbAbstractViewTableRecord::~TbDbAbstractViewTableRecord() = default;

TbDbAbstractViewTableRecordImp* TbDbAbstractViewTableRecord::viewImp() const
{
    return static_cast<TbDbAbstractViewTableRecordImp*>(m_pImp);
}

TbGePoint2d TbDbAbstractViewTableRecord::centerPoint() const
{
    assertReadEnabled();
    return viewImp()->m_centerPoint;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setCenterPoint(const TbGePoint2d& value)
{
    assertWriteEnabled();
    viewImp()->m_centerPoint = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::height() const
{
    assertReadEnabled();
    return viewImp()->m_height;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setHeight(double value)
{
    assertWriteEnabled();
    viewImp()->m_height = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::width() const
{
    assertReadEnabled();
    return viewImp()->m_width;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setWidth(double value)
{
    assertWriteEnabled();
    viewImp()->m_width = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::viewTwist() const
{
    assertReadEnabled();
    return viewImp()->m_viewTwist;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setViewTwist(double value)
{
    assertWriteEnabled();
    viewImp()->m_viewTwist = value;
    return Kcad::eOk;
}

TbGePoint3d TbDbAbstractViewTableRecord::target() const
{
    assertReadEnabled();
    return viewImp()->m_target;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setTarget(const TbGePoint3d& value)
{
    assertWriteEnabled();
    viewImp()->m_target = value;
    return Kcad::eOk;
}

TbGeVector3d TbDbAbstractViewTableRecord::viewDirection() const
{
    assertReadEnabled();
    return viewImp()->m_viewDirection;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setViewDirection(const TbGeVector3d& value)
{
    assertWriteEnabled();
    viewImp()->m_viewDirection = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::lensLength() const
{
    assertReadEnabled();
    return viewImp()->m_lensLength;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setLensLength(double value)
{
    assertWriteEnabled();
    viewImp()->m_lensLength = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::frontClipDistance() const
{
    assertReadEnabled();
    return viewImp()->m_frontClipDistance;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setFrontClipDistance(double value)
{
    assertWriteEnabled();
    viewImp()->m_frontClipDistance = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::backClipDistance() const
{
    assertReadEnabled();
    return viewImp()->m_backClipDistance;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setBackClipDistance(double value)
{
    assertWriteEnabled();
    viewImp()->m_backClipDistance = value;
    return Kcad::eOk;
}

bool TbDbAbstractViewTableRecord::perspectiveEnabled() const
{
    assertReadEnabled();
    return viewImp()->m_perspectiveEnabled;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setPerspectiveEnabled(bool value)
{
    assertWriteEnabled();
    viewImp()->m_perspectiveEnabled = value;
    return Kcad::eOk;
}

bool TbDbAbstractViewTableRecord::frontClipEnabled() const
{
    assertReadEnabled();
    return viewImp()->m_frontClipEnabled;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setFrontClipEnabled(bool value)
{
    assertWriteEnabled();
    viewImp()->m_frontClipEnabled = value;
    return Kcad::eOk;
}

bool TbDbAbstractViewTableRecord::backClipEnabled() const
{
    assertReadEnabled();
    return viewImp()->m_backClipEnabled;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setBackClipEnabled(bool value)
{
    assertWriteEnabled();
    viewImp()->m_backClipEnabled = value;
    return Kcad::eOk;
}

bool TbDbAbstractViewTableRecord::frontClipAtEye() const
{
    assertReadEnabled();
    return viewImp()->m_frontClipAtEye;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setFrontClipAtEye(bool value)
{
    assertWriteEnabled();
    viewImp()->m_frontClipAtEye = value;
    return Kcad::eOk;
}

TbDbAbstractViewTableRecord::RenderMode TbDbAbstractViewTableRecord::renderMode() const
{
    assertReadEnabled();
    return static_cast<TbDbAbstractViewTableRecord::RenderMode>(viewImp()->m_renderMode);
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setRenderMode(TbDbAbstractViewTableRecord::RenderMode value)
{
    assertWriteEnabled();
    viewImp()->m_renderMode = static_cast<int>(value);
    return Kcad::eOk;
}

bool TbDbAbstractViewTableRecord::isDefaultLightingOn() const
{
    assertReadEnabled();
    return viewImp()->m_defaultLightingOn;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setDefaultLightingOn(bool value)
{
    assertWriteEnabled();
    viewImp()->m_defaultLightingOn = value;
    return Kcad::eOk;
}

TbGiViewportTraits::DefaultLightingType TbDbAbstractViewTableRecord::defaultLightingType() const
{
    assertReadEnabled();
    return static_cast<TbGiViewportTraits::DefaultLightingType>(viewImp()->m_defaultLightingType);
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setDefaultLightingType(TbGiViewportTraits::DefaultLightingType value)
{
    assertWriteEnabled();
    viewImp()->m_defaultLightingType = static_cast<int>(value);
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::brightness() const
{
    assertReadEnabled();
    return viewImp()->m_brightness;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setBrightness(double value)
{
    assertWriteEnabled();
    viewImp()->m_brightness = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::contrast() const
{
    assertReadEnabled();
    return viewImp()->m_contrast;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setContrast(double value)
{
    assertWriteEnabled();
    viewImp()->m_contrast = value;
    return Kcad::eOk;
}

TbCmColor TbDbAbstractViewTableRecord::ambientLightColor() const
{
    assertReadEnabled();
    return viewImp()->m_ambientLightColor;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setAmbientLightColor(const TbCmColor& value)
{
    assertWriteEnabled();
    viewImp()->m_ambientLightColor = value;
    return Kcad::eOk;
}

double TbDbAbstractViewTableRecord::elevation() const
{
    assertReadEnabled();
    return viewImp()->m_elevation;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setElevation(double value)
{
    assertWriteEnabled();
    viewImp()->m_elevation = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::getUcs(
    TbGePoint3d& origin, TbGeVector3d& xAxis, TbGeVector3d& yAxis) const
{
    assertReadEnabled();
    origin = viewImp()->m_ucsOrigin;
    xAxis = viewImp()->m_ucsXAxis;
    yAxis = viewImp()->m_ucsYAxis;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::setUcs(
    const TbGePoint3d& origin, const TbGeVector3d& xAxis, const TbGeVector3d& yAxis)
{
    assertWriteEnabled();
    viewImp()->m_ucsOrigin = origin;
    viewImp()->m_ucsXAxis = xAxis;
    viewImp()->m_ucsYAxis = yAxis;
    return Kcad::eOk;
}

void TbDbAbstractViewTableRecord::setIsUpDisplay(bool update)
{
    viewImp()->setIsUpDisplay(update);
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbSymbolTableRecord::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return viewImp()->dwgInFields(filer);
}

Kcad::ErrorStatus TbDbAbstractViewTableRecord::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return viewImp()->dwgOutFields(filer);
}

void TbDbAbstractViewTableRecord::objectClose(const TbDbObject* object)
{
    TbDbDatabase* db = database();
    if (object == this && db != nullptr && db->GetInteriorData()->autoUpdateGraphics())
        viewImp()->UpDisplay();
    else
        viewImp()->setIsUpDisplay(false);
}

void TbDbAbstractViewTableRecord::openedForModify(const TbDbObject* object)
{
    (void)object;
    if (!viewImp()->isHistoryPaused())
        viewImp()->PushData(TbDbAbstractViewTableRecordImp::PrvDisplayDataType(0), true);
}

void TbDbAbstractViewTableRecord::unappended(const TbDbObject* object)
{
    openedForModify(object);
}

TbRxObject* makeTbDbAbstractViewTableRecord()
{
    return new TbDbAbstractViewTableRecord();
}
