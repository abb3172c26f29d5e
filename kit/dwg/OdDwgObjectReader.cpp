/*
 * Reads the objects of a DWG file into the database in passes. The first pass checks the frame of
 * each map entry and registers the handles that hold up; the second decodes those objects one by
 * one and adds them to the database. What an object says about others (owned objects, chains,
 * extended data, book colours) is only noted while reading and applied at the end, since the
 * object named may come later in the map. A damaged object is reported and skipped, while a
 * failure of the data as a whole ends the read. The passes depend on this order: reading relies on
 * the checks and handles of the first, linking on the objects of the second.
 */
#include "kit/dwg/OdDwgObjectReader.h"

#include "foundation/KvAllocationRegion.h"
#include "kit/db/OdDbBlockBegin.h"
#include "kit/db/OdDbBlockEnd.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLoading.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRegAppTableRecord.h"
#include "kit/db/OdDbSymbolTable.h"
#include "kit/db/OdDbSymbolTableRecord.h"
#include "kit/dwg/OdDwgCommonRecords.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgHeaderReader.h"
#include "kit/dwg/OdDwgObjectTypes.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <optional>
#include <thread>

namespace {

// Entities among the fixed type numbers.
bool IsFixedEntityType(int type)
{
    // The answer decides whether readCommon takes the entity fields or the object fields, so a
    // wrong one would misread everything that follows. 0x1F2 is the proxy entity, which lies
    // outside the low range.
    return (type >= 1 && type <= 47 && type != 9 && type != 42) || type == 0x4A || type == 0x4D || type == 0x4E
        || type == 0x1F2;
}

// The bits [from, to) of a stream, packed from the most significant bit of the first byte.
void CopyBits(const OdDwgBitReader& source, std::uint64_t from, std::uint64_t to, OdBinaryData& out, OdUInt64& bits)
{
    // An end at or before the start gives no bits and an empty buffer. Otherwise the size is
    // rounded up to whole bytes: 20 bits take 3.
    bits = to > from ? to - from : 0;
    out.resize(static_cast<unsigned>((bits + 7) / 8));
    if (bits == 0) {
        return;
    }
    // A copy of the reader is moved, so the source keeps its position.
    OdDwgBitReader r = source;
    r.seek(from);
    std::uint8_t* p = out.data();
    std::uint64_t left = bits;
    std::size_t i = 0;
    while (left >= 8) {
        p[i++] = r.rc();
        left -= 8;
    }
    if (left > 0) {
        unsigned v = 0;
        for (std::uint64_t k = 0; k < left; ++k) {
            v = (v << 1) | (r.b() ? 1u : 0u);
        }
        // The remaining bits are moved to the top of the last byte and the rest stays zero: four
        // bits 1011 are stored as 0xB0.
        p[i] = static_cast<std::uint8_t>(v << (8 - left));
    }
}

// Thrown by typeOf for a class number the class list lacks. readObject catches it and skips that
// object alone.
struct ObjectFailed {
    std::string text;
};

} // namespace

OdDwgObjectReader::OdDwgObjectReader(OdDwgReadContext& ctx, const OdDwgFile& file, const OdDwgHeaderReader& header)
    : m_ctx(ctx)
    , m_file(file)
    , m_header(header)
{
    // The handles are taken once, here, so a header filled later would not change them.
    // addToDatabase uses them as owners of entities that name their space by a mode instead of a
    // handle.
    m_modelSpace = header.handle("MODEL_SPACE");
    m_paperSpace = header.handle("PAPER_SPACE");
}

