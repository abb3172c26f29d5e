#include "DbCoreTestSupport.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbDatabase.h"

#include <memory>
#include <string>

namespace {

class KrxDbgUtilsTest : public ArxRuntimeTest {
protected:
    void SetUp() override
    {
        ArxRuntimeTest::SetUp();
        db = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        db.reset();
        ArxRuntimeTest::TearDown();
    }

    std::unique_ptr<TbDbDatabase> db;
};

TEST_F(KrxDbgUtilsTest, SystemVariablesByTypeAndTheirFailures)
{
    long number = 77;
    EXPECT_EQ(KrxDbgUtils::getSysVar("NOPE", number, db.get()), 3);
    EXPECT_EQ(number, 77);
    EXPECT_EQ(KrxDbgUtils::setSysVar("NOPE", 1, db.get()), 3);

    EXPECT_EQ(KrxDbgUtils::setSysVar("USERI2", -70000L, db.get()), 0);
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERI2", number, db.get()), 0);
    EXPECT_EQ(number, -70000);
    EXPECT_EQ(KrxDbgUtils::setSysVar("USERR2", 1.25, db.get()), 0);
    double real = 0.0;
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERR2", real, db.get()), 0);
    EXPECT_EQ(real, 1.25);
    EXPECT_EQ(KrxDbgUtils::setSysVar("USERS2", "abc", db.get()), 0);
    KvStringA text("old");
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERS2", text, db.get()), 0);
    EXPECT_EQ(text, "abc");
    // A number is not a text.
    text = "kept";
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERR2", text, db.get()), 3);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(KrxDbgUtils::setSysVar("INSBASE", TbGePoint3d(1, 2, 3), db.get()), 0);
    TbGePoint3d point;
    EXPECT_EQ(KrxDbgUtils::getSysVar("INSBASE", point, db.get()), 0);
    EXPECT_EQ(point, TbGePoint3d(1, 2, 3));
}

TEST_F(KrxDbgUtilsTest, UserVariablesOfTheDatabase)
{
    EXPECT_EQ(db->setUseri1(-2), 0);
    EXPECT_EQ(db->useri1(), -2);
    EXPECT_EQ(db->setUseri5(32767), 0);
    EXPECT_EQ(db->useri5(), 32767);
    EXPECT_EQ(db->setUserr5(2.5), 0);
    EXPECT_EQ(db->userr5(), 2.5);
    EXPECT_EQ(db->setUserr4("t"), 0);
    EXPECT_EQ(db->users4(), "t");
    EXPECT_EQ(db->setUsers1("one"), 0);
    EXPECT_EQ(db->users1(), "one");
    EXPECT_EQ(db->users2(), "");
    long raw = 0;
    EXPECT_EQ(KrxDbgUtils::getSysVar("USERI1", raw, db.get()), 0);
    EXPECT_EQ(raw, -2);
}

} // namespace
