#include "display/KvEntityDisplayJob.h"

#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/KvDocArx.h"
#include "display/KvViewBase.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"

KvEntityDisplayJob::KvEntityDisplayJob(TbDbDatabase* database, KvDocArx* document, void* displayHandle, bool link)
    : m_builder(displayHandle, -1)
    , m_option(&m_builder, database, link, TbDbObjectId(), TbDbObjectId(), 1.0, false,
          document != nullptr ? document->View()->textureManager() : nullptr, static_cast<TbGiRegenType>(4), 0)
{
    if (document != nullptr)
        m_option.GetEntityTraitsImp()->setDrawOrderPoroc(document->Is3D() ? 2 : 1);
}

bool KvEntityDisplayJob::OnFrozenLayer(const TbDbEntity* entity)
{
    const TbDbObjectId layer = entity->layerId();
    return layer.isValid() && TbDbLayerTableRecord::isFrozenWithoutOpen(layer);
}

KvDocArx* KvEntityDisplayJob::DocumentOf(const TbDbDatabase* database)
{
    TbApDocument* document = database != nullptr ? database->GetDocument() : nullptr;
    return document != nullptr ? document->Doc() : nullptr;
}
