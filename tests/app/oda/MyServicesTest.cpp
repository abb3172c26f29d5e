/*
 * Checks the application's host services: where they look for fonts and other files, which
 * substitutes they name, how messages and kit warnings come out and how progress reaches an
 * attached face. Most tests run on a fixture whose services take file and kit lookups from plain
 * members, so a test sets those members, asks, and compares the answer with the recorded probes.
 * The sub-folder map, the Arial switch, the current document and the code page are shared by the
 * whole process, so the tests reset them in TearDown or change them through guard objects.
 */
#include "BridgeTestSupport.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/MyServices.h"
#include "app/oda/MyServicesSetDoc.h"
#include "app/oda/MyServicesSetSystemCodePage.h"
#include "app/oda/OdaErrorRelpeceFontFix.h"
#include "database/core/CInformationFace.h"
#include "display/KvDocArx.h"
#include "foundation/KvInIData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvSingleton.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/dwg/OdDwgReader.h"
#include "kit/runtime/OdAlloc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

std::string narrow(const OdString& text)
{
    return std::string(static_cast<const char*>(text));
}

// Host services over a file system of given names that records every file it is asked about, with
// kit lookups that find what a test tells them and count how often they are asked.
class RecordingServices : public MyServices {
public:
    bool accessFile(const OdString& fileName, unsigned /*accessMode*/) override
    {
        // Recorded before the lookup, so failed probes show as well and the vector keeps the order
        // of the search. Names match byte for byte, case and separators included.
        probes.push_back(narrow(fileName));
        return files.count(narrow(fileName)) != 0;
    }

    std::set<std::string> files;
    std::vector<std::string> probes;
    // Empty stands for not found, which sends the search on to the font folder.
    std::string kitFile; // what the kit's file lookup finds
    std::string kitFont; // what the kit's TrueType mapping finds
    int kitFontCalls = 0;

protected:
    OdString kitFindFile(const OdString& /*fileName*/, OdRxObject* /*database*/, FindFileHint /*hint*/) override
    {
        return OdString(kitFile.c_str());
    }
    bool kitTtfFileNameByDescriptor(const OdTtfDescriptor& /*description*/, OdString& fileName) override
    {
        // Counted before the outcome is known, so a lookup that finds nothing counts too.
        ++kitFontCalls;
        if (kitFont.empty())
            return false;
        fileName = OdString(kitFont.c_str());
        return true;
    }
};

std::string fontDir()
{
    return Kv::GetShxFileDir();
}

class MyServicesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The ini data is one object for the process, and a test that switches this off would
        // otherwise change the answer for ARIAL in later tests.
        KvSingleton<KvInIData>::getInstance()->linux_replace_arial_font = true;
        // Creating such an object empties the shared sub-folder map, so no folder recorded by one
        // test redirects the lookups of the next.
        OdaErrorRelpeceFontFix reset;
    }

    std::string findFile(const char* name, OdDbBaseHostAppServices::FindFileHint hint)
    {
        // Leaves only the probes of this one call, so that a test can compare the whole vector.
        services.probes.clear();
        return narrow(services.findFile(OdString(name), nullptr, hint));
    }

    std::string ttfFile(const wchar_t* typeface)
    {
        services.probes.clear();
        OdString path;
        // Success is expected even for a face that exists nowhere, because the fallback font is
        // then answered.
        EXPECT_TRUE(services.ttfFileNameByDescriptor(OdTtfDescriptor(typeface, false, false, 0, 0), path));
        return narrow(path);
    }

    RecordingServices services;
};

} // namespace

