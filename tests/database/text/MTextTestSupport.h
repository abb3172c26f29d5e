#pragma once

#include "database/text/TbDbMText.h"

#include <string>
#include <vector>

namespace mtexttest {

// A fragment with every field set, starting at x; line points exactly when a line flag is set.
inline TbDbMTextFragment fragmentOf(const char* text, uint8_t flags = 0, double x = 0.0)
{
    TbDbMTextFragment fragment;
    fragment.location = TbGePoint3d(x, 2, 3);
    fragment.text.SetString(text);
    fragment.fontFile.SetString("txt.shx");
    fragment.bigFontFile.SetString("gbcbig.shx");
    fragment.typeface.SetString("Arial");
    fragment.direction[0] = 1.0f;
    fragment.height = 2.5f;
    fragment.widthFactor = 0.75f;
    fragment.obliqueAngle = 0.25f;
    fragment.color.value = 0x030A141E;
    fragment.flags = flags;
    if (fragment.hasDecorationLine())
        fragment.setDecorationPoints({ TbGePoint3d(x, 1, 0), TbGePoint3d(x + 4, 1, 0), TbGePoint3d(x, 5, 0),
            TbGePoint3d(x + 4, 5, 0) });
    return fragment;
}

// Everything a fragment holds, as one comparable text.
inline std::string describe(const TbDbMTextFragment& f)
{
    std::string out = std::to_string(f.location.x) + "," + std::to_string(f.location.y) + " " + f.text.GetString()
        + "|" + f.fontFile.GetString() + "|" + f.bigFontFile.GetString() + "|" + f.typeface.GetString() + " "
        + std::to_string(f.direction[0]) + std::to_string(f.direction[1]) + std::to_string(f.direction[2]) + " "
        + std::to_string(f.height) + " " + std::to_string(f.widthFactor) + " " + std::to_string(f.obliqueAngle) + " "
        + std::to_string(f.color.value) + " " + std::to_string(f.flags);
    if (f.decorationPoints != nullptr) {
        for (const TbGePoint3d& p : *f.decorationPoints)
            out += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return out;
}

inline std::vector<std::string> describe(const TbDbMText& text)
{
    std::vector<std::string> out;
    for (const TbDbMTextFragment& fragment : text.mtextImp()->fragments())
        out.push_back(describe(fragment));
    return out;
}

} // namespace mtexttest
