#include "kit/db/OdDbLinetypeTableRecord.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord, L"AcDbLinetypeTableRecord", L"LTYPE", 0, 0, 0)

const OdDbLinetypeTableRecord::Dash& OdDbLinetypeTableRecord::dashAt(int index) const
{
    if (index < 0 || index >= numDashes())
        throw OdError(eInvalidIndex);
    return m_dashes[static_cast<size_t>(index)];
}

OdDbLinetypeTableRecord::Dash& OdDbLinetypeTableRecord::dashAt(int index)
{
    if (index < 0 || index >= numDashes())
        throw OdError(eInvalidIndex);
    return m_dashes[static_cast<size_t>(index)];
}

void OdDbLinetypeTableRecord::setNumDashes(int count)
{
    if (count < 0 || count > kMaxDashes)
        throw OdError(eOutOfRange);
    m_dashes.resize(static_cast<size_t>(count));
}

double OdDbLinetypeTableRecord::dashLengthAt(int index) const
{
    return dashAt(index).length;
}
void OdDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
    dashAt(index).length = length;
}
OdDbObjectId OdDbLinetypeTableRecord::shapeStyleAt(int index) const
{
    return OdDbObjectId(dashAt(index).shapeStyle);
}
void OdDbLinetypeTableRecord::setShapeStyleAt(int index, OdDbObjectId styleId)
{
    dashAt(index).shapeStyle = styleId;
}
OdUInt16 OdDbLinetypeTableRecord::shapeNumberAt(int index) const
{
    return dashAt(index).shapeNumber;
}
void OdDbLinetypeTableRecord::setShapeNumberAt(int index, OdUInt16 shapeNumber)
{
    dashAt(index).shapeNumber = shapeNumber;
}
OdGeVector2d OdDbLinetypeTableRecord::shapeOffsetAt(int index) const
{
    return dashAt(index).offset;
}
void OdDbLinetypeTableRecord::setShapeOffsetAt(int index, const OdGeVector2d& offset)
{
    dashAt(index).offset = offset;
}
double OdDbLinetypeTableRecord::shapeScaleAt(int index) const
{
    return dashAt(index).scale;
}
void OdDbLinetypeTableRecord::setShapeScaleAt(int index, double scale)
{
    dashAt(index).scale = scale;
}
bool OdDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const
{
    return dashAt(index).ucsOriented;
}
void OdDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int index, bool ucsOriented)
{
    dashAt(index).ucsOriented = ucsOriented;
}
double OdDbLinetypeTableRecord::shapeRotationAt(int index) const
{
    return dashAt(index).rotation;
}
void OdDbLinetypeTableRecord::setShapeRotationAt(int index, double rotation)
{
    dashAt(index).rotation = rotation;
}
OdString OdDbLinetypeTableRecord::textAt(int index) const
{
    return dashAt(index).text;
}
void OdDbLinetypeTableRecord::setTextAt(int index, const OdString& text)
{
    dashAt(index).text = text;
}

void OdDbLinetypeTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbLinetypeTableRecord");
    dxfOutNameAndFlags(filer, 0);
    OdDbDxf::outFields(filer, *this, dxfFields());
    for (const Dash& dash : m_dashes) {
        filer->wrDouble(49, dash.length);
        OdInt16 flags = 0;
        // Bit 1: the rotation is absolute (the shape or text keeps its angle to the UCS).
        if (dash.ucsOriented)
            flags |= 1;
        if (!dash.text.isEmpty())
            flags |= 2;
        else if (dash.shapeStyle != nullptr)
            flags |= 4;
        filer->wrInt16(74, flags);
        if (flags & 6) {
            filer->wrInt16(75, static_cast<OdInt16>(dash.text.isEmpty() ? dash.shapeNumber : 0));
            filer->wrObjectIdOpt(340, OdDbObjectId(dash.shapeStyle));
            filer->wrDouble(46, dash.scale);
            filer->wrAngle(50, dash.rotation);
            filer->wrDouble(44, dash.offset.x);
            filer->wrDouble(45, dash.offset.y);
            if (!dash.text.isEmpty())
                filer->wrString(9, dash.text);
        }
    }
}

std::span<const OdDbDxfField<OdDbLinetypeTableRecord>> OdDbLinetypeTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbLinetypeTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(3, kText, o.m_comments),
        // The alignment character ('A').
        Field::computed(
            72, OdDbDxf::Kind::kInt16, [](const OdDbLinetypeTableRecord& r) -> std::int64_t { return r.m_alignment; },
            [](OdDbLinetypeTableRecord& r, std::int64_t v) { r.m_alignment = static_cast<OdChar>(v); }),
        // The number of dashes: the readers count the dashes themselves.
        Field::computed(
            73, OdDbDxf::Kind::kInt16,
            [](const OdDbLinetypeTableRecord& r) -> std::int64_t { return static_cast<OdInt16>(r.m_dashes.size()); },
            nullptr)
            .onlyWritten(),
        KV_DXF_FIELD(40, kReal, o.m_patternLength),
    };
    return fields;
}

OdResult OdDbLinetypeTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbLinetypeTableRecord"))
        return eBadDxfSequence;
    m_dashes.clear();
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        // The groups of a dash follow its length (49).
        Dash* dash = m_dashes.empty() ? nullptr : &m_dashes.back();
        switch (code) {
        case 2:
            setNameRaw(filer->rdString());
            break;
        case 70:
            dxfInFlags(filer->rdInt16());
            break;
        case 49:
            if (m_dashes.size() < static_cast<size_t>(kMaxDashes)) {
                m_dashes.emplace_back();
                m_dashes.back().length = filer->rdDouble();
            }
            break;
        case 74:
            if (dash != nullptr)
                dash->ucsOriented = (filer->rdInt16() & 1) != 0;
            break;
        case 75:
            if (dash != nullptr)
                dash->shapeNumber = static_cast<OdUInt16>(filer->rdInt16());
            break;
        case 340:
            if (dash != nullptr)
                dash->shapeStyle = filer->rdObjectId();
            break;
        case 46:
            if (dash != nullptr)
                dash->scale = filer->rdDouble();
            break;
        case 50:
            if (dash != nullptr)
                dash->rotation = filer->rdAngle();
            break;
        case 44:
            if (dash != nullptr)
                dash->offset.x = filer->rdDouble();
            break;
        case 45:
            if (dash != nullptr)
                dash->offset.y = filer->rdDouble();
            break;
        case 9:
            if (dash != nullptr)
                dash->text = filer->rdString();
            break;
        default:
            break;
        }
    });
    return eOk;
}
