// A drawing's header and current view through the converter program: a DXF into a web drawing and
// that web drawing back into a DXF.
#include "CliTestSupport.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"
#include "kit/runtime/OdaFileModes.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::corpusFile;

OdString kitPath(const fs::path& path)
{
    return OdString(path.string().c_str(), CP_UTF_8);
}

OdDbViewportTableRecordPtr activeOf(OdDbDatabase* db, OdDb::OpenMode mode)
{
    OdDbViewportTablePtr table = db->getViewportTableId().safeOpenObject();
    return table->getAt(OdString("*Active", CP_ANSI_1252)).safeOpenObject(mode);
}

} // namespace

// A shared drawing given a linetype scale, units and a current view of its own keeps them, and its
// extents, through a web drawing.
TEST(HeaderRoundTrip, HeaderAndActiveViewSurviveAWebDrawing)
{
    const fs::path corpus = corpusFile("libredwg/sample_2000.dxf");
    if (corpus.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    OdStaticRxObject<ExHostAppServices> services;

    const fs::path source = fs::path(folder.path()) / "source.dxf";
    OdGePoint3d extMin;
    OdGePoint3d extMax;
    {
        OdDbDatabasePtr db = services.readFile(kitPath(corpus));
        ASSERT_FALSE(db.isNull());
        db->setLTSCALE(2.5);
        db->setINSUNITS(OdDb::kUnitsMeters);
        extMin = db->getEXTMIN();
        extMax = db->getEXTMAX();
        OdDbViewportTableRecordPtr active = activeOf(db.get(), OdDb::kForWrite);
        active->setCenterPoint(OdGePoint2d(84.5, 54.5));
        active->setHeight(280.0);
        active->setWidth(420.0);
        active.release();
        OdStaticRxObject<RxSystemServicesImpl> system;
        OdStreamBufPtr out = system.createFile(kitPath(source), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
        db->writeFile(out.get(), OdDb::kDxf, OdDb::kDHL_1015);
    }

    ASSERT_EQ(clitest::runProgram({ conversionCommand(source, folder.path(), "web.kvweb") }).status, 0);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_TRUE(fs::exists(web));
    ASSERT_EQ(clitest::runProgram({ conversionCommand(web, folder.path(), "back.dxf") }).status, 0);
    const fs::path back = fs::path(folder.path()) / "back.dxf";
    ASSERT_TRUE(fs::exists(back));

    OdDbDatabasePtr db = services.readFile(kitPath(back));
    ASSERT_FALSE(db.isNull());
    EXPECT_DOUBLE_EQ(db->getLTSCALE(), 2.5);
    EXPECT_EQ(db->getINSUNITS(), OdDb::kUnitsMeters);
    EXPECT_TRUE(db->getEXTMIN().isEqualTo(extMin));
    EXPECT_TRUE(db->getEXTMAX().isEqualTo(extMax));
    OdDbViewportTableRecordPtr active = activeOf(db.get(), OdDb::kForRead);
    EXPECT_NEAR(active->centerPoint().x, 84.5, 1e-6);
    EXPECT_NEAR(active->centerPoint().y, 54.5, 1e-6);
    // The written view is the one the document shows: the same view fitted to the display's
    // proportions, so one side is kept and the other may grow.
    EXPECT_GE(active->height(), 280.0 - 1e-6);
    EXPECT_GE(active->width(), 420.0 - 1e-6);
    EXPECT_TRUE(std::fabs(active->height() - 280.0) < 1e-6 || std::fabs(active->width() - 420.0) < 1e-6)
        << active->width() << " x " << active->height();
}

// The view the read shows is the one a web drawing and the DXF made from it keep: the drawing's
// own window in the proportions of the converter's 1700 x 1200 view.
TEST(HeaderRoundTrip, TheShownViewTravelsThroughAWebDrawing)
{
    const fs::path source = corpusFile("libredwg/sample_2000.dxf");
    if (source.empty())
        GTEST_SKIP() << "shared drawings not present";
    clitest::TempFolder folder;
    ASSERT_EQ(clitest::runProgram({ conversionCommand(source, folder.path(), "web.kvweb") }).status, 0);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_EQ(clitest::runProgram({ conversionCommand(web, folder.path(), "back.dxf") }).status, 0);
    OdStaticRxObject<ExHostAppServices> services;
    OdDbDatabasePtr db = services.readFile(kitPath(fs::path(folder.path()) / "back.dxf"));
    ASSERT_FALSE(db.isNull());
    OdDbViewportTableRecordPtr active = activeOf(db.get(), OdDb::kForRead);
    EXPECT_NEAR(active->centerPoint().x, 84.69406211131033, 1e-9 * 84.69406211131033);
    EXPECT_NEAR(active->centerPoint().y, 130.1219865101348, 1e-9 * 130.1219865101348);
    EXPECT_NEAR(active->height(), 434.0388777361952, 1e-9 * 434.0388777361952);
    EXPECT_NEAR(active->width() / active->height(), 1700.0 / 1200.0, 1e-12);
}
