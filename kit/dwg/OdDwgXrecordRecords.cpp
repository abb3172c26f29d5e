// The extended record is described once by its `fields` templates: its own data (the groups, a
// byte stream of their own, and the cloning flag) and the references the groups name; each group
// is described once too. The read and write functions only move the values between the records
// and the kit object.
#include "kit/dwg/OdDwgXrecordRecords.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dwg/OdDwgRecordIo.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdDxfCode.h"
#include "kit/runtime/OdEnumRange.h"
#include "kit/runtime/OdResBuf.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// --- XRECORD --------------------------------------------------------------------------------------

struct XrecordRecord {
    std::string items; // the groups, a byte stream of their own (written)
    // Where the groups stand in the object's data and their bytes (read in place).
    std::uint64_t itemsAt = 0;
    OdUInt32 itemsSize = 0;
    bool hasCloning = false;
    OdInt16 cloning = 0;
    std::vector<std::pair<unsigned, OdUInt64>> references; // those the groups name
};

template <class Io> void fields(Io& io, XrecordRecord& r)
{
    const OdUInt32 size = io.blCount(r.items.size(), 8, "bytes of data");
    if constexpr (Io::kReading) {
        // The count is checked against the data left; the groups are read from where they stand.
        r.itemsAt = io.in.data.position();
        r.itemsSize = size;
        io.in.data.seek(r.itemsAt + std::uint64_t(size) * 8);
    } else {
        io.rcBytes(r.items, size);
    }
    if (io.since(OdDb::vAC15)) {
        r.hasCloning = true;
        io.bs(r.cloning);
    }
    // The references the groups name follow among the object's references.
    io.restOfRefs(r.references);
}

// The groups of an extended record are a byte stream of their own: each a group code (RS), then
// its value in the form the code's kind gives. The two classes below offer the calls the group's
// description makes, on that stream.
class XrecordItemsIn {
public:
    static constexpr bool kReading = true;

    XrecordItemsIn(OdDwgObjectIn& in, OdDwgBitReader& bits)
        : in(in)
        , bits(bits)
    {
    }

    void rs(OdInt16& v) { v = bits.rs(); }
    void rl(OdInt32& v) { v = bits.rl(); }
    void rc(OdUInt8& v) { v = bits.rc(); }
    void rll(OdUInt64& v) { v = bits.rll(); }
    void rd(double& v) { v = bits.rd(); }
    void rd3(OdGePoint3d& v) { v = bits.rd3(); }
    // A text: from 2007 on its length (RS) and UTF-16 units; before, its length (RS), the code page
    // (RC) and the bytes.
    void text(OdString& v)
    {
        if (in.version() >= OdDb::vAC21) {
            v = OdDwgReadContext::text(bits, static_cast<OdUInt16>(bits.rs()));
            return;
        }
        const unsigned length = static_cast<OdUInt16>(bits.rs());
        bits.rc(); // code page
        bits.requireItems(length, 8);
        // The bytes of one text after another go through the same buffer.
        m_bytes.resize(length);
        bits.bytes(m_bytes.data(), length);
        v = in.ctx().text(m_bytes);
    }
    // A binary chunk: its length (RC) and the bytes.
    void chunk(OdBinaryData& v)
    {
        const unsigned length = bits.rc();
        // The bytes go through a buffer of the largest length, so the chunk is not cleared first.
        std::uint8_t bytes[0xFF];
        bits.bytes(bytes, length);
        v.assign(bytes, bytes + length);
    }
    [[noreturn]] void fail(const char* what) { in.data.fail(what); }

private:
    OdDwgObjectIn& in;
    OdDwgBitReader& bits;
    std::string m_bytes;
};

class XrecordItemsOut {
public:
    static constexpr bool kReading = false;

    XrecordItemsOut(OdDwgObjectOut& out, OdDwgBitWriter& bits)
        : out(out)
        , bits(bits)
    {
    }