TEST_F(MyServicesTest, FindFileLooksInTheFontFolderAfterTheKit)
{
    struct Case {
        const char* name;
        OdDbBaseHostAppServices::FindFileHint hint;
        std::vector<std::string> probes;
    };
    const std::string dir = fontDir();
    // Both kinds of slash separate folders, and only the last part of a name is kept. ABC as a
    // font file becomes ABC.shx and tex.jpg under kDefault becomes tex.jpg.shx, while Arial.TTF
    // and names under the pattern and texture hints gain no extension.
    const Case cases[] = {
        { "C:\\fonts\\ABC", OdDbBaseHostAppServices::kFontFile, { dir + "/ABC.shx" } },
        { "hatch/acad.pat", OdDbBaseHostAppServices::kPatternFile, { dir + "/acad.pat" } },
        { "/x/Arial.TTF", OdDbBaseHostAppServices::kDefault, { dir + "/Arial.TTF" } },
        { "a\\b/tex.jpg", OdDbBaseHostAppServices::kDefault, { dir + "/tex.jpg.shx" } },
        { "maps\\wood.jpg", OdDbBaseHostAppServices::kTextureMapFile, { dir + "/wood.jpg" } },
        { "a/b\\wood", OdDbBaseHostAppServices::kTextureMapFile, { dir + "/wood" } },
    };
    // No file exists yet, so each lookup answers an empty string and its single probe shows the
    // path that was tried.
    for (const Case& c : cases) {
        EXPECT_EQ(findFile(c.name, c.hint), "") << c.name;
        EXPECT_EQ(services.probes, c.probes) << c.name;
    }

    services.files = { dir + "/ABC.shx" };
    EXPECT_EQ(findFile("C:\\fonts\\ABC", OdDbBaseHostAppServices::kFontFile), dir + "/ABC.shx");

    // A recorded sub-folder is tried first.
    OdaErrorRelpeceFontFix fix;
    // Recorded in upper case and asked for in lower case below: the map ignores case.
    fix.Add("SIMSUN.SHX", "cn");
    services.files = { dir + "/cn/simsun.shx", dir + "/simsun.shx" };
    EXPECT_EQ(findFile("simsun.shx", OdDbBaseHostAppServices::kFontFile), dir + "/cn/simsun.shx");
    // With the copy in cn gone, the search falls through to the font folder itself and leaves both
    // paths in the probes.
    services.files = { dir + "/simsun.shx" };
    EXPECT_EQ(findFile("simsun.shx", OdDbBaseHostAppServices::kFontFile), dir + "/simsun.shx");
    EXPECT_EQ(services.probes, (std::vector<std::string> { dir + "/cn/simsun.shx", dir + "/simsun.shx" }));

    // What the kit finds is answered as it stands.
    services.kitFile = "/kit/fonts/ABC.shx";
    EXPECT_EQ(findFile("ABC", OdDbBaseHostAppServices::kFontFile), "/kit/fonts/ABC.shx");
    // The kit is asked first, and its hit ends the search before any probe of the font folder.
    EXPECT_TRUE(services.probes.empty());
}

TEST_F(MyServicesTest, TrueTypeFontsByDescription)
{
    const std::string dir = fontDir();
    // Needs linux_replace_arial_font to be on. The replacement is answered although no such file
    // is set, and before the kit is asked.
    EXPECT_EQ(ttfFile(L"ARIAL"), dir + "/stadobe.otf");
    EXPECT_EQ(services.kitFontCalls, 0);

    KvSingleton<KvInIData>::getInstance()->linux_replace_arial_font = false;
    services.kitFont = "/kit/arial.ttf";
    EXPECT_EQ(ttfFile(L"ARIAL"), "/kit/arial.ttf");
    EXPECT_EQ(services.kitFontCalls, 1);
    // With the kit finding nothing again, the faces below reach the font folder.
    services.kitFont.clear();

    // The extensions are tried in the order ttc, ttf, otf.
    services.files = { dir + "/simhei.ttf", dir + "/simhei.ttc" };
    // The face name is lower-cased to make the file name: SimHei finds simhei.ttc, ahead of the
    // ttf that is also there.
    EXPECT_EQ(ttfFile(L"SimHei"), dir + "/simhei.ttc");
    services.files = { dir + "/simhei.otf" };
    EXPECT_EQ(ttfFile(L"SimHei"), dir + "/simhei.otf");
    EXPECT_EQ(
        services.probes, (std::vector<std::string> { dir + "/simhei.ttc", dir + "/simhei.ttf", dir + "/simhei.otf" }));
    // A name with a dot is tried as it stands, lower-cased.
    services.files = { dir + "/gothic.ttf" };
    EXPECT_EQ(ttfFile(L"Gothic.TTF"), dir + "/gothic.ttf");

    // Nothing found anywhere: the fallback font, logged.
    bridgetest::LogCapture capture;
    EXPECT_EQ(ttfFile(L"No Such Face"), dir + "/syadobe.otf");
    const std::string log = capture.finish();
    // The miss logs one error, whose text names the face in lower case.
    EXPECT_EQ(bridgetest::countOf(log, "{error:"), 1) << log;
    EXPECT_EQ(bridgetest::countOf(log, "falied find:no such face,use syadobe.otf replace"), 1) << log;
}

