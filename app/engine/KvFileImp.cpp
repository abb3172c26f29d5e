/*
 * Forwards the database's read and save calls to KvFileOpt, reordering the arguments and dropping
 * the extension; the save passes fixed values for the three arguments after the path.
 */
#include "app/engine/KvFileImp.h"

#include "fileformat/KvFileOpt.h"

KvFileImp::~KvFileImp() = default;

int KvFileImp::ReadM3dFile(TbDbDatabase* database, const char* path, const char* ext, void* param)
{
    (void)ext;
    return KvFileOpt::readFile(path, database, param);
}

int KvFileImp::saveAs(TbDbDatabase* database, const char* path, const char* ext, long flags, TbDbExtents* extents,
    bool option, void* param, sutWriteFileParam* writeParam)
{
    (void)ext;
    return KvFileOpt::saveAs(database, path, nullptr, 1, false, flags, extents, option, param, writeParam);
}
