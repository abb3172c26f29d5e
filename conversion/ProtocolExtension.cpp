#include "conversion/ProtocolExtension.h"

#include "conversion/CreatorDimension.h"
#include "conversion/CreatorOdDbHatch.h"
#include "conversion/CreatorOdDbMText.h"
#include "conversion/CreatorOdDbRasterImage.h"
#include "conversion/CreatorOdDbViewport.h"
#include "conversion/EntityCreator.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvArx.h"
#include "database/entities/TbDbEntity.h"
#include "foundation/KvStringA.h"
#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDb3dPolyline.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbArcDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbEllipse.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMLeader.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbPolyFaceMesh.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRadialDimensionLarge.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRegion.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTrace.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <atomic>

namespace {

// One registration: the kit class (reading key), the engine class by name (writing key) and the
// converter instance of the row.
struct Registration {
    OdRxClass* (*odClass)();
    const char* ownClass;
    EntityCreator* (*creator)();
};

// The converter instance of one row (rows sharing a converter class still have one each).
template <class T, int Row> EntityCreator* instance()
{
    static OdStaticRxObject<T> creator;
    return &creator;
}

// The rows in the order of registration. Several rows share an engine class: the first of them
// writes it, the others only read.
const Registration kRegistrations[] = {
    { &OdDbEntity::desc, "TbDbEntity", &instance<EntityCreator, 1> },
    { &OdDbLine::desc, "TbDbLine", &instance<CreatorLine, 2> },
    { &OdDbCircle::desc, "TbDbCircle", &instance<CreatorOdDbCircle, 3> },
    { &OdDbArc::desc, "TbDbArc", &instance<CreatorOdDbArc, 4> },
    { &OdDbPolyline::desc, "TbDbPolyline", &instance<CreatorLWPLine, 5> },
    { &OdDbText::desc, "TbDbText", &instance<CreatorText, 6> },
    { &OdDbAttributeDefinition::desc, "TbDbAttributeDefinition", &instance<CreatorOdDbAttributeDefinition, 7> },
    { &OdDbEllipse::desc, "TbDbEllipse", &instance<CreatorOdEllipse, 8> },
    { &OdDbHatch::desc, "TbDbHatch", &instance<CreatorOdDbHatch, 9> },
    { &OdDbSpline::desc, "TbDbSpline", &instance<CreatorOdDbSpline, 10> },
    { &OdDbBlockReference::desc, "TbDbBlockReference", &instance<CreatorOdDbBlockReference, 11> },
    { &OdDb2dPolyline::desc, "TbDbPolyline", &instance<CreatorOdDb2dPolyline, 12> },
    { &OdDb3dPolyline::desc, "TbDbPolyline", &instance<CreatorOdDb3dPolyline, 13> },
    { &OdDbPolyFaceMesh::desc, "TbDbProxyEntity", &instance<CreatorOdDbUnknownEntity, 14> },
    { &OdDbPoint::desc, "TbDbPoint", &instance<CreatorOdDbPoint, 15> },
    { &OdDbSolid::desc, "TbDbSolid", &instance<CreatorOdDbSolid, 16> },
    { &OdDbTrace::desc, "TbDbTrace", &instance<CreatorOdDbTrace, 17> },
    { &OdDbMText::desc, "TbDbMText", &instance<CreatorOdDbMText, 18> },
    { &OdDbAlignedDimension::desc, "TbDbAlignedDimension", &instance<CreatorOdDbAlignedDimension, 19> },
    { &OdDbRotatedDimension::desc, "TbDbRotatedDimension", &instance<CreatorOdDbRotatedDimension, 20> },
    { &OdDb3PointAngularDimension::desc, "TbDb3PointAngularDimension",
        &instance<CreatorOdDb3PointAngularDimension, 21> },
    { &OdDb2LineAngularDimension::desc, "TbDb2LineAngularDimension", &instance<CreatorOdDb2LineAngularDimension, 22> },
    { &OdDbDiametricDimension::desc, "TbDbDiametricDimension", &instance<CreatorOdDbDiametricDimension, 23> },
    { &OdDbOrdinateDimension::desc, "TbDbOrdinateDimension", &instance<CreatorOdDbOrdinateDimension, 24> },
    { &OdDbRadialDimension::desc, "TbDbRadialDimension", &instance<CreatorOdDbRadialDimension, 25> },
    { &OdDbArcDimension::desc, "TbDbArcDimension", &instance<CreatorOdDbArcDimension, 26> },
    { &OdDbRadialDimensionLarge::desc, "TbDbRadialDimensionLarge", &instance<CreatorOdDbRadialDimensionLarge, 27> },
    { &OdDbProxyEntity::desc, "TbDbProxyEntity", &instance<CreatorOdDbProxyEntity, 28> },
    { &OdDbFcf::desc, "TbDbProxyEntity", &instance<CreatorOdDbFcf, 29> },
    { &OdDbLeader::desc, "TbDbProxyEntity", &instance<CreatorOdDbLeader, 30> },
    { &OdDbRasterImage::desc, "TbDbRasterImage", &instance<CreatorOdDbRasterImage, 31> },
    { &OdDbViewport::desc, "TbDbViewport", &instance<CreatorOdDbViewport, 32> },
    { &OdDbRegion::desc, "TbDbProxyEntity", &instance<CreatorOdDbRegion, 33> },
    { &OdDbMline::desc, "TbDbMline", &instance<CreatorOdDbMline, 34> },
    { &OdDbWipeout::desc, "TbDbWipeout", &instance<CreatorOdDbWipeout, 35> },
    { &OdDbMLeader::desc, "TbDbProxyEntity", &instance<CreatorOdDbUnknownEntity, 36> },
    { &OdDbFace::desc, "TbDbProxyEntity", &instance<CreatorOdDbUnknownEntity, 37> },
};

} // namespace

