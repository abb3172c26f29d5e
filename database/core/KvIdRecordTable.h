#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct KvIdListRecord;

// The process-wide index of id records: id word n names entry n. Words are handed out in creation
// order and never again; a record that is freed leaves its entry empty, so its id then names no
// record. Entries are kept in chunks of kChunkSize words: a chunk whose words have all been handed
// out and whose records are all freed is released (its ids keep naming no record), so the index
// holds what the live records need, however many drawings a process has opened and closed. The
// table lives until the process ends.
class KvIdRecordTable {
public:
    static KvIdRecordTable* Instance();

    // Enters a new record and answers its word (1, 2, 3 ...).
    int64_t Add(KvIdListRecord* record);
    // The record named by word, or null for 0, a number never handed out or an emptied entry.
    KvIdListRecord* Find(int64_t word) const;
    // Empties the entry of a record that is being freed.
    void Forget(int64_t word);

    static constexpr unsigned kChunkBits = 12;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;
    // The chunks held (for tests and benchmarks of memory).
    size_t ChunksHeld() const;

private:
    struct Chunk {
        std::array<KvIdListRecord*, kChunkSize> records {};
        size_t live = 0;
    };

    KvIdRecordTable();
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    // The next word to hand out; word 0 is the null id.
    uint64_t m_next = 1;
};
