#include "database/tables/TbDbAbstractViewTableRecordImp.h"

#include "database/core/IKvDisplay.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/tables/KvLayoutViewportComponent.h"
#include "database/tables/TbDbAbstractViewTableRecord.h"
#include "foundation/KvBase.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix2d.h"

TbDbAbstractViewTableRecordImp::TbDbAbstractViewTableRecordImp(TbDbAbstractViewTableRecord* record)
    : TbDbSymbolTableRecordImp(record)
{
    m_ambientLightColor.setColorIndex(1);
    m_ambientLightColor.alpha = 255;
}

TbDbAbstractViewTableRecordImp::~TbDbAbstractViewTableRecordImp() = default;

void* TbDbAbstractViewTableRecordImp::GetDisplayHandle() const
{
    return m_layoutViewport != nullptr ? m_layoutViewport->DisplayHandle() : nullptr;
}

KvDocArx* TbDbAbstractViewTableRecordImp::GetArxDoc() const
{
    TbDbDatabase* db = database();
    if (db == nullptr || db->GetDocument() == nullptr)
        return nullptr;
    return db->GetDocument()->Doc();
}

Kcad::ErrorStatus TbDbAbstractViewTableRecordImp::UpDisplay()
{
    m_needRegen = false;
    if (m_checkCurrentViewport) {
        TbDbDatabase* db = database();
        if (db == nullptr || db->getCurrentViewportId() != objectId()) {
            m_upDisplay = false;
            return Kcad::eNotApplicable;
        }
    }
    if (!m_upDisplay)
        return Kcad::eNotApplicable;
    m_upDisplay = false;
    KvDocArx* document = GetArxDoc();
    void* handle = GetDisplayHandle();
    IKvDisplay& display = IKvDisplay::Instance();
    double pixelSize = 0.0;
    if (document == nullptr || m_layoutViewport == nullptr || !display.GetPixelSize(handle, pixelSize))
        return Kcad::eNotApplicable;

    TbGePoint2d corner1(m_centerPoint.x - m_width / 2.0, m_centerPoint.y - m_height / 2.0);
    TbGePoint2d corner2(m_centerPoint.x + m_width / 2.0, m_centerPoint.y + m_height / 2.0);
    if (!KvT::IsZero(m_viewTwist, KvBase::kDblEpsilon)) {
        const TbGeMatrix2d twist = TbGeMatrix2d::rotation(m_viewTwist, m_centerPoint);
        corner1.transformBy(twist);
        corner2.transformBy(twist);
    }
    bool needRegen = false;
    display.ZoomW(handle, TbGePoint3d(corner1.x, corner1.y, 0.0), TbGePoint3d(corner2.x, corner2.y, 0.0), needRegen);
    m_needRegen = needRegen;

    // The record takes the view the display really shows.
    double width = 0.0;
    double height = 0.0;
    display.GetViewPixels(handle, width, height);
    TbGePoint3d centre;
    display.ViewToDocument(handle, width / 2.0, height / 2.0, centre);
    m_centerPoint = TbGePoint2d(centre.x, centre.y);
    display.GetPixelSize(handle, pixelSize);
    m_width = pixelSize * width;
    m_height = pixelSize * height;
    display.GetViewTwist(handle, m_viewTwist);

    if (m_needRegen && m_regenOnUpDisplay) {
        display.Regen(database()->GetDocument(), -1.0, m_layoutViewport->GeLayoutId(), true);
        m_needRegen = false;
    }
    return Kcad::eOk;
}

void TbDbAbstractViewTableRecordImp::trimHistory()
{
    while (m_history.size() > kMaxPrvDisplayDataNum)
        m_history.pop_front();
}

void TbDbAbstractViewTableRecordImp::pushCurrent(PrvDisplayDataType kind)
{
    m_history.push_back({ m_centerPoint.x, m_centerPoint.y, m_height, m_width, m_viewTwist, kind });
}

int TbDbAbstractViewTableRecordImp::PushData(PrvDisplayDataType kind, bool force)
{
    if (!m_historyEnabled)
        return 0;
    trimHistory();
    if (!force && !m_history.empty() && m_history.back().kind == kind)
        return 0;
    pushCurrent(kind);
    return 1;
}

int TbDbAbstractViewTableRecordImp::BeginSavePrvData(PrvDisplayDataType kind, bool force)
{
    if (!m_historyEnabled || m_historyPaused)
        return 0;
    trimHistory();
    m_historyPaused = true;
    if (!force && !m_history.empty() && m_history.back().kind == kind)
        return 0;
    pushCurrent(kind);
    return 1;
}

