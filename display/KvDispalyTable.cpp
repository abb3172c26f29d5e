/*
 * Keeps display handles in two separate stores, a list filled by CreateRecord and a map filled by
 * key on first request, and gives them back through KvDisplay::Release. The current handle is a
 * plain pointer beside the stores and need not be in either of them. Removal and clearing
 * therefore reset it themselves where a handle they release could be the current one.
 */
#include "display/KvDispalyTable.h"

#include <algorithm>

KvDispalyTable::KvDispalyTable()
    : m_blockRecordHandles(new std::map<unsigned long long, void*>())
{
}

KvDispalyTable::~KvDispalyTable()
{
    // The map must still exist at this point, since Clear walks it.
    Clear();
    delete m_blockRecordHandles;
}

void* KvDispalyTable::CreateRecord(KvViewBase* view, KvDisplay::DisplayDataSpaceType type)
{
    void* handle = KvDisplay::InitDisplay(view, type);
    m_handles.push_back(handle);
    return handle;
}

void* KvDispalyTable::CreateBlockRecordDisplayHandle(unsigned long long key, KvViewBase* view)
{
    // operator[] adds a null entry for a new key, and the reference lets the new handle go
    // straight into it; an entry holding null counts as absent.
    void*& handle = (*m_blockRecordHandles)[key];
    if (handle == nullptr)
        handle = KvDisplay::InitDisplay(view, KvDisplay::kBlockRecordSpace);
    return handle;
}

void* KvDispalyTable::GetBlockRecordDisplayHandle(unsigned long long key) const
{
    auto found = m_blockRecordHandles->find(key);
    return found != m_blockRecordHandles->end() ? found->second : nullptr;
}

void KvDispalyTable::GetAllDisplayHandle(std::vector<void*>& out) const
{
    out.insert(out.end(), m_handles.begin(), m_handles.end());
}

void KvDispalyTable::RemoveRcord(void* handle)
{
    if (handle == nullptr)
        return;
    auto listed = std::find(m_handles.begin(), m_handles.end(), handle);
    if (listed != m_handles.end()) {
        m_handles.erase(listed);
    } else {
        auto mapped = std::find_if(m_blockRecordHandles->begin(), m_blockRecordHandles->end(),
            [handle](const auto& entry) { return entry.second == handle; });
        if (mapped == m_blockRecordHandles->end())
            return;
        m_blockRecordHandles->erase(mapped);
    }
    // The handle has left its store by now, so after this reset the table no longer refers to what
    // Release is given.
    if (m_current == handle)
        m_current = nullptr;
    KvDisplay::Release(handle);
}

void* KvDispalyTable::SetCurDisplayData(void* handle)
{
    void* previous = m_current;
    m_current = handle;
    return previous;
}

void KvDispalyTable::ClearBlockRecordDisplayHandle()
{
    for (auto& entry : *m_blockRecordHandles) {
        // A released handle must not stay current.
        if (m_current == entry.second)
            m_current = nullptr;
        KvDisplay::Release(entry.second);
    }
    m_blockRecordHandles->clear();
}

void KvDispalyTable::Clear()
{
    m_current = nullptr;
    for (void* handle : m_handles)
        KvDisplay::Release(handle);
    m_handles.clear();
    ClearBlockRecordDisplayHandle();
}
