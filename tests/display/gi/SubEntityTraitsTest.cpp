#include "tests/display/gi/TraitsTestSupport.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/entities/KvFilter.h"
#include "display/gi/KvSetClipPoints.h"
#include "display/gi/KvSetSubEntitys.h"
#include "display/gi/KvSubEntityIdPush.h"
#include "display/gi/TbGiSubEntityTraitsImpLineWeightToOpenGL.h"
#include "display/gi/TbGiSubEntityTraitsImpNoTratisDatabase.h"
#include "display/store/KvClipPoints.h"
#include "display/vertex/KorvelTextureManager.h"
#include "geometry/facade/TbGeVector3d.h"

namespace {

// Every lineweight class: standard weights by their position, others 0, above 211 as 211.
TEST(LineWeightClassTest, StandardWeightsHaveTheirPositionAndOthersZero)
{
    const struct {
        int weight;
        int expected;
    } cases[]
        = { { 0, 0 }, { 5, 1 }, { 25, 7 }, { 26, 0 }, { 158, 21 }, { 211, 23 }, { 300, 23 }, { -1, 0 }, { -300, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TbGiSubEntityTraitsImpLineWeightToOpenGL::Class(c.weight), c.expected) << c.weight;
    int standard = 0;
    for (uint8_t entry : TbGiSubEntityTraitsImpLineWeightToOpenGL::s_aryLineWeight)
        standard += entry != 0;
    EXPECT_EQ(standard, 23);
}

using SubEntityTraitsTest = TraitsTest;

TEST_F(SubEntityTraitsTest, LineweightsResolveToTheirClass)
{
    const struct {
        TbDb::LineWeight weight;
        int lineWeight;
        int cls;
    } cases[] = { { TbDb::kLnWt025, 25, 7 }, { static_cast<TbDb::LineWeight>(26), 26, 0 },
        { static_cast<TbDb::LineWeight>(300), 300, 23 }, { TbDb::kLnWtByLwDefault, 0, 0 }, { TbDb::kLnWtByLayer, 0, 0 },
        { TbDb::kLnWtByBlock, 0, 0 } };
    for (const auto& c : cases) {
        traits->setLineWeight(c.weight);
        EXPECT_EQ(param().ucLineWeightClass, c.cls) << c.weight;
        EXPECT_EQ(*published().piLineWeight, c.lineWeight) << c.weight;
        EXPECT_EQ(published().piLineWeight, &published().iLineWeight) << c.weight;
    }
}

TEST_F(SubEntityTraitsTest, ByLayerLineweightReadsTheLayersWordEvenWhenNegative)
{
    const TbDbObjectId layer = addLayer("L1", 1, TbDb::kLnWt050);
    auto e = entity(layer, 256, TbDb::kLnWtByLayer);
    prepare(e.get());
    EXPECT_EQ(param().ucLineWeightClass, 11);
    EXPECT_EQ(published().dwLineWeightSource, 1u);

    // The layer's display word holds a negative lineweight: class 0, the pointer stays the layer's.
    *const_cast<int32_t*>(layerImp(layer)->GetLineWeight()) = -5;
    traits->setLineWeight(TbDb::kLnWt100);
    traits->setLineWeight(TbDb::kLnWtByLayer);
    EXPECT_EQ(param().ucLineWeightClass, 0);
    EXPECT_EQ(published().piLineWeight, layerImp(layer)->GetLineWeight());
}

TEST_F(SubEntityTraitsTest, ByLayerColourPointsAtTheLayersCachedWord)
{
    const TbDbObjectId layer = addLayer("L1", 1);
    auto e = entity(layer, 256);
    prepare(e.get());
    const Kv::stuLineGraphProperty& p = published();
    EXPECT_EQ(p.dwColorSource, 1u);
    EXPECT_EQ(p.pdwColor, layerImp(layer)->GetColor());
    EXPECT_EQ(p.layerId, layer);
    EXPECT_EQ(reinterpret_cast<const void*>(p.pdwLayerIsShow), layerImp(layer)->GetIsShow());
    EXPECT_EQ(param().pLineProperty, &p);
    EXPECT_EQ(param().ucColorMode, 2);
    EXPECT_EQ(param().layerId, layer);

    // A by-layer entity without a layer draws colour 7.
    traits->setLayer(TbDbObjectId::kNull);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColorSource, 0u);
    EXPECT_EQ(p.dwColor, 0xFFFFFFFFu);
    EXPECT_EQ(p.pdwLayerIsShow, &Kv::stuLineGraphProperty::s_dwLayerIsShowFromEmptyLayerRec);
}

TEST_F(SubEntityTraitsTest, SetColorComparesTheChannelsOfExplicitColours)
{
    Kv::stuLineGraphProperty& p = published();
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, 0xFFFFFFFFu); // colour 7 from the start
    const uint32_t marker = 0x12345678;
    p.dwColor = marker;
    traits->setColor(7); // the white already held: nothing to resolve
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, marker);

    // Red (red and blue differ, so a channel-order mix-up shows).
    TbCmColor red;
    red.value = 0x03FF0000;
    traits->setTrueColor(red);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, 0xFFFF0000u);
    p.dwColor = marker;
    traits->setColor(1);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, marker);
    traits->setColor(5);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, 0xFF0000FFu);

    // By layer carries white in its word, yet asking for colour 7 makes the colour explicit.
    traits->setColor(256);
    EXPECT_EQ(traits->color(), 256);
    traits->setColor(7);
    EXPECT_EQ(traits->color(), 7);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColorSource, 0u);
    EXPECT_EQ(p.dwColor, 0xFFFFFFFFu);
}

