#include "database/core/KvArx.h"
#include "database/core/KvToolFunctions.h"
#include "database/curves/VuvAzaLoadLinetype.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbLinetypeTableRecord.h"
#include "database/tables/TbDbSymbolTableIterator.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KernelData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LoadLinetypeTest : public ::testing::Test {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }
};

std::vector<double> dashesOf(const TbDbLinetypeTableRecord& record)
{
    std::vector<double> dashes;
    for (int i = 0; i < record.numDashes(); ++i)
        dashes.push_back(record.dashLengthAt(i));
    return dashes;
}

TEST_F(LoadLinetypeTest, PlainDefinitionsGiveTheirDashes)
{
    struct Case {
        const char* definition;
        std::vector<double> dashes; // empty: no record
    };
    const Case cases[] = {
        { "12,-3", { 12, -3 } },
        { " 12 , -3 ", { 12, -3 } },
        { ",,12,,,-3,", { 12, -3 } },
        { "A,.5,-.25,0", { 1e-10, 0.5, -0.25, 1e-10 } },
        { "1.5e1x,-2E-1", { 15, -0.2 } },
        { "0x10,inf,nan", { 1e-10, 1e-10, 1e-10 } },
        { "", {} },
        { ",, ,", {} },
        // A modifier of an unknown letter, or one a blank or a second comma after the closing
        // bracket hides (the next field is then read as a modifier).
        { "5,[\"T\",Standard,Q=1],-1", {} },
        { "5,[\"T\",Standard,S=1] ,-1", {} },
        { "5,[\"T\",Standard,S=1],,-1", {} },
        // Fields that end short of their form read inside their bounds.
        { "5,[\",S,S=", { 5 } },
        { "[\"", {} },
    };
    for (const Case& c : cases) {
        std::unique_ptr<TbDbLinetypeTableRecord> record(Kv::CreateLinetypeRecord(c.definition, nullptr));
        if (c.dashes.empty()) {
            EXPECT_EQ(record, nullptr) << c.definition;
            continue;
        }
        ASSERT_NE(record, nullptr) << c.definition;
        EXPECT_EQ(dashesOf(*record), c.dashes) << c.definition;
        EXPECT_FALSE(record->isScaledToFit());
    }
    EXPECT_EQ(Kv::CreateLinetypeRecord(nullptr, nullptr), nullptr);
}

TEST_F(LoadLinetypeTest, OnlyTheFirstPartOfALongDefinitionIsRead)
{
    std::string definition;
    while (definition.size() < VuvAzaLoadLinetype::kMaxDefinitionLength)
        definition += "1,";
    definition += "-7";
    std::unique_ptr<TbDbLinetypeTableRecord> record(Kv::CreateLinetypeRecord(definition.c_str(), nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->numDashes(), static_cast<int>(VuvAzaLoadLinetype::kMaxDefinitionLength / 2));
    EXPECT_EQ(record->dashLengthAt(record->numDashes() - 1), 1.0);
}

// A font registry that loads only "shapes.shx" (font 7), which holds the shape BOX as number 131; it
// notes every name it is asked to load.
class ShapeFonts : public IKvShxFilesManage {
public:
    int Init() override { return 1; }
    int LoadShxFile(const KvStringA& name, bool, bool, KvStringA*, void*) override
    {
        asked.push_back(name);
        return name == "shapes.shx" ? 1 : 0;
    }
    long long GetIdForShxFileName(KvStringA name, bool*, bool, bool) override { return name == "shapes.shx" ? 7 : 0; }
    bool GetQwmFormSymbolName(long long font, KvStringA name, unsigned short& number) override
    {
        number = font == 7 && name == "BOX" ? 131 : 0;
        return number != 0;
    }
    std::vector<std::string> asked;
};

// Linetype definitions with text and shape elements, read into a drawing with the registry double.
class LinetypeElementsTest : public LoadLinetypeTest {
protected:
    void SetUp() override
    {
        LoadLinetypeTest::SetUp();
        saved = KernelData::Instance()->m_pShxFilesManage;
        KernelData::Instance()->m_pShxFilesManage = &fonts;
        db = std::make_unique<TbDbDatabase>();
    }
    void TearDown() override
    {
        db.reset();
        KernelData::Instance()->m_pShxFilesManage = saved;
        LoadLinetypeTest::TearDown();
    }

    std::unique_ptr<TbDbLinetypeTableRecord> read(const char* definition, bool withDatabase = true)
    {
        return std::unique_ptr<TbDbLinetypeTableRecord>(
            Kv::CreateLinetypeRecord(definition, withDatabase ? db.get() : nullptr));
    }

    TbDbObjectId styleId(const char* name)
    {
        TbDbObjectPointer<TbDbTextStyleTable> styles(db->textStyleTableId(), TbDb::kForRead);
        TbDbObjectId id;
        styles->getAt(name, id);
        return id;
    }

    // The shape-file styles of the drawing with their file names.
    std::vector<std::string> shapeStyles()
    {
        std::vector<std::string> files;
        TbDbObjectPointer<TbDbTextStyleTable> styles(db->textStyleTableId(), TbDb::kForRead);
        TbDbSymbolTableIterator* raw = nullptr;
        styles->newIterator(raw);
        std::unique_ptr<TbDbSymbolTableIterator> it(raw);
        for (; !it->done(); it->step()) {
            TbDbObjectId id;
            it->getRecordId(id);
            TbDbObjectPointer<TbDbTextStyleTableRecord> style(id, TbDb::kForRead);
            const char* file = nullptr;
            if (style->isShapeFile() && style->fileName(file) == Kcad::eOk)
                files.push_back(file);
        }
        return files;
    }

    ShapeFonts fonts;
    IKvShxFilesManage* saved = nullptr;
    std::unique_ptr<TbDbDatabase> db;
};

} // namespace

