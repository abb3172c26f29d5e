#pragma once

// Flag words a DWG file stores in another bit order than the DXF groups (and the kit) give them.

// Multiline styles: pairs of (DWG bit, DXF bit).
inline constexpr unsigned kOdDwgMlineStyleFlags[][2]
    = { { 1, 2 }, { 2, 1 }, { 16, 16 }, { 32, 64 }, { 64, 32 }, { 256, 256 }, { 512, 1024 }, { 1024, 512 } };

// The flags of one order as the other: dwgToDxf picks the direction.
inline unsigned odDwgMapFlags(const unsigned (&map)[8][2], unsigned flags, bool dwgToDxf)
{
    unsigned out = 0;
    for (const auto& m : map) {
        if ((flags & m[dwgToDxf ? 0 : 1]) != 0) {
            out |= m[dwgToDxf ? 1 : 0];
        }
    }
    return out;
}
