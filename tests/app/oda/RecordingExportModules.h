#pragma once

#include "kit/runtime/OdTypes.h"

#include <string>
#include <utility>
#include <vector>

namespace bridgetest {

// What the bridge handed the PDF exporter last. The test program registers its own "TD_PdfExport"
// and "TD_SvgExport" before the bridge's module map (the kit keeps the first registration of a
// name): its PDF exporter records each request and then exports as the kit's does, or answers the
// code a test sets; its SVG module is the kit's unless a test declares it missing.
struct RecordedPdfExport {
    int calls = 0;
    OdUInt32 flags = 0;
    int colorPolicy = -1;
    // Title, author, subject, keywords, creator, producer.
    std::vector<std::string> texts;
    int version = 0;
    std::vector<std::string> layouts;
    // Width and height of each page, in millimetres.
    std::vector<std::pair<double, double>> pages;
};

RecordedPdfExport& recordedPdf();
// The code the exporter answers instead of exporting (0: it exports).
void setPdfAnswer(OdUInt32 code);
// Whether the factory of "TD_SvgExport" makes no module.
void setSvgModuleMissing(bool missing);

} // namespace bridgetest
