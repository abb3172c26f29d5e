#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The index of an SHX font's shape definitions by shape number: one flat array of entries sorted by
// number, reserved once for the count the file gives. The builders append entries in file order with
// add; finish sorts them and keeps, for a number given more than once, the entry added first. Lookups
// are binary searches and are only asked after finish.
class KvShxIndex {
public:
    // One entry: the shape number, the length of its definition and the file position of its first
    // byte. Every definition begins with its zero-ended name.
    struct Entry {
        uint16_t number = 0;
        uint16_t length = 0;
        uint32_t offset = 0;
    };

    void reserve(size_t count) { m_entries.reserve(count); }
    // Appends an entry; a number already added keeps its first entry once finished.
    void add(const Entry& entry)
    {
        if (!m_entries.empty() && entry.number <= m_entries.back().number)
            m_sorted = false;
        m_entries.push_back(entry);
    }
    // Sorts by number and drops every later entry of a number given more than once.
    void finish();
    void clear();

    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }
    // The entry of the number, null when there is none.
    const Entry* find(uint16_t number) const;
    size_t count(uint16_t number) const { return find(number) != nullptr ? 1 : 0; }
    // The entry of the number; throws std::out_of_range when there is none.
    const Entry& at(uint16_t number) const;

    // The entries by ascending number.
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    // Whether the entries are still in ascending order without repeats (files mostly are).
    bool m_sorted = true;
};
