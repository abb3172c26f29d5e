/*
 * Puts the fields of one object into the streams of an OdDwgObjectOut as a shared field
 * description calls for them. Nothing is buffered or reordered here, so the order of the
 * description's calls is the order of the bits. Plain values go to out.data as bit codes, while
 * texts and references go through out itself. The count calls take the real size of a list, store
 * it and return the number the description then loops over. Calls that matter only while reading,
 * such as resize and requireRefs, do nothing here.
 */
#pragma once

#include "kit/db/OdDbOpaqueData.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgObjectOut.h"
#include "kit/dwg/OdDwgObjectWriters.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

// The calls a record's field description makes, on the writing side: the same calls as
// OdDwgFieldIn, each writing its argument. See OdDwgFieldIn.
class OdDwgFieldOut {
public:
    // A compile-time constant, so a description can use it in an if constexpr and keep code for
    // one direction from being compiled for the other.
    static constexpr bool kReading = false;

    explicit OdDwgFieldOut(OdDwgObjectOut& out)
        : out(out)
    {
    }

    // Held by reference, so the target must outlive this object. The write position lives in the
    // target, and a second OdDwgFieldOut on it carries on where the first stopped.
    OdDwgObjectOut& out;

    OdDb::DwgVersion version() const { return out.version(); }
    // Inclusive, and dependent on the version enumerators rising with time: since(vAC18) holds for
    // vAC18 itself.
    bool since(OdDb::DwgVersion v) const { return out.version() >= v; }

    // --- Bit codes of the data stream -----------------------------------------------------------
    void b(const bool& v) { out.data.b(v); }
    void bb(const unsigned& v) { out.data.bb(v); }
    void bs(const OdInt16& v) { out.data.bs(v); }
    void bl(const OdInt32& v) { out.data.bl(v); }
    void bd(const double& v) { out.data.bd(v); }
    void bll(const OdUInt64& v) { out.data.bll(v); }
    // The default must be a value the reader also has at this point, such as a field read earlier,
    // because the code may store only how v differs from it.
    void dd(const double& v, double defaultValue) { out.data.dd(v, defaultValue); }
    void bt(const double& v) { out.data.bt(v); }
    void rc(const OdUInt8& v) { out.data.rc(v); }
    void rs(const OdInt16& v) { out.data.rs(v); }
    void rd(const double& v) { out.data.rd(v); }
    void rl(const OdInt32& v) { out.data.rl(v); }
    void rd2(const OdGePoint2d& v) { out.data.rd2(v); }
    void rd3(const OdGePoint3d& v) { out.data.rd3(v); }
    void bd2(const OdGePoint2d& v) { out.data.bd2(v); }
    void bd3(const OdGePoint3d& v) { out.data.bd3(v); }
    void bd3(const OdGeVector3d& v) { out.data.bd3(v); }
    void dd2(const OdGePoint2d& v, const OdGePoint2d& defaultValue) { out.data.dd2(v, defaultValue); }
    // The bytes of v, padded with zeros to n.
    void rcBytes(const std::string& v, std::size_t n)
    {
        // The resize also cuts: with n = 4, "AB" gives two letters and two zeros, and "ABCDE"
        // gives "ABCD". Exactly n bytes must go out, as the reader takes n.
        std::string padded = v;
        padded.resize(n, '\0');
        out.data.bytes(padded.data(), padded.size());
    }
    // The bytes of v, all of them.
    void bytes(const OdBinaryData& v, OdUInt64) { out.data.bytes(v.data(), v.size()); }
    void cmc(const OdCmColor& v) { out.cmc(v); }
    // ENC: the index before 2004, then the index with its flags, the true colour unless a book's
    // colour object gives it, and the transparency.
    void enc(const OdDwgColor& v)
    {
        if (!since(OdDb::vAC18)) {
            out.data.bs(v.index);
            return;
        }
        // Nine bits hold the indexes up to 256 and keep a negative index from spilling into the
        // flag bits above.
        unsigned flags = static_cast<unsigned>(v.index) & 0x1FF;
        // A book reference wins over a true colour. Index 5 with a true colour and transparency
        // gives 0x8005, then 0xA005.
        flags |= v.hasBookReference ? 0xC000 : (v.hasRgb ? 0x8000 : 0);
        flags |= v.hasTransparency ? 0x2000 : 0;
        out.data.bs(static_cast<OdInt16>(flags));
        // Both bits are compared because a book reference, 0xC000, has 0x8000 set too; testing
        // that bit alone would store a true colour the flags do not announce.
        if ((flags & 0xC000) == 0x8000) {
            out.data.bl(static_cast<OdInt32>(v.rgb));
        }
        if ((flags & 0x2000) != 0) {
            out.data.bl(static_cast<OdInt32>(v.transparency));
        }
    }
    // An index colour written with a negative index when negativeIndex is set.
    void cmc(const OdCmColor& v, const bool& negativeIndex)
    {
        // Only an index colour has an index to negate, so other colours are written the usual way
        // and the flag is dropped.
        if (!negativeIndex || !v.isByACI()) {
            out.cmc(v);
            return;
        }
        const OdInt16 index = static_cast<OdInt16>(v.colorIndex());
        // Index 7 is stored as -7, from which the reader gets back both the 7 and the flag.
        out.data.bs(static_cast<OdInt16>(-index));
        // From 2004 on a CMC goes on with the colour value and a byte telling which names follow;
        // zero means none.
        if (out.version() >= OdDb::vAC18) {
            out.data.bl(static_cast<OdInt32>(v.color()));
            out.data.rc(0);
        }
    }
    void bsColor(const OdCmColor& v) { out.colorIndex(v); }
    void cmc(const OdCmColor& v, const OdString& colorName, const OdString& bookName) { out.cmc(v, colorName, bookName); }
    void dataH(const OdUInt64& v) { out.data.h(0, v); }

