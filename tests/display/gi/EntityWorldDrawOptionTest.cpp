/*
 * Draws entities through an EntityWorldDrawOption and checks what reaches the graph unit builder
 * and the entity. The option ties a builder to its own traits, world geometry and world draw; a
 * draw call then runs the entity's worldDraw, and the resulting units collect in the builder.
 * Regular draws stamp ids and may cache the last unit on the entity, while temporary draws do
 * neither. The builder is shared by all draws of a test, so leftovers from one entity could reach
 * the next.
 */
#include "tests/display/gi/TraitsTestSupport.h"
#include "tests/display/graphunit/GraphUnitFixture.h"

#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntityImp.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "display/gi/EntityWorldDrawOption.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"

#include <gtest/gtest.h>

namespace {

// A line that counts its draws and what the builder held when it drew.
class CountingLine : public TbDbLine {
public:
    CountingLine()
        : TbDbLine(TbGePoint3d(0, 0, 0), TbGePoint3d(4, 2, 0))
    {
    }
    bool worldDraw(TbGiWorldDraw* draw) override
    {
        // Counted before the base class draws, so the count tells how often the option called the
        // entity, whatever the draw returns.
        ++draws;
        return TbDbLine::worldDraw(draw);
    }
    int draws = 0;
};

class EntityWorldDrawOptionTest : public TraitsTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides the handle that the view lookup and the
        // builder need.
        TraitsTest::SetUp();
        KvViewData* view = KvDisplay::GetViewData(handle);
        view->SetDToL(TbGeMatrix3d::translation(TbGeVector3d(1000, 3000, 0)) * TbGeMatrix3d::scaling(2, 2, 1));
        // Matches the factor 2 in x and y of the matrix above; change both together.
        view->m_dDocToLogicScale = 2.0;
        builder = std::make_unique<CollectingBuilder>(handle);
    }
    void TearDown() override
    {
        // The builder was made from the display handle, so it goes before the base fixture takes
        // the display down.
        builder.reset();
        TraitsTest::TearDown();
    }
    // A counting line in model space, open for read; the test closes it.
    CountingLine* addLine()
    {
        auto* line = new CountingLine();
        // Appending hands the line over to the database, so tests close it and never delete it.
        TbDbObjectPointer<TbDbBlockTableRecord> space(db->modelSpace(), TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, line), Kcad::eOk);
        return line;
    }

    std::unique_ptr<CollectingBuilder> builder;
};

} // namespace

TEST_F(EntityWorldDrawOptionTest, ConstructionWiresGeometryTraitsAndWorldDraw)
{
    // Two different ids, so that a swap of the first and second id inside the option would show.
    const TbDbObjectId first = db->modelSpace();
    CountingLine* line = addLine();
    const TbDbObjectId second = line->objectId();
    line->close();
    // The regen type 11 and the flag 0x1234 are expected back unchanged from the world draw.
    EntityWorldDrawOption option(builder.get(), db.get(), false, first, second, 1.0, true, nullptr,
        static_cast<TbGiRegenType>(11), 0x1234);
    TbGiWorldDrawImp* draw = option.GetWorldDraw();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->subEntityTraits(), option.GetEntityTraitsImp());
    EXPECT_EQ(draw->geometry(), option.GetWorldGeometry());
    EXPECT_EQ(option.GetWorldGeometry()->GetWorldDraw(), draw);
    EXPECT_EQ(option.GetWorldGeometry()->GetTraits(), option.GetEntityTraitsImp());
    EXPECT_EQ(option.GetWorldGeometry()->GetGraphUnitOpt(), builder.get());
    EXPECT_EQ(static_cast<int>(draw->regenType()), 11);
    EXPECT_EQ(draw->flag(), 0x1234);
    EXPECT_EQ(draw->getTbApDocument(), db->GetDocument());
    EXPECT_EQ(option.GetEntityTraitsImp()->m_firstId, first);
    EXPECT_EQ(option.GetEntityTraitsImp()->m_secondId, second);
    EXPECT_TRUE(option.GetEntityTraitsImp()->m_bCreationFlag);
}

