#pragma once

#include "kit/db/OdDbMTextFragment.h"

class OdDbMText;
class OdGiWorldDraw;

// The engine's multiline text layout, installed in the kit (OdDbMText::setLayoutHook) while the bridge
// runs: a kit text is copied into an engine text outside any database, laid out in the kit drawing's
// code page with the fonts of the kit text's style, and its fragments are handed to the kit.
class KvMTextLayout {
public:
    // The layout hook: eOk after handing the fragments to emit in order, stopping when it answers 0 (a
    // text whose contents give no fragment emits none).
    static OdResult Layout(const OdDbMText& text, OdGiWorldDraw* context, OdDbMTextEnum emit, void* param);
    static void Install();
    static void Remove();
};