    void rs(const OdInt16& v) { bits.rs(v); }
    void rl(const OdInt32& v) { bits.rl(v); }
    void rc(const OdUInt8& v) { bits.rc(v); }
    void rll(const OdUInt64& v) { bits.rll(v); }
    void rd(const double& v) { bits.rd(v); }
    void rd3(const OdGePoint3d& v) { bits.rd3(v); }
    void text(const OdString& v)
    {
        if (out.version() >= OdDb::vAC21) {
            const std::u16string units = OdDwgWriteContext::text16(v);
            bits.rs(static_cast<OdInt16>(out.count(units.size(), OdDwgObjectOut::kMaxText, "characters of a text")));
            bits.utf16(units);
            return;
        }
        const std::string bytes = out.ctx().text8(v);
        bits.rs(static_cast<OdInt16>(out.count(bytes.size(), OdDwgObjectOut::kMaxText, "bytes of a text")));
        bits.rc(static_cast<OdUInt8>(out.ctx().codePageNumber()));
        bits.bytes(bytes.data(), bytes.size());
    }
    void chunk(const OdBinaryData& v)
    {
        bits.rc(static_cast<OdUInt8>(out.count(v.size(), 0xFF, "bytes of a binary chunk")));
        bits.bytes(v.data(), v.size());
    }
    // A group the format has no form for is not written.
    void fail(const char*) { dropped = true; }

    bool dropped = false;

private:
    OdDwgObjectOut& out;
    OdDwgBitWriter& bits;
};

struct XrecordItem {
    OdInt16 code = 0;
    OdString text;
    OdGePoint3d point;
    double real = 0.0;
    OdInt16 int16 = 0;
    OdInt32 int32 = 0;
    OdUInt8 int8 = 0;
    OdUInt64 int64 = 0; // also a handle, as the file gives it
    OdBinaryData chunk;
};

