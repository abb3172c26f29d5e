#pragma once

#include "database/core/TbDbObjectId.h"

class TbDbDatabase;

namespace Kv {

// The extents of a block record of db (a null space id: the block record of the current layout),
// read without opening it: true with the corners, false with all six outputs 0 when there is no
// space or it has no extents.
bool GetTbDbDatabaseBound(TbDbDatabase* db, double& minX, double& minY, double& minZ, double& maxX, double& maxY,
    double& maxZ, TbDbObjectId spaceId);

} // namespace Kv