// Works out where the object of a map entry lies and whether it can be read, filling f. It uses
// only its arguments and reports nothing, so that frameObjects can run it on two threads;
// reportFrame does the logging. Damage found by the bit reader becomes a kDamaged result, while
// any other exception passes through to the caller. With check false the check value is not
// computed and the result covers the sizes and the type only.
OdDwgObjectReader::FrameCheck OdDwgObjectReader::checkFrame(const OdDwgObjectData& objects,
    OdDb::DwgVersion version, const OdDwgObjectMap::Entry& entry, Frame& f, bool check)
{
    f = Frame();
    f.handle = entry.handle;
    f.offset = static_cast<std::size_t>(entry.offset);
    // The sizes take at most 15 bytes: a modular short of three words and a modular char of nine.
    // The object's type follows them (at most 18 bits in every version) and the reader may load
    // the eight bytes after those, as it does for every object: one view of 32 bytes holds all that.
    constexpr std::size_t kHeadBytes = 32;
    constexpr std::size_t kTypeBytes = 3;
    std::size_t got = 0;
    // The view may be shorter than asked near the end of the data; got tells how much of it is
    // there.
    const std::uint8_t* head = objects.view(f.offset, kHeadBytes, got);
    const std::size_t headGot = got;
    // The object with its check value, where one piece of the data holds it whole.
    const std::uint8_t* bytes = nullptr;
    try {
        OdDwgBitReader r(head, got, version);
        f.size = r.ms();
        // Files of 2010 and later: the size of the references in bits, outside the size.
        if (version >= OdDb::vAC24) {
            f.handleBits = r.umc();
        }
        // The sizes are whole bytes, so the division is exact. With a size of two bytes and a
        // reference size of one, the object starts three bytes after the map's offset.
        f.start = f.offset + static_cast<std::size_t>(r.position() / 8);
        // The object and the two bytes of its check value must fit. With 100 bytes of data and a
        // start at 60, a size of 38 passes (40 - 38 = 2) and 39 fails. The size is compared before
        // it is subtracted, as the unsigned difference would wrap for a larger one.
        if (f.size == 0 || f.size > objects.size() - f.start || objects.size() - f.start - f.size < 2) {
            throw OdDwgDamage { "its size leaves the object data" };
        }
        // readObject subtracts these bits from the object's size to find the end of its data; this
        // test keeps that subtraction from wrapping. Before 2010 the value stays 0.
        if (f.handleBits > std::uint64_t(f.size) * 8) {
            throw OdDwgDamage { "the size of its references leaves the object" };
        }
        const std::size_t sizes = f.start - f.offset;
        if (check) {
            const std::size_t whole = sizes + f.size + 2;
            // Fewer bytes than asked for means that the object runs on into another piece; bytes
            // then stays null and the check value is computed piece by piece below.
            bytes = objects.piece(f.offset, whole, got);
            if (got != whole) {
                bytes = nullptr;
            }
        }
        if (bytes != nullptr) {
            // The type is decoded only to see that it can be; its value is dropped and readObject
            // reads it again.
            OdDwgBitReader t(bytes + sizes, f.size, version);
            t.ot();
        } else {
            // The type alone, from the first view unless a piece was viewed since.
            const std::size_t viewed = std::min<std::size_t>(f.size, kTypeBytes);
            const std::uint8_t* start = head;
            std::size_t startGot = headGot;
            // The view is taken again when the piece call may have replaced the first one, or when
            // the first is too short for the type and the eight bytes the reader may load after
            // it.
            if (check || headGot < sizes + viewed + 8) {
                start = objects.view(f.offset, sizes + viewed + 8, startGot);
            }
            OdDwgBitReader t(start + sizes, startGot - sizes, version);
            // The view reaches past the type, so the end is set by hand: an object of one byte
            // must not borrow type bits from its check value.
            t.setEndBit(std::uint64_t(viewed) * 8);
            t.ot();
        }
    } catch (const OdDwgDamage& d) {
        return { FrameCheck::kDamaged, d.text };
    }
    if (!check) {
        return {};
    }
    // An object whose check value fails may hold wrong values anywhere: it is left out. (An object
    // across pages is checked piece by piece, not gathered for it.)
    const std::size_t crcAt = f.start + f.size - f.offset;
    std::uint16_t computed = 0xC0C1;
    const std::uint8_t* end = nullptr;
    if (bytes != nullptr) {
        computed = odDwgCrc16(bytes, crcAt, computed);
        end = bytes + crcAt;
    } else {
        for (std::size_t at = 0; at < crcAt;) {
            std::size_t n = 0;
            const std::uint8_t* piece = objects.piece(f.offset + at, crcAt - at, n);
            // An empty piece would leave the loop without progress, so it ends the check as
            // damage.
            if (n == 0) {
                return { FrameCheck::kDamaged, "its size leaves the object data" };
            }
            // The result of one piece is the start value of the next, which gives the same value
            // as one pass over the whole object.
            computed = odDwgCrc16(piece, n, computed);
            at += n;
        }
        end = objects.view(f.offset + crcAt, 2, got);
        if (got < 2) {
            return { FrameCheck::kDamaged, "its size leaves the object data" };
        }
    }
    // The low byte comes first here, unlike the check values of the object map's pages, which
    // store the high byte first.
    const std::uint16_t stored = static_cast<std::uint16_t>(end[0] | (end[1] << 8));
    if (computed != stored) {
        return { FrameCheck::kCheckValueFails, std::string() };
    }
    return {};
}

// Logs a failed check and answers whether the object can be used. It writes to the context, so
// frameObjects calls it only after its worker has been joined.
bool OdDwgObjectReader::reportFrame(const OdDwgObjectMap::Entry& entry, const FrameCheck& result)
{
    const std::size_t at = m_file.objects.fileOffset() + static_cast<std::size_t>(entry.offset);
    switch (result.kind) {
    case FrameCheck::kSound:
        return true;
    case FrameCheck::kDamaged:
        m_ctx.skipObjects(1, "object %llX at byte offset %zu is skipped: %s",
            static_cast<unsigned long long>(entry.handle), at, result.text.c_str());
        return false;
    case FrameCheck::kCheckValueFails: {
        char what[32];
        std::snprintf(what, sizeof what, "object %llX", static_cast<unsigned long long>(entry.handle));
        m_ctx.checkValueFailed(what, at);
        m_ctx.skipObjects(1, "object %llX at byte offset %zu is skipped: its check value does not match",
            static_cast<unsigned long long>(entry.handle), at);
        return false;
    }
    }
    return false;
}

