#pragma once

#include "fileformat/KvFileObject.h"

class TbDbSymbolTable;
class TbDbSymbolTableRecord;
class TbRxClass;

// One record of a table section: its label ("TablRec", a zero byte, the record class id, two zero
// bytes), its name (int16 length and bytes) and the record as an object record.
class KvFileSymbolTableRecord : public KvFileObject {
public:
    explicit KvFileSymbolTableRecord(TbDbSymbolTableRecord* record);
    ~KvFileSymbolTableRecord() override;

    int Write(bool);
    // Reads one record into the table's record of the same name (brought back when erased) or a
    // new one added to the table; the record read stays open for write (GetRecord). 360 for a label
    // or name the stream cannot hold, 3273 for a label of another class.
    int Read(TbDbSymbolTable* table, const TbRxClass* recordClass, long long& fileId);

    TbDbSymbolTableRecord* GetRecord() const { return m_pRecord; }

private:
    TbDbSymbolTableRecord* m_pRecord;
};
