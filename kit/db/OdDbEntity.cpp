#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLoading.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbObjectExt.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <algorithm>

KV_RX_DEFINE_MEMBERS(OdDbEntity, OdDbObject, L"AcDbEntity", L"", L"ObjectDBX Classes", 0, 0, 0, nullptr)

namespace {

// True while the entity's database (or the database of the id) is reading a file: ids are taken
// as they come.
bool loading(const OdDbEntity* entity, OdDbObjectId id)
{
    OdDbDatabase* db = entity->database();
    if (db == nullptr)
        db = id.database();
    return db != nullptr ? db->isDatabaseLoading() : odDbIsLoading(entity);
}

// Checks that an id names a resident object of the class.
void checkId(const OdDbEntity* entity, OdDbObjectId id, OdRxClass* wanted)
{
    if (loading(entity, id))
        return;
    if (id.isNull())
        throw OdError(eNullObjectId);
    if (entity->database() != nullptr && id.database() != entity->database())
        throw OdError(eWrongDatabase);
    OdRxClass* cls = id.objectClass();
    if (cls == nullptr || !cls->isDerivedFrom(wanted))
        throw OdError(eWrongObjectType);
}

} // namespace

OdDbEntity::OdDbEntity() = default;

void OdDbEntity::setColor(const OdCmColor& color, bool)
{
    m_color = color;
}

void OdDbEntity::setColorIndex(OdUInt16 colorIndex, bool doSubents)
{
    if (colorIndex > 257)
        throw OdError(eOutOfRange);
    OdCmColor color;
    color.setColorIndex(colorIndex);
    setColor(color, doSubents);
}

OdString OdDbEntity::colorName() const
{
    return extIfAny() != nullptr ? extIfAny()->colorName : OdString();
}

OdString OdDbEntity::colorBookName() const
{
    return extIfAny() != nullptr ? extIfAny()->colorBookName : OdString();
}

void OdDbEntity::setColorName(const OdString& colorName, const OdString& bookName)
{
    if (colorName.isEmpty() && bookName.isEmpty() && extIfAny() == nullptr)
        return;
    ext().colorName = colorName;
    ext().colorBookName = bookName;
}

OdString OdDbEntity::layer() const
{
    return OdDbDxfUtil::recordName(layerId());
}

void OdDbEntity::setLayer(OdDbObjectId layerId, bool, bool)
{
    checkId(this, layerId, OdDbLayerTableRecord::desc());
    m_layer = layerId;
}

void OdDbEntity::setLayer(const OdString& layerName, bool doSubents, bool allowHiddenLayer)
{
    OdDbDatabase* db = database();
    if (db == nullptr)
        throw OdError(eNoDatabase);
    const OdDbObjectId id = OdDbDxfUtil::findRecord(db->getLayerTableId(), layerName);
    if (id.isNull())
        throw OdError(eKeyNotFound);
    setLayer(id, doSubents, allowHiddenLayer);
}

OdString OdDbEntity::linetype() const
{
    return OdDbDxfUtil::recordName(linetypeId());
}

void OdDbEntity::setLinetype(OdDbObjectId linetypeId, bool)
{
    checkId(this, linetypeId, OdDbLinetypeTableRecord::desc());
    m_linetype = linetypeId;
}

void OdDbEntity::setLinetype(const OdString& linetypeName, bool doSubents)
{
    OdDbDatabase* db = database();
    if (db == nullptr)
        throw OdError(eNoDatabase);
    const OdDbObjectId id = OdDbDxfUtil::findRecord(db->getLinetypeTableId(), linetypeName);
    if (id.isNull())
        throw OdError(eKeyNotFound);
    setLinetype(id, doSubents);
}

void OdDbEntity::setLinetypeScale(double scale, bool)
{
    if (!(scale > 0.0) && !loading(this, OdDbObjectId()))
        throw OdError(eInvalidInput);
    m_linetypeScale = scale;
}

void OdDbEntity::setVisibility(OdDb::Visibility visibility, bool)
{
    m_visibility = visibility == OdDb::kInvisible ? OdDb::kInvisible : OdDb::kVisible;
}