bool OdDwgObjectReader::frameAt(const OdDwgObjectMap::Entry& entry, Frame& f, bool check)
{
    return reportFrame(entry, checkFrame(m_file.objects, m_ctx.version(), entry, f, check));
}

namespace {

// The frames of a run of map entries checked: the failed ones by their place, and where the run
// stopped on a failure of the whole data (a page that does not decompress), with that failure.
struct CheckedRun {
    // In ascending order of place; the walk in frameObjects that takes the results over relies on
    // it.
    std::vector<std::pair<std::size_t, OdDwgObjectReader::FrameCheck>> failed;
    // All bits set means that the run reached its end; any real place is smaller.
    std::size_t stoppedAt = ~std::size_t(0);
    std::exception_ptr failure;
};

} // namespace

// Finds the objects of the file that can be read, and registers their handles before any object is
// decoded. It must run once before forEachFileObject, which passes on registered handles only. It
// also sizes the handle tables from the number of entries and the largest handle.
void OdDwgObjectReader::frameObjects()
{
    const OdDwgObjectData& objects = m_file.objects;
    std::size_t count = 0;
    OdUInt64 largest = 0;
    std::deque<OdDwgObjectMap::Entry> entries;
    // This is the walk that reports: it checks the pages of the map and logs entries outside the
    // data. Later walks pass false so that nothing is logged twice.
    OdDwgObjectMap::forEach(m_file.handles, objects.size(), m_ctx, true, [&](const OdDwgObjectMap::Entry& e) {
        ++count;
        largest = std::max(largest, e.handle);
        entries.push_back(e);
    });
    m_ctx.reserveFileObjects(count, largest);
    m_ctx.db().reserveObjectIds(largest, count);
    // For a file of many objects, at most four entries for each object (a map serves the others).
    if (count >= 4096 && largest < OdUInt64(count) * 4) {
        m_linkAtDense.assign(static_cast<std::size_t>(largest) + 1, 0);
    }
    m_walked.reserveLike(m_ctx.fileObjects());
    m_blockEntities.reserveLike(m_ctx.fileObjects());
    if (m_ctx.version() <= OdDb::vAC15) {
        m_nextIsFollowing.reserveLike(m_ctx.fileObjects());
    }
    // The frames are checked (decompressing the data and computing each object's check value) in
    // two halves at once for a large file, the second with data of its own; what they found is
    // then taken in the map's order, as one walk would have.
    const OdDb::DwgVersion version = m_ctx.version();
    // The lambda captures the entries, which neither run changes, and the version, but not the
    // reader, so two runs share nothing they write to.
    auto checkRun = [&entries, version](const OdDwgObjectData& data, std::size_t from, std::size_t to) {
        CheckedRun run;
        try {
            for (std::size_t i = from; i < to; ++i) {
                // Set before the check, so that an exception leaves the place of the entry that
                // caused it.
                run.stoppedAt = i;
                Frame f;
                FrameCheck result = checkFrame(data, version, entries[i], f, true);
                if (result.kind != FrameCheck::kSound) {
                    run.failed.emplace_back(i, std::move(result));
                }
            }
            run.stoppedAt = ~std::size_t(0);
        } catch (...) {
            // An exception that left a thread's function would end the program, so it is kept here
            // and thrown again on the calling thread.
            run.failure = std::current_exception();
        }
        return run;
    };
    constexpr std::size_t kParallelFrom = 20000;
    // 20000 entries are split into 10000 and 10000. With 19999 the first run takes them all, no
    // thread is started, and the second run stays empty.
    const std::size_t half = entries.size() >= kParallelFrom ? entries.size() / 2 : entries.size();
    CheckedRun second;
    CheckedRun first;
    {
        std::optional<OdDwgObjectData> ownData;
        std::thread worker;
        if (half < entries.size()) {
            ownData.emplace(objects);
            worker = std::thread([&] { second = checkRun(*ownData, half, entries.size()); });
        }
        first = checkRun(objects, 0, half);
        // The worker writes to second and reads ownData, so it must be finished before this block
        // ends.
        if (worker.joinable()) {
            worker.join();
        }
    }
    auto take = [&](const CheckedRun& run, std::size_t from, std::size_t to) {
        std::size_t next = 0;
        // Entries from the stop onwards were never checked and must not be registered.
        const std::size_t end = std::min(to, run.stoppedAt);
        for (std::size_t i = from; i < end; ++i) {
            const OdDwgObjectMap::Entry& e = entries[i];
            // The failures are in order, so one index moving along with the entries finds each of
            // them without a search.
            if (next < run.failed.size() && run.failed[next].first == i) {
                reportFrame(e, run.failed[next++].second);
                continue;
            }
            m_ctx.addFileObject(e.handle);
            // The handle has its id before any object is read, so that an object can refer to one
            // that comes later in the map.
            m_ctx.db().getOdDbObjectId(OdDbHandle(e.handle), true);
        }
        if (run.failure) {
            // Thrown only after the entries before the stop are taken, as in a single walk. A
            // failure in the first run therefore means that the second is not taken at all.
            std::rethrow_exception(run.failure);
        }
    };
    take(first, 0, half);
    take(second, half, entries.size());
    // The linetypes entities name by a flag, looked up once the objects of the file are known.
    m_byLayerLinetype = m_ctx.idOf(m_header.handle("BYLAYER"));
    m_byBlockLinetype = m_ctx.idOf(m_header.handle("BYBLOCK"));
    m_continuousLinetype = m_ctx.idOf(m_header.handle("CONTINUOUS"));
}

