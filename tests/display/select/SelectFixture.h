#pragma once

#include "tests/database/core/DbTestDocument.h"

#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "display/view/KvRegen.h"
#include "display/view/KvZoom.h"
#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A filter chain released with the test.
struct Chain {
    explicit Chain(resbuf* head)
        : rb(head)
    {
    }
    ~Chain() { Kv::tbutRelRb(rb); }
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;
    resbuf* rb;
};

// The active document over a 1700 x 1200 view whose model layout has the current display handle,
// with helpers that fill its drawing and regenerate it.
class SelectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        document = std::make_unique<TestDisplayDocument>();
        document->CreateAppServices();
        db = document->DataBase();
        ASSERT_NE(db, nullptr);
        std::string name;
        document->CreateView(1700, 1200, name, nullptr, false, 0, 0, nullptr);
        handle = document->DisplayHandle();
        ASSERT_NE(handle, nullptr);
        Kv::SetActiveDoc(document.get());
    }
    void TearDown() override
    {
        Kv::SetActiveDoc(nullptr);
        document.reset();
        Kv::UnInitArx();
    }
    TbApDocument* doc() const { return document->TbApDoc(); }

    // Appends entity (closed afterwards) to the block, model space when null.
    TbDbObjectId add(TbDbEntity* entity, TbDbObjectId owner = TbDbObjectId::kNull)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> block(owner.isNull() ? db->modelSpace() : owner, TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }
    TbDbObjectId addLayer(const char* name, bool locked = false)
    {
        TbDbSymbolTablePointer<TbDbLayerTable> layers(db, TbDb::kForWrite);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName(name);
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
    // Shows the window (x1, y1)-(x2, y2) and regenerates the model layout.
    void regen(double x1 = -10, double y1 = -10, double x2 = 110, double y2 = 110)
    {
        ASSERT_TRUE(Kv::ZoomW(x1, y1, 0, x2, y2, 0, doc(), nullptr, false));
        ASSERT_TRUE(Kv::Regen(doc(), -1, TbDbObjectId::kNull, true));
    }

    std::unique_ptr<TestDisplayDocument> document;
    TbDbDatabase* db = nullptr;
    void* handle = nullptr;
};
