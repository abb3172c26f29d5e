#pragma once

#include "database/core/TbDbObjectId.h"

#include <set>

class TbDbDatabase;

// The entities of one database whose display waits to be rebuilt. A queued entity carries the
// id-record flag 0x8000 until it is redrawn or the queue is cleared.
class KvEntityUpDisplayManager {
public:
    explicit KvEntityUpDisplayManager(TbDbDatabase* database);
    virtual ~KvEntityUpDisplayManager();
    KvEntityUpDisplayManager(const KvEntityUpDisplayManager&) = delete;
    KvEntityUpDisplayManager& operator=(const KvEntityUpDisplayManager&) = delete;

    // Sets the id's flag 0x8000 and queues it (once).
    void addNeedUpDisplay(const TbDbObjectId& id);
    bool isNeedUpDisplay() const { return !m_ids.empty(); }
    // Draws every queued entity of the current space again in the display store of the document's
    // display handle (erased ones are skipped, frozen layers not drawn) and empties the queue; each
    // queued id loses its flag 0x8000.
    void upDisplay();
    // Empties the queue; with clearFlags the queued ids lose their flag 0x8000 first.
    void clear(bool clearFlags);

private:
    std::set<TbDbObjectId> m_ids;
    TbDbDatabase* m_database;
};
