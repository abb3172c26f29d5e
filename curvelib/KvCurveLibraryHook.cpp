#include "curvelib/KvCurveLibraryHook.h"

#include "curvelib/DorozGeo.h"
#include "curvelib/MyGeCurve2d.h"
#include "geometry/facade/TbGeCurveLibrary.h"

namespace {

double DistanceTo(const MyGeCurve2d& curve, const TbGePoint2d& point, bool& ok, const TbGeTol& tol)
{
    return curve.distanceTo(point, ok, tol);
}

void DeleteCurve(MyGeCurve2d* curve)
{
    delete curve;
}

} // namespace

void InstallCurveLibrary()
{
    TbGeCurveLibrary library;
    library.curveToLibrary = DorozGeo::TbGeCurve2dToMyGe;
    library.nurbCurveToLibrary = DorozGeo::TbGeNurbCurve2dToMyGe;
    library.distanceTo = DistanceTo;
    library.deleteCurve = DeleteCurve;
    library.getFittingSpline = DorozGeo::GetFittingSpline;
    TbGe::SetCurveLibrary(library);
}

void UninstallCurveLibrary()
{
    TbGe::SetCurveLibrary(TbGeCurveLibrary());
}
