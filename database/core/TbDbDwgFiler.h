#pragma once

#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"
#include "database/core/TbDbXDataMap.h"
#include "database/core/TbRxObject.h"
#include "foundation/KvStringA.h"

#include <cstdint>

class KvStringVariable;
class TbCmColor;
class TbDbObject;
class TbGePoint2d;
class TbGePoint3d;
class TbGeScale3d;
class TbGeVector2d;
class TbGeVector3d;
struct resbuf;

// A binary chunk: a 32-bit length and a pointer to the bytes.
struct tds_binary {
    uint32_t clen = 0;
    char* buf = nullptr;
};

// The serialiser through which every object writes its fields (dwgOutFields) and reads them back
// (dwgInFields). The filer type tells an object what to write (0 the web drawing file, 1 copy, 2
// undo, 6 deep clone, 10 custom-entity data); the entity file version is the format version the
// objects compare with. Every operation returns a status, 0 for success.
class TbDbDwgFiler : public TbRxObject {
    TB_DECLARE_MEMBERS(TbDbDwgFiler)

public:
    TbDbDwgFiler(TbDb::FilerType type, TbDb::TbDbKvEntityFileVersion version, short entityVersion);
    ~TbDbDwgFiler() override;

    virtual TbDb::FilerType filerType() const;
    virtual TbDb::TbDbKvEntityFileVersion getEntityFileVersion() const;
    virtual short getEntityVersion() const;

