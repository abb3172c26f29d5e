#pragma once

#include "database/core/ArxData.h"
#include "database/core/IKvDwg.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <functional>
#include <map>
#include <string>

// A DWG service that answers with a set status and notes what it saw during the read.
class FakeDwgService : public IKvDwg {
public:
    int readDwgFile(void* database, const char* path, int, bool, const char* password, Kcad::ReadContent,
        const std::function<KvStringA(const KvStringA&)>&) override
    {
        ++reads;
        const ArxData* arx = ArxData::Instance();
        interiorDuringRead = arx->interiorCall;
        callReadDuringRead = arx->readCallOption;
        relationOffDuringRead = arx->customEntityRelationOff;
        seenPath = path;
        seenPassword = password != nullptr ? password : "";
        if (status == 0 && onRead)
            onRead(static_cast<TbDbDatabase*>(database));
        return status;
    }
    int saveAs(void*, const char*, const void*, const char*, TbDb::TbDbDwgVersion, TbDb::SaveType) override
    {
        return status;
    }
    bool ImportDWF(void*, const char*, unsigned int*) override { return true; }
    int PrintPdf(stuPrintPdf*) override { return 0; }
    int cutDwg(TbDbDatabase*, stuClipData*) override { return 0; }
    bool ExportPdf(void*, const char*, const char*, const char*, const char*, const char*, const char*, double, double,
        bool, std::map<std::string, std::string>*) override
    {
        return true;
    }
    bool DwgToPdf(
        const char*, const char*, const char*, double, double, bool, std::map<std::string, std::string>*) override
    {
        return true;
    }
    bool DwgDxfInterconvert(const char*, const char*) override { return true; }
    TbGeMatrix3d GetOCSToWCSMatrix(const TbGeVector3d&) override { return TbGeMatrix3d(); }
    bool ProcTzFile(const char*, bool&) override { return true; }
    bool DwgToSVG(const Kv::stuExportSVG*) override { return true; }

    int status = 0;
    int reads = 0;
    // Fills the database of a successful read.
    std::function<void(TbDbDatabase*)> onRead;
    bool interiorDuringRead = false;
    bool callReadDuringRead = false;
    bool relationOffDuringRead = false;
    std::string seenPath;
    std::string seenPassword;
};
