#include "display/KvLayoutViewport.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/KvUndo.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbAbstractViewTableRecord.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLayoutBackground.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Opens id for read or write as an object of cls; null when it does not open or is of another
// class (closed again then).
TbDbObject* openAs(TbDbObjectId id, const TbRxClass* cls, TbDb::OpenMode mode)
{
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenObjectOfClass(object, id, cls, mode) != Kcad::eOk)
        return nullptr;
    return object;
}

} // namespace

KvLayoutViewport::KvLayoutViewport(TbDbLayoutImp* layout, TbDbObjectId viewRecordId, KvDocArx* document,
    TbDbObjectId layoutBackgroundId, TbDbObjectId dwgBackgroundId)
    : m_activeViewRecordId(viewRecordId)
    , m_document(document)
    , m_layout(layout)
    , m_layoutBackgroundId(layoutBackgroundId)
    , m_dwgBackgroundId(dwgBackgroundId)
{
}

KvLayoutViewport::~KvLayoutViewport()
{
    // The document is asked of the layout's database now: a document that let go of the database
    // (or is gone) keeps the handle in its own table, which releases it.
    TbDbDatabase* db = m_layout != nullptr ? m_layout->database() : nullptr;
    TbApDocument* document = db != nullptr ? db->GetDocument() : nullptr;
    if (m_displayHandle != nullptr && document != nullptr && document->Doc() != nullptr)
        document->Doc()->DisplayTable()->RemoveRcord(m_displayHandle);
    m_displayHandle = nullptr;
}

TbDbObjectId KvLayoutViewport::GeLayoutId() const
{
    return m_layout != nullptr ? m_layout->GeLayoutId() : TbDbObjectId::kNull;
}

TbDbObjectId KvLayoutViewport::getBlockTableRecordId() const
{
    return m_layout != nullptr ? m_layout->getBlockTableRecordId() : TbDbObjectId::kNull;
}

void KvLayoutViewport::CreateDisplayHandle()
{
    if (m_displayHandle != nullptr || m_layout == nullptr)
        return;
    if (m_document == nullptr) {
        if (TbDbObject* record = openAs(m_activeViewRecordId, TbDbAbstractViewTableRecord::desc(), TbDb::kForRead)) {
            TbDbDatabase* db = record->database();
            if (db != nullptr && db->GetDocument() != nullptr)
                m_document = db->GetDocument()->Doc();
            record->close();
        }
        if (m_document == nullptr)
            return;
    }
    m_displayHandle = m_document->DisplayTable()->CreateRecord(
        m_document->View(), m_layout->IsModelSpace() ? KvDisplay::kModelSpace : KvDisplay::kPaperSpace);
    if (m_displayHandle == nullptr || !m_layout->getBlockTableRecordId().isValid())
        return;

    CForbiddenEntityModifyEvent noEntityEvents;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool requestDisplay = false;
    if (fitBounds(minX, minY, maxX, maxY, requestDisplay))
        updateViewRecord(minX, minY, maxX, maxY, requestDisplay);
}

