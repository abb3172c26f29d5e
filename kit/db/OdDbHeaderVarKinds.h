#pragma once

#include "kit/db/OdDbDate.h"
#include "kit/db/OdDbEnums.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGePoint2d.h"
#include "kit/ge/OdGePoint3d.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdCodePageId.h"
#include "kit/runtime/OdString.h"

// Value kinds of the header and dimension variable tables (OdDbHeaderVars.h, OdDbDimVars.h): the
// value type (KvHvT_KIND) and the setter's parameter type (KvHvA_KIND) of each kind.
typedef bool KvHvT_B;
typedef OdInt8 KvHvT_I8;
typedef OdUInt8 KvHvT_U8;
typedef OdInt16 KvHvT_I16;
typedef OdUInt16 KvHvT_U16;
typedef OdInt32 KvHvT_I32;
typedef double KvHvT_D;
typedef OdGePoint2d KvHvT_P2;
typedef OdGePoint3d KvHvT_P3;
typedef OdGeVector3d KvHvT_V3;
typedef OdString KvHvT_S;
typedef OdCmColor KvHvT_CLR;
typedef OdDb::LineWeight KvHvT_LW;
typedef OdDbDate KvHvT_DATE;
typedef OdChar KvHvT_CH;
typedef OdCodePageId KvHvT_CP;
// Ids, by the table (or dictionary) their objects come from.
typedef OdDbObjectId KvHvT_IDLAYER;
typedef OdDbObjectId KvHvT_IDLTYPE;
typedef OdDbObjectId KvHvT_IDSTYLE;
typedef OdDbObjectId KvHvT_IDDIMSTYLE;
typedef OdDbObjectId KvHvT_IDMLSTYLE;
typedef OdDbObjectId KvHvT_IDBLOCK;
typedef OdDbObjectId KvHvT_IDUCS;
typedef OdDbObjectId KvHvT_IDOBJ;

typedef bool KvHvA_B;
typedef OdInt8 KvHvA_I8;
typedef OdUInt8 KvHvA_U8;
typedef OdInt16 KvHvA_I16;
typedef OdUInt16 KvHvA_U16;
typedef OdInt32 KvHvA_I32;
typedef double KvHvA_D;
typedef const OdGePoint2d& KvHvA_P2;
typedef const OdGePoint3d& KvHvA_P3;
typedef const OdGeVector3d& KvHvA_V3;
typedef const OdString& KvHvA_S;
typedef const OdCmColor& KvHvA_CLR;
typedef OdDb::LineWeight KvHvA_LW;
typedef const OdDbDate& KvHvA_DATE;
typedef OdChar KvHvA_CH;
typedef OdCodePageId KvHvA_CP;
typedef OdDbObjectId KvHvA_IDLAYER;
typedef OdDbObjectId KvHvA_IDLTYPE;
typedef OdDbObjectId KvHvA_IDSTYLE;
typedef OdDbObjectId KvHvA_IDDIMSTYLE;
typedef OdDbObjectId KvHvA_IDMLSTYLE;
typedef OdDbObjectId KvHvA_IDBLOCK;
typedef OdDbObjectId KvHvA_IDUCS;
typedef OdDbObjectId KvHvA_IDOBJ;

// Constants and helpers the tables use.
inline constexpr double kvHvPi = 3.14159265358979323846;
inline constexpr double kvHvHalfPi = kvHvPi / 2;
// A colour given by its index (0 by block, 256 by layer).
inline OdCmColor kvHvColor(OdUInt16 index)
{
    OdCmColor color;
    color.setColorIndex(index);
    return color;
}
// The time zone codes TIMEZONE accepts: hours from UTC times 1000 plus a variant, -12000 to 13000.
inline bool kvHvIsTimeZone(OdInt32 code)
{
    return code >= -12000 && code <= 13000;
}
