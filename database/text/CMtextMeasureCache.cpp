#include "database/text/CMtextMeasureCache.h"

#include <bit>
#include <functional>
#include <string_view>

namespace KvNewText {

namespace {

size_t mix(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

} // namespace

template <class Text> size_t CMtextMeasureCache::KeyHash::operator()(const BasicKey<Text>& key) const
{
    size_t seed = std::hash<std::wstring_view>()(std::wstring_view(key.text));
    seed = mix(seed, std::hash<const void*>()(key.registry));
    seed = mix(seed, static_cast<size_t>(key.generation));
    seed = mix(seed, std::hash<const void*>()(key.font));
    seed = mix(seed, std::hash<const void*>()(key.bigFont));
    seed = mix(seed, std::bit_cast<uint64_t>(key.height));
    seed = mix(seed, std::bit_cast<uint64_t>(key.widthFactor));
    seed = mix(seed, static_cast<size_t>(key.codePage));
    seed = mix(seed, key.trueType ? 1u : 0u);
    return seed;
}

CMtextMeasureCache::State& CMtextMeasureCache::state()
{
    thread_local State s;
    return s;
}

CMtextMeasureCache::Scope::Scope()
{
    ++state().depth;
}

CMtextMeasureCache::Scope::~Scope()
{
    State& s = state();
    if (--s.depth == 0)
        s.entries.clear();
}

bool CMtextMeasureCache::Active()
{
    return state().depth > 0;
}

const CMtextMeasureCache::Widths* CMtextMeasureCache::Find(const Key& key)
{
    State& s = state();
    if (s.depth <= 0)
        return nullptr;
    const auto found = s.entries.find(key);
    return found != s.entries.end() ? &found->second : nullptr;
}

void CMtextMeasureCache::Store(const Key& key, const Widths& widths)
{
    State& s = state();
    if (s.depth <= 0)
        return;
    if (s.entries.size() >= kMaxEntries)
        s.entries.clear();
    s.entries.insert_or_assign(StoredKey { key.registry, key.generation, key.font, key.bigFont, key.height,
                                   key.widthFactor, key.codePage, key.trueType, std::wstring(key.text) },
        widths);
}

size_t CMtextMeasureCache::Size()
{
    return state().entries.size();
}

} // namespace KvNewText
