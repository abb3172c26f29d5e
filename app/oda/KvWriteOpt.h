#pragma once

#include "app/oda/ExportPdf.h"
#include "database/core/IKvDwg.h"
#include "database/core/TbDb.h"
#include "foundation/KvStringA.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

#include <map>
#include <string>

class KvDocArx;
class OdDbDatabase;
class TbDbDatabase;

// The write side of the bridge: converts a drawing database into a new kit database and writes it, or writes a kit
// database that is already open, as DWG or DXF. One writer serves one call; a failing step writes its message into the
// error text.
class KvWriteOpt {
public:
    KvWriteOpt() = default;
    virtual ~KvWriteOpt();

    // A new kit database with default content, stamped with the fixed creation and update times and
    // filled from the drawing database by the writing conversion; for PDF export and with the
    // clip record (a window print or cut) when given. The unnamed flag and the version are not
    // consulted. On false odDatabase may hold the new, incomplete database.
    bool GetOdDbDatabase(TbDbDatabase* database, OdSmartPtr<OdDbDatabase>& odDatabase, KvDocArx* document, bool,
        bool forPdfExport, TbDb::TbDbDwgVersion, IKvDwg::stuClipData* clip);

    // Converts the drawing database and writes it as DWG or DXF (by the save type) in the version,
    // audited first. The untyped pointer is not consulted; buffer and length are never filled.
    bool Do(TbDbDatabase* database, const char* path, const void*, const char* password, TbDb::TbDbDwgVersion version,
        TbDb::SaveType saveType, unsigned char** buffer = nullptr, long* length = nullptr);

    // Converts the drawing database for PDF export and writes its PDF (ExportPdf): the paper in
    // millimetres, height first; all layouts or the kit's choice of one; the map holds the command
    // line's text parameters (null allowed). Null texts count as empty; a null or empty path fails
    // with "File Path Empty" before anything is converted.
    bool DoPdf(TbDbDatabase* database, const char* path, const char* author, const char* keywords, const char* creator,
        const char* title, const char* producer, double paperHeight, double paperWidth, bool allLayouts,
        std::map<std::string, std::string>* map);
    // DoPdf of a kit database opened from a file, exported as it is; failures are logged.
    bool DoPdf2(OdDbDatabase* database, const char* path, const char* author, const char* keywords, const char* creator,
        const char* title, const char* producer, double paperHeight, double paperWidth, bool allLayouts,
        std::map<std::string, std::string>* map);
    // Prints the request's window of its drawing to PDF on the request's paper: 0 success, -1
    // failure, 6 empty output path.
    int PrintPdf(IKvDwg::stuPrintPdf* request);
    // Writes the clip's window of the drawing as a new drawing (version 2000, DXF for a ".dxf" path,
    // else DWG): 0 success, 1 not written, 2 conversion failed, 6 empty output path.
    int CutDwg(TbDbDatabase* database, IKvDwg::stuClipData* clip);

    // DWF output is not offered: converts the drawing database as Do does, discards the result and
    // answers false.
    bool DoDwf(TbDbDatabase* database, const char* path);

    // Writes an open kit database: DXF for a path of file type "dxf", DWG for any other; audits it
    // first when asked.
    bool DoSave(OdSmartPtr<OdDbDatabase>& odDatabase, const char* path, const char* password,
        TbDb::TbDbDwgVersion version, bool audit);

    // A name with a leading "*" becomes "*U", which has the kit invent a fresh anonymous name when
    // the record is added; any other name stays as it is.
    OdString ProcAnonymityName(KvStringA name);

    const KvStringA& ErrorText() const { return m_error; }

private:
    // Exports a kit database through ExportPdf with the error text cleared first: a thrown kit error
    // becomes "Error: <description>", anything else "Unexpected error.", and an error text still
    // empty takes the exporter's. With logFailures, DoPdf2's lines are logged.
    bool ExportOdDatabase(OdDbDatabase* odDatabase, const ExportPdf::PdfParam& parameters,
        std::map<std::string, std::string>* map, bool logFailures);

    KvStringA m_error;
};

// A font file name with an extension: the name itself when the text after its last "." is not
// empty and names no folder, else the name followed by ".shx". Null or empty gives "".
std::string ProcShxFileName(const char* name);
