#pragma once

#include "fileformat/KvFileObject.h"
#include "foundation/KvStringA.h"

class TbDbSymbolTable;
class TbDbSymbolTableRecord;
class TbRxClass;

// A table section: its label ("SymTabl", a zero byte, the table class id, two zero bytes), the table
// as an object record, the record count (uint32; uint16 in files of format 4 and older) and the
// records. The subclasses add what follows a record or remember where a record went.
class KvFileSymbolTable : public KvFileObject {
public:
    KvFileSymbolTable(TbDbSymbolTable* table, const TbRxClass* recordClass);
    ~KvFileSymbolTable() override;

    // The count written is that of the records the walk yields. 44 for a record that does not open,
    // 3260 without an iterator.
    virtual int Write();
    // Reads into the table the caller opened for write. 3272 for a label of another class; 360 for a
    // count the stream cannot hold.
    virtual int Read();
    virtual int WriteRecordData(TbDbSymbolTableRecord* record);
    virtual int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId);
    // Whether each record's ids are put in as soon as it is read (linetypes).
    virtual bool ReplacesIdsAtOnce() const { return false; }

protected:
    TbDbSymbolTable* m_pTable;
    const TbRxClass* m_pRecordClass;
};

// Each records where its records went in the read driver's record map of its table.
class KvFileLinetypeTable : public KvFileSymbolTable {
public:
    using KvFileSymbolTable::KvFileSymbolTable;
    int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId) override;
    bool ReplacesIdsAtOnce() const override { return true; }
};

// A layer's linetype travels after its record, as a file id.
class KvFileLayerTable : public KvFileSymbolTable {
public:
    using KvFileSymbolTable::KvFileSymbolTable;
    int WriteRecordData(TbDbSymbolTableRecord* record) override;
    int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId) override;
};

// A text style read loads its SHX fonts.
class KvFileTextStyleTable : public KvFileSymbolTable {
public:
    using KvFileSymbolTable::KvFileSymbolTable;
    int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId) override;
    // Loads an SHX font named by a text style from the font folder: only the file-name part of the
    // name is used (cut at its last "/" or "\"; nothing for an empty rest or ".."), and a name
    // whose extension is not ".shx" (any case) loads nothing.
    static void LoadShxFile(const KvStringA& fileName, bool bigFont);
};

class KvFileViewportTable : public KvFileSymbolTable {
public:
    using KvFileSymbolTable::KvFileSymbolTable;
    int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId) override;
};

class KvFileBlockTable : public KvFileSymbolTable {
public:
    using KvFileSymbolTable::KvFileSymbolTable;
    int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId) override;
};

class KvFileDimStyleTable : public KvFileSymbolTable {
public:
    using KvFileSymbolTable::KvFileSymbolTable;
    int ReadRecordData(TbDbSymbolTableRecord* record, const long long& fileId) override;
};
