#include "kit/db/OdDbAttributeDefinition.h"

#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, L"AcDbAttributeDefinition", L"ATTDEF", 0, 0, 0)

OdDbMTextPtr OdDbAttributeDefinition::getMTextAttributeDefinition() const
{
    if (m_mtext.isNull())
        return OdDbMTextPtr();
    return OdDbMText::cast(m_mtext->clone().get());
}

void OdDbAttributeDefinition::setMTextAttributeDefinition(const OdDbMText* mtext)
{
    m_mtext = mtext == nullptr ? OdDbMTextPtr() : OdDbMText::cast(mtext->clone().get());
}
