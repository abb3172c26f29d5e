#include "kit/render/OdRenderDeflate.h"

namespace {

// zlib's deflateInit: a zlib stream with the largest window and the default memory level.
constexpr int kMemoryLevel = 8;

} // namespace

extern "C" int __wrap_deflateInit_(z_streamp stream, int level, const char* version, int streamSize)
{
    return deflateInit2_(stream, OdRenderDeflate::level(level), Z_DEFLATED, MAX_WBITS, kMemoryLevel,
        Z_DEFAULT_STRATEGY, version, streamSize);
}
