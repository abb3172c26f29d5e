#pragma once

#include "kit/render/PdfExportParams.h"
#include "kit/runtime/OdRxModule.h"
#include "kit/runtime/OdRxObject.h"

// Writes a drawing as a PDF file: one page per layout asked for, drawn with cairo.
class PdfExporter : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(PdfExporter)

public:
    // Why an export failed (0: it did not).
    enum Result : OdUInt32 {
        kOk = 0,
        kNoDatabase = 1,
        kNoOutput = 2,
        kBadVersion = 3,
        kBadColorPolicy = 4,
        kLayoutNotFound = 5,
        kBadPage = 6,
        kWriteFailed = 7,
        kDrawingFailed = 8,
    };

    // Writes the file: 0 on success, else a Result whose text exportPdfErrorCode gives. The output
    // stream is flushed at the end; a failure to write any byte is a failure of the export.
    virtual OdUInt32 exportPdf(TD_PDF_2D_EXPORT::PDFExportParams& params);
    virtual OdString exportPdfErrorCode(OdUInt32 errorCode);

private:
    OdString m_writeError; // why the last export could not write its output
};

typedef OdSmartPtr<PdfExporter> PdfExporterPtr;

// The module "TD_PdfExport": makes PDF exporters.
class OdPdfExportModule : public OdRxModule {
    KV_RX_DECLARE_MEMBERS(OdPdfExportModule)

public:
    virtual PdfExporterPtr create();
};
