#pragma once

#include "database/core/IKvDwg.h"

#include <string>

// The DWG interface of the drawing database over the kit. It holds no state: each operation runs one
// worker for the duration of the call and answers its result. An operation whose worker the bridge
// does not have yet answers its failure value.
class IKvDwgImp : public IKvDwg {
public:
    // The one object KvDwgModule installs.
    static IKvDwgImp s_instance;

    ~IKvDwgImp() override;

    // 0 when the drawing was read into the database, else 3.
    int readDwgFile(void* database, const char* path, int mode, bool flag, const char* password,
        Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName) override;
    // 0 when the database was written, else 3.
    int saveAs(void* database, const char* path, const void* param, const char* ext, TbDb::TbDbDwgVersion version,
        TbDb::SaveType type) override;
    bool ImportDWF(void* database, const char* path, unsigned int* flags) override;
    // 0 success, -1 failure, 6 empty output path.
    int PrintPdf(stuPrintPdf* request) override;
    // 0 success, 1 write failed, 2 conversion failed, 6 empty output path.
    int cutDwg(TbDbDatabase* database, stuClipData* clip) override;
    bool ExportPdf(void* database, const char* path, const char* author, const char* keywords, const char* creator,
        const char* title, const char* producer, double paperHeight, double paperWidth, bool allLayouts,
        std::map<std::string, std::string>* parameters) override;
    bool DwgToPdf(const char* source, const char* output, const char* title, double paperHeight, double paperWidth,
        bool allLayouts, std::map<std::string, std::string>* parameters) override;
    bool DwgDxfInterconvert(const char* source, const char* target) override;
    // The kit's matrix from the coordinate system of the normal (the arbitrary-axis rule) to world
    // coordinates.
    TbGeMatrix3d GetOCSToWCSMatrix(const TbGeVector3d& normal) override;
    // The tz split of a drawing into "<path>_tz.dwg": true when that file was written. The flag is
    // not consulted and never changed.
    bool ProcTzFile(const char* path, bool& result) override;
    bool DwgToSVG(const Kv::stuExportSVG* request) override;

    // File names between UTF-8 and the local code page; a null text counts as empty.
    static std::string FileNameUtf8ToLocal(const char* name);
    static std::string FileNameLocalToUtf8(const char* name);
};
