// The picture reader of raster images on any bytes: the header check and the PNG or JPEG decoder give
// a picture or a reason; nothing else (a crash, a sanitizer report, an exception) is allowed.
#include "kit/render/OdRenderImage.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    OdRenderImage::Header header;
    OdRenderImage::readHeader(data, size, header, why);
    // A bound on the pixels keeps the fuzzer's memory small; the checks before it are the same.
    cairo_surface_t* picture = OdRenderImage::decode(data, size, why, 1u << 20);
    if (picture != nullptr)
        cairo_surface_destroy(picture);
    return 0;
}
