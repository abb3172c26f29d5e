// Resolution of the traits' properties into the line property and the display parameters, the set-up
// for an entity with its draw depth, and the visibility tests of xclipped block contents.

#include "display/gi/TbGiSubEntityTraitsImp.h"

#include "database/core/TbDbDatabase.h"
#include "database/entities/KvFilter.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbExtents.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/gi/TbGiSubEntityTraitsImpLineWeightToOpenGL.h"
#include "display/store/KvClipPoints.h"
#include "display/view/KvDisplay.h"

namespace {

// The layer's cached shown word, read as the line property's shown word (same size, 0 or 1).
const uint32_t* ShownWord(const TbDbLayerTableRecord* layer)
{
    return reinterpret_cast<const uint32_t*>(layer->layerImp()->GetIsShow());
}

// Publishes a fixed colour: its red, green and blue with its alpha in the top byte.
void SetFixedColor(Kv::stuLineGraphProperty& property, const TbCmColor& colour)
{
    property.dwColor = (colour.value & 0x00FFFFFF) | uint32_t(colour.alpha) << 24;
    property.dwColorSource = 0;
    property.pdwColor = &property.dwColor;
}

TbCmColor ColorIndex7()
{
    TbCmColor colour;
    colour.setColorIndex(7);
    colour.alpha = 255;
    return colour;
}

// Whether the layer is the layer "0" of its own database.
bool IsOwnZeroLayer(const TbDbLayerTableRecord* layer)
{
    const TbDbDatabase* db = layer->database();
    return db != nullptr && layer->objectId() == db->zeroLayerId();
}

} // namespace

Kv::stuLineGraphProperty* TbGiSubEntityTraitsImp::currentLineProperty()
{
    Kv::stuLineGraphProperty* property = KvDisplay::GetLineGraphProperty(m_pDisplayHandle);
    return property != nullptr ? property : &m_displayParam.m_param.lineProperty;
}

void TbGiSubEntityTraitsImp::UpdateDisplayProperty()
{
    Kv::stuDisplayParam& own = m_displayParam.m_param;
    if (!m_bDirty && own.pLineProperty != nullptr)
        return;
    m_bDirty = false;
    Kv::stuLineGraphProperty& p = *currentLineProperty();
    const Kv::stuDisplayParam* block = m_pBlockDisplayParam != nullptr ? &m_pBlockDisplayParam->m_param : nullptr;
    const TbDbLayerTableRecord* layer = m_pLayerRecord;
    const uint32_t visible = m_visibility == TbDb::kVisible ? 1 : 0;

    // Layer and visibility. A nested entity is shown only while its block reference is shown too.
    p.layerId = layer != nullptr ? layer->objectId() : TbDbObjectId::kNull;
    p.dwVisible = visible;
    bool zeroLayer = false;
    if (layer != nullptr) {
        p.pdwLayerIsShow = ShownWord(layer);
        own.colorLayerId = layer->objectId();
        own.pdwColorLayerColor = layer->layerImp()->GetColor();
        zeroLayer = layer->objectId() == m_zeroLayerId;
    } else {
        p.pdwLayerIsShow = &Kv::stuLineGraphProperty::s_dwLayerIsShowFromEmptyLayerRec;
        own.colorLayerId = TbDbObjectId::kNull;
        own.pdwColorLayerColor = nullptr;
    }
    if (block != nullptr) {
        if (zeroLayer && block->pdwLayerIsShow != nullptr)
            p.pdwLayerIsShow = block->pdwLayerIsShow;
        p.dwVisible = visible & block->dwVisible;
    }

    resolveColor(p);
    resolveLineWeight(p);
    own.pLineProperty = &p;
    own.ucLineWeightClass = TbGiSubEntityTraitsImpLineWeightToOpenGL::Class(*p.piLineWeight);

    // What entities nested in this one (when it is a block reference) take from it.
    if (block != nullptr) {
        own.pdwLayerIsShow = p.pdwLayerIsShow;
        own.pdwLayerColor = block->pdwLayerColor;
        own.dwVisible = block->dwVisible & visible;
        own.layerId = block->layerId;
        own.linetypeId = block->linetypeId;
    } else {
        own.linetypeId = own.defaultLinetypeId;
        if (layer != nullptr) {
            own.linetypeId = layer->linetypeObjectId();
            own.pdwLayerIsShow = ShownWord(layer);
            own.pdwLayerColor = layer->layerImp()->GetColor();
            own.layerId = layer->objectId();
        }
        own.dwVisible = visible;
    }
}

