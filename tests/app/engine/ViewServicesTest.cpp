/*
 * Runs the view services of a live engine object against known inputs. The fixture starts the
 * engine, creates one 1700 by 1200 object and shuts the engine down after the test. Most tests set
 * up the view data, display table or block table by hand, call a service, then read the effect
 * back from the view, the view data, the database or a rebuild counter. State that is not tied to
 * the object, such as the 3D switch, the default background colour and the counter, has to be
 * restored or compared relative to its starting value.
 */
#include "EngineTestHost.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/Kv3dInit.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvOcxObjectDatabaseReactor.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "display/KvDispalyTable.h"
#include "display/KvViewBase.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"
#include "foundation/KvKernel.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Column-major 4x4 matrices as a host passes them.
struct Matrix {
    // Starts as the identity: the ones sit at indices 0, 5, 10 and 15, so Matrix().m can be passed
    // as it is.
    double m[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
};

// Scales x and y only and leaves z at 1. A factor of 1e-6 makes one drawing unit a millionth of a
// pixel.
Matrix scaled(double s)
{
    Matrix matrix;
    matrix.m[0] = s;
    matrix.m[5] = s;
    return matrix;
}

class ViewServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        Korvel::InitKorvel(new RecordingHost(events, "host"));
        std::string text;
        object = Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use object and
        // viewData() without checking them again. TearDown still runs.
        ASSERT_NE(object, nullptr);
        ASSERT_NE(viewData(), nullptr);
    }
    void TearDown() override
    {
        // The 3D switch is not part of the object, so it is turned off here for the next test to
        // start in 2D.
        Korvel::Enable3D(false);
        Korvel::UnInitKorvel();
    }

    KvViewData* viewData() const { return KvDisplay::GetViewData(object->getDoc()->DisplayHandle()); }
    KvViewBase* view() const { return object->getDoc()->View(); }

    // Adds an empty block record to the object's database and returns its id. The table closes
    // when its smart pointer leaves scope; the record comes from a plain new and is closed by
    // hand, so that tests can open it again for writing.
    TbDbObjectId addBlock(const char* name) const
    {
        auto* record = new TbDbBlockTableRecord();
        TbDbObjectId id;
        TbDbSymbolTablePointer<TbDbBlockTable> table(object->getDatabase(), TbDb::kForWrite);
        record->setName(name);
        // EXPECT rather than ASSERT, because gtest's fatal checks only compile in functions
        // returning void.
        EXPECT_EQ(table->add(id, record), Kcad::eOk);
        record->close();
        return id;
    }

    std::vector<std::string> events;
    KvOcxObject* object = nullptr;
};

TEST_F(ViewServices, LengthsAndPointsConvertThroughThePixelSize)
{
    // With half a drawing unit per pixel, 10.9 / 0.5 = 21.8 becomes 21 and -21.8 becomes -21, so
    // the fraction is cut towards zero. The way back multiplies: 3 * 0.5 = 1.5.
    viewData()->m_dPixelSize = 0.5;
    EXPECT_EQ(Korvel::DocLongToViewCoord(object, 10.9), 21);
    EXPECT_EQ(Korvel::DocLongToViewCoord(object, -10.9), -21);
    EXPECT_DOUBLE_EQ(Korvel::ViewLongToDocCoord(object, 3.0), 1.5);
    // Quotients a long cannot hold answer the nearest long instead of undefined behaviour.
    EXPECT_EQ(Korvel::DocLongToViewCoord(object, 1e300), LONG_MAX);
    EXPECT_EQ(Korvel::DocLongToViewCoord(object, -1e300), LONG_MIN);
    // A pixel size of zero answers 0 instead of dividing by it.
    viewData()->m_dPixelSize = 0.0;
    EXPECT_EQ(Korvel::DocLongToViewCoord(object, 10.9), 0);
    EXPECT_EQ(Korvel::DocLongToViewCoord(nullptr, 10.9), 0);

    // Pixel (2, 3) of a view whose pixels are the small frame moved by (0, 5), which is the document.
    viewData()->m_matModelViewInverse = TbGeMatrix3d::translation(TbGeVector3d(0.0, 5.0, 0.0));
    viewData()->m_matSmallToDoc = TbGeMatrix3d();
    // The model view inverse moves (2, 3) to (2, 8) and the identity keeps it there. The z of 7
    // does not come through: the document point lies at z 0.
    const TbGePoint3d doc = Korvel::ViewToDocCoord(object, TbGePoint3d(2.0, 3.0, 7.0));
    EXPECT_DOUBLE_EQ(doc.x, 2.0);
    EXPECT_DOUBLE_EQ(doc.y, 8.0);
    EXPECT_DOUBLE_EQ(doc.z, 0.0);

    // The size is the one given to CreateKorvel in SetUp.
    double width = 0.0;
    double height = 0.0;
    Korvel::GetViewSize(object, width, height);
    EXPECT_EQ(width, 1700.0);
    EXPECT_EQ(height, 1200.0);
}

