#include "database/core/TbDbDwgFilerImplement.h"

#include "database/core/KvStringVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbIdMapping.h"
#include "database/core/TbDbObjectPointer.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeScale3d.h"
#include "geometry/facade/TbGeVector2d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cstring>
#include <limits>

TB_DEFINE_MEMBERS(TbDbDwgFilerImplement)

namespace {

constexpr int kShortCode = 1070;
constexpr int kLongCode = 1071;
constexpr int kRealCode = 1040;
constexpr int kPointCode = 1010;
constexpr int kTextCode = 1000;
constexpr int kBinaryCode = 310;
constexpr int kIdCode = -8000;
constexpr int kHardOwnershipCode = -8001;
constexpr int kSoftOwnershipCode = -8002;
constexpr int kHardPointerCode = -8003;
constexpr int kSoftPointerCode = -8004;
constexpr int kTempObjectCode = -8500;
constexpr int kXDataBeginCode = -9000;
constexpr int kXDataAppCode = -9001;
constexpr int kXDataEndCode = -9002;

bool isIdCode(int code)
{
    return code >= kSoftPointerCode && code <= kIdCode;
}

TbDbObjectId idOf(const resbuf* item)
{
    TbDbObjectId id;
    if (item != nullptr)
        id.setFromOldId(item->value.rlong);
    return id;
}

void setPoint(resbuf* item, double x, double y, double z)
{
    item->value.rpoint[0] = x;
    item->value.rpoint[1] = y;
    item->value.rpoint[2] = z;
}

} // namespace

TbDbDwgFilerImplement::TbDbDwgFilerImplement(TbDb::FilerType type, TbDb::TbDbKvEntityFileVersion version)
    : TbDbDwgFiler(type, version, 1)
    , m_anchor {}
    , m_cursor(&m_anchor)
    , m_scanCursor(&m_anchor)
{
    m_anchor.restype = RTSHORT;
}

TbDbDwgFilerImplement::~TbDbDwgFilerImplement()
{
    releaseChain();
}

void TbDbDwgFilerImplement::releaseChain()
{
    Kv::tbutRelRb(m_anchor.next);
    m_anchor.next = nullptr;
    m_cursor = &m_anchor;
    m_scanCursor = &m_anchor;
}

resbuf* TbDbDwgFilerImplement::append(int code)
{
    resbuf* item = Kv::tbutNewRb(code);
    item->next = m_cursor->next;
    m_cursor->next = item;
    m_cursor = item;
    return item;
}

