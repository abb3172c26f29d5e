// The calls of a record description, written through OdDwgFieldOut and read back through
// OdDwgFieldIn: what one side stores, the other takes back, in each version form.
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/dwg/OdDwgFieldIn.h"
#include "kit/dwg/OdDwgFieldOut.h"
#include "kit/dwg/OdDwgReadContext.h"

#include "DwgFieldSupport.h"

#include <gtest/gtest.h>

namespace {

// The streams of one object as written, and a reader over them.
struct WrittenObject {
    // The bytes are owned here because the writer is gone once WriteObject returns, while the
    // readers in ReadObject point into these vectors.
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> handles;
};

// Runs the given calls on a fresh object writer and returns its two streams. Only whole bytes come
// back, not the count of bits used, so the calls given to ReadObject must take the same fields in
// the same order.
template <class Write> WrittenObject WriteObject(OdDbDatabase& db, OdDb::DwgVersion version, Write write)
{
    dwgtest::NoClassesFormat format;
    OdDbWritePlan plan(db, version, format);
    OdDwgWriteContext ctx(db, version, plan);
    // The same number is set as the handle on the reading side, so both sides work on the same
    // object.
    OdDwgObjectOut out(ctx, 0x40);
    OdDwgFieldOut io(out);
    write(io);
    return { out.data.bytes(), out.handles.bytes() };
}

// Sets up a reader at the start of both streams and runs the given calls on it. The version must
// be the one used for writing, and `w` must live until the calls are done.
template <class Read> void ReadObject(OdDbDatabase& db, OdDb::DwgVersion version, const WrittenObject& w, Read read)
{
    OdDwgReadContext ctx(db);
    OdDwgObjectIn in(ctx, version);
    in.handle = 0x40;
    in.data = OdDwgBitReader(w.data.data(), w.data.size(), version);
    in.handles = OdDwgBitReader(w.handles.data(), w.handles.size(), version);
    OdDwgFieldIn io(in);
    read(io);
}

} // namespace

TEST(OdDwgFieldIo, EntityColoursAndHandlesReadBackAsWritten)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    struct Case {
        const char* what;
        OdDwgColor color;
    };
    std::vector<Case> cases;
    cases.push_back({ "by layer", OdDwgColor() });
    OdDwgColor index;
    index.index = 3;
    cases.push_back({ "index", index });
    OdDwgColor rgb;
    rgb.index = 0;
    rgb.rgb = 0xC2102030;
    rgb.hasRgb = true;
    cases.push_back({ "true colour", rgb });
    OdDwgColor book;
    book.index = 7;
    book.hasBookReference = true;
    cases.push_back({ "book colour", book });
    // Copied from the true colour, so this case carries both the colour value and the
    // transparency.
    OdDwgColor see = rgb;
    see.transparency = 0x0200007F;
    see.hasTransparency = true;
    cases.push_back({ "true colour with transparency", see });

    for (const OdDb::DwgVersion version : { OdDb::vAC15, OdDb::vAC18, OdDb::vAC24, OdDb::vAC32 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in version " + std::to_string(static_cast<int>(version)));
            // Capturing by reference is fine, as WriteObject runs the calls before it returns.
            const WrittenObject w = WriteObject(*db, version, [&](OdDwgFieldOut& io) {
                io.enc(c.color);
                const OdUInt32 references = 2;
                io.blRefCount(references);
                const OdUInt64 first = 0x1A2B;
                const OdUInt64 second = 0;
                io.h(kDwgSoftPointer, first);
                io.h(kDwgHardPointer, second);
                // A known value after the colour and count: if either took a different number of
                // bits when read than when written, this would most likely come back wrong.
                const double after = 2.5;
                io.bd(after);
            });
            ReadObject(*db, version, w, [&](OdDwgFieldIn& io) {
                OdDwgColor back;
                io.enc(back);
                // The index is compared in every version; for vAC15 it is the only part of the
                // colour compared.
                EXPECT_EQ(back.index, c.color.index);
                if (version >= OdDb::vAC18) {
                    EXPECT_EQ(back.hasBookReference, c.color.hasBookReference);
                    // A book reference takes precedence: a colour with both would be expected back
                    // without its own value. The book case here sets no colour value, so it
                    // expects false either way.
                    EXPECT_EQ(back.hasRgb, c.color.hasRgb && !c.color.hasBookReference);
                    if (back.hasRgb) {
                        EXPECT_EQ(back.rgb, c.color.rgb);
                    }
                    EXPECT_EQ(back.hasTransparency, c.color.hasTransparency);
                    if (back.hasTransparency) {
                        EXPECT_EQ(back.transparency, c.color.transparency);
                    }
                }
                // The variables start at values other than those expected, so a call that leaves
                // one untouched fails.
                OdUInt32 references = 0;
                io.blRefCount(references);
                EXPECT_EQ(references, 2u);
                OdUInt64 first = 0;
                // Starts at 1 because the value written is 0, and a null reference must be stored
                // over it.
                OdUInt64 second = 1;
                io.h(kDwgSoftPointer, first);
                io.h(kDwgHardPointer, second);
                EXPECT_EQ(first, 0x1A2Bu);
                EXPECT_EQ(second, 0u);
                double after = 0.0;
                io.bd(after);
                EXPECT_EQ(after, 2.5);
            });
        }
    }
}
