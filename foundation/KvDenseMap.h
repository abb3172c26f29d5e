#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// A map from 64-bit keys that lie mostly close together (the handles of a drawing, the id numbers
// of one database's objects) to small values. The keys of one window are entries of an array
// indexed by key, a free entry holding the value that stands for none; the window opens small at
// the first key entered (a drawing of a few objects fills no large array) and widens, to either side, while at least a quarter of it is used (or while it
// is small), so that no keys can make it larger than four entries a key. Other keys, and entries of
// the value for none, go to an ordered map.
template <class Value> class KvDenseMap {
public:
    explicit KvDenseMap(Value none = Value())
        : m_none(none)
    {
    }

    // The value of the key, or null when the key is not entered.
    const Value* Find(uint64_t key) const
    {
        if (key - m_low < m_window.size() && !(m_window[key - m_low] == m_none))
            return &m_window[key - m_low];
        const auto found = m_others.find(key);
        return found != m_others.end() ? &found->second : nullptr;
    }
    bool Contains(uint64_t key) const { return Find(key) != nullptr; }

    // Enters the key with the value; false (and nothing changes) when the key is entered already.
    bool Insert(uint64_t key, Value value)
    {
        if (Contains(key))
            return false;
        if (!(value == m_none) && (key - m_low < m_window.size() || Widen(key))) {
            m_window[key - m_low] = value;
            ++m_inWindow;
        } else {
            m_others.emplace(key, value);
        }
        return true;
    }

    // Removes the key; false when it is not entered.
    bool Erase(uint64_t key)
    {
        if (key - m_low < m_window.size() && !(m_window[key - m_low] == m_none)) {
            m_window[key - m_low] = m_none;
            --m_inWindow;
            return true;
        }
        return m_others.erase(key) != 0;
    }

    void Clear()
    {
        m_window = std::vector<Value>();
        m_inWindow = 0;
        m_low = 0;
        m_others.clear();
    }

    // Widens the window at once to end at the key high (and no further), for a caller that knows the
    // keys to come lie up to it: one array of the size they need instead of doublings that leave up
    // to half of it unused. Only while the window opens at or below high, and while it would hold
    // at least a quarter of the expected keys' count (the rule above); otherwise nothing changes.
    void ReserveUpTo(uint64_t high, uint64_t expectedKeys)
    {
        if (m_window.empty() || high < m_low || high - m_low < m_window.size())
            return;
        const uint64_t keys = std::min<uint64_t>(std::max<uint64_t>(expectedKeys, Size()), uint64_t(1) << 40);
        if (high - m_low >= std::max<uint64_t>(kSmallWindow, (keys + 1) * 4))
            return;
        std::vector<Value> window(static_cast<size_t>(high - m_low + 1), m_none);
        std::copy(m_window.begin(), m_window.end(), window.begin());
        m_window.swap(window);
        TakeOthersIntoWindow();
    }

    size_t Size() const { return m_inWindow + m_others.size(); }
    bool Empty() const { return Size() == 0; }

    // The largest key entered; 0 when none is.
    uint64_t Largest() const
    {
        const uint64_t other = m_others.empty() ? 0 : m_others.rbegin()->first;
        for (size_t i = m_window.size(); i > 0 && m_inWindow != 0; --i) {
            if (!(m_window[i - 1] == m_none))
                return std::max<uint64_t>(other, m_low + i - 1);
        }
        return other;
    }

    // The keys entered, in rising order.
    std::vector<uint64_t> Keys() const
    {
        std::vector<uint64_t> keys;
        keys.reserve(Size());
        for (size_t i = 0; i < m_window.size(); ++i) {
            if (!(m_window[i] == m_none))
                keys.push_back(m_low + i);
        }
        for (const auto& [key, value] : m_others)
            keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

private:
    static constexpr uint64_t kSmallWindow = 65536;
    static constexpr uint64_t kFirstWindow = 256;

    // Widens the window to take the key when the rule above allows; false otherwise.
    bool Widen(uint64_t key)
    {
        constexpr uint64_t kLast = ~uint64_t(0);
        if (m_window.empty()) {
            const uint64_t after = kLast - key;
            m_low = key;
            m_window.assign(static_cast<size_t>(after >= kFirstWindow - 1 ? kFirstWindow : after + 1), m_none);
            return true;
        }
        const uint64_t limit = std::max<uint64_t>(kSmallWindow, (Size() + 1) * 4);
        const uint64_t oldHigh = m_low + (m_window.size() - 1);
        const uint64_t low = std::min(m_low, key);
        const uint64_t high = std::max(oldHigh, key);
        if (high - low >= limit)
            return false;
        const uint64_t span = high - low + 1;
        const uint64_t size = std::max<uint64_t>(span, std::min<uint64_t>(uint64_t(m_window.size()) * 2, limit));
        // The window grows on the side of the key, as far as the handles allow.
        uint64_t newLow = low;
        // (high - (size - 1), not high + 1 - size: a window that ends at the last key has no high + 1)
        if (key < m_low)
            newLow = high >= size - 1 ? high - (size - 1) : 0;
        else if (kLast - newLow < size - 1)
            newLow = kLast - (size - 1);
        std::vector<Value> window(static_cast<size_t>(size), m_none);
        std::copy(m_window.begin(), m_window.end(), window.begin() + static_cast<ptrdiff_t>(m_low - newLow));
        m_window.swap(window);
        m_low = newLow;
        TakeOthersIntoWindow();
        return true;
    }

    // Entries of the map that the window covers move into it.
    void TakeOthersIntoWindow()
    {
        for (auto it = m_others.lower_bound(m_low); it != m_others.end() && it->first - m_low < m_window.size();) {
            if (it->second == m_none) {
                ++it;
                continue;
            }
            m_window[static_cast<size_t>(it->first - m_low)] = it->second;
            ++m_inWindow;
            it = m_others.erase(it);
        }
    }

    Value m_none;
    uint64_t m_low = 0;
    std::vector<Value> m_window;
    size_t m_inWindow = 0;
    std::map<uint64_t, Value> m_others;
};
