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

// The index of each variable's record in the generator's array of 69 records.
namespace DimVar {
enum Index : int {
    DIMADEC,
    DIMALT,
    DIMALTD,
    DIMALTF,
    DIMALTTD,
    DIMALTTZ,
    DIMALTU,
    DIMALTZ,
    DIMAPOST,
    DIMASO,
    DIMASZ,
    DIMAUNIT,
    DIMBLK,
    DIMBLK1,
    DIMBLK2,
    DIMCEN,
    DIMCLRD,
    DIMCLRE,
    DIMCLRT,
    DIMDEC,
    DIMDLE,
    DIMDLI,
    DIMEXE,
    DIMEXO,
    DIMFIT,
    DIMGAP,
    DIMJUST,
    DIMLDRBLK,
    DIMLFAC,
    DIMLIM,
    DIMPOST,
    DIMRND,
    DIMSAH,
    DIMSCALE,
    DIMSD1,
    DIMSD2,
    DIMSE1,
    DIMSE2,
    DIMSHO,
    DIMSOXD,
    DIMSTYLE,
    DIMTAD,
    DIMTDEC,
    DIMTFAC,
    DIMTIH,
    DIMTIX,
    DIMTM,
    DIMTOFL,
    DIMTOH,
    DIMTOL,
    DIMTOLJ,
    DIMTP,
    DIMTSZ,
    DIMTVP,
    DIMTXSTY,
    DIMTXT,
    DIMZIN,
    DIMUNIT,
    DIMUPT,
    DIMTZIN,
    DIMFRAC,
    DIMLUNIT,
    DIMATFIT,
    DIMTMOVE,
    DIMAZIN,
    DIMALTRND,
    DIMDSEP,
    DIMLWD,
    DIMLWE,
};
} // namespace DimVar
