/*
 * Saves kit databases as DXF or DWG, turns files from one format into the other, and sends an
 * engine database out through the kit and back. Results are judged from the version mark in the
 * written bytes and from a second read through the kit that compares handles, line ends and dates.
 * The fixture starts only the kit, so a test that makes an engine database starts the engine
 * itself and must drop the database before stopping it. Failing saves are checked for their status
 * or text, and some also for files left behind.
 */
#include "BridgeTestSupport.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "app/oda/KvWriteOpt.h"
#include "app/oda/MyServices.h"
#include "conversion/KvOdString.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbClasses.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDate.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool isDxfOfVersion(const std::string& bytes, const char* version)
{
    // Matches the variable name, group code 1 and the version in turn, as in $ACADVER, 1, AC1015.
    // The whitespace parts take in padding and either kind of line end, and the closing one stops
    // a longer value from matching.
    return std::regex_search(bytes, std::regex(std::string("\\$ACADVER\\s+1\\s+") + version + "\\s"));
}

class KvWriteOptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("kvwriteoptXXXXXX");
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override
    {
        KvDwgModule::Uninit();
        fs::remove_all(folder);
    }

    // The model-space handles of a drawing file as the kit reads it; empty when it does not open.
    static std::vector<std::string> handlesOfFile(const std::string& path)
    {
        // Handles come as hexadecimal text such as 8D, in the iterator's order. A drawing that
        // opens with an empty model space also gives an empty list.
        std::vector<std::string> handles;
        OdDbDatabasePtr database;
        KvStringA error;
        if (!KvOpenSave::Open(KvStringA(path), nullptr, database, error, 64, true, nullptr, false, true, true))
            return handles;
        const OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            handles.push_back(KvOdString(it->objectId().getHandle().ascii()));
        return handles;
    }

    std::string folder;
};

int g_createdDatabases = 0;

// Stands in for the kit's database factory: counts the call and refuses it.
OdDbDatabasePtr refuseDatabase(OdDbHostAppServices&, bool, OdDb::MeasurementValue)
{
    ++g_createdDatabases;
    throw OdError(eNotImplementedYet);
}

// The line endpoints of a kit database's model space by handle; empty when the file does not open.
std::map<std::string, std::pair<OdGePoint3d, OdGePoint3d>> linesOfFile(
    const std::string& path, OdDbDatabasePtr& database)
{
    // Entities that are not lines are left out. The database goes back through the parameter, so
    // that the caller can read its dates without opening the file again.
    std::map<std::string, std::pair<OdGePoint3d, OdGePoint3d>> lines;
    KvStringA error;
    if (!KvOpenSave::Open(KvStringA(path), nullptr, database, error, 64, true, nullptr, false, true, true))
        return lines;
    const OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        const OdDbLinePtr line = OdDbLine::cast(it->entity());
        if (!line.isNull())
            lines[KvOdString(it->objectId().getHandle().ascii())] = { line->startPoint(), line->endPoint() };
    }
    return lines;
}

// A date held in universal time, compared to the millisecond (a DXF stores it as a fraction of a day).
void expectSameDate(const OdDbDate& actual, const OdDbDate& expected, const char* name)
{
    // The day number must match exactly; only the time within the day has a millisecond of slack,
    // for the rounding of the day fraction.
    EXPECT_EQ(actual.julianDay(), expected.julianDay()) << name;
    EXPECT_LE(std::abs(actual.msecsPastMidnight() - expected.msecsPastMidnight()), 1) << name;
}

} // namespace

TEST(KvWriteOptNames, AnonymousAndFontFileNames)
{
    KvWriteOpt writer;
    // An anonymous name loses its letter and number, so *D12 turns into a bare *U, while a plain
    // name passes unchanged.
    EXPECT_EQ(writer.ProcAnonymityName("*D12"), OdString(L"*U"));
    EXPECT_EQ(writer.ProcAnonymityName("A"), OdString(L"A"));
    EXPECT_EQ(writer.ProcAnonymityName(""), OdString());

    // The extension is added to a name that lacks it. A dot in a folder name does not count, so
    // a.b/c becomes a.b/c.shx; a trailing dot is kept, so a. becomes a..shx; empty and null both
    // give an empty string.
    const std::pair<const char*, const char*> fonts[] = {
        { "txt", "txt.shx" },
        { "a.shx", "a.shx" },
        { "a.", "a..shx" },
        { "a.b/c", "a.b/c.shx" },
        { "", "" },
        { nullptr, "" },
    };
    for (const auto& [name, expected] : fonts)
        EXPECT_EQ(ProcShxFileName(name), expected) << (name != nullptr ? name : "null");
}

