#pragma once

#include "ConversionTestSupport.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOptBlockTable.h"
#include "database/core/ArxScopeGuards.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbProxyEntity.h"
#include "database/entities/TbDbProxyEntityImp.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbObjectIterator.h"

#include <functional>
#include <list>
#include <memory>
#include <set>
#include <vector>

// A reading context whose text style step fills the style maps by hand, so that converter tests
// decide which styles have a counterpart.
class HandMappedContext : public KvOptDatabase {
public:
    using KvOptDatabase::KvOptDatabase;
    std::function<void(KvOptDatabase&)> mapStyles;

protected:
    bool RunTextStylePass() override
    {
        if (mapStyles)
            mapStyles(*this);
        return true;
    }
};

// An engine object opened for read or write, closed when the holder goes.
template <class T> class EngineObject {
public:
    EngineObject(TbDbObjectId id, TbDb::OpenMode mode = TbDb::kForRead)
    {
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, mode) == Kcad::eOk)
            m_object = object;
    }
    ~EngineObject()
    {
        if (m_object != nullptr)
            m_object->close();
    }
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    bool isA() const { return m_object != nullptr && m_object->isKindOf(T::desc()); }
    T* operator->() const { return static_cast<T*>(m_object); }
    T* get() const { return static_cast<T*>(m_object); }

private:
    TbDbObject* m_object = nullptr;
};

// Reading the kit database into the engine database through the whole reading road, and writing
// the engine database into a new kit database through the block table and entity passes.
class ConversionRoadTest : public ConversionTest {
protected:
    // The kit entity joins the kit's model space with the database's defaults.
    OdDbObjectId addToKitModelSpace(OdDbEntity* entity)
    {
        OdDbBlockTableRecordPtr record = odDatabase->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        entity->setDatabaseDefaults(odDatabase);
        return record->appendOdDbEntity(entity);
    }

    // The engine entity joins the engine's model space and is closed; answers its id.
    TbDbObjectId addToEngineModelSpace(TbDbEntity* entity)
    {
        EngineObject<TbDbBlockTableRecord> record(database->modelSpace(), TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(record->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }

    // As a drawing is opened: under the read option, so that texts keep the placement they were
    // read with.
    bool read(const std::function<void(KvOptDatabase&)>& mapStyles = nullptr)
    {
        KvSetCallReadOpt reading;
        HandMappedContext context(odDatabase.get(), database.get(), nullptr, KvStringA());
        context.mapStyles = mapStyles;
        std::set<KvStringA> names;
        return context.Od2Tb(names, Kcad::kReadContentStandard, nullptr);
    }

    // The entities of an engine record in the order they were appended.
    std::vector<TbDbObjectId> engineEntities(TbDbObjectId recordId)
    {
        std::vector<TbDbObjectId> ids;
        EngineObject<TbDbBlockTableRecord> record(recordId);
        if (record.get() == nullptr)
            return ids;
        TbDbBlockTableRecordIterator* raw = nullptr;
        record->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (it->start(false, true); !it->done(); it->step(false, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        return ids;
    }

    std::vector<TbDbObjectId> engineModelSpace() { return engineEntities(database->modelSpace()); }

    // The entities an engine proxy holds, in order.
    static std::vector<TbDbObjectId> heldBy(TbDbObjectId proxyId)
    {
        EngineObject<TbDbProxyEntity> proxy(proxyId);
        std::list<TbDbObjectId> ids;
        if (proxy.isA())
            proxy->proxyImp()->GetEnttityIds(ids);
        return std::vector<TbDbObjectId>(ids.begin(), ids.end());
    }

    template <class T> static int countOf(const std::vector<TbDbObjectId>& ids)
    {
        int count = 0;
        for (const TbDbObjectId& id : ids)
            count += EngineObject<T>(id).isA() ? 1 : 0;
        return count;
    }

    // Writes the engine database into a new kit database (which becomes odDatabase); mapStyles
    // may fill the style maps first. Answers the entities of the new kit model space in order.
    std::vector<OdDbEntityPtr> writeBack(const std::function<void(KvOptDatabase&)>& mapStyles = nullptr)
    {
        odDatabase = services().createDatabase(true, OdDb::kEnglish);
        {
            // The passes run alone, in a report of their own as the writing driver's.
            KvConversionReport report("write", "");
            KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
            context.SetReading(false);
            if (mapStyles)
                mapStyles(context);
            EXPECT_TRUE(KvOptBlockTable(&context).Tb2Od());
            EXPECT_TRUE(KvOptBlockTableRecordEntity(&context).Tb2Od());
            context.CloseObjects();
        }
        return kitEntities(odDatabase->getModelSpaceId());
    }

    std::vector<OdDbEntityPtr> kitEntities(OdDbObjectId recordId)
    {
        std::vector<OdDbEntityPtr> entities;
        OdDbBlockTableRecordPtr record = recordId.safeOpenObject();
        for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
            entities.push_back(it->entity());
        return entities;
    }
};
