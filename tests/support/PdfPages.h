#pragma once

#include <string>
#include <vector>

namespace kvtest {

// One page's MediaBox size in points.
struct PdfPage {
    double width = 0.0;
    double height = 0.0;
};

// The pages of a PDF whose page dictionaries are written uncompressed (as the kit's exporter writes
// them), in the order of the file.
std::vector<PdfPage> pdfPages(const std::string& bytes);

// Millimetres in PDF points.
constexpr double pointsOfMm(double mm)
{
    return mm * 72.0 / 25.4;
}

// "qpdf --check" of the file: 1 when it passes, 0 when it fails, -1 when qpdf is not installed.
int qpdfCheck(const std::string& path);

// The bytes of a file ("" when it cannot be read).
std::string fileBytes(const std::string& path);

} // namespace kvtest
