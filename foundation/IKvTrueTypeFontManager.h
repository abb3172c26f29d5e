#pragma once

#include "foundation/KvStringA.h"

#include <functional>

class IKvTrueTypeFont;

// What the layers below the text library need of its TrueType font registry: creation through the
// kernel services, one start-up call that loads the default TrueType font named in KernelData,
// deletion through this interface (which releases every loaded font) when the kernel stops, and the
// font lookup of the text tools.
class IKvTrueTypeFontManager {
public:
    virtual ~IKvTrueTypeFontManager() = default;
    // Loads the default font from the font folder; false (after logging) when it cannot be loaded.
    virtual bool init() = 0;
    // The font for the name (case-insensitive), or the default font when the name cannot be loaded;
    // null only when there is no font at all (the neutral answer). The registry keeps the font.
    virtual IKvTrueTypeFont* getTrueTypeFont(KvStringA name)
    {
        (void)name;
        return nullptr;
    }
    // Whether the font file (its file-name part, lower-cased) was already loaded over the network.
    // Neutrally false.
    virtual bool isAlreadyNetworkLoaded(const char* name)
    {
        (void)name;
        return false;
    }
    // Asks for the TrueType or OpenType font file to be fetched and calls done with the outcome.
    // Nothing is fetched over a network here: neutrally done(false) at once.
    virtual void NetworkLoadShxFile(const char* name, const std::function<void(bool)>& done)
    {
        (void)name;
        if (done)
            done(false);
    }
};
