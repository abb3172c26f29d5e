#pragma once

#include "display/KvViewBase.h"

// The engine's view of a document.
class KvViewArx : public KvViewBase {
public:
    KvViewArx();
    ~KvViewArx() override;

    void onSize() override;
    // Without a current display handle false; otherwise the background reactors rebuild their
    // graphics for the handle's view data before the view paints.
    bool OnPaint(const double* modelView, const double* projection) override;
    // Regenerates the current layout of the view's document (Kv::Regen), when the document is an
    // engine document.
    void RegenInDraw(KvViewData* viewData) override;
    // Clears the graphics buffers of block instances; a headless view has none.
    void clearOpenGL();
};
