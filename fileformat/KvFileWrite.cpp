#include "fileformat/KvFileWrite.h"

KvFileWrite::KvFileWrite(KvStream* stream, TbDbDatabase* database)
    : m_stream(stream)
    , m_database(database)
{
}

KvFileWrite::~KvFileWrite() = default;

long long KvFileWrite::GetFileId(const TbDbObjectId& id)
{
    if (id.isNull())
        return 0;
    const auto next = static_cast<long long>(m_fileIds.size()) + 1;
    return m_fileIds.try_emplace(id.asOldId(), next).first->second;
}

void KvFileWrite::AddEntityInfo(long long fileId, unsigned int size)
{
    m_entityInfo.push_back({ size, fileId });
}
