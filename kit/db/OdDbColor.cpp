#include "kit/db/OdDbColor.h"

#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbEnums.h"
#include "kit/runtime/OdRxClass.h"

// Colour books came with files of 2004.
KV_DB_DEFINE_MEMBERS(OdDbColor, OdDbObject, L"AcDbColor", L"DBCOLOR", OdDb::kDHL_1018, 0, 0)

void OdDbColor::setNames(const OdString& colorName, const OdString& bookName)
{
    m_colorName = colorName;
    m_bookName = bookName;
}

void OdDbColor::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbColor");
    filer->wrInt16(62, static_cast<OdInt16>(m_color.colorIndex()));
    if (m_color.isByColor())
        filer->wrInt32(420, static_cast<OdInt32>(m_color.color() & 0xFFFFFF));
    if (!m_colorName.isEmpty())
        filer->wrString(430, m_bookName.isEmpty() ? m_colorName : m_bookName + L"$" + m_colorName);
}
