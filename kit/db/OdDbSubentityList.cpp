/*
 * Ties an owner's sub-entities and their closing SEQEND to the owner's database. Appending an
 * entity, setting a SEQEND or making one goes through adopt, which joins the entity to the
 * database or checks the one it is already in. While the owner has no database the entities are
 * just held, and addedToDatabase adopts them later. The iterator walks the live vector by index,
 * not a copy.
 */
#include "kit/db/OdDbSubentityList.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbSequenceEnd.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxObjectImpl.h"

namespace {

// Walks the live list of an owner; the iterator holds the owner, so the list outlives it.
class SubentityIterator : public OdDbObjectIterator {
public:
    void init(const OdDbEntity* owner, const std::vector<OdDbEntityPtr>* entities)
    {
        m_owner = owner;
        m_entities = entities;
    }
    void start(bool atBeginning, bool skipDeleted) override
    {
        // Starting at the end of an empty list gives position -1, which done() already counts as
        // finished.
        m_pos = atBeginning ? 0 : size() - 1;
        skip(atBeginning, skipDeleted);
    }
    bool done() const override { return m_pos < 0 || m_pos >= size(); }
    OdDbObjectId objectId() const override { return done() ? OdDbObjectId() : current()->objectId(); }
    OdDbEntityPtr entity(OdDb::OpenMode mode, bool openErased) override
    {
        if (done())
            return OdDbEntityPtr();
        OdDbEntity* entity = current();
        // A null result here does not mean the walk is over: the position may rest on an erased
        // entity.
        if (entity->isErased() && !openErased)
            return OdDbEntityPtr();
        if (mode == OdDb::kForWrite)
            entity->upgradeOpen();
        return OdDbEntityPtr(entity);
    }
    void step(bool forward, bool skipDeleted) override
    {
        // Once past either end the position stays there; start or a successful seek is needed to
        // walk again.
        if (done())
            return;
        m_pos += forward ? 1 : -1;
        skip(forward, skipDeleted);
    }
    bool seek(OdDbObjectId id) override
    {
        // Entities outside a database have null ids, so a null id would match the first of them.
        if (id.isNull())
            return false;
        for (size_t i = 0; i < m_entities->size(); ++i) {
            if ((*m_entities)[i]->objectId() == id) {
                m_pos = static_cast<long long>(i);
                return true;
            }
        }
        return false;
    }

private:
    // Signed, so that position -1 compares as before the first entity instead of wrapping to a
    // huge number.
    long long size() const { return static_cast<long long>(m_entities->size()); }
    OdDbEntity* current() const { return (*m_entities)[static_cast<size_t>(m_pos)].get(); }
    void skip(bool forward, bool skipDeleted)
    {
        while (!done() && skipDeleted && current()->isErased())
            m_pos += forward ? 1 : -1;
    }

    OdDbEntityPtr m_owner;
    const std::vector<OdDbEntityPtr>* m_entities = nullptr;
    long long m_pos = 0;
};

} // namespace

void OdDbSubentityList::adopt(OdDbEntity* owner, OdDbEntity* entity)
{
    OdDbDatabase* database = owner->database();
    OdDbDatabase* entityDatabase = entity->database();
    if (entityDatabase == nullptr) {
        if (database != nullptr)
            database->addOdDbObject(entity, owner->objectId());
        else
            entity->setOwnerId(OdDbObjectId());
        return;
    }
    // A reader may add the entity first (under the handle of the file) and hand it over afterwards.
    if (entityDatabase != database)
        throw OdError(eAlreadyInDb);
    // Already in the right database: an entity with no owner yet, or with this one, is taken;
    // another owner's is refused.
    const OdDbObjectId ownerId = entity->ownerId();
    if (!ownerId.isNull() && ownerId != owner->objectId())
        throw OdError(eAlreadyInDb);
    entity->setOwnerId(owner->objectId());
}

OdDbObjectId OdDbSubentityList::append(OdDbEntity* owner, OdDbEntity* entity)
{
    if (entity == nullptr)
        throw OdError(eNullPtr);
    // Compares pointers, not ids, so a repeat is also caught while the entities have no ids to
    // tell them apart.
    for (const OdDbEntityPtr& held : m_entities) {
        if (held.get() == entity)
            throw OdError(eAlreadyInDb);
    }
    // Adopting first leaves the list unchanged when adopt throws.
    adopt(owner, entity);
    m_entities.push_back(OdDbEntityPtr(entity));
    return entity->objectId();
}

OdDbObjectIteratorPtr OdDbSubentityList::newIterator(const OdDbEntity* owner, bool atBeginning, bool skipDeleted) const
{
    OdSmartPtr<SubentityIterator> it = OdRxObjectImpl<SubentityIterator>::createObject();
    it->init(owner, &m_entities);
    it->start(atBeginning, skipDeleted);
    return OdDbObjectIteratorPtr(it.get());
}

OdDbObjectId OdDbSubentityList::sequenceEndId(OdDbEntity* owner)
{
    if (m_sequenceEnd.isNull()) {
        OdDbSequenceEndPtr sequenceEnd = OdDbSequenceEnd::createObject();
        adopt(owner, sequenceEnd.get());
        m_sequenceEnd = OdDbEntityPtr(sequenceEnd.get());
    }
    return m_sequenceEnd->objectId();
}

void OdDbSubentityList::setSequenceEnd(OdDbEntity* owner, OdDbSequenceEnd* sequenceEnd)
{
    if (sequenceEnd == nullptr)
        throw OdError(eNullPtr);
    adopt(owner, sequenceEnd);
    m_sequenceEnd = OdDbEntityPtr(sequenceEnd);
}

void OdDbSubentityList::addedToDatabase(OdDbEntity* owner)
{
    for (const OdDbEntityPtr& entity : m_entities) {
        // Entities a reader put in the database beforehand are passed over, so a repeated call
        // adds nothing twice.
        if (entity->database() == nullptr)
            adopt(owner, entity.get());
    }
    if (!m_sequenceEnd.isNull() && m_sequenceEnd->database() == nullptr)
        adopt(owner, m_sequenceEnd.get());
}

void OdDbSubentityList::erase(bool erasing)
{
    for (const OdDbEntityPtr& entity : m_entities)
        entity->erase(erasing);
    if (!m_sequenceEnd.isNull())
        m_sequenceEnd->erase(erasing);
}
