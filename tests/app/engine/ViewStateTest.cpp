/*
 * Checks which provider, 2D or 3D, is registered for the view, and the JSON text each one gives
 * for it. The choice depends on the Enable3D switch together with either the argument of init or
 * the view direction stored in the active viewport record. The 2D text is built from the matrices
 * and sizes in the view data, the 3D text from the viewport record, so the tests edit one or the
 * other before asking. The registered provider is shared state outside the object, which is why
 * the switch has to be set before init or initFromDatabase is called.
 */
#include "EngineTestHost.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/Korvel2d.h"
#include "app/engine/Korvel3d.h"
#include "app/engine/Kv3dInit.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ViewState : public ::testing::Test {
protected:
    void SetUp() override
    {
        Korvel::InitKorvel(new RecordingHost(events, "host"));
        std::string text;
        object = Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
        ASSERT_NE(object, nullptr);
    }
    void TearDown() override
    {
        // The switch outlives the object, so tests that turned it on must not pass it on to the
        // next one.
        Korvel::Enable3D(false);
        Korvel::UnInitKorvel();
    }

    KvViewData* viewData() const { return KvDisplay::GetViewData(object->getDoc()->DisplayHandle()); }

    // Shows the document window (0,5)-(10,20) through an identity document-to-small matrix.
    void showWindow() const
    {
        KvViewData* view = viewData();
        // With both matrices the identity, small-frame and document coordinates are the same
        // numbers.
        view->m_matDocToSmall = TbGeMatrix3d();
        view->m_matSmallToDoc = TbGeMatrix3d();
        view->m_dWidth = 10.0;
        view->m_dHeight = 15.0;
        // Puts the window's lower corner at (0, 5); adding the width 10 and height 15 gives the
        // upper corner (10, 20). The model view is derived from it so that the two stay inverses
        // of each other.
        view->m_matModelViewInverse = TbGeMatrix3d::translation(TbGeVector3d(0.0, 5.0, 0.0));
        view->m_matModelView = view->m_matModelViewInverse.inverse();
        view->m_dViewTwist = 0.0;
    }

    // Writes the "*Active" record (the null id: no such record).
    template <class Edit> void editActive(Edit edit) const
    {
        // The record is closed when this function returns, so a later initFromDatabase or text
        // request can open it and see the edit.
        TbDbObjectPointer<TbDbViewportTableRecord> record(
            Kv3d::activeViewportRecordId(object->getDatabase()), TbDb::kForWrite);
        // A failed ASSERT leaves only this function; the calling test goes on with the record
        // unedited.
        ASSERT_EQ(record.openStatus(), Kcad::eOk);
        edit(record.object());
    }

    std::vector<std::string> events;
    KvOcxObject* object = nullptr;
};

TEST_F(ViewState, TheStartAndInitRegisterTwoDUnlessThreeDIsEnabled)
{
    EXPECT_EQ(Kv3d::Kv3dBase::s_pInstance, &Kv3d::Korvel2d::s_instance);
    Kv3d::init(true);
    // The argument alone is not enough: 3D is registered only when the switch is on as well.
    // Further down, init(false) goes back to 2D although the switch is still on.
    EXPECT_EQ(Kv3d::Kv3dBase::s_pInstance, &Kv3d::Korvel2d::s_instance);
    Korvel::Enable3D(true);
    Kv3d::init(true);
    EXPECT_EQ(Kv3d::Kv3dBase::s_pInstance, &Kv3d::Korvel3d::s_instance);
    EXPECT_TRUE(Kv3d::Kv3dBase::s_pInstance->is3dMode());
    Kv3d::init(false);
    EXPECT_FALSE(Kv3d::Kv3dBase::s_pInstance->is3dMode());
}