void TbGiSubEntityTraitsImp::takeBlockColor(Kv::stuLineGraphProperty& p)
{
    Kv::stuDisplayParam& own = m_displayParam.m_param;
    const Kv::stuDisplayParam& block = m_pBlockDisplayParam->m_param;
    const Kv::stuLineGraphProperty* blockProperty = block.pLineProperty;
    if (blockProperty == nullptr) {
        SetFixedColor(p, ColorIndex7());
        return;
    }
    if (blockProperty->dwColorSource == 1) {
        p.layerId = blockProperty->layerId;
        p.dwColorSource = 1;
        p.pdwColor = blockProperty->pdwColor;
        own.colorLayerId = block.colorLayerId;
        own.pdwColorLayerColor = block.pdwColorLayerColor;
        own.ucColorMode = 2;
    } else {
        p.dwColor = blockProperty->dwColor;
        p.dwColorSource = 0;
        p.pdwColor = &p.dwColor;
    }
}

void TbGiSubEntityTraitsImp::resolveColor(Kv::stuLineGraphProperty& p)
{
    Kv::stuDisplayParam& own = m_displayParam.m_param;
    const Kv::stuDisplayParam* block = m_pBlockDisplayParam != nullptr ? &m_pBlockDisplayParam->m_param : nullptr;
    own.ucColorMode = 3;
    if (m_pReplaceColor != nullptr) {
        SetFixedColor(p, *m_pReplaceColor);
        return;
    }
    const uint32_t method = m_color.value >> 24;
    if (method == 2) { // by block
        if (block != nullptr)
            takeBlockColor(p);
        else
            SetFixedColor(p, ColorIndex7());
        if (m_bBlockInstanceRegen)
            own.ucColorMode = 1;
        return;
    }
    if (method == 1) { // by layer
        const TbDbLayerTableRecord* layer = m_pLayerRecord;
        if (layer == nullptr) {
            SetFixedColor(p, ColorIndex7());
            return;
        }
        const bool ownZeroLayer = IsOwnZeroLayer(layer);
        if (block != nullptr && block->pdwLayerColor != nullptr && ownZeroLayer) {
            takeBlockColor(p);
        } else {
            p.dwColorSource = 1;
            p.pdwColor = layer->layerImp()->GetColor();
            own.ucColorMode = 2;
        }
        if (m_bBlockInstanceRegen && ownZeroLayer)
            own.ucColorMode = 0;
        return;
    }
    SetFixedColor(p, m_color);
}

void TbGiSubEntityTraitsImp::resolveLineWeight(Kv::stuLineGraphProperty& p)
{
    const Kv::stuDisplayParam* block = m_pBlockDisplayParam != nullptr ? &m_pBlockDisplayParam->m_param : nullptr;
    p.dwLineWeightSource = 0;
    if (m_lineWeight == TbDb::kLnWtByLayer) {
        if (m_pLayerRecord != nullptr) {
            p.dwLineWeightSource = 1;
            p.piLineWeight = m_pLayerRecord->layerImp()->GetLineWeight();
        } else {
            p.iLineWeight = 0;
        }
    } else if (m_lineWeight == TbDb::kLnWtByBlock) {
        const Kv::stuLineGraphProperty* blockProperty = block != nullptr ? block->pLineProperty : nullptr;
        if (blockProperty == nullptr) {
            p.iLineWeight = 0;
        } else if (blockProperty->dwLineWeightSource == 1 && blockProperty->piLineWeight != nullptr) {
            p.dwLineWeightSource = 1;
            p.piLineWeight = blockProperty->piLineWeight;
        } else {
            p.iLineWeight = blockProperty->iLineWeight < 0 ? 0 : blockProperty->iLineWeight;
        }
    } else {
        p.iLineWeight = m_lineWeight < 0 ? 0 : m_lineWeight;
    }
    if (p.dwLineWeightSource == 0)
        p.piLineWeight = &p.iLineWeight;
}