bool KvLayoutViewport::fitBounds(double& minX, double& minY, double& maxX, double& maxY, bool& requestDisplay) const
{
    TbDbLayout* setup = m_layout->GetOwner();
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    setup->getPlotPaperSize(paperWidth, paperHeight);
    double minZ = 0.0;
    double maxZ = 0.0;
    const bool found = Kv::GetTbDbDatabaseBound(
        m_layout->database(), minX, minY, minZ, maxX, maxY, maxZ, m_layout->getBlockTableRecordId());
    const bool model = m_layout->IsModelSpace();
    requestDisplay = paperWidth >= 10.0 && paperHeight >= 10.0;

    if (!found)
        return !model && sheetExtents(minX, minY, maxX, maxY);
    if (model)
        return true;

    auto* sheet = static_cast<TbDbLayoutBackground*>(
        openAs(m_layoutBackgroundId, TbDbLayoutBackground::desc(), TbDb::kForWrite));
    if (sheet == nullptr)
        return true;
    if (!requestDisplay) {
        // No usable paper: the default sheet is fitted around the content.
        sheet->ReCalcSize(minX, minY, maxX, maxY);
    } else {
        // The sheet placed by the page setup.
        double left = 0.0;
        double bottom = 0.0;
        double right = 0.0;
        double top = 0.0;
        double originX = 0.0;
        double originY = 0.0;
        double numerator = 0.0;
        double denominator = 1.0;
        double standard = 1.0;
        setup->getPlotPaperMargins(left, bottom, right, top);
        setup->getPlotOrigin(originX, originY);
        setup->getCustomPrintScale(numerator, denominator);
        setup->getStdScale(standard);
        if (setup->plotPaperUnits() == TbDbPlotSettings::kInches)
            denominator *= 0.03937007874015748;
        switch (setup->plotRotation()) {
        case 1:
            std::swap(paperWidth, paperHeight);
            std::tie(left, bottom, right, top) = std::make_tuple(top, left, bottom, right);
            break;
        case 2:
            std::tie(left, bottom, right, top) = std::make_tuple(right, top, left, bottom);
            break;
        case 3:
            std::swap(paperWidth, paperHeight);
            std::tie(left, bottom, right, top) = std::make_tuple(bottom, right, top, left);
            break;
        default:
            break;
        }
        double scale = setup->useStandardScale() ? standard : denominator;
        if (scale < 1e-6)
            scale = 1.0;
        const TbGeMatrix3d place = TbGeMatrix3d::translation(TbGeVector3d(-originX * scale, -originY * scale, 0.0))
            * TbGeMatrix3d::scaling(scale) * TbGeMatrix3d::translation(TbGeVector3d(-left, -bottom, 0.0));
        TbDbExtents paper(TbGePoint3d(0.0, 0.0, 0.0).transformBy(place),
            TbGePoint3d(paperWidth, paperHeight, 0.0).transformBy(place));
        TbDbExtents printable(TbGePoint3d(left, bottom, 0.0).transformBy(place),
            TbGePoint3d(paperWidth - right, paperHeight - top, 0.0).transformBy(place));
        const TbGePoint3d& p0 = paper.minPoint();
        const TbGePoint3d& p1 = paper.maxPoint();
        const TbGePoint3d& q0 = printable.minPoint();
        const TbGePoint3d& q1 = printable.maxPoint();
        sheet->SetValue(p0, p1.x - p0.x, p1.y - p0.y, q0.x - p0.x, p1.x - q1.x, p1.y - q1.y, q0.y - p0.y);
    }
    TbDbExtents box;
    if (sheet->getGeomExtents(box, true) == Kcad::eOk) {
        minX = std::min(minX, box.minPoint().x);
        minY = std::min(minY, box.minPoint().y);
        maxX = std::max(maxX, box.maxPoint().x);
        maxY = std::max(maxY, box.maxPoint().y);
    }
    sheet->close();
    return true;
}

bool KvLayoutViewport::sheetExtents(double& minX, double& minY, double& maxX, double& maxY) const
{
    TbDbObject* sheet = openAs(m_layoutBackgroundId, TbDbLayoutBackground::desc(), TbDb::kForRead);
    if (sheet == nullptr)
        return false;
    TbDbExtents box;
    const bool has = static_cast<TbDbLayoutBackground*>(sheet)->getGeomExtents(box, true) == Kcad::eOk;
    sheet->close();
    if (!has)
        return false;
    minX = box.minPoint().x;
    minY = box.minPoint().y;
    maxX = box.maxPoint().x;
    maxY = box.maxPoint().y;
    return true;
}

void KvLayoutViewport::updateViewRecord(double minX, double minY, double maxX, double maxY, bool requestDisplay) const
{
    TbDbDatabase* db = m_layout->database();
    if (db == nullptr)
        return;
    CNoRecordUndoManager noUndo(db->undoController(), false);
    CTempDisableTbDbAbstractViewTableRecordCloseEvent noCloseEvents;
    auto* record = static_cast<TbDbViewportTableRecord*>(
        openAs(m_activeViewRecordId, TbDbViewportTableRecord::desc(), TbDb::kForWrite));
    if (record == nullptr)
        return;
    record->setWidth(std::fabs(maxX - minX));
    record->setHeight(std::fabs(maxY - minY));
    record->setCenterPoint(TbGePoint2d(minX + (maxX - minX) * 0.5, minY + (maxY - minY) * 0.5));
    if (requestDisplay)
        record->setIsUpDisplay(true);
    record->close();
}
