#include "geometry/kernel/KgeContext.h"

#include "geometry/kernel/KgeVectorFunctions.h"

constinit KgeTol KgeContext::gTol(1e-10, 1e-10);
constinit KgeTol KgeContext::gZeroTol(0.0, 0.0);
constinit KgeContext::OrthoVectorFn KgeContext::gOrthoVector = &ortho_vector;
