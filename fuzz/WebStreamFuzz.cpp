// The readers of a web drawing file's inner stream on any bytes, in the order of the stream: head,
// preview, trailer and entity-info table, the layer and block tables, the named-objects dictionary,
// the block records and the system variables, into a new drawing. A failure is an answer; nothing
// else (a crash, a sanitizer report, a leak, an exception) is allowed.
#include "FuzzSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "fileformat/KvFileBlockTableRecord.h"
#include "fileformat/KvFileDictionary.h"
#include "fileformat/KvFileHead.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileReadStream.h"
#include "fileformat/KvFileSymbolTable.h"
#include "fileformat/KvFileSystemVariable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

int readStream(KvFileRead& read)
{
    KvFileHead head;
    int version = 0, revision = 0;
    unsigned long long maxHandle = 0;
    TbDb::TbDbKvEntityFileVersion entityVersion {};
    bool floatReals = false, points2d = false;
    TbDbExtents* extents = nullptr;
    int status = head.Read(version, revision, maxHandle, entityVersion, floatReals, points2d, extents, nullptr, nullptr);
    delete extents;
    if (status != 0)
        return status;
    read.SetFormatVersion(version);
    read.SetEntityFileVersion(entityVersion);
    read.GetStream()->Init(floatReals, points2d);
    KvFileObject::InitReadStatus(&read);
    void* image = nullptr;
    unsigned short size = 0;
    status = KvFilePrvViewImageData().Read1(image, size);
    std::free(image);
    if (status != 0 || KvFileEnd().ReadDisplayDataSize() != 0 || KvFileEnd().Read() != 0)
        return 1;
    TbDbDatabase* database = read.GetDatabase();
    {
        TbDbLayerTable* layers = nullptr;
        if (database->getSymbolTable(layers, TbDb::kForWrite) != Kcad::eOk)
            return 1;
        status = KvFileLayerTable(layers, TbDbLayerTableRecord::desc()).Read();
        layers->close();
        if (status != 0)
            return status;
    }
    {
        TbDbBlockTable* blocks = nullptr;
        if (database->getBlockTable(blocks, TbDb::kForWrite) != Kcad::eOk)
            return 1;
        status = KvFileBlockTable(blocks, TbDbBlockTableRecord::desc()).Read();
        blocks->close();
        if (status != 0)
            return status;
    }
    {
        TbDbObjectPointer<TbDbDictionary> root(database->namedObjectsDictionaryId(), TbDb::kForWrite);
        if (root.openStatus() != Kcad::eOk)
            return 1;
        status = KvFileDictionary(root.object()).Read(nullptr, nullptr);
        if (status != 0)
            return status;
    }
    status = KvFileBlockTableRecord().Read();
    return status != 0 ? status : KvFileSystemVariable().Read();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = (Kv::InitArx(), true);
    (void)started;
    auto database = std::make_unique<TbDbDatabase>();
    KvFileReadStream stream;
    if (!stream.Open(kvfuzz::inputFile(data, size)))
        return 0;
    stream.Init(false, false);
    KvFileRead read(&stream, database.get(), nullptr);
    KvFileObject::InitReadStatus(&read);
    readStream(read);
    KvFileObject::m_pStream = nullptr;
    KvFileObject::m_pRead = nullptr;
    return 0;
}
