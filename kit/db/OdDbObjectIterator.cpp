#include "kit/db/OdDbObjectIterator.h"

#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

KV_RX_DEFINE_MEMBERS(OdDbObjectIterator, OdRxObject, L"OdDbObjectIterator", L"", L"", 0, 0, 0, nullptr)

namespace {

// Iterator over a vector of stubs, either an owner's (borrowed, the owner held) or its own copy.
class StubListIterator : public OdDbObjectIterator {
public:
    void init(const OdDbObject* owner, const std::vector<OdDbStub*>* ids)
    {
        m_owner = owner;
        m_ids = ids;
    }
    void initOwn(std::vector<OdDbStub*> ids)
    {
        m_own = std::move(ids);
        m_ids = &m_own;
    }

    void start(bool atBeginning, bool skipDeleted) override
    {
        m_pos = atBeginning ? 0 : size() - 1;
        skip(atBeginning, skipDeleted);
    }
    bool done() const override { return m_pos < 0 || m_pos >= size(); }
    OdDbObjectId objectId() const override
    {
        return done() ? OdDbObjectId() : OdDbObjectId((*m_ids)[static_cast<size_t>(m_pos)]);
    }
    OdDbEntityPtr entity(OdDb::OpenMode mode, bool openErased) override
    {
        const OdDbObjectId id = objectId();
        if (id.isNull())
            return OdDbEntityPtr();
        return OdDbEntityPtr(id.openObject(mode, openErased).get());
    }
    void step(bool forward, bool skipDeleted) override
    {
        if (done())
            return;
        m_pos += forward ? 1 : -1;
        skip(forward, skipDeleted);
    }
    bool seek(OdDbObjectId id) override
    {
        for (size_t i = 0; i < m_ids->size(); ++i) {
            if ((*m_ids)[i] == static_cast<OdDbStub*>(id)) {
                m_pos = static_cast<long long>(i);
                return true;
            }
        }
        return false;
    }

private:
    long long size() const { return static_cast<long long>(m_ids->size()); }
    void skip(bool forward, bool skipDeleted)
    {
        while (m_pos >= 0 && m_pos < size()) {
            const OdDbStub* stub = (*m_ids)[static_cast<size_t>(m_pos)];
            if (stub->object != nullptr && (!skipDeleted || !stub->object->isErased()))
                return;
            m_pos += forward ? 1 : -1;
        }
    }

    OdDbObjectPtr m_owner;
    std::vector<OdDbStub*> m_own;
    const std::vector<OdDbStub*>* m_ids = nullptr;
    long long m_pos = 0;
};

} // namespace

OdDbObjectIteratorPtr OdDbObjectIterator::newOverIds(
    const OdDbObject* owner, const std::vector<OdDbStub*>* ids, bool atBeginning, bool skipDeleted)
{
    OdSmartPtr<StubListIterator> it = OdRxObjectImpl<StubListIterator>::createObject();
    it->init(owner, ids);
    it->start(atBeginning, skipDeleted);
    return OdDbObjectIteratorPtr(it.get());
}

OdDbObjectIteratorPtr OdDbObjectIterator::newOverOwnIds(
    std::vector<OdDbStub*> ownList, bool atBeginning, bool skipDeleted)
{
    OdSmartPtr<StubListIterator> it = OdRxObjectImpl<StubListIterator>::createObject();
    it->initOwn(std::move(ownList));
    it->start(atBeginning, skipDeleted);
    return OdDbObjectIteratorPtr(it.get());
}