TEST_F(ViewServices, TheBackgroundColourGoesToViewAndViewData)
{
    const unsigned int colour = 0x12FF8040u;
    Korvel::SetViewColor(object, colour);
    EXPECT_EQ(view()->backgroundColor(), colour);
    // The three low bytes keep their places in the view data: 0x40, 0x80, 0xFF from the bottom up.
    // The top byte, 0x12, is checked through the view and GetViewColor.
    EXPECT_EQ(viewData()->m_dwBackgroundColor & 0xFFu, 0x40u);
    EXPECT_EQ((viewData()->m_dwBackgroundColor >> 8) & 0xFFu, 0x80u);
    EXPECT_EQ((viewData()->m_dwBackgroundColor >> 16) & 0xFFu, 0xFFu);
    EXPECT_EQ(Korvel::GetViewColor(object), colour);

    // A null object addresses the default background colour, while the existing object keeps its
    // own. The default outlives this test's object, so the old value is kept and put back at the
    // end.
    const unsigned int before = Kv::GetDefBkColor();
    Korvel::SetViewColor(nullptr, 0x00102030u);
    EXPECT_EQ(Kv::GetDefBkColor(), 0x00102030u);
    EXPECT_EQ(Korvel::GetViewColor(nullptr), 0x00102030u);
    EXPECT_EQ(Korvel::GetViewColor(object), colour);
    Kv::SetDefBkColor(before);
}

TEST_F(ViewServices, LineWeightsSwitchOnceAndSystemVariableNamesAreKeptOnce)
{
    // The flag is cleared before each call, so a set flag afterwards can only come from that call.
    // Switching on from off answers false and asks for a regeneration; repeating it answers true
    // and asks for nothing.
    view()->setNeedRegen(false);
    EXPECT_FALSE(object->showLineWeight(true));
    EXPECT_TRUE(viewData()->m_bShowLineWeight);
    EXPECT_TRUE(view()->isShowLineWeight());
    EXPECT_TRUE(view()->isNeedRegen());
    view()->setNeedRegen(false);
    EXPECT_TRUE(object->showLineWeight(true));
    EXPECT_FALSE(view()->isNeedRegen());

    object->addSystemVarNameForEvent("CLAYER");
    object->addSystemVarNameForEvent("CLAYER");
    // A null name is stored as the empty one, which gives two entries after three calls: the
    // repeated CLAYER collapses into one.
    object->addSystemVarNameForEvent(nullptr);
    const auto& names = object->databaseReactor()->systemVarNamesForEvent();
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names.count(KvStringA("CLAYER")), 1u);
    EXPECT_EQ(names.count(KvStringA("")), 1u);

    // The tolerance is inclusive, as a difference of exactly 0.5 still counts as equal. IsZero
    // compares the magnitude: -0.2 is below 0.1 yet not zero.
    EXPECT_TRUE(Korvel::IsEqual(1.0, 1.5, 0.5));
    EXPECT_FALSE(Korvel::IsZero(-0.2, 0.1));
    EXPECT_TRUE(Korvel::IsNumerical("12.5"));
    EXPECT_FALSE(Korvel::GetVersionString().empty());
}

TEST_F(ViewServices, NewMatricesReportOrRebuildWhatTheViewNeeds)
{
    const Matrix identity;
    // 1e6 drawing units per pixel: the view leaves the square its logic frame indexes.
    const Matrix far = scaled(1e-6);
    // The counter is not reset per test, so the checks below compare with this starting value.
    const long rebuilds = Kv::RegenSearchSapceCount();

    // gtest allows one stderr capture at a time, so each one is ended by GetCapturedStderr before
    // the next begins.
    testing::internal::CaptureStderr();
    // The call only raises the flag and does not clear it: with nothing to regenerate, true stays
    // true and false stays false. A caller has to reset it beforehand.
    bool needRegen = true;
    EXPECT_TRUE(object->updateDisplayMatrixData(identity.m, identity.m, &needRegen));
    EXPECT_TRUE(needRegen);
    needRegen = false;
    EXPECT_TRUE(object->updateDisplayMatrixData(identity.m, identity.m, &needRegen));
    EXPECT_FALSE(needRegen);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    // With a flag to write to, the need is only reported and the counter stands still. The same
    // matrices with a null pointer make the call rebuild the search space itself, which adds one.
    EXPECT_TRUE(object->updateDisplayMatrixData(identity.m, far.m, &needRegen));
    EXPECT_TRUE(needRegen);
    EXPECT_EQ(Kv::RegenSearchSapceCount(), rebuilds);
    EXPECT_TRUE(object->updateDisplayMatrixData(identity.m, far.m, nullptr));
    EXPECT_EQ(Kv::RegenSearchSapceCount(), rebuilds + 1);
    // The rebuild centred the logic frame on the view: the same view stays inside it, a view
    // farther out leaves it again.
    object->updateDisplay(identity.m, far.m);
    EXPECT_EQ(Kv::RegenSearchSapceCount(), rebuilds + 1);
    // At 1e9 units per pixel the view is a thousand times wider than the far one the frame was
    // just fitted to.
    object->updateDisplay(identity.m, scaled(1e-9).m);
    EXPECT_EQ(Kv::RegenSearchSapceCount(), rebuilds + 2);
    const std::string tips = testing::internal::GetCapturedStderr();
    EXPECT_NE(tips.find("KvTip:Regen"), std::string::npos);
    EXPECT_NE(tips.find("KvTip:RegenSearchSapce"), std::string::npos);

    // A view zoomed in below four index units a pixel asks for a regeneration as well.
    needRegen = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(object->updateDisplayMatrixData(identity.m, scaled(1e3).m, &needRegen));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(needRegen);

    // In 3D mode the search space is never rebuilt.
    Korvel::Enable3D(true);
    // Enable3D comes first, since init(true) registers the 3D provider only while the switch is
    // on. The null flag pointer below would cause a rebuild in 2D; here the count stays at two.
    Kv3d::init(true);
    testing::internal::CaptureStderr();
    object->updateDisplay(identity.m, far.m);
    EXPECT_TRUE(object->updateDisplayMatrixData(identity.m, far.m, nullptr));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Kv::RegenSearchSapceCount(), rebuilds + 2);
}