TEST_F(ViewState, TheActiveViewportDirectionChoosesTheProvider)
{
    Korvel::Enable3D(true);
    // 3e-4 radians is about 0.017 degrees. A view tilted this little still counts as looking
    // straight down and stays in 2D.
    const double tilt = 3e-4;
    // Only the direction matters, not its length, so (0, 0, 2) is a plan view too. The zero vector
    // is not taken for one and selects 3D.
    const struct {
        TbGeVector3d direction;
        bool threeD;
    } cases[] = {
        { TbGeVector3d(0, 0, 1), false },
        { TbGeVector3d(0, 0, 2), false },
        { TbGeVector3d(std::sin(tilt), 0, std::cos(tilt)), false },
        { TbGeVector3d(1, 1, 1), true },
        { TbGeVector3d(0, 0, 0), true },
    };
    for (const auto& c : cases) {
        // The direction has to be in the record before initFromDatabase, which reads it to choose
        // the provider.
        editActive([&](TbDbViewportTableRecord* r) { r->setViewDirection(c.direction); });
        Kv3d::initFromDatabase(object->getDatabase());
        EXPECT_EQ(Kv3d::Kv3dBase::s_pInstance->is3dMode(), c.threeD)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;
    }
    // A zero direction is reported as +Z.
    const std::string json = object->getViewDataJsonParam(false);
    // Relies on the last row of the table above: it leaves a zero direction in the record and the
    // 3D provider registered. Reordering the rows would break this check.
    EXPECT_NE(json.find("\"vecDirectionx\":0.0,\"vecDirectiony\":0.0,\"vecDirectionz\":1.0,"), std::string::npos)
        << json;

    // The record still holds the zero direction that chose 3D a moment ago, so the switch alone
    // brings back 2D. A null database and an erased active record do the same even with the switch
    // on.
    Korvel::Enable3D(false);
    Kv3d::initFromDatabase(object->getDatabase());
    EXPECT_FALSE(Kv3d::Kv3dBase::s_pInstance->is3dMode());
    Korvel::Enable3D(true);
    Kv3d::initFromDatabase(nullptr);
    EXPECT_FALSE(Kv3d::Kv3dBase::s_pInstance->is3dMode());
    editActive([](TbDbViewportTableRecord* r) { r->erase(); });
    Kv3d::initFromDatabase(object->getDatabase());
    EXPECT_FALSE(Kv3d::Kv3dBase::s_pInstance->is3dMode());
    // The 3D provider is asked directly, because the registered one is 2D by now.
    EXPECT_STREQ(Kv3d::Korvel3d::s_instance.getViewDataJsonParam(object, false), "");
}

TEST_F(ViewState, TwoDTextOfTheShownWindow)
{
    showWindow();
    EXPECT_STREQ(Kv3d::Korvel2d::s_instance.getViewDataJsonParam(object, false),
        "{\"pt1x\":0.0,\"pt1y\":5.0,\"pt2x\":10.0,\"pt2y\":20.0,\"viewangle\":0.0,\"is3d\":false,"
        "\"DToSMat\":\"[1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,"
        "0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000]\",\"layout\":\"[]\"}");
    // Nothing saved: the saved box falls back to the shown window.
    const std::string saved = object->getViewDataJsonParam(true);
    // rfind with position 0 can match only at the very start, so this compares the beginning of
    // the text and ignores the rest.
    EXPECT_EQ(saved.rfind("{\"pt1x\":0.0,\"pt1y\":5.0,\"pt2x\":10.0,\"pt2y\":20.0,", 0), 0u) << saved;

    // A translation lands in places 13 to 15; the corners move with it.
    viewData()->m_matDocToSmall = TbGeMatrix3d::translation(TbGeVector3d(7.0, 8.0, 9.0));
    rapidjson::Document doc;
    doc.Parse(object->getViewDataJsonParam(false));
    ASSERT_TRUE(doc.IsObject());
    // The lower corner's x goes from 0 to 0 + 7 and the upper corner's y from 20 to 20 + 8. The
    // matrix text is column by column, which puts the translation in its last four places.
    EXPECT_EQ(doc["pt1x"].GetDouble(), 7.0);
    EXPECT_EQ(doc["pt2y"].GetDouble(), 28.0);
    EXPECT_STREQ(doc["DToSMat"].GetString(),
        "[1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,"
        "0.000000,7.000000,8.000000,9.000000,1.000000]");

    // A saved window is used when asked for.
    viewData()->m_matDocToSmall = TbGeMatrix3d();
    // Saves the window (0, 5)-(10, 20) before the view moves its origin to (100, 100). From then
    // on true gives the saved corner, y 5, and false the shown one, y 100.
    viewData()->BakViewDocBound();
    viewData()->m_matModelViewInverse = TbGeMatrix3d::translation(TbGeVector3d(100.0, 100.0, 0.0));
    // Parse replaces the document's earlier content, so strings and values taken from it before
    // are no longer valid.
    doc.Parse(object->getViewDataJsonParam(true));
    EXPECT_EQ(doc["pt1y"].GetDouble(), 5.0);
    doc.Parse(object->getViewDataJsonParam(false));
    EXPECT_EQ(doc["pt1y"].GetDouble(), 100.0);
}

