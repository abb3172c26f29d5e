#include "database/curves/XXXObjHandleRecordList.h"

#include <algorithm>

void XXXObjHandleRecord::AddId(long long id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

XXXObjHandleRecordList::~XXXObjHandleRecordList()
{
    for (XXXObjHandleRecord* record : m_records)
        delete record;
}

void XXXObjHandleRecordList::Add(XXXObjHandleRecord* record)
{
    m_records.push_back(record);
}

void XXXObjHandleRecordList::get_HandleList(int shape, int path, bool& found, std::list<long long>& ids) const
{
    found = false;
    for (const XXXObjHandleRecord* record : m_records) {
        if (record->shape == shape && record->path == path) {
            ids = record->ids;
            found = true;
        }
    }
}