TEST_F(KvWriteOptTest, DoSaveChoosesTheFormatByTypeAndAuditsOnlyWhenAsked)
{
    OdDbDatabasePtr database = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
    // A current layer that is gone: the audit resets it to layer "0".
    OdDbObjectId gone;
    {
        const OdDbLayerTablePtr layers = database->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(L"Gone");
        gone = layers->add(layer);
        // Made current first and erased after, so that the database is left pointing at an erased
        // layer for the audit to find.
        database->setCLAYER(gone);
        layer->erase();
    }

    KvWriteOpt writer;
    const std::string dxf = folder + "/a.DXF";
    // The path's ending chooses DXF here, in capitals too. No audit is asked for, so the erased
    // layer has to stay current.
    ASSERT_TRUE(writer.DoSave(database, dxf.c_str(), nullptr, TbDb::TbDbDwgVersion(23), false)) << writer.ErrorText();
    EXPECT_TRUE(isDxfOfVersion(readBytes(dxf), "AC1015"));
    EXPECT_EQ(database->getCLAYER(), gone);

    const std::string dwf = folder + "/a.dwf";
    // This save comes second because the audit changes the database itself. The ending .dwf gets a
    // DWG file: its first six bytes are the version mark AC1015.
    ASSERT_TRUE(writer.DoSave(database, dwf.c_str(), nullptr, TbDb::TbDbDwgVersion(23), true));
    EXPECT_EQ(readBytes(dwf).substr(0, 6), "AC1015");
    EXPECT_EQ(database->getCLAYER(), database->getLayerZeroId());

    // An empty path reaches the writer and fails there.
    EXPECT_FALSE(writer.DoSave(database, nullptr, nullptr, TbDb::TbDbDwgVersion(23), false));
    // rfind with position 0 tests only the start of the text, so the detail after it may vary.
    EXPECT_EQ(writer.ErrorText().rfind("保存文件失败,详细信息:", 0), 0u) << writer.ErrorText();
}

TEST_F(KvWriteOptTest, InterconversionWritesVersion2000)
{
    const std::string dxfSource = bridgetest::CorpusFile("libredwg/sample_2018.dxf");
    const std::string dwgSource = bridgetest::CorpusFile("libredwg/2000/Line.dwg");
    if (dxfSource.empty() || dwgSource.empty())
        GTEST_SKIP() << "the shared drawings are absent";

    const std::string dwg = folder + "/out.dwg";
    // The source is a 2018 drawing, so AC1015 in the result shows that the conversion sets the
    // version and does not take it over.
    ASSERT_TRUE(IKvDwgImp::s_instance.DwgDxfInterconvert(dxfSource.c_str(), dwg.c_str()));
    EXPECT_EQ(readBytes(dwg).substr(0, 6), "AC1015");
    EXPECT_EQ(handlesOfFile(dwg), std::vector<std::string>({ "8D", "8E", "8F", "90", "91", "92" }));

    const std::string dxf = folder + "/out.dxf";
    ASSERT_TRUE(IKvDwgImp::s_instance.DwgDxfInterconvert(dwgSource.c_str(), dxf.c_str()));
    EXPECT_TRUE(isDxfOfVersion(readBytes(dxf), "AC1015"));
    EXPECT_EQ(handlesOfFile(dxf), std::vector<std::string>({ "1CA" }));
}

TEST_F(KvWriteOptTest, InterconversionOfAMissingSourceFails)
{
    const std::string missing = folder + "/missing.dwg";
    bridgetest::LogCapture capture;
    EXPECT_FALSE(IKvDwgImp::s_instance.DwgDxfInterconvert(missing.c_str(), (folder + "/out.dxf").c_str()));
    const std::string log = capture.finish();
    const size_t failed = log.find("}Open File Failed\n");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find("}" + missing, failed), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(folder + "/out.dxf"));
}

