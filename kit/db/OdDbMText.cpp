#include "kit/db/OdDbMText.h"

#include "kit/db/OdDbAnnotativeObjectPE.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbOcs.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>
#include <numbers>

KV_DB_DEFINE_MEMBERS(OdDbMText, OdDbEntity, L"AcDbMText", L"MTEXT", 0, 0, 0)

OdDbMText::OdDbMText()
{
    OdRxClass* mtextClass = desc();
    if (mtextClass->getX(OdDbAnnotativeObjectPE::desc()).isNull())
        mtextClass->addX(OdDbAnnotativeObjectPE::desc(), OdDbAnnotativeObjectPE::defaultExtension());
}

void OdDbMText::subAddedToDatabase()
{
    OdDbEntity::subAddedToDatabase();
    if (m_annotativePending != 0) {
        const bool annotative = m_annotativePending > 0;
        m_annotativePending = 0;
        OdDbAnnotativeObjectPE::defaultExtension()->setAnnotative(this, annotative);
    }
}

double OdDbMText::rotation() const
{
    const OdGeVector3d d = odDbWcsToOcs(m_d.normal, m_d.direction);
    if (d.x == 0.0 && d.y == 0.0)
        return 0.0;
    const double angle = std::atan2(d.y, d.x);
    return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

void OdDbMText::setRotation(double rotation)
{
    m_d.direction = odDbOcsToWcs(m_d.normal, OdGeVector3d(std::cos(rotation), std::sin(rotation), 0.0));
}

void OdDbMText::setNormal(const OdGeVector3d& normal)
{
    const OdGeVector3d n = odDbCheckNormal(normal);
    m_d.normal = n;
    const double along = m_d.direction.dotProduct(n);
    if (along == 0.0)
        return;
    const OdGeVector3d inPlane = m_d.direction - n * along;
    const double length = inPlane.length();
    m_d.direction = length > 1e-12 ? inPlane / length : odDbOcsToWcs(n, OdGeVector3d::kXAxis);
}

void OdDbMText::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    if (database != nullptr)
        m_d.style = database->getTEXTSTYLE();
}

void OdDbMText::copyFrom(const OdRxObject* source)
{
    const OdDbMText* other = dynamic_cast<const OdDbMText*>(source);
    if (other == nullptr)
        throw OdError(eNotThatKindOfClass);
    setPropertiesFrom(other);
    m_d = other->m_d;
}
