// The dimension style record in web drawing files: the size and order of its items, a record read
// back equal, and stored items read under the flag rules.
#include "ObjectRecordTestSupport.h"

#include "database/dimensions/TbDbDimStyleTableRecord.h"

#include <memory>
#include <string>

namespace {

// The kinds of the 76 items in filing order: I a 4-byte integer, R a real, S a string, D an id,
// C a colour word, B a bool byte.
const std::string kItems = "IIIRRIIIIS"
                           "RIIIDDDRCC"
                           "CIRRIRRIRI"
                           "DRIIIISRIR"
                           "IIIIIIIRII"
                           "RIIIIIRRRD"
                           "RIIIIIBRDD"
                           "DSSSSI";

class DimStyleRecordTest : public ObjectRecordFixture {
protected:
    Bytes fieldsOf(const TbDbDimStyleTableRecord& record, bool ownOnly = true)
    {
        return writeWith([&] {
            KvFileFiler filer(nullptr, 1, nullptr, false);
            EXPECT_EQ(ownOnly ? record.dwgOutFields(&filer) : record.TbDbSymbolTableRecord::dwgOutFields(&filer),
                Kcad::eOk);
        });
    }

    // The offset of item n (1-based) after the symbol-table record's fields, with empty strings.
    size_t offsetOf(int n) const
    {
        size_t offset = m_base;
        for (int i = 0; i < n - 1; ++i)
            offset += sizeOfItem(kItems[i]);
        return offset;
    }

    size_t sizeOfItem(char kind) const
    {
        switch (kind) {
        case 'I':
        case 'C':
            return 4;
        case 'R':
            return 8;
        case 'S':
            return 2;
        case 'D':
            return m_idSize;
        default:
            return 1;
        }
    }

    void measure(const TbDbDimStyleTableRecord& record)
    {
        m_base = fieldsOf(record, false).size();
        m_idSize = writeWith([&] {
            KvFileFiler filer(nullptr, 1, nullptr, false);
            filer.writeObjectId(TbDbObjectId());
        }).size();
    }

    std::unique_ptr<TbDbDimStyleTableRecord> readBack(const Bytes& bytes)
    {
        auto record = std::make_unique<TbDbDimStyleTableRecord>();
        startReading(bytes, target.get());
        KvFileFiler filer(nullptr, 1, nullptr, false);
        EXPECT_EQ(record->dwgInFields(&filer), Kcad::eOk);
        return record;
    }

    size_t m_base = 0;
    size_t m_idSize = 0;
};

TEST_F(DimStyleRecordTest, ItemsInTheirOrderAndSizes)
{
    TbDbDimStyleTableRecord record;
    record.setName("Plan");
    record.setDimadec(3);
    record.setDimaltf(2.5);
    record.setDimdsep('.');
    record.setDimfxlon(true);
    record.setDimfxl(7.5);
    record.setDimarcsym(2);
    record.SetDimVarInt(177, 256);
    measure(record);
    const Bytes bytes = fieldsOf(record);
    ASSERT_EQ(bytes.size(), m_base + 39 * 4 + 19 * 8 + 3 * 4 + 1 + 6 * 2 + 8 * m_idSize);
    EXPECT_EQ(39 * 4 + 19 * 8 + 3 * 4 + 1, 321);

    EXPECT_EQ(readLe<int32_t>(bytes, offsetOf(1)), 3);
    EXPECT_EQ(readLe<double>(bytes, offsetOf(4)), 2.5);
    EXPECT_EQ(readLe<double>(bytes, offsetOf(11)), record.dimasz());
    EXPECT_EQ(readLe<uint32_t>(bytes, offsetOf(20)), record.dimclre().value);
    EXPECT_EQ(readLe<int32_t>(bytes, offsetOf(25)), '.');
    EXPECT_EQ(readLe<int32_t>(bytes, offsetOf(53)), 1) << "DIMTOFL";
    EXPECT_EQ(readLe<int32_t>(bytes, offsetOf(65)), 3) << "DIMFIT";
    EXPECT_EQ(readLe<int32_t>(bytes, offsetOf(66)), 2) << "DIMUNIT";
    EXPECT_EQ(bytes[offsetOf(67)], 1) << "DIMFXLON";
    EXPECT_EQ(readLe<double>(bytes, offsetOf(68)), 7.5);
    EXPECT_EQ(readLe<int32_t>(bytes, offsetOf(76)), 2) << "DIMARCSYM last";

    // Read back, the record files the same bytes.
    EXPECT_EQ(fieldsOf(*readBack(bytes)), bytes);
}

TEST_F(DimStyleRecordTest, StoredFlagsAndTheSeparatorReadUnderTheirRules)
{
    TbDbDimStyleTableRecord record;
    measure(record);
    Bytes bytes = fieldsOf(record);
    putLe<int32_t>(bytes, offsetOf(39), 2); // DIMSAH: only 1 is true
    putLe<int32_t>(bytes, offsetOf(2), 2); // DIMALT: any non-zero is true
    putLe<int32_t>(bytes, offsetOf(25), 0x12C); // DIMDSEP: the low byte
    putLe<int32_t>(bytes, offsetOf(53), 1); // DIMTOFL
    const auto read = readBack(bytes);
    EXPECT_FALSE(read->dimsah());
    EXPECT_TRUE(read->dimalt());
    EXPECT_EQ(read->dimdsep(), ',');
    EXPECT_TRUE(read->dimtofl());
}

TEST_F(DimStyleRecordTest, ACloneCarriesEveryItemAndTheName)
{
    TbDbDimStyleTableRecord record;
    record.setName("Copied");
    record.setDimpost("<> mm");
    record.setDimblk2("_OPEN");
    record.setDimtxsty(db->textstyle());
    record.setDimscale(40.0);
    record.SetDimVarInt(178, 3);
    std::unique_ptr<TbDbDimStyleTableRecord> copy(static_cast<TbDbDimStyleTableRecord*>(record.clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->database(), nullptr);
    EXPECT_EQ(copy->getRecordImp()->name(), "Copied");
    EXPECT_EQ(copy->dimtxsty(), db->textstyle());
    EXPECT_EQ(fieldsOf(*copy), fieldsOf(record));
}

} // namespace
