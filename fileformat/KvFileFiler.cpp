/*
 * Turns typed reads and writes into raw bytes on the current stream. Typed writes end in
 * writeBytes, writeValue or the stream's id writer; typed reads end in readBytes, the stream's id
 * reader or its ReadStringBytes. The three read routes share m_readFailed: the first failure sets
 * it, and from then on none of them goes to the stream. Writes keep no such flag, so those made of
 * several parts stop at the first bad status themselves. Nothing in the bytes tells one type from
 * another, so reads must come in the same order and with the same widths as the writes did.
 */
#include "fileformat/KvFileFiler.h"

#include "database/core/KvStringVariable.h"
#include "database/core/TbCmColor.h"
#include "fileformat/KvFileObject.h"
#include "fileformat/KvFileWrite.h"
#include "fileformat/KvStream.h"
#include "foundation/KvFloat.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeScale3d.h"
#include "geometry/facade/TbGeVector2d.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cstring>

// The pointers are copied and the two format switches asked for once, here, so a filer does not
// notice a stream set or switched later. The switches read the member m_pStream, which works
// because the class declares it before them; moving it below them in the header would have it read
// before it is set.
KvFileFiler::KvFileFiler(KvFileObject* owner, short entityVersion, std::vector<long long>* fileIds, bool keepFileIds)
    : TbDbDwgFiler(TbDb::kWebFileFiler, KvFileObject::m_entityVersion, entityVersion)
    , m_owner(owner)
    , m_pStream(KvFileObject::m_pStream)
    , m_pWrite(KvFileObject::m_pWrite)
    , m_pDatabase(KvFileObject::m_pDatabase)
    , m_pRead(KvFileObject::m_pRead)
    , m_fileIds(fileIds)
    , m_floatReals(m_pStream != nullptr && m_pStream->IsFloatReals())
    , m_points2d(m_pStream != nullptr && m_pStream->IsPoints2d())
    , m_keepFileIds(keepFileIds)
{
}

KvFileFiler::~KvFileFiler() = default;

uint64_t KvFileFiler::GetBytesLeft() const
{
    return m_pStream != nullptr ? m_pStream->GetBytesLeft() : 0;
}

Kcad::ErrorStatus KvFileFiler::writeBytes(const void* data, unsigned count)
{
    if (m_pStream == nullptr)
        return static_cast<Kcad::ErrorStatus>(KvStream::kWriteFailed);
    // Null data is the stream's to refuse.
    return static_cast<Kcad::ErrorStatus>(
        data != nullptr ? m_pStream->Put(data, count) : m_pStream->Write(data, count));
}

// The stored width is exactly sizeof(T), taken from the value's memory. That is why callers name a
// fixed-width type such as int32_t: letting T follow the argument would tie the file format to the
// parameter's type.
template <class T> Kcad::ErrorStatus KvFileFiler::writeValue(T value)
{
    if (m_pStream == nullptr)
        return static_cast<Kcad::ErrorStatus>(KvStream::kWriteFailed);
    return static_cast<Kcad::ErrorStatus>(m_pStream->Put(&value, sizeof(value)));
}

Kcad::ErrorStatus KvFileFiler::readBytes(void* data, unsigned count)
{
    // The order of the tests matters: once m_readFailed is set, the stream is not asked again. A
    // one-byte read after a failed eight-byte one therefore cannot pick up bytes that belonged to
    // the longer value.
    if (m_readFailed || m_pStream == nullptr || m_pStream->Read(data, count) != 0) {
        m_readFailed = true;
        return static_cast<Kcad::ErrorStatus>(KvStream::kReadFailed);
    }
    return Kcad::eOk;
}

// Reads into a local first, so a null value still consumes sizeof(T) bytes and keeps later reads
// aligned. After a failure the local may be partly filled, hence the fresh T {} for the caller.
template <class T> Kcad::ErrorStatus KvFileFiler::readValue(T* value)
{
    T read {};
    const Kcad::ErrorStatus status = readBytes(&read, sizeof(read));
    if (value != nullptr)
        *value = status == Kcad::eOk ? read : T {};
    return status;
}

Kcad::ErrorStatus KvFileFiler::readRealTo(double& value)
{
    // The file's float is widened to the caller's double. The output is assigned on failure too,
    // and is then 0, which the coordinate readers rely on.
    if (m_floatReals) {
        float read = 0;
        const Kcad::ErrorStatus status = readValue(&read);
        value = read;
        return status;
    }
    return readValue(&value);
}