template <class Io> void fields(Io& io, XrecordItem& g)
{
    io.rs(g.code);
    switch (OdDxfCode::_getType(g.code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
        io.text(g.text);
        break;
    case OdDxfCode::Point:
        io.rd3(g.point);
        break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        io.rd(g.real);
        break;
    case OdDxfCode::Integer16:
        io.rs(g.int16);
        break;
    case OdDxfCode::Integer32:
        io.rl(g.int32);
        break;
    case OdDxfCode::Integer8:
    case OdDxfCode::Bool:
        io.rc(g.int8);
        break;
    case OdDxfCode::Integer64:
    case OdDxfCode::Handle:
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
        io.rll(g.int64);
        break;
    case OdDxfCode::BinaryChunk:
        io.chunk(g.chunk);
        break;
    default:
        io.fail("an extended record group of an unknown kind");
    }
}

bool IsHandleKind(OdDxfCode::Type type)
{
    return type == OdDxfCode::Handle || type == OdDxfCode::ObjectId || type == OdDxfCode::SoftPointerId
        || type == OdDxfCode::HardPointerId || type == OdDxfCode::SoftOwnershipId || type == OdDxfCode::HardOwnershipId;
}

// The groups as read, kept side by side: the reader takes groups until fewer bits are left than a
// group code holds.
OdDbXrecord::RbValues ReadXrecordItems(OdDwgObjectIn& in, const XrecordRecord& r)
{
    // A stream of the object's data that ends where the groups do.
    const OdDwgBitReader& data = in.data;
    OdDwgBitReader bits(data.data(), static_cast<std::size_t>((data.endBit() + 7) / 8), in.version());
    bits.seek(r.itemsAt);
    bits.setEndBit(r.itemsAt + std::uint64_t(r.itemsSize) * 8);
    XrecordItemsIn io(in, bits);
    OdDbXrecord::RbValues values;
    // One group for the values read; its text and chunk are handed on, so each keeps one block.
    XrecordItem g;
    while (bits.bitsLeft() >= 16) {
        fields(io, g);
        OdResBuf& rb = values.emplace_back(g.code);
        switch (OdDxfCode::_getType(g.code)) {
        case OdDxfCode::Name:
        case OdDxfCode::String:
        case OdDxfCode::LayerName:
            rb.setString(std::move(g.text));
            break;
        case OdDxfCode::Point:
            rb.setPoint3d(g.point);
            break;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            rb.setDouble(g.real);
            break;
        case OdDxfCode::Integer16:
            rb.setInt64(g.int16);
            break;
        case OdDxfCode::Integer32:
            rb.setInt64(g.int32);
            break;
        case OdDxfCode::Integer8:
        case OdDxfCode::Bool:
            rb.setInt64(g.int8);
            break;
        case OdDxfCode::Integer64:
            rb.setInt64(static_cast<OdInt64>(g.int64));
            break;
        case OdDxfCode::BinaryChunk:
            rb.setBinaryChunk(std::move(g.chunk));
            break;
        default: { // a handle: the object it names in this drawing
            const OdDbObjectId id = in.ctx().ref(OdDwgHandleRef { 5, g.int64 }, in.handle);
            rb.setHandle(id.isNull() ? OdDbHandle() : id.getHandle());
            break;
        }
        }
    }
    return values;
}

// The reference code the handle of an extended record's group takes among the object's references.
unsigned XrecordRefCode(int groupCode)
{
    if (groupCode >= 330 && groupCode <= 339) {
        return kDwgSoftPointer;
    }
    if (groupCode >= 340 && groupCode <= 349) {
        return kDwgHardPointer;
    }
    if (groupCode >= 350 && groupCode <= 359) {
        return kDwgSoftOwner;
    }
    return kDwgHardOwner;
}

// The groups to write, and the references the handle groups name (those of codes 330 to 369).
std::string WriteXrecordItems(
    OdDwgObjectOut& out, const OdDbXrecord* xrecord, std::vector<std::pair<unsigned, OdUInt64>>& references)
{
    OdDwgWriteContext& ctx = out.ctx();
    OdDwgBitWriter items(out.version());
    OdDwgBitWriter one(out.version());
    OdResBufPtr chain = xrecord->rbChain(nullptr, &ctx.db());
    for (const OdResBuf* rb = chain.get(); rb != nullptr; rb = rb->next().get()) {
        XrecordItem g;
        const int code = rb->restype();
        g.code = static_cast<OdInt16>(code);
        const OdDxfCode::Type type = OdDxfCode::_getType(code);
        switch (type) {
        case OdDxfCode::Name:
        case OdDxfCode::String:
        case OdDxfCode::LayerName:
            g.text = rb->getString();
            break;
        case OdDxfCode::Point:
            g.point = rb->getPoint3d();
            break;
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            g.real = rb->getDouble();
            break;
        case OdDxfCode::Integer16:
            g.int16 = static_cast<OdInt16>(rb->getInt64());
            break;
        case OdDxfCode::Integer32:
            g.int32 = static_cast<OdInt32>(rb->getInt64());
            break;
        case OdDxfCode::Integer8:
        case OdDxfCode::Bool:
            g.int8 = static_cast<OdUInt8>(rb->getInt64());
            break;
        case OdDxfCode::Integer64:
            g.int64 = static_cast<OdUInt64>(rb->getInt64());
            break;
        case OdDxfCode::BinaryChunk:
            g.chunk = rb->getBinaryChunk();
            break;
        default:
            if (IsHandleKind(type)) {
                g.int64 = ctx.handleOf(ctx.db().getOdDbObjectId(rb->getHandle()));
            }
            break;
        }
        one.clear();
        XrecordItemsOut io(out, one);
        fields(io, g);
        if (io.dropped) {
            continue;
        }
        items.appendBits(one);
        if (IsHandleKind(type) && code >= 330 && code <= 369) {
            references.emplace_back(XrecordRefCode(code), g.int64);
        }
    }
    // Every group is a whole number of bytes.
    const std::vector<std::uint8_t> bytes = items.take();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

namespace OdDwgXrecordRecords {

void readXrecord(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbXrecord* xrecord = static_cast<OdDbXrecord*>(object);
    const XrecordRecord r = odDwgReadRecord<XrecordRecord>(in);
    OdDbXrecord::RbValues values = ReadXrecordItems(in, r);
    if (r.hasCloning && odEnumInRange<OdDb::DuplicateRecordCloning>(r.cloning)) {
        xrecord->setMergeStyle(static_cast<OdDb::DuplicateRecordCloning>(r.cloning));
    }
    xrecord->takeRbValues(std::move(values), &in.ctx().db());
}

void writeXrecord(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbXrecord* xrecord = static_cast<const OdDbXrecord*>(object);
    XrecordRecord r;
    r.items = WriteXrecordItems(out, xrecord, r.references);
    r.cloning = static_cast<OdInt16>(xrecord->mergeStyle());
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgXrecordRecords
