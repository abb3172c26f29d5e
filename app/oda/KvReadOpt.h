#pragma once

#include "database/core/KcadErrorStatus.h"
#include "foundation/KvStringA.h"

#include <functional>

class OdDbDatabase;
class TbDbDatabase;

// The read side of the bridge: fills an existing drawing database from one file. A DWG or DXF file
// is opened by the kit into a temporary kit database, a DWF file is imported into one; the
// database conversion then copies it into the drawing database and the kit database is released.
// One reader serves one call; a failing step writes its message into the error text.
class KvReadOpt {
public:
    KvReadOpt() = default;
    virtual ~KvReadOpt();

    // True when the path, its backslashes turned into slashes, names an existing regular file. The
    // folder (the text before the last slash) is written when the path holds a slash; on failure
    // the error text gets the message.
    static bool VerifyFilePath(const char* path, KvStringA& folder, KvStringA& error);

    // Reads a DWG or DXF file into the database: the kit's share mode, whether the kit may convert
    // code pages, the password (null or empty for none), the read-content flags and the path
    // mapping handed to the conversion.
    bool Do(TbDbDatabase* database, const char* path, int shareMode, bool allowCodePageConversion, const char* password,
        Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName);
    // The conversion half of Do: copies a drawing the kit has already read into the database
    // (folder: the folder of the drawing's file, for its relative paths). As in Do, the kit's
    // entities leave memory as the conversion takes them (their ids stay): the kit database is for
    // releasing afterwards.
    bool Convert(TbDbDatabase* database, OdDbDatabase* odDatabase, const KvStringA& folder,
        Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName);
    // Imports a DWF file into the database; the flags are not consulted.
    bool DoDwf(TbDbDatabase* database, const char* path, unsigned int* flags);

    const KvStringA& ErrorText() const { return m_error; }

private:
    KvStringA m_error;
};
