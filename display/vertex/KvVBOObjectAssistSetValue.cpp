#include "display/vertex/KvVBOObjectAssistSetValue.h"

#include "display/vertex/KvVBOObject.h"

KvViewData* KvVBOObjectAssistSetValue::s_pViewData = nullptr;
float KvVBOObjectAssistSetValue::s_lDepth = 0.0f;
Kv::stuPixel KvVBOObjectAssistSetValue::s_pixelKvDefaulstLayerColor = 0;
const Kv::stuPixel* KvVBOObjectAssistSetValue::s_pLayerColor = &KvVBOObjectAssistSetValue::s_pixelKvDefaulstLayerColor;
unsigned char KvVBOObjectAssistSetValue::s_iLineWeight = 0;

KvVBOObjectAssistSetValue::KvVBOObjectAssistSetValue(KvViewData* view, KvVBOObject* object, float depth,
    const Kv::stuPixel* layerColor, unsigned char lineWeightIndex)
    : m_pVBOObject(object)
{
    s_lDepth = depth;
    if (layerColor != nullptr)
        s_pLayerColor = layerColor;
    s_iLineWeight = lineWeightIndex;
    s_pViewData = view;
}

KvVBOObjectAssistSetValue::~KvVBOObjectAssistSetValue()
{
    s_lDepth = 0.0f;
    s_pLayerColor = &s_pixelKvDefaulstLayerColor;
    s_iLineWeight = 0;
    if (m_pMemPools != nullptr)
        s_pViewData = nullptr;
}

void* KvVBOObjectAssistSetValue::BeginSetVal(
    unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle)
{
    if (m_pMemPools != nullptr || m_pVBOObject == nullptr)
        return nullptr;
    return m_pVBOObject->BeginSetVal(count, space, colorKey, layerHandle, m_pMemPools);
}
