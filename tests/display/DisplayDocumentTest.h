#pragma once

// A document with its working database and a headless view whose model layout has the current
// display handle, with helpers to add entities, layers and blocks and to list what a display store
// shows.

#include "tests/database/core/DbTestDocument.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

class DisplayDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { start(1700, 1200); }
    void TearDown() override
    {
        document.reset();
        Kv::UnInitArx();
    }
    // Starts the runtime and one document with a view of width x height pixels.
    void start(int width, int height)
    {
        Kv::InitArx();
        document = open(width, height);
        db = document->DataBase();
        ASSERT_NE(db, nullptr);
        handle = document->DisplayHandle();
        ASSERT_NE(handle, nullptr);
    }
    // A further document of the running runtime.
    static std::unique_ptr<TestDisplayDocument> open(int width = 1700, int height = 1200)
    {
        auto made = std::make_unique<TestDisplayDocument>();
        made->CreateAppServices();
        std::string name;
        made->CreateView(width, height, name, nullptr, false, 0, 0, nullptr);
        return made;
    }
    TbApDocument* doc() const { return document->TbApDoc(); }

    // Appends the entity to the block record (model space by default) and closes it; its id.
    TbDbObjectId add(TbDbEntity* entity, TbDbObjectId owner = TbDbObjectId::kNull)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> block(owner.isNull() ? db->modelSpace() : owner, TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }
    TbDbObjectId addLayer(const char* name, bool frozen, bool locked = false)
    {
        TbDbSymbolTablePointer<TbDbLayerTable> layers(db, TbDb::kForWrite);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName(name);
        layer->setIsFrozen(frozen);
        layer->setIsLocked(locked);
        TbDbObjectId id;
        EXPECT_EQ(layers->add(id, layer), Kcad::eOk);
        layer->close();
        return id;
    }
    TbDbObjectId addBlock(const char* name)
    {
        TbDbSymbolTablePointer<TbDbBlockTable> blocks(db, TbDb::kForWrite);
        auto* record = new TbDbBlockTableRecord();
        record->setName(name);
        TbDbObjectId id;
        EXPECT_EQ(blocks->add(id, record), Kcad::eOk);
        record->close();
        return id;
    }

    // The ids of the entities with units of the handle's store in the document window (box test).
    static std::set<long long> idsIn(void* store, double minX, double minY, double maxX, double maxY)
    {
        std::set<long long> ids;
        std::unique_ptr<SpaceDataForGet> found(
            KvDisplay::GetFastSelectData(minX, minY, maxX, maxY, store, SpaceData::kGetBox, false, 0));
        for (SpaceData::stuGraphUnit* unit = found != nullptr ? found->Data() : nullptr; unit != nullptr;
             unit = unit->pNextResult)
            ids.insert(unit->llId);
        return ids;
    }

    std::unique_ptr<TestDisplayDocument> document;
    TbDbDatabase* db = nullptr;
    void* handle = nullptr;
};
