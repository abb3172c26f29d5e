#include "conversion/KvDimensionBlocks.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "conversion/ProtocolExtension.h"
#include "database/core/ArxScopeGuards.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbDimension.h"
#include "database/dimensions/generator/MakeDimensions.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimension.h"
#include "kit/runtime/OdError.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// A reading conversion of the kit drawing's tables into a scratch engine drawing whose entity pass
// converts the dimensions alone (into model space).
class ScratchContext : public KvOptDatabase {
public:
    ScratchContext(OdDbDatabase* kit, TbDbDatabase* scratch, const OdDbObjectIdArray& dimensions)
        : KvOptDatabase(kit, scratch, nullptr, KvStringA())
        , m_dimensions(dimensions)
    {
    }

    bool Od2TbInitViewport() override { return true; }

protected:
    bool RunInstanceAnalysis() override { return true; }
    bool RunViewportTablePass() override { return true; }
    bool RunObjectsDictionaryPass() override { return true; }
    bool RunEntityPass() override
    {
        TbDbBlockTableRecord* model = nullptr;
        const OdDbObjectId kitModel = GetOdDatabase()->getModelSpaceId();
        for (std::size_t i = 0; i < m_odBlockRecords.size() && i < m_tbBlockRecords.size(); ++i) {
            if (m_odBlockRecords[i] != nullptr && m_odBlockRecords[i]->objectId() == kitModel)
                model = m_tbBlockRecords[i];
        }
        if (model == nullptr)
            return true;
        KvOptBlockTableRecordEntity pass(this);
        ProtocolExtension registry;
        CProtocolExtensionScope scope(registry, &pass);
        CDisableSetDefValForAddObject noDefaults;
        for (const OdDbObjectId& id : m_dimensions) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            if (!entity.isNull())
                pass.Od2TbRecord_Entity(entity, model, &registry, false);
        }
        return true;
    }

private:
    const OdDbObjectIdArray& m_dimensions;
};

// The block records of an engine drawing.
std::vector<TbDbObjectId> BlockRecords(TbDbDatabase& db)
{
    std::vector<TbDbObjectId> ids;
    TbDbBlockTable* table = nullptr;
    if (db.getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return ids;
    TbDbBlockTableIterator* raw = nullptr;
    table->newIterator(raw, true, true);
    std::unique_ptr<TbDbBlockTableIterator> it(raw);
    for (; it != nullptr && !it->done(); it->step(true, true)) {
        TbDbObjectId id;
        it->getRecordId(id);
        ids.push_back(id);
    }
    table->close();
    return ids;
}

// Whether an engine block holds an entity (the generator leaves some kinds' blocks empty).
bool HoldsEntities(const TbDbObjectId& block)
{
    TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForRead);
    if (record.openStatus() != Kcad::eOk)
        return false;
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (record->newIterator(raw, true, true) != Kcad::eOk || raw == nullptr)
        return false;
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    return !it->done();
}

template <class Map> void Reverse(const Map& from, KvOptDatabase::IdMapTb2Od& to)
{
    for (const auto& [kit, engine] : from)
        to.emplace(engine, kit);
}

