#pragma once

#include "app/engine/KorvelAsyncOperateNew.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Font loading as tasks of the asynchronous-operation scheduler. The scheduler is inert (see
// KorvelAsyncOperateNew): LoadFonts only prepares its task and hands it over, so its callback is
// never called and a host that waits for it waits forever. The task bodies are callables of their
// own so that a host scheduler, and tests, can run them.
class KorvelAsyncOperateTools {
public:
    // Loads the fonts, entries of the form "{font}name" (TrueType), "{big}name" (SHX big font) or
    // "name" (SHX), one task each, then calls done(true) whatever the outcome. An empty list is
    // handed over like any other.
    static void LoadFonts(const std::vector<std::string>& names, const std::function<void(bool)>& done);

    // The task of one font: asks the font's manager to load it and reports 0 when it was loaded, 2
    // when not. The prefixes are matched exactly, case included.
    struct LoadFontTask {
        std::string name;
        void operator()(KorvelAsyncOperateNewTask* task) const;
    };

    // The body of a font load: one font task per name, in order, then the list is released and the
    // body reports 0 for itself.
    struct LoadFontsBody {
        std::shared_ptr<std::vector<std::string>> names;
        void operator()(KorvelAsyncOperateNewTask* task);
    };

    // The completion of a font load: done(true).
    struct LoadFontsCompletion {
        std::function<void(bool)> done;
        void operator()(std::vector<int>& results, void* userData) const;
    };
};
