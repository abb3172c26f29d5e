// Conversions run one after the other in one process, as the engine API runs them: two drawings of
// different code pages, in both orders. Each text arrives in its own drawing's code page and goes
// back out unchanged, and no conversion leaves its settings (the narrow text code page, the kit's
// geometry error function) to the one after it.
#include "BridgeTestSupport.h"

#include "app/oda/KvDwgInit.h"
#include "app/oda/KvDwgModule.h"
#include "app/oda/KvOpenSave.h"
#include "conversion/KvOdString.h"
#include "database/core/KvArx.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObject.h"
#include "database/entities/TbDbText.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbText.h"
#include "kit/ge/OdGeContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Drawing {
    const char* name;
    const char* codePage; // as the DXF header names it
    std::string bytes; // the text in that code page
    std::wstring text;
};

// A DXF drawing of version 2000 in the code page, with one text.
std::string dxfOf(const Drawing& drawing)
{
    return std::string("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\n") + drawing.codePage
        + "\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n5\n30\n100\nAcDbEntity\n8\n0\n"
          "100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n2.5\n1\n"
        + drawing.bytes + "\n100\nAcDbText\n0\nENDSEC\n0\nEOF\n";
}

class TwoConversionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        KvDwgModule::Init();
        ASSERT_TRUE(KvDwgInit::IsSucInit());
        folder = bridgetest::MakeTempFolder("kvtwoconversionsXXXXXX");
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override
    {
        KvDwgModule::Uninit();
        Kv::UnInitArx();
        fs::remove_all(folder);
    }

    // The narrow text of the one text of the engine model space.
    static std::string engineText(TbDbDatabase& database)
    {
        std::string text;
        TbDbObject* object = nullptr;
        if (Kv::tbdbOpenTbDbObject(object, database.modelSpace(), TbDb::kForRead) != Kcad::eOk)
            return text;
        auto* record = static_cast<TbDbBlockTableRecord*>(object);
        TbDbBlockTableRecordIterator* raw = nullptr;
        record->newIterator(raw, true, true);
        std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
        for (it->start(true, true); !it->done(); it->step(true, true)) {
            TbDbObjectId id;
            it->getEntityId(id);
            TbDbObject* entity = nullptr;
            if (Kv::tbdbOpenTbDbObject(entity, id, TbDb::kForRead) != Kcad::eOk)
                continue;
            if (auto* own = dynamic_cast<TbDbText*>(entity))
                text = own->textStringConst();
            entity->close();
        }
        record->close();
        return text;
    }

    // The text of the one text of a drawing file as the kit reads it.
    static std::wstring fileText(const std::string& path)
    {
        OdDbDatabasePtr database;
        KvStringA error;
        if (!KvOpenSave::Open(KvStringA(path), nullptr, database, error, 64, true, nullptr, false, true, true))
            return L"(does not open)";
        const OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
            const OdDbTextPtr text = OdDbText::cast(it->entity());
            if (!text.isNull())
                return std::wstring(text->textString().c_str());
        }
        return L"(no text)";
    }

    // Reads the drawing into a new engine database and writes that into a DXF file of version
    // 2018 (UTF-8), checking the text on the way in and out and the settings after each step.
    void convert(const Drawing& drawing)
    {
        SCOPED_TRACE(drawing.name);
        const std::string source = folder + "/" + drawing.name + ".dxf";
        std::ofstream(source, std::ios::binary) << dxfOf(drawing);
        const OdCodePageId codePage = KvOdStringCodePage::s_cp;
        const OdGeErrorFunc errorFunction = OdGeContext::gErrorFunc;

        TbDbDatabase database;
        ASSERT_EQ(database.readDwgFile(source.c_str(), 64, true, nullptr, Kcad::kReadContentStandard, nullptr), 0);
        EXPECT_EQ(engineText(database), drawing.bytes) << "the drawing's own code page";
        EXPECT_EQ(KvOdStringCodePage::s_cp, codePage);
        EXPECT_EQ(OdGeContext::gErrorFunc, errorFunction);

        const std::string target = folder + "/" + drawing.name + "_out.dxf";
        ASSERT_EQ(
            database.saveAs(target.c_str(), nullptr, nullptr, TbDb::TbDbDwgVersion(33), TbDb::kDxf, nullptr, nullptr),
            0);
        EXPECT_EQ(fileText(target), drawing.text);
        EXPECT_EQ(KvOdStringCodePage::s_cp, codePage);
        EXPECT_EQ(OdGeContext::gErrorFunc, errorFunction);
    }

    std::string folder;
};

const Drawing kCyrillic { "cyrillic", "ANSI_1251", "\xCF\xF0\xE8\xE2\xE5\xF2",
    L"\u041F\u0440\u0438\u0432\u0435\u0442" };
const Drawing kChinese { "chinese", "ANSI_936", "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587" };

} // namespace

TEST_F(TwoConversionsTest, CyrillicThenChinese)
{
    convert(kCyrillic);
    convert(kChinese);
}

TEST_F(TwoConversionsTest, ChineseThenCyrillic)
{
    convert(kChinese);
    convert(kCyrillic);
}
