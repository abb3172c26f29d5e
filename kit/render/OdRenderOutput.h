#pragma once

#include "kit/runtime/OdString.h"

#include <cairo.h>

#include <memory>

class OdStreamBuf;

// Cairo's output into a stream of the kit: the first failure to write stops the writing and is kept
// (cairo then reports a write error).
struct OdRenderStreamSink {
    OdStreamBuf* stream = nullptr;
    bool failed = false;
    OdString error;

    // The write function cairo's stream surfaces call with the sink as closure.
    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);
};

// Owners of cairo objects.
struct OdRenderCairoDeleter {
    void operator()(_cairo* cairo) const;
    void operator()(_cairo_surface* surface) const;
};
typedef std::unique_ptr<_cairo, OdRenderCairoDeleter> OdRenderCairoPtr;
typedef std::unique_ptr<_cairo_surface, OdRenderCairoDeleter> OdRenderSurfacePtr;
