#include "kit/db/OdDbTextStyleTableRecord.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbLoading.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord, L"AcDbTextStyleTableRecord", L"STYLE", 0, 0, 0)

void OdDbTextStyleTableRecord::setTextSize(double size)
{
    if (!(size >= 0.0) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_textSize = size;
}

void OdDbTextStyleTableRecord::setXScale(double scale)
{
    if (!(scale > 0.0) && !odDbIsLoading(this))
        throw OdError(eOutOfRange);
    m_xScale = scale;
}

void OdDbTextStyleTableRecord::font(
    OdString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const
{
    typeface = m_typeface;
    bold = m_bold;
    italic = m_italic;
    charset = m_charset;
    pitchAndFamily = m_pitchAndFamily;
}

void OdDbTextStyleTableRecord::setFont(
    const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
    m_typeface = typeface;
    m_bold = bold;
    m_italic = italic;
    m_charset = charset;
    m_pitchAndFamily = pitchAndFamily;
}

void OdDbTextStyleTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbTextStyleTableRecord");
    dxfOutNameAndFlags(filer, static_cast<OdInt16>((isShapeFile() ? 1 : 0) | (isVertical() ? 4 : 0)));
    OdDbDxf::outFields(filer, *this, dxfFields());
}

std::span<const OdDbDxfField<OdDbTextStyleTableRecord>> OdDbTextStyleTableRecord::dxfFields()
{
    using Field = OdDbDxfField<OdDbTextStyleTableRecord>;
    static const Field fields[] = {
        KV_DXF_FIELD(40, kReal, o.m_textSize),
        KV_DXF_FIELD(41, kReal, o.m_xScale),
        KV_DXF_FIELD(50, kAngle, o.m_obliquingAngle),
        // The text generation flags: backwards (2), upside down (4).
        Field::computed(
            71, OdDbDxf::Kind::kInt16,
            [](const OdDbTextStyleTableRecord& r) -> std::int64_t {
                return (r.isBackwards() ? 2 : 0) | (r.isUpsideDown() ? 4 : 0);
            },
            [](OdDbTextStyleTableRecord& r, std::int64_t v) {
                r.setIsBackwards((v & 2) != 0);
                r.setIsUpsideDown((v & 4) != 0);
            }),
        KV_DXF_FIELD(42, kReal, o.m_priorSize),
        KV_DXF_FIELD(3, kText, o.m_fileName),
        KV_DXF_FIELD(4, kText, o.m_bigFontFileName),
    };
    return fields;
}

OdResult OdDbTextStyleTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult res = OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    if (!filer->atSubclassData(L"AcDbTextStyleTableRecord"))
        return eBadDxfSequence;
    OdDbDxf::inFields(filer, *this, dxfFields(), [&](int code) {
        if (code == 2) {
            setNameRaw(filer->rdString());
        } else if (code == 70) {
            const OdInt16 flags = dxfInFlags(filer->rdInt16());
            setIsShapeFile((flags & 1) != 0);
            setIsVertical((flags & 4) != 0);
        }
    });
    return eOk;
}
