#pragma once

#include "foundation/KvStringA.h"

#include <span>

// Values of SHX fonts known by file name that replace what their files say: a character height, a fixed
// advance of every character, the width of a space and the DWG code page of the font's text. The font
// reader applies them when it opens a file and the font registry answers its lookups from them; both take
// them from here. Names are lower-case file-name parts and match exactly.
class KvShxFontTable {
public:
    // A value the font keeps from its file.
    static constexpr double kUnset = -1.0;

    struct Row {
        const char* name;
        double height; // kUnset: the file's own
        double fixedAdvance; // kUnset: none
        double spaceWidth; // kUnset: 0.5
        int codePage; // 0: none
    };

    static std::span<const Row> Rows();

    // Each is true with the value when the font lists one.
    static bool Height(const KvStringA& name, double& height);
    static bool FixedAdvance(const KvStringA& name, double& advance);
    static bool SpaceWidth(const KvStringA& name, double& width);
    // The listed code page, else 0.
    static int CodePage(const KvStringA& name);
};
