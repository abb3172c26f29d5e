#pragma once

#include "database/core/TbDbObjectId.h"
#include "fileformat/KvFileObject.h"

#include <unordered_map>
#include <vector>

class KvStream;
class TbDbDatabase;

// Writes one drawing database into the inner stream of a web drawing file. The stream and the
// database are borrowed.
//
// File ids: the stream names objects by numbers of this save, never by anything of the process:
// 0 for no object, and 1, 2, 3 ... given to ids in the order the save first meets them (as an
// object's own id or as a reference), the same number for every later mention. Two saves of one
// drawing therefore name its objects alike.
class KvFileWrite {
public:
    KvFileWrite(KvStream* stream, TbDbDatabase* database);
    virtual ~KvFileWrite();
    KvFileWrite(const KvFileWrite&) = delete;
    KvFileWrite& operator=(const KvFileWrite&) = delete;

    KvStream* GetStream() const { return m_stream; }
    TbDbDatabase* GetDatabase() const { return m_database; }

    // The file id of id in this save (see above).
    long long GetFileId(const TbDbObjectId& id);

    // Appends one entity-info entry: the object of fileId took size bytes of own fields.
    void AddEntityInfo(long long fileId, unsigned int size);
    const std::vector<KvFileObject::stuEntityTableData>& GetEntityInfo() const { return m_entityInfo; }
    // The trailer's display-data size (0 unless set).
    void setDisplayDataSize(unsigned int size) { m_displayDataSize = size; }
    unsigned int getDisplayDataSize() const { return m_displayDataSize; }

private:
    KvStream* m_stream;
    TbDbDatabase* m_database;
    std::unordered_map<long long, long long> m_fileIds;
    std::vector<KvFileObject::stuEntityTableData> m_entityInfo;
    unsigned int m_displayDataSize = 0;
};
