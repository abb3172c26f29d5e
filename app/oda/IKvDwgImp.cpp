#include "app/oda/IKvDwgImp.h"

#include "app/oda/ExportSVG.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvProcTzFile.h"
#include "app/oda/KvReadOpt.h"
#include "app/oda/KvWriteOpt.h"
#include "conversion/KvConversionReport.h"
#include "database/core/stuExportSVG.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvStringConvert.h"
#include "geometry/facade/TbGeVector3d.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEnums.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdaFileModes.h"

IKvDwgImp IKvDwgImp::s_instance;

IKvDwgImp::~IKvDwgImp() = default;

namespace {

// Opens a drawing file for a whole-file conversion or export: shared, code pages converted, no
// password, fully loaded, loaded on several threads, dimension blocks kept as stored. A failure is
// the failure of the operation, with the kit's reason.
bool openSource(const KvStringA& path, OdSmartPtr<OdDbDatabase>& database)
{
    KvStringA error;
    if (KvOpenSave::Open(path, nullptr, database, error, Oda::kShareDenyNo, true, nullptr, false, true, true))
        return true;
    KvConversionReport::OperationFailed(error.empty() ? std::string("cannot open ") + path.c_str() : error.c_str());
    return false;
}

// Ends an operation of the bridge: a failure goes to the day log with the reason its worker gave.
bool finish(bool done, const std::string& reason)
{
    if (!done)
        KvConversionReport::OperationFailed(reason);
    return done;
}

std::string text(const char* value)
{
    return value != nullptr ? value : "";
}

} // namespace

int IKvDwgImp::readDwgFile(void* database, const char* path, int mode, bool flag, const char* password,
    Kcad::ReadContent readContent, const std::function<KvStringA(const KvStringA&)>& mapName)
{
    KvConversionReport report("read", text(path));
    KvReadOpt reader;
    const bool done = reader.Do(static_cast<TbDbDatabase*>(database), path, mode, flag, password, readContent, mapName);
    return finish(done, reader.ErrorText().c_str()) ? 0 : 3;
}

int IKvDwgImp::saveAs(void* database, const char* path, const void* param, const char* ext,
    TbDb::TbDbDwgVersion version, TbDb::SaveType type)
{
    KvConversionReport report("write", text(path));
    KvWriteOpt writer;
    const bool done = writer.Do(static_cast<TbDbDatabase*>(database), path, param, ext, version, type);
    return finish(done, writer.ErrorText().c_str()) ? 0 : 3;
}

bool IKvDwgImp::ImportDWF(void* database, const char* path, unsigned int* flags)
{
    KvConversionReport report("read", text(path));
    KvReadOpt reader;
    const bool done = reader.DoDwf(static_cast<TbDbDatabase*>(database), path, flags);
    return finish(done, reader.ErrorText().c_str());
}

int IKvDwgImp::PrintPdf(stuPrintPdf* request)
{
    KvConversionReport report("print", request != nullptr ? request->outputPath : std::string());
    KvWriteOpt writer;
    const int result = writer.PrintPdf(request);
    finish(result == 0, writer.ErrorText().c_str());
    return result;
}

int IKvDwgImp::cutDwg(TbDbDatabase* database, stuClipData* clip)
{
    KvConversionReport report("cut", clip != nullptr ? clip->outputPath : std::string());
    KvWriteOpt writer;
    const int result = writer.CutDwg(database, clip);
    finish(result == 0, writer.ErrorText().c_str());
    return result;
}

bool IKvDwgImp::ExportPdf(void* database, const char* path, const char* author, const char* keywords,
    const char* creator, const char* title, const char* producer, double paperHeight, double paperWidth,
    bool allLayouts, std::map<std::string, std::string>* parameters)
{
    KvConversionReport report("pdf", text(path));
    KvWriteOpt writer;
    // The reason is the writer's once it has run.
    const bool done = writer.DoPdf(static_cast<TbDbDatabase*>(database), path, author, keywords, creator, title,
        producer, paperHeight, paperWidth, allLayouts, parameters);
    return finish(done, writer.ErrorText().c_str());
}

bool IKvDwgImp::DwgToPdf(const char* source, const char* output, const char* title, double paperHeight,
    double paperWidth, bool allLayouts, std::map<std::string, std::string>* parameters)
{
    KvConversionReport report("pdf", text(output));
    OdSmartPtr<OdDbDatabase> database;
    if (!openSource(KvStringA(text(source)), database))
        return false;
    KvWriteOpt writer;
    const bool done
        = writer.DoPdf2(database.get(), output, "", "", "", title, "", paperHeight, paperWidth, allLayouts, parameters);
    return finish(done, writer.ErrorText().c_str());
}

bool IKvDwgImp::DwgDxfInterconvert(const char* source, const char* target)
{
    KvConversionReport report("convert", text(source) + " to " + text(target));
    const KvStringA path(text(source));
    OdSmartPtr<OdDbDatabase> database;
    if (!openSource(path, database)) {
        Kv::writeLog("Open File Failed", Kv::kLogError, KvLoss::kFailureMessages);
        Kv::writeLog(path.c_str(), Kv::kLogError, KvLoss::kFailureMessages);
        return false;
    }
    KvOpenSave::FixEmptyNameTableRecord(database);
    // Every interconversion writes version 2000 ("AC1015"), whatever the source's version.
    KvWriteOpt writer;
    const bool done = writer.DoSave(database, target, nullptr, TbDb::TbDbDwgVersion(OdDb::kDHL_1015), false);
    return finish(done, writer.ErrorText().c_str());
}

TbGeMatrix3d IKvDwgImp::GetOCSToWCSMatrix(const TbGeVector3d& normal)
{
    // Both matrices are row-major 4x4: the entries copy across one for one.
    const OdGeMatrix3d kit = OdGeMatrix3d::planeToWorld(OdGeVector3d(normal.x, normal.y, normal.z));
    TbGeMatrix3d matrix;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            matrix.entry[row][column] = kit.entry[row][column];
    }
    return matrix;
}

bool IKvDwgImp::ProcTzFile(const char* path, bool& result)
{
    KvConversionReport report("tz", text(path));
    KvProcTzFile worker;
    return worker.Do(path, result);
}

bool IKvDwgImp::DwgToSVG(const Kv::stuExportSVG* request)
{
    KvConversionReport report("svg", request != nullptr ? std::string(request->outPath) : std::string());
    OdSmartPtr<OdDbDatabase> database;
    if (request == nullptr || !openSource(request->srcPath, database))
        return false;
    ExportSVG exporter(database.get());
    const bool done = exporter.DoExport(request);
    return finish(done, exporter.ErrorText());
}

std::string IKvDwgImp::FileNameUtf8ToLocal(const char* name)
{
    return KvStringConvert::Utf8ToLocal(name != nullptr ? name : "");
}

std::string IKvDwgImp::FileNameLocalToUtf8(const char* name)
{
    return KvStringConvert::LocalToUtf8(KvStringA(name != nullptr ? name : ""));
}
