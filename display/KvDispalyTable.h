#pragma once

#include "display/view/KvDisplay.h"

#include <vector>

class KvViewBase;

// The display handles of one document with the current one. The table owns the handles it made.
class KvDispalyTable {
public:
    KvDispalyTable() = default;
    // Releases every handle it owns.
    virtual ~KvDispalyTable();
    KvDispalyTable(const KvDispalyTable&) = delete;
    KvDispalyTable& operator=(const KvDispalyTable&) = delete;

    // A new handle for the view (KvDisplay::InitDisplay), kept in the table's list.
    void* CreateRecord(KvViewBase* view, KvDisplay::DisplayDataSpaceType type);
    // Takes a listed handle out of the list and releases it; when it was current there is no
    // current handle afterwards. A handle the table does not hold is left alone (it may have been
    // released by Clear already).
    void RemoveRcord(void* handle);
    // Makes handle (any pointer, null included) the current one; answers the previous current one.
    void* SetCurDisplayData(void* handle);
    void* DisplayHandle() const { return m_current; }
    // Releases every listed handle and leaves no current one.
    void Clear();

private:
    std::vector<void*> m_handles;
    void* m_current = nullptr;
};
