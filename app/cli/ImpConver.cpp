#include "app/cli/ImpConver.h"

#include "app/cli/CKvCutDwg.h"
#include "app/cli/CKvPrintPdf.h"
#include "app/cli/ImpConverParam.h"
#include "app/cli/KvConversionRoute.h"
#include "conversion/KvConversionReport.h"
#include "database/core/CKvDwgOpt.h"
#include "database/core/stuExportSVG.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "foundation/KvT.h"

#include <cmath>

namespace {

constexpr double kWindowTolerance = 1e-7;

// The window of the parameters: 0 when usable, else the code for missing keys (first) or for a
// window without width or height (second), after logging its text.
int readWindow(TbGePoint3d& corner1, TbGePoint3d& corner2, const char* operation, int missingCode)
{
    corner1 = corner2 = TbGePoint3d(0.0, 0.0, 0.0);
    std::string text = operation;
    if (!ImpConverParam::getInstance()->getBoundRect(corner1, corner2)) {
        Kv::writeLog((text + " getBoundRect error").c_str(), Kv::kLogError, KvLoss::kFailureMessages);
        return missingCode;
    }
    if (std::fabs(corner1.x - corner2.x) < kWindowTolerance || std::fabs(corner1.y - corner2.y) < kWindowTolerance) {
        Kv::writeLog((text + " pt1 pt2 error").c_str(), Kv::kLogError, KvLoss::kFailureMessages);
        return missingCode + 1;
    }
    return 0;
}

} // namespace

int ImpConver::WriteFailureCode(KvConversionRoute route, int targetType)
{
    switch (route) {
    case KvConversionRoute::kPrintWindow:
        return 203;
    case KvConversionRoute::kCutWindow:
        return 213;
    case KvConversionRoute::kDrawingToPdf:
        return 223;
    case KvConversionRoute::kDrawingToDrawing:
        return 233;
    case KvConversionRoute::kDrawingToSvg:
        return 276;
    case KvConversionRoute::kPlain:
        break;
    }
    return targetType == KvT::kFilePdf ? 111 : 2;
}

ImpConver::ImpConver() = default;

bool ImpConver::PrintToPdf(std::string source, std::string output, KvOcxObject* object)
{
    TbGePoint3d corner1;
    TbGePoint3d corner2;
    m_code = readWindow(corner1, corner2, "PrintToPdf", 201);
    if (m_code != 0)
        return false;
    // Any two opposite corners: the print takes them as given.
    CKvPrintPdf printer;
    printer.m_source = std::move(source);
    printer.m_output = std::move(output);
    printer.m_corner1 = corner1;
    printer.m_corner2 = corner2;
    printer.m_rotation = ImpConverParam::getInstance()->roateAngle();
    const bool ok = printer.Print(object);
    m_code = ok ? 0 : 203;
    return ok;
}

bool ImpConver::CupDwg(std::string source, std::string output, KvOcxObject* object)
{
    TbGePoint3d corner1;
    TbGePoint3d corner2;
    m_code = readWindow(corner1, corner2, "CupDwg", 211);
    if (m_code != 0)
        return false;
    CKvCutDwg cutter;
    cutter.m_source = std::move(source);
    cutter.m_output = std::move(output);
    cutter.m_corner1 = corner1;
    cutter.m_corner2 = corner2;
    const bool ok = cutter.Cut(object);
    m_code = ok ? 0 : 213;
    return ok;
}

bool ImpConver::DwgToPdf(std::string source, std::string output)
{
    double width = 2048.0;
    double height = 2048.0;
    ImpConverParam* param = ImpConverParam::getInstance();
    // The export's report, which the bridge's joins: its failure lines count in its end line.
    KvConversionReport report("pdf", output);
    // Without both paper keys the whole drawing goes on 2048 by 2048.
    param->getPaperSize(width, height);
    const bool ok = CKvDwgOpt().DwgToPdf(source.c_str(), output.c_str(), "", height, width, true, param->textTable());
    if (ok) {
        m_code = 0;
        return true;
    }
    m_message = "dwg to pdf error";
    m_code = 223;
    Kv::writeLog("DwgToPdf  error", Kv::kLogError, KvLoss::kFailureMessages);
    return false;
}

bool ImpConver::DwgDxfInterconvert(std::string source, std::string output)
{
    KvConversionReport report("convert", source + " to " + output);
    if (CKvDwgOpt().DwgDxfInterconvert(source.c_str(), output.c_str())) {
        m_code = 0;
        return true;
    }
    m_message = "dwg dxf convert error";
    m_code = 233;
    Kv::writeLog("DwgDxfInterconvert error", Kv::kLogError, KvLoss::kFailureMessages);
    return false;
}

bool ImpConver::DwgToSvg(std::string source, std::string output)
{
    KvConversionReport report("svg", output);
    Kv::stuExportSVG record;
    record.srcPath = source;
    record.outPath = output;
    if (CKvDwgOpt().DwgToSVG(&record)) {
        m_code = 0;
        return true;
    }
    m_message = "dwg to svg error";
    m_code = 276;
    Kv::writeLog("dwg to svg error", Kv::kLogError, KvLoss::kFailureMessages);
    return false;
}
