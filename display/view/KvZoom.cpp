#include "display/view/KvZoom.h"

#include "database/core/ArxScopeGuards.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbAbstractViewTableRecordImp.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvDocArx.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvBase.h"
#include "foundation/KvKernel.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGePoint2d.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double kFlatExtent = 1e-4;

KvDocArx* engineDocument(TbApDocument* doc)
{
    return doc != nullptr ? doc->Doc() : dynamic_cast<KvDocArx*>(Kv::ActiveDoc());
}

TbDbDatabase* documentDatabase(TbApDocument* doc, KvDocArx* document)
{
    if (doc != nullptr)
        return doc->database();
    return document != nullptr ? document->DataBase() : nullptr;
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The view data of the current display handle of the document's engine document, when the
// document has a database; null otherwise.
KvViewData* currentViewData(TbApDocument* doc)
{
    KvDocArx* document = engineDocument(doc);
    if (document == nullptr || documentDatabase(doc, document) == nullptr)
        return nullptr;
    return KvDisplay::GetViewData(document->DisplayHandle());
}

// The document point shown at a pixel of the view.
TbGePoint3d docPointAtPixel(const KvViewData* view, double x, double y)
{
    TbGePoint3d point = view->VToS(TbGePoint3d(x, y, 0.0));
    point.transformBy(view->m_matSmallToDoc);
    return point;
}

} // namespace

bool Kv::ZoomWImp(double x1, double y1, double x2, double y2, void* handle, bool& needRegen, bool margin, bool regenNow)
{
    CForbiddenEntityModifyEvent noModifyEvents;
    needRegen = false;
    // The record keeps the window it is given and is saved with the drawing: a window that is not
    // finite or has no size is refused before the record is opened.
    if (!allFinite({ x1, y1, x2, y2 }))
        return false;
    KvViewBase* view = KvDisplay::TraitsView(handle);
    if (view == nullptr)
        return false;
    auto* document = dynamic_cast<KvDocArx*>(view->document());
    TbDbDatabase* db = document != nullptr ? document->DataBase() : nullptr;
    if (db == nullptr)
        return false;

    const TbGePoint2d centre(x1 + (x2 - x1) * 0.5, y1 + (y2 - y1) * 0.5);
    double width = std::fabs(x2 - x1);
    double height = std::fabs(y2 - y1);
    KvViewData* current = KvDisplay::GetViewData(document->DisplayHandle());
    const double twist = current != nullptr ? current->m_dViewTwist : 0.0;
    KvT::CalcRotationRect(
        x1, y1, x2, y2, -twist, &width, &height, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!allFinite({ width, height, centre.x, centre.y }) || (width == 0.0 && height == 0.0))
        return false;

    if (margin && current != nullptr && !KvT::IsZero(width, KvBase::kDblEpsilon)
        && !KvT::IsZero(height, KvBase::kDblEpsilon)) {
        // Only the side that limits the fit grows, by a tenth at most two pixels of the view as it
        // stands before this zoom.
        const double twoPixels = 2.0 * current->m_dPixelSize;
        if (current->GetVxlong() / width <= current->GetVylong() / height)
            width += std::min(width * 0.1, twoPixels);
        else
            height += std::min(height * 0.1, twoPixels);
    }

    TbDbObjectPointerBase<TbDbViewportTableRecord> record(db->getCurrentViewportId(), TbDb::kForWrite);
    if (record.openStatus() != Kcad::eOk)
        return false;
    TbDbViewportTableRecord* viewport = record.object();
    TbDbAbstractViewTableRecordImp* imp = viewport->viewImp();
    viewport->setWidth(width);
    viewport->setHeight(height);
    if (!regenNow) {
        imp->setRegenOnUpDisplay(false);
        imp->setNeedRegen(false);
    }
    viewport->setCenterPoint(centre);
    imp->setIsUpDisplay(true);
    // Closing runs the display update, which zooms the view data to the record's window.
    record.close();
    if (!regenNow) {
        imp->setRegenOnUpDisplay(true);
        needRegen = imp->isNeedRegen();
    }
    return true;
}

