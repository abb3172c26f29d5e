#pragma once

#include "database/core/KcadErrorStatus.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

class TbDbCurve;
class TbDbDatabase;
struct resbuf;

// Reads and writes any system variable of a database by name (case-insensitively) as a result
// buffer. A null database stands for the working database of the host application services;
// without them, or on any failure, the answer is -5001, otherwise 5100.
class CKvSysVar {
public:
    static int tbedGetVar(const char* name, resbuf* out, TbDbDatabase* db);
    static int tbedSetVar(const char* name, const resbuf* value, TbDbDatabase* db);
};

namespace Kv {

int tbedGetVar(const char* name, resbuf* out, TbDbDatabase* db = nullptr);
int tbedSetVar(const char* name, const resbuf* value, TbDbDatabase* db = nullptr);
// The working database of the host application services; null without them.
TbDbDatabase* tbdbCurDwg();
// out = pt moved by dist in the direction angle (radians from the X axis, about Z); out may be pt.
void tbutPolar(const double* pt, double angle, double dist, double* out);
// The curve split at params or points, or offset by dist towards point; the new curves are
// appended to curves and belong to the caller. A polyline's pieces and offsets keep its z values
// (the offset without the check of its side). A null curve answers 3.
Kcad::ErrorStatus getSplitCurvesSupportZValue(TbDbCurve* curve, const TbArray<double>& params, TbArray<void*>& curves);
Kcad::ErrorStatus getSplitCurvesSupportZValue(
    TbDbCurve* curve, const TbArray<TbGePoint3d>& points, TbArray<void*>& curves);
Kcad::ErrorStatus getOffsetCurvesExSupportZValue(
    TbDbCurve* curve, double dist, TbArray<void*>& curves, TbGePoint3d point);

} // namespace Kv
