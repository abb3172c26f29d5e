#include "kit/render/OdRenderOutput.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdStreamBuf.h"

#include <cairo.h>

cairo_status_t OdRenderStreamSink::write(void* closure, const unsigned char* data, unsigned int length)
{
    OdRenderStreamSink& sink = *static_cast<OdRenderStreamSink*>(closure);
    if (sink.failed || sink.stream == nullptr) {
        sink.failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    // Nothing may be thrown through cairo: the stream's failure is kept and reported afterwards.
    try {
        sink.stream->putBytes(data, length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const OdError& error) {
        sink.error = error.description();
    } catch (...) {
        sink.error = L"the output stream failed";
    }
    sink.failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
}

void OdRenderCairoDeleter::operator()(_cairo* cairo) const
{
    cairo_destroy(cairo);
}

void OdRenderCairoDeleter::operator()(_cairo_surface* surface) const
{
    cairo_surface_destroy(surface);
}