void OdDbEntity::setLineWeight(OdDb::LineWeight weight, bool)
{
    if (!odDbIsValidLineWeight(weight) && !loading(this, OdDbObjectId()))
        throw OdError(eInvalidInput);
    m_lineWeight = static_cast<OdInt16>(weight);
}

OdCmTransparency OdDbEntity::transparency() const
{
    OdCmTransparency t;
    if (extIfAny() != nullptr)
        t.serializeIn(extIfAny()->transparency);
    return t;
}

void OdDbEntity::setTransparency(const OdCmTransparency& transparency, bool)
{
    if (transparency.serializeOut() == 0 && extIfAny() == nullptr)
        return;
    ext().transparency = transparency.serializeOut();
}

OdBinaryData OdDbEntity::proxyGraphics() const
{
    return extIfAny() != nullptr ? extIfAny()->graphics : OdBinaryData();
}

void OdDbEntity::setProxyGraphics(const OdBinaryData& graphics)
{
    if (graphics.isEmpty() && extIfAny() == nullptr)
        return;
    ext().graphics = graphics;
}

OdDb::PlotStyleNameType OdDbEntity::getPlotStyleNameId(OdDbObjectId& id) const
{
    const OdDbObjectExt* e = extIfAny();
    id = e != nullptr ? OdDbObjectId(e->plotStyleName) : OdDbObjectId();
    return static_cast<OdDb::PlotStyleNameType>(e != nullptr ? e->plotStyleType : 0);
}

void OdDbEntity::setPlotStyleName(OdDb::PlotStyleNameType type, OdDbObjectId id, bool)
{
    if (type < OdDb::kPlotStyleNameByLayer || type > OdDb::kPlotStyleNameById)
        throw OdError(eInvalidInput);
    if (type == OdDb::kPlotStyleNameById && id.isNull() && !loading(this, id))
        throw OdError(eNullObjectId);
    if (type == OdDb::kPlotStyleNameByLayer && extIfAny() == nullptr)
        return;
    ext().plotStyleType = static_cast<OdUInt8>(type);
    ext().plotStyleName = type == OdDb::kPlotStyleNameById ? static_cast<OdDbStub*>(id) : nullptr;
}

OdDbObjectId OdDbEntity::materialId() const
{
    return extIfAny() != nullptr ? OdDbObjectId(extIfAny()->material) : OdDbObjectId();
}

void OdDbEntity::setMaterial(OdDbObjectId materialId, bool)
{
    if (materialId.isNull() && extIfAny() == nullptr)
        return;
    ext().material = materialId;
}

OdDb::ShadowFlags OdDbEntity::shadowFlags() const
{
    return static_cast<OdDb::ShadowFlags>(extIfAny() != nullptr ? extIfAny()->shadowFlags : 0);
}

void OdDbEntity::setShadowFlags(OdDb::ShadowFlags flags)
{
    if (flags == 0 && extIfAny() == nullptr)
        return;
    ext().shadowFlags = static_cast<OdUInt8>(flags & 3);
}

OdDbObjectId OdDbEntity::visualStyleId(VisualStyleType type) const
{
    if (extIfAny() == nullptr || type < kFullVisualStyle || type > kEdgeVisualStyle)
        return OdDbObjectId();
    return OdDbObjectId(extIfAny()->visualStyle[type]);
}

void OdDbEntity::setVisualStyle(OdDbObjectId visualStyleId, VisualStyleType type)
{
    if (type < kFullVisualStyle || type > kEdgeVisualStyle)
        throw OdError(eInvalidInput);
    if (visualStyleId.isNull() && extIfAny() == nullptr)
        return;
    ext().visualStyle[type] = visualStyleId;
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* source, bool doSubents)
{
    if (source == nullptr)
        throw OdError(eNullPtr);
    setColor(source->color(), doSubents);
    setColorName(source->colorName(), source->colorBookName());
    if (!source->layerId().isNull())
        setLayer(source->layerId(), doSubents);
    if (!source->linetypeId().isNull())
        setLinetype(source->linetypeId(), doSubents);
    setLinetypeScale(source->linetypeScale(), doSubents);
    setLineWeight(source->lineWeight(), doSubents);
    setVisibility(source->visibility(), doSubents);
    setTransparency(source->transparency(), doSubents);
    OdDbObjectId plotStyle;
    const OdDb::PlotStyleNameType type = source->getPlotStyleNameId(plotStyle);
    setPlotStyleName(type, plotStyle, doSubents);
    setMaterial(source->materialId(), doSubents);
}

