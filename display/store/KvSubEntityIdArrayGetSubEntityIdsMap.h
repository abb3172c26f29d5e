#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Kv {

struct KvSubEntityIdArray;

// The full id path of a graph unit drawn inside block references: the unit's id followed by the
// ids of its sub-entity path, the top id (the path's last: the top-level entity that owns the
// unit) and the leaf id (the unit's own). A unit without a path has an empty path, top id 0 and
// its own id as leaf.
struct KvSubEntityIdArrayGetSubEntityIds {
    std::vector<long long> ids;
    uint16_t usCount = 0;
    long long llTopId = 0;
    long long llLeafId = 0;

    // From a graph unit (SpaceData::stuGraphUnit*).
    explicit KvSubEntityIdArrayGetSubEntityIds(const void* unit);
    // From the entity id a unit carries and its sub-entity id array (null for none).
    KvSubEntityIdArrayGetSubEntityIds(long long entityId, const KvSubEntityIdArray* array);
};

// Id paths of graph units, made on first request and kept.
class KvSubEntityIdArrayGetSubEntityIdsMap {
public:
    // The path of the unit (a SpaceData::stuGraphUnit*, not null).
    const KvSubEntityIdArrayGetSubEntityIds& get(void* unit);
    size_t size() const { return m_paths.size(); }

private:
    std::map<void*, std::unique_ptr<KvSubEntityIdArrayGetSubEntityIds>> m_paths;
};

} // namespace Kv
