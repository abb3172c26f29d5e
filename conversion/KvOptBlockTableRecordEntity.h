#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbObjectId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class EntityCreator;
class KvOptDatabase;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbStub;
class OdRxClass;
class ProtocolExtension;
class TbDbBlockTableRecord;
class TbDbEntity;
class TbRxClass;

// The entity pass of a conversion: every entity of every paired block record through its converter,
// the custom-entity converter first. Reading converts a record's draw order first, then the rest in
// record order; writing keeps the engine record's order and draw order, and with a clip window
// leaves out the model-space entities entirely outside it. Single entities never fail the pass.
class KvOptBlockTableRecordEntity {
public:
    explicit KvOptBlockTableRecordEntity(KvOptDatabase* context);
    virtual ~KvOptBlockTableRecordEntity();
    KvOptBlockTableRecordEntity(const KvOptBlockTableRecordEntity&) = delete;
    KvOptBlockTableRecordEntity& operator=(const KvOptBlockTableRecordEntity&) = delete;

    bool Od2Tb();
    bool Tb2Od();
    bool Od2TbRecord(TbDbBlockTableRecord* ownRecord, OdDbBlockTableRecord* odRecord, ProtocolExtension* registry);
    bool Od2TbRecord_Entity(
        OdDbEntityPtr& entity, TbDbBlockTableRecord* ownRecord, ProtocolExtension* registry, bool step);
    bool Tb2OdRecord(TbDbBlockTableRecord* ownRecord, OdDbBlockTableRecord* odRecord, ProtocolExtension* registry);

    KvOptDatabase* GetOptDatabase() const { return m_context; }

private:
    // Od2TbRecord_Entity for a live entity: whether an engine entity was made of it.
    bool Convert(OdDbEntityPtr& entity, TbDbBlockTableRecord* ownRecord, ProtocolExtension* registry, bool step);

    // A reading pass that lets converted kit entities go lets a dimension's anonymous block go as
    // well, once both the block's entities and its dimension have crossed: nothing else names such
    // a block. Entry index of the context's kit records is the block.
    void BlockCrossed(size_t index);
    void DimensionCrossed(const OdDbObjectId& block);
    void ReleaseBlock(size_t index);

    // What the pass asks of a kit entity's class, answered once per class: whether it may carry a
    // custom entity (a block reference), whether it is a dimension, its converter in the registry
    // asked last (while that registry stays initialised), and how the engine keeps an entity of it
    // made into one of the engine class seen last (see readKindChange).
    struct KitClassFacts {
        const OdRxClass* kitClass;
        bool blockReference;
        bool dimension;
        uint64_t registry; // the Serial of the registry the converter is of
        EntityCreator* creator;
        const TbRxClass* ownClass;
        const char* one;
        const char* many;
    };
    // The entry of the kit class in m_kitClassFacts (an index: converting an entity may add entries).
    size_t FactsOf(const OdRxClass* kitClass);
    // The converter of the entity (of the class at entry) in the registry.
    EntityCreator* CreatorOf(size_t entry, OdDbEntityPtr& entity, ProtocolExtension* registry);
    // The kind change of source made into own, source's class facts at entry.
    std::pair<const char*, const char*> KindChangeOf(size_t entry, const OdDbEntity* source, const TbDbEntity* own);

    KvOptDatabase* m_context;
    std::vector<KitClassFacts> m_kitClassFacts;
    // Entries of m_kitClassFacts by a hash of their class (1 + index; 0: none), so that the class of
    // an entity is found without a walk over the entries.
    std::array<uint32_t, 64> m_kitClassSlots {};
    // The kit database whose dimension blocks go; null: none go.
    OdDbDatabase* m_releasing = nullptr;
    // Dimension blocks whose entities have crossed before their dimension, with their entry.
    std::unordered_map<OdDbStub*, size_t> m_blocksAwaitingDimension;
    // The blocks of dimensions that crossed before their block's entities.
    std::unordered_set<OdDbStub*> m_dimensionsCrossed;
};