    void be(const OdGeVector3d& v) { out.data.be(v); }
    void normal3(const OdGeVector3d& v) { out.data.bd3(v); }

    // --- Texts and references ---------------------------------------------------------------------
    void tv(const OdString& v) { out.tv(v); }
    void ref(unsigned code, const OdDbObjectId& id) { out.ref(code, id); }
    void h(unsigned code, const OdUInt64& handle) { out.refHandle(code, handle); }
    void refs(unsigned code, const OdDbObjectIdArray& ids, OdUInt32 n)
    {
        // The bound is n, not the size of ids, so n must not exceed that size and must match the
        // count stored earlier.
        for (OdUInt32 i = 0; i < n; ++i) {
            out.ref(code, ids[i]);
        }
    }
    void restOfRefs(const std::vector<std::pair<unsigned, OdUInt64>>& refs)
    {
        // Each handle keeps its own code. This has to be the last call that writes references,
        // since the reader takes all that are left.
        for (const auto& [code, handle] : refs) {
            out.refHandle(code, handle);
        }
    }

    void reactors(OdUInt32, const std::vector<OdDbObjectId>& ids)
    {
        // The count is ignored and the whole list written, so the number stored earlier must be
        // the size of this list. The reader drops null reactors, so a count kept from reading may
        // be too high.
        for (const OdDbObjectId& id : ids) {
            out.ref(kDwgSoftPointer, id);
        }
    }

    void rest(const OdDbOpaqueData& v) { odDwgWriteOpaqueData(out, v); }
    // A loop that runs while hasRef() holds would never end on this side; use it only to guard a
    // single reference.
    bool hasRef() const { return true; }
    void requireRefs(std::size_t) { }

    // --- Counts -------------------------------------------------------------------------------------
    // The writer's count n, checked against the field (more fails the write), then stored.
    OdUInt32 blCount(std::size_t n, std::uint64_t /*minBits*/, const char* what)
    {
        const OdUInt32 count = out.count(n, std::numeric_limits<OdInt32>::max(), what);
        out.data.bl(static_cast<OdInt32>(count));
        return count;
    }
    OdUInt32 bsCount(std::size_t n, std::uint64_t /*minBits*/, const char* what)
    {
        // The limit is the signed maximum because the field is read back as signed: 32767 items
        // fit, while 40000 would come back negative.
        const OdUInt32 count = out.count(n, std::numeric_limits<OdInt16>::max(), what);
        out.data.bs(static_cast<OdInt16>(count));
        return count;
    }
    OdUInt32 rcCount(std::size_t n, const char* what)
    {
        // One unsigned byte: 255 items fit, 256 do not.
        const OdUInt32 count = out.count(n, 0xFF, what);
        out.data.rc(static_cast<OdUInt8>(count));
        return count;
    }
    // n is not set here as it is on reading, so the record must already hold the right number.
    void blRefCount(const OdUInt32& n) { out.data.bl(static_cast<OdInt32>(n)); }
    void blTextCount(const OdUInt32& n) { out.data.bl(static_cast<OdInt32>(n)); }
    // An empty list is stored as 0, never as a negative value, though the reader takes both as
    // none.
    OdUInt32 bsCountOrNone(std::size_t n, std::uint64_t minBits, const char* what) { return bsCount(n, minBits, what); }
    OdUInt32 rcCount(std::size_t n, std::uint64_t /*minBits*/, const char* what)
    {
        const OdUInt32 count = out.count(n, 0xFF, what);
        out.data.rc(static_cast<OdUInt8>(count));
        return count;
    }
    template <class A> void resize(A&, OdUInt32) { }
    // Unlike the reader's version this does not grow the array, so k must be below its size.
    template <class A> auto& item(A& array, OdUInt32 k) { return array[k]; }
    [[noreturn]] void fail(const char* what) { out.refuse(what); }

    // A value out of range goes to the file unchanged, and the fallback is applied when it is read
    // again.
    template <class E> void checked(E&, int, int, E, const char*) { }
};
