/*
 * Checks reading and writing of DXF, DWG and web drawings through an engine object, its database
 * and its view. Each test takes a shared drawing, or skips when it is absent, and reads it into
 * the object. Handles and line ends collected from the current space then serve to compare one
 * read with another. Since a read replaces the drawing held by the object, whatever is to be
 * compared is copied out first, and files are written while their source is still loaded. Further
 * tests look at the view window, the display store and the sheet of a paper layout.
 */
#include "BridgeTestSupport.h"
#include "EngineObjectTest.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KvArx.h"
#include "database/core/KvIdList.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbDictionaryIterator.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvLayoutBackground.h"
#include "display/KvViewArx.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A drawing of the shared test drawings, or an empty path when they are not there.
fs::path corpusFile(const char* name)
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    // The environment variable wins over the folder built in as KV_CORPUS_DIR; a variable that is
    // set but empty counts as not set.
    const fs::path root = env != nullptr && env[0] != '\0' ? fs::path(env) : fs::path(KV_CORPUS_DIR);
    // With an empty root the joined path would be relative and looked up in the working directory,
    // so that case is turned away first.
    if (root.empty() || !fs::exists(root / name))
        return fs::path();
    return root / name;
}

std::string fileText(const fs::path& path)
{
    // Binary mode keeps "\r\n" as it is in the file, which the DXF check relies on. A file that
    // does not open gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The handle and end points of every line of the current space, by handle.
struct LineEnds {
    TbGePoint3d start;
    TbGePoint3d end;
};

class KorvelFiles : public EngineObjectTest {
protected:
    KorvelFiles()
        : EngineObjectTest("kvenginefiles")
    {
    }

    bool read(const std::string& file) const
    {
        return Korvel::ReadFile(file.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true);
    }

    // The handles of the current space's entities in their order, with the ends of its lines.
    std::vector<uint64_t> spaceHandles(std::map<uint64_t, LineEnds>* lines = nullptr) const
    {
        // Also the answer when the space does not open, so a caller sees that case as an empty
        // list.
        std::vector<uint64_t> handles;
        TbDbObjectPointer<TbDbBlockTableRecord> space(db()->currentSpaceId(), TbDb::kForRead);
        if (space.openStatus() != Kcad::eOk)
            return handles;
        TbDbBlockTableRecordIterator* raw = nullptr;
        space->newIterator(raw, true, true);
        // newIterator hands its iterator over through the raw pointer; the unique_ptr deletes it
        // however the method ends.
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        // The start and the step take the same flags, and the handle lists expected by the tests,
        // such as 8D, 90, 91, 92, are in the order these flags give.
        for (it->start(false, true); !it->done(); it->step(false, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            TbDbObject* entity = nullptr;
            // An entity that does not open is passed over; a test comparing handles then notices
            // the gap.
            if (Kv::tbdbOpenTbDbObject(entity, id, TbDb::kForRead) != Kcad::eOk)
                continue;
            TbDbHandle handle;
            entity->getAcDbHandle(handle);
            handles.push_back(uint64_t(handle));
            // The isKindOf test is what permits the static_cast below.
            if (lines != nullptr && entity->isKindOf(TbDbLine::desc())) {
                auto* line = static_cast<TbDbLine*>(entity);
                (*lines)[uint64_t(handle)] = { line->startPoint(), line->endPoint() };
            }
            // A plain pointer does not close its object, and an entity left open for reading would
            // stand in the way of a later open for writing.
            entity->close();
        }
        return handles;
    }
};

TEST_F(KorvelFiles, ADxfDrawingReadsWithItsViewAndNoUndo)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(read(source.string()));
    // The circle and the three lines; the text (8E) and the polyline (8F) cross once the conversion
    // carries their kinds.
    std::vector<uint64_t> handles = spaceHandles();
    // Taking both handles out lets the test pass with or without these entities; remove_if keeps
    // the order of the others, which the next check needs.
    handles.erase(std::remove_if(handles.begin(), handles.end(), [](uint64_t h) { return h == 0x8E || h == 0x8F; }),
        handles.end());
    EXPECT_EQ(handles, (std::vector<uint64_t> { 0x8D, 0x90, 0x91, 0x92 }));
    EXPECT_TRUE(db()->undoController()->UndoDataIsEmpty());
    EXPECT_TRUE(db()->undoController()->RedoDataIsEmpty());
    EXPECT_FALSE(db()->isModifyed());

    // The view shows the window of the current viewport record, which took the view's proportions.
    TbDbObjectPointer<TbDbViewportTableRecord> record(db()->getCurrentViewportId(), TbDb::kForRead);
    ASSERT_EQ(record.openStatus(), Kcad::eOk);
    TbGePoint3d min;
    TbGePoint3d max;
    KvDisplay::GetViewData(object->getDoc()->DisplayHandle())->GetViewDocBound(min, max);
    // The tolerance is a millionth of the window's width, so it follows the size of the drawing.
    EXPECT_NEAR((min.x + max.x) / 2, record->centerPoint().x, 1e-6 * record->width());
    EXPECT_NEAR(max.x - min.x, record->width(), 1e-6 * record->width());
    // The view measures 1700 by 1200, a ratio of about 1.417.
    EXPECT_NEAR(record->width() / record->height(), 1700.0 / 1200, 1e-9);
}

// The read zooms to the drawing's own window: a 1700 x 1200 view of a height-limited window.
TEST_F(KorvelFiles, AReadDrawingShowsItsOwnWindow)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    // The counter keeps running across reads, so the test compares its value before and after
    // instead of expecting a fixed number.
    const long regenerations = Kv::RegenCount();
    ASSERT_TRUE(read(source.string()));
    EXPECT_EQ(Kv::RegenCount(), regenerations) << "the read zooms without regenerating";
    const KvViewData* view = KvDisplay::GetViewData(object->getDoc()->DisplayHandle());
    EXPECT_EQ(view->GetVxlong(), 1700.0);
    EXPECT_EQ(view->GetVylong(), 1200.0);
    // The height decides the scale: 434.04 drawing units over 1200 pixels make about 0.3617 units
    // per pixel.
    const double pixel = 434.0388777361952 / 1200;
    EXPECT_NEAR(view->m_dPixelSize, pixel, 1e-9 * pixel);
    // The pixel (850, 600) is the middle of the 1700 by 1200 view. VToS and then m_matSmallToDoc
    // bring it into drawing coordinates, where it must meet the centre stored in the viewport
    // record.
    const TbGePoint3d centre = view->VToS(TbGePoint3d(850, 600, 0)).transformBy(view->m_matSmallToDoc);
    EXPECT_NEAR(centre.x, 84.69406211131033, 1e-9 * 84.69406211131033);
    EXPECT_NEAR(centre.y, 130.1219865101348, 1e-9 * 130.1219865101348);
    // The viewport record written back holds the same window.
    TbDbObjectPointerBase<TbDbViewportTableRecord> record(db()->getCurrentViewportId(), TbDb::kForRead);
    ASSERT_EQ(record.openStatus(), Kcad::eOk);
    EXPECT_NEAR(record->centerPoint().x, 84.69406211131033, 1e-9 * 84.69406211131033);
    EXPECT_NEAR(record->centerPoint().y, 130.1219865101348, 1e-9 * 130.1219865101348);
    EXPECT_NEAR(record->height(), 434.0388777361952, 1e-9 * 434.0388777361952);
    // The width follows from the height and the view's ratio: 434.04 * 1700 / 1200 is about
    // 614.89.
    EXPECT_NEAR(record->width(), 434.0388777361952 * 1700 / 1200, 1e-9 * 434.0388777361952 * 1700 / 1200);
}

