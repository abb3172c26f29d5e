#pragma once

// The bridge's start and stop for the engine: the kit, and with it the DWG interface of the drawing
// database.
class KvDwgModule {
public:
    // Starts the kit and, when that succeeded, installs the DWG interface and the font fix-up of the
    // multiline-text conversion.
    static void Init();
    // Removes the font fix-up and the DWG interface and shuts the kit down.
    static void Uninit();
};
