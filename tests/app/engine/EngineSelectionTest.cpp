#include "EngineTestHost.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "display/select/KorvelOsnapManager.h"
#include "display/select/KvSelectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(EngineSelection, EveryDocumentHoldsItsSelectionAndSnapServices)
{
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
    Korvel::UnInitKorvel();
}