TEST_F(ViewServices, WithoutADisplayHandleNothingIsTested)
{
    KvDispalyTable* table = object->getDoc()->DisplayTable();
    // SetCurDisplayData returns the handle it replaces. It is kept so that the document can be put
    // back before TearDown.
    void* handle = table->SetCurDisplayData(nullptr);
    bool needRegen = false;
    const Matrix far = scaled(1e-6);
    testing::internal::CaptureStderr();
    // The far matrix would raise the flag if a display were current. Without one the call still
    // answers true, but leaves the flag alone and writes a message.
    EXPECT_TRUE(object->updateDisplayMatrixData(Matrix().m, far.m, &needRegen));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("OnPaint hDisplay == 0"), std::string::npos);
    EXPECT_FALSE(needRegen);
    EXPECT_FALSE(object->showLineWeight(true));
    table->SetCurDisplayData(handle);
}

TEST_F(ViewServices, ImageDefinitionsAreMadeOnceInTheObjectsDatabase)
{
    const TbDbObjectId first = object->addImageDefine("/images/site.png", "site");
    ASSERT_FALSE(first.isNull());
    // The same path and name give the id of the existing definition, not a second one.
    EXPECT_EQ(object->addImageDefine("/images/site.png", "site"), first);
    // A null path is the empty one.
    const TbDbObjectId unnamed = object->addImageDefine("", "plan");
    EXPECT_EQ(object->addImageDefine(nullptr, "plan"), unnamed);
    TbDbObjectPointer<TbDbObject> definition(first, TbDb::kForRead);
    ASSERT_EQ(definition.openStatus(), Kcad::eOk);
    EXPECT_EQ(definition->database(), object->getDatabase());
}

TEST_F(ViewServices, InsertBlockAnswersForBlocksAlreadyInTheDrawing)
{
    const TbDbObjectId kept = addBlock("Kept");
    const TbDbObjectId erased = addBlock("Erased");
    {
        // The inner scope closes the record before insertBlock has to work on it.
        TbDbObjectPointer<TbDbBlockTableRecord> record(erased, TbDb::kForWrite);
        ASSERT_EQ(record->erase(true), Kcad::eOk);
    }
    // Makes sure the block really is erased, so that the later check proves insertBlock brought it
    // back.
    ASSERT_TRUE(erased.isObjectEraseSataus());

    // No file exists at these paths, so a true answer can only come from the block already in the
    // table.
    EXPECT_TRUE(object->insertBlock("/nonexistent/kept.dwg", "Kept", false, 0, "", 0, false, false));
    EXPECT_FALSE(kept.isObjectEraseSataus());
    EXPECT_TRUE(object->insertBlock("/nonexistent/erased.dwg", "Erased", false, 0, "", 0, false, false));
    EXPECT_FALSE(erased.isObjectEraseSataus());

    // Loading goes to the asynchronous operations, which this engine does not run.
    EXPECT_FALSE(object->insertBlock("/nonexistent/new.dwg", "New", false, 0, "", 0, false, false));
    EXPECT_FALSE(object->insertBlock("/nonexistent/new.dwg", nullptr, false, 0, "", 0, false, false));
    EXPECT_FALSE(object->insertBlock("/nonexistent/new.dwg", "", false, 0, "", 0, false, false));
    // This differs from the successful call for the same block only in the seventh argument. With
    // it set, the existing block no longer settles the answer.
    EXPECT_FALSE(object->insertBlock("/nonexistent/kept.dwg", "Kept", false, 0, "", 0, true, false));
    TbDbObjectId id;
    TbDbSymbolTablePointer<TbDbBlockTable> table(object->getDatabase(), TbDb::kForRead);
    // The refused calls must leave no record of that name behind.
    EXPECT_NE(table->getAt("New", id, true), Kcad::eOk);
}

} // namespace