void OdDbEntity::setDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbDatabase* db = database != nullptr ? database : this->database();
    if (db == nullptr)
        throw OdError(eNoDatabase);
    const OdDbObjectId layerId = db->getCLAYER();
    if (layerId.isValid())
        m_layer = layerId;
    const OdDbObjectId linetypeId = db->getCELTYPE();
    if (linetypeId.isValid())
        m_linetype = linetypeId;
    m_linetypeScale = db->getCELTSCALE();
    m_color = db->getCECOLOR();
    m_lineWeight = static_cast<OdInt16>(db->getCELWEIGHT());
    // A loaded drawing may hold a number that is no plot style type: by layer then.
    const OdInt16 type = db->getCEPSNTYPE();
    const OdDb::PlotStyleNameType plotStyleType = odEnumInRange<OdDb::PlotStyleNameType>(type)
        ? static_cast<OdDb::PlotStyleNameType>(type)
        : OdDb::kPlotStyleNameByLayer;
    if (plotStyleType != OdDb::kPlotStyleNameById || db->getCEPSNID().isValid())
        setPlotStyleName(plotStyleType, db->getCEPSNID(), doSubents);
    setMaterial(db->getCMATERIAL(), doSubents);
    subSetDatabaseDefaults(db, doSubents);
}

void OdDbEntity::subSetDatabaseDefaults(OdDbDatabase*, bool)
{
}

void OdDbEntity::recordGraphicsModified(bool setModified)
{
    m_graphicsModified = setModified;
}

OdResult OdDbEntity::explode(OdRxObjectPtrArray&) const
{
    return eNotApplicable;
}

void OdDbEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbEntity");
    if (isInPaperSpace())
        filer->wrInt16(67, 1);
    filer->wrString(8, layer());
    if (m_linetype != nullptr) {
        const OdString name = linetype();
        if (!name.isEmpty() && name.iCompare(L"ByLayer") != 0)
            filer->wrString(6, name);
    }
    if (filer->holds(OdDb::vAC21))
        filer->wrObjectIdOpt(347, materialId());
    if (!m_color.isByLayer())
        filer->wrInt16(62, static_cast<OdInt16>(m_color.colorIndex()));
    if (filer->holds(OdDb::vAC18)) {
        if (m_color.isByColor())
            filer->wrInt32(420, static_cast<OdInt32>(m_color.color() & 0xFFFFFF));
        if (!colorName().isEmpty())
            filer->wrString(430, colorBookName().isEmpty() ? colorName() : colorBookName() + L"$" + colorName());
    } else if (m_color.isByColor()) {
        filer->noteChanged(OdDbWritePlan::kTrueColorsAsIndex);
    }
    if (m_lineWeight != OdDb::kLnWtByLayer)
        filer->wrInt16(370, m_lineWeight);
    if (m_linetypeScale != 1.0)
        filer->wrDouble(48, m_linetypeScale);
    if (m_visibility != OdDb::kVisible)
        filer->wrInt16(60, 1);
    if (filer->holds(OdDb::vAC24) && transparency().serializeOut() != 0)
        filer->wrInt32(440, static_cast<OdInt32>(transparency().serializeOut()));
    OdDbObjectId plotStyle;
    if (getPlotStyleNameId(plotStyle) == OdDb::kPlotStyleNameById)
        filer->wrObjectIdOpt(390, plotStyle);
    if (filer->holds(OdDb::vAC21)) {
        if (shadowFlags() != 0)
            filer->wrInt8(284, static_cast<OdInt8>(shadowFlags()));
        filer->wrObjectIdOpt(348, visualStyleId());
    }
    const OdBinaryData graphics = proxyGraphics();
    if (!graphics.isEmpty()) {
        filer->wrInt32(92, static_cast<OdInt32>(graphics.size()));
        wrBinaryChunks(filer, 310, graphics);
    }
}

