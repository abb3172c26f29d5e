#include "display/instances/KvDisplayBlockReocrdInstance.h"

#include "database/core/TbDbDirectRead.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/gi/stuLineGraphProperty.h"

const Kv::stuPixel s_KvDisplayBlockReocrdInstance_pixelKvDefaulstLayerColor = 0;

KvDisplayBlockReocrdInstance::KvDisplayBlockReocrdInstance(const TbGeMatrix3d& matrix, unsigned int colour,
    TbDbObjectId layer, KvDisplayBlockReocrdSpace* space, const Kv::stuPixel* colourSource, long drawOrder)
    : m_matrix(matrix)
    , m_colour(colour)
    , m_pLayerShown(&Kv::stuLineGraphProperty::s_dwLayerIsShowFromEmptyLayerRec)
    , m_pColourSource(colourSource != nullptr ? colourSource : &s_KvDisplayBlockReocrdInstance_pixelKvDefaulstLayerColor)
    , m_pLayerColour(&s_KvDisplayBlockReocrdInstance_pixelKvDefaulstLayerColor)
    , m_pSpace(space)
    , m_layerId(layer)
    , m_depth(static_cast<float>(drawOrder))
{
    if (drawOrder > static_cast<long>(kMaxDepth))
        m_depth = kMaxDepth;
    else if (drawOrder < -static_cast<long>(kMaxDepth))
        m_depth = -kMaxDepth;
    TbDbDirectRead read(layer);
    if (auto* record = dynamic_cast<TbDbLayerTableRecord*>(read.GetObject())) {
        // The layer keeps its shown flag as a signed word; only zero against non-zero is read.
        m_pLayerShown = reinterpret_cast<const uint32_t*>(record->layerImp()->GetIsShow());
        m_pLayerColour = record->layerImp()->GetColor();
    }
}

KvDisplayBlockReocrdInstance::~KvDisplayBlockReocrdInstance() = default;
