/*
 * Checks how KvOpenSave opens, repairs and writes drawings, and how KvReadOpt judges a path. For
 * each KvOpenSaveTest the fixture starts the kit, makes a fresh folder and puts countingReader in
 * place of the kit's file reader, so that g_readCalls shows how many reads a call caused and in
 * which mode. Some tests go further and swap the DXF writer or stop the module; TearDown puts the
 * hooks and the writer back. Tests built on the shared sample drawing skip themselves when it is
 * absent.
 */
#include "BridgeTestSupport.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvReadOpt.h"
#include "app/oda/MyServices.h"
#include "conversion/KvOdString.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbClasses.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/dxf/OdDxfWriter.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxSystemServices.h"
#include "kit/runtime/OdStreamBuf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path)
{
    // Binary mode keeps line ends as stored, so two files can be compared byte for byte. A file
    // that can't be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // Opening this way cuts an existing file to nothing first.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The handles of the model-space entities of a kit database, in their order, as hexadecimal text.
std::vector<std::string> modelSpaceHandles(OdDbDatabase* database)
{
    std::vector<std::string> handles;
    const OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        handles.push_back(KvOdString(it->objectId().getHandle().ascii()));
    return handles;
}

// What libredwg/sample_2000.dxf holds in model space. The same list is expected after a plain
// open, from a renamed copy and after a write and a second read, so handles and their order have
// to survive saving.
const std::vector<std::string> kSampleHandles = { "8D", "8E", "8F", "90", "91", "92" };

// Every call of the kit's file reader, with its partial-loading flag; the reading itself is the
// kit's own.
std::vector<bool> g_readCalls;

OdDbDatabasePtr countingReader(OdDbHostAppServices& services, const OdString& fileName, bool, bool partialLoad,
    Oda::FileShareMode shareMode, const OdPassword& password)
{
    // Noted before the file is touched, so a read that throws is counted too.
    g_readCalls.push_back(partialLoad);
    OdStreamBufPtr stream = odSystemServices()->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
    return OdDbDatabase::readFile(&services, *stream, fileName, partialLoad, password);
}

// A DXF writer that stores part of a file and then fails.
void failingWriter(OdDbDatabase&, OdStreamBuf& stream, OdDb::SaveType, OdDb::DwgVersion, bool, int)
{
    // The array ends in a zero byte that is not part of the text: sizeof is 24, and 23 bytes are
    // written.
    const char half[] = "  0\nSECTION\n  2\nHEADER\n";
    stream.putBytes(half, sizeof half - 1);
    // By now the stream already holds bytes, so whoever called the writer has a partly written
    // file to deal with.
    throw OdError(eFileAccessErr);
}

// Reaches the protected raw name setter, which a file reader uses, to make unnamed records.
struct RawName : OdDbSymbolTableRecord {
    // C++ lets a derived class name a protected base member only through itself, hence
    // &RawName::setNameRaw. The resulting member pointer belongs to the base class, so it can be
    // applied to a record that is not a RawName.
    static void clear(OdDbSymbolTableRecord* record) { (record->*(&RawName::setNameRaw))(OdString()); }
};

class KvOpenSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvDwgModule::Init();
        // A fatal failure in SetUp makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("kvopensaveXXXXXX");
        ASSERT_FALSE(folder.empty());
        // The list is global and would otherwise carry over the reads of the test before.
        g_readCalls.clear();
        OdDbHostAppServices::setReadFileFunc(&countingReader);
    }

    void TearDown() override
    {
        // Reader and writer hooks are set for the whole process. Without these two calls
        // countingReader, or a failingWriter left by a test that ended early, would serve the
        // tests that follow.
        odDbInstallHooks();
        OdDxfWriter::install();
        KvDwgModule::Uninit();
        fs::remove_all(folder);
    }

    // The defaults ask for a full, multi-threaded load. The retry test depends on partialLoad
    // being false here, because a call that already asks for partial loading gets no second try.
    bool open(const std::string& path, OdDbDatabasePtr& database, KvStringA& error, bool partialLoad = false,
        bool multiThreaded = true)
    {
        return KvOpenSave::Open(
            KvStringA(path), nullptr, database, error, 64, true, nullptr, partialLoad, multiThreaded, true);
    }

    std::vector<std::string> folderEntries() const
    {
        // A directory is listed in no fixed order, so compare this result only where at most one
        // entry is expected.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string folder;
};

} // namespace

