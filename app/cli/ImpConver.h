#pragma once

#include <string>

class KvOcxObject;
enum class KvConversionRoute;

// The conversions the command line chooses between. Each sets the result code on every path (0
// success) and, on some failures, a short message; each answers true exactly when the code is 0.
class ImpConver {
public:
    // The code of a conversion whose target cannot be written: 203, 213, 223, 233, 276, or for the
    // plain conversion 111 (a PDF target) or 2.
    static int WriteFailureCode(KvConversionRoute route, int targetType);

    ImpConver();

    // The parameter window of the source to the PDF file output: 0, or 201 (window keys missing),
    // 202 (window without width or height), 203 (paper keys missing, source unreadable, print failed).
    bool PrintToPdf(std::string source, std::string output, KvOcxObject* object);
    // The parameter window of the source cut into a new drawing: 0, 211, 212 or 213, as above.
    bool CupDwg(std::string source, std::string output, KvOcxObject* object);
    // A whole DWG or DXF file to PDF, without reading it into the engine: 0 or 223.
    bool DwgToPdf(std::string source, std::string output);
    // DWG to DXF, DXF to DWG or a rewrite in the same format, by the two extensions: 0 or 233.
    bool DwgDxfInterconvert(std::string source, std::string output);
    // A whole DWG or DXF file to SVG: 0 or 276.
    bool DwgToSvg(std::string source, std::string output);

    int code() const { return m_code; }
    const std::string& message() const { return m_message; }

private:
    int m_code = -1;
    std::string m_message;
};
