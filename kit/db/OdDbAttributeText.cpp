#include "kit/db/OdDbAttributeText.h"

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
