/*
 * Registers the converter base as a runtime class of the kit and gives the default conversions,
 * which yield nothing. One descriptor pointer, shared by the process, is set by rxInit and cleared
 * by rxUninit; desc, isA and queryX read it and meet null outside that span. Init binds a
 * converter to a pass, and ReSetData clears what the previous entity left in it.
 */
#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptBlockTableRecordEntity.h"
#include "foundation/KvLossKind.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/runtime/OdError.h"

namespace {

OdRxClass* g_entityCreatorDesc = nullptr;

} // namespace

EntityCreator::~EntityCreator() = default;

OdRxClass* EntityCreator::desc()
{
    return g_entityCreatorDesc;
}

OdRxClass* EntityCreator::isA() const
{
    return g_entityCreatorDesc;
}

void EntityCreator::rxInit()
{
    rxInit(nullptr);
}

void EntityCreator::rxInit(AppNameChangeFuncPtr appNameChange)
{
    // A second registration would overwrite the only pointer to the first descriptor, which could
    // then no longer be deleted.
    if (g_entityCreatorDesc != nullptr)
        throw OdError(eAlreadyRegistered);
    g_entityCreatorDesc = newOdRxClass(OdString(L"EntityCreator"), OdRxObject::desc(), nullptr, 0, 0, 0,
        OdString::kEmpty, OdString::kEmpty, appNameChange);
}

void EntityCreator::rxUninit()
{
    if (g_entityCreatorDesc == nullptr)
        throw OdError(eNotRegistered);
    OdRxClass* registered = g_entityCreatorDesc;
    // Cleared before the deletion, so that desc() and isA() answer null rather than a dying
    // descriptor.
    g_entityCreatorDesc = nullptr;
    deleteOdRxClass(registered);
}

OdRxObjectPtr EntityCreator::pseudoConstructor()
{
    return OdRxObjectPtr();
}

OdRxObject* EntityCreator::queryX(const OdRxClass* protocolClass) const
{
    if (protocolClass == nullptr)
        return nullptr;
    OdRxClass* own = desc();
    if (own != nullptr) {
        if (protocolClass == own) {
            EntityCreator* self = const_cast<EntityCreator*>(this);
            // The caller gets a reference of its own, as it does from detach() below.
            self->addRef();
            return self;
        }
        OdRxObjectPtr extension = own->getX(protocolClass);
        if (!extension.isNull())
            return extension.detach();
    }
    return OdRxObject::queryX(protocolClass);
}

void EntityCreator::Init(KvOptBlockTableRecordEntity* pass)
{
    // A null pass leaves no context either; OdEntityProp and KvEntityProp then return without
    // copying anything.
    m_pEntityPass = pass;
    m_pOptDatabase = pass != nullptr ? pass->GetOptDatabase() : nullptr;
    ReSetData();
}

void EntityCreator::ReSetData()
{
    m_bAppended = false;
    m_pProtocolExtension = nullptr;
}

TbDbEntity* EntityCreator::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord*)
{
    // Only entities of a class without a converter of its own come here: the engine has no form
    // for them, and the loss is told.
    std::string name = KvConversionReport::Name(source);
    if (const OdDbOpaqueEntity* opaque = source != nullptr ? OdDbOpaqueEntity::cast(source).get() : nullptr)
        name += " (" + std::string(KvOdString(opaque->originalDxfName()).c_str()) + ")";
    KvConversionReport::Failure(KvLoss::kEntitiesLeftOut, name + " left out", "the engine has no form for its class");
    return nullptr;
}

OdDbEntityPtr EntityCreator::GetOdEntity(TbDbEntity*, OdDbBlockTableRecord*)
{
    return OdDbEntityPtr();
}