int GenerateInScratch(OdDbDatabase& db, const OdDbObjectIdArray& dimensions)
{
    TbDbDatabase scratch(true, true);
    ScratchContext context(&db, &scratch, dimensions);
    {
        KvSetCallReadOpt reading;
        std::set<KvStringA> names;
        if (!context.Od2TbImp(names, Kcad::kReadNoBlockInstanceAnalysis, nullptr))
            return 0;
    }
    const std::vector<TbDbObjectId> before = BlockRecords(scratch);
    const std::set<TbDbObjectId> existing(before.begin(), before.end());

    // The blocks, in the scratch drawing, of the dimensions that got one.
    std::vector<std::pair<OdDbObjectId, TbDbObjectId>> generated;
    std::set<TbDbObjectId> dimensionBlocks;
    std::set<TbDbObjectId> emptyBlocks;
    {
        MakeDimensions::DrawingScope drawing(&scratch);
        for (const OdDbObjectId& id : dimensions) {
            TbDbObjectId engine;
            if (scratch.GetInteriorData() == nullptr || scratch.GetInteriorData()->handleTable() == nullptr
                || !context.m_entitiesOd2Tb.find(id, *scratch.GetInteriorData()->handleTable(), engine))
                continue;
            TbDbObjectPointer<TbDbDimension> dimension(engine, TbDb::kForWrite);
            if (dimension.openStatus() != Kcad::eOk || dimension->recomputeDimBlock(true) != Kcad::eOk)
                continue;
            const TbDbObjectId block = dimension->dimBlockId();
            if (block.isNull() || existing.count(block) != 0)
                continue;
            if (!HoldsEntities(block)) {
                emptyBlocks.insert(block);
                continue;
            }
            generated.emplace_back(id, block);
            dimensionBlocks.insert(block);
        }
    }
    if (generated.empty())
        return 0;

    // The way back: the records the tables crossed as, and a kit block for each block the
    // generator made (an arrowhead the drawing has already is its own).
    context.SetReading(false);
    Reverse(context.m_layersOd2Tb, context.m_layersTb2Od);
    Reverse(context.m_linetypesOd2Tb, context.m_linetypesTb2Od);
    Reverse(context.m_textStylesOd2Tb, context.m_textStylesTb2Od);
    Reverse(context.m_dimStylesOd2Tb, context.m_dimStylesTb2Od);
    Reverse(context.m_blockRecordsOd2Tb, context.m_blockRecordsTb2Od);
    OdDbBlockTablePtr kitBlocks = db.getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (const TbDbObjectId& id : BlockRecords(scratch)) {
        if (existing.count(id) != 0 || emptyBlocks.count(id) != 0)
            continue;
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, false) != Kcad::eOk || object == nullptr)
            continue;
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        KvStringA name;
        record->getName(name);
        const bool dimensionBlock = dimensionBlocks.count(id) != 0;
        const OdString kitName = dimensionBlock ? OdString(L"*D") : OdString(name.c_str(), KvOdStringCodePage::s_cp);
        if (!dimensionBlock) {
            const OdDbObjectId own = kitBlocks->getAt(kitName);
            if (!own.isNull()) {
                context.m_blockRecordsTb2Od.emplace(id, own);
                record->close();
                continue;
            }
        }
        OdDbBlockTableRecordPtr kitRecord = OdDbBlockTableRecord::createObject();
        kitRecord->setName(kitName);
        context.SetOdHandle(record, kitRecord, OdDbObjectId::kNull);
        kitBlocks->add(kitRecord);
        context.m_blockRecordsTb2Od.emplace(id, kitRecord->objectId());
        context.m_tbBlockRecords.push_back(record);
        context.m_odBlockRecords.push_back(kitRecord.detach());
    }
    KvOptBlockTableRecordEntity(&context).Tb2Od();
    context.CloseObjects();

    int count = 0;
    for (const auto& [id, block] : generated) {
        const auto kitBlock = context.m_blockRecordsTb2Od.find(block);
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject(OdDb::kForWrite).get());
        if (kitBlock == context.m_blockRecordsTb2Od.end() || dimension.isNull())
            continue;
        // The generator draws the block where the dimension is: inserted as it stands.
        dimension->setDimBlockId(kitBlock->second, true);
        dimension->setDimBlockPosition(OdGePoint3d::kOrigin);
        dimension->setDimBlockRotation(0.0);
        dimension->setDimBlockScale(OdGeScale3d(1.0, 1.0, 1.0));
        ++count;
    }
    return count;
}

} // namespace

int KvDimensionBlocks::Generate(OdDbDatabase& db, const OdDbObjectIdArray& dimensions)
{
    OdDbObjectIdArray planar;
    for (const OdDbObjectId& id : dimensions) {
        OdDbDimensionPtr dimension = OdDbDimension::cast(id.openObject().get());
        if (dimension.isNull())
            continue;
        // The kit's own line names a dimension left without a block.
        if (dimension->normal().isParallelTo(OdGeVector3d::kZAxis) && dimension->normal().z > 0.0)
            planar.append(id);
    }
    if (planar.isEmpty())
        return 0;
    try {
        return GenerateInScratch(db, planar);
    } catch (...) {
        KvConversionReport::Caught("dimension block", "the dimension blocks of the drawing are not generated");
        return 0;
    }
}

void KvDimensionBlocks::Install()
{
    OdDbDimension::setBlockHook(&KvDimensionBlocks::Generate);
}

void KvDimensionBlocks::Remove()
{
    OdDbDimension::setBlockHook(nullptr);
}
