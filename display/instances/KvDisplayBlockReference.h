#pragma once

#include "database/core/TbDbObjectId.h"
#include "display/gi/stuPixel.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <vector>

class KvClipPoints;

// A block reference found inside a block record (or a model-space reference seen through a layout
// viewport): its matrix into the holder's coordinates, colour, layer, xclip boundary in the
// referenced block's coordinates, and its box in the holder's coordinates.
class KvDisplayBlockReference {
public:
    KvDisplayBlockReference(TbDbObjectId reference, TbDbObjectId blockRecord, const TbGeMatrix3d& matrix,
        unsigned int colour, TbDbObjectId layer, long drawOrder, const Kv::stuPixel* layerColour);
    virtual ~KvDisplayBlockReference();

    unsigned int getColor() const { return m_colour; }
    // Takes the xclip boundary (z 0); an empty boundary clears the points and keeps the inverted flag.
    void setClipPoints(const TbArray<TbGePoint2d>& boundary, bool inverted);
    void setViewPortClipPoint(const TbArray<TbGePoint2d>& corners);
    // False when the reference's box lies wholly outside what the clip shows; needClip tells whether
    // the clip must still be applied to it (false when the box is wholly on the shown side).
    bool IsOverlap_FromClipPoint(KvClipPoints* clip, bool& needClip) const;
    // Whether the box, mapped by matrix, lies in the region: a rectangle by its two corners, or a
    // polygon that holds the mapped minimum or maximum.
    bool isInRegion(const std::vector<TbGePoint3d>& region, const TbGeMatrix3d& matrix) const;

    TbGeMatrix3d m_matrix;
    unsigned int m_colour;
    const Kv::stuPixel* m_pLayerColour;
    std::vector<TbGePoint3d> m_clipPoints;
    std::vector<TbGePoint3d> m_viewportClipPoints;
    TbGePoint3d m_boxMin;
    TbGePoint3d m_boxMax;
    TbDbObjectId m_referenceId;
    TbDbObjectId m_blockRecordId;
    TbDbObjectId m_layerId;
    int64_t m_drawOrder;
    bool m_clipInverted = false;
    bool m_hasBox = false;
};
