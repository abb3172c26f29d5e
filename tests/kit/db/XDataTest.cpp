/*
 * Checks which extended data an object accepts through setXData and what xData gives back, grouped
 * by application name. Tests write their input as short lists: chain turns a list into linked
 * OdResBuf nodes for setXData, and items flattens a returned chain into pairs that compare in one
 * step. Each test builds its own database and, apart from ACAD, registers an application name with
 * newRegApp before data under it has to be accepted.
 */
#include "DbTestSupport.h"

#include "kit/db/OdDbLine.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <gtest/gtest.h>

namespace {

// A chain from (group code, text or number) pairs; texts for 1000/1001, reals for 1040, 16-bit
// integers for 1070.
OdResBufPtr chain(std::initializer_list<std::pair<int, const wchar_t*>> items)
{
    OdResBufPtr head;
    OdResBufPtr tail;
    for (const auto& [code, text] : items) {
        OdResBufPtr node = OdResBuf::newRb(code);
        if (code == 1040)
            node->setDouble(std::wcstod(text, nullptr));
        else if (code == 1070)
            node->setInt16(static_cast<OdInt16>(std::wcstol(text, nullptr, 10)));
        else
            node->setString(text);
        // Only the first node becomes head; later ones are linked behind tail, so the chain keeps
        // the order of the list. An empty list gives a null pointer.
        if (tail.isNull())
            head = node;
        else
            tail->setNext(node);
        tail = node;
    }
    return head;
}

// Numbers become text through std::to_wstring, which writes reals with six decimals, so 2.5 is
// compared as "2.500000". A null chain gives an empty vector.
std::vector<std::pair<int, OdString>> items(const OdResBuf* rb)
{
    std::vector<std::pair<int, OdString>> out;
    // The walk holds raw pointers only, so the caller must keep the head alive; a temporary passed
    // in the call lasts long enough.
    for (; rb != nullptr; rb = rb->next().get()) {
        if (rb->restype() == 1040)
            out.emplace_back(rb->restype(), OdString(std::to_wstring(rb->getDouble()).c_str()));
        else if (rb->restype() == 1070)
            out.emplace_back(rb->restype(), OdString(std::to_wstring(rb->getInt16()).c_str()));
        else
            out.emplace_back(rb->restype(), rb->getString());
    }
    return out;
}

} // namespace

TEST(XData, RegisteredApplicationsOnly)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbObjectPtr line = appendTestLine(db).safeOpenObject(OdDb::kForWrite);
    try {
        line->setXData(chain({ { 1001, L"NOT_REGISTERED" }, { 1000, L"x" } }));
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eRegappIdNotFound);
    }
    // The refused call must leave no partial data behind.
    EXPECT_TRUE(line->xData().isNull());
    EXPECT_TRUE(db->newRegApp(L"NOT_REGISTERED"));
    // Names are matched without regard to case, so this second registration adds nothing and
    // returns false.
    EXPECT_FALSE(db->newRegApp(L"not_registered"));
    EXPECT_NO_THROW(line->setXData(chain({ { 1001, L"not_registered" }, { 1000, L"x" } })));
    // Items outside the extended-data codes, or before any application.
    EXPECT_THROW(line->setXData(chain({ { 1001, L"ACAD" }, { 8, L"0" } })), OdError);
    EXPECT_THROW(line->setXData(chain({ { 1000, L"x" } })), OdError);
}

TEST(XData, KeptOnAnObjectBeforeItJoinsADatabase)
{
    OdDbDatabasePtr db = newTestDatabase();
    db->newRegApp(L"APP_NEW");
    OdDbLinePtr line = OdDbLine::createObject();
    // The line has no database yet, so the name cannot be checked here and must be accepted.
    ASSERT_NO_THROW(line->setXData(chain({ { 1001, L"APP_NEW" }, { 1000, L"kept" } })));
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(line);
    using Items = std::vector<std::pair<int, OdString>>;
    EXPECT_EQ(items(line->xData(L"app_new")), (Items { { 1001, L"APP_NEW" }, { 1000, L"kept" } }));
}

TEST(XData, GroupsByApplicationInOrder)
{
    OdDbDatabasePtr db = newTestDatabase();
    db->newRegApp(L"APP_B");
    OdDbObjectPtr line = appendTestLine(db).safeOpenObject(OdDb::kForWrite);
    line->setXData(chain({ { 1001, L"APP_B" }, { 1000, L"b1" }, { 1070, L"7" }, { 1001, L"ACAD" }, { 1040, L"2.5" } }));
    using Items = std::vector<std::pair<int, OdString>>;
    EXPECT_EQ(items(line->xData()),
        (Items { { 1001, L"APP_B" }, { 1000, L"b1" }, { 1070, L"7" }, { 1001, L"ACAD" }, { 1040, L"2.500000" } }));
    // The lookup ignores case, and the returned group starts with its 1001 item in the spelling
    // that was set.
    EXPECT_EQ(items(line->xData(L"acad")), (Items { { 1001, L"ACAD" }, { 1040, L"2.500000" } }));
    EXPECT_TRUE(line->xData(L"OTHER").isNull());

    // Setting one application replaces only its group; an empty group removes it.
    line->setXData(chain({ { 1001, L"APP_B" }, { 1000, L"b2" } }));
    EXPECT_EQ(items(line->xData(L"APP_B")), (Items { { 1001, L"APP_B" }, { 1000, L"b2" } }));
    EXPECT_EQ(items(line->xData(L"ACAD")), (Items { { 1001, L"ACAD" }, { 1040, L"2.500000" } }));
    line->setXData(chain({ { 1001, L"ACAD" } }));
    EXPECT_EQ(items(line->xData()), (Items { { 1001, L"APP_B" }, { 1000, L"b2" } }));
    // The answer is a copy.
    OdResBufPtr copy = line->xData();
    // The head is the 1001 item, so next() is the 1000 item holding "b2".
    copy->next()->setString(L"changed");
    EXPECT_EQ(line->xData()->next()->getString(), OdString(L"b2"));
}