TEST_F(KvOpenSaveTest, AnEmptyNameOrAStoppedKitReadsNothing)
{
    bridgetest::LogCapture capture;
    OdDbDatabasePtr database;
    KvStringA error;
    EXPECT_FALSE(open("", database, error));
    EXPECT_EQ(error, "文件名为空 (no file name)");
    EXPECT_TRUE(g_readCalls.empty());
    EXPECT_NE(capture.finish().find("KvOpenSave::Open file name empty"), std::string::npos);

    // TearDown calls Uninit once more after this, so a second call has to be harmless.
    KvDwgModule::Uninit();
    bridgetest::LogCapture stopped;
    error.clear();
    EXPECT_FALSE(open(folder + "/a.dxf", database, error));
    // With the kit stopped, Open refuses silently: no message, no read and no log line, unlike the
    // empty name above, which fills the error and is logged.
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(g_readCalls.empty());
    EXPECT_TRUE(stopped.finish().empty());
}

TEST_F(KvOpenSaveTest, ADamagedDrawingIsTriedAgainWithPartialLoading)
{
    const std::string source = bridgetest::CorpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    const std::string bytes = readBytes(source);
    const std::string damaged = folder + "/damaged.dxf";
    // Half of the bytes gives a DXF that starts properly and breaks off in the middle, so the
    // reader fails during the reading and not at the opening.
    writeBytes(damaged, bytes.substr(0, bytes.size() / 2));

    bridgetest::LogCapture capture;
    OdDbDatabasePtr database;
    KvStringA error;
    EXPECT_FALSE(open(damaged, database, error));
    EXPECT_TRUE(database.isNull());
    // First a full load, then, as that failed, one with partial loading; a third try is not made.
    EXPECT_EQ(g_readCalls, std::vector<bool>({ false, true }));
    // The error keeps the kit's reason of the last try (where the file broke off).
    EXPECT_EQ(error.rfind("读取文件" + damaged + "失败,详细信息:", 0), 0u) << error;
    // Anything longer than the fixed prefix means that a reason follows it, without tying the test
    // to the kit's wording.
    EXPECT_GT(error.size(), ("读取文件" + damaged + "失败,详细信息:").size()) << error;
    const std::string log = capture.finish();
    const size_t detail = log.find("}读取文件" + damaged + "失败,详细信息:");
    // The line break in the pattern keeps the "KvOpenSave::Open 2" entry out of this count.
    EXPECT_EQ(bridgetest::countOf(log, "}KvOpenSave::Open\n"), 2) << log;
    EXPECT_NE(detail, std::string::npos) << log;
    // The search begins at the "KvOpenSave::Open 2" entry, so the final error text has to be
    // logged after it. If that entry were absent, the start would be npos, nothing would be found
    // and the check would fail as well.
    EXPECT_NE(log.find("}" + std::string(error.c_str()), log.find("KvOpenSave::Open 2")), std::string::npos) << log;

    // A call that asks for partial loading itself is tried once.
    g_readCalls.clear();
    EXPECT_FALSE(open(damaged, database, error, true));
    EXPECT_EQ(g_readCalls, std::vector<bool>({ true }));
}

TEST_F(KvOpenSaveTest, OpensADrawingAndKeepsTheLoadingSwitches)
{
    const std::string source = bridgetest::CorpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    MyServices* services = KvDwgInit::Services();
    // Set beforehand so that the check for false further down proves that Open itself switched it
    // off.
    services->setRecomputeDimBlocksRequired(true);
    OdDbDatabasePtr database;
    KvStringA error;
    ASSERT_TRUE(open(source, database, error)) << error;
    EXPECT_EQ(modelSpaceHandles(database.get()), kSampleHandles);
    EXPECT_EQ(g_readCalls, std::vector<bool>({ false }));
    // The lowest bit of the mode follows the multiThreaded argument: set here, and cleared after
    // the second Open, which passes false.
    EXPECT_NE(services->getMtMode() & 1, 0);
    EXPECT_FALSE(services->getRecomputeDimBlocksRequired());

    ASSERT_TRUE(open(source, database, error, false, false));
    EXPECT_EQ(services->getMtMode() & 1, 0);

    // A name in UTF-8 with a space opens as it stands.
    const std::string named = folder + "/图纸 1.dxf";
    fs::copy_file(source, named);
    ASSERT_TRUE(open(named, database, error)) << error;
    EXPECT_EQ(modelSpaceHandles(database.get()), kSampleHandles);
}

