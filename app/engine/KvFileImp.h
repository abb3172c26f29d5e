#pragma once

#include "database/core/IKvFile.h"

// The engine's web drawing reader and writer, which the drawing database reaches through IKvFile.
class KvFileImp : public IKvFile {
public:
    ~KvFileImp() override;

    // Reads the web drawing at path into the database; the extension is not used.
    int ReadM3dFile(TbDbDatabase* database, const char* path, const char* ext, void* param) override;
    // Writes the database as a web drawing with the hash, extents and option given: compressed with
    // LZMA at its fastest unless writeParam names its own compression; the extension is not used.
    int saveAs(TbDbDatabase* database, const char* path, const char* ext, long flags, TbDbExtents* extents, bool option,
        void* param, sutWriteFileParam* writeParam) override;
};