// The map still lists the objects whose frames failed; they were not registered by frameObjects,
// so the test for a file object leaves them out.
void OdDwgObjectReader::forEachFileObject(const std::function<void(const OdDwgObjectMap::Entry&)>& visit)
{
    OdDwgObjectMap::forEach(m_file.handles, m_file.objects.size(), m_ctx, false, [&](const OdDwgObjectMap::Entry& e) {
        if (m_ctx.isFileObject(e.handle)) {
            visit(e);
        }
    });
}

// Finds how to read a type number. Null means that no reader fits and the object is kept as opaque
// data; an unlisted class throws ObjectFailed instead. isEntity is set in either case where it
// returns, because the common fields are read even for an unknown type. dxfName is set for class
// types only.
const OdDwgObjectType* OdDwgObjectReader::typeOf(int type, bool& isEntity, const std::string** dxfName) const
{
    *dxfName = nullptr;
    // Numbers from 500 on are places in this file's class list, so 503 is the entry at index 3 and
    // may be another class in another file.
    if (type >= 500) {
        const OdDwgReadContext::ClassInfo* info = m_ctx.classByType(type);
        if (info == nullptr) {
            throw ObjectFailed { "its type " + std::to_string(type) + " is not in the class list" };
        }
        isEntity = info->isEntity;
        *dxfName = &info->dxfNameAscii;
        // The type of each class is looked up by its name once.
        const std::size_t index = static_cast<std::size_t>(type - 500);
        if (index >= m_classTypes.size()) {
            m_classTypes.resize(index + 1, { false, nullptr });
        }
        auto& [known, t] = m_classTypes[index];
        // Null is a valid answer of the lookup, so a separate flag records that it was made.
        if (!known) {
            t = odDwgTypeByDxfName(info->dxfNameAscii);
            known = true;
        }
        // The class list and the known type disagree on whether this is an entity. The known
        // reader would expect other common fields, so the object is kept as opaque data under the
        // class list's answer.
        if (t != nullptr && t->entity != isEntity) {
            return nullptr;
        }
        return t;
    }
    isEntity = IsFixedEntityType(type);
    return odDwgTypeByNumber(type);
}

// Reads blocks of a size, an application handle and that many bytes, up to a size of 0. The bytes
// are kept undecoded for applyExtendedData. The loop is bounded, so damaged data that never gives
// a 0 fails.
void OdDwgObjectReader::readEed(OdDwgObjectIn& in)
{
    for (int guard = 0; guard < 65536; ++guard) {
        const unsigned size = static_cast<OdUInt16>(in.data.bs());
        if (size == 0) {
            return;
        }
        OdDwgEed e;
        e.application = in.data.h().handle;
        // The size is tested against the data before the buffer is made for it.
        in.data.requireItems(size, 8);
        e.bytes.resize(size);
        in.data.bytes(e.bytes.data(), size);
        in.eed.push_back(std::move(e));
    }
    in.data.fail("extended data without end");
}

// Reads the fields that come before those of the type itself, and leaves both readers at the
// type's own part. The steps follow the order in the file and cannot be exchanged.
void OdDwgObjectReader::readCommon(OdDwgObjectIn& in)
{
    const OdDb::DwgVersion v = in.version();
    const OdDwgHandleRef own = in.data.h();
    // The object stores its own handle. A difference means that the map's offset leads to another
    // object, whose content must not be filed under this handle.
    if (own.handle != in.handle) {
        in.data.fail("the object's handle differs from the object map's");
    }
    readEed(in);
    if (in.isEntity) {
        OdDwgCommonRecords::readGraphics(in);
    }
    // Up to R14 the size of the data comes only here, after the extended data and graphics. Later
    // versions give it earlier, and readObject has then already placed the reference reader.
    if (v <= OdDb::vAC14) {
        const std::uint64_t bits = static_cast<OdUInt32>(in.data.rl());
        if (bits > in.data.endBit()) {
            in.data.fail("the size of the object's data leaves the object");
        }
        in.dataEnd = bits;
        in.handles.seek(bits);
        in.data.setEndBit(bits);
    }
    if (in.isEntity) {
        OdDwgCommonRecords::readEntity(in);
    } else {
        OdDwgCommonRecords::readObject(in);
    }
}

