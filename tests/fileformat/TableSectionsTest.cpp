#include "ObjectRecordTestSupport.h"

#include "database/core/TbCmColor.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "fileformat/KvFileSymbolTable.h"
#include "foundation/IKvShxFilesManage.h"
#include "foundation/KernelData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A font registry that only lists what it is asked to load.
class RecordingRegistry : public IKvShxFilesManage {
public:
    int Init() override { return 1; }
    int LoadShxFile(const KvStringA& name, bool bigFont, bool, KvStringA*, void*) override
    {
        loads.push_back(std::string(name) + (bigFont ? " big" : ""));
        return 0;
    }
    std::vector<std::string> loads;
};

class TableSectionsTest : public ObjectRecordFixture {
protected:
    template <class Table> Bytes sectionOf(TbDbDatabase& database)
    {
        return writeWith([&] {
            Table* table = nullptr;
            ASSERT_EQ(database.getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
            KvFileLayerTable layers(table, TbDbLayerTableRecord::desc());
            KvFileSymbolTable plain(table, nullptr);
            KvFileSymbolTable& section = std::is_same_v<Table, TbDbLayerTable> ? layers : plain;
            EXPECT_EQ(section.Write(), 0);
            table->close();
        });
    }

    template <class Table, class Section> int readSection(const Bytes& bytes, const TbRxClass* recordClass, int format = 6)
    {
        startReading(bytes, target.get());
        m_read->SetFormatVersion(format);
        Table* table = nullptr;
        EXPECT_EQ(target->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        const int status = Section(table, recordClass).Read();
        table->close();
        return status;
    }

    TbDbObjectId addLayer(TbDbDatabase& database, const char* name, int colour)
    {
        TbDbLayerTable* table = nullptr;
        EXPECT_EQ(database.getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName(name);
        TbCmColor value;
        value.setColorIndex(colour);
        layer->setColor(value);
        TbDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Kcad::eOk);
        layer->close();
        table->close();
        return id;
    }

    int layerColour(TbDbDatabase& database, const char* name, int* count = nullptr)
    {
        TbDbLayerTable* table = nullptr;
        EXPECT_EQ(database.getSymbolTable(table, TbDb::kForRead), Kcad::eOk);
        TbDbObjectId id;
        table->getAt(name, id, true);
        if (count != nullptr)
            *count = table->getSize();
        table->close();
        TbDbObjectPointer<TbDbLayerTableRecord> layer(id, TbDb::kForRead, true);
        return layer.object() != nullptr ? layer->color().colorIndex() : -1;
    }
};

} // namespace

TEST_F(TableSectionsTest, LayersWithTheirLinetypes)
{
    {
        TbDbObjectPointer<TbDbLayerTableRecord> zero(db->clayer(), TbDb::kForWrite);
        TbCmColor green;
        green.setColorIndex(3);
        zero->setColor(green);
    }
    addLayer(*db, "WALLS", 5);
    const Bytes bytes = sectionOf<TbDbLayerTable>(*db);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), (Bytes { 'S', 'y', 'm', 'T', 'a', 'b', 'l', 0, 2, 0, 0, 0 }));
    const Bytes recordLabel { 'T', 'a', 'b', 'l', 'R', 'e', 'c', 0, 0x0A, 0, 0, 0, 1, 0, '0' };
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), recordLabel.begin(), recordLabel.end()), bytes.end());

    // An erased layer of a name the file has is brought back; layer "0" is reused.
    const TbDbObjectId erased = addLayer(*target, "WALLS", 1);
    {
        TbDbObjectPointer<TbDbLayerTableRecord> open(erased, TbDb::kForWrite);
        open->erase(true);
    }
    int expected = 0, after = 0;
    layerColour(*db, "0", &expected);
    ASSERT_EQ((readSection<TbDbLayerTable, KvFileLayerTable>(bytes, TbDbLayerTableRecord::desc())), 0);
    EXPECT_EQ(layerColour(*target, "0", &after), 3);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(layerColour(*target, "WALLS"), 5);
    EXPECT_FALSE(TbDbObjectPointer<TbDbLayerTableRecord>(erased, TbDb::kForRead, true)->isErased());
    // The linetype's file id names no linetype read: the null linetype.
    EXPECT_TRUE(TbDbObjectPointer<TbDbLayerTableRecord>(erased, TbDb::kForRead)->linetypeObjectId().isNull());
    EXPECT_FALSE(m_read->FindRecordId(KvFileRead::kLayerMap, m_write->GetFileId(db->clayer())).isNull());
}

