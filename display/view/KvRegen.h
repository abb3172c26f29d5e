#pragma once

#include "database/core/TbDbObjectId.h"

class TbApDocument;
class TbDbDatabase;

namespace Kv {

// Regenerates the display of a layout of the document (null: the active document; a null layout
// id: the current layout). False without an engine document. This first form builds no display
// data yet: it counts the regenerations and keeps the layout of the last one.
bool Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc);
// How many regenerations ran, and the layout id the last one was asked for.
long RegenCount();
TbDbObjectId LastRegenLayoutId();

// Re-centres the logic frame of the document's current display handle on the view and re-maps its
// index, keeping the graph units (null: the active document). False without an engine document.
// The display store has no index to re-map yet: this first form only counts the rebuilds.
bool RegenSearchSapce(TbApDocument* document, double factor);
long RegenSearchSapceCount();

// The extents of a block record of db (a null space id: the block record of the current layout),
// read without opening it: true with the corners, false with all six outputs 0 when there is no
// space or it has no extents.
bool GetTbDbDatabaseBound(TbDbDatabase* db, double& minX, double& minY, double& minZ, double& maxX, double& maxY,
    double& maxZ, TbDbObjectId spaceId);

} // namespace Kv