// ---- Integers, booleans and reals -------------------------------------------------------------

Kcad::ErrorStatus KvFileFiler::readInt(int* value)
{
    return readValue<int32_t>(value);
}

Kcad::ErrorStatus KvFileFiler::writeInt(int value)
{
    return writeValue<int32_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readInt32(int* value)
{
    return readValue<int32_t>(value);
}

Kcad::ErrorStatus KvFileFiler::writeInt32(int value)
{
    return writeValue<int32_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readLong(long* value)
{
    // Goes through int32_t so that the sign survives where long has 64 bits: the stored word
    // 0xFFFFFFFF comes back as -1, not as 4294967295.
    int32_t low = 0;
    const Kcad::ErrorStatus status = readValue(&low);
    if (value != nullptr)
        *value = low;
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeLong(long value)
{
    // Unsigned conversion keeps the value modulo 2^32. For a 64-bit long, 5000000000 is stored as
    // 705032704 and reads back as that; values within the signed 32-bit range come back unchanged.
    return writeValue(static_cast<uint32_t>(static_cast<unsigned long>(value)));
}

Kcad::ErrorStatus KvFileFiler::readInt64(long long* value)
{
    // Here T follows the pointer, so the parameter's type sets how many bytes are taken. It has to
    // stay as wide as the type named in the matching write.
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeInt64(long long value)
{
    return writeValue<int64_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readUInt64(unsigned long long* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeUInt64(unsigned long long value)
{
    return writeValue<uint64_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readInt16(short* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeInt16(short value)
{
    return writeValue<int16_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readUInt32(unsigned int* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeUInt32(unsigned int value)
{
    return writeValue<uint32_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readUInt16(unsigned short* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeUInt16(unsigned short value)
{
    return writeValue<uint16_t>(value);
}

Kcad::ErrorStatus KvFileFiler::readUInt8(unsigned char* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeUInt8(unsigned char value)
{
    return writeValue(value);
}

Kcad::ErrorStatus KvFileFiler::readInt8(signed char* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeInt8(signed char value)
{
    return writeValue(value);
}

Kcad::ErrorStatus KvFileFiler::readBoolean(bool* value)
{
    // Read as a byte and compared, not copied into the bool, because a bool may not hold a bit
    // pattern such as 2. A non-zero byte gives true; a failed read gives false.
    uint8_t byte = 0;
    const Kcad::ErrorStatus status = readValue(&byte);
    if (value != nullptr)
        *value = byte != 0;
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeBoolean(bool value)
{
    return writeValue<uint8_t>(value ? 1 : 0);
}

Kcad::ErrorStatus KvFileFiler::readBool(bool* value)
{
    return readBoolean(value);
}

Kcad::ErrorStatus KvFileFiler::writeBool(bool value)
{
    return writeBoolean(value);
}

Kcad::ErrorStatus KvFileFiler::readDouble(double* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeDouble(double value)
{
    return writeValue(value);
}

Kcad::ErrorStatus KvFileFiler::readFloat(float* value)
{
    return readValue(value);
}

Kcad::ErrorStatus KvFileFiler::writeFloat(float value)
{
    return writeValue(value);
}

Kcad::ErrorStatus KvFileFiler::readReal(double* value)
{
    double read = 0;
    const Kcad::ErrorStatus status = readRealTo(read);
    if (value != nullptr)
        *value = read;
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeReal(double value)
{
    // Must choose the same width as readRealTo. Both go by m_floatReals, which is fixed at
    // construction, so one filer cannot mix 4-byte and 8-byte reals.
    return m_floatReals ? writeValue(KvNarrowToFloat(value)) : writeValue(value);
}

Kcad::ErrorStatus KvFileFiler::Write(const double& x, const double& y, const double& z)
{
    // Stops at the first failure, so z is not put after a missing x or y. A full triple takes 12
    // bytes with float reals and 24 with doubles.
    Kcad::ErrorStatus status = Write(x, y);
    return status != Kcad::eOk ? status : writeReal(z);
}

Kcad::ErrorStatus KvFileFiler::Write(const double& x, const double& y)
{
    Kcad::ErrorStatus status = writeReal(x);
    return status != Kcad::eOk ? status : writeReal(y);
}

Kcad::ErrorStatus KvFileFiler::Read(double& x, double& y, double& z)
{
    // Both reads run before either status is looked at, so that z is assigned even when x or y
    // failed. Folding them into one short-circuit expression would leave z as the caller had it.
    // If z alone fails, x and y keep their values, z is 0 and the failure is returned.
    const Kcad::ErrorStatus status = Read(x, y);
    const Kcad::ErrorStatus last = readRealTo(z);
    return status != Kcad::eOk ? status : last;
}

Kcad::ErrorStatus KvFileFiler::Read(double& x, double& y)
{
    const Kcad::ErrorStatus first = readRealTo(x);
    const Kcad::ErrorStatus second = readRealTo(y);
    return first != Kcad::eOk ? first : second;
}

// ---- Geometry ---------------------------------------------------------------------------------

Kcad::ErrorStatus KvFileFiler::readPoint2d(TbGePoint2d* value)
{
    // The coordinates go through Read and so follow the real switch: 8 bytes in total with float
    // reals, 16 otherwise. The point is set even on failure, with 0 for what did not arrive, so
    // callers must check the status.
    double x = 0, y = 0;
    const Kcad::ErrorStatus status = Read(x, y);
    if (value != nullptr)
        value->set(x, y);
    return status;
}

Kcad::ErrorStatus KvFileFiler::writePoint2d(const TbGePoint2d& value)
{
    return Write(value.x, value.y);
}

Kcad::ErrorStatus KvFileFiler::readVector2d(TbGeVector2d* value)
{
    double x = 0, y = 0;
    const Kcad::ErrorStatus status = Read(x, y);
    if (value != nullptr)
        value->set(x, y);
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeVector2d(const TbGeVector2d& value)
{
    return Write(value.x, value.y);
}

Kcad::ErrorStatus KvFileFiler::read3dPoint3d(TbGePoint3d* value)
{
    double x = 0, y = 0, z = 0;
    const Kcad::ErrorStatus status = Read(x, y, z);
    if (value != nullptr)
        value->set(x, y, z);
    return status;
}

Kcad::ErrorStatus KvFileFiler::write3dPoint3d(const TbGePoint3d& value)
{
    return Write(value.x, value.y, value.z);
}

Kcad::ErrorStatus KvFileFiler::readPoint3d(TbGePoint3d* value)
{
    // With the 2D switch on, z is absent from the stream and is supplied as 0: a point (1, 2, 3)
    // written by writePoint3d comes back as (1, 2, 0). Data that must keep its z has to use
    // write3dPoint3d and read3dPoint3d as a pair.
    if (!m_points2d)
        return read3dPoint3d(value);
    double x = 0, y = 0;
    const Kcad::ErrorStatus status = Read(x, y);
    if (value != nullptr)
        value->set(x, y, 0.0);
    return status;
}

Kcad::ErrorStatus KvFileFiler::writePoint3d(const TbGePoint3d& value)
{
    return m_points2d ? Write(value.x, value.y) : Write(value.x, value.y, value.z);
}

Kcad::ErrorStatus KvFileFiler::readVector3d(TbGeVector3d* value)
{
    double x = 0, y = 0, z = 0;
    const Kcad::ErrorStatus status = Read(x, y, z);
    if (value != nullptr)
        value->set(x, y, z);
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeVector3d(const TbGeVector3d& value)
{
    // A vector keeps its z whatever m_points2d says, unlike a point in writePoint3d. The real
    // switch still sets the width of the three numbers.
    return Write(value.x, value.y, value.z);
}

Kcad::ErrorStatus KvFileFiler::readScale3d(TbGeScale3d* value)
{
    double x = 0, y = 0, z = 0;
    const Kcad::ErrorStatus status = Read(x, y, z);
    // A component that could not be read is 0 here, not 1, so a scale from a failed read must not
    // be applied.
    if (value != nullptr)
        *value = TbGeScale3d(x, y, z);
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeScale3d(const TbGeScale3d& value)
{
    return Write(value.sx, value.sy, value.sz);
}

// ---- Colour -----------------------------------------------------------------------------------

Kcad::ErrorStatus KvFileFiler::readColor(TbCmColor& colour)
{
    uint32_t word = 0;
    const Kcad::ErrorStatus status = readValue(&word);
    // readValue hands back 0 on failure, so without this test a failed read would replace the
    // caller's colour with 0.
    if (status == Kcad::eOk) {
        colour.value = word;
        // An entity's true-colour flag follows in its extension blocks.
        colour.trueColor = false;
    }
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeColor(const TbCmColor& colour)
{
    return writeValue<uint32_t>(colour.value);
}

// ---- Ids --------------------------------------------------------------------------------------

Kcad::ErrorStatus KvFileFiler::writeId(const TbDbObjectId& id)
{
    // 0 stands for the null id, and readId relies on that. A non-null id without a save is refused
    // before a byte goes out, so the stream is not left with half an entry.
    long long fileId = 0;
    if (!id.isNull()) {
        // A non-null id has a number only within a save.
        if (m_pWrite == nullptr)
            return Kcad::eInvalidInput;
        fileId = m_pWrite->GetFileId(id);
    }
    if (m_pStream == nullptr)
        return static_cast<Kcad::ErrorStatus>(KvStream::kWriteFailed);
    return static_cast<Kcad::ErrorStatus>(m_pStream->GetIdWriter()(m_pStream, fileId));
}

// Nulls the output before trying the read, so it is null on failure as well. The number from the
// file leaves by m_fileIds alone.
Kcad::ErrorStatus KvFileFiler::readId(TbDbObjectId* id)
{
    if (id != nullptr)
        id->setNull();
    long long fileId = 0;
    // The id reader takes the stream directly and bypasses readBytes, so the failure flag has to
    // be tested and set here too.
    if (m_readFailed || m_pStream == nullptr || m_pStream->GetIdReader()(m_pStream, &fileId) != 0) {
        m_readFailed = true;
        return static_cast<Kcad::ErrorStatus>(KvStream::kReadFailed);
    }
    if (fileId != 0)
        m_idSeen = true;
    // Null ids are recorded as well, which keeps the list in step with the calls: reading 5, 0 and
    // 9 appends 5, 0, 9. A caller can then match an entry to a field by its place. A failed read
    // appends nothing.
    if (m_fileIds != nullptr)
        m_fileIds->push_back(fileId);
    return Kcad::eOk;
}

Kcad::ErrorStatus KvFileFiler::readObjectId(TbDbObjectId& id)
{
    return readId(&id);
}

Kcad::ErrorStatus KvFileFiler::writeObjectId(const TbDbObjectId& id)
{
    return writeId(id);
}

Kcad::ErrorStatus KvFileFiler::readHardOwnershipId(TbDbHardOwnershipId* id)
{
    return readId(id);
}

Kcad::ErrorStatus KvFileFiler::writeHardOwnershipId(const TbDbHardOwnershipId& id)
{
    // The filer passes on no sign of which kind of reference this is: the four typed forms and the
    // plain id go through the same writeId. The kind is known to the reader solely from the method
    // it calls.
    return writeId(id);
}

Kcad::ErrorStatus KvFileFiler::readSoftOwnershipId(TbDbSoftOwnershipId* id)
{
    return readId(id);
}

Kcad::ErrorStatus KvFileFiler::writeSoftOwnershipId(const TbDbSoftOwnershipId& id)
{
    return writeId(id);
}

Kcad::ErrorStatus KvFileFiler::readHardPointerId(TbDbHardPointerId* id)
{
    return readId(id);
}

Kcad::ErrorStatus KvFileFiler::writeHardPointerId(const TbDbHardPointerId& id)
{
    return writeId(id);
}

Kcad::ErrorStatus KvFileFiler::readSoftPointerId(TbDbSoftPointerId* id)
{
    return readId(id);
}

Kcad::ErrorStatus KvFileFiler::writeSoftPointerId(const TbDbSoftPointerId& id)
{
    return writeId(id);
}

// ---- Strings and binary chunks ----------------------------------------------------------------

Kcad::ErrorStatus KvFileFiler::writeText(const char* bytes, size_t length)
{
    // A longer text cannot be counted in 16 bits; a wrapped count would corrupt the rest.
    if (length > KvStream::kMaxStringBytes)
        return Kcad::eInvalidInput;
    // The count goes first, then the bytes without a terminator: "abc" takes 2 + 3 = 5 bytes.
    // Length 0 returns after the count, which is what lets callers pass a null pointer for an
    // empty text.
    const Kcad::ErrorStatus status = writeValue(static_cast<int16_t>(length));
    if (status != Kcad::eOk || length == 0)
        return status;
    return writeBytes(bytes, static_cast<unsigned>(length));
}

Kcad::ErrorStatus KvFileFiler::readText(std::string& text)
{
    // Strings go through the stream's own reader, so the sticky failure test of readBytes is
    // repeated here.
    if (m_readFailed || m_pStream == nullptr) {
        m_readFailed = true;
        return static_cast<Kcad::ErrorStatus>(KvStream::kReadFailed);
    }
    // ReadStringBytes reports a missing count apart from its status. Either sign marks the filer
    // as failed, while the status itself is handed on unchanged, so IsReadFailed can be true after
    // a text read that returned 0.
    bool countMissing = false;
    const int status = m_pStream->ReadStringBytes(text, &countMissing);
    if (status != 0 || countMissing)
        m_readFailed = true;
    return static_cast<Kcad::ErrorStatus>(status);
}

Kcad::ErrorStatus KvFileFiler::writeString(const char* text)
{
    // strlen ends the text at its first zero byte; the KvStringA form goes by size() instead.
    return text == nullptr ? writeText(nullptr, 0) : writeText(text, std::strlen(text));
}

Kcad::ErrorStatus KvFileFiler::writeString(const KvStringA& text)
{
    return writeText(text.data(), text.size());
}

Kcad::ErrorStatus KvFileFiler::writeStringVar(const KvStringVariable& text)
{
    if (text.IsEmpty())
        return writeText(nullptr, 0);
    return writeText(text.Buffer(), static_cast<size_t>(text.Length()));
}

Kcad::ErrorStatus KvFileFiler::readString(char** text)
{
    std::string read;
    const Kcad::ErrorStatus status = readText(read);
    // The bytes are already consumed at this point, so passing null skips a string without
    // upsetting later reads.
    if (text == nullptr)
        return status;
    if (status != Kcad::eOk) {
        *text = nullptr;
        return status;
    }
    *text = new char[read.size() + 1];
    // Copies the terminator along with the text, which is why one byte more than size() was
    // allocated.
    std::memcpy(*text, read.c_str(), read.size() + 1);
    return status;
}

Kcad::ErrorStatus KvFileFiler::readString(const char*& text)
{
    std::string read;
    const Kcad::ErrorStatus status = readText(read);
    // The local string dies on return, so its text is handed to the stream's shared buffer. On
    // failure an empty text is shared, which keeps the caller from going on with an older pointer.
    text = KvStream::ShareText(status == Kcad::eOk ? read : std::string());
    return status;
}

Kcad::ErrorStatus KvFileFiler::readString(KvStringA& text)
{
    std::string read;
    const Kcad::ErrorStatus status = readText(read);
    if (status == Kcad::eOk)
        text.assign(read);
    return status;
}

Kcad::ErrorStatus KvFileFiler::readStringVar(KvStringVariable& text)
{
    std::string read;
    const Kcad::ErrorStatus status = readText(read);
    if (status == Kcad::eOk)
        text.SetString(read.data(), static_cast<int32_t>(read.size()));
    return status;
}

Kcad::ErrorStatus KvFileFiler::readBChunk(tds_binary* chunk)
{
    tds_binary read;
    uint32_t length = 0;
    Kcad::ErrorStatus status = readValue(&length);
    if (status == Kcad::eOk && length > 0) {
        // Checked before allocating, so a damaged length such as 4000000000 with 10 bytes left
        // fails without a huge new[]. m_pStream cannot be null here, because the length was just
        // read from it.
        if (length > m_pStream->GetBytesLeft()) {
            m_readFailed = true;
            status = static_cast<Kcad::ErrorStatus>(KvStream::kReadFailed);
        } else {
            read.buf = new char[length];
            read.clen = length;
            status = readBytes(read.buf, length);
            if (status != Kcad::eOk) {
                delete[] read.buf;
                // Clears the freed pointer and the length together, since the struct is copied to
                // the caller below.
                read = tds_binary();
            }
        }
    }
    // Ownership of the buffer passes to the caller with the copy. With nobody to take it, the
    // buffer is freed here, and the bytes have still been consumed.
    if (chunk != nullptr)
        *chunk = read;
    else
        delete[] read.buf;
    return status;
}

Kcad::ErrorStatus KvFileFiler::writeBChunk(const tds_binary& chunk)
{
    // Without a buffer clen is ignored, so the stored length agrees with the bytes that follow it.
    const uint32_t length = chunk.buf != nullptr ? chunk.clen : 0;
    const Kcad::ErrorStatus status = writeValue(length);
    if (status != Kcad::eOk || length == 0)
        return status;
    return writeBytes(chunk.buf, length);
}

Kcad::ErrorStatus KvFileFiler::writeXdata(const TbDbXDataMap&)
{
    return Kcad::eOk;
}

Kcad::ErrorStatus KvFileFiler::readXdata(TbDbXDataMap&)
{
    return Kcad::eOk;
}
