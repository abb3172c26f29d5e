/*
 * Tests how the static Korvel functions read, write, export and zoom a drawing. Recording doubles
 * replace the DWG and web-file interfaces, so the tests see which one a path was routed to and
 * with what arguments, and a filler function puts content into the database as a file would. After
 * a read they check what the engine does around it: the document's file name, undo data, the
 * modified flag, and how the saved viewport record and the view's window follow each other. The
 * view is 1700 by 1200 pixels, and the expected windows follow from that ratio.
 */
#include "BridgeTestSupport.h"
#include "EngineTestHost.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/sutOpenFileParam.h"
#include "database/core/IKvDwg.h"
#include "database/core/IKvFile.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvUndo.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/KvDatabaseBound.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "display/view/KvZoom.h"
#include "foundation/KvKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A DWG interface that records what reaches it; reads run an optional filler on the database.
class RecordingDwg : public IKvDwg {
public:
    // The call is recorded before the filler runs on the database the engine passes in, so the
    // engine finds the content when the read returns. A status other than 0 makes the whole read
    // fail, even after the filler has run.
    int readDwgFile(void* database, const char* path, int, bool, const char*, Kcad::ReadContent readContent,
        const std::function<KvStringA(const KvStringA&)>&) override
    {
        reads.push_back(path);
        lastReadContent = readContent;
        if (fill)
            fill(static_cast<TbDbDatabase*>(database));
        return readStatus;
    }
    // Creates a real file, so that tests can ask the disk whether something was written, and
    // answers 0 for success.
    int saveAs(
        void*, const char* path, const void*, const char*, TbDb::TbDbDwgVersion version, TbDb::SaveType type) override
    {
        saves.push_back(path);
        lastVersion = version;
        lastType = type;
        std::ofstream(path) << "saved";
        return 0;
    }
    bool ImportDWF(void*, const char*, unsigned int*) override { return false; }
    int PrintPdf(stuPrintPdf*) override { return -2; }
    int cutDwg(TbDbDatabase*, stuClipData*) override { return -2; }
    bool ExportPdf(void*, const char* path, const char* author, const char* keywords, const char* creator,
        const char* title, const char* producer, double paperHeight, double paperWidth, bool allLayouts,
        std::map<std::string, std::string>*) override
    {
        // The five texts are joined with bars so that one comparison shows which slot a text
        // landed in: "||||" means five empty texts. The author starts the string and must not be
        // null.
        pdf.push_back({ path, std::string(author) + "|" + keywords + "|" + creator + "|" + title + "|" + producer,
            paperHeight, paperWidth, allLayouts });
        return true;
    }
    bool DwgToPdf(
        const char*, const char*, const char*, double, double, bool, std::map<std::string, std::string>*) override
    {
        return false;
    }
    bool DwgDxfInterconvert(const char*, const char*) override { return false; }
    TbGeMatrix3d GetOCSToWCSMatrix(const TbGeVector3d&) override { return TbGeMatrix3d(); }
    bool ProcTzFile(const char*, bool&) override { return false; }
    bool DwgToSVG(const Kv::stuExportSVG*) override { return false; }

    struct Pdf {
        std::string path;
        std::string texts;
        double height;
        double width;
        bool allLayouts;
    };
    std::vector<std::string> reads;
    std::vector<std::string> saves;
    std::vector<Pdf> pdf;
    Kcad::ReadContent lastReadContent {};
    TbDb::TbDbDwgVersion lastVersion {};
    TbDb::SaveType lastType {};
    // Stays 0, meaning success, until a test sets it.
    int readStatus = 0;
    // Stands for the file's content. It stays set from one read to the next, so a test that reads
    // again gets the same content unless it replaces the function.
    std::function<void(TbDbDatabase*)> fill;
};

// A web-file interface that records the writes and reads reaching it.
class RecordingWebFile : public IKvFile {
public:
    int ReadM3dFile(TbDbDatabase*, const char* path, const char*, void*) override
    {
        reads.push_back(path);
        return 0;
    }
    // Keeps the address of the parameter only. It serves for comparison, not for use after the
    // caller's object is gone. The file it creates lets a list be checked beside a drawing that
    // exists.
    int saveAs(TbDbDatabase*, const char* path, const char*, long, TbDbExtents*, bool, void*,
        sutWriteFileParam* param) override
    {
        saves.push_back(path);
        lastParam = param;
        std::ofstream(path) << "web";
        return 0;
    }
    std::vector<std::string> reads;
    std::vector<std::string> saves;
    sutWriteFileParam* lastParam = nullptr;
};

