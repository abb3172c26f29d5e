#pragma once

#include "foundation/Kv3dBase.h"

namespace Kv3d {

// The 2D view state: the window the view of an engine object shows, in small coordinates, its
// twist and the document-to-small matrix.
class Korvel2d : public Kv3dBase {
public:
    bool is3dMode() const override { return false; }
    // The JSON text, valid until this provider's next call.
    const char* getViewDataJsonParam(void* engineObject, bool useSavedBox) override;

    static Korvel2d s_instance;
};

} // namespace Kv3d