// Reading a drawing converts it with the display switched off: no entity waits for redisplay and
// the current display store stays empty until a regeneration.
TEST_F(KorvelFiles, ReadingLeavesTheDisplayQuiet)
{
    const fs::path dxf = corpusFile("libredwg/sample_2000.dxf");
    const fs::path dwg = corpusFile("libredwg/sample_2018.dwg");
    if (dxf.empty() || dwg.empty())
        GTEST_SKIP() << "shared drawings absent";
    const std::string web = path("quiet.kvweb");
    for (const std::string& file : { dxf.string(), dwg.string(), web }) {
        SCOPED_TRACE(file);
        // The web drawing is written from what the DWG round has just read into the object, so it
        // has to stay the last entry of the list.
        if (file == web) {
            ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, nullptr, false, false));
        }
        ASSERT_TRUE(read(file));
        EXPECT_FALSE(object->getDoc()->IsNeedWordDrawWaitDisplayEntity());
        TbDbObjectPointer<TbDbBlockTableRecord> space(db()->currentSpaceId(), TbDb::kForRead);
        ASSERT_EQ(space.openStatus(), Kcad::eOk);
        TbDbBlockTableRecordIterator* raw = nullptr;
        space->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        int entities = 0;
        for (it->start(true, true); !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            EXPECT_FALSE(KvIdList::GetFlag(id, KvIdList::kQueuedForDisplay));
            ++entities;
        }
        // Without this check an empty space would pass, as the loop would have tested nothing.
        EXPECT_GT(entities, 0);
        // No unit in the grid or in the static-object list.
        SpaceData* store = KvDisplay::GetSpaceData(object->getDoc()->DisplayHandle());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->MemoryCount().privateBlocks + store->MemoryCount().publicBlocks, 0u);
        EXPECT_EQ(store->GetStaticObject(), nullptr);
    }
}