TEST_F(EntityWorldDrawOptionTest, WorldDrawStampsIdsAndStoresTheLastUnitOnRequest)
{
    CountingLine* line = addLine();
    const long long own = line->objectId().asOldId();
    // The same draws run without and with caching; the cached unit and the collected units are
    // reset first so that a pass cannot succeed on the results of the one before.
    for (bool store : { false, true }) {
        SCOPED_TRACE(store);
        builder->units.clear();
        line->entityImp()->SetGraphUnit(nullptr);
        EntityWorldDrawOption option(builder.get(), db.get(), store, TbDbObjectId::kNull, TbDbObjectId::kNull, 1.0,
            false, nullptr, static_cast<TbGiRegenType>(4), 0);
        // Whatever the builder held from an earlier entity is dropped.
        SpaceData::stuGraphUnit stale {};
        Kv::stuDisplayParam staleParam;
        // If the option kept this pointer, the first new unit would be linked to it and its
        // pPrevious would not be null.
        builder->m_pLastUnit = &stale;
        builder->m_pDisplayParam = &staleParam;

        option.WorldDrawForBackground(line);
        ASSERT_EQ(builder->units.size(), 1u);
        SpaceData::stuGraphUnit* unit = builder->units[0];
        EXPECT_EQ(unit->llId, own);
        EXPECT_EQ(unit->pPrevious, nullptr) << "linked to the previous entity's unit";
        EXPECT_EQ(builder->m_llEntityId, own);
        // Compares addresses: the builder has to point at the option's own parameters, not at
        // equal ones elsewhere.
        EXPECT_EQ(builder->m_pDisplayParam, &option.GetEntityTraitsImp()->GetDisplayParam()->m_param);
        EXPECT_EQ(line->entityImp()->GetGraphUnit(), store ? unit : nullptr);

        // A given id tags the units instead; the entity id stays the entity's own.
        const TbDbObjectId other = db->modelSpace();
        // This draws the line a second time in the pass, so its unit lands at index 1.
        option.WorldDraw(line, other);
        ASSERT_EQ(builder->units.size(), 2u);
        EXPECT_EQ(builder->units[1]->llId, other.asOldId());
        EXPECT_NE(other.asOldId(), own);
        EXPECT_EQ(builder->m_llEntityId, own);
        // The collected units are freed here by the test, before the list that holds them is
        // cleared.
        for (SpaceData::stuGraphUnit* u : builder->units)
            GraphUnitOpt::FreeGraphUnitStatic(u);
        builder->units.clear();
    }
    // The storing pass left the entity pointing at a unit that is freed by now, so the pointer is
    // cleared before the line is closed.
    line->entityImp()->SetGraphUnit(nullptr);
    // Two passes with two draws each.
    EXPECT_EQ(line->draws, 4);
    line->close();
}

TEST_F(EntityWorldDrawOptionTest, TemporaryDrawsOnlyCallTheEntity)
{
    CountingLine* line = addLine();
    // Storing is switched on here, so an empty cache after the draw shows that temporary draws
    // ignore the setting.
    EntityWorldDrawOption option(builder.get(), db.get(), true, TbDbObjectId::kNull, TbDbObjectId::kNull, 1.0, false,
        nullptr, static_cast<TbGiRegenType>(11), 0);
    // Non-zero ids and a non-null parameter pointer make the reset by InitTempWordDraw visible.
    builder->m_llUnitId = 5;
    builder->m_llEntityId = 6;
    Kv::stuDisplayParam stale;
    builder->m_pDisplayParam = &stale;
    option.InitTempWordDraw();
    EXPECT_EQ(builder->m_llUnitId, 0);
    EXPECT_EQ(builder->m_llEntityId, 0);
    EXPECT_EQ(builder->m_pLastUnit, nullptr);
    EXPECT_EQ(builder->m_pDisplayParam, nullptr);

    EXPECT_TRUE(option.TempWorldDraw(line));
    EXPECT_EQ(line->draws, 1);
    EXPECT_EQ(builder->m_llUnitId, 0) << "no ids for a temporary draw";
    EXPECT_EQ(line->entityImp()->GetGraphUnit(), nullptr) << "no display cache for a temporary draw";
    EXPECT_FALSE(option.TempWorldDraw(nullptr));
    line->close();
}
