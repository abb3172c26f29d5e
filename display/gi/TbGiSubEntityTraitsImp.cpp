#include "display/gi/TbGiSubEntityTraitsImp.h"

#include "database/core/KvArx.h"
#include "database/core/KvColorIndex.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/KvFilter.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/gi/KvBlockDrawScopeImp.h"
#include "display/gi/TbGiSubEntityTraitsImpNoTratisDatabase.h"
#include "display/vertex/KorvelTextureManager.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/CCharCodePage.h"
#include "foundation/KvKernel.h"

#include <cmath>

TB_GI_DEFINE_MEMBERS(TbGiSubEntityTraitsImp, TbGiSubEntityTraits)

namespace {

// One step off the background colour (red in the low byte), so that a wipeout filled with it stays
// apart from the background: black gives (1, 1, 1), white (254, 254, 254), any other colour each
// channel plus one, kept to eight bits.
TbCmColor NearBackground(uint32_t background)
{
    uint32_t red = background & 0xFF;
    uint32_t green = (background >> 8) & 0xFF;
    uint32_t blue = (background >> 16) & 0xFF;
    if ((background & 0xFFFFFF) == 0) {
        red = green = blue = 1;
    } else if ((background & 0xFFFFFF) == 0xFFFFFF) {
        red = green = blue = 254;
    } else {
        red = (red + 1) & 0xFF;
        green = (green + 1) & 0xFF;
        blue = (blue + 1) & 0xFF;
    }
    TbCmColor colour;
    colour.value = 0x03000000 | red << 16 | green << 8 | blue;
    return colour;
}

} // namespace

TbGiSubEntityTraitsImp::TbGiSubEntityTraitsImp(TbDbDatabase* database, void* displayHandle, double patternScaleFactor,
    bool creationFlag, KorvelTextureManager* textures)
    : m_bCreationFlag(creationFlag)
    , m_pDisplayHandle(displayHandle)
    , m_dPatternScaleFactor(patternScaleFactor)
    , m_pDatabase(database)
    , m_pTextures(textures)
    , m_iCodePage(CCharCodePage::s_instance.m_defaultCodePage)
{
    m_color.setColorIndex(7);
    const KvViewData* view = viewData();
    m_dwBackgroundColor = view != nullptr ? view->m_dwBackgroundColor : Kv::GetDefBkColor();
    m_nearBackgroundColor = NearBackground(m_dwBackgroundColor);
    if (database == nullptr)
        return;
    if (const KvDabebaseSystemVariable* vars = database->GetInteriorData()->SysVar()) {
        vars->GetSysVar(KvDabebaseSystemVariable::kFILLMODE, m_iFillMode);
        vars->GetSysVar(KvDabebaseSystemVariable::kXCLIPFRAME, m_iClipFrame);
    }
    m_iCodePage = database->getCodePage();
    m_zeroLayerId = database->zeroLayerId();
}

TbGiSubEntityTraitsImp::~TbGiSubEntityTraitsImp()
{
    if (m_pLayerRecord != nullptr)
        m_pLayerRecord->close();
}

KvViewData* TbGiSubEntityTraitsImp::viewData() const
{
    return KvDisplay::GetViewData(m_pDisplayHandle);
}

void TbGiSubEntityTraitsImp::setColor(unsigned short colorIndex)
{
    // An explicit colour asked for again by an index of the same red, green and blue changes
    // nothing. By-layer and by-block (whose words carry no real colour) are always replaced, and
    // always applied.
    const uint32_t method = m_color.value >> 24;
    if (method != 1 && method != 2 && colorIndex != 0 && colorIndex != 256) {
        const uint32_t rgb = Kv::tbedGetRGB(colorIndex);
        const uint32_t own = m_color.value;
        if ((rgb & 0xFF) == ((own >> 16) & 0xFF) && ((rgb >> 8) & 0xFF) == ((own >> 8) & 0xFF)
            && ((rgb >> 16) & 0xFF) == (own & 0xFF))
            return;
    }
    m_bDirty = true;
    m_color.setColorIndex(colorIndex);
}

void TbGiSubEntityTraitsImp::setTrueColor(const TbCmColor& color)
{
    if (color.value == m_color.value && color.alpha == m_color.alpha)
        return;
    m_color.value = color.value;
    m_color.alpha = color.alpha;
    m_bDirty = true;
}

