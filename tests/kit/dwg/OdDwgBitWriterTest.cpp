// The bit codes the writer emits read back through the reader as the values given, in their
// shortest forms, at any bit offset.
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgBitWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// A table of cases, each pairing a call that writes one bit code with a call that reads it back,
// drives the first test, which runs every case at bit offsets 0 to 7. For each case it checks the
// value, the length where one is given, and that reader and writer stop at the same bit. Two more
// tests cover object types, in two versions, and the joining of one writer's bits onto another's.
// Write and read calls must match in order and version, since the reader takes whatever bits come
// next.
struct CodeCase {
    const char* name;
    std::function<void(OdDwgBitWriter&)> write;
    std::function<bool(OdDwgBitReader&)> readsBack;
    unsigned bits; // the length of the code's form, 0 for not checked
};

// Compares the bytes, because == would take -0.0 for 0.0 and hide a lost sign.
bool Same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<CodeCase> Cases()
{
    std::vector<CodeCase> cases;
    for (OdInt16 v : { OdInt16(0), OdInt16(256), OdInt16(1), OdInt16(255), OdInt16(-1), OdInt16(257), OdInt16(-32768) }) {
        // Two bits choose the form: 0 and 256 need nothing more, 1 to 255 add one byte (10), and
        // the rest, negatives included, add sixteen bits (18).
        const unsigned bits = v == 0 || v == 256 ? 2 : (v > 0 && v < 256 ? 10 : 18);
        cases.push_back({ "BS", [v](OdDwgBitWriter& w) { w.bs(v); }, [v](OdDwgBitReader& r) { return r.bs() == v; }, bits });
    }
    for (OdInt32 v : { 0, 1, 255, 256, -1, 0x7FFFFFFF, static_cast<OdInt32>(0x80000000) }) {
        // Unlike BS, 256 has no short form here and takes 2 + 32 = 34 bits.
        const unsigned bits = v == 0 ? 2 : (v > 0 && v < 256 ? 10 : 34);
        cases.push_back({ "BL", [v](OdDwgBitWriter& w) { w.bl(v); }, [v](OdDwgBitReader& r) { return r.bl() == v; }, bits });
    }
    for (double v : { 0.0, 1.0, -0.0, 0.5, -1.0, 1e300, std::numeric_limits<double>::denorm_min() }) {
        // -0.0 equals 0.0 in value but not in bits, so it must take the full 2 + 64 bits.
        const unsigned bits = Same(v, 0.0) || Same(v, 1.0) ? 2 : 66;
        cases.push_back({ "BD", [v](OdDwgBitWriter& w) { w.bd(v); }, [v](OdDwgBitReader& r) { return Same(r.bd(), v); }, bits });
    }
    // A double against its default: nothing, four bytes, six bytes or all eight.
    const struct {
        double value;
        double base;
        unsigned bits;
    } dd[] = { { 2.5, 2.5, 2 }, { 1.0000000001, 1.0, 34 }, { 1.001, 1.0, 50 }, { -7.0, 3.0, 66 } };
    for (const auto& c : dd) {
        cases.push_back({ "DD", [c](OdDwgBitWriter& w) { w.dd(c.value, c.base); },
            [c](OdDwgBitReader& r) { return Same(r.dd(c.base), c.value); }, c.bits });
    }
    // Only positive zero takes the single bit; -0.0 and 2.0 take one bit more than the 66 of a
    // full BD.
    for (double v : { 0.0, -0.0, 2.0 }) {
        cases.push_back({ "BT", [v](OdDwgBitWriter& w) { w.bt(v); }, [v](OdDwgBitReader& r) { return Same(r.bt(), v); },
            Same(v, 0.0) ? 1u : 67u });
    }
    for (const OdGeVector3d& v : { OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1), OdGeVector3d(0.6, 0.8, 0) }) {
        cases.push_back({ "BE", [v](OdDwgBitWriter& w) { w.be(v); },
            [v](OdDwgBitReader& r) { return r.be() == v; }, v == OdGeVector3d(0, 0, 1) ? 1u : 0u });
    }
    // These values fill zero, one, five and seven bytes.
    for (OdUInt64 v : { OdUInt64(0), OdUInt64(0x12), OdUInt64(0x123456789AULL), (OdUInt64(1) << 56) - 1 }) {
        cases.push_back({ "BLL", [v](OdDwgBitWriter& w) { w.bll(v); }, [v](OdDwgBitReader& r) { return r.bll() == v; }, 0 });
    }
    // 63 is the most that six bits hold and 64 needs a seventh, so both signs are tried on each
    // side of that step. The last value negates after the shift, as shifting a negative number
    // left is not defined in older C++.
    for (OdInt64 v : { OdInt64(0), OdInt64(63), OdInt64(64), OdInt64(-63), OdInt64(-64), OdInt64(1) << 40, -(OdInt64(1) << 40) }) {
        cases.push_back({ "MC", [v](OdDwgBitWriter& w) { w.mc(v); }, [v](OdDwgBitReader& r) { return r.mc() == v; }, 0 });
    }
    for (OdUInt64 v : { OdUInt64(0), OdUInt64(127), OdUInt64(128), OdUInt64(1) << 50 }) {
        cases.push_back({ "UMC", [v](OdDwgBitWriter& w) { w.umc(v); }, [v](OdDwgBitReader& r) { return r.umc() == v; }, 0 });
    }
    // The values need 0, 15, 16, 30 and 32 bits, to cross the steps between groups of fifteen.
    for (OdUInt32 v : { 0u, 0x7FFFu, 0x8000u, 0x3FFFFFFFu, 0xFFFFFFFFu }) {
        cases.push_back({ "MS", [v](OdDwgBitWriter& w) { w.ms(v); }, [v](OdDwgBitReader& r) { return r.ms() == v; }, 0 });
    }
    for (OdUInt64 v : { OdUInt64(0), OdUInt64(0x1F), OdUInt64(0x1234), ~OdUInt64(0) }) {
        cases.push_back({ "H", [v](OdDwgBitWriter& w) { w.h(5, v); },
            [v](OdDwgBitReader& r) {
                // Reading moves the position, so the reference is read once and both its parts are
                // checked from that copy.
                const OdDwgHandleRef ref = r.h();
                return ref.code == 5 && ref.handle == v;
            },
            0 });
    }
    // In binary these are 0, 10, 110 and 111: none begins another, so the reader knows where each
    // ends.
    for (unsigned v : { 0u, 2u, 6u, 7u }) {
        cases.push_back({ "3B", [v](OdDwgBitWriter& w) { w.b3(v); }, [v](OdDwgBitReader& r) { return r.b3() == v; }, 0 });
    }
    cases.push_back({ "RS RL RLL RD", [](OdDwgBitWriter& w) {
                         w.rs(-2);
                         w.rl(-3);
                         w.rll(0x0102030405060708ULL);
                         w.rd(3.25);
                     },
        [](OdDwgBitReader& r) { return r.rs() == -2 && r.rl() == -3 && r.rll() == 0x0102030405060708ULL && r.rd() == 3.25; },
        16 + 32 + 64 + 64 });
    cases.push_back({ "T and TU", [](OdDwgBitWriter& w) {
                         w.t8("abc");
                         w.tu(u"\x4E2D\x6587");
                     },
        [](OdDwgBitReader& r) { return r.t8() == "abc" && r.tu() == u"\x4E2D\x6587"; }, 10 + 24 + 10 + 32 });
    return cases;
}

