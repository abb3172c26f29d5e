#include "kit/db/OdDbSymbolTableIterator.h"

#include "kit/runtime/OdRxClass.h"

KV_RX_DEFINE_MEMBERS(OdDbSymbolTableIterator, OdRxObject, L"OdDbSymbolTableIterator", L"", L"", 0, 0, 0, nullptr)

void OdDbSymbolTableIterator::skip(bool forward, bool skipDeleted)
{
    const long long n = static_cast<long long>(m_table->m_records.size());
    while (m_pos >= 0 && m_pos < n) {
        const OdDbStub* stub = m_table->m_records[static_cast<size_t>(m_pos)];
        if (stub->object != nullptr && (!skipDeleted || !stub->object->isErased()))
            return;
        m_pos += forward ? 1 : -1;
    }
}

void OdDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted)
{
    m_pos = atBeginning ? 0 : static_cast<long long>(m_table->m_records.size()) - 1;
    skip(atBeginning, skipDeleted);
}

bool OdDbSymbolTableIterator::done() const
{
    return m_pos < 0 || m_pos >= static_cast<long long>(m_table->m_records.size());
}

OdDbObjectId OdDbSymbolTableIterator::getRecordId() const
{
    return done() ? OdDbObjectId() : OdDbObjectId(m_table->m_records[static_cast<size_t>(m_pos)]);
}

OdDbSymbolTableRecordPtr OdDbSymbolTableIterator::getRecord(OdDb::OpenMode mode, bool openErased) const
{
    const OdDbObjectId id = getRecordId();
    if (id.isNull())
        return OdDbSymbolTableRecordPtr();
    return OdDbSymbolTableRecord::cast(id.openObject(mode, openErased).get());
}

void OdDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
    if (done())
        return;
    m_pos += forward ? 1 : -1;
    skip(forward, skipDeleted);
}

bool OdDbSymbolTableIterator::seek(const OdDbObjectId& recordId)
{
    const auto& records = m_table->m_records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i] == static_cast<OdDbStub*>(recordId)) {
            m_pos = static_cast<long long>(i);
            return true;
        }
    }
    return false;
}
