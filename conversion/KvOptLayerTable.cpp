#include "conversion/KvOptLayerTable.h"

#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabase.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"

KvOptLayerTable::KvOptLayerTable(KvOptDatabase* context)
    : KvOptSymbolTable(context)
{
}

bool KvOptLayerTable::Od2Tb()
{
    TbDbSymbolTablePointer<TbDbLayerTable> table(m_context->GetTbDatabase(), TbDb::kForWrite);
    if (table.openStatus() != Kcad::eOk)
        return false;
    WalkOdTable(m_context->GetOdDatabase()->getLayerTableId(), [&](OdDbObjectId odId) {
        OdDbLayerTableRecordPtr odLayer = odId.safeOpenObject(OdDb::kForRead);
        const KvOdString name(odLayer->getName());
        bool made = false;
        auto* layer = static_cast<TbDbLayerTableRecord*>(
            OpenOrMakeOwn(table.object(), name.c_str(), TbDbLayerTableRecord::desc(), made));
        if (made && AddOwn(table.object(), layer, odLayer.get()).isNull()) {
            m_context->m_layersOd2Tb.emplace(odId, TbDbObjectId::kNull);
            return;
        }

        layer->setIsFrozen(odLayer->isFrozen());
        layer->setIsOff(odLayer->isOff());
        layer->setIsLocked(odLayer->isLocked());
        layer->setColor(Tool::OdCmColor2AcCmColor(odLayer->color()));
        layer->setLineWeight(static_cast<TbDb::LineWeight>(odLayer->lineWeight()));
        layer->setIsPlottable(odLayer->isPlottable());
        layer->layerImp()->setDescription(KvOdString(odLayer->description()).c_str());
        m_context->m_layersOd2Tb.emplace(odId, layer->objectId());

        auto linetype = m_context->m_linetypesOd2Tb.find(odLayer->linetypeObjectId());
        if (linetype != m_context->m_linetypesOd2Tb.end() && !linetype->second.isNull())
            layer->setLinetypeObjectId(linetype->second);
        layer->close();
    });
    return true;
}

bool KvOptLayerTable::Tb2Od()
{
    TbDbSymbolTablePointer<TbDbLayerTable> table(m_context->GetTbDatabase(), TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return false;
    OdDbLayerTablePtr odTable = m_context->GetOdDatabase()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    WalkTbTable(table.object(), TbDbLayerTableRecord::desc(), [&](TbDbSymbolTableRecord* record) {
        auto* layer = static_cast<TbDbLayerTableRecord*>(record);
        KvStringA name;
        layer->getName(name);
        const OdDbObjectId odId = FindOrAddOd(odTable.get(), layer, ToOd(name.c_str()), ToOd(name.c_str()),
            [] { return OdDbLayerTableRecord::createObject(); });
        m_context->m_layersTb2Od.emplace(layer->objectId(), odId);

        OdDbLayerTableRecordPtr odLayer = odId.safeOpenObject(OdDb::kForWrite, true);
        odLayer->setIsFrozen(layer->isFrozen());
        odLayer->setIsOff(layer->isOff());
        odLayer->setIsLocked(layer->isLocked());
        odLayer->setColor(Tool::AcCmColor2OdCmColor(layer->color()));
        auto linetype = m_context->m_linetypesTb2Od.find(layer->linetypeObjectId());
        if (linetype != m_context->m_linetypesTb2Od.end() && !linetype->second.isNull())
            odLayer->setLinetypeObjectId(linetype->second);
        odLayer->setLineWeight(static_cast<OdDb::LineWeight>(layer->lineWeight()));
        odLayer->setIsPlottable(layer->isPlottable());
        odLayer->setDescription(ToOd(layer->layerImp()->descriptionConst()));
    });
    return true;
}