bool OdDbEntity::isInPaperSpace() const
{
    // The paper spaces are the blocks "*Paper_Space", "*Paper_Space0", ... (names ignore case).
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForRead, true).get());
    if (block.isNull())
        return false;
    const OdString name = block->getName();
    static const char prefix[] = "*PAPER_SPACE";
    for (int i = 0; prefix[i] != 0; ++i) {
        const OdChar c = name.getAt(i);
        if ((c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c) != prefix[i])
            return false;
    }
    return true;
}

void OdDbEntity::wrBinaryChunks(OdDbDxfFiler* filer, int groupCode, const OdBinaryData& bytes)
{
    // Chunks of at most 127 bytes (254 hexadecimal digits a line).
    constexpr unsigned kChunk = 127;
    OdBinaryData chunk;
    for (unsigned at = 0; at < bytes.size(); at += kChunk) {
        const unsigned n = std::min<unsigned>(kChunk, bytes.size() - at);
        chunk.resize(n);
        std::copy(bytes.begin() + at, bytes.begin() + at + n, chunk.begin());
        filer->wrBinaryChunk(groupCode, chunk);
    }
}

OdResult OdDbEntity::dxfInFields(OdDbDxfFiler* filer)
{
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbEntity"))
        return eBadDxfSequence;
    OdDbDatabase* db = database() != nullptr ? database() : filer->database();
    while (!filer->atEndOfSubclass()) {
        switch (filer->nextItem()) {
        case 8:
            if (db != nullptr) {
                const OdDbObjectId id = OdDbDxfUtil::findRecord(db->getLayerTableId(), filer->rdString());
                if (!id.isNull())
                    m_layer = id;
            } else
                filer->rdString();
            break;
        case 6:
            if (db != nullptr) {
                const OdDbObjectId id = OdDbDxfUtil::findRecord(db->getLinetypeTableId(), filer->rdString());
                if (!id.isNull())
                    m_linetype = id;
            } else
                filer->rdString();
            break;
        case 347:
            setMaterial(filer->rdObjectId());
            break;
        case 62: {
            const OdInt16 index = filer->rdInt16();
            if (!m_color.isByColor())
                m_color.setColorIndex(static_cast<OdUInt16>(index < 0 ? -index : index));
            break;
        }
        case 420: {
            const OdUInt32 rgb = static_cast<OdUInt32>(filer->rdInt32());
            m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            break;
        }
        case 430: {
            const OdString text = filer->rdString();
            const int dollar = text.find(L'$');
            if (dollar > 0)
                setColorName(text.mid(dollar + 1), text.left(dollar));
            else
                setColorName(text, OdString());
            break;
        }
        case 370:
            if (const auto weight = filer->enumValue<OdDb::LineWeight>(370, filer->rdInt16()))
                m_lineWeight = static_cast<OdInt16>(*weight);
            break;
        case 48:
            m_linetypeScale = filer->rdDouble();
            break;
        case 60:
            m_visibility = filer->rdInt16() != 0 ? OdDb::kInvisible : OdDb::kVisible;
            break;
        case 440: {
            OdCmTransparency t;
            t.serializeIn(static_cast<OdUInt32>(filer->rdInt32()));
            setTransparency(t);
            break;
        }
        case 390:
            ext().plotStyleType = OdDb::kPlotStyleNameById;
            ext().plotStyleName = filer->rdObjectId();
            break;
        case 284:
            ext().shadowFlags = static_cast<OdUInt8>(filer->rdInt8() & 3);
            break;
        case 92:
        case 160:
            // The announced byte count; the 310 chunks that follow carry the bytes themselves.
            ext().graphics.clear();
            break;
        case 310: {
            ext().graphics.append(filer->rdBinaryChunk());
            break;
        }
        default:
            break;
        }
    }
    return eOk;
}
