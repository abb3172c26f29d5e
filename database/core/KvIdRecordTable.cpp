#include "database/core/KvIdRecordTable.h"

KvIdRecordTable::KvIdRecordTable() = default;

KvIdRecordTable* KvIdRecordTable::Instance()
{
    // Never destroyed: id lists and dead records may outlive every other static object.
    static KvIdRecordTable* s_table = new KvIdRecordTable();
    return s_table;
}

int64_t KvIdRecordTable::Add(KvIdListRecord* record)
{
    const uint64_t word = m_next++;
    const size_t chunk = static_cast<size_t>(word >> kChunkBits);
    if (chunk >= m_chunks.size())
        m_chunks.resize(chunk + 1);
    if (m_chunks[chunk] == nullptr)
        m_chunks[chunk] = std::make_unique<Chunk>();
    Chunk& entries = *m_chunks[chunk];
    entries.records[word & (kChunkSize - 1)] = record;
    if (record != nullptr)
        ++entries.live;
    return static_cast<int64_t>(word);
}

KvIdListRecord* KvIdRecordTable::Find(int64_t word) const
{
    if (word <= 0 || static_cast<uint64_t>(word) >= m_next)
        return nullptr;
    const Chunk* entries = m_chunks[static_cast<size_t>(static_cast<uint64_t>(word) >> kChunkBits)].get();
    return entries != nullptr ? entries->records[static_cast<uint64_t>(word) & (kChunkSize - 1)] : nullptr;
}

void KvIdRecordTable::Forget(int64_t word)
{
    if (word <= 0 || static_cast<uint64_t>(word) >= m_next)
        return;
    const size_t chunk = static_cast<size_t>(static_cast<uint64_t>(word) >> kChunkBits);
    Chunk* entries = m_chunks[chunk].get();
    if (entries == nullptr)
        return;
    KvIdListRecord*& entry = entries->records[static_cast<uint64_t>(word) & (kChunkSize - 1)];
    if (entry == nullptr)
        return;
    entry = nullptr;
    // A chunk all of whose words were handed out and whose records are all gone names nothing more.
    const bool handedOut = (m_next >> kChunkBits) > chunk;
    if (--entries->live == 0 && handedOut)
        m_chunks[chunk].reset();
}

size_t KvIdRecordTable::ChunksHeld() const
{
    size_t held = 0;
    for (const auto& chunk : m_chunks)
        held += chunk != nullptr ? 1 : 0;
    return held;
}