TEST_F(TableSectionsTest, LabelsCountsAndOlderFormats)
{
    const Bytes bytes = sectionOf<TbDbLayerTable>(*db);
    Bytes otherTable = bytes;
    otherTable[8] = 4;
    EXPECT_EQ((readSection<TbDbLayerTable, KvFileLayerTable>(otherTable, TbDbLayerTableRecord::desc())), 3272);

    const Bytes recordLabel { 'T', 'a', 'b', 'l', 'R', 'e', 'c', 0 };
    const auto at = std::search(bytes.begin(), bytes.end(), recordLabel.begin(), recordLabel.end());
    ASSERT_NE(at, bytes.end());
    const size_t countAt = static_cast<size_t>(at - bytes.begin()) - 4;
    Bytes otherRecord = bytes;
    otherRecord[countAt + 4 + 8] = 0x0B;
    EXPECT_EQ((readSection<TbDbLayerTable, KvFileLayerTable>(otherRecord, TbDbLayerTableRecord::desc())), 3273);

    // Format 4 keeps the count in 2 bytes.
    Bytes format4 = bytes;
    format4.erase(format4.begin() + countAt + 2, format4.begin() + countAt + 4);
    EXPECT_EQ((readSection<TbDbLayerTable, KvFileLayerTable>(format4, TbDbLayerTableRecord::desc(), 4)), 0);

    Bytes hugeCount = bytes;
    std::memset(hugeCount.data() + countAt, 0xFF, 4);
    EXPECT_EQ((readSection<TbDbLayerTable, KvFileLayerTable>(hugeCount, TbDbLayerTableRecord::desc())), 360);
}

TEST_F(TableSectionsTest, TextStylesLoadTheirFontsFromTheFontFolder)
{
    const char* const names[] = { "romans", "ROMANS.SHX", "arial.ttf", "../../etc/x.shx", "..", "dir/" };
    {
        TbDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db->getSymbolTable(table, TbDb::kForWrite), Kcad::eOk);
        int i = 0;
        for (const char* font : names) {
            auto* style = new TbDbTextStyleTableRecord();
            style->setName(("S" + std::to_string(i++)).c_str());
            style->setFileName(font);
            TbDbObjectId id;
            EXPECT_EQ(table->add(id, style), Kcad::eOk);
            style->close();
        }
        table->close();
    }
    const Bytes bytes = sectionOf<TbDbTextStyleTable>(*db);

    RecordingRegistry registry;
    IKvShxFilesManage*& installed = KernelData::Instance()->m_pShxFilesManage;
    IKvShxFilesManage* saved = installed;
    installed = &registry;
    const int status = readSection<TbDbTextStyleTable, KvFileTextStyleTable>(bytes, TbDbTextStyleTableRecord::desc());
    installed = saved;
    ASSERT_EQ(status, 0);
    for (const char* expected : { "romans", "ROMANS.SHX", "x.shx" })
        EXPECT_NE(std::find(registry.loads.begin(), registry.loads.end(), expected), registry.loads.end()) << expected;
    for (const std::string& load : registry.loads) {
        EXPECT_EQ(load.find('/'), std::string::npos) << load;
        EXPECT_NE(load, "arial.ttf");
        EXPECT_NE(load, "..");
    }
}
