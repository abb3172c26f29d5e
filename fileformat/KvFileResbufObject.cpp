/*
 * Turns a result-buffer chain into a flat record and back, with the group code alone deciding the
 * form of each value. Writing walks the chain twice, once to count and once to emit code, kind and
 * value through the filer. Reading rebuilds the chain node by node and gives up the whole chain on
 * the first mismatch or failure. Ids take a second step: RelpaceResbufId walks the finished chain
 * and fills the id items from a list in the same order. Writing, checking and id replacement all
 * rely on DXFToType.
 */
#include "fileformat/KvFileResbufObject.h"

#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/resbuf.h"
#include "fileformat/KvFileObject.h"
#include "fileformat/KvStream.h"
#include "geometry/facade/TbGePoint3d.h"

namespace {

constexpr signed char kLeadByte = -23; // 0xE9
// The fewest bytes an item takes: its group code and its kind.
constexpr uint64_t kItemBytes = 3;

bool inRange(int code, int low, int high)
{
    return code >= low && code <= high;
}

bool isIdKind(int kind)
{
    return kind == KvFileResbufObject::kEntityName || kind == KvFileResbufObject::kObjectId;
}

// Reads one item's value of the given kind into node.
Kcad::ErrorStatus readValue(TbDbDwgFiler* filer, int kind, resbuf* node)
{
    switch (kind) {
    case KvFileResbufObject::kEntityName:
    case KvFileResbufObject::kObjectId: {
        // The id stays null until the fix-up; its file id went to the filer's list.
        TbDbObjectId id;
        return filer->readObjectId(id);
    }
    case KvFileResbufObject::kText:
        return filer->readString(&node->value.rstring);
    case KvFileResbufObject::kPoint: {
        TbGePoint3d point;
        const Kcad::ErrorStatus status = filer->readPoint3d(&point);
        node->value.rpoint[0] = point.x;
        node->value.rpoint[1] = point.y;
        node->value.rpoint[2] = point.z;
        return status;
    }
    case KvFileResbufObject::kReal:
        return filer->readReal(&node->value.rreal);
    case KvFileResbufObject::kInt16: {
        short value = 0;
        const Kcad::ErrorStatus status = filer->readInt16(&value);
        node->value.rint = value;
        return status;
    }
    case KvFileResbufObject::kInt32: {
        long value = 0;
        const Kcad::ErrorStatus status = filer->readLong(&value);
        node->value.rlong = value;
        return status;
    }
    case KvFileResbufObject::kBinary: {
        tds_binary chunk;
        const Kcad::ErrorStatus status = filer->readBChunk(&chunk);
        node->value.rbinary.clen = chunk.clen;
        // The node gets the chunk's buffer pointer itself, without a copy of the bytes.
        node->value.rbinary.buf = chunk.buf;
        return status;
    }
    // kNone ends up here: such an item consists of its code and kind alone.
    default:
        return Kcad::eOk;
    }
}

Kcad::ErrorStatus writeValue(TbDbDwgFiler* filer, int kind, const resbuf* node)
{
    switch (kind) {
    case KvFileResbufObject::kEntityName: {
        TbDbObjectId id;
        // An entity name has to be converted to an id first, whereas a kObjectId item holds the id
        // word directly.
        Kv::tbdbGetObjectId(id, reinterpret_cast<const long*>(node->value.rlname));
        return filer->writeObjectId(id);
    }
    case KvFileResbufObject::kObjectId: {
        TbDbObjectId id;
        id.setFromOldId(node->value.rid);
        return filer->writeObjectId(id);
    }
    case KvFileResbufObject::kText:
        return filer->writeString(node->value.rstring);
    case KvFileResbufObject::kPoint:
        return filer->writePoint3d(TbGePoint3d(node->value.rpoint[0], node->value.rpoint[1], node->value.rpoint[2]));
    case KvFileResbufObject::kReal:
        return filer->writeReal(node->value.rreal);
    case KvFileResbufObject::kInt16:
        return filer->writeInt16(node->value.rint);
    case KvFileResbufObject::kInt32:
        return filer->writeLong(static_cast<long>(node->value.rlong));
    case KvFileResbufObject::kBinary: {
        tds_binary chunk;
        chunk.clen = node->value.rbinary.clen;
        chunk.buf = node->value.rbinary.buf;
        return filer->writeBChunk(chunk);
    }
    default:
        return Kcad::eOk;
    }
}

} // namespace

KvFileResbufObject::KvFileResbufObject(resbuf* chain)
    : m_chain(chain)
{
}

KvFileResbufObject::~KvFileResbufObject() = default;

