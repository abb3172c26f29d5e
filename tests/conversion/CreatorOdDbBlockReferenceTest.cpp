#include "ConversionRoadTestSupport.h"
#include "LogCapture.h"

#include "conversion/EntityCreator.h"
#include "conversion/KvConversionReport.h"
#include "database/core/TbDbObjectIterator.h"
#include "database/entities/TbDbAttribute.h"
#include "database/entities/TbDbBlockReference.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMInsertBlock.h"
#include "kit/db/OdDbTable.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <cmath>
#include <limits>

namespace {

class CreatorOdDbBlockReferenceTest : public ConversionRoadTest {
protected:
    // A kit block "B" holding a line and, when asked, an insert of itself.
    OdDbObjectId addKitBlock(bool selfInsert)
    {
        OdDbBlockTablePtr table = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(L"B");
        const OdDbObjectId id = table->add(block);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setDatabaseDefaults(odDatabase);
        line->setEndPoint(OdGePoint3d(1, 1, 0));
        block->appendOdDbEntity(line);
        if (selfInsert) {
            OdDbBlockReferencePtr self = OdDbBlockReference::createObject();
            self->setDatabaseDefaults(odDatabase);
            self->setBlockTableRecord(id);
            block->appendOdDbEntity(self);
        }
        return id;
    }

    OdDbAttributePtr kitAttribute(const wchar_t* tag, bool invisible, const OdGeVector3d& normal)
    {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setDatabaseDefaults(odDatabase);
        attribute->setTag(tag);
        attribute->setTextString(L"value");
        attribute->setInvisible(invisible);
        attribute->setNormal(normal);
        return attribute;
    }

    std::vector<TbDbObjectId> attributesOf(TbDbBlockReference* reference)
    {
        std::vector<TbDbObjectId> ids;
        std::unique_ptr<TbDbObjectIterator> it(reference->attributeIterator());
        for (; it != nullptr && !it->done(); it->step())
            ids.push_back(it->objectId());
        return ids;
    }
};

} // namespace

TEST_F(CreatorOdDbBlockReferenceTest, ReadingTakesInsertsTablesAndAttributesButNoSelfInsert)
{
    const OdDbObjectId block = addKitBlock(true);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block);
    addToKitModelSpace(insert);
    insert->setPosition(OdGePoint3d(10, 20, 0));
    insert->setRotation(0.25);
    insert->setScaleFactors(OdGeScale3d(2, -3, 4));
    insert->appendAttribute(kitAttribute(L"A1", true, OdGeVector3d::kZAxis));
    insert->appendAttribute(kitAttribute(L"A2", false, OdGeVector3d(0, 0, -1)));
    OdDbTablePtr table = OdDbTable::createObject();
    table->setBlockTableRecord(block);
    addToKitModelSpace(table);
    OdDbMInsertBlockPtr minsert = OdDbMInsertBlock::createObject();
    minsert->setBlockTableRecord(block);
    addToKitModelSpace(minsert);
    ASSERT_TRUE(read());

    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 3u);
    TbDbObjectId engineBlock;
    {
        EngineObject<TbDbBlockReference> reference(ids[0]);
        ASSERT_TRUE(reference.isA());
        engineBlock = reference->blockTableRecord();
        EXPECT_EQ(reference->position().y, 20.0);
        EXPECT_FLOAT_EQ(reference->rotation(), 0.25);
        EXPECT_EQ(reference->scaleFactors().sy, -3.0);
        EXPECT_EQ(reference->scaleFactors().sz, 4.0);
        const std::vector<TbDbObjectId> attributes = attributesOf(reference.get());
        ASSERT_EQ(attributes.size(), 2u);
        const char* tags[] = { "A1", "A2" };
        for (size_t i = 0; i < 2; ++i) {
            EngineObject<TbDbAttribute> attribute(attributes[i]);
            ASSERT_TRUE(attribute.isA());
            EXPECT_STREQ(attribute->tagConst(), tags[i]);
            EXPECT_STREQ(attribute->textStringConst(), "value");
            EXPECT_EQ(attribute->isInvisible(), i == 0);
            // Each attribute keeps its own normal.
            EXPECT_EQ(attribute->normal().z, i == 0 ? 1.0 : -1.0);
        }
    }
    EXPECT_FALSE(engineBlock.isNull());
    for (size_t i : { 1u, 2u }) {
        EngineObject<TbDbBlockReference> reference(ids[i]);
        ASSERT_TRUE(reference.isA()) << i;
        EXPECT_EQ(reference->blockTableRecord(), engineBlock) << i;
    }
    // The block keeps its line; its insert of itself is not read.
    const std::vector<TbDbObjectId> inBlock = engineEntities(engineBlock);
    ASSERT_EQ(inBlock.size(), 1u);
    EXPECT_FALSE(EngineObject<TbDbBlockReference>(inBlock[0]).isA());
}

