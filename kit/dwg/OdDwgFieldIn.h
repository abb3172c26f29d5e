#pragma once

#include "kit/dwg/OdDwgObjectIn.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <string>

// The calls a record's field description makes, on the reading side. OdDwgFieldOut offers the same
// calls for writing, so one description `template <class Io> void fields(Io& io, Record& r)` states
// a record's bit layout once for both: here each call reads a value into its argument.
//
// Values that a reader repairs (an unusable extrusion, an enumeration out of range) are repaired
// here, with the reader's log line; a writer writes them as they stand.
class OdDwgFieldIn {
public:
    static constexpr bool kReading = true;

    explicit OdDwgFieldIn(OdDwgObjectIn& in)
        : in(in)
    {
    }

    OdDwgObjectIn& in;

    OdDb::DwgVersion version() const { return in.version(); }
    bool since(OdDb::DwgVersion v) const { return in.version() >= v; }

    // --- Bit codes of the data stream -----------------------------------------------------------
    void b(bool& v) { v = in.data.b(); }
    void bb(unsigned& v) { v = in.data.bb(); }
    void bs(OdInt16& v) { v = in.data.bs(); }
    void bl(OdInt32& v) { v = in.data.bl(); }
    void bd(double& v) { v = in.data.bd(); }
    void bll(OdUInt64& v) { v = in.data.bll(); }
    void dd(double& v, double defaultValue) { v = in.data.dd(defaultValue); }
    void bt(double& v) { v = in.data.bt(); }
    void rc(OdUInt8& v) { v = in.data.rc(); }
    void rs(OdInt16& v) { v = in.data.rs(); }
    void rd(double& v) { v = in.data.rd(); }
    void rl(OdInt32& v) { v = in.data.rl(); }
    void rd2(OdGePoint2d& v) { v = in.data.rd2(); }
    void rd3(OdGePoint3d& v) { v = in.data.rd3(); }
    void bd2(OdGePoint2d& v) { v = in.data.bd2(); }
    void bd3(OdGePoint3d& v) { v = in.data.bd3(); }
    void bd3(OdGeVector3d& v)
    {
        const OdGePoint3d p = in.data.bd3();
        v = OdGeVector3d(p.x, p.y, p.z);
    }
    void dd2(OdGePoint2d& v, const OdGePoint2d& defaultValue) { v = in.data.dd2(defaultValue); }
    // Raw bytes (RC each): n of them.
    void rcBytes(std::string& v, std::size_t n)
    {
        v.assign(n, '\0');
        in.data.bytes(v.data(), v.size());
    }
    // Raw bytes (RC each): n of them, checked against the data left.
    void bytes(OdBinaryData& v, OdUInt64 n)
    {
        in.data.requireItems(n, 8);
        v.resize(static_cast<unsigned>(n));
        in.data.bytes(v.data(), static_cast<std::size_t>(n));
    }
    // A colour (CMC) in the kit's form, and one in the entity form (ENC) as stored.
    void cmc(OdCmColor& v) { v = OdDwgObjectIn::kitColor(in.cmc()); }
    void enc(OdDwgColor& v) { v = in.enc(); }
    // A CMC with the sign of its index: a negative index says so in negativeIndex and reads as its
    // positive. And a colour index alone (BS).
    void cmc(OdCmColor& v, bool& negativeIndex)
    {
        const OdDwgColor c = in.cmc();
        negativeIndex = c.index < 0;
        v = OdDwgObjectIn::kitColor(c);
    }
    void bsColor(OdCmColor& v)
    {
        OdDwgColor c;
        c.index = in.data.bs();
        v = OdDwgObjectIn::kitColor(c);
    }
    // A colour (CMC) with the names a colour object keeps.
    void cmc(OdCmColor& v, OdString& colorName, OdString& bookName)
    {
        const OdDwgColor c = in.cmc();
        v = OdDwgObjectIn::kitColor(c);
        colorName = OdString(c.colorName.c_str(), CP_UTF_8);
        bookName = OdString(c.bookName.c_str(), CP_UTF_8);
    }
    // A handle in the data stream (H): its value; the writer stores it with code 0.
    void dataH(OdUInt64& v) { v = in.data.h().handle; }

    // An extrusion direction (BE), and one stored as three bit doubles: a zero or unusable one
    // reads as the z axis.
    void be(OdGeVector3d& v) { v = OdDwgObjectIn::normal(in.data.be()); }
    void normal3(OdGeVector3d& v)
    {
        bd3(v);
        v = OdDwgObjectIn::normal(v);
    }

