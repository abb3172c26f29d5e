// Drawing of a paper-space viewport: the model entities behind its rectangle, mapped to the sheet.

#include "database/tables/TbDbViewport.h"

#include "database/core/IKvDisplay.h"
#include "database/core/KvIdListDirectReadObject.h"
#include "database/core/KvTbut.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "database/tables/KvLayoutViewportComponent.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvBase.h"
#include "geometry/facade/KvTDrawing.h"

#include <cmath>
#include <memory>
#include <unordered_set>

namespace {

struct IdHash {
    size_t operator()(const TbDbObjectId& id) const { return std::hash<long long>()(id.asOldId()); }
};

// The layers the viewport freezes: the names of the 1003 items of its "ACAD" extended data that
// name layers of the drawing.
std::unordered_set<TbDbObjectId, IdHash> frozenHere(const TbDbViewport& viewport)
{
    std::unordered_set<TbDbObjectId, IdHash> layers;
    resbuf* chain = viewport.xData("ACAD");
    for (const resbuf* item = chain; item != nullptr; item = item->next) {
        if (item->restype != 1003 || item->value.rstring == nullptr)
            continue;
        TbDbSymbolTablePointer<TbDbLayerTable> table(viewport.database(), TbDb::kForRead);
        TbDbObjectId id;
        if (table.openStatus() == Kcad::eOk && table->getAt(item->value.rstring, id, false) == Kcad::eOk
            && id.isValid())
            layers.insert(id);
    }
    Kv::tbutRelRb(chain);
    return layers;
}

} // namespace

void* TbDbViewportImp::modelDisplayHandleToDraw() const
{
    if (std::fabs(m_width) < KvBase::kDblEpsilon || std::fabs(m_height) < KvBase::kDblEpsilon
        || std::fabs(m_viewHeight) < KvBase::kDblEpsilon || !m_isValid)
        return nullptr;
    TbDbDatabase* db = database();
    if (db == nullptr || ownerId() == db->modelSpace())
        return nullptr;
    TbApDocument* document = db->GetDocument();
    KvDocArx* engineDocument = document != nullptr ? document->Doc() : nullptr;
    IKvDisplay& display = IKvDisplay::Instance();
    KvLayoutViewportComponent* model = display.GetModelSpaceViewprotComponent(engineDocument);
    if (model == nullptr || model->DisplayHandle() == nullptr
        || model->DisplayHandle() == display.DisplayHandle(engineDocument))
        return nullptr;
    return model->DisplayHandle();
}

void TbDbViewportImp::rectangle(TbGePoint3d& min, TbGePoint3d& max) const
{
    min.set(m_centerPoint.x - m_width / 2, m_centerPoint.y - m_height / 2, 0.0);
    max.set(m_centerPoint.x + m_width / 2, m_centerPoint.y + m_height / 2, 0.0);
}

std::vector<TbDbObjectId> TbDbViewportImp::modelEntitiesBehind(void* modelHandle, const TbGeMatrix3d& modelToPaper) const
{
    if (!m_on)
        return {};
    TbGePoint3d min;
    TbGePoint3d max;
    rectangle(min, max);
    const TbGeMatrix3d paperToModel = modelToPaper.inverse();
    TbGePoint3d corners[4] = { min, max, TbGePoint3d(min.x, max.y, 0.0), TbGePoint3d(max.x, min.y, 0.0) };
    for (TbGePoint3d& corner : corners)
        corner.transformBy(paperToModel);
    TbGePoint3d low;
    TbGePoint3d high;
    KvT::GetOrthoBound(corners[0], corners[1], corners[2], corners[3], low, high);
    return IKvDisplay::Instance().GetFastSelectData(low.x, low.y, high.x, high.y, modelHandle);
}

bool TbDbViewportImp::prepareInstanceDrawingData(
    TbGeMatrix3d& modelToPaper, std::vector<TbDbObjectId>& blockReferences, std::vector<TbGePoint2d>& corners) const
{
    void* modelHandle = modelDisplayHandleToDraw();
    if (modelHandle == nullptr)
        return true;
    const TbGeMatrix3d matrix = GetModelToPaperMatrix();
    for (const TbDbObjectId& id : modelEntitiesBehind(modelHandle, matrix)) {
        KvIdListDirectReadObject reader(id);
        const TbDbObject* object = reader.GetObject();
        if (object != nullptr && object->isA() == TbDbBlockReference::desc())
            blockReferences.push_back(id);
    }
    TbGePoint3d min;
    TbGePoint3d max;
    rectangle(min, max);
    corners.emplace_back(min.x, min.y);
    corners.emplace_back(min.x, max.y);
    corners.emplace_back(max.x, max.y);
    corners.emplace_back(max.x, min.y);
    modelToPaper = matrix;
    return true;
}

bool TbDbViewport::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    TbGiWorldGeometry* own = draw != nullptr && draw->buildsGraphUnits() ? draw->geometry() : nullptr;
    if (own == nullptr || !own->buildsGraphUnits())
        return true;
    const TbDbViewportImp* imp = viewportImp();
    void* modelHandle = imp->modelDisplayHandleToDraw();
    if (modelHandle == nullptr)
        return true;
    const TbGeMatrix3d modelToPaper = imp->GetModelToPaperMatrix();
    TbGePoint3d min;
    TbGePoint3d max;
    imp->rectangle(min, max);
    const std::vector<TbDbObjectId> ids = imp->modelEntitiesBehind(modelHandle, modelToPaper);
    const std::unordered_set<TbDbObjectId, IdHash> frozen = frozenHere(*this);

    const std::unique_ptr<TbGiScope> onSheet = draw->pushEcs(modelToPaper, true, imp->m_height / imp->m_viewHeight);
    TbGiSubEntityTraits* traits = draw->subEntityTraits();
    if (traits != nullptr && !traits->buildsGraphUnits())
        traits = nullptr;
    TbArray<TbGePoint2d> boundary;
    for (const TbGePoint2d& corner : { TbGePoint2d(min.x, min.y), TbGePoint2d(min.x, max.y), TbGePoint2d(max.x, max.y),
             TbGePoint2d(max.x, min.y), TbGePoint2d(min.x, min.y), TbGePoint2d(min.x, min.y),
             TbGePoint2d(max.x, max.y) })
        boundary.append(corner);
    // Without a clip-point set (a builder that adds to no store) the entities draw unclipped.
    const std::unique_ptr<TbGiScope> clipScope = own->pushClipPoints(traits, boundary, false);
    for (const TbDbObjectId& id : ids) {
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        if (entity.openStatus() != Kcad::eOk || entity->visibility() != TbDb::kVisible)
            continue;
        const TbDbObjectId layer = entity->layerId();
        if (layer.isValid() && (frozen.count(layer) != 0 || TbDbLayerTableRecord::isFrozenWithoutOpen(layer)))
            continue;
        if (traits != nullptr)
            traits->setupForEntity(entity.object(), TbDbObjectId::kNull);
        entity->worldDraw(draw);
    }
    return true;
}