TEST_F(SubEntityTraitsTest, AReplaceColourOverridesEverything)
{
    auto e = entity(addLayer("L1", 1), 256);
    TbCmColor green;
    green.setColorIndex(3);
    TbCmColor blue;
    blue.setColorIndex(5);
    traits->setReplaceColor(&green);
    traits->setReplaceColor(&blue); // the first one stays
    prepare(e.get());
    EXPECT_EQ(published().dwColorSource, 0u);
    EXPECT_EQ(published().dwColor, 0xFF00FF00u);
    EXPECT_EQ(param().ucColorMode, 3);

    traits->setReplaceColor(nullptr);
    traits->setLineWeight(TbDb::kLnWt030);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(published().dwColorSource, 1u);
}

TEST_F(SubEntityTraitsTest, NestedEntitiesTakeTheBlockReferencesValues)
{
    const TbDbObjectId blockLayer = addLayer("L1", 3);
    const TbDbObjectId zero = db->zeroLayerId();
    auto reference = entity(blockLayer, 256);
    prepare(reference.get());
    CDisplayParam block(*traits->GetDisplayParam());
    traits->SelectBlockDisplayParam(&block);

    // An explicit red entity first moves the display handle's line property on.
    auto red = entity(zero, 1);
    prepare(red.get());
    EXPECT_EQ(published().dwColor, 0xFFFF0000u);

    auto byBlock = entity(zero, 0);
    prepare(byBlock.get());
    const Kv::stuLineGraphProperty& p = published();
    EXPECT_EQ(p.dwColorSource, 1u);
    EXPECT_EQ(p.pdwColor, layerImp(blockLayer)->GetColor());
    EXPECT_EQ(p.layerId, blockLayer);
    EXPECT_EQ(param().ucColorMode, 2);
    EXPECT_EQ(param().colorLayerId, blockLayer);
    // On layer "0" the entity shows while the block's layer shows.
    EXPECT_EQ(reinterpret_cast<const void*>(p.pdwLayerIsShow), layerImp(blockLayer)->GetIsShow());
    EXPECT_EQ(param().layerId, blockLayer);

    // A by-layer entity on layer "0" takes the block's colour too.
    auto byLayer = entity(zero, 256);
    prepare(byLayer.get());
    EXPECT_EQ(p.pdwColor, layerImp(blockLayer)->GetColor());

    traits->SetBlockInstanceRegen(true);
    prepare(red.get());
    prepare(byBlock.get());
    EXPECT_EQ(param().ucColorMode, 1);
    prepare(byLayer.get());
    EXPECT_EQ(param().ucColorMode, 0);
    EXPECT_EQ(traits->SelectBlockDisplayParam(nullptr), &block);
}

TEST_F(SubEntityTraitsTest, NestedEntitiesShowOnlyWhileTheyAndTheirBlockAreVisible)
{
    auto reference = entity(addLayer("L1", 3), 256);
    auto nested = entity(db->zeroLayerId(), 1);
    const struct {
        TbDb::Visibility block;
        TbDb::Visibility nested;
        uint32_t visible;
    } cases[] = { { TbDb::kVisible, TbDb::kVisible, 1 }, { TbDb::kInvisible, TbDb::kVisible, 0 },
        { TbDb::kVisible, TbDb::kInvisible, 0 } };
    for (const auto& c : cases) {
        traits->SelectBlockDisplayParam(nullptr);
        reference->setVisibility(c.block);
        prepare(reference.get());
        CDisplayParam block(*traits->GetDisplayParam());
        traits->SelectBlockDisplayParam(&block);
        nested->setVisibility(c.nested);
        prepare(nested.get());
        traits->UpdateDisplayProperty();
        EXPECT_EQ(published().dwVisible, c.visible) << c.block << c.nested;
        EXPECT_EQ(param().dwVisible, c.visible) << c.block << c.nested;
        traits->SelectBlockDisplayParam(nullptr);
    }
}