// --- CEntityCreators -----------------------------------------------------------------------------

CEntityCreators::CEntityCreators() = default;

CEntityCreators::~CEntityCreators() = default;

bool CEntityCreators::IsReading() const
{
    KvOptDatabase* context = m_pEntityPass != nullptr ? m_pEntityPass->GetOptDatabase() : nullptr;
    return context != nullptr && context->IsReading();
}

void CEntityCreators::InitData()
{
    for (const Registration& row : kRegistrations) {
        EntityCreator* creator = row.creator();
        creator->Init(m_pEntityPass);
        AddEntity(Kv::ClassDictionaryAt(KvStringA(row.ownClass)), row.odClass(), creator);
    }
}

void CEntityCreators::AddEntity(const TbRxClass* ownClass, OdRxClass* odClass, EntityCreator* creator)
{
    if (IsReading()) {
        if (odClass != nullptr)
            m_odClasses.emplace(odClass, creator);
    } else if (ownClass != nullptr) {
        m_ownClasses.emplace(ownClass, creator);
    }
}

void CEntityCreators::HangConverters()
{
    if (!IsReading())
        return;
    for (auto& [odClass, creator] : m_odClasses)
        odClass->addX(EntityCreator::desc(), creator);
}

void CEntityCreators::AddXs(KvOptBlockTableRecordEntity* pass)
{
    m_pEntityPass = pass;
    InitData();
    HangConverters();
}

void CEntityCreators::DelXs()
{
    if (IsReading() && EntityCreator::desc() != nullptr) {
        for (auto& entry : m_odClasses)
            entry.first->delX(EntityCreator::desc());
    }
    FreeMem();
}

void CEntityCreators::FreeMem()
{
    m_ownClasses.clear();
    m_odClasses.clear();
}

EntityCreator* CEntityCreators::Get(TbDbEntity* entity) const
{
    if (entity == nullptr)
        return nullptr;
    auto found = m_ownClasses.find(entity->isA());
    return found != m_ownClasses.end() ? found->second : nullptr;
}

// --- ProtocolExtension ---------------------------------------------------------------------------

ProtocolExtension::ProtocolExtension() = default;

ProtocolExtension::~ProtocolExtension()
{
    delete m_pCreators;
}

void ProtocolExtension::Init(KvOptBlockTableRecordEntity* pass)
{
    KvOptDatabase* context = pass != nullptr ? pass->GetOptDatabase() : nullptr;
    const bool reading = context != nullptr && context->IsReading();
    // A failed registration (another reading pass holds the class) leaves that pass's class alone.
    m_bRegisteredClass = false;
    if (reading)
        EntityCreator::rxInit();
    m_bRegisteredClass = reading;
    m_found.clear();
    try {
        m_pCreators = new CEntityCreators();
        m_pCreators->AddXs(pass);
    } catch (...) {
        UnInit();
        throw;
    }
    static std::atomic<uint64_t> s_serials { 0 };
    m_serial = ++s_serials;
}

EntityCreatorPtr ProtocolExtension::Get(OdDbEntityPtr& entity) const
{
    if (entity.isNull())
        return EntityCreatorPtr();
    const OdRxClass* kitClass = entity->isA();
    for (const auto& [known, creator] : m_found) {
        if (known == kitClass)
            return EntityCreatorPtr(creator);
    }
    OdRxObject* found = entity->queryX(EntityCreator::desc());
    if (found == nullptr)
        throw OdError_NotThatKindOfClass(entity->isA(), EntityCreator::desc());
    auto* creator = static_cast<EntityCreator*>(found);
    if (m_pCreators != nullptr && kitClass != nullptr)
        m_found.emplace_back(kitClass, creator);
    return EntityCreatorPtr(creator, kOdRxObjAttach);
}

EntityCreator* ProtocolExtension::Get(TbDbEntity* entity) const
{
    return m_pCreators != nullptr ? m_pCreators->Get(entity) : nullptr;
}

void ProtocolExtension::UnInit()
{
    m_found.clear();
    m_serial = 0;
    if (m_pCreators != nullptr)
        m_pCreators->DelXs();
    if (m_bRegisteredClass && EntityCreator::desc() != nullptr)
        EntityCreator::rxUninit();
    m_bRegisteredClass = false;
    delete m_pCreators;
    m_pCreators = nullptr;
}

CProtocolExtensionScope::CProtocolExtensionScope(ProtocolExtension& extension, KvOptBlockTableRecordEntity* pass)
    : m_extension(extension)
{
    m_extension.Init(pass);
}

CProtocolExtensionScope::~CProtocolExtensionScope()
{
    m_extension.UnInit();
}
