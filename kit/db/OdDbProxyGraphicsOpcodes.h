#pragma once

#include "kit/runtime/OdTypes.h"

// The opcodes of a proxy graphics stream (see OdDbProxyGraphics), shared by its reader and writer.
namespace OdDbProxyGraphicsOpcodes {

enum Opcode : OdInt32 {
    kExtents = 1,
    kCircle = 2,
    kCircle3Pt = 3,
    kCircularArc = 4,
    kCircularArc3Pt = 5,
    kPolyline = 6,
    kPolygon = 7,
    kMesh = 8,
    kShell = 9,
    kText = 10,
    kText2 = 11,
    kXline = 12,
    kRay = 13,
    kSubentColor = 14,
    kSubentLayer = 16,
    kSubentLinetype = 18,
    kSubentMarker = 19,
    kSubentFillOn = 20,
    kSubentTrueColor = 22,
    kSubentLineWeight = 23,
    kSubentLinetypeScale = 24,
    kSubentThickness = 25,
    kSubentPlotStyleType = 26,
    kPushClip = 27,
    kPopClip = 28,
    kPushMatrix = 29,
    kPushMatrix2 = 30,
    kPopMatrix = 31,
    kPolylineWithNormals = 32,
    kLwPolyline = 33,
    kSubentMaterial = 34,
    kSubentMapper = 35,
    kUnicodeText = 36,
    kUnicodeText2 = 38,
};

// Linetype indexes that stand for the references to the layer's and the block's linetype.
constexpr OdUInt32 kLinetypeByLayer = 32767;
constexpr OdUInt32 kLinetypeByBlock = 32766;

} // namespace OdDbProxyGraphicsOpcodes
