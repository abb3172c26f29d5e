#pragma once

#include "kit/gi/OdGsModule.h"

// The module "TD_SvgExport": while loaded, the command "svgout" on the kit's command stack writes the
// drawing of its command context as an SVG file. Its answers, in order: the output file, the line
// weight scale, the number precision, the image base, the image URL, the default image extension, the
// substitute font family, the scale factor (0 fits the drawing to the picture), the picture's height
// and width in pixels, hidden line removal, blended gradients and the colour policy ("Default",
// "Mono" or "Grayscale"). An empty answer takes the default. The active layout is drawn (model space
// while TILEMODE is on); texts are drawn as geometry and images embedded. A file that cannot be
// written throws OdError, and no partial file is left in its place.
class SvgExportModule : public OdGsBaseModule {
    KV_RX_DECLARE_MEMBERS(SvgExportModule)

public:
    void initApp() override;
    void uninitApp() override;
};
