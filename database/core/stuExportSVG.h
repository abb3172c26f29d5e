#pragma once

#include "foundation/KvStringA.h"

namespace Kv {

// The request of a whole-drawing SVG export (IKvDwg::DwgToSVG): the drawing to read and the SVG file to
// write.
struct stuExportSVG {
    KvStringA srcPath;
    KvStringA outPath;
};

} // namespace Kv
