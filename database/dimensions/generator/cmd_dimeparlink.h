#pragma once

#include "database/dimensions/generator/VuvAzaDbColorInf.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cstdint>

// The defining points, angles, text and flags of the dimension a block is generated for, as the
// kind generators read them and the dispatch writes them back.
struct cmd_dimeparlink {
    TbGePoint3d line1Start;
    TbGePoint3d line1End;
    TbGePoint3d line2Start;
    TbGePoint3d line2End;
    TbGeVector3d normal = TbGeVector3d(0, 0, 1);
    TbGePoint3d midPoint;
    double radius = 0.0;
    double extArcStartAngle = 0.0;
    double extArcEndAngle = 0.0;
    double leaderAngle = 0.0;
    double textHeight = 1.0;
    double fontHeight = 0.0;
    TbGePoint3d defPoint;
    TbGePoint3d textPosition;
    TbGePoint3d blockPosition;
    TbGePoint3d extLine1Point;
    TbGePoint3d extLine2Point;
    TbGePoint3d chordPoint;
    TbGePoint3d arcPoint;
    double leaderLength = 0.0;
    double horizontalRotation = 0.0;
    double textAngle = 0.0;
    double rotation = 0.0;
    double oblique = 0.0;
    double textRotation = 0.0;
    bool textRotated = false;
    bool radialOption = false;
    bool angularOption = false;
    bool standalone = true;
    bool userOption = false;
    // The dimension type of DXF group 70: 32 rotated ... 38 ordinate, +64 an ordinate along X, +128
    // a text placed by the user.
    int32_t dimTypeFlags = 0;
    int32_t textCase = 0;
    int32_t lineWeight = -1;
    KvStringA dimensionText;
    KvStringA textStyleName;
    KvStringA auxBlockName;
    VuvAzaDbColorInf color { 256 };
    KvStringA layerName;
};