TEST_F(MyServicesTest, FontNamesFromDrawingsStayInsideTheFontFolder)
{
    const std::string dir = fontDir();
    bridgetest::LogCapture capture;
    ttfFile(L"../../etc/passwd");
    std::vector<std::string> probes = services.probes;
    // Cleared before each lookup and gathered after it, so the paths of all three entry points are
    // checked together below.
    services.probes.clear();
    services.getSubstituteFont(OdString(L"..\\..\\etc\\passwd"), kFontTypeTrueType);
    probes.insert(probes.end(), services.probes.begin(), services.probes.end());
    services.probes.clear();
    OdString path;
    OdString file;
    EXPECT_FALSE(services.KvFindTuretypeFontPath(OdString(L"/etc/passwd.ttf"), path, file));
    probes.insert(probes.end(), services.probes.begin(), services.probes.end());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(probes.empty());
    for (const std::string& probe : probes) {
        // A probe must begin with the font folder and have neither ".." nor a further slash after
        // it. The last search starts at dir.size() + 1 to step over the separator itself:
        // dir/passwd.ttf passes, dir/etc/passwd.ttf does not.
        EXPECT_EQ(probe.rfind(dir + "/", 0), 0u) << probe;
        EXPECT_EQ(probe.find("..", dir.size()), std::string::npos) << probe;
        EXPECT_EQ(probe.find('/', dir.size() + 1), std::string::npos) << probe;
    }

    // A sub-folder that could leave the font folder is not recorded.
    OdaErrorRelpeceFontFix fix;
    // The same font name serves for all four folders. As the first folder of a name wins, one that
    // was kept by mistake would show in the later rounds too.
    for (const char* folder : { "../x", "..", "a/b", "a\\b" }) {
        fix.Add("txt.shx", folder);
        EXPECT_EQ(OdaErrorRelpeceFontFix::GetPath("txt.shx"), "") << folder;
    }
}

TEST_F(MyServicesTest, SubstituteFontsAndMessages)
{
    const std::string dir = fontDir();
    // No file is set yet, so the name alone decides these two answers. The escapes in the next
    // line spell 宋体.
    EXPECT_EQ(narrow(services.getSubstituteFont(OdString(L"STFANGSONG"), kFontTypeTrueType)), "simsun.ttc");
    EXPECT_EQ(narrow(services.getSubstituteFont(OdString(L"\u5B8B\u4F53"), kFontTypeTrueType)), "simsun.ttc");
    services.files = { dir + "/simkai.ttf" };
    // The answer is the bare file name, without the folder it was found in.
    EXPECT_EQ(narrow(services.getSubstituteFont(OdString(L"SimKai"), kFontTypeTrueType)), "simkai.ttf");
    // Otherwise the kit's substitute (none for TrueType fonts).
    EXPECT_EQ(narrow(services.getSubstituteFont(OdString(L"Unknown"), kFontTypeTrueType)), "");
    // For these types the font type picks the substitute: txt.shx, romans.shx and an empty name
    // all give txt.shx.
    for (const wchar_t* name : { L"txt.shx", L"romans.shx", L"" })
        EXPECT_EQ(narrow(services.getSubstituteFont(OdString(name), kFontTypeShx)), "txt.shx");
    EXPECT_EQ(narrow(services.getSubstituteFont(OdString(L"gbcbig.shx"), kFontTypeBig)), "hztxt.shx");
    EXPECT_EQ(narrow(services.getSubstituteFont(OdString(L"ltypeshp.shx"), kFontTypeShape)), "simplex.shx");

    EXPECT_EQ(narrow(services.formatMessage(0)), "No error");
    EXPECT_EQ(narrow(services.formatMessage(2)), "Invalid Drawing");
    EXPECT_EQ(narrow(services.formatMessage(908)), "Unknown message (code: 908)");
    // The two base classes offer the text under different method names, and one code must read the
    // same through both.
    OdDbBaseHostAppServices& host = services;
    OdRxSystemServices& system = services;
    EXPECT_EQ(narrow(host.getErrorDescription(907)), narrow(system.formatMessage(907)));
}