TEST(OdDwgBitWriter, EveryCodeReadsBackAtEveryBitOffset)
{
    for (const CodeCase& c : Cases()) {
        for (unsigned offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE(std::string(c.name) + " at offset " + std::to_string(offset));
            OdDwgBitWriter w(OdDb::vAC15);
            // Mixed ones and zeros come before the code, so a writer that disturbs or relies on
            // earlier bits shows up; offset 0 adds none.
            w.bits(0x55, offset);
            c.write(w);
            const std::uint64_t written = w.position() - offset;
            if (c.bits != 0) {
                EXPECT_EQ(written, c.bits);
            }
            OdDwgBitReader r(w.bytes().data(), w.byteSize(), OdDb::vAC15);
            r.seek(offset);
            EXPECT_TRUE(c.readsBack(r));
            // A right value is not enough: a reader that took too many or too few bits would spoil
            // the field after it.
            EXPECT_EQ(r.position(), w.position());
        }
    }
}

TEST(OdDwgBitWriter, ObjectTypesTakeTheFormOfTheVersion)
{
    for (int type : { 1, 77, 255, 0x1F2, 0x1F3, 500, 0x2EF, 1000 }) {
        for (OdDb::DwgVersion version : { OdDb::vAC15, OdDb::vAC24 }) {
            OdDwgBitWriter w(version);
            w.ot(type);
            OdDwgBitReader r(w.bytes().data(), w.byteSize(), version);
            EXPECT_EQ(r.ot(), type) << type;
            // The length itself is not checked, only that both sides agree on it.
            EXPECT_EQ(r.position(), w.position());
        }
    }
}

TEST(OdDwgBitWriter, AppendsBitsOfAnotherStreamAnywhere)
{
    OdDwgBitWriter tail(OdDb::vAC15);
    // Eleven bits leave the last byte partly unused, and those spare bits must not be copied
    // along.
    tail.bits(0x5A5, 11);
    for (unsigned offset = 0; offset < 8; ++offset) {
        OdDwgBitWriter w(OdDb::vAC15);
        w.bits(0, offset);
        w.appendBits(tail);
        // This marker must follow the eleventh bit directly; the last check below finds it there.
        w.bits(1, 1);
        OdDwgBitReader r(w.bytes().data(), w.byteSize(), OdDb::vAC15);
        r.seek(offset);
        unsigned value = 0;
        for (int i = 0; i < 11; ++i) {
            // The first bit read is the highest: 1, 0, 1 make 5, and all eleven make 0x5A5.
            value = (value << 1) | (r.b() ? 1 : 0);
        }
        EXPECT_EQ(value, 0x5A5u) << offset;
        EXPECT_TRUE(r.b());
    }
}

} // namespace
