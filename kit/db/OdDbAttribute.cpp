#include "kit/db/OdDbAttribute.h"

#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

KV_DB_DEFINE_MEMBERS(OdDbAttribute, OdDbText, L"AcDbAttribute", L"ATTRIB", 0, 0, 0)

OdDbMTextPtr OdDbAttribute::getMTextAttribute() const
{
    if (m_mtext.isNull())
        return OdDbMTextPtr();
    return OdDbMText::cast(m_mtext->clone().get());
}

void OdDbAttribute::setMTextAttribute(const OdDbMText* mtext)
{
    m_mtext = mtext == nullptr ? OdDbMTextPtr() : OdDbMText::cast(mtext->clone().get());
}

void OdDbAttribute::setAttributeFromBlock(const OdDbAttributeDefinition* definition, const OdGeMatrix3d& blockTransform)
{
    if (definition == nullptr)
        throw OdError(eNullPtr);
    setPropertiesFrom(definition);
    setNormal(definition->normal());
    setOcsPosition(definition->ocsPosition());
    setOcsAlignmentPoint(definition->ocsAlignmentPoint());
    setTextString(definition->textString());
    setHeight(definition->height());
    setWidthFactor(definition->widthFactor());
    setRotation(definition->rotation());
    setOblique(definition->oblique());
    setHorizontalMode(definition->horizontalMode());
    setVerticalMode(definition->verticalMode());
    setGenerationFlags(definition->generationFlags());
    setTextStyle(definition->textStyle());
    setThickness(definition->thickness());
    m_tag = definition->tag();
    m_fieldLength = definition->fieldLength();
    m_flags = definition->attributeFlags();
    m_version = definition->attributeVersion();
    m_lockPosition = definition->lockPositionInBlock();
    m_mtext = definition->getMTextAttributeDefinition();
    setAttributeFromBlock(blockTransform);
}

void OdDbAttribute::setAttributeFromBlock(const OdGeMatrix3d& blockTransform)
{
    transformTextBy(blockTransform);
}
