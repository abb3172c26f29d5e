#pragma once

#include "display/gi/stuPixel.h"

class KvViewData;
class KvVBOObject;
class SpaceData;

namespace KvVBO {
class KvGLVBOMemPoolsBase;
}

// Sets up the filling of one vertex object: the view whose matrices the setters apply, the depth
// written as z, the layer colour given to a new pool set and the line-weight index that chooses the
// pool list hold while it lives (one object is filled at a time), and it takes at most one block.
// It is a scope: its destructor gives back the depth, layer colour and line-weight index that held
// when it was made, and the view too once it has taken a block, so an assist made while another
// fills leaves the outer one's values in place.
class KvVBOObjectAssistSetValue {
public:
    // Builders pass a depth already clamped to [-10240, 10240]; a null layer colour keeps the
    // current one.
    KvVBOObjectAssistSetValue(KvViewData* view, KvVBOObject* object, float depth, const Kv::stuPixel* layerColor,
        unsigned char lineWeightIndex);
    virtual ~KvVBOObjectAssistSetValue();
    KvVBOObjectAssistSetValue(const KvVBOObjectAssistSetValue&) = delete;
    KvVBOObjectAssistSetValue& operator=(const KvVBOObjectAssistSetValue&) = delete;

    // The object's block of count vertices (see KvVBOObject::BeginSetVal); null once this assist
    // has taken a block.
    void* BeginSetVal(unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle);

    KvVBO::KvGLVBOMemPoolsBase* m_pMemPools = nullptr;
    KvVBOObject* m_pVBOObject;

    static KvViewData* s_pViewData;
    static float s_lDepth;
    static const Kv::stuPixel* s_pLayerColor;
    static unsigned char s_iLineWeight;
    static Kv::stuPixel s_pixelKvDefaulstLayerColor;

private:
    // The values that held when this assist was made.
    KvViewData* m_outerView;
    float m_outerDepth;
    const Kv::stuPixel* m_outerLayerColor;
    unsigned char m_outerLineWeight;
};
