// The index of id records: words are never handed out twice, an emptied entry names nothing, and the
// entries of records that are all gone are given back, so a process that opens and closes drawing
// after drawing keeps an index the size of its live records.
#include "database/core/KvIdList.h"
#include "database/core/KvIdRecordTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(IdRecordTable, WordsAreNeverReusedAndEmptiedChunksAreGivenBack)
{
    KvIdRecordTable* table = KvIdRecordTable::Instance();
    const size_t chunksBefore = table->ChunksHeld();
    // Three chunks' worth of records, beginning wherever the process stands.
    std::vector<KvIdListRecord> records(3 * KvIdRecordTable::kChunkSize);
    std::vector<int64_t> words;
    for (KvIdListRecord& record : records) {
        words.push_back(table->Add(&record));
        if (words.size() > 1)
            EXPECT_EQ(words.back(), words[words.size() - 2] + 1);
    }
    for (size_t i = 0; i < records.size(); i += 997)
        EXPECT_EQ(table->Find(words[i]), &records[i]);
    EXPECT_EQ(table->Find(0), nullptr);
    EXPECT_EQ(table->Find(-5), nullptr);
    EXPECT_EQ(table->Find(words.back() + 1), nullptr);
    EXPECT_GE(table->ChunksHeld(), chunksBefore + 2);

    // Forgotten twice, or a word never handed out: nothing else changes.
    table->Forget(words[7]);
    table->Forget(words[7]);
    table->Forget(words.back() + 100);
    EXPECT_EQ(table->Find(words[7]), nullptr);
    EXPECT_EQ(table->Find(words[8]), &records[8]);

    const size_t held = table->ChunksHeld();
    for (const int64_t word : words)
        table->Forget(word);
    for (const int64_t word : words)
        EXPECT_EQ(table->Find(word), nullptr);
    // Every chunk wholly handed out went; at most the one still handing out words stays.
    EXPECT_LE(table->ChunksHeld() + 2, held);

    // New words follow the old ones: a stale id never names a new record.
    KvIdListRecord fresh {};
    const int64_t next = table->Add(&fresh);
    EXPECT_EQ(next, words.back() + 1);
    EXPECT_EQ(table->Find(next), &fresh);
    table->Forget(next);
}

} // namespace
