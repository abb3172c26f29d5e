/*
 * Runs the engine through its public calls and checks the selection and object-snap services that
 * every document carries. The first test creates two objects side by side and compares the
 * services their documents hold. The second reads a drawing into the fixture's object, regenerates
 * it, takes the line's end point straight from the database, and then sends snap requests at known
 * pixel distances from that point. The expected answer is therefore built from the entity itself,
 * and the request's path from object to snap task is tested as a whole.
 */
#include "EngineObjectTest.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "app/engine/KvThreadOsnapTask.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/select/KvSelectManager.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

TEST(EngineSelection, EveryDocumentHoldsItsSelectionAndSnapServices)
{
    // The host keeps a reference to this list and its destructor still writes to it, so the list
    // has to outlive the engine run.
    std::vector<std::string> events;
    Korvel::InitKorvel(new RecordingHost(events, "host"));
    std::string text;
    KvOcxObject* first = Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
    KvOcxObject* second = Korvel::CreateKorvel(1700, 1200, text, nullptr, true, 0, 0, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    for (KvOcxObject* object : { first, second }) {
        COcxDoc* doc = object->getDoc();
        ASSERT_NE(doc->selectManager(), nullptr);
        EXPECT_EQ(doc->selectManager()->document(), doc);
        EXPECT_EQ(doc->osnapManager()->document(), doc);
    }
    EXPECT_NE(first->getDoc()->selectManager(), second->getDoc()->selectManager());
    // Freeing the objects deletes both services (the leak checker watches).
    EXPECT_EQ(Korvel::FreeKorvel(first), 1);
    // Only the first object was freed by hand, so the engine stops here while the second one is
    // still alive.
    Korvel::UnInitKorvel();
}

namespace {

class EngineSnap : public EngineObjectTest {
protected:
    EngineSnap()
        : EngineObjectTest("kvenginesnap")
    {
    }
};

// Gives an empty path when the folder or the file is missing, which lets the caller skip instead
// of fail. The environment variable wins over the compiled-in folder, and a variable set to an
// empty text counts as not set.
std::filesystem::path corpusFile(const char* name)
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    const std::filesystem::path root
        = env != nullptr && env[0] != '\0' ? std::filesystem::path(env) : std::filesystem::path(KV_CORPUS_DIR);
    if (root.empty() || !std::filesystem::exists(root / name))
        return {};
    return root / name;
}

} // namespace

// A real drawing through the engine API: the snap task answers the line's end point two pixels from
// the cursor, and nothing twenty pixels away.
TEST_F(EngineSnap, TheEndOfARealLine)
{
    const std::filesystem::path dwg = corpusFile("libredwg/2000/Line.dwg");
    if (dwg.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(
        Korvel::ReadFile(dwg.string().c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    COcxDoc* doc = object->getDoc();
    ASSERT_TRUE(Kv::Regen(doc->TbApDoc(), -1.0, TbDbObjectId::kNull, true));

    // The drawing's one line, as the entity holds it.
    TbDbObjectId lineId;
    TbGePoint3d end;
    {
        TbDbObjectPointer<TbDbBlockTableRecord> model(db()->modelSpace(), TbDb::kForRead);
        TbDbBlockTableRecordIterator* raw = nullptr;
        ASSERT_EQ(model->newIterator(raw, true, true), Kcad::eOk);
        // Declared after the record pointer, so the iterator is destroyed first, while the record
        // is still open.
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (; !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            TbDbObjectPointer<TbDbLine> line(id, TbDb::kForRead);
            // An entity of another class does not open as a line and is passed over. With several
            // lines the last one would win.
            if (line.openStatus() == Kcad::eOk) {
                lineId = id;
                end = line->endPoint();
            }
        }
    }
    ASSERT_FALSE(lineId.isNull());
    EXPECT_NEAR(end.x, 11.0307, 1e-4);
    EXPECT_NEAR(end.y, 16.6375, 1e-4);

    // Drawing units per pixel turn screen distances into model distances. The aperture below is 10
    // pixels, so a cursor 2 pixels off lies inside it and one 20 pixels off lies outside.
    const double pixel = KvDisplay::GetViewData(doc->DisplayHandle())->m_dPixelSize;
    object->Osnap_NotifyOsnap(TbGePoint3d(end.x + 2 * pixel, end.y, 0), false, TbGePoint3d(), 1, 10 * pixel, 5);
    ASSERT_NE(object->osnapTask(), nullptr);
    char expected[256];
    // Only the tail of the answer is compared; the cursor coordinates that come before it are left
    // out. Printing with 13 decimals means the snapped point must be the stored end point and not
    // merely one near it.
    std::snprintf(expected, sizeof(expected), "'ptsx':%.13f,'ptsy':%.13f,'ptsz':%.13f,'osmode':1,'id':%d,'callId':5}",
        end.x, end.y, end.z, KrxDbgUtils::objIdToIdIndex32(lineId));
    const std::string answer = object->osnapTask()->answer();
    EXPECT_NE(answer.find(expected), std::string::npos) << answer;

    object->Osnap_NotifyOsnap(TbGePoint3d(end.x + 20 * pixel, end.y, 0), false, TbGePoint3d(), 1, 10 * pixel, 6);
    // An empty answer also shows that the result of call 5 was not carried over to call 6.
    EXPECT_TRUE(std::string(object->osnapTask()->answer()).empty());
}
