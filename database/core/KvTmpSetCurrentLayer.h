#pragma once

#include "database/core/TbDbObjectId.h"

class TbDbDatabase;

// Makes a layer the current layer of a database for a scope (a null layer changes nothing) and
// sets the layer found at the start back at its end, announced as any CLAYER change. A null
// database stands for the working database of the host services; without them nothing changes.
class KvTmpSetCurrentLayer {
public:
    KvTmpSetCurrentLayer(TbDbObjectId layerId, TbDbDatabase* db);
    virtual ~KvTmpSetCurrentLayer();
    KvTmpSetCurrentLayer(const KvTmpSetCurrentLayer&) = delete;
    KvTmpSetCurrentLayer& operator=(const KvTmpSetCurrentLayer&) = delete;

private:
    TbDbObjectId m_savedLayerId;
    TbDbDatabase* m_database;
};
