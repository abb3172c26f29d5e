#include "database/tables/TbDbDwgBackground.h"

#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntity.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "foundation/KvFetchFileManager.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cmath>
#include <memory>
#include <string>

TB_DEFINE_MEMBERS(TbDbDwgBackground)

namespace {

// Every block of the drawing draws its references entity by entity.
void drawBlocksEntityByEntity(TbDbDatabase* database)
{
    TbDbBlockTable* table = nullptr;
    if (database->getBlockTable(table, TbDb::kForRead) != Kcad::eOk)
        return;
    TbDbBlockTableIterator* walk = nullptr;
    if (table->newIterator(walk, true, true) == Kcad::eOk) {
        std::unique_ptr<TbDbBlockTableIterator> iterator(walk);
        for (; !iterator->done(); iterator->step(true, true)) {
            TbDbSymbolTableRecord* record = nullptr;
            if (iterator->TbDbSymbolTableIterator::getRecord(record, TbDb::kForWrite) != Kcad::eOk)
                continue;
            if (record->isKindOf(TbDbBlockTableRecord::desc()))
                static_cast<TbDbBlockTableRecord*>(record)->setIsInstanceworldDraw(false);
            record->close();
        }
    }
    table->close();
}

} // namespace

TbDbDwgBackground::TbDbDwgBackground() = default;

TbDbDwgBackground::~TbDbDwgBackground()
{
    clearAll();
}

void TbDbDwgBackground::freeData(stuDwgData* data)
{
    if (data == nullptr)
        return;
    delete data->database;
    delete data->matrix;
    delete data->replaceColor;
    delete data;
}

bool TbDbDwgBackground::addDwg(const KvStringA& name, const TbGeMatrix3d* matrix)
{
    if (m_drawings.count(name) != 0)
        return true;
    const std::string path = KvFetchFileManager::getInstance()->getTempFile(name.c_str());
    if (path.empty())
        return false;
    auto database = std::make_unique<TbDbDatabase>();
    if (database->readKvFile(path.c_str(), nullptr, nullptr) != Kcad::eOk)
        return false;
    drawBlocksEntityByEntity(database.get());
    auto* data = new stuDwgData();
    data->database = database.release();
    if (matrix != nullptr)
        data->matrix = new TbGeMatrix3d(*matrix);
    m_drawings[name] = data;
    return true;
}

bool TbDbDwgBackground::clearDwg(const KvStringA& name)
{
    auto found = m_drawings.find(name);
    if (found == m_drawings.end())
        return false;
    freeData(found->second);
    m_drawings.erase(found);
    return true;
}

bool TbDbDwgBackground::clearAll()
{
    for (auto& entry : m_drawings)
        freeData(entry.second);
    m_drawings.clear();
    return true;
}

TbDbDatabase* TbDbDwgBackground::getDatabase(const KvStringA& name) const
{
    auto found = m_drawings.find(name);
    return found != m_drawings.end() ? found->second->database : nullptr;
}

bool TbDbDwgBackground::isShow(const KvStringA& name) const
{
    auto found = m_drawings.find(name);
    return found != m_drawings.end() && found->second->show;
}

void TbDbDwgBackground::setShow(const KvStringA& name, bool show)
{
    auto found = m_drawings.find(name);
    if (found != m_drawings.end())
        found->second->show = show;
}

bool TbDbDwgBackground::setDwgReplaceColor(const KvStringA& name, const TbCmColor* colour)
{
    auto found = m_drawings.find(name);
    if (found == m_drawings.end())
        return false;
    stuDwgData* data = found->second;
    if (colour == nullptr) {
        delete data->replaceColor;
        data->replaceColor = nullptr;
        return true;
    }
    if (data->replaceColor == nullptr)
        data->replaceColor = new TbCmColor();
    data->replaceColor->value = colour->value;
    data->replaceColor->alpha = colour->alpha;
    return true;
}

TbRxObject* makeTbDbDwgBackground()
{
    return new TbDbDwgBackground();
}

bool TbDbDwgBackground::worldDraw(TbGiWorldDraw* draw)
{
    if (draw == nullptr || !draw->buildsGraphUnits())
        return true;
    TbGiSubEntityTraits* traits = draw->subEntityTraits();
    if (traits != nullptr && !traits->buildsGraphUnits())
        traits = nullptr;
    for (const auto& [name, data] : m_drawings) {
        if (!data->show || data->database == nullptr)
            continue;
        TbDbBlockTableRecord* model = nullptr;
        {
            TbDbBlockTable* table = nullptr;
            if (data->database->getBlockTable(table, TbDb::kForRead) != Kcad::eOk)
                continue;
            const Kcad::ErrorStatus opened = table->getAt("*Model_Space", model, TbDb::kForRead);
            table->close();
            if (opened != Kcad::eOk)
                continue;
        }
        std::unique_ptr<TbGiScope> placed;
        if (data->matrix != nullptr)
            placed = draw->pushEcs(*data->matrix, true, std::fabs(data->matrix->entry[0][0]));
        if (data->replaceColor != nullptr && traits != nullptr)
            traits->setReplaceColor(data->replaceColor);
        TbGiWorldGeometry* geometry = draw->geometry();
        TbDbBlockTableRecordIterator* walk = nullptr;
        if (model->newIterator(walk, false, true) == Kcad::eOk) {
            const std::unique_ptr<TbDbBlockTableRecordIterator> entities(walk);
            for (entities->start(false, true); !entities->done(); entities->step(false, true)) {
                TbDbObjectId id;
                entities->getEntityId(id);
                TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
                if (entity.openStatus() != Kcad::eOk || entity->visibility() != TbDb::kVisible)
                    continue;
                if (TbDbLayerTableRecord::isFrozenWithoutOpen(entity->layerId()))
                    continue;
                if (traits != nullptr)
                    traits->setupForEntity(entity.object(), TbDbObjectId::kNull);
                if (geometry != nullptr)
                    geometry->SetEntityId(id.asOldId());
                entity->worldDraw(draw);
            }
        }
        placed.reset();
        if (traits != nullptr)
            traits->setReplaceColor(nullptr);
        model->close();
    }
    return true;
}
