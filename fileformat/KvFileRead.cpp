#include "fileformat/KvFileRead.h"

namespace {

void releaseExData(KvFileRead::ExDataMap& exData)
{
    for (auto& entry : exData)
        delete entry.second;
    exData.clear();
}

} // namespace

KvFileRead::KvFileRead(KvStream* stream, TbDbDatabase* database, KvFileProgress* progress, void*)
    : m_progress(progress)
    , m_stream(stream)
    , m_database(database)
{
}

KvFileRead::~KvFileRead()
{
    for (auto& entry : m_exDataFixUps)
        releaseExData(entry.second);
}

void KvFileRead::SetEntityFileVersion(int version)
{
    if (version == 2)
        version = 1;
    m_entityFileVersion = static_cast<TbDb::TbDbKvEntityFileVersion>(version);
    m_newerVersion = version > TbDb::kKvEntityFileVersion11;
}

void KvFileRead::AddRecordId(RecordMap map, long long fileId, const TbDbObjectId& id)
{
    if (map >= 0 && map < kRecordMapCount)
        m_recordMaps[map].try_emplace(fileId, id);
}

TbDbObjectId KvFileRead::FindRecordId(RecordMap map, long long fileId) const
{
    if (fileId == 0 || map < 0 || map >= kRecordMapCount)
        return TbDbObjectId::kNull;
    const auto found = m_recordMaps[map].find(fileId);
    return found != m_recordMaps[map].end() ? found->second : TbDbObjectId::kNull;
}

void KvFileRead::AddObjectId(long long fileId, const TbDbObjectId& id)
{
    if (fileId != 0)
        m_objects.try_emplace(fileId, id);
}

TbDbObjectId KvFileRead::FindObjectId(long long fileId) const
{
    if (fileId == 0)
        return TbDbObjectId::kNull;
    const auto found = m_objects.find(fileId);
    return found != m_objects.end() ? found->second : TbDbObjectId::kNull;
}

void KvFileRead::AddEntityInfo(long long fileId, unsigned int size)
{
    m_entityInfo.try_emplace(fileId, size);
}

bool KvFileRead::FindEntityInfo(long long fileId, unsigned int& size) const
{
    const auto found = m_entityInfo.find(fileId);
    if (found == m_entityInfo.end())
        return false;
    size = found->second;
    return true;
}

void KvFileRead::AddLastRelpaceId(const TbDbObjectId& id, std::vector<long long>* fileIds)
{
    std::unique_ptr<std::vector<long long>> owned(fileIds);
    if (!id.isNull() && owned != nullptr)
        m_idFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::AddLastRelpaceInnerFileId(const TbDbObjectId& id, std::vector<long long>* fileIds)
{
    std::unique_ptr<std::vector<long long>> owned(fileIds);
    if (!id.isNull() && owned != nullptr)
        m_innerFileIdFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::AddLastRelpaceHandle(const TbDbObjectId& id, std::vector<TbDbHandle>* handles)
{
    std::unique_ptr<std::vector<TbDbHandle>> owned(handles);
    if (!id.isNull() && owned != nullptr)
        m_handleFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::AddLastRelpaceExDataId(const TbDbObjectId& id, ExDataMap* exData)
{
    if (exData == nullptr)
        return;
    if (id.isNull()) {
        releaseExData(*exData);
        return;
    }
    m_exDataFixUps.emplace_back(id, std::move(*exData));
    exData->clear();
}

void KvFileRead::AddLastRelpaceExRecordId(const TbDbObjectId& id, KvFileObject::stuLastRelpaceIdResbuf* data)
{
    std::unique_ptr<KvFileObject::stuLastRelpaceIdResbuf> owned(data);
    if (!id.isNull() && owned != nullptr)
        m_xrecordFixUps.emplace_back(id, std::move(owned));
}

void KvFileRead::AddLastRelpaceSysVarId(const std::vector<long long>& fileIds)
{
    m_sysVarFileIds = fileIds;
}

void KvFileRead::AddLastRelpaceSysVarExDataId(KvFileObject::stuLastRelpaceIdResbuf* data)
{
    m_sysVarData.reset(data);
}

void KvFileRead::AddErase(const TbDbObjectId& id)
{
    if (!id.isNull())
        m_erase.push_back(id);
}