resbuf* TbDbDwgFilerImplement::take(int code)
{
    resbuf* item = m_cursor->next;
    if (item == nullptr || item->restype != code)
        return nullptr;
    m_cursor = item;
    return item;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readInt(int* value)
{
    int result = 0;
    if (const resbuf* item = take(kShortCode))
        result = item->value.rint;
    else if (const resbuf* wide = take(kLongCode))
        result = static_cast<int>(wide->value.rlong);
    if (value != nullptr)
        *value = result;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeInt(int value)
{
    // A 1070 item holds 16 bits; a wider value keeps its full width in a 1071 item.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        append(kLongCode)->value.rlong = value;
    else
        append(kShortCode)->value.rint = static_cast<int16_t>(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readObjectId(TbDbObjectId& id)
{
    return readIdItem(kIdCode, &id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeObjectId(const TbDbObjectId& id)
{
    return writeIdItem(kIdCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readIdItem(int code, TbDbObjectId* id)
{
    const resbuf* item = take(code);
    if (id != nullptr)
        *id = idOf(item);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeIdItem(int code, const TbDbObjectId& id)
{
    append(code)->value.rlong = id.asOldId();
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readTriple(double* x, double* y, double* z)
{
    const resbuf* item = take(kPointCode);
    *x = item != nullptr ? item->value.rpoint[0] : 0.0;
    *y = item != nullptr ? item->value.rpoint[1] : 0.0;
    if (z != nullptr)
        *z = item != nullptr ? item->value.rpoint[2] : 0.0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readVector3d(TbGeVector3d* value)
{
    if (value == nullptr) {
        double ignored[3];
        return readTriple(&ignored[0], &ignored[1], &ignored[2]);
    }
    return readTriple(&value->x, &value->y, &value->z);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeVector3d(const TbGeVector3d& value)
{
    setPoint(append(kPointCode), value.x, value.y, value.z);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readVector2d(TbGeVector2d* value)
{
    if (value == nullptr) {
        double ignored[2];
        return readTriple(&ignored[0], &ignored[1], nullptr);
    }
    return readTriple(&value->x, &value->y, nullptr);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeVector2d(const TbGeVector2d& value)
{
    setPoint(append(kPointCode), value.x, value.y, 0.0);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readPoint3d(TbGePoint3d* value)
{
    if (value == nullptr) {
        double ignored[3];
        return readTriple(&ignored[0], &ignored[1], &ignored[2]);
    }
    return readTriple(&value->x, &value->y, &value->z);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writePoint3d(const TbGePoint3d& value)
{
    setPoint(append(kPointCode), value.x, value.y, value.z);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::read3dPoint3d(TbGePoint3d* value)
{
    return readPoint3d(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::write3dPoint3d(const TbGePoint3d& value)
{
    return writePoint3d(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readLong(long* value)
{
    const resbuf* item = take(kLongCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<long>(item->value.rlong) : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeLong(long value)
{
    append(kLongCode)->value.rlong = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readHardOwnershipId(TbDbHardOwnershipId* id)
{
    return readIdItem(kHardOwnershipCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeHardOwnershipId(const TbDbHardOwnershipId& id)
{
    return writeIdItem(kHardOwnershipCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readSoftOwnershipId(TbDbSoftOwnershipId* id)
{
    return readIdItem(kSoftOwnershipCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeSoftOwnershipId(const TbDbSoftOwnershipId& id)
{
    return writeIdItem(kSoftOwnershipCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readHardPointerId(TbDbHardPointerId* id)
{
    return readIdItem(kHardPointerCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeHardPointerId(const TbDbHardPointerId& id)
{
    return writeIdItem(kHardPointerCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readSoftPointerId(TbDbSoftPointerId* id)
{
    return readIdItem(kSoftPointerCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeSoftPointerId(const TbDbSoftPointerId& id)
{
    return writeIdItem(kSoftPointerCode, id);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readColor(TbCmColor& colour)
{
    if (const resbuf* item = take(kLongCode)) {
        const uint64_t word = static_cast<uint64_t>(item->value.rlong);
        colour.value = static_cast<uint32_t>(word);
        colour.alpha = static_cast<uint8_t>(word >> 32);
        colour.trueColor = ((word >> 40) & 1) != 0;
    } else {
        colour.setColorIndex(7);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeColor(const TbCmColor& colour)
{
    // The alpha and the true-colour flag ride above the colour word, so copies and undo keep them.
    const uint64_t word = static_cast<uint64_t>(colour.value) | (static_cast<uint64_t>(colour.alpha) << 32)
        | (static_cast<uint64_t>(colour.trueColor ? 1 : 0) << 40);
    append(kLongCode)->value.rlong = static_cast<int64_t>(word);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readDouble(double* value)
{
    const resbuf* item = take(kRealCode);
    if (value != nullptr)
        *value = item != nullptr ? item->value.rreal : 0.0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeDouble(double value)
{
    append(kRealCode)->value.rreal = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readFloat(float* value)
{
    const resbuf* item = take(kRealCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<float>(item->value.rreal) : 0.0f;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeFloat(float value)
{
    append(kRealCode)->value.rreal = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readReal(double* value)
{
    return TbDbDwgFilerImplement::readDouble(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeReal(double value)
{
    return TbDbDwgFilerImplement::writeDouble(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readString(char** text)
{
    const resbuf* item = take(kTextCode);
    if (text != nullptr) {
        const char* source = item != nullptr && item->value.rstring != nullptr ? item->value.rstring : "";
        Kv::tbutNewString(source, *text);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readString(const char*& text)
{
    if (const resbuf* item = take(kTextCode))
        text = item->value.rstring != nullptr ? item->value.rstring : "";
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeString(const char* text)
{
    resbuf* item = append(kTextCode);
    Kv::tbutNewString(text != nullptr ? text : "", item->value.rstring);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readString(KvStringA& text)
{
    const char* read = nullptr;
    readString(read);
    text = read != nullptr ? read : "";
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readStringVar(KvStringVariable& text)
{
    const char* read = nullptr;
    readString(read);
    text.SetString(read);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeStringVar(const KvStringVariable& text)
{
    return writeString(text.IsEmpty() ? "" : text.Buffer());
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeString(const KvStringA& text)
{
    return writeString(text.c_str());
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readScale3d(TbGeScale3d* value)
{
    if (value == nullptr) {
        double ignored[3];
        return readTriple(&ignored[0], &ignored[1], &ignored[2]);
    }
    return readTriple(&value->sx, &value->sy, &value->sz);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeScale3d(const TbGeScale3d& value)
{
    setPoint(append(kPointCode), value.sx, value.sy, value.sz);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readPoint2d(TbGePoint2d* value)
{
    if (value == nullptr) {
        double ignored[2];
        return readTriple(&ignored[0], &ignored[1], nullptr);
    }
    return readTriple(&value->x, &value->y, nullptr);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writePoint2d(const TbGePoint2d& value)
{
    setPoint(append(kPointCode), value.x, value.y, 0.0);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readInt32(int* value)
{
    long wide = 0;
    readLong(&wide);
    if (value != nullptr)
        *value = static_cast<int>(wide);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeInt32(int value)
{
    return writeLong(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readInt64(long long* value)
{
    const resbuf* item = take(kIdCode);
    if (value != nullptr)
        *value = item != nullptr ? item->value.rlong : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeInt64(long long value)
{
    append(kIdCode)->value.rlong = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readUInt64(unsigned long long* value)
{
    const resbuf* item = take(kIdCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<unsigned long long>(item->value.rlong) : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeUInt64(unsigned long long value)
{
    append(kIdCode)->value.rlong = static_cast<int64_t>(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readInt16(short* value)
{
    const resbuf* item = take(kShortCode);
    if (value != nullptr)
        *value = item != nullptr ? item->value.rint : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeInt16(short value)
{
    append(kShortCode)->value.rint = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readUInt32(unsigned int* value)
{
    const resbuf* item = take(kLongCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<unsigned int>(item->value.rlong) : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeUInt32(unsigned int value)
{
    append(kLongCode)->value.rlong = static_cast<int64_t>(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readUInt16(unsigned short* value)
{
    const resbuf* item = take(kShortCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<unsigned short>(item->value.rint) : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeUInt16(unsigned short value)
{
    append(kShortCode)->value.rint = static_cast<int16_t>(value);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readUInt8(unsigned char* value)
{
    const resbuf* item = take(kShortCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<unsigned char>(item->value.rint) : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeUInt8(unsigned char value)
{
    append(kShortCode)->value.rint = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readInt8(signed char* value)
{
    const resbuf* item = take(kShortCode);
    if (value != nullptr)
        *value = item != nullptr ? static_cast<signed char>(item->value.rint) : 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeInt8(signed char value)
{
    append(kShortCode)->value.rint = value;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readBoolean(bool* value)
{
    int read = 0;
    readInt(&read);
    if (value != nullptr)
        *value = read != 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeBoolean(bool value)
{
    return writeInt(value ? 1 : 0);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readBool(bool* value)
{
    return TbDbDwgFilerImplement::readBoolean(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeBool(bool value)
{
    return TbDbDwgFilerImplement::writeBoolean(value);
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readBChunk(tds_binary* chunk)
{
    const resbuf* item = take(kBinaryCode);
    if (chunk == nullptr)
        return Kcad::eOk;
    chunk->clen = 0;
    chunk->buf = nullptr;
    if (item != nullptr && item->value.rbinary.buf != nullptr && item->value.rbinary.clen > 0) {
        chunk->buf = new char[item->value.rbinary.clen];
        std::memcpy(chunk->buf, item->value.rbinary.buf, item->value.rbinary.clen);
        chunk->clen = item->value.rbinary.clen;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeBChunk(const tds_binary& chunk)
{
    resbuf* item = append(kBinaryCode);
    // A chunk without bytes is written as an empty one.
    if (chunk.buf != nullptr && chunk.clen > 0) {
        item->value.rbinary.buf = new char[chunk.clen];
        std::memcpy(item->value.rbinary.buf, chunk.buf, chunk.clen);
        item->value.rbinary.clen = chunk.clen;
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeXdata(const TbDbXDataMap& xData)
{
    append(kXDataBeginCode)->value.rint = 0;
    for (const auto& [name, chain] : xData) {
        Kv::tbutNewString(name.c_str(), append(kXDataAppCode)->value.rstring);
        if (resbuf* copy = Kv::DuplicateResBuf(chain)) {
            resbuf* last = Kv::GetLastResBuf(copy);
            last->next = m_cursor->next;
            m_cursor->next = copy;
            m_cursor = last;
        }
    }
    append(kXDataEndCode)->value.rint = 0;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readXdata(TbDbXDataMap& xData)
{
    for (auto& entry : xData)
        Kv::tbutRelRb(entry.second);
    xData.clear();
    if (take(kXDataBeginCode) == nullptr)
        return Kcad::eOk;
    while (const resbuf* app = take(kXDataAppCode)) {
        const KvStringA name(app->value.rstring != nullptr ? app->value.rstring : "");
        resbuf* head = nullptr;
        resbuf* tail = nullptr;
        for (resbuf* item = m_cursor->next;
             item != nullptr && item->restype != kXDataAppCode && item->restype != kXDataEndCode; item = item->next) {
            m_cursor = item;
            resbuf* copy = Kv::DuplicateResBufNode(item);
            if (copy == nullptr)
                continue;
            if (tail != nullptr)
                tail->next = copy;
            else
                head = copy;
            tail = copy;
        }
        if (head == nullptr)
            continue;
        if (!xData.emplace(name, head).second)
            Kv::tbutRelRb(head);
    }
    take(kXDataEndCode);
    return Kcad::eOk;
}

int TbDbDwgFilerImplement::filerStatus() const
{
    return 0;
}

void TbDbDwgFilerImplement::SetData(resbuf*& chain)
{
    if (chain == m_anchor.next) {
        m_cursor = &m_anchor;
        m_scanCursor = &m_anchor;
    } else {
        releaseChain();
        m_anchor.next = chain;
    }
    chain = nullptr;
}

resbuf* TbDbDwgFilerImplement::ReleaseData()
{
    resbuf* chain = m_anchor.next;
    m_anchor.next = nullptr;
    m_cursor = &m_anchor;
    m_scanCursor = &m_anchor;
    return chain;
}

resbuf* TbDbDwgFilerImplement::readResbuf()
{
    resbuf* item = m_cursor->next;
    if (item != nullptr)
        m_cursor = item;
    return item;
}

resbuf* TbDbDwgFilerImplement::readResbuf(int code)
{
    return take(code);
}

void TbDbDwgFilerImplement::writeResbuf(resbuf* node)
{
    if (node == nullptr)
        return;
    node->next = m_cursor->next;
    m_cursor->next = node;
    m_cursor = node;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::writeTempObject(TbRxObject* object)
{
    append(kTempObjectCode)->value.robject = object;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDwgFilerImplement::readTempObject(TbRxObject*& object)
{
    const resbuf* item = take(kTempObjectCode);
    object = item != nullptr ? item->value.robject : nullptr;
    return Kcad::eOk;
}

long TbDbDwgFilerImplement::tell() const
{
    long count = 0;
    for (const resbuf* item = m_anchor.next; item != nullptr; item = item->next)
        ++count;
    return count;
}

int TbDbDwgFilerImplement::seek(long offset, int origin)
{
    const long count = tell();
    long target = 0;
    if (origin == 0) {
        target = offset;
    } else if (origin == 1 || origin == 2) {
        long base = count;
        if (origin == 1) {
            base = 0;
            for (const resbuf* item = &m_anchor; item != m_cursor; item = item->next)
                ++base;
        }
        // Offsets from outside may be extreme: clamp without overflowing.
        if (offset > 0 && base > std::numeric_limits<long>::max() - offset)
            target = count;
        else if (offset < 0 && base < std::numeric_limits<long>::min() - offset)
            target = 0;
        else
            target = base + offset;
    }
    if (target > count)
        target = count;
    if (target < 0)
        target = 0;
    m_cursor = &m_anchor;
    for (long step = 0; step < target; ++step)
        m_cursor = m_cursor->next;
    return 0;
}

bool TbDbDwgFilerImplement::getNextOwnedObject(TbDbObjectId& id)
{
    while (m_scanCursor->next != nullptr) {
        m_scanCursor = m_scanCursor->next;
        if (m_scanCursor->restype == kHardOwnershipCode || m_scanCursor->restype == kSoftOwnershipCode) {
            id = idOf(m_scanCursor);
            return true;
        }
    }
    return false;
}

bool TbDbDwgFilerImplement::getNextDeepCloneObject(TbDbObjectId& id)
{
    while (m_scanCursor->next != nullptr) {
        m_scanCursor = m_scanCursor->next;
        if (isIdCode(m_scanCursor->restype)) {
            id = idOf(m_scanCursor);
            return true;
        }
    }
    return false;
}

bool TbDbDwgFilerImplement::replaceId(const TbArray<TbDbObjectId>& ids)
{
    const int count = ids.logicalLength();
    if (count == 0)
        return false;
    int index = 0;
    for (resbuf* item = m_anchor.next; item != nullptr; item = item->next) {
        if (!isIdCode(item->restype))
            continue;
        if (index >= count)
            return false;
        item->value.rlong = ids[index].asOldId();
        ++index;
    }
    return index == count;
}

bool TbDbDwgFilerImplement::replaceId(const TbDbIdMapping& mapping)
{
    TbDbDatabase* source = nullptr;
    TbDbDatabase* destination = nullptr;
    mapping.origDb(source);
    mapping.destDb(destination);
    bool changed = false;
    for (resbuf* item = m_anchor.next; item != nullptr; item = item->next) {
        if (!isIdCode(item->restype))
            continue;
        const TbDbObjectId id = idOf(item);
        TbDbIdPair pair(id, TbDbObjectId::kNull, false, false, true);
        if (mapping.compute(pair)) {
            item->value.rlong = pair.value.asOldId();
            changed = true;
            continue;
        }
        if (source == destination || id.isNull())
            continue;
        // A reference into the source drawing that was not cloned must not survive in the copy.
        TbDbObjectPointer<TbDbObject> object(id, TbDb::kForRead);
        if (object.object() != nullptr && object->database() == source) {
            item->value.rlong = 0;
            changed = true;
        }
    }
    return changed;
}
