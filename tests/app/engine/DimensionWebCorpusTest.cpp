// Dimension styles and dimensions of shared drawings read into the engine database, written to a
// web drawing and read back.
#include "BridgeTestSupport.h"

#include "app/engine/KvFileImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DimensionWebCorpusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        IKvFile::Init(&m_web);
        m_folder = bridgetest::MakeTempFolder("kvdimwebXXXXXX");
        ASSERT_FALSE(m_folder.empty());
    }

    void TearDown() override
    {
        m_databases.clear();
        IKvFile::Init(nullptr);
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        fs::remove_all(m_folder);
    }

    // The shared drawing read into a new engine database; null (with a failure) when it does not read.
    TbDbDatabase* read(const std::string& path)
    {
        auto database = std::make_unique<TbDbDatabase>();
        const int status = database->readDwgFile(path.c_str(), 64, true, nullptr, Kcad::kReadContentStandard, nullptr);
        EXPECT_EQ(status, 0) << path;
        if (status != 0)
            return nullptr;
        m_databases.push_back(std::move(database));
        return m_databases.back().get();
    }

    // The database written to a web drawing and read back into a new database.
    TbDbDatabase* throughWeb(TbDbDatabase& database)
    {
        const std::string path = m_folder + "/drawing.kvweb";
        EXPECT_EQ(database.writeKvFile(path.c_str(), TbDb::TbDbKvgVersion(0), nullptr, 0, 0, false, nullptr, nullptr), 0);
        auto back = std::make_unique<TbDbDatabase>();
        EXPECT_EQ(back->readKvFile(path.c_str(), nullptr, nullptr), 0);
        m_databases.push_back(std::move(back));
        return m_databases.back().get();
    }

    KvFileImp m_web;
    std::string m_folder;
    std::vector<std::unique_ptr<TbDbDatabase>> m_databases;
};

// Every item of a style as text: the values by group code, the two texts, the arrow names, and the
// ids as the names of the records they refer to.
std::map<std::string, std::string> itemsOf(const TbDbDimStyleTableRecord& style)
{
    std::map<std::string, std::string> items;
#define TB_ITEM_REAL(NAME, CODE) items[#NAME] = std::to_string(style.GetDimVarDouble(CODE));
#define TB_ITEM_INT(NAME, CODE) items[#NAME] = std::to_string(style.GetDimVarInt(CODE));
#define TB_ITEM_FLAG TB_ITEM_INT
#define TB_ITEM_LW TB_ITEM_INT
#define TB_ITEM_SEP TB_ITEM_INT
#define TB_ITEM_COLOR(NAME, CODE) items[#NAME] = std::to_string(style.NAME().value);
#define TB_ITEM_TEXT(NAME, CODE) items[#NAME] = style.GetDimVarString(CODE);
#define TB_ITEM_ID(NAME, CODE)                                                                                         \
    items[#NAME] = style.NAME().isNull() ? "(null)" : KrxDbgUtils::getSymbolTableRecordName(style.NAME(), true);
#define TB_ITEM_BLOCK TB_ITEM_ID
#define TB_ITEM_TXSTY TB_ITEM_ID
#define TB_ITEM_LTYPE TB_ITEM_ID
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...) TB_ITEM_##KIND(NAME, CODE)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    items["dimfit"] = std::to_string(style.dimfit());
    items["dimunit"] = std::to_string(style.dimunit());
    items["blk name"] = style.getDimblk();
    items["blk1 name"] = style.getDimblk1();
    items["blk2 name"] = style.getDimblk2();
    items["ldrblk name"] = style.getDimldrblk();
    return items;
}

// The styles of a database by name, each with its items.
std::map<std::string, std::map<std::string, std::string>> stylesOf(TbDbDatabase& database)
{
    std::map<std::string, std::map<std::string, std::string>> styles;
    TbDbSymbolTablePointer<TbDbDimStyleTable> table(&database, TbDb::kForRead);
    TbDbDimStyleTableIterator* raw = nullptr;
    if (table.openStatus() != Kcad::eOk || table->newIterator(raw) != Kcad::eOk)
        return styles;
    std::unique_ptr<TbDbDimStyleTableIterator> it(raw);
    for (; !it->done(); it->step()) {
        TbDbDimStyleTableRecord* style = nullptr;
        if (it->getRecord(style) != Kcad::eOk)
            continue;
        styles[style->getRecordImp()->name()] = itemsOf(*style);
        style->close();
    }
    return styles;
}

TEST_F(DimensionWebCorpusTest, DimensionStylesKeepEveryItem)
{
    const struct {
        const char* drawing;
        std::vector<std::string> names;
    } drawings[] = {
        { "acadsharp/sample_AC1009_ascii.dxf",
            { "STANDARD", "ANNOTATIVE", "ISO-25", "CUSTOM_DIM_STYLE", "BESCHRIFTUNG", "CUSTOM_STYLE_LTYPES" } },
        { "libredwg/2000/entities-2d.dxf", {} },
    };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.drawing);
        const std::string path = bridgetest::CorpusFile(drawing.drawing);
        if (path.empty())
            GTEST_SKIP() << "shared drawings not present";
        TbDbDatabase* source = read(path);
        ASSERT_NE(source, nullptr);
        const auto before = stylesOf(*source);
        for (const std::string& name : drawing.names) {
            bool found = false;
            for (const auto& [held, items] : before)
                found = found || strcasecmp(held.c_str(), name.c_str()) == 0;
            EXPECT_TRUE(found) << name;
        }
        EXPECT_FALSE(before.empty());
        const auto after = stylesOf(*throughWeb(*source));
        EXPECT_EQ(after, before);
        if (drawing.names.empty())
            continue;
        for (const auto& [name, items] : after) {
            if (strcasecmp(name.c_str(), "ISO-25") != 0)
                continue;
            EXPECT_EQ(items.at("dimasz"), std::to_string(2.5));
            EXPECT_EQ(items.at("dimexo"), std::to_string(0.625));
            EXPECT_EQ(items.at("dimtad"), "1");
            EXPECT_EQ(items.at("dimzin"), "8");
            EXPECT_EQ(items.at("dimtofl"), "1");
        }
    }
}

} // namespace
