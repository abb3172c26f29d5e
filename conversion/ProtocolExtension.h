#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/runtime/OdSmartPtr.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class EntityCreator;
class KvOptBlockTableRecordEntity;
class OdRxClass;
class TbDbEntity;
class TbRxClass;

typedef OdSmartPtr<EntityCreator> EntityCreatorPtr;

// The table of converter registrations of one entity pass: reading fills the map by kit class,
// writing the map by engine class; the first registration of a class wins. Rows whose engine class
// is not registered in this process take part in reading only.
class CEntityCreators {
public:
    CEntityCreators();
    virtual ~CEntityCreators();
    CEntityCreators(const CEntityCreators&) = delete;
    CEntityCreators& operator=(const CEntityCreators&) = delete;

    // Binds every row's converter to the pass and registers the rows in order.
    void InitData();
    void AddEntity(const TbRxClass* ownClass, OdRxClass* odClass, EntityCreator* creator);
    // Binds the registry to pass, registers the rows and, when reading, hangs every converter on its
    // kit class.
    void AddXs(KvOptBlockTableRecordEntity* pass);
    // When reading, takes the converters off the kit classes; then empties both maps.
    void DelXs();
    // Empties both maps without touching the kit classes.
    void FreeMem();
    // The converter of the entity's exact engine class, or null.
    EntityCreator* Get(TbDbEntity* entity) const;

    const std::map<const TbRxClass*, EntityCreator*>& OwnClassMap() const { return m_ownClasses; }
    const std::map<OdRxClass*, EntityCreator*>& OdClassMap() const { return m_odClasses; }

private:
    bool IsReading() const;
    void HangConverters();

    KvOptBlockTableRecordEntity* m_pEntityPass = nullptr;
    std::map<const TbRxClass*, EntityCreator*> m_ownClasses;
    std::map<OdRxClass*, EntityCreator*> m_odClasses;
};

// The registry of one entity pass: Init registers the "EntityCreator" class (when reading) and the
// converters, Get finds the converter of an entity, UnInit takes it all down again.
class ProtocolExtension {
public:
    ProtocolExtension();
    // Deletes a registry still present, without taking the converters off the kit classes.
    virtual ~ProtocolExtension();
    ProtocolExtension(const ProtocolExtension&) = delete;
    ProtocolExtension& operator=(const ProtocolExtension&) = delete;

    void Init(KvOptBlockTableRecordEntity* pass);
    // The converter of a kit entity, the one of its nearest registered class; null for a null
    // entity; OdError_NotThatKindOfClass when no converter is reachable.
    EntityCreatorPtr Get(OdDbEntityPtr& entity) const;
    // The converter of an engine entity's exact class, or null.
    EntityCreator* Get(TbDbEntity* entity) const;
    void UnInit();
    bool IsInitialised() const { return m_pCreators != nullptr; }
    // A number of its own for each Init in the process, 0 while not initialised: what a caller keeps
    // of the converters found holds as long as the number stays.
    uint64_t Serial() const { return m_serial; }

private:
    CEntityCreators* m_pCreators = nullptr;
    bool m_bRegisteredClass = true;
    uint64_t m_serial = 0;
    // The converter found for each kit class asked for since Init: the converters hang on the kit
    // classes from Init to UnInit and nothing else moves them, so the walk up a class's chain is
    // made once per class.
    mutable std::vector<std::pair<const OdRxClass*, EntityCreator*>> m_found;
};

// Init for the life of a scope: UnInit runs on every way out, an exception included, so the
// "EntityCreator" class and the converters on the kit classes never outlive their pass.
class CProtocolExtensionScope {
public:
    CProtocolExtensionScope(ProtocolExtension& extension, KvOptBlockTableRecordEntity* pass);
    ~CProtocolExtensionScope();
    CProtocolExtensionScope(const CProtocolExtensionScope&) = delete;
    CProtocolExtensionScope& operator=(const CProtocolExtensionScope&) = delete;

private:
    ProtocolExtension& m_extension;
};
