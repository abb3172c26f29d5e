#include "app/cli/KvConversionRoute.h"

#include "foundation/KvT.h"

KvConversionRoute ChooseConversion(const std::string& cmd, int sourceType, int targetType)
{
    if (cmd == "print_to_pdf" || (cmd == "cut_dwg" && targetType == KvT::kFilePdf))
        return KvConversionRoute::kPrintWindow;
    if (cmd == "cut_dwg")
        return KvConversionRoute::kCutWindow;
    const bool drawing = sourceType == KvT::kFileDwg || sourceType == KvT::kFileDxf;
    if (!drawing)
        return KvConversionRoute::kPlain;
    if (targetType == KvT::kFilePdf)
        return KvConversionRoute::kDrawingToPdf;
    // A drawing to SVG goes to the SVG export, not into a web drawing named ".svg".
    if (targetType == KvT::kFileSvg)
        return KvConversionRoute::kDrawingToSvg;
    if (targetType == KvT::kFileDwg || targetType == KvT::kFileDxf)
        return KvConversionRoute::kDrawingToDrawing;
    return KvConversionRoute::kPlain;
}
