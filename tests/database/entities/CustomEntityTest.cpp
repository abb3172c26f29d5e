#include "EntityTestSupport.h"

#include "database/core/KvIdList.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgFilerImplement.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbCustomEntity.h"
#include "database/entities/TbDbCustomEntityDwgFiler.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "geometry/facade/TbGePoint3d.h"

#include <list>

namespace {

using CustomEntityTest = EntityTest;

TEST_F(CustomEntityTest, NamedValuesAnswerByKind)
{
    TbDbCustomEntityDwgFiler filer(nullptr);
    ASSERT_NE(filer.getMap(), nullptr);
    // A real stored under a real group code answers as a real; only an exact 5009 is a point for
    // readPoint, while GetPoint maps group codes.
    resbuf* real = Kv::tbutNewRb(40);
    real->value.rreal = 1.5;
    filer.SetValue(KvStringA("r"), real);
    EXPECT_EQ(real, nullptr) << "the map takes the chain";
    resbuf* point = Kv::tbutNewRb(10);
    point->value.rpoint[0] = 4;
    filer.SetValue(KvStringA("p"), point);
    filer.SetLong(KvStringA("n"), 7);
    filer.writeString("t", "text");

    double value = -1;
    EXPECT_TRUE(filer.GetDouble(KvStringA("r"), value));
    EXPECT_EQ(value, 1.5);
    double x = -1, y = -1, z = -1;
    EXPECT_FALSE(filer.readPoint("p", x, y, z));
    EXPECT_EQ(x, -1);
    TbGePoint3d p;
    EXPECT_TRUE(filer.GetPoint(KvStringA("p"), p));
    EXPECT_EQ(p.x, 4);
    long number = 0;
    EXPECT_TRUE(filer.readLong("n", number));
    EXPECT_EQ(number, 7);
    value = -1;
    EXPECT_FALSE(filer.GetDouble(KvStringA("n"), value)) << "a value of another kind";
    EXPECT_FALSE(filer.readDouble("missing", value));
    EXPECT_EQ(value, -1);

    // A point written over a text replaces it; a point written over a point is changed in place.
    EXPECT_TRUE(filer.writePoint("t", 1, 2, 3));
    EXPECT_TRUE(filer.readPoint("t", x, y, z));
    EXPECT_EQ(z, 3);
    const resbuf* held = filer.GetValue(KvStringA("t"));
    filer.writePoint("t", 5, 6, 7);
    EXPECT_EQ(filer.GetValue(KvStringA("t")), held);
    EXPECT_EQ(held->value.rpoint[0], 5);

    // The owned map goes (with its chains) before a borrowed one is taken.
    TbDbCustomEntityValueMap borrowed;
    filer.setMap(&borrowed);
    filer.SetDouble(KvStringA("kept"), 2);
    filer.setMap(nullptr);
    ASSERT_EQ(borrowed.size(), 1u);
    TbDbCustomEntityDwgFiler(&borrowed).clearEmptyMap();
    EXPECT_TRUE(borrowed.empty());
}

TEST_F(CustomEntityTest, TheConverterFilerCarriesNoEntityFields)
{
    TbDbCustomEntity entity;
    entity.setClassName("Pump");
    entity.setColorIndex(3);
    TbDbCustomEntityDwgFiler(&entity.values()).SetDouble(KvStringA("flow"), 2.5);

    TbDbDwgFilerImplement converter(TbDb::kCustomEntityFiler, static_cast<TbDb::TbDbKvEntityFileVersion>(11));
    ASSERT_EQ(entity.dwgOut(&converter), Kcad::eOk);
    converter.seek(0, 0);
    int first = 0;
    converter.readInt(&first);
    EXPECT_EQ(first, 1) << "the format number comes first";
    converter.seek(0, 0);
    TbDbCustomEntity fromConverter;
    ASSERT_EQ(fromConverter.dwgIn(&converter), Kcad::eOk);
    EXPECT_EQ(fromConverter.className(), "Pump");
    EXPECT_NE(fromConverter.colorIndex(), 3);
    double flow = 0;
    EXPECT_TRUE(TbDbCustomEntityDwgFiler(&fromConverter.values()).GetDouble(KvStringA("flow"), flow));
    EXPECT_EQ(flow, 2.5);

    // Any other filer carries the entity fields first.
    TbDbDwgFilerImplement copy(TbDb::kCopyFiler, static_cast<TbDb::TbDbKvEntityFileVersion>(11));
    ASSERT_EQ(entity.dwgOut(&copy), Kcad::eOk);
    copy.seek(0, 0);
    TbDbCustomEntity fromCopy;
    ASSERT_EQ(fromCopy.dwgIn(&copy), Kcad::eOk);
    EXPECT_EQ(fromCopy.colorIndex(), 3);
    EXPECT_EQ(fromCopy.className(), "Pump");
    EXPECT_EQ(fromCopy.values().size(), 1u);
}

TEST_F(CustomEntityTest, PreviewEntitiesAndWriteDeclarations)
{
    auto* custom = new TbDbCustomEntity();
    const TbDbObjectId customId = append(custom);
    EXPECT_TRUE(db->GetInteriorData()->isHaveCustomEntity());
    const TbDbObjectId first = append(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(1, 0, 0)));
    const TbDbObjectId second = append(new TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 1, 0)));

    custom = open<TbDbCustomEntity>(customId, TbDb::kForWrite);
    std::list<TbDbObjectId> ids { first, second };
    custom->SetInnerListId(&ids);
    ASSERT_EQ(custom->getPreViewEntity()->size(), 2u);
    for (const TbDbObjectId& id : ids) {
        TbDbEntity* line = open<TbDbEntity>(id, TbDb::kForRead);
        EXPECT_EQ(line->ownerId(), customId);
        line->close();
    }

    // Writes are declared only when needed.
    const struct {
        uint16_t flag;
        bool autoUndo;
        bool declared;
    } cases[]
        = { { 0, true, true }, { KvIdList::kDirectWrite, true, false }, { KvIdList::kQueuedForDisplay, false, false } };
    for (const auto& c : cases) {
        KvIdList::SetFlag(customId, KvIdList::kModified, false);
        if (c.flag != 0)
            KvIdList::SetFlag(customId, c.flag, true);
        custom->assertWrite(c.autoUndo);
        if (c.flag != 0)
            KvIdList::SetFlag(customId, c.flag, false);
        EXPECT_EQ(KvIdList::GetFlag(customId, KvIdList::kModified), c.declared) << c.flag;
    }
    TbDbCustomEntity loose;
    loose.assertWrite();

    custom->createPreViewEntity();
    EXPECT_TRUE(custom->getPreViewEntity()->empty());
    custom->close();
    for (const TbDbObjectId& id : ids)
        EXPECT_TRUE(id.isObjectEraseSataus() || !id.isValid());

    // The base has no geometry.
    custom = open<TbDbCustomEntity>(customId, TbDb::kForRead);
    TbDbExtents box;
    EXPECT_EQ(custom->getGeomExtents(box), Kcad::eInvalidInput);
    custom->close();
}

} // namespace
