#include "display/store/SpaceData.h"

#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

uint32_t fullMaskOf(uint32_t capacity)
{
    return capacity >= 32 ? 0xFFFFFFFFu : (1u << capacity) - 1u;
}

bool validCapacity(uint32_t capacity)
{
    return capacity >= 2 && capacity <= 32 && (capacity & (capacity - 1)) == 0;
}

} // namespace

std::string SpaceData::CheckInvariants() const
{
    std::ostringstream fault;
    using Unit = stuGraphUnit;
    // Where the grid holds each unit: the search-space unit, and its entries.
    std::unordered_map<const Unit*, const stuSearchSpaceUnit*> spaceOf;
    std::unordered_map<const Unit*, std::set<const void*>> entriesOf;
    std::unordered_set<const Unit*> privateUnits;

    std::unordered_set<const stuSearchSpaceUnit*> allocated;
    for (const stuSearchSpaceUnit* s = m_root.pNext; s != nullptr; s = s->pNext)
        allocated.insert(s);
    for (const stuSearchSpaceUnit* s = m_root.pNextFree; s != nullptr; s = s->pNextFree)
        if (allocated.count(s) == 0)
            return "a free search-space unit is not on the allocation chain";

    std::vector<const stuSearchSpaceUnit*> todo { &m_root };
    while (!todo.empty()) {
        const stuSearchSpaceUnit* s = todo.back();
        todo.pop_back();
        for (uint32_t cell = 0; cell < c_uiPaneNum; ++cell) {
            const stuSearchPane& pane = s->panes[cell];
            const uint32_t row = cell / 8;
            const uint32_t col = cell % 8;
            if (const stuSearchSpaceUnit* child = pane.Child()) {
                if (allocated.count(child) == 0 || child->pNextFree != nullptr)
                    return "a cell's child is not an allocated unit in use";
                if ((s->uiLeaf & 1u) != 0)
                    return "a leaf cell has a child";
                if (child->uiX1 != s->uiX1 + (col << s->uiShift) || child->uiY1 != s->uiY1 + (row << s->uiShift)
                    || child->uiX2 != child->uiX1 + (1u << s->uiShift) || child->uiY2 != child->uiY1 + (1u << s->uiShift)
                    || child->uiShift + 3 != s->uiShift || (child->uiLeaf != 0) != (child->uiShift <= c_uiLeafShift))
                    return "a child does not cover its cell";
                todo.push_back(child);
            } else if (stuPrivateData* block = pane.Private()) {
                if (!validCapacity(block->uiCapacity) || block->uiMask == 0
                    || (block->uiMask & ~fullMaskOf(block->uiCapacity)) != 0 || block->pCell != &pane)
                    return "a private block's head is broken";
                for (uint32_t i = 0; i < block->uiCapacity; ++i) {
                    const stuPriUnit& entry = block->Entries()[i];
                    const bool used = (block->uiMask & (1u << i)) != 0;
                    if (entry.uiIndex != i)
                        return "a private entry has the wrong index";
                    if (!used) {
                        if (entry.pUnit != nullptr)
                            return "a free private entry holds a unit";
                        continue;
                    }
                    if (entry.pUnit == nullptr || entry.pUnit->pIndex != &entry)
                        return "a private entry and its unit do not point at each other";
                    if ((entry.pUnit->uiFlag & (kFlagPublic | kFlagStatic)) != 0)
                        return "a private entry's unit is public or static";
                    if (!privateUnits.insert(entry.pUnit).second)
                        return "a unit has two private entries";
                    spaceOf[entry.pUnit] = s;
                }
            }
            // Public blocks: the cell's list, and its list of blocks with a free entry.
            std::unordered_set<const stuPublicData*> nonFull;
            const stuPublicData* previous = nullptr;
            for (const stuPublicData* block = pane.pPublicFree; block != nullptr; block = block->pNextFree) {
                if (block->pPrevFree != previous || block->uiMask == fullMaskOf(block->uiCapacity))
                    return "the non-full list of a cell is broken";
                nonFull.insert(block);
                previous = block;
            }
            previous = nullptr;
            size_t nonFullSeen = 0;
            for (const stuPublicData* block = pane.pPublic; block != nullptr; block = block->pNext) {
                if (block->pPrev != previous || block->pCell != &pane || !validCapacity(block->uiCapacity)
                    || block->uiMask == 0 || (block->uiMask & ~fullMaskOf(block->uiCapacity)) != 0)
                    return "a public block's head or list is broken";
                const bool full = block->uiMask == fullMaskOf(block->uiCapacity);
                if (full == (nonFull.count(block) != 0))
                    return "a public block is on the wrong lists";
                if (full && (block->pNextFree != nullptr || block->pPrevFree != nullptr))
                    return "a full public block keeps non-full links";
                nonFullSeen += full ? 0 : 1;
                auto* entries = const_cast<stuPublicData*>(block)->Entries();
                for (uint32_t i = 0; i < block->uiCapacity; ++i) {
                    const stuPubUnit& entry = entries[i];
                    if (entry.uiIndex != i)
                        return "a public entry has the wrong index";
                    if ((block->uiMask & (1u << i)) == 0) {
                        if (entry.pUnit != nullptr)
                            return "a free public entry holds a unit";
                        continue;
                    }
                    if (entry.pUnit == nullptr || (entry.pUnit->uiFlag & kFlagPublic) == 0
                        || (entry.pUnit->uiFlag & kFlagStatic) != 0)
                        return "a public entry's unit is missing, private or static";
                    auto placed = spaceOf.emplace(entry.pUnit, s);
                    if (placed.first->second != s)
                        return "a unit's entries lie in two search-space units";
                    entriesOf[entry.pUnit].insert(&entry);
                }
                previous = block;
            }
            if (nonFullSeen != nonFull.size())
                return "a cell's non-full list holds a block of another cell";
        }
    }
    for (const auto& [unit, entries] : entriesOf) {
        std::set<const void*> chain;
        for (auto* entry = static_cast<const stuPubUnit*>(unit->pIndex); entry != nullptr; entry = entry->pEarlier) {
            if (entry->pUnit != unit || !chain.insert(entry).second)
                return "a unit's entry chain is broken";
        }
        if (chain != entries)
            return "a unit's entry chain differs from its entries in the grid";
    }

    // Graph-unit blocks: free units are exactly those on their block's free list, blocks with free
    // units exactly those listed; every unit with an index entry is in the grid.
    std::unordered_set<const stuData*> listed;
    for (const stuData* block = m_pDataFree; block != nullptr; block = block->pNextFree)
        if (!listed.insert(block).second || block->pFirstFree == nullptr)
            return "the list of blocks with free units is broken";
    std::unordered_set<const Unit*> statics;
    for (const Unit* unit = m_staticSentinel.pNextResult, *before = &m_staticSentinel; unit != nullptr;
         before = unit, unit = unit->pNextResult) {
        if (unit->pIndex != before || (unit->uiFlag & kFlagStatic) == 0 || !statics.insert(unit).second)
            return "the static-object list is broken";
    }
    for (const stuData* block = m_pDataChain; block != nullptr; block = block->pNext) {
        if ((block->pFirstFree != nullptr) != (listed.count(block) != 0))
            return "a block with free units is not listed, or a full one is";
        auto* units = const_cast<stuData*>(block)->Units();
        std::unordered_set<const Unit*> freeUnits;
        for (const Unit* unit = block->pFirstFree; unit != nullptr; unit = unit->pPrevious) {
            if (unit < units || unit >= units + c_uiBlockUnits || !freeUnits.insert(unit).second)
                return "a block's free list is broken";
            if ((unit->uiFlag & kFlagKindMask) != 0 || unit->pIndex != nullptr)
                return "a free unit is typed or indexed";
        }
        for (uint32_t i = 0; i < c_uiBlockUnits; ++i) {
            const Unit* unit = &units[i];
            if (unit->uiIndexInBlock != i)
                return "a unit has the wrong index in its block";
            if (freeUnits.count(unit) != 0)
                continue;
            if ((unit->uiFlag & kFlagStatic) != 0) {
                if (statics.count(unit) == 0)
                    return "a static unit is not on the static-object list";
            } else if (unit->pIndex != nullptr && spaceOf.count(unit) == 0) {
                return "a unit's index entry is not in the grid";
            }
        }
    }
    for (const auto& [unit, space] : spaceOf)
        if (!IsPoolUnit(unit))
            fault << "a unit in the grid is not one of the store's units";
    return fault.str();
}