// Keeps the rest of an object that has no field reader: its remaining data bits, its texts from
// 2007 on, and its references, with the version and type needed to interpret them. The common
// fields were already taken by readCommon and are not part of it.
void OdDwgObjectReader::readOpaque(
    OdDwgObjectIn& in, OdDbObject* object, const OdDwgObjectType* type, const std::string* dxfName)
{
    OdDbOpaqueData data;
    data.dwgVersion = in.version();
    data.dwgType = in.type;
    in.takeRestOfData(data.dwgData, data.dwgDataBits);
    if (in.version() >= OdDb::vAC21 && in.strings.data() != nullptr) {
        CopyBits(in.strings, in.strings.position(), in.strings.endBit(), data.dwgStrings, data.dwgStringBits);
    }
    in.takeRestOfReferences(data.dwgReferences);
    OdString className;
    OdString dxf;
    OdString app;
    OdUInt32 flags = 0;
    // The class list gives the fullest description and comes first. Without an entry only the DXF
    // name can be set, and the class name, application and flags stay empty.
    if (const OdDwgReadContext::ClassInfo* info = m_ctx.classByType(in.type)) {
        className = info->className;
        dxf = info->dxfName;
        app = info->appName;
        flags = info->proxyFlags;
    } else if (type != nullptr) {
        dxf = OdString(type->dxfName, CP_ASCII);
    } else if (dxfName != nullptr) {
        dxf = OdString(dxfName->c_str(), CP_UTF_8);
    } else if (!in.isEntity) {
        dxf = OdString(odDwgKeptObjectName(in.type).c_str(), CP_ASCII);
    }
    if (OdDbOpaqueEntity* e = OdDbOpaqueEntity::cast(object).get()) {
        e->setOriginalClass(className, dxf, app, flags);
        e->setOpaqueData(data);
    } else if (OdDbOpaqueObject* o = OdDbOpaqueObject::cast(object).get()) {
        o->setOriginalClass(className, dxf, app, flags);
        o->setOpaqueData(data);
    }
}