TEST_F(KvOpenSaveTest, UnnamedStylesGetUniqueNamesOnce)
{
    OdDbDatabasePtr database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
    std::vector<OdDbObjectId> unnamed;
    std::vector<OdDbObjectId> named;
    {
        // The inner block closes both tables and their records at its end, before
        // FixEmptyNameTableRecord has to open them.
        const OdDbDimStyleTablePtr dimStyles = database->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
        style->setName(L"Kept");
        named.push_back(dimStyles->add(style));
        style = OdDbDimStyleTableRecord::createObject();
        style->setName(L"Temporary");
        unnamed.push_back(dimStyles->add(style));
        // The name is cleared only after the add, which leaves a nameless record inside the table.
        RawName::clear(style.get());

        const OdDbTextStyleTablePtr textStyles = database->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
        OdDbTextStyleTableRecordPtr text = OdDbTextStyleTableRecord::createObject();
        text->setName(L"Temporary");
        unnamed.push_back(textStyles->add(text));
        RawName::clear(text.get());
    }

    EXPECT_TRUE(KvOpenSave::FixEmptyNameTableRecord(database));
    // Two runs of digits joined by one dot and nothing else, such as 12.345.
    const std::regex guid("^[0-9]+\\.[0-9]+$");
    std::vector<OdString> names;
    for (const OdDbObjectId& id : unnamed) {
        const OdDbSymbolTableRecordPtr record = id.safeOpenObject();
        const std::string name = KvOdString(record->getName());
        EXPECT_TRUE(std::regex_match(name, guid)) << name;
        names.push_back(record->getName());
    }
    EXPECT_EQ(OdDbSymbolTableRecordPtr(named[0].safeOpenObject())->getName(), OdString(L"Kept"));

    // The second run succeeds as well but finds no empty name, so it must leave the names given by
    // the first one alone.
    EXPECT_TRUE(KvOpenSave::FixEmptyNameTableRecord(database));
    for (size_t i = 0; i < unnamed.size(); ++i)
        EXPECT_EQ(OdDbSymbolTableRecordPtr(unnamed[i].safeOpenObject())->getName(), names[i]);
}

TEST_F(KvOpenSaveTest, WritesADrawingThatReadsBackAndReplacesTheTarget)
{
    const std::string source = bridgetest::CorpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    OdDbDatabasePtr database;
    KvStringA error;
    ASSERT_TRUE(open(source, database, error)) << error;

    // The target's name, in UTF-8 with a space, is the file's name; an older file there is replaced.
    const std::string target = folder + "/输出 1.dxf";
    writeBytes(target, "older content");
    ASSERT_TRUE(KvOpenSave::Write(
        KvStringA(target), nullptr, database, error, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDxf, false, true))
        << error;
    // One entry means that the write left no helper file or backup next to the target.
    EXPECT_EQ(folderEntries(), std::vector<std::string>({ "输出 1.dxf" }));
    const std::string written = readBytes(target);
    // In a DXF header the variable's name is followed by group code 1 and then the value. Version
    // 23 in the call above therefore comes out as AC1015.
    EXPECT_TRUE(std::regex_search(written, std::regex("\\$ACADVER\\s+1\\s+AC1015\\s")));

    OdDbDatabasePtr again;
    ASSERT_TRUE(open(target, again, error)) << error;
    EXPECT_EQ(modelSpaceHandles(again.get()), kSampleHandles);

    // Without the audit the file is the kit's own writing of the database.
    const std::string plain = folder + "/plain.dxf";
    ASSERT_TRUE(KvOpenSave::Write(
        KvStringA(plain), nullptr, again, error, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDxf, false, false));
    const std::string direct = folder + "/direct.dxf";
    {
        // The stream lives in its own block so that it is closed, and its bytes are on disk,
        // before the files are compared.
        OdStreamBufPtr stream = odSystemServices()->createFile(OdString(direct.c_str(), CP_UTF_8),
            static_cast<Oda::FileAccessMode>(Oda::kFileRead | Oda::kFileWrite), Oda::kShareDenyNo, Oda::kCreateAlways);
        // Format, version and remaining arguments have to agree with what Write hands to the kit
        // for plain.dxf, since one differing byte fails the comparison.
        again->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_1015, false, 16);
    }
    EXPECT_EQ(readBytes(plain), readBytes(direct));
}

