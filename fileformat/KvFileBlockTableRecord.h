#pragma once

#include "fileformat/KvFileObject.h"

class TbDbBlockTableRecord;

// The block-records section: "BlkRecs" and two zero bytes, then per block its file id, its entity
// count (uint32) and its entities as object records, model space first, ended by the file id 0.
// The block records themselves travel in the block table's section.
class KvFileBlockTableRecord : public KvFileObject {
public:
    KvFileBlockTableRecord();
    ~KvFileBlockTableRecord() override;

    // 44 without database or block table, or for a block record that does not open; 3260 / 3261
    // without an iterator; otherwise the first error of an entity record.
    int Write();
    // 3277 for a block file id no record read before carries; 45 for one that is no block record;
    // 360 when a count announces more entities than the stream can hold or the next file id is
    // missing; otherwise the first error of an entity record.
    int Read();

    void InitWrite() {}
    int WriteEntitys(TbDbBlockTableRecord* block);
    int ReadEntitys(TbDbBlockTableRecord* block, bool);
};