bool Kv::ZoomWImp(double x1, double y1, double z1, double x2, double y2, double z2, void* handle, bool& needRegen,
    bool margin, bool regenNow)
{
    (void)z1;
    (void)z2;
    return ZoomWImp(x1, y1, x2, y2, handle, needRegen, margin, regenNow);
}

bool Kv::ZoomW(
    double x1, double y1, double z1, double x2, double y2, double z2, TbApDocument* doc, bool* needRegen, bool regenNow)
{
    (void)z1;
    (void)z2;
    KvDocArx* document = engineDocument(doc);
    if (document == nullptr || document->View() == nullptr)
        return false;
    bool flag = false;
    const bool zoomed = ZoomWImp(x1, y1, x2, y2, document->DisplayHandle(), flag, false, regenNow);
    if (needRegen != nullptr)
        *needRegen = flag;
    return zoomed;
}

bool Kv::ZoomE(void* handle, TbDbObjectId space, bool& needRegen, TbDbDatabase* db, bool margin, bool regenNow)
{
    needRegen = false;
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double maxZ = 0.0;
    if (!GetTbDbDatabaseBound(db, minX, minY, minZ, maxX, maxY, maxZ, space))
        return false;
    // A flat or single-point drawing still gives a usable window.
    if (KvT::IsZero(maxX - minX, kFlatExtent)) {
        minX -= kFlatExtent;
        maxX += kFlatExtent;
    }
    if (KvT::IsZero(maxY - minY, kFlatExtent)) {
        minY -= kFlatExtent;
        maxY += kFlatExtent;
    }
    return ZoomWImp(minX, minY, maxX, maxY, handle, needRegen, margin, regenNow);
}

bool Kv::ZoomE(TbApDocument* doc, bool& needRegen, bool margin, bool regenNow)
{
    needRegen = false;
    KvDocArx* document = engineDocument(doc);
    TbDbDatabase* db = documentDatabase(doc, document);
    if (document == nullptr || db == nullptr)
        return false;
    return ZoomE(document->DisplayHandle(), db->currentSpaceId(), needRegen, db, margin, regenNow);
}

bool Kv::ZoomE(TbApDocument* doc, bool margin, bool regenNow)
{
    bool needRegen = false;
    return ZoomE(doc, needRegen, margin, regenNow);
}

bool Kv::ZoomScale(double scale, TbApDocument* doc, bool* needRegen, bool regenNow)
{
    if (!std::isfinite(scale) || scale < 1e-5)
        return false;
    const KvViewData* view = currentViewData(doc);
    if (view == nullptr)
        return false;
    const TbGePoint3d centre = docPointAtPixel(view, view->GetVxlong() * 0.5, view->GetVylong() * 0.5);
    const double halfWidth = view->GetVxlong() * view->m_dPixelSize * scale * 0.5;
    const double halfHeight = view->GetVylong() * view->m_dPixelSize * scale * 0.5;
    ZoomW(centre.x - halfWidth, centre.y - halfHeight, 0.0, centre.x + halfWidth, centre.y + halfHeight, 0.0, doc,
        needRegen, regenNow);
    return true;
}

bool Kv::ZoomCenter(double x, double y, TbApDocument* doc)
{
    if (!allFinite({ x, y }))
        return false;
    const KvViewData* view = currentViewData(doc);
    if (view == nullptr)
        return false;
    const double halfWidth = view->GetVxlong() * view->m_dPixelSize * 0.5;
    const double halfHeight = view->GetVylong() * view->m_dPixelSize * 0.5;
    bool needRegen = false;
    ZoomWImp(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, engineDocument(doc)->DisplayHandle(),
        needRegen, false, true);
    return true;
}

bool Kv::ZoomOffset(double dx, double dy, TbApDocument* doc)
{
    if (!allFinite({ dx, dy }))
        return false;
    const KvViewData* view = currentViewData(doc);
    if (view == nullptr)
        return false;
    const TbGePoint3d centre = docPointAtPixel(view, view->GetVxlong() * 0.5 + dx, view->GetVylong() * 0.5 + dy);
    return ZoomCenter(centre.x, centre.y, doc);
}
