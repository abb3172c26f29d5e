#pragma once

class KgeVector2d;
class KgeVector3d;

// Writes a unit vector perpendicular to v by the arbitrary-axis rule of the DXF reference: the
// world Y axis crossed with the unit v when v is within 1/64 of the Z axis in x and y, otherwise the
// world Z axis crossed with it.
void ortho_vector(const KgeVector3d& v, KgeVector3d& out);

// Euclidean lengths that cannot overflow: the components are scaled by the largest one first.
double KgeSlowVector2Length(const KgeVector2d& v);
double KgeSlowVector3Length(const KgeVector3d& v);
