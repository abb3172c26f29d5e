#pragma once

#include <string>

// The conversion a job runs, chosen from its command and the kinds of its source and target
// (KvT::GetFileType). The command line and the web function choose through ChooseConversion alone.
enum class KvConversionRoute {
    // print_to_pdf, or cut_dwg with a PDF target: a window printed to PDF.
    kPrintWindow,
    // cut_dwg with any other target: a window cut into a new drawing.
    kCutWindow,
    // A DWG or DXF to PDF, SVG, or DWG/DXF: the whole file through the kit.
    kDrawingToPdf,
    kDrawingToSvg,
    kDrawingToDrawing,
    // Everything else: read into the engine and written by the target's extension.
    kPlain,
};

// The command counts only exactly so written ("Print_to_pdf" is no command).
KvConversionRoute ChooseConversion(const std::string& cmd, int sourceType, int targetType);