void TbGiSubEntityTraitsImp::setupForEntity(TbDbEntity* entity, TbDbObjectId id)
{
    setupForEntityImp(entity, true, id);
}

void TbGiSubEntityTraitsImp::setupForEntityImp(TbDbEntity* entity, bool updateLinetype, TbDbObjectId)
{
    if (entity == nullptr)
        return;
    // Through the virtual slots, so that derived traits see every call.
    setLayer(entity->layerId());
    setLineType(entity->linetypeId());
    setLineWeight(entity->lineWeight());
    setTrueColor(entity->color());
    setLineTypeScale(entity->linetypeScale());
    setVisibility(entity->visibility());
    if (updateLinetype)
        UpdateLinetypeData();
    setDrawOrder(entity->DrawOrder());
}

void TbGiSubEntityTraitsImp::setDrawOrder(long long order)
{
    Kv::stuDisplayParam& own = m_displayParam.m_param;
    if (m_iDrawOrderProcessing != 1) {
        own.dDrawDepth = 0.0;
        return;
    }
    if (m_pBlockDisplayParam == nullptr) {
        own.dDrawDepth = static_cast<double>(order);
        return;
    }
    const Kv::stuDisplayParam& block = m_pBlockDisplayParam->m_param;
    own.dDrawDepth = block.dDepthFactor > 0.9999 ? block.dDrawDepth
                                                 : block.dDrawDepth + block.dDepthFactor * static_cast<double>(order);
}

bool TbGiSubEntityTraitsImp::IsOverlap(TbDbEntity* entity, TbGeMatrix3d& matrix)
{
    for (const KvFilter* filter : m_filters) {
        if (filter != nullptr && !filter->IsOverlap(entity, matrix, false))
            return false;
    }
    return true;
}

KvClipPoints* TbGiSubEntityTraitsImp::CreeateOverlapClipPoint(const TbGeMatrix3d& matrix)
{
    const KvClipPoints* current = m_displayParam.m_param.pClipPoints;
    if (current == nullptr)
        return nullptr;
    KvClipPoints* clone = current->cloneOverlapObject();
    clone->calcInMinMax(matrix);
    return clone;
}

bool TbGiSubEntityTraitsImp::IsOverlap_FromClipPoint(KvClipPoints* clip, TbDbEntity* entity, bool& needsClip)
{
    needsClip = true;
    if (clip == nullptr)
        return true;
    if (clip->m_empty)
        return false;
    if (!clip->m_boxValid)
        return true;
    TbDbExtents extents;
    if (entity == nullptr || entity->getGeomExtents(extents, false) != Kcad::eOk)
        return true;
    const TbGePoint3d& lo = extents.minPoint();
    const TbGePoint3d& hi = extents.maxPoint();
    if (clip->m_backClipOn && clip->m_backClip > lo.z && clip->m_backClip > hi.z)
        return false;
    if (clip->m_frontClipOn && clip->m_frontClip < lo.z && clip->m_frontClip < hi.z)
        return false;
    if (!clip->m_boxInverted)
        return lo.x < clip->m_mappedMaxX && clip->m_mappedMinX < hi.x && lo.y < clip->m_mappedMaxY
            && clip->m_mappedMinY < hi.y;
    if (lo.x > clip->m_mappedMaxX || clip->m_mappedMinX > hi.x || lo.y > clip->m_mappedMaxY
        || clip->m_mappedMinY > hi.y)
        needsClip = false;
    return true;
}