TEST_F(SubEntityTraitsTest, DrawDepthFollowsTheDrawOrderAndTheBlock)
{
    const struct {
        int processing;
        bool nested;
        double factor;
        double blockDepth;
        long long order;
        double depth;
    } cases[] = { { 1, false, 1.0, 0, 7, 7 }, { 1, true, 1.0, 10, 4, 10 }, { 1, true, 1.0, 10, 900, 10 },
        { 1, true, 0.5, 10, 4, 12 }, { 2, true, 0.5, 10, 4, 0 }, { 2, false, 1.0, 0, 7, 0 } };
    for (const auto& c : cases) {
        CDisplayParam block;
        block.m_param.dDepthFactor = c.factor;
        block.m_param.dDrawDepth = c.blockDepth;
        traits->SelectBlockDisplayParam(c.nested ? &block : nullptr);
        traits->setDrawOrderPoroc(c.processing);
        traits->setDrawOrder(c.order);
        EXPECT_EQ(traits->GetDisplayParam()->m_param.dDrawDepth, c.depth) << c.factor << " " << c.order;
    }
    traits->SelectBlockDisplayParam(nullptr);
    traits->setDrawOrderPoroc(1);
    auto e = entity(TbDbObjectId::kNull);
    e->SetDrawOrder(9);
    prepare(e.get());
    EXPECT_EQ(param().dDrawDepth, 9.0);
}

TEST_F(SubEntityTraitsTest, ClipPointOverlapSkipsWhatCannotShow)
{
    KvClipPoints clip(1);
    clip.m_boxValid = true;
    clip.m_mappedMaxX = clip.m_mappedMaxY = 10;
    clip.m_frontClipOn = clip.m_backClipOn = true;
    const struct {
        TbGePoint3d min;
        TbGePoint3d max;
        bool inverted;
        bool visible;
        bool needsClip;
    } cases[] = {
        { { 1, 1, -1 }, { 2, 2, 0 }, false, true, true }, // crosses the back clip at -0.1
        { { 1, 1, -1 }, { 2, 2, -0.5 }, false, false, true }, // wholly behind it
        { { 1, 1, 0.5 }, { 2, 2, 1 }, false, false, true }, // wholly beyond the front clip
        { { 10, 1, 0 }, { 12, 2, 0 }, false, false, true }, // touching the box is outside
        { { 9, 9, 0 }, { 12, 12, 0 }, false, true, true },
        { { 20, 20, 0 }, { 21, 21, 0 }, true, true, false }, // outside an inverted box: kept whole
        { { 1, 1, 0 }, { 2, 2, 0 }, true, true, true },
    };
    for (const auto& c : cases) {
        clip.m_boxInverted = c.inverted;
        BoxEntity e(c.min, c.max);
        bool needsClip = false;
        EXPECT_EQ(traits->IsOverlap_FromClipPoint(&clip, &e, needsClip), c.visible) << c.min.x << " " << c.max.z;
        EXPECT_EQ(needsClip, c.needsClip) << c.min.x << " " << c.max.z;
    }

    BoxEntity noExtents;
    BoxEntity inside(TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0));
    bool needsClip = false;
    EXPECT_TRUE(traits->IsOverlap_FromClipPoint(&clip, &noExtents, needsClip));
    EXPECT_TRUE(traits->IsOverlap_FromClipPoint(nullptr, &inside, needsClip));
    EXPECT_TRUE(needsClip);
    clip.m_empty = true; // nested clips that do not overlap
    EXPECT_FALSE(traits->IsOverlap_FromClipPoint(&clip, &inside, needsClip));
    clip.m_empty = false;
    clip.m_boxValid = false;
    EXPECT_TRUE(traits->IsOverlap_FromClipPoint(&clip, &noExtents, needsClip));
}