    virtual Kcad::ErrorStatus readInt(int* value) = 0;
    virtual Kcad::ErrorStatus writeInt(int value) = 0;
    virtual Kcad::ErrorStatus readObjectId(TbDbObjectId& id) = 0;
    virtual Kcad::ErrorStatus writeObjectId(const TbDbObjectId& id) = 0;
    virtual Kcad::ErrorStatus readVector3d(TbGeVector3d* value) = 0;
    virtual Kcad::ErrorStatus writeVector3d(const TbGeVector3d& value) = 0;
    virtual Kcad::ErrorStatus readVector2d(TbGeVector2d* value) = 0;
    virtual Kcad::ErrorStatus writeVector2d(const TbGeVector2d& value) = 0;
    virtual Kcad::ErrorStatus readPoint3d(TbGePoint3d* value) = 0;
    virtual Kcad::ErrorStatus writePoint3d(const TbGePoint3d& value) = 0;
    virtual Kcad::ErrorStatus read3dPoint3d(TbGePoint3d* value) = 0;
    virtual Kcad::ErrorStatus write3dPoint3d(const TbGePoint3d& value) = 0;
    virtual Kcad::ErrorStatus readLong(long* value) = 0;
    virtual Kcad::ErrorStatus writeLong(long value) = 0;
    virtual Kcad::ErrorStatus readHardOwnershipId(TbDbHardOwnershipId* id) = 0;
    virtual Kcad::ErrorStatus writeHardOwnershipId(const TbDbHardOwnershipId& id) = 0;
    virtual Kcad::ErrorStatus readSoftOwnershipId(TbDbSoftOwnershipId* id) = 0;
    virtual Kcad::ErrorStatus writeSoftOwnershipId(const TbDbSoftOwnershipId& id) = 0;
    virtual Kcad::ErrorStatus readHardPointerId(TbDbHardPointerId* id) = 0;
    virtual Kcad::ErrorStatus writeHardPointerId(const TbDbHardPointerId& id) = 0;
    virtual Kcad::ErrorStatus readSoftPointerId(TbDbSoftPointerId* id) = 0;
    virtual Kcad::ErrorStatus writeSoftPointerId(const TbDbSoftPointerId& id) = 0;
    virtual Kcad::ErrorStatus readColor(TbCmColor& colour) = 0;
    virtual Kcad::ErrorStatus writeColor(const TbCmColor& colour) = 0;
    virtual Kcad::ErrorStatus readDouble(double* value) = 0;
    virtual Kcad::ErrorStatus writeDouble(double value) = 0;
    virtual Kcad::ErrorStatus readFloat(float* value) = 0;
    virtual Kcad::ErrorStatus writeFloat(float value) = 0;
    virtual Kcad::ErrorStatus readReal(double* value) = 0;
    virtual Kcad::ErrorStatus writeReal(double value) = 0;
    // A new copy of the text, allocated with new[]; the caller frees it with Kv::tbutDelString.
    virtual Kcad::ErrorStatus readString(char** text) = 0;
    // The filer's own text, valid while the filer keeps its data.
    virtual Kcad::ErrorStatus readString(const char*& text) = 0;
    virtual Kcad::ErrorStatus writeString(const char* text) = 0;
    virtual Kcad::ErrorStatus readString(KvStringA& text) = 0;
    virtual Kcad::ErrorStatus readStringVar(KvStringVariable& text) = 0;
    virtual Kcad::ErrorStatus writeStringVar(const KvStringVariable& text) = 0;
    virtual Kcad::ErrorStatus writeString(const KvStringA& text) = 0;
    // Reads with readString(KvStringA&).
    virtual Kcad::ErrorStatus readBigString(KvStringA& text);
    // Writes with writeString(const KvStringA&).
    virtual Kcad::ErrorStatus writeBigString(const KvStringA& text);
    virtual Kcad::ErrorStatus readScale3d(TbGeScale3d* value) = 0;
    virtual Kcad::ErrorStatus writeScale3d(const TbGeScale3d& value) = 0;
    virtual Kcad::ErrorStatus readPoint2d(TbGePoint2d* value) = 0;
    virtual Kcad::ErrorStatus writePoint2d(const TbGePoint2d& value) = 0;
    virtual Kcad::ErrorStatus readInt32(int* value) = 0;
    virtual Kcad::ErrorStatus writeInt32(int value) = 0;
    virtual Kcad::ErrorStatus readInt64(long long* value) = 0;
    virtual Kcad::ErrorStatus writeInt64(long long value) = 0;
    virtual Kcad::ErrorStatus readUInt64(unsigned long long* value) = 0;
    virtual Kcad::ErrorStatus writeUInt64(unsigned long long value) = 0;
    virtual Kcad::ErrorStatus readInt16(short* value) = 0;
    virtual Kcad::ErrorStatus writeInt16(short value) = 0;
    virtual Kcad::ErrorStatus readUInt32(unsigned int* value) = 0;
    virtual Kcad::ErrorStatus writeUInt32(unsigned int value) = 0;
    virtual Kcad::ErrorStatus readUInt16(unsigned short* value) = 0;
    virtual Kcad::ErrorStatus writeUInt16(unsigned short value) = 0;
    virtual Kcad::ErrorStatus readUInt8(unsigned char* value) = 0;
    virtual Kcad::ErrorStatus writeUInt8(unsigned char value) = 0;
    virtual Kcad::ErrorStatus readInt8(signed char* value) = 0;
    virtual Kcad::ErrorStatus writeInt8(signed char value) = 0;
    virtual Kcad::ErrorStatus readBoolean(bool* value) = 0;
    virtual Kcad::ErrorStatus writeBoolean(bool value) = 0;
    virtual Kcad::ErrorStatus readBool(bool* value) = 0;
    virtual Kcad::ErrorStatus writeBool(bool value) = 0;
    // A binary chunk; a read hands out a new[] copy of the bytes that the caller frees with
    // delete[] (no buffer for length 0).
    virtual Kcad::ErrorStatus readBChunk(tds_binary* chunk) = 0;
    virtual Kcad::ErrorStatus writeBChunk(const tds_binary& chunk) = 0;
    // Extended data of an object. A write copies what it keeps; a read releases the chains the map
    // held, empties it and fills it with chains the caller then owns.
    virtual Kcad::ErrorStatus writeXdata(const TbDbXDataMap& xData) = 0;
    virtual Kcad::ErrorStatus readXdata(TbDbXDataMap& xData) = 0;

    // The bytes a read can still take from the filer's data, so that a count read from outside data
    // is checked before it sizes an allocation or a loop. Filers over data this process made itself
    // know no such bound and answer the largest value.
    virtual uint64_t GetBytesLeft() const;

    // The object being filed: set around dwgOutFields and dwgInFields, null otherwise.
    TbDbObject* currentObject() const { return m_currentObject; }
    void setCurrentObject(TbDbObject* object) { m_currentObject = object; }

private:
    TbDb::FilerType m_filerKind;
    TbDb::TbDbKvEntityFileVersion m_fileVersion;
    short m_objectVersion;
    TbDbObject* m_currentObject = nullptr;
};
