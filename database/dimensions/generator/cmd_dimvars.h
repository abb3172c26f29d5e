#pragma once

#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"

#include <cstdint>

// One dimension variable in force while a dimension's block is generated: its name, DXF group code,
// sequential number and value type (5001 real, 5003 short, 5005 text) with the value of that type.
// A new record is all zero.
struct cmd_dimvars {
    KvStringA name;
    int16_t code = 0;
    int32_t varId = 0;
    int16_t valueType = 0;
    // Overrides of the dimension are not applied to a fixed variable.
    bool fixed = false;
    double realValue = 0.0;
    // A flag as 0 or 1, a colour as its colour index, the decimal separator as its character code.
    int32_t intValue = 0;
    KvStringA stringValue;
    KvStringA auxString;
    // DIMTXSTY only: the text style's id.
    TbDbObjectId objectId;
};
