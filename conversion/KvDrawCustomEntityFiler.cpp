#include "conversion/KvDrawCustomEntityFiler.h"

#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObject.h"
#include "foundation/KvStringA.h"

#include <cctype>
#include <cstring>
#include <string>

const char* const KvDrawCustomEntityFiler::kKorvelHandleRTId = "KorvelHandleRTId";
const char* const KvDrawCustomEntityFiler::kKorvelHandleRTHardOwnershipId = "KorvelHandleHOId";
const char* const KvDrawCustomEntityFiler::kKorvelHandleRTSoftOwnershipId = "KorvelHandleSOId";
const char* const KvDrawCustomEntityFiler::kKorvelHandleRTHardPointerId = "KorvelHandleHPId";
const char* const KvDrawCustomEntityFiler::kKorvelHandleRTSoftPointerId = "KorvelHandleSPId";

namespace {

constexpr size_t kPrefixLength = 16;
constexpr int kFirstIdCode = -8004;
constexpr int kLastIdCode = -8000;

// The prefix of an id item's code (-8000 to -8004).
const char* prefixOf(int code)
{
    switch (code) {
    case -8000:
        return KvDrawCustomEntityFiler::kKorvelHandleRTId;
    case -8001:
        return KvDrawCustomEntityFiler::kKorvelHandleRTHardOwnershipId;
    case -8002:
        return KvDrawCustomEntityFiler::kKorvelHandleRTSoftOwnershipId;
    case -8003:
        return KvDrawCustomEntityFiler::kKorvelHandleRTHardPointerId;
    default:
        return KvDrawCustomEntityFiler::kKorvelHandleRTSoftPointerId;
    }
}

// The id code of a text that begins with a prefix, or 0.
int codeOf(const char* text)
{
    if (text == nullptr || std::strlen(text) < kPrefixLength)
        return 0;
    for (int code = kLastIdCode; code >= kFirstIdCode; --code) {
        if (std::strncmp(text, prefixOf(code), kPrefixLength) == 0)
            return code;
    }
    return 0;
}

// Puts replacement in the place of node in the chain after anchor; node is freed.
void replaceNode(resbuf* previous, resbuf* node, resbuf* replacement)
{
    replacement->next = node->next;
    previous->next = replacement;
    node->next = nullptr;
    Kv::tbutRelRb(node);
}

} // namespace

KvDrawCustomEntityFiler::KvDrawCustomEntityFiler()
    : TbDbDwgFilerImplement(TbDb::kCustomEntityFiler, TbDb::kKvEntityFileVersion11)
{
}

KvDrawCustomEntityFiler::~KvDrawCustomEntityFiler() = default;

void KvDrawCustomEntityFiler::RelpaceIdToHandle()
{
    resbuf anchor {};
    resbuf* chain = ReleaseData();
    anchor.next = chain;
    for (resbuf* previous = &anchor; previous->next != nullptr; previous = previous->next) {
        resbuf* node = previous->next;
        if (node->restype < kFirstIdCode || node->restype > kLastIdCode)
            continue;
        std::string text = prefixOf(node->restype);
        TbDbObjectId id;
        id.setFromOldId(node->value.rlong);
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, id, TbDb::kForRead) == Kcad::eOk && object != nullptr) {
            TbDbHandle handle;
            object->getAcDbHandle(handle);
            char buffer[32] = {};
            handle.getIntoAsciiBuffer(buffer);
            for (char* c = buffer; *c != 0; ++c)
                *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            text += buffer;
            if (object->objectId().isNull())
                delete object;
            else
                object->close();
        }
        resbuf* replacement = Kv::tbutNewRb(1000);
        Kv::tbutNewString(text.c_str(), replacement->value.rstring);
        replaceNode(previous, node, replacement);
    }
    chain = anchor.next;
    SetData(chain);
}