// A drawing database read from a small DXF and saved through the bridge, as DXF and DWG, reads back
// through the kit with its lines and the fixed creation and update times; a save that fails leaves
// no file behind.
TEST_F(KvWriteOptTest, SavingTheDrawingDatabaseConvertsItThroughTheKit)
{
    // The source: two lines, with dates of its own.
    const std::string source = folder + "/source.dxf";
    // Keyed by handle, so the later comparison also proves that handles survive the way through
    // both databases.
    std::map<std::string, std::pair<OdGePoint3d, OdGePoint3d>> expectedLines;
    {
        OdDbDatabasePtr kitSource = KvDwgInit::Services()->createDatabase(true, OdDb::kEnglish);
        // Dates unlike the fixed ones expected below, so that a save which copied the source's
        // dates would fail.
        OdDbDate own;
        own.setDate(3, 4, 2020);
        odDbSetTDUCREATE(*kitSource, own);
        odDbSetTDUUPDATE(*kitSource, own);
        const OdDbBlockTableRecordPtr space = kitSource->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        // Gives the lines (0.5, 1.5, 0) to (10, 3, 3) and (0.5, -7.25, 0) to (10, -14.5, 3), so
        // swapped lines or swapped ends would show.
        for (double y : { 1.5, -7.25 }) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(0.5, y, 0.0));
            line->setEndPoint(OdGePoint3d(10.0, y * 2.0, 3.0));
            const OdDbObjectId id = space->appendOdDbEntity(line);
            expectedLines[KvOdString(id.getHandle().ascii())] = { line->startPoint(), line->endPoint() };
        }
        KvWriteOpt writer;
        ASSERT_TRUE(writer.DoSave(kitSource, source.c_str(), nullptr, TbDb::TbDbDwgVersion(23), false))
            << writer.ErrorText();
    }

    Kv::InitArx();
    auto database = std::make_unique<TbDbDatabase>();
    ASSERT_EQ(database->readDwgFile(source.c_str(), 64, true, nullptr, Kcad::kReadContentDefault, nullptr), 0);

    OdDbDate created;
    created.setDate(1, 1, 2006);
    created.setTime(12, 0, 0, 0);
    // The fixed time is local noon, so the expected value is worked out in the time zone of the
    // machine that runs the test.
    created.localToUniversal();
    OdDbDate updated;
    updated.setDate(12, 22, 2009);
    updated.setTime(18, 0, 0, 0);
    updated.localToUniversal();

    const std::pair<const char*, TbDb::SaveType> targets[] = { { "/out.dxf", TbDb::kDxf }, { "/out.dwg", TbDb::kDwg } };
    for (const auto& [name, type] : targets) {
        const std::string target = folder + name;
        ASSERT_EQ(
            database->saveAs(target.c_str(), nullptr, nullptr, TbDb::TbDbDwgVersion(23), type, nullptr, nullptr), 0)
            << name;
        const std::string bytes = readBytes(target);
        EXPECT_TRUE(type == TbDb::kDwg ? bytes.substr(0, 6) == "AC1015" : isDxfOfVersion(bytes, "AC1015")) << name;
        OdDbDatabasePtr back;
        const auto lines = linesOfFile(target, back);
        ASSERT_EQ(lines.size(), expectedLines.size()) << name;
        for (const auto& [handle, ends] : expectedLines) {
            const auto found = lines.find(handle);
            ASSERT_NE(found, lines.end()) << name << " " << handle;
            EXPECT_TRUE(found->second.first.isEqualTo(ends.first)) << name << " " << handle;
            EXPECT_TRUE(found->second.second.isEqualTo(ends.second)) << name << " " << handle;
        }
        expectSameDate(back->getTDUCREATE(), created, "TDUCREATE");
        expectSameDate(back->getTDUUPDATE(), updated, "TDUUPDATE");
    }

    // A target the finished file cannot replace (a folder), and a missing folder: status 3 and
    // nothing left beside the files written above.
    fs::create_directory(folder + "/taken.dxf");
    for (const std::string& target : { folder + "/taken.dxf", folder + "/missing/out.dxf" })
        EXPECT_EQ(
            database->saveAs(target.c_str(), nullptr, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDxf, nullptr, nullptr),
            3)
            << target;
    // Lists the whole folder rather than the two targets, so that a temporary file left under
    // another name is caught too.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({ "out.dwg", "out.dxf", "source.dxf", "taken.dxf" }));
    EXPECT_TRUE(fs::is_empty(folder + "/taken.dxf"));

    // The engine must still be up while the database is destroyed.
    database.reset();
    Kv::UnInitArx();
}

// An empty path fails before any kit database is made; DWF output writes nothing.
TEST_F(KvWriteOptTest, EmptyPathsAndDwfOutputWriteNothing)
{
    OdDbHostAppServices::setCreateDatabaseFunc(&refuseDatabase);
    g_createdDatabases = 0;
    // The cast gives both items one type; with a bare nullptr the type of the list could not be
    // deduced.
    for (const char* path : { static_cast<const char*>(nullptr), "" }) {
        bridgetest::LogCapture capture;
        KvWriteOpt writer;
        // The database is null as well, so the path has to be checked before the database is used.
        EXPECT_FALSE(writer.Do(nullptr, path, nullptr, nullptr, TbDb::TbDbDwgVersion(23), TbDb::kDwg));
        EXPECT_EQ(writer.ErrorText(), "File Path Empty");
        const std::string log = capture.finish();
        EXPECT_NE(log.find("}KvWriteOpt::Do error,File Path Empty"), std::string::npos) << log;

        KvWriteOpt dwf;
        EXPECT_FALSE(dwf.DoDwf(nullptr, path));
        EXPECT_EQ(dwf.ErrorText(), "File Path Emtpy!");
    }
    EXPECT_EQ(g_createdDatabases, 0);
    // The factory set above is static and would outlast this test, refusing databases to later
    // ones, so the hooks are installed anew before going on.
    odDbInstallHooks();

    Kv::InitArx();
    {
        TbDbDatabase database;
        KvWriteOpt dwf;
        const std::string target = folder + "/out.dwf";
        // Path and database are both given this time, and the call still returns false and makes
        // no file.
        EXPECT_FALSE(dwf.DoDwf(&database, target.c_str()));
        EXPECT_FALSE(fs::exists(target));
    }
    Kv::UnInitArx();
}
