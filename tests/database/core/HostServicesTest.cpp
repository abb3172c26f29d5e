#include "DbCoreTestSupport.h"

#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbExternalReferencesDatabaseManager.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/tables/TbDbLayoutManager.h"
#include "display/KvDocArx.h"
#include "foundation/KvKernel.h"

namespace {

class HostServicesTest : public ArxRuntimeTest {
protected:
    void TearDown() override
    {
        Kv::SetIsEnableUndo(false);
        Kv::SetActiveDoc(nullptr);
        ArxRuntimeTest::TearDown();
    }
};

TEST_F(HostServicesTest, OwnAWorkingDatabaseBoundToTheirManagers)
{
    for (bool undo : { false, true }) {
        SCOPED_TRACE(undo);
        Kv::SetIsEnableUndo(undo);
        TbDbHostApplicationServices services;
        TbDbDatabase* database = services.workingDatabase();
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->IsEnableUndo(), undo);
        EXPECT_EQ(services.layoutManager()->layoutManagerImp()->database(), database);
        EXPECT_EQ(services.layoutManager()->currentLayoutId(), database->modelSpaceLayoutId());
        EXPECT_EQ(database->getTbDbExternalReferencesDatabaseManager(), services.externalReferencesDatabaseManager());
        EXPECT_NE(services.externalReferencesDatabaseManager(), nullptr);
        // Databases made later, outside the services, record no undo.
        TbDbDatabase plain;
        EXPECT_FALSE(plain.IsEnableUndo());
    }
}

class ServicesDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

TEST_F(HostServicesTest, TheActiveDocumentAnswersItsServices)
{
    ServicesDocument document;
    EXPECT_EQ(document.DataBase(), nullptr);
    TbDbHostApplicationServices* services = document.CreateAppServices();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(document.AppServices(), services);
    EXPECT_EQ(document.DataBase(), services->workingDatabase());
    EXPECT_EQ(Kv::tbdbHostApplicationServices(), nullptr) << "no active document";
    Kv::SetActiveDoc(&document);
    EXPECT_EQ(Kv::tbdbHostApplicationServices(), services);
}

} // namespace