void TbGiSubEntityTraitsImp::setLayer(TbDbObjectId layerId)
{
    if (!m_bAcceptLayerAndLinetype)
        return;
    if (layerId.isNull()) {
        if (m_pLayerRecord != nullptr) {
            m_pLayerRecord->close();
            m_pLayerRecord = nullptr;
            m_bDirty = true;
        }
        return;
    }
    if (m_pLayerRecord != nullptr && m_pLayerRecord->objectId() == layerId)
        return;
    if (m_pLayerRecord != nullptr) {
        m_pLayerRecord->close();
        m_pLayerRecord = nullptr;
    }
    m_bDirty = true;
    TbDbObject* object = nullptr;
    if (Kv::tbdbOpenTbDbObject(object, layerId, TbDb::kForRead) != Kcad::eOk || object == nullptr)
        return;
    if (object->isKindOf(TbDbLayerTableRecord::desc()))
        m_pLayerRecord = static_cast<TbDbLayerTableRecord*>(object);
    else
        object->close();
}

void TbGiSubEntityTraitsImp::setLineType(TbDbObjectId linetypeId)
{
    if (m_bAcceptLayerAndLinetype)
        m_lineTypeId = linetypeId;
}

void TbGiSubEntityTraitsImp::setLineWeight(TbDb::LineWeight lineWeight)
{
    if (lineWeight == m_lineWeight)
        return;
    m_lineWeight = lineWeight;
    m_bDirty = true;
}

void TbGiSubEntityTraitsImp::setLineTypeScale(double scale)
{
    if (std::fabs(scale - m_dLineTypeScale) > 1e-10)
        m_dLineTypeScale = scale;
}

void TbGiSubEntityTraitsImp::setVisibility(TbDb::Visibility visibility)
{
    if (visibility == m_visibility)
        return;
    m_visibility = visibility;
    m_bDirty = true;
}

unsigned short TbGiSubEntityTraitsImp::color() const
{
    return m_color.colorIndex();
}

TbDbObjectId TbGiSubEntityTraitsImp::layerId() const
{
    return m_pLayerRecord != nullptr ? m_pLayerRecord->objectId() : TbDbObjectId::kNull;
}

void TbGiSubEntityTraitsImp::updateLinetype()
{
    UpdateLinetypeData();
}

double TbGiSubEntityTraitsImp::getPointSize() const
{
    const KvViewData* view = viewData();
    return view != nullptr ? view->m_dPointSize : 0.0;
}

TbGeMatrix3d TbGiSubEntityTraitsImp::getDocToLogicMatrix() const
{
    const KvViewData* view = viewData();
    return view != nullptr ? view->m_matDocToLogic : TbGeMatrix3d::kIdentity;
}

TbGeMatrix3d TbGiSubEntityTraitsImp::getDocToSmallCoordinates() const
{
    const KvViewData* view = viewData();
    return view != nullptr ? view->m_matDocToSmall : TbGeMatrix3d::kIdentity;
}

double TbGiSubEntityTraitsImp::getMinLinetypeLen() const
{
    const KvViewData* view = viewData();
    return view != nullptr ? view->m_dMinLinetypeLen : 0.0;
}

void TbGiSubEntityTraitsImp::setReplaceColor(TbCmColor* color)
{
    if (color == nullptr)
        m_pReplaceColor.reset();
    else if (m_pReplaceColor == nullptr)
        m_pReplaceColor = std::make_unique<TbCmColor>(*color);
}

CDisplayParam* TbGiSubEntityTraitsImp::GetDisplayParam()
{
    UpdateDisplayProperty();
    return &m_displayParam;
}

CDisplayParam* TbGiSubEntityTraitsImp::SelectBlockDisplayParam(CDisplayParam* param)
{
    CDisplayParam* previous = m_pBlockDisplayParam;
    m_pBlockDisplayParam = param;
    return previous;
}

void TbGiSubEntityTraitsImp::PushFilter(KvFilter* filter)
{
    m_filters.push_front(filter);
}

void TbGiSubEntityTraitsImp::PopFilter()
{
    if (!m_filters.empty())
        m_filters.pop_front();
}

void TbGiSubEntityTraitsImp::layerName(const char*& name) const
{
    name = nullptr;
    if (m_pLayerRecord != nullptr)
        m_pLayerRecord->getName(name);
}

unsigned TbGiSubEntityTraitsImp::getTextrueHandle(std::string name)
{
    return m_pTextures != nullptr ? m_pTextures->getTextureHandle(name.c_str(), true) : 0;
}

std::unique_ptr<TbGiScope> TbGiSubEntityTraitsImp::ignoreLayerAndLinetype()
{
    return std::make_unique<TbGiSubEntityTraitsImpNoTratisDatabase>(this);
}

std::unique_ptr<KvBlockDrawScope> TbGiSubEntityTraitsImp::beginBlockReference(
    TbGiWorldDraw* draw, TbDbBlockReference& reference, const TbGeMatrix3d& transform, bool dragging)
{
    return std::make_unique<KvBlockDrawScopeImp>(this, draw, reference, transform, dragging);
}
