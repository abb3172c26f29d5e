#pragma once

#include "display/gi/stuPixel.h"
#include "display/vertex/KvVBOObjectAssistSetValue.h"

#include <cstdint>

class GraphUnitOpt;
class KvViewData;
class SpaceData;
class KvVBOObject;

// What every vertex builder reads from the graph-unit builder before it builds: the view, the
// display store, the colour key, the depth (clamped to [-10240, 10240]), the layer handle and
// colour, the line-weight index and the dot flag (pieces of zero length drawn as points). Without a
// builder (or without its display parameters) the fields keep their zero defaults, and without a
// store no block can be had.
struct KvVBOBuildParam {
    static constexpr double c_dMaxDepth = 10240.0;

    explicit KvVBOBuildParam(const GraphUnitOpt* builder);

    static float clampDepth(double depth);

    // Takes a block of count vertices for object through an assist and hands it to write(block);
    // false, writing nothing, when the pool refuses. Objects filled here also keep their document
    // points for the builders' readers that still read them (see KvVBOObject).
    template <class Write> bool fill(KvVBOObject* object, unsigned count, Write&& write) const
    {
        KvVBOObjectAssistSetValue assist(pViewData, object, fDepth, pLayerColor, ucLineWeight);
        void* block = assist.BeginSetVal(count, pSpaceData, uiColorKey, ullLayerHandle);
        if (block == nullptr)
            return false;
        keepDocPoints(object, count);
        write(block);
        return true;
    }
    // Sizes the object's document points.
    static void keepDocPoints(KvVBOObject* object, unsigned count);
    // Writes vertex index of a block filled by fill() from a document point, or from a logic point
    // (double or float form), keeping its document point too.
    void writeDoc(KvVBOObject* object, void* block, int index, double x, double y, double z) const;
    void writeLogic(KvVBOObject* object, void* block, int index, double x, double y, double z) const;
    void writeLogicF(KvVBOObject* object, void* block, int index, float x, float y, float z) const;

    KvViewData* pViewData = nullptr;
    SpaceData* pSpaceData = nullptr;
    uint32_t uiColorKey = 0;
    float fDepth = 0.0f;
    unsigned long long ullLayerHandle = 0;
    const Kv::stuPixel* pLayerColor = nullptr;
    unsigned char ucLineWeight = 0;
    unsigned char ucDot = 0;
    // Document units per pixel of the view (1 without a view).
    double dPixelSize = 1.0;
};
