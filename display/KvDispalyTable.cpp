#include "display/KvDispalyTable.h"

#include <algorithm>

KvDispalyTable::~KvDispalyTable()
{
    Clear();
}

void* KvDispalyTable::CreateRecord(KvViewBase* view, KvDisplay::DisplayDataSpaceType type)
{
    void* handle = KvDisplay::InitDisplay(view, type);
    m_handles.push_back(handle);
    return handle;
}

void KvDispalyTable::RemoveRcord(void* handle)
{
    auto found = std::find(m_handles.begin(), m_handles.end(), handle);
    if (found == m_handles.end())
        return;
    m_handles.erase(found);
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

void KvDispalyTable::Clear()
{
    m_current = nullptr;
    for (void* handle : m_handles)
        KvDisplay::Release(handle);
    m_handles.clear();
}