TEST_F(CreatorOdDbBlockReferenceTest, AReferenceToAnUnconvertedBlockIsNotRead)
{
    const OdDbObjectId block = addKitBlock(false);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block);
    addToKitModelSpace(insert);
    KvOptDatabase context(odDatabase.get(), database.get(), nullptr, KvStringA());
    KvOptBlockTableRecordEntity pass(&context);
    OdStaticRxObject<CreatorOdDbBlockReference> creator;
    creator.Init(&pass);
    kvtest::LogCapture capture;
    TbDbEntity* read = creator.GetKvEntity(insert.get(), nullptr);
    const std::string log = capture.finish();
    EXPECT_EQ(read, nullptr);
    EXPECT_NE(
        kvtest::lineWith(log, KvConversionReport::Name(insert.get()) + " left out: its block was not converted"), "")
        << log;
}

TEST_F(CreatorOdDbBlockReferenceTest, WritingMendsScalesAndCarriesAttributes)
{
    const OdDbObjectId block = addKitBlock(false);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block);
    addToKitModelSpace(insert);
    ASSERT_TRUE(read());
    std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    TbDbObjectId engineBlock;
    {
        EngineObject<TbDbBlockReference> reference(ids[0], TbDb::kForWrite);
        engineBlock = reference->blockTableRecord();
        reference->setScaleFactors(TbGeScale3d(0, 2, 0));
        auto* attribute = new TbDbAttribute();
        attribute->setTag("NOTE");
        attribute->setTextString("text");
        attribute->setInvisible(false);
        attribute->setColorIndex(3);
        ASSERT_EQ(reference->appendAttribute(attribute), Kcad::eOk);
        attribute->close();
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<TbDbObjectId> refused;
    for (const TbGeScale3d& scale :
        { TbGeScale3d(-1, -2, 3), TbGeScale3d(nan, 1, 1), TbGeScale3d(2, nan, 2), TbGeScale3d(nan, nan, -3) }) {
        auto* reference = new TbDbBlockReference();
        reference->setBlockTableRecord(engineBlock);
        reference->setScaleFactors(scale);
        reference->setPosition(TbGePoint3d(5, 6, 0));
        const TbDbObjectId id = addToEngineModelSpace(reference);
        if (!std::isfinite(scale.sx) || !std::isfinite(scale.sy) || !std::isfinite(scale.sz))
            refused.push_back(id);
    }

    OdDbObjectId kitLayer;
    kvtest::LogCapture capture;
    const std::vector<OdDbEntityPtr> written = writeBack([&](KvOptDatabase& context) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(L"ATTRIBUTES");
        OdDbLayerTablePtr layers = context.GetOdDatabase()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        kitLayer = layers->add(layer);
        context.m_layersTb2Od.emplace(database->clayer(), kitLayer);
    });
    const std::string log = capture.finish();
    ASSERT_EQ(written.size(), 5u);
    // A zero factor is no scale (1); a factor the kit refuses takes the size of the first one it
    // takes, so that a uniform insert stays uniform.
    const OdGeScale3d expected[] = { OdGeScale3d(1, 2, 1), OdGeScale3d(-1, -2, 3), OdGeScale3d(1, 1, 1),
        OdGeScale3d(2, 2, 2), OdGeScale3d(3, 3, -3) };
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(written[i]);
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(reference->scaleFactors().sx, expected[i].sx);
        EXPECT_EQ(reference->scaleFactors().sy, expected[i].sy);
        EXPECT_EQ(reference->scaleFactors().sz, expected[i].sz);
        OdDbBlockTableRecordPtr record = reference->blockTableRecord().safeOpenObject();
        EXPECT_EQ(record->getName(), OdString(L"B"));
    }
    OdDbObjectIteratorPtr it = OdDbBlockReference::cast(written[0])->attributeIterator();
    ASSERT_FALSE(it->done());
    OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity());
    ASSERT_FALSE(attribute.isNull());
    EXPECT_EQ(attribute->tag(), OdString(L"NOTE"));
    EXPECT_EQ(attribute->textString(), OdString(L"text"));
    EXPECT_FALSE(attribute->isInvisible());
    EXPECT_EQ(attribute->color().colorIndex(), 3);
    EXPECT_EQ(attribute->layerId(), kitLayer);
    EXPECT_EQ(OdDbBlockReference::cast(written[1])->position().x, 5.0);

    // Each changed scale is told with the insert, the scale and what was written, and counted.
    for (const TbDbObjectId& id : refused) {
        EngineObject<TbDbBlockReference> reference(id);
        EXPECT_NE(kvtest::lineWith(log, KvConversionReport::Name(reference.get()) + ": scale ("), "") << log;
    }
    EXPECT_NE(kvtest::lineWith(log, ": scale (2, nan, 2) written as (2, 2, 2)"), "") << log;
    EXPECT_NE(kvtest::lineWith(log, "conversion write").find("insert scale 3"), std::string::npos) << log;
}
