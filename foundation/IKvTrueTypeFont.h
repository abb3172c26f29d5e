#pragma once

#include <vector>

class TbGeBoundBlock2d;
class TbGePoint2d;
class TbGePoint3d;
template <class T> class TbArrayMemCopyReallocator;
template <class T, class R> class TbArray;

namespace Kv {

// One TrueType character as a font hands it out: its cached triangles, outline points, glyph box and
// advance (box and advance in glyph units), valid until the font's cache is emptied. The character code
// is the caller's to fill.
struct stuTrueTypeOutline {
    const std::vector<int>* faces = nullptr;
    const TbArray<TbGePoint3d, TbArrayMemCopyReallocator<TbGePoint3d>>* vertices = nullptr;
    const TbGeBoundBlock2d* box = nullptr;
    const TbGePoint2d* advance = nullptr;
    int charCode = 0;
};

} // namespace Kv

// What the layers below the text library need of one TrueType font: its glyph-unit height and the
// outline of a character. The font class of the text library derives from it; the neutral answers are
// those of a font without a face.
class IKvTrueTypeFont {
public:
    virtual ~IKvTrueTypeFont() = default;
    // The height that scales glyph units to drawing units (a text height divided by it); 0 until known.
    virtual double glyphUnitHeight() const { return 0.0; }
    // 0 and the outline filled for a character the font can draw; 5 without a loaded face, 1 when the
    // glyph cannot be built, the outline then unchanged.
    virtual int getFillTriangle(wchar_t code, Kv::stuTrueTypeOutline& outline)
    {
        (void)code;
        (void)outline;
        return 5;
    }
    // The same answer with at least the box and advance filled, for a caller that only measures: a
    // font may leave the triangles unbuilt, and faces and vertices as they were.
    virtual int getMetrics(wchar_t code, Kv::stuTrueTypeOutline& outline) { return getFillTriangle(code, outline); }
};
