#pragma once

#include "database/core/TbDbDwgFilerImplement.h"
#include "database/core/TbDbHandle.h"

#include <map>

class TbDbDatabase;

// The in-memory filer through which a custom entity's fields cross a DWG or DXF file as extended
// data (filer type 10, entity file version 11). Ids mean nothing in another database: before
// writing, RelpaceIdToHandle turns every id item into a text naming its kind and its object's
// handle; after reading, RelpaceHandleToId turns those texts back into ids of the database.
//
// Its chain comes from a file, so a read whose item is missing or of another kind fails (360) instead
// of answering a default, and no read goes past the end of the chain.
class KvDrawCustomEntityFiler : public TbDbDwgFilerImplement {
public:
    // The prefixes of the id texts, one per id kind (each 16 characters).
    static const char* const kKorvelHandleRTId;
    static const char* const kKorvelHandleRTHardOwnershipId;
    static const char* const kKorvelHandleRTSoftOwnershipId;
    static const char* const kKorvelHandleRTHardPointerId;
    static const char* const kKorvelHandleRTSoftPointerId;

    KvDrawCustomEntityFiler();
    ~KvDrawCustomEntityFiler() override;

    // Each id item (-8000 to -8004) becomes a 1000 item: its prefix followed by the handle of its
    // object in lower-case hexadecimal, or the prefix alone when the object does not open.
    void RelpaceIdToHandle();
    // Each 1000 item that begins with a prefix becomes the id item of that kind: the id of the
    // handle that follows (replaced by its image in the map when the map holds it; a null map counts
    // as empty) in the database, the null id when no handle follows.
    void RelpaceHandleToId(TbDbDatabase* database, std::map<TbDbHandle, TbDbHandle>* map);

    Kcad::ErrorStatus readInt(int* value) override;
    Kcad::ErrorStatus readObjectId(TbDbObjectId& id) override;
    Kcad::ErrorStatus readVector3d(TbGeVector3d* value) override;
    Kcad::ErrorStatus readVector2d(TbGeVector2d* value) override;
    Kcad::ErrorStatus readPoint3d(TbGePoint3d* value) override;
    Kcad::ErrorStatus read3dPoint3d(TbGePoint3d* value) override;
    Kcad::ErrorStatus readLong(long* value) override;
    Kcad::ErrorStatus readHardOwnershipId(TbDbHardOwnershipId* id) override;
    Kcad::ErrorStatus readSoftOwnershipId(TbDbSoftOwnershipId* id) override;
    Kcad::ErrorStatus readHardPointerId(TbDbHardPointerId* id) override;
    Kcad::ErrorStatus readSoftPointerId(TbDbSoftPointerId* id) override;
    Kcad::ErrorStatus readColor(TbCmColor& colour) override;
    Kcad::ErrorStatus readDouble(double* value) override;
    Kcad::ErrorStatus readFloat(float* value) override;
    Kcad::ErrorStatus readReal(double* value) override;
    Kcad::ErrorStatus readString(char** text) override;
    Kcad::ErrorStatus readString(const char*& text) override;
    Kcad::ErrorStatus readString(KvStringA& text) override;
    Kcad::ErrorStatus readStringVar(KvStringVariable& text) override;
    Kcad::ErrorStatus readScale3d(TbGeScale3d* value) override;
    Kcad::ErrorStatus readPoint2d(TbGePoint2d* value) override;
    Kcad::ErrorStatus readInt32(int* value) override;
    Kcad::ErrorStatus readInt64(long long* value) override;
    Kcad::ErrorStatus readUInt64(unsigned long long* value) override;
    Kcad::ErrorStatus readInt16(short* value) override;
    Kcad::ErrorStatus readUInt32(unsigned int* value) override;
    Kcad::ErrorStatus readUInt16(unsigned short* value) override;
    Kcad::ErrorStatus readUInt8(unsigned char* value) override;
    Kcad::ErrorStatus readInt8(signed char* value) override;
    Kcad::ErrorStatus readBoolean(bool* value) override;
    Kcad::ErrorStatus readBool(bool* value) override;
    Kcad::ErrorStatus readBChunk(tds_binary* chunk) override;
    Kcad::ErrorStatus readXdata(TbDbXDataMap& xData) override;

private:
    // The item the next read takes, or null at the end; the cursor stays.
    resbuf* peek();
    // Runs the base read; 360 when there is no item to read or the read took none.
    template <class Read> Kcad::ErrorStatus strict(Read read);
};
