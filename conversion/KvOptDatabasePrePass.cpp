#include "conversion/DrawingExport.h"
#include "conversion/KvOdDrawingTempModify.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/KvOptTextStyleTable.h"
#include "conversion/ODDrawingModule.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDimension.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdRxDynamicLinker.h"

#include <map>

namespace {

// The counts of the pre-pass running on this thread.
thread_local KvOptDatabase::OdDrawingCounts* t_counts = nullptr;

// The entity behind a drawable the drawing module hands to a callback; null for anything else.
OdDbEntity* entityOf(void* drawable)
{
    if (drawable == nullptr)
        return nullptr;
    auto* object = static_cast<OdGiDrawable*>(drawable);
    return object->isKindOf(OdDbEntity::desc()) ? static_cast<OdDbEntity*>(object) : nullptr;
}

// Whether one more text of the style may be drawn: a TrueType and an SHX count, each tested
// before it is raised. OdError when the style does not open as a text style.
bool allowText(OdDbObjectId styleId)
{
    if (styleId.isNull())
        return true;
    OdDbTextStyleTableRecordPtr style = styleId.safeOpenObject(OdDb::kForRead);
    const bool trueType = KvOptTextStyleTable::IsOdTrueTypeStyle(*style);
    if (t_counts == nullptr)
        return true;
    uint32_t& count = trueType ? t_counts->trueTypeTexts : t_counts->texts;
    const uint32_t limit = trueType ? KvOptDatabase::kMaxOdDrawingTrueTypeTexts : KvOptDatabase::kMaxOdDrawingTexts;
    if (count > limit)
        return false;
    ++count;
    return true;
}

} // namespace

KvOptDatabase::OdDrawingCounts* KvOptDatabase::CurrentOdDrawingCounts()
{
    return t_counts;
}

KvOptDatabase::OdDrawingCountsScope::OdDrawingCountsScope(OdDrawingCounts* counts)
    : m_previous(t_counts)
{
    t_counts = counts;
}

KvOptDatabase::OdDrawingCountsScope::~OdDrawingCountsScope()
{
    t_counts = m_previous;
}

bool KvOptDatabase_IsOdDbEntityDraw(void* drawable)
{
    OdDbEntity* entity = entityOf(drawable);
    if (entity == nullptr)
        return true;
    const OdRxClass* type = entity->isA();
    if (type == OdDbHatch::desc()) {
        if (t_counts == nullptr || t_counts->fillLines <= KvOptDatabase::kMaxOdDrawingFillLines)
            return true;
        return static_cast<OdDbHatch*>(entity)->isSolidFill();
    }
    if (type == OdDbText::desc() || type == OdDbAttribute::desc() || type == OdDbAttributeDefinition::desc())
        return allowText(static_cast<OdDbText*>(entity)->textStyle());
    if (type == OdDbMText::desc())
        return allowText(static_cast<OdDbMText*>(entity)->textStyle());
    return true;
}

bool KvOptDatabase_IsOdDbEntityAlwaysDraw(void* drawable)
{
    OdDbEntity* entity = entityOf(drawable);
    return entity != nullptr && entity->isKindOf(OdDbDimension::desc());
}

bool KvOptDatabase_OdDbEntityDrawComplete(void* drawable, int fillLines, int fillTriangles)
{
    OdDbEntity* entity = entityOf(drawable);
    if (entity != nullptr && entity->isA() == OdDbHatch::desc() && t_counts != nullptr) {
        t_counts->fillLines += static_cast<uint32_t>(fillLines);
        t_counts->fillTriangles += static_cast<uint32_t>(fillTriangles);
    }
    return true;
}

ODDRAWING_EXPORT::DrawingExport* KvOptDatabase::GetDrawingExport() const
{
    return m_drawingExport.get();
}

void KvOptDatabase::SetDrawingExport(ODDRAWING_EXPORT::DrawingExport* exporter)
{
    m_drawingExport = exporter;
}

void KvOptDatabase::GetAllOdaLayoutId(std::vector<OdDbObjectId>& ids, OdDbDatabase* database)
{
    OdDbDictionaryPtr layouts = database->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForRead);
    std::map<int, OdDbObjectId> byTabOrder;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        OdDbLayoutPtr layout = it->getObject(OdDb::kForRead);
        if (layout.isNull())
            continue;
        OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().openObject(OdDb::kForRead, false);
        if (block.isNull())
            continue;
        OdDbObjectIteratorPtr entities = block->newIterator(true, true, false);
        if (!entities->done())
            byTabOrder.emplace(layout->getTabOrder(), layout->objectId());
    }
    for (const auto& [order, id] : byTabOrder)
        ids.push_back(id);
}

void KvOptDatabase::RunDrawingPrePass()
{
    m_odDrawingCounts = OdDrawingCounts();
    OdDrawingCountsScope counting(&m_odDrawingCounts);
    if (m_pOdDb == nullptr)
        return;

    OdRxModulePtr loaded = odrxDynamicLinker()->loadModule(L"ODDrawing", true);
    if (loaded.isNull())
        return;
    OdGsBaseModulePtr base = loaded; // OdError_NotThatKindOfClass for any other module
    ODDRAWING_EXPORT::ODDrawingModulePtr module = base;
    ODDRAWING_EXPORT::DrawingExportPtr exporter = module->create();
    if (exporter.isNull())
        return;
    for (OdRxClass* type : { OdDbBlockTableRecord::desc(), OdDbBlockReference::desc(), OdDbText::desc(),
             OdDbMText::desc(), OdDbAttribute::desc(), OdDbAttributeDefinition::desc(), OdDbHatch::desc() })
        exporter->addTypeOfObjectToDraw(type);
    exporter->addBlockRecordType(OdDbBlockTableRecord::desc());
    exporter->initCallIsDraw(&KvOptDatabase_IsOdDbEntityDraw);
    exporter->initCallDrawComplete(&KvOptDatabase_OdDbEntityDrawComplete);
    exporter->initCallIsAlwaysDraw(&KvOptDatabase_IsOdDbEntityAlwaysDraw);
    exporter->init(m_pOdDb);

    std::vector<OdDbObjectId> layouts;
    GetAllOdaLayoutId(layouts, m_pOdDb);
    for (const OdDbObjectId& id : layouts)
        exporter->addLayoutId(id);

    // The lent font files go back when this scope ends, also when drawing throws.
    KvOdDrawingTempModify fonts;
    fonts.Modify(m_pOdDb);
    exporter->drawAll();
    m_drawingExport = exporter;
}
