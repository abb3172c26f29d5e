#pragma once

#include <memory>
#include <unordered_map>

class OdDbStub;

// What the drawing of a drawable works out once and draws the same each time it is drawn again in
// one session (the layout of a multiline text, on the page and in each view of it): kept by the
// drawable's id for as long as the session lasts. The drawing code of a drawable's class alone
// stores and reads the entry of a drawable of that class, so it knows the entry's type. A session
// keeps a memo only while the drawables it draws do not change.
class OdGiDrawableMemo {
public:
    // The entry of the drawable, or null.
    const void* find(OdDbStub* id) const
    {
        const auto found = m_entries.find(id);
        return found == m_entries.end() ? nullptr : found->second.get();
    }
    // Keeps the entry of the drawable (replacing one kept before) and answers it.
    template <typename T> const T* keep(OdDbStub* id, std::shared_ptr<const T> entry)
    {
        const T* kept = entry.get();
        m_entries[id] = std::move(entry);
        return kept;
    }
    void clear() { m_entries.clear(); }

private:
    std::unordered_map<OdDbStub*, std::shared_ptr<const void>> m_entries;
};