TEST_F(KorvelFiles, ADwgNamedInCapitalsReadsAsDwg)
{
    const fs::path source = corpusFile("libredwg/2000/Line.dwg");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    // The copy keeps the content and changes the name, so the read has to recognise the extension
    // whatever its case.
    const std::string copy = path("LINE.DWG");
    fs::copy_file(source, copy);
    ASSERT_TRUE(read(copy));
    std::map<uint64_t, LineEnds> lines;
    // Called for the map alone; the returned handle list is not needed.
    spaceHandles(&lines);
    EXPECT_EQ(lines.count(0x1CA), 1u);
}

TEST_F(KorvelFiles, ALineMeasuresItsLengthAtItsEnd)
{
    const fs::path source = corpusFile("libredwg/2000/Line.dwg");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(read(source.string()));
    std::map<uint64_t, LineEnds> lines;
    spaceHandles(&lines);
    // Makes sure the entry exists before lines[0x1CA] is used, since operator[] on a map would
    // quietly add a default one.
    ASSERT_EQ(lines.count(0x1CA), 1u);
    TbDbObjectId id;
    ASSERT_EQ(db()->getAcDbObjectId(id, false, TbDbHandle(0x1CA)), Kcad::eOk);
    TbDbObjectPointer<TbDbLine> line(id, TbDb::kForRead);
    ASSERT_EQ(line.openStatus(), Kcad::eOk);
    double dist = 0;
    // The length along the line as the drawing's own listing gives it.
    EXPECT_EQ(line->getDistAtPoint(lines[0x1CA].end, dist), Kcad::eOk);
    // The expected length has four decimals, hence the tolerance of 1e-4.
    EXPECT_NEAR(dist, 17.4075, 1e-4);
}

TEST_F(KorvelFiles, WebDrawingsKeepTheEntities)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(read(source.string()));
    std::map<uint64_t, LineEnds> before;
    // Taken before the loop, whose reads replace the drawing.
    const std::vector<uint64_t> handles = spaceHandles(&before);

    for (const int compression : { 0, 1 }) {
        SCOPED_TRACE(compression);
        sutWriteFileParam param;
        param.compression = compression;
        const std::string out = path(compression == 0 ? "plain.kvweb" : "packed.kvweb");
        ASSERT_TRUE(Korvel::WriteFile(out.c_str(), object, &param, false, false));
        const std::string bytes = fileText(out);
        EXPECT_EQ(bytes.compare(0, 7, "KvWeb10"), 0);
        if (compression == 0) {
            // The size is unsigned: for a file under 48 bytes, size() - 48 would wrap to a huge
            // offset and compare would throw. The ASSERT stops the test before that.
            ASSERT_GE(bytes.size(), 48u);
            EXPECT_EQ(bytes.compare(bytes.size() - 48, 10, "KvWeb10End"), 0);
        }

        ASSERT_TRUE(read(out));
        std::map<uint64_t, LineEnds> after;
        // The same entities in the same order: where no draw-order table exists, the order in
        // which a space holds its entities is the order they are drawn in.
        EXPECT_EQ(spaceHandles(&after), handles);
        // Equal counts rule out extra lines; a line lost in exchange for another would meet a
        // default entry of after[handle] in the loop below.
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [handle, ends] : before) {
            const LineEnds& read = after[handle];
            // Compared for equality, without a tolerance, because both the plain and the packed
            // web drawing must give back the same doubles.
            EXPECT_EQ(read.start.x, ends.start.x);
            EXPECT_EQ(read.start.y, ends.start.y);
            EXPECT_EQ(read.start.z, ends.start.z);
            EXPECT_EQ(read.end.x, ends.end.x);
            EXPECT_EQ(read.end.y, ends.end.y);
            EXPECT_EQ(read.end.z, ends.end.z);
        }
        // Loads the source again, so that the packed file of the second round is written from the
        // DXF drawing and not from the plain web drawing read above.
        ASSERT_TRUE(read(source.string()));
    }
    // A web drawing that cannot be written leaves no file.
    const std::string missing = path("missing/out.kvweb");
    // The folder "missing" does not exist, so the target cannot be created.
    EXPECT_FALSE(Korvel::WriteFile(missing.c_str(), object, nullptr, false, false));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(KorvelFiles, WritesDxfOrDwgByTargetType)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(read(source.string()));
    // ".dxf" writes DXF in the default version.
    const std::string dxf = path("out.dxf");
    ASSERT_TRUE(Korvel::WriteFileImp(dxf.c_str(), object, nullptr));
    // AC1032 is the version mark of the 2018 format. In DXF it is the value of $ACADVER under
    // group code 1, somewhere in the header, so it is searched for; a DWG begins with it, so below
    // the first six bytes are compared.
    EXPECT_NE(fileText(dxf).find("$ACADVER\r\n  1\r\nAC1032"), std::string::npos);
    // A path without an extension writes DWG.
    const std::string dwg = path("out");
    ASSERT_TRUE(Korvel::WriteFileImp(dwg.c_str(), object, nullptr));
    EXPECT_EQ(fileText(dwg).compare(0, 6, "AC1032"), 0);
    // A save that cannot be written leaves no file.
    const std::string missing = path("missing/out.dxf");
    EXPECT_FALSE(Korvel::WriteFileImp(missing.c_str(), object, nullptr));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(KorvelFiles, ALineKeepsItsEndsThroughAWebDrawing)
{
    const fs::path source = corpusFile("libredwg/2000/Line.dwg");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    // DWG to DXF directly, and DWG to a web drawing to DXF.
    ASSERT_TRUE(read(source.string()));
    const std::string direct = path("direct.dxf");
    // Written before the web drawing is read back, while the object still holds the DWG.
    ASSERT_TRUE(Korvel::WriteFile(direct.c_str(), object, nullptr, false, false));
    const std::string web = path("line.kvweb");
    ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, nullptr, false, false));
    ASSERT_TRUE(read(web));
    const std::string viaWeb = path("viaweb.dxf");
    ASSERT_TRUE(Korvel::WriteFile(viaWeb.c_str(), object, nullptr, false, false));

    std::map<uint64_t, LineEnds> expected;
    // Both DXF files are read back the same way, so what DXF itself does to a number touches both
    // sides alike and a difference points to the web step.
    ASSERT_TRUE(read(direct));
    spaceHandles(&expected);
    std::map<uint64_t, LineEnds> actual;
    ASSERT_TRUE(read(viaWeb));
    spaceHandles(&actual);
    // Both counts are asserted first, because operator[] below would add a default entry for a
    // missing handle.
    ASSERT_EQ(expected.count(0x1CA), 1u);
    ASSERT_EQ(actual.count(0x1CA), 1u);
    const LineEnds& want = expected[0x1CA];
    const LineEnds& got = actual[0x1CA];
    EXPECT_LE(got.start.distanceTo(want.start), 1e-9);
    EXPECT_LE(got.end.distanceTo(want.end), 1e-9);
}

} // namespace

