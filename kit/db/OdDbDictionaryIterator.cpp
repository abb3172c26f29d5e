#include "kit/db/OdDbDictionaryIterator.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbDictionaryIterator, OdRxObject, L"OdDbDictionaryIterator", L"", L"", 0, 0, 0, nullptr)

void OdDbDictionaryIterator::skipErased()
{
    while (m_pos < m_items.size()) {
        const OdDbStub* stub = m_items[m_pos].id;
        if (stub != nullptr && (stub->object == nullptr || !stub->object->isErased()))
            return;
        ++m_pos;
    }
}

OdString OdDbDictionaryIterator::name() const
{
    return done() ? OdString() : m_items[m_pos].name;
}

OdDbObjectId OdDbDictionaryIterator::objectId() const
{
    return done() ? OdDbObjectId() : OdDbObjectId(m_items[m_pos].id);
}

OdDbObjectPtr OdDbDictionaryIterator::getObject(OdDb::OpenMode mode) const
{
    return objectId().openObject(mode);
}

bool OdDbDictionaryIterator::next()
{
    if (done())
        return false;
    ++m_pos;
    skipErased();
    return !done();
}

bool OdDbDictionaryIterator::setPosition(const OdDbObjectId& id)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == static_cast<OdDbStub*>(id)) {
            m_pos = i;
            return true;
        }
    }
    return false;
}
