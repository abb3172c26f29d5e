#pragma once

#include "kit/ge/OdCmColor.h"
#include "database/core/TbDbHandle.h"
#include "kit/runtime/OdDbHandle.h"
#include "kit/runtime/OdResBuf.h"

class OdGeCircArc2d;
class OdGeEllipArc2d;
class OdGeLineSeg2d;
class OdGeNurbCurve2d;
class TbCmColor;
class TbGeCircArc2d;
class TbGeEllipArc2d;
class TbGeLineSeg2d;
class TbGeNurbCurve2d;
struct resbuf;

// Static conversions between the two sides of a conversion.
//
// Result-buffer chains: on reading every node that refers to a kit object becomes a text naming the
// kind of reference, the group code and the handle, since kit ids mean nothing in the engine
// database; other nodes keep their code and value by the value kind of the code. On writing values
// are restored by the kind of the code; references cross as null ids. Every text crosses in
// KvOdStringCodePage::s_cp.
class Tool {
public:
    Tool() = default;

    // A new engine chain of the kit chain (the caller releases it with Kv::tbutRelRb); null for a
    // null argument or when no node converts.
    static resbuf* OdResBuf2TbResBuf(OdResBuf* chain);
    // A new kit chain of the engine chain; null for a null argument.
    static OdResBufPtr TbResBuf2OdResBuf(resbuf* chain);
    // The same for at most count nodes from the cursor (at least one), which is left on the first
    // node not converted, or null at the end of the chain. Colours (5011) carry their index.
    static OdResBufPtr TbResBuf2OdResBufEx(resbuf*& cursor, int count);

    // The kit colour of an engine colour: by layer, by block, an explicit colour as its palette
    // index when it has one exactly, else as its channels; foreground and none.
    static OdCmColor AcCmColor2OdCmColor(const TbCmColor& colour);
    // The engine colour of a kit colour: method 3 with the channels and alpha 255, then by layer
    // (1), by block (2), a palette index through TbCmColor::setColorIndex, foreground (6), none (9).
    static TbCmColor OdCmColor2AcCmColor(const OdCmColor& colour);

    // The 2D curves of hatch boundaries, each a new curve of the other side that the caller owns
    // (an engine curve from new, a kit curve as a plain heap object a kit hatch takes over). The
    // argument is not checked: it is a curve of the named kind. Circular arcs cross with the x axis
    // as reference vector: a source reference at angle a is folded into the angles (added for a
    // counter-clockwise arc, subtracted for a clockwise one), so the arc keeps its points.
    static TbGeLineSeg2d* OdGeLineSeg2d2TbGe(OdGeLineSeg2d* curve);
    static OdGeLineSeg2d* TbGeLineSeg2d2OdGe(TbGeLineSeg2d* curve);
    static TbGeCircArc2d* OdGeCircArc2d2TbGe(OdGeCircArc2d* curve);
    static OdGeCircArc2d* TbGeCircArc2d2OdGe(TbGeCircArc2d* curve);
    static TbGeEllipArc2d* OdGeEllipArc2d2TbGe(OdGeEllipArc2d* curve);
    static OdGeEllipArc2d* TbGeEllipArc2d2OdGe(TbGeEllipArc2d* curve);
    // Degree, knots, control points, weights and the periodic flag; fit data do not cross.
    static TbGeNurbCurve2d* OdGeNurbCurve2d2TbGe(OdGeNurbCurve2d* curve);
    static OdGeNurbCurve2d* TbGeNurbCurve2d2OdGe(TbGeNurbCurve2d* curve);

    // Handles through their hexadecimal text; null stays null.
    static TbDbHandle OdDbHandle2TbDbHandle(const OdDbHandle& handle);
    static OdDbHandle TbDbHandle2OdDbHandle(const TbDbHandle& handle);
};
