#pragma once

#include "database/core/TbDbObjectId.h"
#include "display/gi/stuPixel.h"
#include "display/store/SpaceData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cstdint>

class KvClipPoints;
class KvDisplayBlockReocrdSpace;

// The colour word an instance reads when it is given no colour source, and for a missing layer.
extern const Kv::stuPixel s_KvDisplayBlockReocrdInstance_pixelKvDefaulstLayerColor;

// One placement of a block record's display data: the matrix into the root record's coordinates,
// its colour, the words of its layer read by address (so layer changes show without regeneration),
// its depth and the clip-point set it is drawn through (not owned).
class KvDisplayBlockReocrdInstance {
public:
    // Reads the layer record directly for its visibility and colour words; the depth is the draw
    // order clamped to [-10240, 10240].
    KvDisplayBlockReocrdInstance(const TbGeMatrix3d& matrix, unsigned int colour, TbDbObjectId layer,
        KvDisplayBlockReocrdSpace* space, const Kv::stuPixel* colourSource, long drawOrder);
    // Frees nothing: the clip set and the words belong to others.
    virtual ~KvDisplayBlockReocrdInstance();

    void setBoundDocLen(double length) { m_boxDiagonal = length; }
    void setGraphUnit(SpaceData::stuGraphUnit* unit) { m_pSearchUnit = unit; }
    void setClipPoint(KvClipPoints* clip) { m_pClipPoints = clip; }

    static constexpr float kMaxDepth = 10240.0f;

    TbGeMatrix3d m_matrix;
    uint32_t m_colour;
    const uint32_t* m_pLayerShown;
    const Kv::stuPixel* m_pColourSource;
    const Kv::stuPixel* m_pLayerColour;
    KvClipPoints* m_pClipPoints = nullptr;
    SpaceData::stuGraphUnit* m_pSearchUnit = nullptr;
    KvDisplayBlockReocrdSpace* m_pSpace;
    double m_boxDiagonal = 1e-7;
    TbDbObjectId m_layerId;
    float m_depth;
    bool m_highlighted = false;
};