TEST_F(ViewState, HugeMatrixEntriesAreFormattedWhole)
{
    // Row 0, column 3 is the x translation. Written with six decimals, 1e308 takes 309 digits, a
    // point and six zeros, 316 characters in all, and the closing bracket shows that nothing was
    // cut off.
    viewData()->m_matDocToSmall.entry[0][3] = 1e308;
    rapidjson::Document doc;
    doc.Parse(object->getViewDataJsonParam(false));
    ASSERT_TRUE(doc.IsObject());
    const std::string matrix = doc["DToSMat"].GetString();
    EXPECT_GT(matrix.size(), 300u);
    EXPECT_EQ(matrix.back(), ']');
}

TEST_F(ViewState, ThreeDTextOfTheActiveViewport)
{
    Korvel::Enable3D(true);
    editActive([](TbDbViewportTableRecord* r) {
        r->setViewDirection(TbGeVector3d(1, 1, 1));
        r->setTarget(TbGePoint3d(1, 2, 3));
        r->setCenterPoint(TbGePoint2d(0, 0));
        // So small a twist counts as none: the up vector below must equal the untwisted frame's y
        // axis exactly.
        r->setViewTwist(1e-11);
        r->setHeight(40);
        r->setWidth(60);
        // With clipping off the text carries -1e20 for the back and 1e20 for the front in place of
        // distances.
        r->setFrontClipEnabled(false);
        r->setBackClipEnabled(false);
    });
    // The direction (1, 1, 1) is far from plan, so this registers the 3D provider.
    Kv3d::initFromDatabase(object->getDatabase());
    // The raw pointer is kept for the last check, while the string copies the text as it is now.
    const char* first = object->getViewDataJsonParam(false);
    const std::string text = first;
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    ASSERT_TRUE(doc.IsObject()) << text;
    const std::vector<std::string> keys { "vecDirectionx", "vecDirectiony", "vecDirectionz", "vecUpx", "vecUpy",
        "vecUpz", "targetx", "targety", "targetz", "height", "width", "backClip", "frontClip", "is3d", "DToSMat",
        "layout" };
    std::vector<std::string> found;
    for (const auto& member : doc.GetObject())
        found.emplace_back(member.name.GetString());
    // Comparing vectors checks the order of the keys as well as their names.
    EXPECT_EQ(found, keys);
    EXPECT_EQ(doc["backClip"].GetDouble(), -1e20);
    EXPECT_EQ(doc["frontClip"].GetDouble(), 1e20);
    EXPECT_TRUE(doc["is3d"].GetBool());
    EXPECT_EQ(doc["targetx"].GetDouble(), 1.0);
    EXPECT_EQ(doc["targetz"].GetDouble(), 3.0);
    EXPECT_STREQ(doc["layout"].GetString(), "[]");
    // The expected up vector is the y axis of the plane whose normal is the view direction.
    const TbGeVector3d frameY
        = TbGeVector3d(TbGeVector3d::kYAxis).transformBy(TbGeMatrix3d::planeToWorld(TbGeVector3d(1, 1, 1)));
    EXPECT_EQ(doc["vecUpx"].GetDouble(), frameY.x);
    EXPECT_EQ(doc["vecUpz"].GetDouble(), frameY.z);

    // A real twist turns the up vector about the negated direction; the centre shifts the target
    // in the view plane; clip distances show when clipping is on.
    editActive([](TbDbViewportTableRecord* r) {
        r->setViewTwist(0.5);
        r->setCenterPoint(TbGePoint2d(2, 0));
        r->setBackClipEnabled(true);
        r->setBackClipDistance(-7);
    });
    // No new initFromDatabase is needed: the direction is unchanged, and the provider reads the
    // record again for each text.
    doc.Parse(object->getViewDataJsonParam(false));
    ASSERT_TRUE(doc.IsObject());
    TbGeVector3d turned = frameY;
    turned.rotateBy(0.5, -TbGeVector3d(1, 1, 1));
    const TbGeVector3d up(doc["vecUpx"].GetDouble(), doc["vecUpy"].GetDouble(), doc["vecUpz"].GetDouble());
    EXPECT_TRUE(up.isEqualTo(turned));
    // Up crossed with the direction points right in the view plane. The centre (2, 0) therefore
    // moves the target two units along it and none along up, giving 1 + 2 * right.x for x.
    const TbGeVector3d right = turned.crossProduct(TbGeVector3d(1, 1, 1)).normal();
    EXPECT_NEAR(doc["targetx"].GetDouble(), 1.0 + 2.0 * right.x, 1e-12);
    EXPECT_NEAR(doc["targety"].GetDouble(), 2.0 + 2.0 * right.y, 1e-12);
    EXPECT_EQ(doc["backClip"].GetDouble(), -7.0);
    // The first pointer shows the provider's newest text.
    EXPECT_NE(std::string(first), text);
}

} // namespace