// Decodes one object from its frame and adds it to the database, answering false if it was
// skipped. The frame must have passed checkFrame. A non-null check receives a line when a type's
// reader leaves bits over or the data is damaged. region belongs to the caller and lives on
// between calls.
bool OdDwgObjectReader::readObject(
    const Frame& frame, std::string* check, std::optional<KvAllocationRegion::Scope>& region)
{
    const OdDwgObjectData& objects = m_file.objects;
    const OdDb::DwgVersion v = m_ctx.version();
    OdDwgObjectIn in(m_ctx, v);
    in.handle = frame.handle;
    in.fileOffset = objects.fileOffset() + frame.offset;
    // The reader may load the bytes after the object (its check value, the next bytes) to take
    // several bits at once; its end is the object's.
    std::size_t got = 0;
    const std::uint8_t* bytes = objects.view(frame.start, std::size_t(frame.size) + 2 + 8, got);
    in.data = OdDwgBitReader(bytes, got, v);
    in.data.setEndBit(std::uint64_t(frame.size) * 8);
    // Copied after the end is set, so the reference reader keeps the end of the whole object even
    // when the data reader is given an earlier one below.
    in.handles = in.data;
    OdDbObjectPtr object;
    const char* typeName = "";
    try {
        if (v >= OdDb::vAC24) {
            in.type = in.data.ot();
            // From 2010 on the references are measured back from the end: an object of 100 bytes
            // with 120 reference bits has its data end at bit 680.
            in.dataEnd = std::uint64_t(frame.size) * 8 - frame.handleBits;
        } else {
            in.type = in.data.ot();
            if (v >= OdDb::vAC15) {
                const std::uint64_t bits = static_cast<OdUInt32>(in.data.rl());
                if (bits > in.data.endBit()) {
                    in.data.fail("the size of the object's data leaves the object");
                }
                in.dataEnd = bits;
            }
        }
        if (v >= OdDb::vAC15) {
            // The references begin where the data ends. From 2007 on the texts lie before that
            // point and are located backwards from it.
            in.handles.seek(in.dataEnd);
            if (v >= OdDb::vAC21) {
                in.locateStrings(in.dataEnd);
            } else {
                in.data.setEndBit(in.dataEnd);
            }
        }
        bool isEntity = false;
        const std::string* dxfName = nullptr;
        const OdDwgObjectType* type = typeOf(in.type, isEntity, &dxfName);
        in.isEntity = isEntity;
        // A run of entities shares one region scope. The first object that is no entity closes it,
        // and the next entity opens a new one.
        if (!isEntity) {
            region.reset();
        } else if (!region) {
            region.emplace();
        }
        typeName = type != nullptr ? type->dxfName : (dxfName != nullptr ? dxfName->c_str() : "");
        readCommon(in);
        in.ownDataStart = in.data.position();
        in.ownHandlesStart = in.handles.position();
        // (Only a class names the book colours.)
        if (in.type >= 500 && std::strcmp(typeName, "DBCOLOR") == 0) {
            // A book colour: its colour with the names; the object itself is kept as it is.
            OdDwgStreams colour(in);
            // Kept by handle, because an entity that uses the colour may be read before it;
            // applyBookColors brings the two together.
            m_colorObjects[frame.handle] = colour.cmc();
        }
        if (type != nullptr) {
            object = type->create(in);
        } else if (in.type == 0x1F2) {
            object = OdDbProxyEntity::createObject();
        } else if (in.type == 0x1F3) {
            object = OdDbProxyObject::createObject();
        } else if (isEntity) {
            object = OdDbOpaqueEntity::createObject();
        } else {
            object = OdDbOpaqueObject::createObject();
        }
        // A type may be known well enough to create its object and still have no field reader; its
        // content then goes through readOpaque.
        if (type != nullptr && type->read != nullptr) {
            type->read(in, object.get());
        } else if (in.type == 0x1F2 || in.type == 0x1F3) {
            odDwgReadProxy(in, object.get());
        } else {
            readOpaque(in, object.get(), type, dxfName);
        }
        if (check != nullptr && type != nullptr && type->read != nullptr) {
            const std::uint64_t dataLeft = in.data.bitsLeft();
            const std::uint64_t handlesLeft = in.handles.bitsLeft();
            // A correct reader uses up the data exactly. Up to seven reference bits may remain as
            // the filling of the last byte; eight or more mean that a reference was not read.
            if (dataLeft != 0 || handlesLeft >= 8) {
                *check = std::string(typeName) + " " + std::to_string(frame.handle) + ": " + std::to_string(dataLeft)
                    + " data bits and " + std::to_string(handlesLeft) + " reference bits left";
            }
        }
    } catch (const OdDwgDamage& d) {
        // Each of these failures costs this object alone, and the walk goes on with the next.
        // Other exceptions are not caught and end the read.
        m_ctx.skipObjects(1, "object %llX (%s) at byte offset %zu is skipped: %s",
            static_cast<unsigned long long>(frame.handle), typeName, in.fileOffset, d.text.c_str());
        if (check != nullptr) {
            *check = std::string(typeName) + " " + std::to_string(frame.handle) + ": " + d.text;
        }
        return false;
    } catch (const ObjectFailed& d) {
        m_ctx.skipObjects(1, "object %llX at byte offset %zu is skipped: %s",
            static_cast<unsigned long long>(frame.handle), in.fileOffset, d.text.c_str());
        return false;
    } catch (const OdError& e) {
        m_ctx.skipObjects(1, "object %llX (%s) at byte offset %zu is skipped: %s",
            static_cast<unsigned long long>(frame.handle), typeName, in.fileOffset,
            OdDwgReadContext::utf8(e.description()).c_str());
        return false;
    }
    // Reached only when decoding succeeded, so a partly filled object never joins the database.
    addToDatabase(in, object.get());
    ++m_read;
    return true;
}

