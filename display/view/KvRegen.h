#pragma once

#include "database/core/TbDbObjectId.h"

class KorvelTextureManager;
class TbApDocument;

namespace Kv {

// Regenerates the display of a layout of the document (null: the active document; a null layout
// id: the current layout): the view's instance drawings are cleared, the layout's display store is
// built again (BulidSpaceData, in 3D mode with a 3D document) and the instances of its block record
// regenerated. Every call with an engine document is counted. False without an engine document,
// and, with the display left alone, for an id that does not open as a layout.
bool Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc);
// Builds the display store of the layout's display handle from its block record: the view takes the
// handle's line-weight flag and marks its grid for rebuilding, with recalc the logic frame is
// centred on what the view shows (factor as in KvViewData::ReCalcData), a paper layout shows its
// sheet with the sheet entity's values, and the entities are drawn followed by the layout's drawing
// background. psltscale is the layout's paper linetype scaling (-1 for model space), mode the
// draw-order mode. False when the layout, its handle or its block record is missing.
bool BulidSpaceData(
    TbDbObjectId layoutId, double factor, bool recalc, double psltscale, KorvelTextureManager* textures, int mode);
// How many regenerations ran, and the layout id the last one was asked for.
long RegenCount();
TbDbObjectId LastRegenLayoutId();

// Re-centres the logic frame of the document's current display handle on the view and re-maps its
// index, keeping the graph units (null: the active document); every call with an engine document
// is counted. False without an engine document or a current layout.
bool RegenSearchSapce(TbApDocument* document, double factor);
long RegenSearchSapceCount();

} // namespace Kv