TEST_F(SubEntityTraitsTest, FiltersAndTheOverlapClipPointSet)
{
    TbGeMatrix3d identity;
    BoxEntity inside(TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0));
    BoxEntity outside(TbGePoint3d(20, 1, 0), TbGePoint3d(22, 2, 0));
    EXPECT_TRUE(traits->IsOverlap(&outside, identity));

    TbArray<TbGePoint2d> boundary;
    boundary.append(TbGePoint2d(0, 0)).append(TbGePoint2d(10, 0)).append(TbGePoint2d(10, 10));
    KvFilter box(TbGePoint2d(0, 0), TbGePoint2d(10, 10), TbGeMatrix3d(), boundary, false, nullptr);
    KvFilter everything(TbGePoint2d(0, 0), TbGePoint2d(1, 1), TbGeMatrix3d(), boundary, true, nullptr);
    traits->PushFilter(&everything);
    traits->PushFilter(nullptr);
    traits->PushFilter(&box);
    EXPECT_TRUE(traits->IsOverlap(&inside, identity));
    EXPECT_FALSE(traits->IsOverlap(&outside, identity));
    TbGeMatrix3d shift = TbGeMatrix3d::translation(TbGeVector3d(-15, 0, 0));
    EXPECT_TRUE(traits->IsOverlap(&outside, shift));
    traits->PopFilter();
    EXPECT_TRUE(traits->IsOverlap(&outside, identity));
    traits->PopFilter();
    traits->PopFilter();
    traits->PopFilter(); // an empty list stays empty

    EXPECT_EQ(traits->CreeateOverlapClipPoint(identity), nullptr);
    KvClipPoints current(5);
    current.m_boxValid = true;
    current.m_boxMax = TbGePoint2d(10, 10);
    current.m_backClipOn = true;
    current.m_backClip = -2;
    {
        KvSetClipPoints scope(traits.get(), &current);
        EXPECT_EQ(param().pClipPoints, &current);
        std::unique_ptr<KvClipPoints> overlap(
            traits->CreeateOverlapClipPoint(TbGeMatrix3d::translation(TbGeVector3d(5, 0, 0))));
        ASSERT_NE(overlap, nullptr);
        EXPECT_EQ(overlap->m_serialNumber, 0u);
        EXPECT_TRUE(overlap->m_boxValid && overlap->m_backClipOn);
        EXPECT_EQ(overlap->m_backClip, -2);
        EXPECT_EQ(overlap->m_mappedMinX, 5);
        EXPECT_EQ(overlap->m_mappedMaxX, 15);
        EXPECT_EQ(overlap->m_mappedMaxY, 10);
        EXPECT_TRUE(overlap->m_polygons.empty());
    }
    EXPECT_EQ(param().pClipPoints, nullptr);
}

// A layer record that counts how often its class is asked for: once per open by the traits.
class CountingLayer : public TbDbLayerTableRecord {
public:
    TbRxClass* isA() const override
    {
        ++reads;
        return TbDbLayerTableRecord::desc();
    }
    static int reads;
};
int CountingLayer::reads = 0;

TEST_F(SubEntityTraitsTest, ResolutionRunsOncePerChangeAndTheLayerIsOpenedOnce)
{
    TbDbSymbolTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, TbDb::kForWrite), Kcad::eOk);
    const TbDbObjectId layer = addRecord<CountingLayer>(table, "Counted");
    table->close();

    CountingLayer::reads = 0;
    traits->setLayer(layer);
    const int opened = CountingLayer::reads;
    EXPECT_GE(opened, 1);
    traits->setLayer(layer);
    EXPECT_EQ(CountingLayer::reads, opened);
    EXPECT_EQ(traits->layerId(), layer);

    Kv::stuLineGraphProperty& p = published();
    traits->UpdateDisplayProperty();
    p.dwColor = 0x12345678;
    traits->UpdateDisplayProperty(); // a second primitive without a change
    traits->setLineWeight(TbDb::kLnWt000); // the value held already
    traits->setVisibility(TbDb::kVisible);
    traits->setTrueColor(traits->trueColor());
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, 0x12345678u);
    traits->setLineWeight(TbDb::kLnWt030);
    traits->UpdateDisplayProperty();
    EXPECT_EQ(p.dwColor, 0xFFFFFFFFu);
    EXPECT_EQ(CountingLayer::reads, opened);
}

TEST_F(SubEntityTraitsTest, LayersThatAreNoLayerRecordsAreNotHeld)
{
    const TbDbObjectId layer = addLayer("L1", 1);
    traits->setLayer(layer);
    const char* name = nullptr;
    traits->layerName(name);
    EXPECT_STREQ(name, "L1");
    traits->setLayer(linetypeNamed("Continuous"));
    EXPECT_TRUE(traits->layerId().isNull());
    traits->layerName(name);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(linetypeNamed("Continuous")), KvIdList::kClosed);
    EXPECT_EQ(KvIdList::tbdbObjectOpenStatus(layer), KvIdList::kClosed);

    traits->setLayer(layer);
    {
        TbGiSubEntityTraitsImpNoTratisDatabase ignore(traits.get());
        traits->setLayer(TbDbObjectId::kNull);
        traits->setLineType(linetypeNamed("Continuous"));
    }
    EXPECT_EQ(traits->layerId(), layer);
    EXPECT_TRUE(traits->lineTypeId().isNull());
    traits->setLayer(TbDbObjectId::kNull);
    EXPECT_TRUE(traits->layerId().isNull());
}

