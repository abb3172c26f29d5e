#pragma once

#include "database/core/TbDbHandleTable.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvDenseMap.h"
#include "kit/db/OdDbObjectId.h"

#include <cstdint>
#include <map>

// The engine entity made from each kit entity of a reading conversion. An engine entity carries the
// handle of the kit entity it was made from, as a rule: then it is only marked here, by the kit
// handle (a byte a handle), and found by that handle in the engine database's handle table; an
// engine entity under another handle, or none, is kept with its id. A kit entity entered twice
// keeps the engine entity it was entered with first.
class KvOptEntityMap {
public:
    // Enters the engine entity made from the kit entity, and the engine entity's handle.
    void emplace(const OdDbObjectId& kit, const TbDbObjectId& own, uint64_t ownHandle)
    {
        if (kit.isNull())
            return;
        const uint64_t handle = kit.getHandle().value();
        if (!m_entered.Insert(handle, 1))
            return;
        if (own.isNull() || ownHandle != handle)
            m_others.emplace(kit, own);
    }
    // Enters the engine entity by its id alone.
    void emplace(const OdDbObjectId& kit, const TbDbObjectId& own) { emplace(kit, own, 0); }

    // Whether the kit entity was entered, and then the engine entity made from it (handles: the
    // handle table of the engine database).
    bool find(const OdDbObjectId& kit, const TbDbHandleTable& handles, TbDbObjectId& own) const
    {
        if (kit.isNull() || !m_entered.Contains(kit.getHandle().value()))
            return false;
        const auto other = m_others.find(kit);
        own = other != m_others.end() ? other->second : handles.GetId(TbDbHandle(kit.getHandle().value()));
        return true;
    }

    size_t size() const { return m_entered.Size(); }

private:
    KvDenseMap<uint8_t> m_entered;
    std::map<OdDbObjectId, TbDbObjectId> m_others;
};
