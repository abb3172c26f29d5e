/*
 * Draws dragged entities into a private display store and shows that store over the document. A
 * pass starts with readyWorldDraw, which makes the builder and the draw option; worldDrawEntity
 * then draws entities through them, and updateDisplay shows the result if something was drawn. The
 * display handle outlives single passes, while builder and draw option are replaced by each
 * readyWorldDraw. The m_drawn flag links these steps and is reset by each preparation and
 * clearing.
 */
#include "app/engine/KorvelEntityDynmicDraw.h"

#include "app/engine/COcxDoc.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/TbDbDatabase.h"
#include "database/curves/TbDbPolyline.h"
#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbRotatedDimension.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "display/KvViewBase.h"
#include "display/gi/EntityWorldDrawOption.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/graphunit/GraphUnitOptForSearchSpace.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "geometry/facade/TbGePoint2d.h"

#include <memory>

namespace {

// The regeneration type of drag drawing.
constexpr int kDragRegeneration = 11;

} // namespace

KorvelEntityDynmicDraw::KorvelEntityDynmicDraw(COcxDoc* document)
    : m_document(document)
{
}

KorvelEntityDynmicDraw::~KorvelEntityDynmicDraw()
{
    // The builder goes before the display it builds into.
    dropDrawing();
    KvDisplay::Release(m_displayHandle);
}

void KorvelEntityDynmicDraw::dropDrawing()
{
    // The draw option was built on the builder, so it goes first. Nulling both pointers makes
    // repeated calls harmless.
    delete m_drawOption;
    m_drawOption = nullptr;
    delete m_builder;
    m_builder = nullptr;
}

void KorvelEntityDynmicDraw::clearData()
{
    dropDrawing();
    KvDisplay::Release(m_displayHandle);
    // A null handle makes the next readyWorldDraw create a new display and copy the document's
    // view again.
    m_displayHandle = nullptr;
    m_drawn = false;
}

void KorvelEntityDynmicDraw::onCommandStart()
{
    clearData();
}

void KorvelEntityDynmicDraw::clearDisplay()
{
    if (m_displayHandle != nullptr)
        KvDisplay::ReSetSpaceData(m_displayHandle);
    // The builder must not link the next unit behind one the store has just freed.
    if (m_drawOption != nullptr)
        m_drawOption->InitTempWordDraw();
    m_drawn = false;
}

void KorvelEntityDynmicDraw::readyWorldDraw(long tag, double x, double y)
{
    // The view is copied only when the handle is made, so a later change of the document's view is
    // not picked up until clearData has run.
    if (m_displayHandle == nullptr) {
        m_displayHandle = KvDisplay::InitDisplay(m_document->View(), KvDisplay::kAuxiliarySpace);
        KvViewData* own = KvDisplay::GetViewData(m_document->DisplayHandle());
        if (own != nullptr)
            own->copyTo(KvDisplay::GetViewData(m_displayHandle));
    }
    dropDrawing();
    m_builder = new GraphUnitOptForSearchSpace(m_displayHandle, -1);
    KvViewBase* view = m_document->View();
    m_drawOption = new EntityWorldDrawOption(m_builder, m_document->DataBase(), false, TbDbObjectId::kNull,
        TbDbObjectId::kNull, 1.0, false, view != nullptr ? view->textureManager() : nullptr,
        TbGiRegenType(kDragRegeneration), tag);
    m_drawOption->InitTempWordDraw();
    // A document built in 3D orders its units in depth as such; otherwise they follow the draw order.
    m_drawOption->GetEntityTraitsImp()->setDrawOrderPoroc(m_document->Is3D() ? 2 : 1);
    m_drawn = false;
    m_drawOption->GetWorldDraw()->setCurrentPostion(x, y);
}

