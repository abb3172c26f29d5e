#pragma once

#include <list>

// Which entities formed one path of one face of a boundary search: the face (shape) index, the path
// index within it and the ids (64-bit values) of the source entities, each once.
struct XXXObjHandleRecord {
    int shape = 0;
    int path = 0;
    std::list<long long> ids;

    // Appends the id unless it is there already.
    void AddId(long long id);
};

// The path records of a boundary search; owns them.
class XXXObjHandleRecordList {
public:
    XXXObjHandleRecordList() = default;
    XXXObjHandleRecordList(const XXXObjHandleRecordList&) = delete;
    XXXObjHandleRecordList& operator=(const XXXObjHandleRecordList&) = delete;
    ~XXXObjHandleRecordList();

    // Takes the record over.
    void Add(XXXObjHandleRecord* record);
    // Copies into ids the id list of the record with this key (the last one when several match);
    // found tells whether there was one.
    void get_HandleList(int shape, int path, bool& found, std::list<long long>& ids) const;
    std::size_t Size() const { return m_records.size(); }

private:
    std::list<XXXObjHandleRecord*> m_records;
};