TEST_F(LinetypeElementsTest, TextElementsBelongToTheDashBefore)
{
    auto record = read(".5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dashesOf(*record), (std::vector<double> { 0.5, -0.2, -0.25 }));
    const char* text = nullptr;
    ASSERT_EQ(record->textAt(1, text), Kcad::eOk);
    EXPECT_STREQ(text, "GAS");
    EXPECT_EQ(record->shapeStyleAt(1), styleId("Standard"));
    EXPECT_FALSE(record->shapeStyleAt(1).isNull());
    EXPECT_EQ(record->shapeScaleAt(1), 0.1);
    EXPECT_EQ(record->shapeRotationAt(1), 0.0);
    EXPECT_EQ(record->shapeOffsetAt(1), TbGeVector2d(-0.1, -0.05));
    EXPECT_FALSE(record->shapeIsUcsOrientedAt(1));
    EXPECT_NE(record->textAt(0, text), Kcad::eOk);
    EXPECT_NE(record->textAt(2, text), Kcad::eOk);

    // Before any length: a unit of its own of length 0; closing the definition: still attached.
    record = read("[\"T\",Standard],5");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dashesOf(*record), (std::vector<double> { 1e-10, 5 }));
    EXPECT_EQ(record->textAt(0, text), Kcad::eOk);
    record = read("5,[\"T\",Standard,S=2,R=90]");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dashesOf(*record), (std::vector<double> { 5 }));
    EXPECT_EQ(record->shapeScaleAt(0), 2.0);
    EXPECT_EQ(record->shapeRotationAt(0), 1.5707963267948966);
    record = read("5,[\"T\",Standard,a=90],-1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->shapeRotationAt(0), 1.5707963267948966);
    // Without a drawing no style is found.
    record = read(".5,-.2,[\"GAS\",STANDARD,S=.1],-.25", false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->numDashes(), 3);
    EXPECT_TRUE(record->shapeStyleAt(1).isNull());
    EXPECT_EQ(record->textAt(1, text), Kcad::eOk);
}

TEST_F(LinetypeElementsTest, ShapeElementsComeFromTheFontFolder)
{
    auto record = read(".5,[BOX,shapes.shx,x=-.1,s=.1],-.1");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dashesOf(*record), (std::vector<double> { 0.5, -0.1 }));
    EXPECT_EQ(record->shapeNumberAt(0), 131);
    EXPECT_EQ(record->shapeOffsetAt(0), TbGeVector2d(-0.1, 0));
    EXPECT_EQ(record->shapeScaleAt(0), 0.1);
    EXPECT_EQ(shapeStyles(), (std::vector<std::string> { "shapes.shx" }));
    const TbDbObjectId style = record->shapeStyleAt(0);
    EXPECT_FALSE(style.isNull());
    // The same font again, and given with folders: the one style, asked for by its file name only.
    for (const char* definition :
        { ".5,[BOX,shapes.shx],-.1", ".5,[BOX,../../etc/shapes.shx],-.1", ".5,[BOX,/opt/fonts/shapes.shx],-.1" }) {
        SCOPED_TRACE(definition);
        record = read(definition);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->shapeStyleAt(0), style);
        EXPECT_EQ(record->shapeNumberAt(0), 131);
    }
    EXPECT_EQ(shapeStyles(), (std::vector<std::string> { "shapes.shx" }));
    for (const std::string& name : fonts.asked)
        EXPECT_EQ(name, "shapes.shx");
    // A font that does not load, a shape it does not hold, a name with no file part: a plain dash.
    for (const char* definition : { ".5,[BOX,missing.shx],-.1", ".5,[CIRCLE,shapes.shx],-.1", ".5,[BOX,fonts/..],-.1" }) {
        SCOPED_TRACE(definition);
        record = read(definition);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(dashesOf(*record), (std::vector<double> { 0.5, -0.1 }));
        EXPECT_EQ(record->shapeNumberAt(0), 0);
    }
    EXPECT_EQ(VuvAzaLoadLinetype::GetShapeTypeRecordId("", db.get()), TbDbObjectId());
    EXPECT_EQ(VuvAzaLoadLinetype::GetShapeTypeRecordId("shapes.shx", nullptr), TbDbObjectId());
    std::vector<KvStringA> names;
    EXPECT_EQ(VuvAzaLoadLinetype::GetLinetypeFileContent("acad.lin", names, names, names), 0);
    EXPECT_TRUE(names.empty());
}
