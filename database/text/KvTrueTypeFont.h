#pragma once

#include "foundation/IKvTrueTypeFont.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

namespace KvTTF {

struct KvTtfInfo;

// Cuts the contour points[start .. start + count - 1] at its self-crossings: each crossing point is
// inserted into both segments that cross there. At most crossingsLeft crossings are inserted (the
// budget shrinks by those made); past it the contour stays as it is. The new count.
unsigned adjustSelfIntersect(TbArray<TbGePoint3d>& points, unsigned start, unsigned count, unsigned& crossingsLeft);
// The same with a budget of kMaxGlyphCrossings for this contour alone.
unsigned adjustSelfIntersect(TbArray<TbGePoint3d>& points, unsigned start, unsigned count);

// One TrueType face and the glyphs built from it.
class KvTrueTypeFont : public IKvTrueTypeFont {
public:
    // Crossings cut in one glyph at most: the cut is quadratic and grows the outline by two points a
    // crossing.
    static constexpr unsigned kMaxGlyphCrossings = 4096;
    // Outline points of one glyph at most: the drawing side keeps vertex indexes in 16 bits.
    static constexpr int kMaxGlyphPoints = 65535;

    // Italic was asked for and the face is not italic: every glyph is slanted.
    bool synthesizeItalic = false;
    // The face's outlines are not TrueType ones (PostScript outlines, for one).
    bool isNotTrueTypeFormat = false;

    // Orders the glyph's contours into outer loops and their holes (its loops) and fills its triangles.
    // Does nothing for a glyph without contours or whose loops are filled.
    void processContour(KvTtfInfo* info);
    // Fills the glyph's triangles from its loops.
    void fillTriangleCache(KvTtfInfo* info);
    // Whether p lies inside (or on) the closed contour of n points, the last repeating the first.
    static bool isPointInContour(int n, const TbGePoint3d* points, TbGePoint3d p);
};

} // namespace KvTTF
