#include "kit/runtime/OdInitialize.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxDynamicLinker.h"
#include "kit/runtime/OdRxSystemServices.h"

#include <utility>
#include <vector>

namespace {

OdRxSystemServices* g_services = nullptr;
int g_initCount = 0;

std::vector<std::pair<OdKitLayerHook, OdKitLayerHook>>& layerHooks()
{
    static std::vector<std::pair<OdKitLayerHook, OdKitLayerHook>> hooks;
    return hooks;
}

// Runs the shut-down of the first `count` layers, last first; the first exception is passed on after
// all of them ran.
void shutDownLayers(size_t count)
{
    bool failed = false;
    OdError firstError(eOk);
    while (count > 0) {
        --count;
        const OdKitLayerHook uninit = layerHooks()[count].second;
        if (uninit == nullptr)
            continue;
        try {
            uninit();
        } catch (const OdError& e) {
            if (!failed)
                firstError = e;
            failed = true;
        }
    }
    if (failed)
        throw firstError;
}

} // namespace

OdRxSystemServices* odSystemServices()
{
    return g_services;
}

void odrxAddLayerHooks(OdKitLayerHook initialize, OdKitLayerHook uninitialize)
{
    layerHooks().emplace_back(initialize, uninitialize);
}

void odInitialize(OdRxSystemServices* systemServices)
{
    if (systemServices == nullptr)
        throw OdError(eInvalidInput);
    if (g_initCount > 0) {
        ++g_initCount;
        return;
    }
    systemServices->addRef();
    g_services = systemServices;
    size_t started = 0;
    try {
        for (; started < layerHooks().size(); ++started) {
            if (const OdKitLayerHook init = layerHooks()[started].first)
                init();
        }
    } catch (...) {
        try {
            shutDownLayers(started);
        } catch (...) {
        }
        g_services = nullptr;
        systemServices->release();
        throw;
    }
    g_initCount = 1;
}

void odUninitialize()
{
    if (g_initCount == 0)
        return;
    if (--g_initCount > 0)
        return;
    struct ReleaseServices {
        OdRxSystemServices* services;
        ~ReleaseServices()
        {
            g_services = nullptr;
            services->release();
        }
    } releaseAtEnd { g_services };
    odrxDynamicLinker()->unloadAll();
    shutDownLayers(layerHooks().size());
}
