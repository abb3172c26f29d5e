#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class KvShxFile;
class KvShxFilesManage;

namespace KvNewText {

// The widths of horizontal runs of multiline text, remembered on this thread while a scope is open:
// the texts of a drawing repeat their words and styles, and a run measured once is then not measured
// again. A run's key holds what its measurement reads: the SHX registry and its generation (a font
// loaded, replaced or dropped, or a default changed, makes the earlier measurements stale; the
// registry also decodes the characters of TrueType runs), the fonts (an SHX run's text and big font;
// a TrueType run's font and the manager that holds it), the height, the width factor, the code page
// and the characters.
class CMtextMeasureCache {
public:
    // A run's key; Key names the run's characters without holding them (for a lookup), the
    // remembered keys hold their own.
    template <class Text> struct BasicKey {
        const KvShxFilesManage* registry = nullptr;
        uint64_t generation = 0;
        const void* font = nullptr;
        const void* bigFont = nullptr;
        double height = 0.0;
        double widthFactor = 0.0;
        int codePage = 0;
        bool trueType = false;
        Text text;

        template <class Other> bool operator==(const BasicKey<Other>& other) const
        {
            return registry == other.registry && generation == other.generation && font == other.font
                && bigFont == other.bigFont && height == other.height && widthFactor == other.widthFactor
                && codePage == other.codePage && trueType == other.trueType
                && std::wstring_view(text) == std::wstring_view(other.text);
        }
    };
    using Key = BasicKey<std::wstring_view>;

    // What a measurement gives: the advance, the width to the end of the ink, the first glyph's ink
    // left, the highest ink top and (TrueType) the height of the box.
    struct Widths {
        double width = 0.0;
        double trimmed = 0.0;
        double firstOffset = 0.0;
        double glyphTop = 0.0;
        double boxHeight = 0.0;
    };

    // Remembers measurements on this thread from its construction to its destruction (scopes nest);
    // the last scope to close forgets them all.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Whether a scope is open on this thread.
    static bool Active();
    // The widths remembered for the key, or null (always null without a scope).
    static const Widths* Find(const Key& key);
    // Remembers the widths of the key while a scope is open; nothing without one. Past a bound the
    // earlier measurements are forgotten.
    static void Store(const Key& key, const Widths& widths);
    // The measurements remembered on this thread.
    static size_t Size();

    static constexpr size_t kMaxEntries = 1 << 15;

private:
    using StoredKey = BasicKey<std::wstring>;
    struct KeyHash {
        using is_transparent = void;
        template <class Text> size_t operator()(const BasicKey<Text>& key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B> bool operator()(const BasicKey<A>& a, const BasicKey<B>& b) const
        {
            return a == b;
        }
    };
    struct State {
        int depth = 0;
        std::unordered_map<StoredKey, Widths, KeyHash, KeyEqual> entries;
    };
    static State& state();
};

} // namespace KvNewText
