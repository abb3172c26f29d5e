#pragma once

#include "database/core/TbDb.h"

#include <cstdint>
#include <vector>

class KvFileRead;
class KvFileWrite;
class KvStream;
class TbDbDatabase;
class TbDbDatabaseImp;
struct resbuf;

// Base of the section objects of a web drawing file. Its static members are the widths of the
// stored values and the state of the one web file being written or read in the process: every
// section writer, reader and filer takes the stream, the driver and the database from here instead
// of receiving them.
class KvFileObject {
public:
    virtual ~KvFileObject();

    // Stored widths, in bytes.
    static const short kKvbool = 1;
    static const short kKvbyte = 1;
    static const short kKvchar = 1;
    static const short kKvint8 = 1;
    static const short kKvuint8 = 1;
    static const short kKvint16 = 2;
    static const short kKvuint16 = 2;
    static const short kKvint32 = 4;
    static const short kKvuint32 = 4;
    static const short kKvfloat = 4;
    static const short kColorSize = 4;
    static const short kKvint64 = 8;
    static const short kKvuint64 = 8;
    static const short kKvdouble = 8;

    // One object handle as the web file stores it (8 bytes).
    struct stuHandleData {
        uint64_t handle = 0;
    };

    // The fixed head of a web drawing file, 96 bytes as stored (little-endian).
    struct stuHeadData {
        char magic[32];
        char version[32];
        int8_t formatVersion;
        int8_t formatRevision;
        int8_t entityVersion;
        uint8_t flags;
        uint8_t reserved[3];
        uint8_t byte71;
        int32_t extraLength;
        uint32_t hash;
        uint64_t maxHandle;
        uint8_t byte88;
        uint8_t reserved2[7];
    };

    // The 12-byte label that opens a table, record or dictionary section: an 8-byte text ending in
    // a zero byte, the class file id of what follows (int16) and two reserved bytes.
    struct stuSectionLabel {
        char text[8];
        int16_t classId;
        uint16_t reserved;
    };

    // One entry of the entity-info table: the bytes an object's own fields took and its file id.
    struct stuEntityTableData {
        uint32_t size = 0;
        long long fileId = 0;
    };

    // A result-buffer chain read from the file whose id items still hold file ids, and those file
    // ids in chain order. It owns the chain until the chain is handed on (set chain to null then).
    struct stuLastRelpaceIdResbuf {
        stuLastRelpaceIdResbuf() = default;
        ~stuLastRelpaceIdResbuf();
        stuLastRelpaceIdResbuf(const stuLastRelpaceIdResbuf&) = delete;
        stuLastRelpaceIdResbuf& operator=(const stuLastRelpaceIdResbuf&) = delete;

        resbuf* chain = nullptr;
        std::vector<long long> fileIds;
    };

    // Records nest in records (owned records, pieces, custom-data entities) and dictionaries in
    // records; every level a reader enters counts here, and a level beyond kMaxNesting fails the
    // read, so a crafted file cannot exhaust the stack.
    static constexpr int kMaxNesting = 64;
    class NestingScope {
    public:
        NestingScope() { ++m_nesting; }
        ~NestingScope() { --m_nesting; }
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;
        // False when this level lies beyond the limit.
        bool allowed() const { return m_nesting <= kMaxNesting; }
    };

    // Makes the write driver's stream and database the current ones, with entity file version 11
    // and no read driver. A null driver changes nothing.
    static void InitWriteStatus(KvFileWrite* write);
    // Makes the read driver's stream and database the current ones, with the driver's entity file
    // version and no write driver. A null driver changes nothing.
    static void InitReadStatus(KvFileRead* read);

    static KvStream* m_pStream;
    static KvFileWrite* m_pWrite;
    static KvFileRead* m_pRead;
    static TbDbDatabase* m_pDatabase;
    static TbDbDatabaseImp* m_pDatabaseImp;
    static TbDb::TbDbKvEntityFileVersion m_entityVersion;
    // The reader's current nesting level (see NestingScope).
    static int m_nesting;
};

static_assert(sizeof(KvFileObject::stuHeadData) == 96, "the fixed head takes 96 bytes");
static_assert(sizeof(KvFileObject::stuSectionLabel) == 12, "a section label takes 12 bytes");
