// The DWG reader's answers to versions it does not read, to damaged files, and its place behind
// the database's and the host services' readFile.
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/dwg/OdDwgCrc.h"
#include "kit/dwg/OdDwgLz77.h"
#include "kit/dwg/OdDwgObjectData.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The error a read of the bytes throws; eOk when it reads.
OdError ReadError(const std::string& bytes)
{
    try {
        dwgtest::readDwg(bytes);
    } catch (const OdError& e) {
        return e;
    }
    return OdError(eOk);
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& part)
{
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

} // namespace

TEST(OdDwgReader, VersionsItDoesNotReadFailWithTheirName)
{
    const std::string r11 = dwgtest::corpusBytes("libredwg/r11/entities-2d.dwg");
    if (!r11.empty()) {
        const OdError e = ReadError(r11);
        EXPECT_EQ(e.code(), eNotImplementedYet);
        EXPECT_NE(Narrow(e.description()).find("AC1009"), std::string::npos) << Narrow(e.description());
    }
    const OdError unknown = ReadError("AC1099 and more");
    EXPECT_EQ(unknown.code(), eInvalidDrawing);
}

TEST(OdDwgReader, DamagedStructureFailsNamingTheSectionAndOffset)
{
    const OdError random = ReadError(std::string("AC1015") + "\x13\x8a\x01\xff\x42\x07\x99\x00\x10\x55");
    EXPECT_EQ(random.code(), eInvalidDrawing);
    EXPECT_NE(Narrow(random.description()).find("byte offset"), std::string::npos) << Narrow(random.description());

    std::string line = dwgtest::corpusBytes("libredwg/2000/Line.dwg");
    if (line.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    // The header section's locator points past the end of the file: the file header's check value
    // no longer matches; made to match again, the locator itself is named.
    std::string moved = line;
    moved[0x1A + 3] = '\x7F';
    const OdError check = ReadError(moved);
    EXPECT_EQ(check.code(), eInvalidDrawing);
    EXPECT_EQ(Narrow(check.description()),
        "damaged DWG file of version AC1015: file header at byte offset 0: the check value does not match");
    const std::size_t count = static_cast<unsigned char>(moved[0x15]);
    const std::size_t recordsEnd = 0x15 + 4 + count * 9;
    static const std::uint16_t kXor[] = { 0xA598, 0x8101, 0x3CC4, 0x8461 };
    const std::uint16_t crc
        = odDwgCrc16(reinterpret_cast<const std::uint8_t*>(moved.data()), recordsEnd, 0) ^ kXor[count - 3];
    moved[recordsEnd] = static_cast<char>(crc & 0xFF);
    moved[recordsEnd + 1] = static_cast<char>(crc >> 8);
    const OdError locator = ReadError(moved);
    EXPECT_EQ(locator.code(), eInvalidDrawing);
    EXPECT_NE(Narrow(locator.description()).find("header section"), std::string::npos) << Narrow(locator.description());
}

// A changed byte inside one object: the check value that no longer matches and the object it
// leaves out are told, each in one line naming the handle and offset, of the kind the host counts
// it under; the rest of the drawing reads.
TEST(OdDwgReader, DamagedObjectsAreSkippedWithOneLineAndCounted)
{
    std::string bytes = dwgtest::corpusBytes("libredwg/2000/Line.dwg");
    if (bytes.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdStaticRxObject<dxftest::LogServices> clean;
    OdDbDatabasePtr original = dwgtest::readDwg(bytes, &clean);
    EXPECT_EQ(clean.lines, std::vector<std::string>());

    // Bytes of objects after the classes section, changed one at a time.
    for (std::size_t at : { 0x72E0u, 0x7400u, 0x7600u, 0x8000u }) {
        SCOPED_TRACE(at);
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        OdStaticRxObject<dxftest::LogServices> services;
        dwgtest::readDwg(changed, &services);
        ASSERT_GE(services.lines.size(), 2u);
        EXPECT_EQ(Count(services.lines, "is skipped: its check value does not match"), 1u);
        EXPECT_EQ(std::count(services.groups.begin(), services.groups.end(), "objects skipped"), 1);
        EXPECT_EQ(std::count(services.groups.begin(), services.groups.end(), "check values failed"), 1);
    }
}

// A file of many objects has its frames checked in parts: objects damaged early and late in it are
// each told once, in the order of the file, and every other object reads.
TEST(OdDwgReader, DamagedObjectsOfALargeFileAreToldInTheFilesOrder)
{
    constexpr int kLines = 24000;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    {
        OdDbBlockTableRecordPtr model
            = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
        for (int i = 0; i < kLines; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            model->appendOdDbEntity(line);
        }
    }
    const std::string bytes = dwgtest::writeDwg(db, OdDb::kDHL_1015);
    auto linesIn = [](OdDbDatabase* read) {
        OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(read->getModelSpaceId().openObject().get());
        int count = 0;
        for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
            count += OdDbLine::cast(it->entity().get()).isNull() ? 0 : 1;
        }
        return count;
    };
    OdStaticRxObject<dxftest::LogServices> clean;
    EXPECT_EQ(linesIn(dwgtest::readDwg(bytes, &clean)), kLines);
    EXPECT_EQ(clean.lines, std::vector<std::string>());

    // A byte of an object near the start of the objects and one near their end.
    std::string changed = bytes;
    for (const std::size_t at : { bytes.size() / 10, bytes.size() * 8 / 10 }) {
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
    }
    OdStaticRxObject<dxftest::LogServices> services;
    OdDbDatabasePtr read = dwgtest::readDwg(changed, &services);
    EXPECT_EQ(linesIn(read), kLines - 2);
    std::vector<unsigned long long> skipped;
    for (const std::string& line : services.lines) {
        const std::size_t at = line.find("object ");
        if (line.find("is skipped") != std::string::npos && at != std::string::npos) {
            skipped.push_back(std::stoull(line.substr(at + 7), nullptr, 16));
        }
    }
    ASSERT_EQ(skipped.size(), 2u) << ::testing::PrintToString(services.lines);
    EXPECT_LT(skipped[0], skipped[1]);
    EXPECT_EQ(Count(services.lines, "is skipped: its check value does not match"), 2u);
    EXPECT_EQ(std::count(services.groups.begin(), services.groups.end(), "objects skipped"), 2);
}

TEST(OdDwgReader, PreviewBecomesTheThumbnail)
{
    const std::string bytes = dwgtest::corpusBytes("libredwg/sample_2000.dwg");
    if (bytes.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    const OdBinaryData& bitmap = db->thumbnailBitmap();
    ASSERT_GT(bitmap.size(), 40u);
    // A device-independent bitmap begins with the size of its header, 40.
    EXPECT_EQ(bitmap[0], 40);
}

// The host services' readFile reaches the DWG reader for a file that begins with "AC10", with no
// registration call of its own.
TEST(OdDwgReader, HostServicesReadFileReachesTheReader)
{
    const std::string path = dxftest::corpusPath("libredwg/2000/Line.dwg");
    if (path.empty() || !std::filesystem::exists(path)) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdStaticRxObject<RxSystemServicesImpl> system;
    OdStaticRxObject<ExHostAppServices> services;
    odInitialize(&system);
    OdDbDatabasePtr db = services.readFile(OdString(path.c_str(), CP_UTF_8));
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(db->originalFileVersion(), OdDb::vAC15);
    EXPECT_FALSE(db->isDatabaseLoading());
    OdDbLinePtr line = OdDbLine::cast(db->getOdDbObjectId(OdDbHandle(0x1CA)).openObject().get());
    EXPECT_FALSE(line.isNull());
    odUninitialize();
}

// A drawing of 2004 or later whose data are encrypted with a password: the read fails saying so,
// and the password given to readFile appears in no log line and no error text.
TEST(OdDwgReader, PasswordProtectedDrawingFailsSayingSo)
{
    int tried = 0;
    for (const char* name : { "libredwg/2004/Line.dwg", "libredwg/2007/Line.dwg" }) {
        SCOPED_TRACE(name);
        std::string bytes = dwgtest::corpusBytes(name);
        if (bytes.empty()) {
            continue;
        }
        ++tried;
        // The security flags of the file header: the data are encrypted.
        bytes[0x18] = 0x01;
        const std::string path
            = (std::filesystem::temp_directory_path() / ("kit_dwg_password_test_" + std::to_string(getpid()) + ".dwg"))
                  .string();
        {
            std::ofstream out(path, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        OdStaticRxObject<RxSystemServicesImpl> system;
        OdStaticRxObject<dxftest::LogServices> services;
        odInitialize(&system);
        const std::string password = "s3cret-Pa55";
        std::string text;
        try {
            services.readFile(OdString(path.c_str(), CP_UTF_8), false, false, Oda::kShareDenyNo,
                OdString(password.c_str(), CP_UTF_8));
            ADD_FAILURE() << "the protected drawing was read";
        } catch (const OdError& e) {
            text = Narrow(e.description());
        }
        odUninitialize();
        std::filesystem::remove(path);
        EXPECT_NE(text.find("password"), std::string::npos) << text;
        EXPECT_EQ(text.find(password), std::string::npos);
        for (const std::string& line : services.lines) {
            EXPECT_EQ(line.find(password), std::string::npos) << line;
        }
    }
    if (tried == 0) {
        GTEST_SKIP() << "no shared drawings";
    }
}

// A new drawing of the authoring program holds the default records every drawing has.
TEST(OdDwgReader, EmptyDrawingHasTheDefaultRecords)
{
    const std::string bytes = dwgtest::corpusBytes("acadsharp/empty.dwg");
    if (bytes.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    EXPECT_EQ(db->originalFileVersion(), OdDb::vAC32);

    auto has = [&](const OdDbObjectId& tableId, const char* name) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
        return !table.isNull() && table->has(OdString(name, CP_ASCII));
    };
    EXPECT_TRUE(has(db->getLayerTableId(), "0"));
    EXPECT_TRUE(has(db->getLinetypeTableId(), "ByBlock"));
    EXPECT_TRUE(has(db->getLinetypeTableId(), "ByLayer"));
    EXPECT_TRUE(has(db->getLinetypeTableId(), "Continuous"));
    EXPECT_TRUE(has(db->getTextStyleTableId(), "Standard"));

    for (const OdDbObjectId& spaceId : { db->getModelSpaceId(), db->getPaperSpaceId() }) {
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject().get());
        ASSERT_FALSE(space.isNull());
        OdDbObjectPtr layout = space->getLayoutId().openObject();
        ASSERT_FALSE(layout.isNull()) << Narrow(space->getName());
        EXPECT_EQ(Narrow(layout->isA()->name()), "AcDbLayout");
    }
    EXPECT_EQ(Narrow(OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get())->getName()), "*Model_Space");

    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_FALSE(named.isNull());
    EXPECT_TRUE(named->has(OdString("ACAD_GROUP", CP_ASCII)));
    EXPECT_TRUE(named->has(OdString("ACAD_LAYOUT", CP_ASCII)));
    OdDbDictionaryPtr layouts
        = OdDbDictionary::cast(named->getAt(OdString("ACAD_LAYOUT", CP_ASCII)).openObject().get());
    ASSERT_FALSE(layouts.isNull());
    EXPECT_TRUE(layouts->has(OdString("Model", CP_ASCII)));
}

// A read that holds the file whole lets its bytes go once the objects are read when nothing it goes
// on with lies in them (2004 and later: every section it keeps is decompressed into storage of its
// own), and keeps them otherwise (2000: the object map and the preview lie in the file). Either way
// it reads what a read of borrowed bytes reads, the preview included.
TEST(OdDwgReader, AReadHoldingTheFileLetsItsBytesGoAndReadsTheSame)
{
    const struct {
        const char* file;
        bool bytesGo;
    } cases[] = {
        { "libredwg/2000/Arc.dwg", false },
        { "libredwg/sample_2000.dwg", false },
        { "libredwg/2004/Arc.dwg", true },
        { "libredwg/2007/Arc.dwg", true },
        { "libredwg/2018/Arc.dwg", true },
        { "realworld/sample_AC1018.dwg", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = dwgtest::corpusBytes(c.file);
        if (bytes.empty()) {
            GTEST_SKIP() << "no shared drawings";
        }
        OdDbDatabasePtr borrowed = dwgtest::readDwg(bytes);

        OdStreamBytes held;
        held.length = bytes.size();
        held.bytes = std::make_unique<char[]>(bytes.size() + 1);
        std::copy(bytes.begin(), bytes.end(), held.bytes.get());
        static OdStaticRxObject<dxftest::LogServices> quiet;
        OdDbDatabasePtr owned = OdDbDatabase::createObject();
        owned->setAppServices(&quiet);
        owned->setDatabaseLoading(true);
        OdDwgReader::read(*owned, held);
        owned->setDatabaseLoading(false);

        EXPECT_EQ(held.data() == nullptr, c.bytesGo);
        EXPECT_EQ(held.size() == 0, c.bytesGo);
        const OdBinaryData& a = borrowed->thumbnailBitmap();
        const OdBinaryData& b = owned->thumbnailBitmap();
        EXPECT_TRUE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
        EXPECT_EQ(dwgtest::writeDwg(owned.get(), OdDb::vAC32, true), dwgtest::writeDwg(borrowed.get(), OdDb::vAC32, true));
        EXPECT_EQ(dwgtest::writeDwg(owned.get(), OdDb::vAC15, true), dwgtest::writeDwg(borrowed.get(), OdDb::vAC15, true));
    }
}

// Object data let go keep their size, and a view of them gets no bytes.
// Views across compressed pages gather the pages' bytes, a gap between pages reading as zeros,
// also where a larger view across them held other bytes before; pieces hand the same bytes page by
// page and gap by gap.
TEST(OdDwgReader, ObjectDataViewsAcrossPagesAndGaps)
{
    std::vector<std::uint8_t> first(100), second(100);
    for (std::size_t i = 0; i < 100; ++i) {
        first[i] = static_cast<std::uint8_t>(1 + i % 200);
        second[i] = static_cast<std::uint8_t>(101 + i % 150);
    }
    const std::vector<std::uint8_t> packedFirst = odDwgLz77Compress(first.data(), first.size());
    const std::vector<std::uint8_t> packedSecond = odDwgLz77Compress(second.data(), second.size());
    // [0, 100) the first page, [100, 120) no page, [120, 220) the second.
    std::vector<OdDwgObjectData::Page> pages(2);
    pages[0].start = 0;
    pages[0].size = pages[0].capacity = 100;
    pages[0].stored = packedFirst.data();
    pages[0].storedSize = packedFirst.size();
    pages[1].start = 120;
    pages[1].size = pages[1].capacity = 100;
    pages[1].stored = packedSecond.data();
    pages[1].storedSize = packedSecond.size();
    OdDwgObjectData data;
    data.setPages(pages, 220, 0);
    const auto expected = [&](std::size_t offset) -> std::uint8_t {
        return offset < 100 ? first[offset] : offset < 120 ? 0 : second[offset - 120];
    };
    struct View {
        std::size_t offset, length, got;
    };
    for (const View& v : { View { 10, 200, 200 }, View { 0, 220, 220 }, View { 80, 60, 60 }, View { 95, 10, 10 },
             View { 110, 20, 20 }, View { 50, 500, 170 }, View { 99, 2, 2 }, View { 0, 100, 100 } }) {
        std::size_t got = 0;
        const std::uint8_t* bytes = data.view(v.offset, v.length, got);
        ASSERT_NE(bytes, nullptr) << v.offset;
        ASSERT_EQ(got, v.got) << v.offset;
        for (std::size_t i = 0; i < got; ++i)
            ASSERT_EQ(bytes[i], expected(v.offset + i)) << "view at " << v.offset << ", byte " << i;
        // Taken piece by piece, the same bytes, no piece reaching past its page or gap.
        std::size_t at = v.offset;
        std::size_t pieces = 0;
        while (at < v.offset + v.got) {
            std::size_t n = 0;
            const std::uint8_t* piece = data.piece(at, v.offset + v.length - at, n);
            ASSERT_NE(piece, nullptr) << at;
            ASSERT_GT(n, 0u) << at;
            ASSERT_LE(at + n, at < 100 ? 100u : at < 120 ? 120u : 220u) << at;
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(piece[i], expected(at + i)) << "piece at " << at << ", byte " << i;
            at += n;
            ++pieces;
        }
        EXPECT_EQ(at, v.offset + v.got);
        EXPECT_EQ(pieces, 1u + (v.offset < 100 && v.offset + v.got > 100) + (v.offset < 120 && v.offset + v.got > 120));
    }
    std::size_t got = 0;
    data.piece(220, 10, got);
    EXPECT_EQ(got, 0u);
}

TEST(OdDwgReader, ObjectDataLetGoGiveNoViews)
{
    const std::vector<std::uint8_t> bytes(64, 7);
    OdDwgObjectData data;
    data = OdDwgSlice { bytes.data(), bytes.size(), 100 };
    std::size_t got = 0;
    ASSERT_NE(data.view(8, 16, got), nullptr);
    EXPECT_EQ(got, 16u);
    data.release();
    EXPECT_EQ(data.size(), 64u);
    EXPECT_EQ(data.view(8, 16, got), nullptr);
    EXPECT_EQ(got, 0u);
}