// Adds a decoded object to the database and applies its common fields. What depends on other
// objects being present is stored for the passes after reading. The contents of in are partly
// moved out, so it must not be used for them afterwards.
void OdDwgObjectReader::addToDatabase(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDatabase& db = m_ctx.db();
    if (in.isEntity && in.links.owner == 0) {
        // An entity without an owner handle names its space by mode: 1 gives the paper space, 2
        // the model space.
        in.links.owner = in.entMode == 1 ? m_paperSpace : (in.entMode == 2 ? m_modelSpace : 0);
    }
    const OdDbObjectId owner = m_ctx.idOf(in.links.owner);
    db.addOdDbObject(object, owner, OdDbHandle(in.handle));
    for (const OdDbObjectId& reactor : in.reactors) {
        object->addPersistentReactor(reactor);
    }
    if (!in.xDictionary.isNull()) {
        object->setExtensionDictionary(in.xDictionary);
    }
    // Whether a block may take the object, once for each class.
    const OdRxClass* objectClass = object->isA();
    auto known = std::find_if(m_blockEntityClasses.begin(), m_blockEntityClasses.end(),
        [objectClass](const auto& c) { return c.first == objectClass; });
    if (known == m_blockEntityClasses.end()) {
        const OdDbEntity* asEntity = OdDbEntity::cast(object).get();
        m_blockEntityClasses.emplace_back(objectClass, asEntity != nullptr && isBlockEntity(asEntity));
        // emplace_back may move the elements, which makes the old iterator invalid, so it is set
        // anew.
        known = m_blockEntityClasses.end() - 1;
    }
    if (known->second) {
        m_blockEntities.insert(in.handle);
    } else {
        m_blockEntities.erase(in.handle);
    }
    if (in.isEntity) {
        OdDbEntity* entity = static_cast<OdDbEntity*>(object);
        if (!in.layer.isNull()) {
            entity->setLayer(in.layer, false);
        }
        OdDbObjectId linetype = in.linetype;
        if (in.version() >= OdDb::vAC15) {
            // Flags 0 to 2 stand for the three linetypes frameObjects looked up; any other value
            // leaves the linetype the object referred to. A null result leaves the entity's
            // linetype alone.
            switch (in.linetypeFlags) {
            case 0:
                linetype = m_byLayerLinetype;
                break;
            case 1:
                linetype = m_byBlockLinetype;
                break;
            case 2:
                linetype = m_continuousLinetype;
                break;
            default:
                break;
            }
        } else if (in.isByLayerLinetype) {
            linetype = m_byLayerLinetype;
        }
        if (!linetype.isNull()) {
            entity->setLinetype(linetype, false);
        }
        entity->setColor(OdDwgObjectIn::kitColor(in.color), false);
        if (!in.color.colorName.empty() || !in.color.bookName.empty()) {
            entity->setColorName(
                OdString(in.color.colorName.c_str(), CP_UTF_8), OdString(in.color.bookName.c_str(), CP_UTF_8));
        }
        if (in.color.hasTransparency) {
            OdCmTransparency transparency;
            transparency.serializeIn(in.color.transparency);
            entity->setTransparency(transparency, false);
        }
        entity->setLinetypeScale(in.linetypeScale, false);
        entity->setVisibility((in.invisible & 1) != 0 ? OdDb::kInvisible : OdDb::kVisible, false);
        if (in.version() >= OdDb::vAC15) {
            entity->setLineWeight(static_cast<OdDb::LineWeight>(odDwgLineWeight(in.lineWeight)), false);
            // Larger values are not passed on, so the cast gets only 0 to 3.
            if (in.plotStyleFlags <= 3) {
                entity->setPlotStyleName(static_cast<OdDb::PlotStyleNameType>(in.plotStyleFlags), in.plotStyle, false);
            }
        }
        if (in.version() >= OdDb::vAC21 && in.materialFlags == 3 && !in.material.isNull()) {
            entity->setMaterial(in.material, false);
        }
        // A proxy entity keeps its graphics with its proxy data (where DXF files hold them), once.
        if (!in.graphics.isEmpty() && in.type != 0x1F2) {
            entity->setProxyGraphics(in.graphics);
        }
        // The colour object may not have been read yet. The colour set above stays unless
        // applyBookColors finds the book colour.
        if (in.color.hasBookReference && !in.colorBook.isNull()) {
            m_bookColored.emplace_back(in.handle, in.colorBook.getHandle().value());
        }
    }
    if (!in.eed.empty()) {
        m_eed.emplace_back(in.handle, std::move(in.eed));
    }
    OdDwgLinks& links = in.links;
    if (links.chained) {
        // Neighbouring handles are the compact case: 0x50 followed by 0x51 is a mark in the set,
        // while 0x50 followed by 0x80 needs an entry in the map. A next of 0 is stored in neither
        // and ends the chain.
        if (links.next == in.handle + 1) {
            m_nextIsFollowing.insert(in.handle);
        } else if (links.next != 0) {
            m_next[in.handle] = links.next;
        }
    }
    if (links.namesOthers()) {
        // Moves the links away, so this has to stay after the uses of links.chained and
        // links.next.
        keepLinks(in.handle, links);
    }
}

// Runs the whole read. objectsRead, if given, is called when the objects are in the database but
// not yet linked, so it must not count on tables, blocks or dictionaries being filled.
void OdDwgObjectReader::read(const std::function<void()>& objectsRead)
{
    // Objects are filled before they join the database.
    OdDbLoadingScope loading;
    frameObjects();
    {
        std::optional<KvAllocationRegion::Scope> region;
        forEachFileObject([this, &region](const OdDwgObjectMap::Entry& e) {
            Frame f;
            // The check values were computed in frameObjects, so this pass repeats only the frame,
            // which was not kept.
            if (frameAt(e, f, false)) {
                readObject(f, nullptr, region);
            }
        });
    }
    if (objectsRead) {
        objectsRead();
    }
    linkTables();
    linkBlocks();
    linkSequences();
    linkDictionaries();
    applyExtendedData();
    applyBookColors();
}

// Replaces the colour of entities that refer to a colour object, now that the objects have been
// read. An entity that cannot be opened is passed over, and one whose colour was not found keeps
// its colour with a warning.
void OdDwgObjectReader::applyBookColors()
{
    for (const auto& [handle, colorHandle] : m_bookColored) {
        const auto color = m_colorObjects.find(colorHandle);
        OdDbEntityPtr entity = OdDbEntity::cast(m_ctx.idOf(handle).openObject(OdDb::kForWrite).get());
        if (entity.isNull()) {
            continue;
        }
        if (color == m_colorObjects.end()) {
            m_ctx.warn(KvLoss::kValuesReplaced,
                "object %llX names the book colour %llX, which is no colour object; its colour index stays",
                static_cast<unsigned long long>(handle), static_cast<unsigned long long>(colorHandle));
            continue;
        }
        entity->setColor(OdDwgObjectIn::kitColor(color->second), false);
        entity->setColorName(
            OdString(color->second.colorName.c_str(), CP_UTF_8), OdString(color->second.bookName.c_str(), CP_UTF_8));
    }
}