TEST_F(SubEntityTraitsTest, ConstructionTakesTheBackgroundAndTheDatabaseSettings)
{
    const struct {
        uint32_t background; // red in the low byte
        uint32_t nearWord; // method 3, red, green, blue
    } cases[]
        = { { 0x000000, 0x03010101 }, { 0xFFFFFF, 0x03FEFEFE }, { 0x302010, 0x03112131 }, { 0x0000FF, 0x03000101 } };
    for (const auto& c : cases) {
        view()->m_dwBackgroundColor = 0xFF000000 | c.background;
        makeTraits();
        EXPECT_EQ(traits->nearBackgroundColor().value, c.nearWord) << std::hex << c.background;
    }

    makeTraits(nullptr, false);
    EXPECT_EQ(traits->fillMode(), 1);
    EXPECT_EQ(traits->XCLIPFRAME(), 0);
    EXPECT_EQ(traits->getCodePage(), 39);
    EXPECT_TRUE(traits->zeroLayerId().isNull());
    EXPECT_EQ(traits->getDatabase(), nullptr);
    EXPECT_EQ(traits->color(), 7);
    EXPECT_EQ(traits->lineTypeScale(), 1.0);

    KvDabebaseSystemVariable* vars = db->GetInteriorData()->SysVar();
    vars->SetSysVar(KvDabebaseSystemVariable::kFILLMODE, 0L, false);
    vars->SetSysVar(KvDabebaseSystemVariable::kXCLIPFRAME, 1L, false);
    makeTraits();
    EXPECT_EQ(traits->fillMode(), 0);
    EXPECT_EQ(traits->XCLIPFRAME(), 1);
    EXPECT_EQ(traits->getCodePage(), db->getCodePage());
    EXPECT_EQ(traits->zeroLayerId(), layerNamed("0"));
}

TEST_F(SubEntityTraitsTest, ScopedSettersRestoreWhatWasCurrent)
{
    Kv::KvSubEntityIdArray* outer = reinterpret_cast<Kv::KvSubEntityIdArray*>(0x10);
    {
        KvSetSubEntitys first(traits.get(), outer);
        {
            KvSetSubEntitys second(traits.get(), nullptr);
            KvSubEntityIdPush push1(traits.get(), 11);
            KvSubEntityIdPush push2(traits.get(), 12);
            EXPECT_EQ(param().dqSubEntityIds, (std::deque<long long> { 11, 12 }));
            EXPECT_EQ(param().pSubEntityIdArray, nullptr);
        }
        EXPECT_TRUE(param().dqSubEntityIds.empty());
        EXPECT_EQ(param().pSubEntityIdArray, outer);
    }
    EXPECT_EQ(param().pSubEntityIdArray, nullptr);
}

TEST_F(SubEntityTraitsTest, TextureHandlesComeFromTheManager)
{
    EXPECT_EQ(traits->getTextrueHandle("a.png"), 0u);
    KorvelTextureManager textures;
    traits = std::make_unique<TbGiSubEntityTraitsImp>(db.get(), handle, 1.0, false, &textures);
    EXPECT_EQ(traits->getTextrueHandle("a.png"), 1u);
    EXPECT_EQ(traits->getTextrueHandle("b.png"), 2u);
    EXPECT_EQ(traits->getTextrueHandle("a.png"), 1u);
    EXPECT_EQ(textures.getTextureHandle("c.png", false), 0u);
    traits.reset();
}

TEST_F(SubEntityTraitsTest, WithoutADisplayHandleTheTraitsPublishIntoTheirOwnLineProperty)
{
    traits = std::make_unique<TbGiSubEntityTraitsImp>(db.get(), nullptr, 1.0, false, nullptr);
    const TbDbObjectId layer = addLayer("L1", 1);
    auto e = entity(layer, 256);
    prepare(e.get());
    EXPECT_EQ(param().pLineProperty, &param().lineProperty);
    EXPECT_EQ(param().lineProperty.pdwColor, layerImp(layer)->GetColor());
    EXPECT_EQ(traits->getMinLinetypeLen(), 0.0);
    EXPECT_EQ(traits->getDocToLogicMatrix(), TbGeMatrix3d::kIdentity);
}

} // namespace
