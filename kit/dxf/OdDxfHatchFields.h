#pragma once

class OdDbEntity;
class OdDxfFields;
class OdDxfReadContext;

// The class data of HATCH: boundary loops (polylines with bulges, or edges: lines, circular and
// elliptical arcs, splines) with their source objects, pattern lines, seed points and gradient.
// Counts in the file only bound the loops that read them: data that ends before a count is used
// up ends the list (with one log line).
struct OdDxfHatchFields {
    static void hatch(OdDxfReadContext& ctx, const OdDxfFields& f, OdDbEntity* entity);
};
