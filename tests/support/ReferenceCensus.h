#pragma once

#include "kit/db/OdDbDatabase.h"

#include <string>
#include <vector>

namespace kvtest {

// The census of the shared real drawings ("realworld/reference-census.json"): for each drawing,
// every entity an independent reader finds, per block, as handle and DXF type.
class ReferenceCensus {
public:
    // Reads the census text; an empty or unreadable text gives no drawings.
    explicit ReferenceCensus(const std::string& json);

    const std::vector<std::string>& drawings() const { return m_drawings; }

    // What the database read from the drawing misses of its census, one entry per entity: an
    // entity not under its handle, of another type, in no block, or the entities of one census
    // block spread over several blocks (the census names some anonymous blocks by the dynamic
    // block they come from, so blocks are compared by what they hold). Empty when nothing is.
    std::string missing(OdDbDatabase* db, const std::string& drawing) const;

private:
    struct Entity {
        std::string block;
        std::string handle;
        std::string type;
    };
    std::vector<std::string> m_drawings;
    std::vector<std::vector<Entity>> m_entities;
};

} // namespace kvtest