// The kit's warnings reach the day log: a drawing with a damaged object, read for these services,
// logs the check value that fails and the object the read skips.
TEST_F(MyServicesTest, KitWarningsReachTheDayLog)
{
    const std::string source = bridgetest::CorpusFile("libredwg/2000/Line.dwg");
    if (source.empty())
        GTEST_SKIP() << "no shared drawings";
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // XOR with a non-zero mask changes the byte whatever it held, so the check value over it no
    // longer matches. The offset fits this drawing only and must lie inside it, since the index is
    // not range-checked.
    bytes[0x7400] = static_cast<char>(bytes[0x7400] ^ 0x5A);
    bridgetest::LogCapture capture;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // Attached before the read, so that warnings raised during it go through these services.
    db->setAppServices(&services);
    db->setDatabaseLoading(true);
    OdDwgReader::read(*db, bytes.data(), bytes.size());
    db->setDatabaseLoading(false);
    const std::string log = capture.finish();
    EXPECT_EQ(bridgetest::countOf(log, "is skipped: its check value does not match"), 1) << log;
    // The skip message counted above contains this text as well, so two means that one plus one
    // for the failing check value.
    EXPECT_EQ(bridgetest::countOf(log, ": its check value does not match"), 2) << log;
}

TEST_F(MyServicesTest, RealFilesOfTheFontFolder)
{
    const std::string dir = fontDir();
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // looked up.
    std::ofstream(dir + "/Real.shx") << "shape";
    MyServices* real = MyServices::getInstance();
    EXPECT_EQ(
        narrow(real->findFile(OdString("fonts/Real"), nullptr, OdDbBaseHostAppServices::kFontFile)), dir + "/Real.shx");
    EXPECT_EQ(narrow(real->findFile(OdString("fonts/Missing"), nullptr, OdDbBaseHostAppServices::kFontFile)), "");
    // A folder is not a font file.
    EXPECT_EQ(narrow(real->findFile(OdString("fonts"), nullptr, OdDbBaseHostAppServices::kTextureMapFile)), "");
    // EXPECT carries on after a failure, so the file is removed in either case.
    std::remove((dir + "/Real.shx").c_str());
}

namespace {

// Counts notifications, which lets the test tell a changed field from a change that was announced.
class CountingFace : public CInformationFace {
public:
    void Notify() override { ++notified; }
    int notified = 0;
};

} // namespace

TEST_F(MyServicesTest, ProgressDrivesAnAttachedFaceOnly)
{
    // With no face attached, these calls have nothing to drive and only need to return.
    services.start(OdString(L"ignored"));
    services.setLimit(10);
    services.meterProgress();
    services.stop();

    CountingFace face;
    services.SetInformationFace(&face);
    services.start(OdString(L"ignored"));
    EXPECT_EQ(face.tip, "打开DWG图纸文件");
    EXPECT_TRUE(face.showProgress);
    EXPECT_EQ(face.notified, 1);
    services.setLimit(90);
    // The bar runs over half the limit, 90 / 2 = 45, which is why two meter steps make one step of
    // the bar.
    EXPECT_EQ(face.barRange, 45);
    EXPECT_EQ(face.notified, 2);
    // Two steps move the shown bar by one: only the second notifies.
    services.meterProgress();
    EXPECT_EQ(face.notified, 2);
    services.meterProgress();
    EXPECT_EQ(face.barPosition, 1);
    EXPECT_EQ(face.notified, 3);
    services.stop();
    EXPECT_FALSE(face.showProgress);
    // Four in all: start, setLimit, the one move of the bar, and stop.
    EXPECT_EQ(face.notified, 4);
    // The services belong to the fixture and outlive the local face, so the pointer must not stay
    // behind.
    services.SetInformationFace(nullptr);
}

namespace {

// Paints nothing; the test compares only the addresses of such documents.
class TestDisplayDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

} // namespace

