/*
 * Checks the values set on a layer and carries the layer to and from DXF. The setters that check
 * refuse unsuitable values only outside loading, so those of a file are taken as they stand.
 * Writing and reading share a field table, but name, flags and colour are coded separately on each
 * side, so a change to one side needs its match on the other.
 */
#include "kit/db/OdDbLayerTableRecord.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord, L"AcDbLayerTableRecord", L"LAYER", 0, 0, 0)

OdDbLayerTableRecord::OdDbLayerTableRecord()
{
    m_color.setColorIndex(7);
}

void OdDbLayerTableRecord::setColor(const OdCmColor& color)
{
    if ((color.isByLayer() || color.isByBlock()) && !odDbIsLoading(this))
        throw OdError(eInvalidInput);
    m_color = color;
}

void OdDbLayerTableRecord::setLinetypeObjectId(OdDbObjectId linetypeId)
{
    // A null id is accepted as no linetype; any other must belong to a linetype record.
    if (!odDbIsLoading(this) && !linetypeId.isNull()) {
        OdRxClass* cls = linetypeId.objectClass();
        if (cls == nullptr || !cls->isDerivedFrom(OdDbLinetypeTableRecord::desc()))
            throw OdError(eWrongObjectType);
    }
    m_linetype = linetypeId;
}

void OdDbLayerTableRecord::setLineWeight(OdDb::LineWeight weight)
{
    if (!odDbIsLoading(this)
        && (!odDbIsValidLineWeight(weight) || weight == OdDb::kLnWtByLayer || weight == OdDb::kLnWtByBlock))
        throw OdError(eInvalidInput);
    m_lineWeight = static_cast<OdInt16>(weight);
}

void OdDbLayerTableRecord::subAddedToDatabase()
{
    OdDbDatabase* db = database();
    // A layer added without a linetype gets Continuous. During loading it stays null, as the
    // linetype may still be looked up at the end.
    if (m_linetype == nullptr && !db->isDatabaseLoading())
        m_linetype = db->getLinetypeContinuousId();
}

void OdDbLayerTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbLayerTableRecord");
    // These bits are not those of LayerFlags: freezing in new viewports is 2 here but 8 in memory,
    // so m_layerFlags cannot be written directly.
    OdInt16 flags = 0;
    if (isFrozen())
        flags |= 1;
    if (VPDFLT())
        flags |= 2;
    if (isLocked())
        flags |= 4;
    dxfOutNameAndFlags(filer, flags);
    const OdInt16 index = static_cast<OdInt16>(m_color.colorIndex());
    // The sign carries the off state, which has no bit in the flags above: index 7 is written as
    // -7 when the layer is off.
    filer->wrInt16(62, isOff() ? static_cast<OdInt16>(-index) : index);
    // The index has already gone out, so a version that cannot hold the RGB value still gets a
    // colour, and the reduction is noted for the write plan.
    if (m_color.isByColor() && filer->holds(OdDb::vAC18))
        filer->wrInt32(420, static_cast<OdInt32>(m_color.color() & 0xFFFFFF));
    else if (m_color.isByColor())
        filer->noteChanged(OdDbWritePlan::kLayerTrueColorsAsIndex);
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbLayerTableRecord>> OdDbLayerTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbLayerTableRecord>;
    static const Field fields[] = {
        // The file reader looks a linetype the table does not hold yet up again at the end.
        KV_DXF_FIELD(6, kRecordName, o.m_linetype).in(OdDbDxf::Table::kLinetypes).byHand(),
        Field::computed(
            290, OdDbDxf::Kind::kBool, [](const OdDbLayerTableRecord& r) -> std::int64_t { return r.isPlottable(); },
            [](OdDbLayerTableRecord& r, std::int64_t v) { r.setIsPlottable(v != 0); })
            .unlessDefault(1),
        KV_DXF_FIELD(370, kInt16, o.m_lineWeight).values<OdDb::LineWeight>(),
        KV_DXF_FIELD(390, kReference, o.m_plotStyleName).unlessDefault(),
        KV_DXF_FIELD(347, kReference, o.m_material).unlessDefault().from(OdDb::vAC21),
    };
    return fields;
}

OdResult OdDbLayerTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    // The base class has to read its part first; without the marker here, none of the layer's own
    // groups are read.
    if (!filer->atSubclassData(L"AcDbLayerTableRecord"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        switch (code) {
        case 2:
            setNameRaw(filer->rdString());
            break;
        case 70: {
            const OdInt16 flags = dxfInFlags(filer->rdInt16());
            setIsFrozen((flags & 1) != 0);
            setVPDFLT((flags & 2) != 0);
            setIsLocked((flags & 4) != 0);
            break;
        }
        // The colour index is negative for a layer that is off.
        case 62: {
            const OdInt16 index = filer->rdInt16();
            setIsOff(index < 0);
            // An RGB colour from group 420 wins whichever group comes first: a later 62 then
            // changes only the off state, and a later 420 replaces the index.
            if (!m_color.isByColor())
                m_color.setColorIndex(static_cast<OdUInt16>(index < 0 ? -index : index));
            break;
        }
        case 420: {
            const OdUInt32 rgb = static_cast<OdUInt32>(filer->rdInt32());
            // Each cast keeps the low byte of its shift: 0xFF8000 gives red 255, green 128 and
            // blue 0.
            m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
            break;
        }
        default:
            break;
        }
    });
    return eOk;
}
