#include "ConversionTestSupport.h"

#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/core/KvDabebaseSystemVariable.h"

#include <set>

using ReadCorpusTest = ConversionTest;

TEST_F(ReadCorpusTest, EveryDrawingConverts)
{
    const auto files = corpusDxfFiles();
    if (files.empty())
        GTEST_SKIP() << "the shared drawings are absent";
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        OdDbDatabasePtr kit = readDxfFile(path, &services());
        database = std::make_unique<TbDbDatabase>();
        const uint64_t seed = OdUInt64(kit->handseed());
        KvOptDatabase context(kit.get(), database.get(), nullptr, KvStringA(path.string().c_str()));
        std::set<KvStringA> names;
        ASSERT_TRUE(context.Od2Tb(names, 0x301C0, nullptr));
        int codePage = -1;
        ASSERT_TRUE(database->GetInteriorData()->SysVar()->GetSysVar("DWGCODEPAGE", codePage));
        EXPECT_EQ(codePage, int(kit->getDWGCODEPAGE()));
        EXPECT_GT(database->GetInteriorData()->AllocHandle(), seed);
    }
    KvOdStringCodePage::s_cp = CP_GB2312;
}