// Reads the objects without linking them and returns a line for each one that readObject found a
// problem in. This shows where a type's reader does not match the fields in the file.
std::vector<std::string> OdDwgObjectReader::checkFieldOrder(OdDwgReadContext& ctx, const OdDwgFile& file)
{
    OdDwgHeaderReader header;
    OdDwgObjectReader reader(ctx, file, header);
    OdDbLoadingScope loading;
    reader.frameObjects();
    std::vector<std::string> out;
    reader.forEachFileObject([&](const OdDwgObjectMap::Entry& e) {
        Frame f;
        std::string problem;
        if (reader.frameAt(e, f, false)) {
            std::optional<KvAllocationRegion::Scope> region;
            reader.readObject(f, &problem, region);
        }
        if (!problem.empty()) {
            out.push_back(problem);
        }
    });
    return out;
}

void OdDwgObjectReader::keepLinks(OdUInt64 handle, OdDwgLinks& links)
{
    std::uint32_t* at = nullptr;
    // The choice between table and map must be the same as in findLinks, or stored links would not
    // be found.
    if (handle < m_linkAtDense.size()) {
        at = &m_linkAtDense[static_cast<std::size_t>(handle)];
    } else {
        at = &m_linkAt.try_emplace(handle, 0).first->second;
    }
    // Places are stored plus one, so that 0, the initial value of both the table and the map,
    // means no links. The first links stored get 1 and lie at index 0. A second call for the same
    // handle overwrites its links.
    if (*at == 0) {
        m_links.emplace_back();
        *at = static_cast<std::uint32_t>(m_links.size());
    }
    m_links[*at - 1] = { handle, std::move(links) };
}

// Gives a shared empty value when nothing is stored, so callers need no null test; findLinks is
// for those who must tell the difference.
const OdDwgLinks& OdDwgObjectReader::linksOf(OdUInt64 handle) const
{
    static const OdDwgLinks kNone;
    const OdDwgLinks* links = findLinks(handle);
    return links == nullptr ? kNone : *links;
}

const OdDwgLinks* OdDwgObjectReader::findLinks(OdUInt64 handle) const
{
    std::uint32_t at = 0;
    if (handle < m_linkAtDense.size()) {
        at = m_linkAtDense[static_cast<std::size_t>(handle)];
    } else if (const auto it = m_linkAt.find(handle); it != m_linkAt.end()) {
        at = it->second;
    }
    return at == 0 ? nullptr : &m_links[at - 1].second;
}

// Having an id is not enough: frameObjects makes one for each registered handle, and readObject
// may still skip the object.
bool OdDwgObjectReader::wasRead(OdUInt64 handle) const
{
    return m_ctx.idOf(handle).isResident();
}

// Gives the handles an object owns, from its stored list or by following the chain. The result
// refers to the links or to m_chained, which the next walk overwrites, so it must be used or
// copied before chain is called again.
const std::vector<OdUInt64>& OdDwgObjectReader::chain(const OdDwgLinks& links, std::size_t limit)
{
    if (links.ownsList) {
        return links.owned;
    }
    std::vector<OdUInt64>& out = m_chained;
    out.clear();
    // Files before 2004 chain the owned objects from the first to the last through their links;
    // the walk stops at the last, at a missing or repeated object and after as many steps as
    // there are objects.
    OdUInt64 h = links.first;
    OdUInt64 missing = 0;
    // insert fails for a handle already met in this walk, which ends a chain that loops. The limit
    // is tested first, so no handle is marked that the clean-up below would miss.
    while (h != 0 && out.size() < limit && m_walked.insert(h)) {
        if (!wasRead(h)) {
            missing = h;
            break;
        }
        out.push_back(h);
        if (h == links.last) {
            break;
        }
        const auto stored = m_next.find(h);
        // For a chain from 0x50 to 0x52 with neighbouring handles, the map has no entry and the
        // set gives 0x51 and 0x52, where the test above stops.
        h = stored != m_next.end() ? stored->second : (m_nextIsFollowing.contains(h) ? h + 1 : 0);
    }
    // Taking out only the handles of this walk leaves m_walked empty for the next one, at a cost
    // that follows the chain's length and not the file's size.
    for (OdUInt64 walked : out) {
        m_walked.erase(walked);
    }
    if (missing != 0) {
        // The missing handle was marked but never added to out, so the loop above does not remove
        // it.
        m_walked.erase(missing);
    }
    return out;
}