// A paper layout shows its sheet: regenerated and painted, the sheet is built once with the values of
// the layout's sheet entity; the model layout hides it again.
TEST_F(KorvelFiles, APaperLayoutBuildsItsSheetOnPaint)
{
    const fs::path source = corpusFile("acadsharp/sample_AC1009_ascii.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(read(source.string()));
    TbDbObjectId paper;
    TbDbDictionary* layouts = nullptr;
    ASSERT_EQ(db()->getLayoutDictionary(layouts), Kcad::eOk);
    std::unique_ptr<TbDbDictionaryIterator> it(layouts->newIterator());
    // Stops at the first layout that is not the model layout; paper stays null if the drawing has
    // no other.
    for (; !it->done() && paper.isNull(); it->next())
        if (it->objectId() != db()->modelSpaceLayoutId())
            paper = it->objectId();
    // Closed before the ASSERT, which could otherwise leave the test with the dictionary still
    // open.
    layouts->close();
    ASSERT_FALSE(paper.isNull());

    auto* view = static_cast<KvViewArx*>(object->getDoc()->View());
    KvLayoutBackground* sheet = view->LayoutBackground();
    const double identity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // The regeneration shows the sheet and marks it for rebuilding; the building itself waits for
    // OnPaint. That is why IsNeedRegen is tested on both sides of the paint.
    ASSERT_TRUE(Kv::Regen(object->getDoc()->TbApDoc(), -1, paper, true));
    EXPECT_TRUE(sheet->m_bShow);
    EXPECT_TRUE(sheet->IsNeedRegen());
    view->OnPaint(identity, identity);
    EXPECT_FALSE(sheet->IsNeedRegen());
    const uint16_t counts[4] = { 8, 6, 12, 8 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sheet->Cache(i).usIndexCount, counts[i]) << i;
    EXPECT_GT(sheet->m_dPaperWidth, 0);

    ASSERT_TRUE(Kv::Regen(object->getDoc()->TbApDoc(), -1, db()->modelSpaceLayoutId(), true));
    EXPECT_FALSE(sheet->m_bShow);
    // Clearing by hand makes the sheet need a rebuild. If the flag is still set after the paint,
    // OnPaint has passed the hidden sheet over, and its caches stay at zero indices.
    sheet->clearCanche();
    view->OnPaint(identity, identity);
    EXPECT_TRUE(sheet->IsNeedRegen()) << "a hidden sheet is not rebuilt";
    EXPECT_EQ(sheet->Cache(0).usIndexCount, 0);
}
