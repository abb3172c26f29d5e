#pragma once

#include "curvelib/Kv3D.h"
#include "curvelib/KvJhDx.h"

class KvDSz;

// A geometric transformation of the curve library. Curves transform their defining points only through
// an affine one (NearGeo); others are applied through a wrapper curve.
class KvBianH : public KvJhDx {
public:
    // Whether lines map to lines; false in the base.
    virtual bool NearGeo() const { return false; }
    // The image of a point; 0 on success.
    virtual long DoPoint(Kv3D p, Kv3D& out) const = 0;
    // The image of a direction; -1 in the base.
    virtual long DoToVector(Kv3D v, Kv3D& out) const;
    // dst[i] = image of src[i]; 2100 when dst holds fewer points than src.
    virtual long DoToPointArray(const KvDSz& src, KvDSz& dst) const;
    // Every point of the array replaced by its image in place; 0.
    virtual long DoToPointArray(const KvDSz& points) const;
};
