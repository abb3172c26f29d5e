#pragma once

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/entities/TbDbEntity.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"

#include <gtest/gtest.h>

#include <memory>

// Starts the drawing runtime and one default database for each test; the database goes before
// the runtime stops.
class EntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        db = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        db.reset();
        Kv::UnInitArx();
    }

    // Appends entity to model space and closes it; its id.
    TbDbObjectId append(TbDbEntity* entity)
    {
        TbDbObject* space = nullptr;
        EXPECT_EQ(Kv::tbdbOpenTbDbObject(space, db->modelSpace(), TbDb::kForWrite), Kcad::eOk);
        TbDbObjectId id;
        EXPECT_EQ(static_cast<TbDbBlockTableRecord*>(space)->appendAcDbEntity(id, entity), Kcad::eOk);
        space->close();
        entity->close();
        return id;
    }

    // A new block record of that name and base point in the block table; its id.
    TbDbObjectId addBlock(const char* name, const TbGePoint3d& base = TbGePoint3d(0, 0, 0))
    {
        TbDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* block = new TbDbBlockTableRecord();
        block->setName(name);
        block->setOrigin(base);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, block), Kcad::eOk);
        block->close();
        table->close();
        return id;
    }

    // Appends entity to the block record and closes it; its id.
    TbDbObjectId addTo(TbDbObjectId block, TbDbEntity* entity)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> record(block, TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }

    // Opens the object of id in mode, as T.
    template <class T> T* open(TbDbObjectId id, TbDb::OpenMode mode, bool openErased = false)
    {
        TbDbObject* object = nullptr;
        EXPECT_EQ(Kv::tbdbOpenTbDbObject(object, id, mode, openErased), Kcad::eOk);
        return static_cast<T*>(object);
    }

    std::unique_ptr<TbDbDatabase> db;
};