TEST_F(KvOpenSaveTest, AFailedWriteLeavesNoFileBehind)
{
    OdDbDatabasePtr database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
    KvStringA error;

    const std::string missingFolder = folder + "/missing/a.dxf";
    EXPECT_FALSE(KvOpenSave::Write(KvStringA(missingFolder), nullptr, database, error, nullptr,
        TbDb::TbDbDwgVersion(23), TbDb::kDxf, false, true));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(error.rfind("保存文件" + missingFolder + "失败,详细信息:", 0), 0u) << error;

    // A writer that fails half-way leaves the older file untouched and nothing beside it.
    const std::string target = folder + "/kept.dxf";
    writeBytes(target, "older content");
    // Stays in place until TearDown, so the last Write of this test fails half-way too.
    OdDbDatabase::setFileWriter(OdDb::kDxf, &failingWriter);
    error.clear();
    EXPECT_FALSE(KvOpenSave::WriteOdDbDatabaseToFileHelp(
        KvStringA(target), database.get(), error, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDxf, false));
    EXPECT_EQ(error.rfind("保存文件" + target + "失败,详细信息:", 0), 0u) << error;
    // The old text can survive only if the new content does not go straight into the target.
    EXPECT_EQ(readBytes(target), "older content");
    EXPECT_EQ(folderEntries(), std::vector<std::string>({ "kept.dxf" }));

    // Nor does it leave a new file where there was none.
    EXPECT_FALSE(KvOpenSave::Write(KvStringA(folder + "/new.dxf"), nullptr, database, error, nullptr,
        TbDb::TbDbDwgVersion(23), TbDb::kDxf, false, true));
    EXPECT_EQ(folderEntries(), std::vector<std::string>({ "kept.dxf" }));
}

TEST(KvReadOptPaths, VerifyFilePathNormalisesAndReports)
{
    // What stands under the path instead of a file is named in plain words beside the message.
    const std::string temporary = fs::temp_directory_path().string();
    // The process id keeps test runs that go on side by side out of each other's way.
    const std::string own = std::to_string(::getpid());
    const std::string fifo = temporary + "/kvverify_fifo" + own + ".dwg";
    const std::string dir = temporary + "/kvverify_dir" + own + ".dwg";
    // mkfifo fails when the name is taken, so leftovers of a broken-off run are removed first.
    fs::remove(fifo);
    fs::remove(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* path;
        const char* folder; // the folder written, or null when it stays untouched
        std::string error;
    };
    // Messages show the path after backslashes became slashes: C:\dwg\a.dwg is reported as
    // C:/dwg/a.dwg and gives the folder C:/dwg. A bare a.dwg has no folder part, so the folder
    // argument keeps its value. The char pointers stay valid because the strings behind them
    // outlive this array.
    const Case cases[] = {
        { "C:\\dwg\\a.dwg", "C:/dwg", "文件C:/dwg/a.dwg不存在 (no such file)" },
        { "", nullptr, "文件路径为空 (no file path)" },
        { nullptr, nullptr, "文件路径为空 (no file path)" },
        { "a.dwg", nullptr, "文件a.dwg不存在 (no such file)" },
        { dir.c_str(), temporary.c_str(), "文件" + dir + "不存在 (is a folder)" },
        { fifo.c_str(), temporary.c_str(), "文件" + fifo + "不存在 (not a regular file)" },
    };
    for (const Case& c : cases) {
        KvStringA folder("untouched");
        KvStringA error;
        EXPECT_FALSE(KvReadOpt::VerifyFilePath(c.path, folder, error));
        // The folder is filled in even though the call returns false, as long as the path has one.
        EXPECT_EQ(folder, c.folder != nullptr ? c.folder : "untouched") << (c.path ? c.path : "null");
        EXPECT_EQ(error, c.error);
    }
    fs::remove(fifo);
    fs::remove(dir);

    const std::string file = (fs::temp_directory_path() / "kvverify.dwg").string();
    writeBytes(file, "x");
    KvStringA folder;
    KvStringA error;
    EXPECT_TRUE(KvReadOpt::VerifyFilePath(file.c_str(), folder, error));
    EXPECT_EQ(folder, fs::temp_directory_path().string());
    EXPECT_TRUE(error.empty());
    fs::remove(file);

    // Find returns a position: a null text counts as found at 0, and -1 means absent.
    // CompareNoCase gives 0 for equal.
    EXPECT_EQ(KvGetString("abc").Find(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(KvGetString("").Find('x'), -1);
    EXPECT_EQ(KvGetString("abc").CompareNoCase("ABC"), 0);
}
