#include "app/cli/KvConversionRoute.h"
#include "foundation/KvT.h"

#include <gtest/gtest.h>

namespace {

using Route = KvConversionRoute;

TEST(ConversionRoute, CommandFirstThenTheKindsOfSourceAndTarget)
{
    const struct {
        const char* cmd;
        int source;
        int target;
        Route expected;
    } cases[] = {
        // A window command wins over the kinds; a cut to PDF prints.
        { "print_to_pdf", KvT::kFileDwg, KvT::kFileDwg, Route::kPrintWindow },
        { "print_to_pdf", KvT::kFileSvg, KvT::kFileSvg, Route::kPrintWindow },
        { "cut_dwg", KvT::kFileDxf, KvT::kFilePdf, Route::kPrintWindow },
        { "cut_dwg", KvT::kFileDwg, KvT::kFileDxf, Route::kCutWindow },
        // Only the command exactly so written is one.
        { "Print_to_pdf", KvT::kFileDwg, KvT::kFilePdf, Route::kDrawingToPdf },
        { "cut_dwg ", KvT::kFileDwg, KvT::kFileDxf, Route::kDrawingToDrawing },
        // Whole-file conversions of a DWG or DXF.
        { "", KvT::kFileDxf, KvT::kFilePdf, Route::kDrawingToPdf },
        { "", KvT::kFileDwg, KvT::kFileSvg, Route::kDrawingToSvg },
        { "", KvT::kFileDwg, KvT::kFileDxf, Route::kDrawingToDrawing },
        { "", KvT::kFileDxf, KvT::kFileDwg, Route::kDrawingToDrawing },
        // Anything else is read into the engine and written by the target's extension.
        { "", KvT::kFileDwg, KvT::kFileWeb, Route::kPlain },
        { "", KvT::kFileSvg, KvT::kFilePdf, Route::kPlain },
        { "", KvT::kFileUnknown, KvT::kFileDxf, Route::kPlain },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseConversion(c.cmd, c.source, c.target), c.expected)
            << "'" << c.cmd << "' " << c.source << " -> " << c.target;
}

} // namespace
