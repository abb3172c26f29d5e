#pragma once

#include "database/core/TbDbDwgFiler.h"

#include <string>
#include <vector>

class KvFileObject;
class KvFileRead;
class KvFileWrite;
class KvStream;
class TbDbDatabase;

// The filer of the web drawing file: every typed write puts the value's bytes straight onto the
// current stream, every typed read takes them off again, with no tags, names or padding. An
// object's stored body is therefore exactly the sequence of calls its dwgOutFields makes.
//
// Values are little-endian. Reals take 4 bytes (a float) or 8 (a double) as the stream says, and
// points are stored with or without z as the stream says; doubles, floats, 2D values and the
// 3D-only forms ignore both switches. A string is a signed 16-bit count and that many bytes (at
// most 32767; no zero byte is stored); a binary chunk a 32-bit length and its bytes; an id its
// file id in 8 bytes.
//
// Ids: a write stores the id's number in the current save (see KvFileWrite). A read never turns a
// number from the file into an id: the output id is null, and the file id is appended to the
// file-id list for the record reader to resolve once every object is read.
//
// Reads: a read that the stream cannot serve answers 360 with a zero (or the form's own) output.
// The filer remembers its first failed read; every later read answers 360 without touching the
// stream, so a damaged record fails as a whole (the record reader checks IsReadFailed).
class KvFileFiler : public TbDbDwgFiler {
public:
    // Takes the stream, the drivers and the database from the current write or read state
    // (KvFileObject), so it must be made after KvFileObject::InitWriteStatus or InitReadStatus.
    // fileIds receives the file id of every id read (it may be null for a filer that only writes);
    // keepFileIds is accepted and changes nothing: ids read stay null.
    KvFileFiler(KvFileObject* owner, short entityVersion, std::vector<long long>* fileIds, bool keepFileIds);
    ~KvFileFiler() override;

