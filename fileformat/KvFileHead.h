#pragma once

#include "fileformat/KvFileObject.h"
#include "foundation/KvStringA.h"

#include <cstddef>
#include <list>
#include <vector>

class KvStream;
class TbDbExtents;

// The head block of a web drawing file: the 96-byte fixed head (magic "KvWeb10", version text,
// format version and revision, entity file version, flags, extra length, hash, largest handle),
// the head's extra bytes, the resource list (fonts, images, external references and the caller's
// text, each a kind prefix and a name) and the extents block.
//
// Reading trusts no length: every count and size is checked against the bytes the source still
// has before anything is allocated or skipped, and a head cut short fails (3290 in the fixed head,
// 360 after it).
class KvFileHead : public KvFileObject {
public:
    enum ZipType { kNone = 0, kLzma = 1, kSnappy = 2 };

    // The output-stream and input-stream records of the LZMA library: a record whose first member
    // is the function (the record, the bytes, their count).
    struct WriteCallback {
        size_t (*Write)(const WriteCallback* self, const void* data, size_t size);
    };
    struct ReadCallback {
        int (*Read)(const ReadCallback* self, void* buffer, size_t* size);
    };

    // The resource list holds at most this many entries (its count is a signed 16-bit number).
    static constexpr size_t kMaxResources = 32767;

    KvFileHead();
    ~KvFileHead() override;

    void SetData(int formatVersion, int formatRevision, ZipType zipType, bool optionFlag,
        const KvStringA& versionString, long hash);
    // Fills the head's own fields into head, whose other bytes the caller prepared.
    void GetHeadData(stuHeadData& head) const;

    // Writes the head block through writeCallback, else stream, else the current stream (only then
    // with the current database's largest handle). 3 for a resource list the count cannot hold,
    // before anything is written; otherwise the first failed write's status, else 0.
    int Write(TbDbExtents* extents, void* writeCallback, void* stream);
    // Reads a head block from readCallback, else stream, else the current stream. 0 with the
    // outputs set (extents: a new box the caller owns, or null); 3290 when the fixed head cannot be
    // read, 3291 when its magic is wrong (360 in callback mode), 360 for anything else malformed.
    int Read(int& formatVersion, int& formatRevision, unsigned long long& maxHandle,
        TbDb::TbDbKvEntityFileVersion& entityVersion, bool& floatReals, bool& points2d, TbDbExtents*& extents,
        void* readCallback, KvStream* stream);
    // Reads a head block from stream for the head's own fields and resource list alone (the other
    // results are dropped); the status of the read above.
    int Read(KvStream* stream);

    std::list<KvStringA>& GetResources() { return m_resources; }
    const std::vector<char>& GetExtraBytes() const { return m_extra; }
    void SetExtraBytes(std::vector<char> bytes) { m_extra = std::move(bytes); }
    ZipType GetZipType() const { return m_zipType; }
    bool GetOptionFlag() const { return m_optionFlag; }
    const KvStringA& GetVersionString() const { return m_versionString; }
    int GetFormatVersion() const { return m_formatVersion; }
    int GetFormatRevision() const { return m_formatRevision; }
    long long GetHash() const { return m_hash; }
    unsigned char GetByte71() const { return m_byte71; }

private:
    int m_formatVersion = 6;
    int m_formatRevision = 2;
    ZipType m_zipType = kNone;
    bool m_optionFlag = false;
    KvStringA m_versionString = "InvalidVersion";
    long long m_hash = 0;
    std::list<KvStringA> m_resources;
    std::vector<char> m_extra;
    unsigned char m_byte71 = 0;
};

// The preview block: a discard flag, a 16-bit length and the image bytes (not interpreted). The
// bytes are borrowed for writing; a read hands out a new malloc buffer.
class KvFilePrvViewImageData : public KvFileObject {
public:
    // The longest preview the block holds; longer lengths read back as no preview.
    static constexpr int kMaxPreview = 0xFFFD;

    KvFilePrvViewImageData();
    ~KvFilePrvViewImageData() override;

    void SetData(void* data, int size);
    // Writes to stream, or the current stream; the write's status.
    int Write1(KvStream* stream = nullptr);
    // Reads a block from stream, or the current stream: data a new buffer (free it) or null. 360
    // when the block is cut short or announces more bytes than the stream has.
    int Read1(void*& data, unsigned short& size, KvStream* stream = nullptr);

private:
    void* m_data = nullptr;
    int m_size = 0;
};

// The end of the inner stream: the entity-info table (16 bytes per object: size, 4 zero bytes,
// file id) and the 48-byte trailer ("KvWeb10End", the record count, the display-data size).
class KvFileEnd : public KvFileObject {
public:
    KvFileEnd();
    ~KvFileEnd() override;

    // Writes the write driver's entity-info records and the trailer; the first failed write's status.
    int Write();
    // Reads the trailer's display-data size into the read driver and returns to the position; 360
    // when the stream holds no trailer.
    int ReadDisplayDataSize();
    // Reads the entity-info table into the read driver and returns to the position; 360 when the
    // trailer or a record cannot be read, or the count announces more records than the stream has.
    int Read();
};
