#include "kit/db/OdDbMlineStyle.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbSymUtil.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>

KV_DB_DEFINE_MEMBERS(OdDbMlineStyle, OdDbObject, L"AcDbMlineStyle", L"MLINESTYLE", 0, 0, 0)

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

OdDbMlineStyle::OdDbMlineStyle()
{
    initMlineStyle();
}

void OdDbMlineStyle::initMlineStyle()
{
    m_description = OdString();
    m_fillColor = OdCmColor();
    m_startAngle = kPi / 2;
    m_endAngle = kPi / 2;
    m_elements.clear();
    m_flags = 0;
}

void OdDbMlineStyle::setDefaultStandard()
{
    initMlineStyle();
    m_name = L"Standard";
    OdCmColor byLayer;
    byLayer.setColorIndex(256);
    m_fillColor = byLayer;
    m_elements.push_back({ 0.5, byLayer, nullptr });
    m_elements.push_back({ -0.5, byLayer, nullptr });
    if (database() != nullptr)
        for (Element& element : m_elements)
            element.linetype = database()->getLinetypeByLayerId();
}

void OdDbMlineStyle::setName(const OdString& name)
{
    if (!odDbIsLoading(this) && !OdDbSymUtil::isValidSymbolName(name))
        throw OdError(eInvalidSymbolTableName);
    m_name = name;
}

void OdDbMlineStyle::setStartAngle(double angle)
{
    if (!(angle >= kPi / 18 - 1e-10 && angle <= 17 * kPi / 18 + 1e-10) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_startAngle = angle;
}

void OdDbMlineStyle::setEndAngle(double angle)
{
    if (!(angle >= kPi / 18 - 1e-10 && angle <= 17 * kPi / 18 + 1e-10) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_endAngle = angle;
}

void OdDbMlineStyle::getElementAt(int index, double& offset, OdCmColor& color, OdDbObjectId& linetypeId) const
{
    if (index < 0 || index >= numElements())
        throw OdError(eInvalidIndex);
    const Element& element = m_elements[static_cast<size_t>(index)];
    offset = element.offset;
    color = element.color;
    linetypeId = element.linetype;
}

int OdDbMlineStyle::addElement(double offset, const OdCmColor& color, OdDbObjectId linetypeId, bool)
{
    if (m_elements.size() >= 16)
        throw OdError(eOutOfRange);
    size_t at = 0;
    while (at < m_elements.size() && m_elements[at].offset >= offset)
        ++at;
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(at), { offset, color, linetypeId });
    return static_cast<int>(at);
}

void OdDbMlineStyle::setElement(int index, double offset, const OdCmColor& color, OdDbObjectId linetypeId)
{
    if (index < 0 || index >= numElements())
        throw OdError(eInvalidIndex);
    m_elements.erase(m_elements.begin() + index);
    addElement(offset, color, linetypeId);
}

void OdDbMlineStyle::removeElementAt(int index)
{
    if (index < 0 || index >= numElements())
        throw OdError(eInvalidIndex);
    m_elements.erase(m_elements.begin() + index);
}

void OdDbMlineStyle::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbMlineStyle");
    OdDbDxf::outFields(filer, *this, dxfFields());
    // The elements: a run of offset, colour and linetype each.
    filer->wrInt8(71, static_cast<OdInt8>(m_elements.size()));
    for (const Element& element : m_elements) {
        filer->wrDouble(49, element.offset);
        filer->wrInt16(62, static_cast<OdInt16>(element.color.colorIndex()));
        if (element.color.isByColor() && filer->holds(OdDb::vAC18))
            filer->wrInt32(420, static_cast<OdInt32>(element.color.color() & 0xFFFFFF));
        const OdString linetype = OdDbDxfUtil::recordName(OdDbObjectId(element.linetype));
        filer->wrString(6, linetype.isEmpty() ? OdString(L"BYLAYER") : linetype);
    }
}

std::span<const OdDbDxfField<OdDbMlineStyle>> OdDbMlineStyle::dxfFields()
{
    using Field = OdDbDxfField<OdDbMlineStyle>;
    static const Field fields[] = {
        KV_DXF_FIELD(2, kText, o.m_name),
        KV_DXF_FIELD(70, kInt16, o.m_flags),
        KV_DXF_FIELD(3, kText, o.m_description),
        // The fill colour: the elements' colours have the same codes, so both readers take them by
        // hand.
        Field::computed(
            62, OdDbDxf::Kind::kInt16,
            [](const OdDbMlineStyle& o) -> std::int64_t { return o.m_fillColor.colorIndex(); }, nullptr)
            .onlyWritten(),
        Field::computed(
            420, OdDbDxf::Kind::kInt32,
            [](const OdDbMlineStyle& o) -> std::int64_t { return o.m_fillColor.color() & 0xFFFFFF; }, nullptr)
            .onlyIf([](const OdDbMlineStyle& o) { return o.m_fillColor.isByColor(); })
            .from(OdDb::vAC18)
            .onlyWritten(),
        KV_DXF_FIELD(51, kAngle, o.m_startAngle),
        KV_DXF_FIELD(52, kAngle, o.m_endAngle),
    };
    return fields;
}

OdResult OdDbMlineStyle::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbMlineStyle"))
        return eBadDxfSequence;
    m_elements.clear();
    OdDbDatabase* db = database() != nullptr ? database() : filer->database();
    bool inElements = false;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        switch (code) {
        case 62: {
            const OdInt16 index = filer->rdInt16();
            OdCmColor color;
            color.setColorIndex(static_cast<OdUInt16>(index < 0 ? -index : index));
            if (inElements && !m_elements.empty())
                m_elements.back().color = color;
            else
                m_fillColor = color;
            break;
        }
        case 71:
            inElements = true;
            break;
        case 49:
            if (m_elements.size() < 16)
                m_elements.push_back({ filer->rdDouble(), OdCmColor(), nullptr });
            break;
        case 6:
            if (!m_elements.empty() && db != nullptr)
                m_elements.back().linetype = OdDbDxfUtil::findRecord(db->getLinetypeTableId(), filer->rdString());
            break;
        default:
            break;
        }
    });
    return eOk;
}