    Kcad::ErrorStatus readInt(int* value) override;
    Kcad::ErrorStatus writeInt(int value) override;
    Kcad::ErrorStatus readObjectId(TbDbObjectId& id) override;
    Kcad::ErrorStatus writeObjectId(const TbDbObjectId& id) override;
    Kcad::ErrorStatus readVector3d(TbGeVector3d* value) override;
    Kcad::ErrorStatus writeVector3d(const TbGeVector3d& value) override;
    Kcad::ErrorStatus readVector2d(TbGeVector2d* value) override;
    Kcad::ErrorStatus writeVector2d(const TbGeVector2d& value) override;
    Kcad::ErrorStatus readPoint3d(TbGePoint3d* value) override;
    Kcad::ErrorStatus writePoint3d(const TbGePoint3d& value) override;
    Kcad::ErrorStatus read3dPoint3d(TbGePoint3d* value) override;
    Kcad::ErrorStatus write3dPoint3d(const TbGePoint3d& value) override;
    // 4 bytes: the low 32 bits; the read sign-extends them.
    Kcad::ErrorStatus readLong(long* value) override;
    Kcad::ErrorStatus writeLong(long value) override;
    Kcad::ErrorStatus readHardOwnershipId(TbDbHardOwnershipId* id) override;
    Kcad::ErrorStatus writeHardOwnershipId(const TbDbHardOwnershipId& id) override;
    Kcad::ErrorStatus readSoftOwnershipId(TbDbSoftOwnershipId* id) override;
    Kcad::ErrorStatus writeSoftOwnershipId(const TbDbSoftOwnershipId& id) override;
    Kcad::ErrorStatus readHardPointerId(TbDbHardPointerId* id) override;
    Kcad::ErrorStatus writeHardPointerId(const TbDbHardPointerId& id) override;
    Kcad::ErrorStatus readSoftPointerId(TbDbSoftPointerId* id) override;
    Kcad::ErrorStatus writeSoftPointerId(const TbDbSoftPointerId& id) override;
    // The colour's 32-bit word; its alpha is not stored. A failed read leaves the colour as it was.
    Kcad::ErrorStatus readColor(TbCmColor& colour) override;
    Kcad::ErrorStatus writeColor(const TbCmColor& colour) override;
    Kcad::ErrorStatus readDouble(double* value) override;
    Kcad::ErrorStatus writeDouble(double value) override;
    Kcad::ErrorStatus readFloat(float* value) override;
    Kcad::ErrorStatus writeFloat(float value) override;
    Kcad::ErrorStatus readReal(double* value) override;
    Kcad::ErrorStatus writeReal(double value) override;
    // A new[] copy (free it with Kv::tbutDelString); null and 360 when the bytes cannot be read.
    Kcad::ErrorStatus readString(char** text) override;
    // Points into the stream's shared text buffer, valid until the next such read (see
    // KvStream::Read(const char*&)); "" and 360 when the bytes cannot be read.
    Kcad::ErrorStatus readString(const char*& text) override;
    // Null and "" write the count 0 alone; a text over 32767 bytes writes nothing and answers 3.
    Kcad::ErrorStatus writeString(const char* text) override;
    // Keeps its value and answers 360 when the bytes cannot be read.
    Kcad::ErrorStatus readString(KvStringA& text) override;
    // No text for an empty string; left as it was, with 360, when the bytes cannot be read.
    Kcad::ErrorStatus readStringVar(KvStringVariable& text) override;
    Kcad::ErrorStatus writeStringVar(const KvStringVariable& text) override;
    Kcad::ErrorStatus writeString(const KvStringA& text) override;
    Kcad::ErrorStatus readScale3d(TbGeScale3d* value) override;
    Kcad::ErrorStatus writeScale3d(const TbGeScale3d& value) override;
    Kcad::ErrorStatus readPoint2d(TbGePoint2d* value) override;
    Kcad::ErrorStatus writePoint2d(const TbGePoint2d& value) override;
    Kcad::ErrorStatus readInt32(int* value) override;
    Kcad::ErrorStatus writeInt32(int value) override;
    Kcad::ErrorStatus readInt64(long long* value) override;
    Kcad::ErrorStatus writeInt64(long long value) override;
    Kcad::ErrorStatus readUInt64(unsigned long long* value) override;
    Kcad::ErrorStatus writeUInt64(unsigned long long value) override;
    Kcad::ErrorStatus readInt16(short* value) override;
    Kcad::ErrorStatus writeInt16(short value) override;
    Kcad::ErrorStatus readUInt32(unsigned int* value) override;
    Kcad::ErrorStatus writeUInt32(unsigned int value) override;
    Kcad::ErrorStatus readUInt16(unsigned short* value) override;
    Kcad::ErrorStatus writeUInt16(unsigned short value) override;
    Kcad::ErrorStatus readUInt8(unsigned char* value) override;
    Kcad::ErrorStatus writeUInt8(unsigned char value) override;
    Kcad::ErrorStatus readInt8(signed char* value) override;
    Kcad::ErrorStatus writeInt8(signed char value) override;
    Kcad::ErrorStatus readBoolean(bool* value) override;
    Kcad::ErrorStatus writeBoolean(bool value) override;
    Kcad::ErrorStatus readBool(bool* value) override;
    Kcad::ErrorStatus writeBool(bool value) override;
    // A new[] buffer of the stored length (none for 0); length 0 and 360 when the length cannot be
    // read or the stream has fewer bytes left. A chunk without a buffer is written as length 0.
    Kcad::ErrorStatus readBChunk(tds_binary* chunk) override;
    Kcad::ErrorStatus writeBChunk(const tds_binary& chunk) override;
    // Extended data travels in the object record, not through the filer: nothing, 0.
    Kcad::ErrorStatus writeXdata(const TbDbXDataMap& xData) override;
    Kcad::ErrorStatus readXdata(TbDbXDataMap& xData) override;

    // What the stream can still deliver; 0 without a stream.
    uint64_t GetBytesLeft() const override;

    // Three or two reals.
    Kcad::ErrorStatus Write(const double& x, const double& y, const double& z);
    Kcad::ErrorStatus Write(const double& x, const double& y);
    Kcad::ErrorStatus Read(double& x, double& y, double& z);
    Kcad::ErrorStatus Read(double& x, double& y);

    // True once an id read from the stream was not 0.
    bool IsIdSeen() const { return m_idSeen; }
    // True once a read came up short (see the class comment).
    bool IsReadFailed() const { return m_readFailed; }
    KvFileObject* GetOwner() const { return m_owner; }

private:
    Kcad::ErrorStatus writeBytes(const void* data, unsigned count);
    Kcad::ErrorStatus readBytes(void* data, unsigned count);
    template <class T> Kcad::ErrorStatus writeValue(T value);
    // The value read, or T() on failure.
    template <class T> Kcad::ErrorStatus readValue(T* value);
    Kcad::ErrorStatus readRealTo(double& value);
    Kcad::ErrorStatus writeText(const char* bytes, size_t length);
    Kcad::ErrorStatus readText(std::string& text);
    Kcad::ErrorStatus writeId(const TbDbObjectId& id);
    Kcad::ErrorStatus readId(TbDbObjectId* id);

    KvFileObject* m_owner;
    KvStream* m_pStream;
    KvFileWrite* m_pWrite;
    TbDbDatabase* m_pDatabase;
    KvFileRead* m_pRead;
    std::vector<long long>* m_fileIds;
    bool m_idSeen = false;
    bool m_floatReals;
    bool m_points2d;
    bool m_keepFileIds;
    bool m_readFailed = false;
};