    // --- Texts and references ---------------------------------------------------------------------
    void tv(OdString& v) { v = in.tv(); }
    // A reference; the code is what the writer stores, the reader takes any.
    void ref(unsigned /*code*/, OdDbObjectId& id) { id = in.ref(); }
    // A handle as it stands (H), not resolved to an object.
    void h(unsigned /*code*/, OdUInt64& handle) { handle = in.h().handle; }
    // The n references of a count read before: checked against the references left, then read.
    void refs(unsigned /*code*/, OdDbObjectIdArray& ids, OdUInt32 n)
    {
        in.handles.requireItems(n, 8);
        ids.resize(n);
        for (OdDbObjectId& id : ids) {
            id = in.ref();
        }
    }
    // The references left, each with its code and the handle it yields.
    void restOfRefs(std::vector<std::pair<unsigned, OdUInt64>>& refs)
    {
        while (in.handles.bitsLeft() >= 8) {
            const OdDwgHandleRef r = in.h();
            refs.emplace_back(r.code, r.handle);
        }
    }

    // The rest of the record from here, kept as read: its data bits and the references left.
    void rest(OdDbOpaqueData& v)
    {
        v.dwgVersion = in.version();
        in.takeRestOfData(v.dwgData, v.dwgDataBits);
        in.takeRestOfReferences(v.dwgReferences);
    }
    // The n reactors of an object (soft pointers): checked against the references left; a reactor
    // naming no object is passed over.
    void reactors(OdUInt32 n, std::vector<OdDbObjectId>& ids)
    {
        in.handles.requireItems(n, 8);
        for (OdUInt32 i = 0; i < n; ++i) {
            const OdDbObjectId id = in.ref();
            if (!id.isNull()) {
                ids.push_back(id);
            }
        }
    }
    // Whether a further reference may follow (the writer's lists always hold theirs).
    bool hasRef() const { return in.handles.bitsLeft() >= 8; }
    // A number of references to come, checked against the references left.
    void requireRefs(std::size_t n) { in.handles.requireItems(n, 8); }

    // --- Counts -------------------------------------------------------------------------------------
    // A count stored as BL (or BS) of items each at least minBits long: read and checked against the
    // data left (the writer checks the count against the field instead). `n` is the writer's count.
    OdUInt32 blCount(std::size_t /*n*/, std::uint64_t minBits, const char* /*what*/)
    {
        return in.count(in.data.bl(), minBits);
    }
    OdUInt32 bsCount(std::size_t /*n*/, std::uint64_t minBits, const char* /*what*/)
    {
        return in.count(in.data.bs(), minBits);
    }
    // A count stored as RC: read as it stands (the writer checks it against the field).
    OdUInt32 rcCount(std::size_t /*n*/, const char* /*what*/) { return in.data.rc(); }
    // A count of references stored as BL: read and checked against the references left (the writer
    // stores its count as it stands).
    void blRefCount(OdUInt32& n) { n = in.refCount(in.data.bl()); }
    // A count of texts stored as BL: read and checked against the texts left (the writer stores its
    // count as it stands).
    void blTextCount(OdUInt32& n) { n = in.textCount(in.data.bl()); }
    // A count stored as BS of which a negative value means none (checked against the data left).
    OdUInt32 bsCountOrNone(std::size_t /*n*/, std::uint64_t minBits, const char* /*what*/)
    {
        const OdInt16 value = in.data.bs();
        const OdUInt32 count = value < 0 ? 0 : static_cast<OdUInt32>(value);
        in.data.requireItems(count, minBits);
        return count;
    }
    // A count stored as RC of items each at least minBits long, checked against the data left.
    OdUInt32 rcCount(std::size_t /*n*/, std::uint64_t minBits, const char* /*what*/)
    {
        const unsigned n = in.data.rc();
        in.data.requireItems(n, minBits);
        return n;
    }
    // Makes room for the items of a count read (the writer's array already holds them).
    template <class A> void resize(A& array, OdUInt32 n) { array.resize(n); }
    // Item k of a counted list, made as it is read (a list of large items grows with the data read,
    // not with the count).
    template <class A> auto& item(A& array, OdUInt32 k)
    {
        if (k >= array.size()) {
            array.resize(k + 1);
        }
        return array[k];
    }
    // Data the description cannot take (a kind out of the format's range): the object fails.
    [[noreturn]] void fail(const char* what) { in.data.fail(what); }

    // An enumeration checked against its range: out of range, the fallback and one log line.
    template <class E> void checked(E& value, int low, int high, E fallback, const char* what)
    {
        const int raw = static_cast<int>(value);
        if (raw < low || raw > high) {
            in.ctx().warn(KvLoss::kValuesReplaced, "object %llX: %s %d is out of range; %d is taken",
                static_cast<unsigned long long>(in.handle), what, raw, static_cast<int>(fallback));
            value = fallback;
        }
    }
};