void KvDrawCustomEntityFiler::RelpaceHandleToId(TbDbDatabase* database, std::map<TbDbHandle, TbDbHandle>* map)
{
    resbuf anchor {};
    resbuf* chain = ReleaseData();
    anchor.next = chain;
    for (resbuf* previous = &anchor; previous->next != nullptr; previous = previous->next) {
        resbuf* node = previous->next;
        if (node->restype != 1000)
            continue;
        const int code = codeOf(node->value.rstring);
        if (code == 0)
            continue;
        TbDbObjectId id;
        const char* rest = node->value.rstring + kPrefixLength;
        if (*rest != 0 && database != nullptr) {
            TbDbHandle handle(rest);
            if (map != nullptr) {
                auto found = map->find(handle);
                if (found != map->end())
                    handle = found->second;
            }
            if (database->getAcDbObjectId(id, false, handle, 0) != Kcad::eOk)
                id = TbDbObjectId::kNull;
        }
        resbuf* replacement = Kv::tbutNewRb(code);
        replacement->value.rlong = id.asOldId();
        replaceNode(previous, node, replacement);
    }
    chain = anchor.next;
    SetData(chain);
}

resbuf* KvDrawCustomEntityFiler::peek()
{
    resbuf* next = readResbuf();
    if (next != nullptr)
        seek(-1, 1);
    return next;
}

template <class Read> Kcad::ErrorStatus KvDrawCustomEntityFiler::strict(Read read)
{
    resbuf* before = peek();
    if (before == nullptr)
        return Kcad::eBadStoredData;
    const Kcad::ErrorStatus status = read();
    if (status != Kcad::eOk)
        return status;
    return peek() == before ? Kcad::eBadStoredData : Kcad::eOk;
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readInt(int* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readInt(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readObjectId(TbDbObjectId& id)
{
    return strict([&] { return TbDbDwgFilerImplement::readObjectId(id); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readVector3d(TbGeVector3d* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readVector3d(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readVector2d(TbGeVector2d* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readVector2d(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readPoint3d(TbGePoint3d* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readPoint3d(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::read3dPoint3d(TbGePoint3d* value)
{
    return strict([&] { return TbDbDwgFilerImplement::read3dPoint3d(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readLong(long* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readLong(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readHardOwnershipId(TbDbHardOwnershipId* id)
{
    return strict([&] { return TbDbDwgFilerImplement::readHardOwnershipId(id); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readSoftOwnershipId(TbDbSoftOwnershipId* id)
{
    return strict([&] { return TbDbDwgFilerImplement::readSoftOwnershipId(id); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readHardPointerId(TbDbHardPointerId* id)
{
    return strict([&] { return TbDbDwgFilerImplement::readHardPointerId(id); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readSoftPointerId(TbDbSoftPointerId* id)
{
    return strict([&] { return TbDbDwgFilerImplement::readSoftPointerId(id); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readColor(TbCmColor& colour)
{
    return strict([&] { return TbDbDwgFilerImplement::readColor(colour); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readDouble(double* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readDouble(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readFloat(float* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readFloat(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readReal(double* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readReal(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readString(char** text)
{
    return strict([&] { return TbDbDwgFilerImplement::readString(text); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readString(const char*& text)
{
    return strict([&] { return TbDbDwgFilerImplement::readString(text); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readString(KvStringA& text)
{
    return strict([&] { return TbDbDwgFilerImplement::readString(text); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readStringVar(KvStringVariable& text)
{
    return strict([&] { return TbDbDwgFilerImplement::readStringVar(text); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readScale3d(TbGeScale3d* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readScale3d(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readPoint2d(TbGePoint2d* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readPoint2d(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readInt32(int* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readInt32(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readInt64(long long* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readInt64(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readUInt64(unsigned long long* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readUInt64(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readInt16(short* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readInt16(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readUInt32(unsigned int* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readUInt32(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readUInt16(unsigned short* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readUInt16(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readUInt8(unsigned char* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readUInt8(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readInt8(signed char* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readInt8(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readBoolean(bool* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readBoolean(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readBool(bool* value)
{
    return strict([&] { return TbDbDwgFilerImplement::readBool(value); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readBChunk(tds_binary* chunk)
{
    return strict([&] { return TbDbDwgFilerImplement::readBChunk(chunk); });
}

Kcad::ErrorStatus KvDrawCustomEntityFiler::readXdata(TbDbXDataMap& xData)
{
    return strict([&] { return TbDbDwgFilerImplement::readXdata(xData); });
}
