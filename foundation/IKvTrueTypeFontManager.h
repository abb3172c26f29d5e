#pragma once

// What the kernel needs of the TrueType font registry of the text library: creation through the
// kernel services, one start-up call that loads the default TrueType font named in KernelData, and
// deletion through this interface (which releases every loaded font) when the kernel stops.
class IKvTrueTypeFontManager {
public:
    virtual ~IKvTrueTypeFontManager() = default;
    // Loads the default font from the font folder; false (after logging) when it cannot be loaded.
    virtual bool init() = 0;
};
