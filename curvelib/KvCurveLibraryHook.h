#pragma once

// Installs the curve library's services in the geometry facade (arc lengths to the nearest point of
// arcs, ellipses, segments and NURBS curves; spline fitting), and takes them away again.
void InstallCurveLibrary();
void UninstallCurveLibrary();