// The ranges are inclusive and do not overlap, so the order of the tests does not matter. Single
// codes sit between ranges: 1004 is binary between the texts 1003 and 1005, and 1071 is kInt32
// right after the kInt16 range ending at 1070. Gaps such as 103 give kNone. Moving a code to
// another kind makes records already written with the old kind fail the check in dwgInFields.
int KvFileResbufObject::DXFToType(int code)
{
    if (code == -2 || code == -1 || inRange(code, 320, 369) || inRange(code, 390, 399) || code == 5006 || code == 5007)
        return kEntityName;
    if (code == -9001 || code == -4 || inRange(code, 0, 9) || inRange(code, 100, 102) || code == 105
        || inRange(code, 110, 112) || inRange(code, 300, 309) || inRange(code, 410, 419) || inRange(code, 999, 1003)
        || inRange(code, 1005, 1009) || code == 5005 || code == 5020)
        return kText;
    if (inRange(code, 10, 17) || inRange(code, 210, 219) || inRange(code, 1010, 1013) || code == 5002 || code == 5008
        || code == 5009)
        return kPoint;
    if (inRange(code, 38, 59) || inRange(code, 140, 149) || inRange(code, 1038, 1059) || code == 5001 || code == 5004)
        return kReal;
    if (inRange(code, 60, 79) || inRange(code, 170, 179) || inRange(code, 270, 299) || inRange(code, 370, 389)
        || inRange(code, 400, 409) || inRange(code, 1060, 1070) || code == 5003)
        return kInt16;
    if (inRange(code, 90, 99) || code == 1071 || code == 5010)
        return kInt32;
    if (inRange(code, -8004, -8000))
        return kObjectId;
    if (inRange(code, 310, 319) || code == 1004)
        return kBinary;
    return kNone;
}

int KvFileResbufObject::dwgOutFields(TbDbDwgFiler* filer) const
{
    // The count precedes the items in the record, so the chain is walked once before anything is
    // written. For a text of code 1 and a real of code 40 the record holds the lead byte, 2, then
    // 1, 11, the text, 40, 13 and the real.
    long count = 0;
    for (const resbuf* node = m_chain; node != nullptr; node = node->next)
        ++count;
    Kcad::ErrorStatus status = filer->writeInt8(kLeadByte);
    if (status == Kcad::eOk)
        status = filer->writeLong(count);
    for (const resbuf* node = m_chain; node != nullptr && status == Kcad::eOk; node = node->next) {
        const int kind = DXFToType(node->restype);
        status = filer->writeInt16(node->restype);
        if (status == Kcad::eOk)
            status = filer->writeUInt8(static_cast<unsigned char>(kind));
        if (status == Kcad::eOk)
            status = writeValue(filer, kind, node);
    }
    return status;
}

int KvFileResbufObject::dwgInFields(TbDbDwgFiler* filer)
{
    // Emptying the holder first also means that m_chain is null when the first node is linked and
    // that the early returns leave no chain.
    FreeMem();
    signed char lead = 0;
    long count = 0;
    Kcad::ErrorStatus status = filer->readInt8(&lead);
    if (status == Kcad::eOk)
        status = filer->readLong(&count);
    if (status != Kcad::eOk)
        return KvStream::kReadFailed;
    if (count <= 0)
        return 0;
    // The limit comes from the shared stream and not from the filer, so m_pStream must be set for
    // any count above 0. With 30 bytes left at most 30 / 3 = 10 items are accepted, which bounds
    // the allocations below.
    const KvStream* stream = KvFileObject::m_pStream;
    if (stream == nullptr || static_cast<uint64_t>(count) > stream->GetBytesLeft() / kItemBytes)
        return KvStream::kReadFailed;

    resbuf* last = nullptr;
    for (long i = 0; i < count; ++i) {
        short code = 0;
        unsigned char kind = 0;
        status = filer->readInt16(&code);
        if (status == Kcad::eOk)
            status = filer->readUInt8(&kind);
        // A value is released by the kind of its group code, so it must have been stored by it.
        if (status != Kcad::eOk || kind != DXFToType(code)) {
            FreeMem();
            return KvStream::kReadFailed;
        }
        // Linked in before its value is read, so that FreeMem also reaches this node when
        // readValue fails.
        resbuf* node = Kv::tbutNewRb(code);
        (last != nullptr ? last->next : m_chain) = node;
        last = node;
        if (readValue(filer, kind, node) != Kcad::eOk) {
            FreeMem();
            return KvStream::kReadFailed;
        }
    }
    return 0;
}

resbuf* KvFileResbufObject::ReleaseChain()
{
    resbuf* chain = m_chain;
    m_chain = nullptr;
    return chain;
}

void KvFileResbufObject::FreeMem()
{
    Kv::tbutRelRb(m_chain);
    // Without this a second FreeMem would release the same nodes again.
    m_chain = nullptr;
}

bool KvFileResbufObject::RelpaceResbufId(resbuf* chain, std::vector<long long>& ids)
{
    // Index of the next unused id. A chain with codes 330, 1 and -8000 needs two: 330 puts ids[0]
    // into rlname, code 1 is passed over, and -8000 puts ids[1] into rid. One id or three would
    // give false, and items filled before that keep their new ids.
    size_t next = 0;
    for (resbuf* node = chain; node != nullptr; node = node->next) {
        const int kind = DXFToType(node->restype);
        if (!isIdKind(kind))
            continue;
        if (next == ids.size())
            return false;
        if (kind == kEntityName)
            node->value.rlname[0] = ids[next];
        else
            node->value.rid = ids[next];
        ++next;
    }
    return next == ids.size();
}
