#pragma once

#include "WebFileTestSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "fileformat/KvFileTbDbObject.h"

#include <functional>
#include <memory>

// A database of its own for writing records, and a second one to read them into.
class ObjectRecordFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        db = std::make_unique<TbDbDatabase>();
        target = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        m_write.reset();
        m_read.reset();
        m_readStream.reset();
        db.reset();
        target.reset();
        Kv::UnInitArx();
    }

    // Runs body with a fresh save of db as the current write (reals as floats with floatReals);
    // the bytes written.
    Bytes writeWith(const std::function<void()>& body, bool points2d = false, bool floatReals = false)
    {
        KvFileWriteStream stream(floatReals, points2d);
        EXPECT_TRUE(stream.Create(m_dir.file("written.bin")));
        m_write = std::make_unique<KvFileWrite>(&stream, db.get());
        KvFileObject::InitWriteStatus(m_write.get());
        body();
        EXPECT_TRUE(stream.Close());
        KvFileObject::m_pStream = nullptr;
        return readFileBytes(m_dir.file("written.bin"));
    }

    // The record of the object of id (an entity when it is one).
    Bytes recordOf(TbDbObjectId id, int expected = 0)
    {
        return writeWith([&] {
            TbDbObjectPointer<TbDbObject> object(id, TbDb::kForRead);
            TbDbEntity* entity = object->isKindOf(TbDbEntity::desc()) ? static_cast<TbDbEntity*>(object.object()) : nullptr;
            EXPECT_EQ(KvFileTbDbObject(object.object()).Write(false, entity), expected);
        });
    }

    // Makes the bytes the current read of a fresh load into into (entity file version 11).
    void startReading(
        const Bytes& bytes, TbDbDatabase* into, int entityVersion = 11, bool points2d = false, bool floatReals = false)
    {
        writeFileBytes(m_dir.file("read.bin"), bytes);
        m_readStream = std::make_unique<KvFileReadStream>();
        ASSERT_TRUE(m_readStream->Open(m_dir.file("read.bin")));
        m_readStream->Init(floatReals, points2d);
        m_read = std::make_unique<KvFileRead>(m_readStream.get(), into, nullptr);
        m_read->SetEntityFileVersion(entityVersion);
        KvFileObject::InitReadStatus(m_read.get());
    }

    // Reads one entity record into the model space of the current read's database; its status,
    // with the entity's id in id (null when none joined).
    int readEntity(TbDbObjectId& id, long long* fileId = nullptr)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> space(m_read->GetDatabase()->modelSpace(), TbDb::kForWrite);
        KvFileTbDbObject record(nullptr);
        long long readFileId = 0;
        const int status = record.ReadEntity(space.object(), readFileId);
        if (fileId != nullptr)
            *fileId = readFileId;
        id = record.GetObject() != nullptr ? record.GetObject()->objectId() : TbDbObjectId();
        if (record.GetObject() != nullptr)
            record.GetObject()->close();
        return status;
    }

    TbDbObjectId appendTo(TbDbDatabase& database, TbDbEntity* entity)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> space(database.modelSpace(), TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        return id;
    }

    std::unique_ptr<TbDbDatabase> db;
    std::unique_ptr<TbDbDatabase> target;
    TestTempDir m_dir;
    std::unique_ptr<KvFileWrite> m_write;
    std::unique_ptr<KvFileReadStream> m_readStream;
    std::unique_ptr<KvFileRead> m_read;
};