void KorvelEntityDynmicDraw::worldDrawEntity(TbDbEntity* entity, bool applyCurrentProperties, int gripIndex)
{
    if (m_drawOption == nullptr || entity == nullptr)
        return;
    TbDbDatabase* db = m_document->DataBase();
    if (db != nullptr) {
        // These setters change the passed entity itself, so the caller must hand over a temporary
        // one and not an entity whose properties are to be kept.
        if (entity->textStyle().isNull() || applyCurrentProperties)
            entity->setTextStyle(db->textstyle());
        if (applyCurrentProperties)
            entity->applyDatabaseCurrentyProperties(db);
    }
    // Both counters stay in scope to the end of the method, so the flag read below still belongs
    // to this entity's drawing.
    KvArxTmpGraphUnitCount dragBudget;
    KvTmpGraphUnitCount unitBudget;
    m_drawOption->GetEntityTraitsImp()->setupForEntity(entity, TbDbObjectId::kNull);
    {
        // The drag status holds only while the entity itself is drawn and ends before the outline.
        // For anything but a supported dimension grip the pointer is null and no status is set.
        std::unique_ptr<CSetDimDragStatus> status(ProcDimEntityDragStatus(entity, gripIndex));
        m_drawOption->TempWorldDraw(entity);
    }
    TbDbExtents box;
    // The extents are computed only when the flag reads false, and a failure to get them just
    // leaves out the outline.
    if (!KvArxTmpGraphUnitCount::IsBlockReferenceForDragDisplayEntityNum()
        && entity->getGeomExtents(box, true) == Kcad::eOk) {
        const TbGePoint3d& min = box.minPoint();
        const TbGePoint3d& max = box.maxPoint();
        TbDbPolyline outline;
        // The rectangle lies in the XY plane and drops z: extents from (0, 0) to (10, 5) give (0,
        // 0), (0, 5), (10, 5) and (10, 0), and closing adds the last edge. A bulge of 0 keeps the
        // edges straight.
        outline.addVertexAt(TbGePoint2d(min.x, min.y), 0.0, -1.0, -1.0);
        outline.addVertexAt(TbGePoint2d(min.x, max.y), 0.0, -1.0, -1.0);
        outline.addVertexAt(TbGePoint2d(max.x, max.y), 0.0, -1.0, -1.0);
        outline.addVertexAt(TbGePoint2d(max.x, min.y), 0.0, -1.0, -1.0);
        outline.setClosed(true);
        m_drawOption->TempWorldDraw(&outline);
    }
    m_drawn = true;
}

void KorvelEntityDynmicDraw::updateDisplay()
{
    // A set flag implies a display handle, since drawing needs the draw option that readyWorldDraw
    // makes after the handle.
    if (m_drawn)
        KvDisplay::UpdateDynmicDrawDisplay(m_document, m_displayHandle);
}

CSetDimDragStatus* KorvelEntityDynmicDraw::ProcDimEntityDragStatus(TbDbEntity* entity, int gripIndex)
{
    if (entity == nullptr || gripIndex < 0 || gripIndex > 3)
        return nullptr;
    // Exact class comparisons admit just three dimension classes, which is what makes the cast to
    // TbDbDimension below valid.
    const bool angular = entity->isA() == TbDb2LineAngularDimension::desc();
    if (!angular && entity->isA() != TbDbRotatedDimension::desc() && entity->isA() != TbDbAlignedDimension::desc())
        return nullptr;
    const bool atDefault = static_cast<TbDbDimension*>(entity)->isUsingDefaultTextPosition();
    // Grip 1 moves the text (or the arc of an angular dimension); grip 0 the dimension line.
    int status = 2;
    if (atDefault && gripIndex == 0)
        status = 4;
    else if (atDefault && gripIndex == 1)
        status = 5;
    // An angular dimension with default text position gives (5, 1) for grip 1; a rotated one whose
    // text was moved gives (2, 0) for any grip from 0 to 3.
    const int second = gripIndex == 1 && angular ? 1 : 0;
    // The caller owns the object and ends the drag status by deleting it.
    return new CSetDimDragStatus(status, second);
}
