#include "kit/db/OdDbAttributeText.h"

#include "kit/db/OdDbDxfField.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/runtime/OdRxClass.h"

OdDbMTextPtr OdDbAttributeText::mtextCopy() const
{
    if (m_mtext.isNull())
        return OdDbMTextPtr();
    return OdDbMText::cast(m_mtext->clone().get());
}

void OdDbAttributeText::setMTextCopy(const OdDbMText* mtext)
{
    m_mtext = mtext == nullptr ? OdDbMTextPtr() : OdDbMText::cast(mtext->clone().get());
}

void OdDbAttributeText::setAttributeDataFrom(const OdDbAttributeText& other)
{
    m_tag = other.m_tag;
    m_fieldLength = other.m_fieldLength;
    m_flags = other.m_flags;
    m_version = other.m_version;
    m_lockPosition = other.m_lockPosition;
    m_mtext = other.mtextCopy();
}

void OdDbAttributeText::dxfOutAttributeFields(OdDbDxfFiler* filer, const OdString* prompt) const
{
    OdDbEntity::dxfOutFields(filer);
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(isA()->name());
    // Two 280 groups from 2010 on: the version opens the subclass, the locked position ends it.
    if (filer->holds(OdDb::vAC24))
        filer->wrInt8(280, static_cast<OdInt8>(m_version));
    if (prompt != nullptr)
        filer->wrString(3, *prompt);
    OdDbDxf::outFields(filer, *this, dxfFields());
    if (filer->holds(OdDb::vAC21)) {
        filer->wrInt8(280, m_lockPosition ? 1 : 0);
        if (!m_mtext.isNull()) {
            filer->wrString(101, L"Embedded Object");
            m_mtext->dxfOutContentFields(filer);
        }
    } else if (!m_mtext.isNull()) {
        filer->noteChanged(OdDbWritePlan::kMultilineAttributesAsSingleLine);
    }
}

std::span<const OdDbDxfField<OdDbAttributeText>> OdDbAttributeText::dxfFields()
{
    using Field = OdDbDxfField<OdDbAttributeText>;
    static const Field fields[] = {
        KV_DXF_FIELD(2, kText, o.m_tag),
        KV_DXF_FIELD(70, kInt16, o.m_flags),
        KV_DXF_FIELD(73, kInt16, o.m_fieldLength).unlessDefault(),
        KV_DXF_FIELD(74, kInt16, o.m_vertMode).unlessDefault(OdDb::kTextBase).values<OdDb::TextVertMode>(),
    };
    return fields;
}
