#include "display/store/KvSubEntityIdArrayGetSubEntityIdsMap.h"

#include "display/store/KvSubEntityIdArray.h"
#include "display/store/SpaceData.h"

#include <algorithm>

namespace Kv {

KvSubEntityIdArrayGetSubEntityIds::KvSubEntityIdArrayGetSubEntityIds(const void* unit)
    : KvSubEntityIdArrayGetSubEntityIds(static_cast<const SpaceData::stuGraphUnit*>(unit)->llId,
        static_cast<const SpaceData::stuGraphUnit*>(unit)->pSubEntityIds)
{
}

KvSubEntityIdArrayGetSubEntityIds::KvSubEntityIdArrayGetSubEntityIds(long long entityId, const KvSubEntityIdArray* path)
{
    if (path == nullptr || path->pIds == nullptr || path->usCount == 0) {
        llLeafId = entityId;
        return;
    }
    // The count is 16 bits: a path at the limit keeps its last ids out rather than wrap.
    const size_t count = std::min<size_t>(size_t(path->usCount) + 1, 0xFFFF);
    ids.reserve(count);
    ids.push_back(entityId);
    for (size_t i = 0; i + 1 < count; ++i)
        ids.push_back(path->pIds[i]);
    usCount = uint16_t(ids.size());
    // The last id of the path names the top-level entity that owns the unit.
    llTopId = path->pIds[path->usCount - 1];
    llLeafId = entityId;
}

const KvSubEntityIdArrayGetSubEntityIds& KvSubEntityIdArrayGetSubEntityIdsMap::get(void* unit)
{
    std::unique_ptr<KvSubEntityIdArrayGetSubEntityIds>& path = m_paths[unit];
    if (path == nullptr)
        path = std::make_unique<KvSubEntityIdArrayGetSubEntityIds>(unit);
    return *path;
}

} // namespace Kv