// Appends a line to the current space and closes it, so that the engine can open it afterwards;
// the space closes when its pointer object goes out of scope. Equal end points are allowed and
// give a drawing whose extents are a single point.
TbDbObjectId addLine(TbDbDatabase* db, const TbGePoint3d& from, const TbGePoint3d& to)
{
    TbDbObjectPointer<TbDbBlockTableRecord> space(db->currentSpaceId(), TbDb::kForWrite);
    auto* line = new TbDbLine(from, to);
    TbDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, line), Kcad::eOk);
    line->close();
    return id;
}

// Sets the current viewport record's window, as a drawing read from a file carries it.
void setSavedView(TbDbDatabase* db, double cx, double cy, double width, double height)
{
    TbDbObjectPointer<TbDbViewportTableRecord> record(db->getCurrentViewportId(), TbDb::kForWrite);
    // A failed ASSERT leaves only this helper, not the test that called it, but it does prevent
    // writing through a record that did not open.
    ASSERT_EQ(record.openStatus(), Kcad::eOk);
    record->setCenterPoint(TbGePoint2d(cx, cy));
    record->setWidth(width);
    record->setHeight(height);
}

class KorvelReadWrite : public ::testing::Test {
protected:
    // The engine and its object come first, then the doubles are registered, so the calls the
    // tests make reach them. The process id in the folder name keeps test programs that run side
    // by side out of each other's files.
    void SetUp() override
    {
        Korvel::InitKorvel(new RecordingHost(events, "host"));
        std::string text;
        object = Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
        ASSERT_NE(object, nullptr);
        IKvDwg::Init(&dwg);
        IKvFile::Init(&web);
        folder = fs::temp_directory_path() / ("kvenginerw" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    // The web-file double is a member of the fixture and is destroyed after this function, so its
    // registration is withdrawn here. The folder goes last, once the engine has stopped.
    void TearDown() override
    {
        IKvFile::Init(nullptr);
        Korvel::UnInitKorvel();
        fs::remove_all(folder);
    }

    TbDbDatabase* db() const { return object->getDatabase(); }
    KvViewData* view() const { return KvDisplay::GetViewData(object->getDoc()->DisplayHandle()); }
    std::string path(const char* name) const { return (folder / name).string(); }
    // The temporary stream is closed at the end of its statement, so the file is complete when its
    // path is returned. Its content does not matter, since the doubles record a path without
    // opening the file.
    std::string touch(const char* name) const
    {
        std::ofstream(path(name)) << "x";
        return path(name);
    }
    const char* fileName() const { return db()->GetDocument()->fileName(); }
    // The centre and size of the document window the view shows.
    void shown(double& cx, double& cy, double& w, double& h) const
    {
        // Takes two opposite corners of the window in document units and turns them into centre
        // and size, the form in which the viewport record keeps a view.
        TbGePoint3d min;
        TbGePoint3d max;
        view()->GetViewDocBound(min, max);
        cx = (min.x + max.x) / 2;
        cy = (min.y + max.y) / 2;
        w = max.x - min.x;
        h = max.y - min.y;
    }

    std::vector<std::string> events;
    RecordingDwg dwg;
    RecordingWebFile web;
    KvOcxObject* object = nullptr;
    fs::path folder;
};

TEST_F(KorvelReadWrite, ReadsRouteByTheTypeOfThePath)
{
    // The extension is matched without regard to case, while the path reaches the interface and
    // the document unchanged.
    const std::string upper = touch("LINE.DWG");
    EXPECT_TRUE(Korvel::ReadFile(upper.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    ASSERT_EQ(dwg.reads.size(), 1u);
    EXPECT_EQ(dwg.reads[0], upper);
    EXPECT_EQ(dwg.lastReadContent, Kcad::ReadContent(Kcad::kReadContentStandard));
    EXPECT_STREQ(fileName(), upper.c_str());

    const std::string dxf = touch("a.dxf");
    // Passing no object still reads, through the object the engine already has; once that one is
    // freed, the same kind of call fails. The read content value is handed on as it is.
    EXPECT_TRUE(Korvel::ReadFile(dxf.c_str(), nullptr, 0x10, false, nullptr, false, true));
    EXPECT_EQ(dwg.reads.back(), dxf);
    EXPECT_EQ(dwg.lastReadContent, Kcad::ReadContent(0x10));

    const std::string kvweb = touch("a.kvweb");
    EXPECT_TRUE(Korvel::ReadFile(kvweb.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    ASSERT_EQ(web.reads.size(), 1u);
    EXPECT_EQ(web.reads[0], kvweb);
    // The web drawing left the DWG count at 2, so each path went to one interface only.
    EXPECT_EQ(dwg.reads.size(), 2u);
}

TEST_F(KorvelReadWrite, FailedAndUnsupportedReadsAnswerFalse)
{
    bridgetest::LogCapture log;
    EXPECT_FALSE(Korvel::ReadFile("", object, Kcad::kReadContentStandard, false, nullptr, false, true));
    EXPECT_STREQ(fileName(), "");

    const std::string png = touch("a.png");
    EXPECT_FALSE(Korvel::ReadFile(png.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    // The document takes the name although the read failed. The bitmap case below relies on it:
    // the name still there shows that a bitmap is turned away earlier.
    EXPECT_STREQ(fileName(), png.c_str());

    // A bitmap answers at once, with its reason only: the file name stays.
    const std::string bmp = touch("a.bmp");
    EXPECT_FALSE(Korvel::ReadFile(bmp.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    EXPECT_STREQ(fileName(), png.c_str());

    // DWF is not read; a failing DWG read is a failure too.
    const std::string dwf = touch("a.dwf");
    EXPECT_FALSE(Korvel::ReadFile(dwf.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    // From here the double reports a failure, so a path with a supported extension fails in the
    // interface and not in the routing.
    dwg.readStatus = 3;
    const std::string bad = touch("bad.dwg");
    EXPECT_FALSE(Korvel::ReadFile(bad.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    EXPECT_STREQ(fileName(), bad.c_str());
    EXPECT_TRUE(web.reads.empty());

    // Taken before the last read of the test, which therefore has no part in the counts and lines
    // below.
    const std::string text = log.finish();
    EXPECT_EQ(bridgetest::countOf(text, "Korvel::ReadFile FileName Emtpy"), 1);
    EXPECT_EQ(bridgetest::countOf(text, "ReadFile failed"), 3);
    // Every failed read ends with its line and the reason.
    const std::string extension = "the file name's extension names no drawing this reader reads (.dwg, .dxf, .kvweb): ";
    // The number of failure messages is counted anew for each read: the bitmap has 1 although the
    // read before it had 3. The text after "failed" gives the cause, or says that none was given.
    for (const std::string& line : { std::string("conversion read: failed (no file name); 2 failure messages"),
             "conversion read " + png + ": failed (" + extension + png + "); 3 failure messages",
             "conversion read " + bmp + ": failed (" + bmp + " is an image, not a drawing); 1 failure message",
             "conversion read " + dwf + ": failed (DWF drawings are not read); 3 failure messages",
             "conversion read " + bad + ": failed (no reason given); 4 failure messages" })
        EXPECT_TRUE(kvtest::hasLogLine(text, line)) << line << "\n" << text;

    // Without an engine object nothing is read.
    Korvel::FreeKorvel(object);
    // The object is gone, so the pointer must not be used again. TearDown stops the engine without
    // it.
    object = nullptr;
    EXPECT_FALSE(Korvel::ReadFile(png.c_str(), nullptr, Kcad::kReadContentStandard, false, nullptr, false, true));
}

TEST_F(KorvelReadWrite, AnEmptyPathLeavesANewDrawing)
{
    // Gives the drawing something to lose. The null path makes the read answer false, but the old
    // content is dropped all the same.
    addLine(db(), TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0));
    EXPECT_FALSE(Korvel::ReadFile(nullptr, object, Kcad::kReadContentStandard, false, nullptr, false, true));
    double minX, minY, minZ, maxX, maxY, maxZ;
    // False means that the database has no extents, that is, the line is gone and nothing took its
    // place.
    EXPECT_FALSE(Kv::GetTbDbDatabaseBound(db(), minX, minY, minZ, maxX, maxY, maxZ, TbDbObjectId()));
    EXPECT_FALSE(db()->isModifyed());
}

TEST_F(KorvelReadWrite, ASuccessfulReadShowsTheSavedViewWithoutUndo)
{
    // Adding a line and changing the viewport record both count as edits, so this filler would
    // leave undo data and a modified flag behind if the read did not clear them.
    dwg.fill = [](TbDbDatabase* database) {
        addLine(database, TbGePoint3d(0, 0, 0), TbGePoint3d(100, 50, 0));
        setSavedView(database, 50, 25, 120, 60);
    };
    const std::string source = touch("a.dwg");
    EXPECT_TRUE(Korvel::ReadFile(source.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    EXPECT_TRUE(db()->undoController()->UndoDataIsEmpty());
    EXPECT_TRUE(db()->undoController()->RedoDataIsEmpty());
    EXPECT_FALSE(db()->isModifyed());

    // The whole saved window shows, centred, in a view of 1700 x 1200 pixels; the record takes the
    // window the view really shows.
    double cx, cy, w, h;
    // The saved window is 120 by 60, a ratio of 2, and the view's ratio is 1700 / 1200, about
    // 1.42. The width therefore limits the fit: it stays 120, and the height grows from 60 to 120
    // * 1200 / 1700, about 84.7.
    shown(cx, cy, w, h);
    EXPECT_NEAR(cx, 50, 1e-6);
    EXPECT_NEAR(cy, 25, 1e-6);
    EXPECT_NEAR(w, 120, 1e-6);
    EXPECT_NEAR(h, 120.0 * 1200 / 1700, 1e-6);
    TbDbObjectPointer<TbDbViewportTableRecord> record(db()->getCurrentViewportId(), TbDb::kForRead);
    // The filler stored a ratio of 2. Finding the view's ratio here shows that the record was
    // written back after the fit.
    EXPECT_NEAR(record->width() / record->height(), 1700.0 / 1200, 1e-9);
}

TEST_F(KorvelReadWrite, OpenWindowAndDegenerateViews)
{
    struct Case {
        const char* name;
        double savedWidth;
        double savedHeight;
        bool flag;
        TbGePoint3d first;
        TbGePoint3d second;
        double cx;
        double cy;
        // The width of the window as shown. It can exceed the saved width, because the fit widens
        // the window to the view's ratio.
        double w;
    };
    // The given window has its centre at ((10 + 27) / 2, (10 + 22) / 2) = (18.5, 16) and measures
    // 17 by 12, exactly the view's ratio, so it shows unchanged. A square saved view of 100 is
    // limited by its height and shows 100 * 1700 / 1200, about 141.7 wide. The close corners
    // differ by 0.00005 in y, below the limit of 0.0001.
    const Case cases[] = {
        // A window given with the flag set wins over the saved view.
        { "window", 100, 100, true, TbGePoint3d(10, 10, 0), TbGePoint3d(27, 22, 0), 18.5, 16, 17 },
        // Corners closer than 1e-4 keep the saved view; so does a clear flag.
        { "close corners", 100, 100, true, TbGePoint3d(10, 10, 0), TbGePoint3d(10, 10.00005, 0), 0, 0,
            100.0 * 1700 / 1200 },
        { "flag clear", 100, 100, false, TbGePoint3d(10, 10, 0), TbGePoint3d(27, 22, 0), 0, 0, 100.0 * 1700 / 1200 },
        // A saved view of no size still gives a window of 2e-6 (here limited by the height).
        { "no size", 0, 0, false, TbGePoint3d(), TbGePoint3d(), 0, 0, 2e-6 * 1700 / 1200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler refers to the case by reference, which is valid because the array outlives
        // every read of the loop.
        dwg.fill = [&c](TbDbDatabase* database) { setSavedView(database, 0, 0, c.savedWidth, c.savedHeight); };
        sutOpenFileParam open { c.flag, c.first, c.second };
        const std::string source = touch("a.dwg");
        ASSERT_TRUE(Korvel::ReadFile(source.c_str(), object, Kcad::kReadContentStandard, false, &open, false, true));
        double cx, cy, w, h;
        shown(cx, cy, w, h);
        EXPECT_NEAR(cx, c.cx, 1e-9);
        EXPECT_NEAR(cy, c.cy, 1e-9);
        // The tolerance is relative, since the expected widths run from about 0.0000028 to 141.7
        // and no fixed one would suit both.
        EXPECT_NEAR(w, c.w, c.w * 1e-6);
    }
}

TEST_F(KorvelReadWrite, UnusableViewportRecordsZoomToTheExtents)
{
    dwg.fill = [](TbDbDatabase* database) {
        addLine(database, TbGePoint3d(0, 0, 0), TbGePoint3d(40, 10, 0));
        // The size is usable and only the centre's x is not a number, which is enough to reject
        // the record and show the extents instead.
        setSavedView(database, std::nan(""), 0, 10, 10);
    };
    const std::string source = touch("a.dwg");
    ASSERT_TRUE(Korvel::ReadFile(source.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    double cx, cy, w, h;
    shown(cx, cy, w, h);
    // The line's extents run from (0, 0) to (40, 10), with their centre at (20, 5). Their ratio of
    // 4 is above the view's, so the width decides.
    EXPECT_NEAR(cx, 20, 1e-9);
    EXPECT_NEAR(cy, 5, 1e-9);
    // The width limits the fit and grows by at most two pixels of the view before the zoom.
    EXPECT_GT(w, 40);
    EXPECT_LT(w, 44.1);

    // A database without a current viewport record reads and leaves the view as it was.
    dwg.fill = [](TbDbDatabase* database) { database->GetInteriorData()->SysVar()->currentLayoutId = TbDbObjectId(); };
    EXPECT_TRUE(Korvel::ReadFile(source.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, false));
    // Compared exactly, not within a tolerance: the view must not have been computed again at all.
    double cx2, cy2, w2, h2;
    shown(cx2, cy2, w2, h2);
    EXPECT_DOUBLE_EQ(cx2, cx);
    EXPECT_DOUBLE_EQ(w2, w);
}

TEST_F(KorvelReadWrite, WritesGoByTheTypeOfThePath)
{
    sutWriteFileParam param;
    param.compression = 0;
    const std::string web1 = path("out.kvweb");
    EXPECT_TRUE(Korvel::WriteFileImp(web1.c_str(), object, &param));
    ASSERT_EQ(web.saves.size(), 1u);
    // The parameter reaches the web-file interface as the same object, not as a copy.
    EXPECT_EQ(web.lastParam, &param);

    // The capital extension still selects DXF. Without a parameter the default version is used,
    // and without an object the engine's current one is written.
    const std::string dxf = path("out.DXF");
    EXPECT_TRUE(Korvel::WriteFileImp(dxf.c_str(), nullptr, nullptr));
    EXPECT_EQ(dwg.lastType, TbDb::kDxf);
    EXPECT_EQ(int(dwg.lastVersion), Kv::getDefaultDwgVersion());
    // A path without an extension is written as DWG under that very name; none is added.
    const std::string plain = path("out");
    EXPECT_TRUE(Korvel::WriteFileImp(plain.c_str(), object, nullptr));
    EXPECT_EQ(dwg.lastType, TbDb::kDwg);
    EXPECT_EQ(dwg.saves, (std::vector<std::string> { dxf, plain }));
    // A write renames the document as well: it now carries the last path written.
    EXPECT_STREQ(fileName(), plain.c_str());

    // Other formats are not written under their names.
    for (const char* name : { "o.pdf", "o.svg", "o.png", "o.jpg", "o.bmp", "o.dwf" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Korvel::WriteFileImp(path(name).c_str(), object, nullptr));
        EXPECT_FALSE(fs::exists(path(name)));
    }
    // Unchanged counts show that the loop reached neither interface, so the formats are refused
    // before any write is tried.
    EXPECT_EQ(web.saves.size(), 1u);
    EXPECT_EQ(dwg.saves.size(), 2u);
}

TEST_F(KorvelReadWrite, WriteFileStoresTheVisibleViewWhenAsked)
{
    bool regen = false;
    // The window of 170 by 120 has the view's ratio, so the zoom shows exactly this and the
    // numbers below need no fit.
    ASSERT_TRUE(Kv::ZoomW(0, 0, 0, 170, 120, 0, nullptr, &regen, true));
    // Plants a width that the view does not show, so that the record tells whether a write
    // refreshed it. The temporary pointer closes the record at the end of the statement.
    TbDbObjectPointer<TbDbViewportTableRecord>(db()->getCurrentViewportId(), TbDb::kForWrite)->setWidth(5);

    const std::string out = path("out.kvweb");
    EXPECT_TRUE(Korvel::WriteFile(out.c_str(), object, nullptr, true, false));
    {
        // This pointer lives in a block of its own, so the record is closed again before the next
        // write opens it to store the view.
        TbDbObjectPointer<TbDbViewportTableRecord> record(db()->getCurrentViewportId(), TbDb::kForRead);
        EXPECT_DOUBLE_EQ(record->width(), 5);
    }
    // The last argument asks for the visible view to be stored: the record gets the window from
    // (0, 0) to (170, 120), with its centre at (85, 60), and loses the planted 5.
    EXPECT_TRUE(Korvel::WriteFile(out.c_str(), object, nullptr, false, true));
    TbDbObjectPointer<TbDbViewportTableRecord> record(db()->getCurrentViewportId(), TbDb::kForRead);
    EXPECT_NEAR(record->width(), 170, 1e-6);
    EXPECT_NEAR(record->height(), 120, 1e-6);
    EXPECT_NEAR(record->centerPoint().x, 85, 1e-6);
    EXPECT_NEAR(record->centerPoint().y, 60, 1e-6);
    // The first write asked for the preloading list beside the drawing.
    EXPECT_TRUE(fs::exists(out + "_preloading.json"));
}

TEST_F(KorvelReadWrite, PdfExportTakesHeightBeforeWidth)
{
    const std::string out = path("o.pdf");
    // Zero sizes are replaced by the defaults, 2100 high and 2970 wide, and a null title becomes
    // an empty text.
    EXPECT_EQ(Korvel::ExprotPdf(object, out.c_str(), 0, 0, nullptr, 0), 1);
    // Height and width are judged separately: 9.99 is too small and becomes 2100, while 500 is
    // kept. The title lands in the fourth of the five texts, and the last argument, 2 here and 0
    // before, selects all layouts.
    EXPECT_EQ(Korvel::ExprotPdf(object, out.c_str(), 9.99, 500, "title", 2), 1);
    ASSERT_EQ(dwg.pdf.size(), 2u);
    EXPECT_EQ(dwg.pdf[0].height, 2100);
    EXPECT_EQ(dwg.pdf[0].width, 2970);
    EXPECT_EQ(dwg.pdf[0].texts, "||||");
    EXPECT_FALSE(dwg.pdf[0].allLayouts);
    EXPECT_EQ(dwg.pdf[1].height, 2100);
    EXPECT_EQ(dwg.pdf[1].width, 500);
    EXPECT_EQ(dwg.pdf[1].texts, "|||title|");
    EXPECT_TRUE(dwg.pdf[1].allLayouts);

    // Unlike a read or a write, the export does not fall back on the engine's current object.
    EXPECT_EQ(Korvel::ExprotPdf(nullptr, out.c_str(), 0, 0, nullptr, 0), 0);
    // With the interface withdrawn even a valid object gives 0. The count below confirms that
    // neither of the last two calls reached the double.
    IKvDwg::Uinit();
    EXPECT_EQ(Korvel::ExprotPdf(object, out.c_str(), 0, 0, nullptr, 0), 0);
    EXPECT_EQ(dwg.pdf.size(), 2u);
}

TEST_F(KorvelReadWrite, NewFileEmptiesTheDrawing)
{
    // Without this line an empty result would prove nothing.
    addLine(db(), TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0));
    EXPECT_TRUE(Korvel::NewFile(object));
    double minX, minY, minZ, maxX, maxY, maxZ;
    EXPECT_FALSE(Kv::GetTbDbDatabaseBound(db(), minX, minY, minZ, maxX, maxY, maxZ, TbDbObjectId()));
    EXPECT_FALSE(db()->isModifyed());
    // The new drawing is made without going through the DWG interface.
    EXPECT_TRUE(dwg.reads.empty());
}

TEST_F(KorvelReadWrite, ZoomToExtents)
{
    // Starts as true, so that the check below shows ZoomE setting it to false and not merely
    // leaving it alone.
    bool regen = true;
    // An empty space does not zoom.
    EXPECT_FALSE(Kv::ZoomE(nullptr, regen, true, false));
    EXPECT_FALSE(regen);

    // A single point still gives a window of 2e-4 around it.
    addLine(db(), TbGePoint3d(5, 5, 0), TbGePoint3d(5, 5, 0));
    EXPECT_TRUE(Kv::ZoomE(nullptr, false, true));
    double cx, cy, w, h;
    // The view is wider than it is high, so the height limits the fit: it shows 2e-4, and the
    // width is larger by 1700 / 1200.
    shown(cx, cy, w, h);
    EXPECT_NEAR(cx, 5, 1e-9);
    EXPECT_NEAR(cy, 5, 1e-9);
    // Through the small frame of the view's first window, thousands of units away, the window
    // keeps about eight digits.
    EXPECT_NEAR(h, 2e-4, 1e-11);
}

} // namespace
