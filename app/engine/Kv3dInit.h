#pragma once

#include "database/core/TbDbObjectId.h"

class TbDbDatabase;
class TbDbViewportTableRecord;

// The choice of the process-wide view-state provider.
namespace Kv3d {

// Whether 3D views may be chosen at all; false at start, set by Korvel::Enable3D only.
extern bool _kv_isEnable3D;

// Registers the 3D provider when enable is true and 3D is enabled, else the 2D one.
void init(bool enable);
// Registers the provider that fits the drawing: 3D when 3D is enabled and the "*Active" viewport
// record does not look along +Z; 2D on every failure.
void initFromDatabase(TbDbDatabase* db);
// True when the record's normalised view direction is not +Z (squared difference above 1e-7).
bool is3DViewport(TbDbViewportTableRecord* record);
// The id of the live "*Active" record of the database's viewport table; the null id without a
// database, a table that opens or such a record. The table is closed again.
TbDbObjectId activeViewportRecordId(TbDbDatabase* db);

} // namespace Kv3d