TEST(MyServicesGuards, NestedGuardsRestoreInReverseOrder)
{
    MyServices* services = MyServices::getInstance();
    TestDisplayDocument first;
    TestDisplayDocument second;
    // The code page at entry is saved, not assumed, while the document is expected to be null once
    // the guards are gone.
    const OdCodePageId outer = services->systemCodePage();
    {
        // Guards need names: an unnamed one would restore the old value at the end of its own
        // statement.
        MyServicesSetDoc setFirst(&first);
        MyServicesSetSystemCodePage gb(CP_GB2312);
        EXPECT_EQ(services->GetDoc(), &first);
        {
            MyServicesSetDoc setSecond(&second);
            MyServicesSetSystemCodePage latin(CP_ANSI_1252);
            EXPECT_EQ(services->GetDoc(), &second);
            EXPECT_EQ(services->systemCodePage(), CP_ANSI_1252);
            {
                // Null is set and restored like a document: it hides the second one until this
                // block ends.
                MyServicesSetDoc none(nullptr);
                EXPECT_EQ(services->GetDoc(), nullptr);
            }
            EXPECT_EQ(services->GetDoc(), &second);
        }
        EXPECT_EQ(services->GetDoc(), &first);
        EXPECT_EQ(services->systemCodePage(), CP_GB2312);
    }
    EXPECT_EQ(services->GetDoc(), nullptr);
    EXPECT_EQ(services->systemCodePage(), outer);
}

TEST(OdaErrorRelpeceFontFix, FirstSubFolderOfANameWins)
{
    OdaErrorRelpeceFontFix fix;
    fix.Add("SimSun.SHX", "cn");
    // Same name apart from case, so this is ignored and the first folder stays.
    fix.Add("simsun.shx", "other");
    EXPECT_EQ(OdaErrorRelpeceFontFix::GetPath("SIMSUN.shx"), "cn");
    EXPECT_EQ(OdaErrorRelpeceFontFix::GetPath(nullptr), "");
    EXPECT_EQ(OdaErrorRelpeceFontFix::GetPath("txt.shx"), "");
    {
        // The map is shared, so a second object empties it, and its end empties it again without
        // bringing back the outer entry. Such objects therefore do not nest.
        OdaErrorRelpeceFontFix inner;
        EXPECT_TRUE(OdaErrorRelpeceFontFix::s_mapFontMap.empty());
        inner.Add("a.shx", "x");
    }
    EXPECT_TRUE(OdaErrorRelpeceFontFix::s_mapFontMap.empty());
}

namespace {

// Reports its destruction through the caller's flag, which must outlive the object.
class CountedServices : public MyServices {
public:
    explicit CountedServices(bool& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~CountedServices() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

} // namespace

TEST(MyServicesCount, ReleaseOfTheLastReferenceFreesTheObject)
{
    bool destroyed = false;
    void* memory = odrxAlloc(sizeof(CountedServices));
    ASSERT_NE(memory, nullptr);
    // Built in memory from the kit's allocator and not deleted here, because the last release
    // frees it.
    CountedServices* services = new (memory) CountedServices(destroyed);
    services->addRef();
    services->addRef();
    // The count starts at zero: two addRef calls bring it to 2, this release to 1, and the next to
    // 0, which destroys the object.
    services->release();
    EXPECT_FALSE(destroyed);
    services->release();
    EXPECT_TRUE(destroyed);

    // The process object is freed the same way (the leak check sees it), and a new one follows.
    MyServices* instance = MyServices::getInstance();
    // Reaches zero only if nobody else holds a reference. The old pointer is not compared with the
    // next one, since a new object may get the same address.
    instance->addRef();
    instance->release();
    MyServices* next = MyServices::getInstance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(MyServices::getInstance(), next);
}

TEST(IKvDwgImp, FileNamesBetweenUtf8AndTheLocalCodePage)
{
    const std::string local = IKvDwgImp::FileNameUtf8ToLocal("中文");
    // The two characters in GBK, two bytes each, where UTF-8 takes three.
    EXPECT_EQ(local, "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(IKvDwgImp::FileNameLocalToUtf8(local.c_str()), "中文");
    EXPECT_EQ(IKvDwgImp::FileNameUtf8ToLocal(nullptr), "");
    EXPECT_EQ(IKvDwgImp::FileNameLocalToUtf8(nullptr), "");
}
