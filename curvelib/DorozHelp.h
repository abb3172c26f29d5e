#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvFS.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class KvQx;
class KvYtx;

// Conversions between the facade's points and transforms and the curve library's, splines from
// facade arrays or raw control points, and tessellation into point lists.
class DorozHelp {
public:
    static void RptToSds(Kv3D& point, double* xyz);
    static void SdsToRpt(double* xyz, Kv3D& point);
    static void TbGeToRpt(const TbGePoint3d& from, Kv3D& to);
    static void RptToTbGe(const Kv3D& from, TbGePoint3d& to);
    // Frees *block with free and nulls it (nothing for a null argument or block).
    static void FreeAndNull(void** block);

    // The spline tessellated within tol into a C array handed to the caller, who frees it with free.
    // 2100 (count 0, nothing handed over) unless both outputs are given; a failing tessellation
    // answers its status with count 0 and *points null.
    static long GeneratePoints(KvYtx* spline, double tol, int* count, double (**points)[3]);
    // The whole curve, or the part between two parameters, tessellated within approxEps into the two
    // arrays (appended); the tessellation's status.
    static long GetSamplePoints(KvQx* curve, double approxEps, TbArray<TbGePoint3d>& points, TbArray<double>& params);
    static long GetSamplePoints(KvQx* curve, double approxEps, double from, double to, TbArray<TbGePoint3d>& points,
        TbArray<double>& params);
    // A new spline from facade arrays: the first n knots stored with the domain reaching knots[n] (n
    // control points), control points taken homogeneous with weights when weights are given. 2100 for
    // a degree outside 1..9 or no more knots than control points; spline null on any failure.
    static long GetSplineFrom_sds(int degree, const TbArray<double>& knots, const TbArray<TbGePoint3d>& ctrlPts,
        const TbArray<double>& weights, KvYtx*& spline);
    // A new uniform spline with the points as control points, of order min(count, 4); a list whose
    // last point repeats the first is closed (periodic) and drops that point. 2100 for n < 1 or fewer
    // than 3 points.
    static long gr_raw_spline(long count, double (*points)[3], int n, KvYtx*& spline);

    static KvFS TbGeMatrix2dToCTransform(const TbGeMatrix2d& m);
    static KvFS TbGeMatrix3dToCTransform(const TbGeMatrix3d& m);
    static TbGeMatrix2d CTransformToTbGeMatrix2d(const KvFS& f);
    static TbGeMatrix3d CTransformToTbGeMatrix3d(const KvFS& f);
};

// An orthonormal system from an x and a y direction (the world axes when either is shorter than 1e-11
// or they are parallel); the point goes to origin, each axis to its array when that is given. 0.
long gr_getucs(double* origin, double* xAxis, double* yAxis, double* zAxis, TbGePoint3d point, TbGeVector3d xDir,
    TbGeVector3d yDir);
