#pragma once

#include "display/view/KvDisplay.h"

#include <map>
#include <vector>

class KvViewBase;

// The display handles of one document with the current one: the handles of its layouts and
// auxiliary drawings in creation order, and the handles of block records drawn as instances by
// key. The table owns the handles it made; handles made by KvDisplay::InitDisplay directly stay
// their caller's.
class KvDispalyTable {
public:
    KvDispalyTable();
    // Releases every handle it owns.
    virtual ~KvDispalyTable();
    KvDispalyTable(const KvDispalyTable&) = delete;
    KvDispalyTable& operator=(const KvDispalyTable&) = delete;

    // A new handle for the view (KvDisplay::InitDisplay), kept in the table's list.
    void* CreateRecord(KvViewBase* view, KvDisplay::DisplayDataSpaceType type);
    // The block-record handle of the key, made (block-record type) when absent.
    void* CreateBlockRecordDisplayHandle(unsigned long long key, KvViewBase* view);
    // The block-record handle of the key, or null.
    void* GetBlockRecordDisplayHandle(unsigned long long key) const;
    // Appends the listed handles in list order (block-record handles are left out).
    void GetAllDisplayHandle(std::vector<void*>& out) const;
    // Takes a handle the table holds out of the list, or else out of the block-record map, and
    // releases it; when it was current there is no current handle afterwards. A handle the table
    // does not hold is left alone: it is its caller's (or was released by Clear already).
    void RemoveRcord(void* handle);
    // Makes handle (any pointer, null included) the current one; answers the previous current one.
    void* SetCurDisplayData(void* handle);
    void* DisplayHandle() const { return m_current; }
    // Releases every block-record handle; the list and the current handle stay.
    void ClearBlockRecordDisplayHandle();
    // Releases every handle and leaves no current one.
    void Clear();

private:
    std::map<unsigned long long, void*>* m_blockRecordHandles;
    std::vector<void*> m_handles;
    void* m_current = nullptr;
};
