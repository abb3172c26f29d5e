#include "display/vertex/KvVBOObjectAssistSetValue.h"

#include "display/vertex/KvVBOObject.h"

KvViewData* KvVBOObjectAssistSetValue::s_pViewData = nullptr;
float KvVBOObjectAssistSetValue::s_lDepth = 0.0f;
Kv::stuPixel KvVBOObjectAssistSetValue::s_pixelKvDefaulstLayerColor = 0;
const Kv::stuPixel* KvVBOObjectAssistSetValue::s_pLayerColor = &KvVBOObjectAssistSetValue::s_pixelKvDefaulstLayerColor;
unsigned char KvVBOObjectAssistSetValue::s_iLineWeight = 0;

KvVBOObjectAssistSetValue::KvVBOObjectAssistSetValue(
    KvViewData* view, KvVBOObject* object, float depth, const Kv::stuPixel* layerColor, unsigned char lineWeightIndex)
    : m_pVBOObject(object)
    , m_outerView(s_pViewData)
    , m_outerDepth(s_lDepth)
    , m_outerLayerColor(s_pLayerColor)
    , m_outerLineWeight(s_iLineWeight)
{
    s_lDepth = depth;
    if (layerColor != nullptr)
        s_pLayerColor = layerColor;
    s_iLineWeight = lineWeightIndex;
    s_pViewData = view;
}

KvVBOObjectAssistSetValue::~KvVBOObjectAssistSetValue()
{
    s_lDepth = m_outerDepth;
    s_pLayerColor = m_outerLayerColor;
    s_iLineWeight = m_outerLineWeight;
    if (m_pMemPools != nullptr)
        s_pViewData = m_outerView;
}

void* KvVBOObjectAssistSetValue::BeginSetVal(
    unsigned int count, SpaceData* space, unsigned int colorKey, unsigned long long layerHandle)
{
    if (m_pMemPools != nullptr || m_pVBOObject == nullptr)
        return nullptr;
    return m_pVBOObject->BeginSetVal(count, space, colorKey, layerHandle, m_pMemPools);
}
