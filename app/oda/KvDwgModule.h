#pragma once

// The bridge's start and stop for the engine: the kit, and with it the DWG interface of the drawing
// database.
class KvDwgModule {
public:
    // Starts the kit and, when that succeeded, installs the DWG interface, the font fix-up of the
    // multiline-text conversion and the tz merge of the reading conversion.
    static void Init();
    // Removes the font fix-up, the tz merge and the DWG interface and shuts the kit down.
    static void Uninit();
};