int TbDbAbstractViewTableRecordImp::PopData(TbGePoint2d& centre, double& width, double& height, double& twist)
{
    if (m_history.empty())
        return 0;
    const stuPrvDisplayData saved = m_history.back();
    m_history.pop_back();
    centre = TbGePoint2d(saved.centerX, saved.centerY);
    width = saved.width;
    height = saved.height;
    twist = saved.viewTwist;
    return 1;
}

TbDbAbstractViewTableRecordImp* TbDbAbstractViewTableRecordImp::viewRecordOf(TbDbObjectId id)
{
    TbDbObject* object = KvIdList::IdToObject(id);
    if (object == nullptr || !object->isKindOf(TbDbAbstractViewTableRecord::desc()))
        return nullptr;
    return static_cast<TbDbAbstractViewTableRecord*>(object)->viewImp();
}

void TbDbAbstractViewTableRecordImp::SetData(
    TbDbObjectId id, double width, double height, TbGePoint2d& centre, double* twist)
{
    TbDbAbstractViewTableRecordImp* record = viewRecordOf(id);
    if (record == nullptr)
        return;
    record->m_width = width;
    record->m_height = height;
    record->m_centerPoint = centre;
    if (twist != nullptr)
        record->m_viewTwist = *twist;
}

void TbDbAbstractViewTableRecordImp::PrvView(TbDbObjectId id)
{
    TbDbAbstractViewTableRecordImp* record = viewRecordOf(id);
    if (record == nullptr || record->m_history.empty())
        return;
    const stuPrvDisplayData saved = record->m_history.back();
    record->m_history.pop_back();
    record->m_historyPaused = true;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, false) == Kcad::eOk) {
        auto* view = static_cast<TbDbAbstractViewTableRecord*>(object);
        view->setCenterPoint(TbGePoint2d(saved.centerX, saved.centerY));
        view->setWidth(saved.width);
        view->setHeight(saved.height);
        view->setViewTwist(saved.viewTwist);
        view->close();
    }
    record->m_historyPaused = false;
}

void TbDbAbstractViewTableRecordImp::RecordPrvViweData(TbDbObjectId id, bool enabled)
{
    if (TbDbAbstractViewTableRecordImp* record = viewRecordOf(id))
        record->m_historyEnabled = enabled;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecordImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    filer->writeReal(m_width);
    filer->writeReal(m_height);
    filer->writePoint2d(m_centerPoint);
    filer->writeReal(m_viewTwist);
    filer->writePoint3d(m_target);
    filer->writeVector3d(m_viewDirection);
    filer->writeReal(m_lensLength);
    filer->writeReal(m_frontClipDistance);
    filer->writeReal(m_backClipDistance);
    filer->writeBool(m_perspectiveEnabled);
    filer->writeBool(m_frontClipEnabled);
    filer->writeBool(m_backClipEnabled);
    filer->writeBool(m_frontClipAtEye);
    filer->writeInt(m_renderMode);
    filer->writeBool(m_defaultLightingOn);
    filer->writeInt(m_defaultLightingType);
    filer->writeReal(m_brightness);
    filer->writeReal(m_contrast);
    filer->writeColor(m_ambientLightColor);
    filer->writePoint3d(m_ucsOrigin);
    filer->writeVector3d(m_ucsXAxis);
    filer->writeVector3d(m_ucsYAxis);
    filer->writeReal(m_elevation);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbAbstractViewTableRecordImp::dwgInFields(TbDbDwgFiler* filer)
{
    filer->readReal(&m_width);
    filer->readReal(&m_height);
    filer->readPoint2d(&m_centerPoint);
    filer->readReal(&m_viewTwist);
    filer->readPoint3d(&m_target);
    filer->readVector3d(&m_viewDirection);
    filer->readReal(&m_lensLength);
    filer->readReal(&m_frontClipDistance);
    filer->readReal(&m_backClipDistance);
    for (bool* flag : { &m_perspectiveEnabled, &m_frontClipEnabled, &m_backClipEnabled, &m_frontClipAtEye }) {
        *flag = false;
        filer->readBool(flag);
    }
    m_renderMode = 0;
    filer->readInt(&m_renderMode);
    m_defaultLightingOn = false;
    filer->readBool(&m_defaultLightingOn);
    m_defaultLightingType = 0;
    filer->readInt(&m_defaultLightingType);
    filer->readReal(&m_brightness);
    filer->readReal(&m_contrast);
    filer->readColor(m_ambientLightColor);
    filer->readPoint3d(&m_ucsOrigin);
    filer->readVector3d(&m_ucsXAxis);
    filer->readVector3d(&m_ucsYAxis);
    filer->readReal(&m_elevation);
    return Kcad::eOk;
}
