#pragma once

#include "kit/db/OdDbObject.h"
#include "kit/ge/OdCmColor.h"

// A colour of a colour book as the drawing keeps it (filed by "book$colour" in the colour
// dictionary "ACAD_COLOR"): the colour with its colour and book names. In DWG files an entity of a
// book colour names this object instead of carrying the names itself.
class OdDbColor : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbColor)

public:
    const OdCmColor& cmColor() const { return m_color; }
    void setColor(const OdCmColor& color) { m_color = color; }
    OdString colorName() const { return m_colorName; }
    OdString bookName() const { return m_bookName; }
    void setNames(const OdString& colorName, const OdString& bookName);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbColor() = default;

private:
    OdCmColor m_color;
    OdString m_colorName;
    OdString m_bookName;
};

typedef OdSmartPtr<OdDbColor> OdDbColorPtr;
