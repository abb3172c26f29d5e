#pragma once

#include "tests/database/core/DbCoreTestSupport.h"
#include "tests/database/core/DbTestDocument.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbSymbolTable.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "display/KvViewBase.h"

#include <gtest/gtest.h>

#include <memory>

// An entity with a box of its own as its extents (none when empty).
class BoxEntity : public TbDbEntity {
public:
    static TbRxClass* desc()
    {
        static TbRxClassCache cache("BoxEntity");
        return cache.get();
    }
    TbRxClass* isA() const override { return desc(); }

    BoxEntity() = default;
    BoxEntity(const TbGePoint3d& min, const TbGePoint3d& max)
        : box(min, max)
        , hasBox(true)
    {
    }
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& extents, bool) const override
    {
        if (!hasBox)
            return Kcad::eNotAvailable;
        extents = box;
        return Kcad::eOk;
    }

    TbDbExtents box;
    bool hasBox = false;
};

// Starts the drawing runtime (with the test entity's class) and one database for each test; the
// database goes before the runtime stops.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        Kv::newTbRxClass(
            KvStringA("BoxEntity"), KvStringA("TbDbEntity"), []() -> TbRxObject* { return new BoxEntity(); }, "",
            nullptr, false, 1);
        db = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        db.reset();
        Kv::UnInitArx();
    }

    // Adds a record of class R named name to table (open for write) and closes it; its id, or the
    // null id (the record deleted) when the add fails with the status given back in status.
    template <class R>
    static TbDbObjectId addRecord(TbDbSymbolTable* table, const char* name, Kcad::ErrorStatus* status = nullptr)
    {
        auto* record = new R();
        if (name != nullptr)
            record->setName(name);
        TbDbObjectId id;
        const Kcad::ErrorStatus added = table->add(id, record);
        if (status != nullptr)
            *status = added;
        if (added != Kcad::eOk) {
            delete record;
            return TbDbObjectId::kNull;
        }
        record->close();
        return id;
    }

    // The name of a record, read through a fresh open.
    static KvStringA nameOf(TbDbObjectId id)
    {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead, true) != Kcad::eOk)
            return "<not open>";
        KvStringA name;
        static_cast<TbDbSymbolTableRecord*>(object)->getName(name);
        object->close();
        return name;
    }

    // Erases (or restores) the object of id.
    static void setErased(TbDbObjectId id, bool erased)
    {
        TbDbObject* object = nullptr;
        ASSERT_EQ(Kv::tbdbOpenTbDbObject(object, id, TbDb::kForWrite, true), Kcad::eOk);
        object->erase(erased);
        object->close();
    }

    std::unique_ptr<TbDbDatabase> db;
};

// A document attached to a database for its whole life, with a view of 800 x 600 pixels.
class AttachedTestDocument : public TestDocument {
public:
    explicit AttachedTestDocument(TbDbDatabase* database)
        : TestDocument(database)
    {
        m_display.View()->setSize(800, 600, 0, 0);
        database->GetInteriorData()->SetDocument(this);
    }
    ~AttachedTestDocument() override { m_database->GetInteriorData()->SetDocument(nullptr); }
};
