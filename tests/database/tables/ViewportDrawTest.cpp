#include "tests/database/core/DbCoreTestSupport.h"
#include "tests/database/core/DbTestDocument.h"
#include "tests/database/entities/GiImpRecorder.h"

#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbBlockReference.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbViewport.h"
#include "display/KvDispalyTable.h"
#include "display/KvLayoutViewport.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/stuDisplayParam.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/store/SpaceData.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records with each line the clip rings current on the traits.
class ClipProbe : public RecordingGeometryImp {
public:
    ClipProbe(GraphUnitOpt* builder, TbGiSubEntityTraitsImp& traits)
        : RecordingGeometryImp(builder)
        , m_traits(traits)
    {
    }
    bool line(const TbGePoint3d& start, const TbGePoint3d& end) override
    {
        std::string ring;
        if (const KvClipPoints* clip = m_traits.GetDisplayParam()->m_param.pClipPoints) {
            for (size_t i = 0; i < clip->m_polygons.size(); ++i)
                for (int j = 0; j < clip->m_polygons[i]->length(); ++j)
                    ring += (ring.empty() ? "" : " ") + gi_recorder::text((*clip->m_polygons[i])[j]);
        }
        rings.push_back(ring);
        return RecordingGeometryImp::line(start, end);
    }
    std::vector<std::string> rings;

private:
    TbGiSubEntityTraitsImp& m_traits;
};

// A document with its working database, whose model-space layout has a display handle; the
// viewports go into a sheet block.
class ViewportDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kv::InitArx();
        document = std::make_unique<TestDisplayDocument>();
        document->CreateAppServices();
        db = document->DataBase();
        ASSERT_NE(db, nullptr);
        KvLayoutViewport* model = document->GetModelSpaceViewprotComponent();
        ASSERT_NE(model, nullptr);
        model->CreateDisplayHandle();
        modelHandle = model->DisplayHandle();
        ASSERT_NE(modelHandle, nullptr);
        TbDbSymbolTablePointer<TbDbBlockTable> blocks(db, TbDb::kForWrite);
        auto* sheetBlock = new TbDbBlockTableRecord();
        sheetBlock->setName("SHEET");
        ASSERT_EQ(blocks->add(sheet, sheetBlock), Kcad::eOk);
        sheetBlock->close();
    }
    void TearDown() override
    {
        document.reset();
        Kv::UnInitArx();
    }

    // A line of model space, known to the model-space display store by its selection line.
    TbDbObjectId addModelEntity(TbDbEntity* entity, const TbGePoint3d& low, const TbGePoint3d& high)
    {
        TbDbObjectPointer<TbDbBlockTableRecord> model(db->modelSpace(), TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(model->appendAcDbEntity(id, entity), Kcad::eOk);
        entity->close();
        TbGePoint3d a = low;
        TbGePoint3d b = high;
        a.transformBy(KvDisplay::GetViewData(modelHandle)->m_matDocToLogic);
        b.transformBy(KvDisplay::GetViewData(modelHandle)->m_matDocToLogic);
        SpaceData* store = KvDisplay::GetSpaceData(modelHandle);
        Kv::stuDisplayParam param;
        SpaceData::stuGraphUnit* unit = nullptr;
        EXPECT_TRUE(store->BulidGraphUnitNew(&param, 0, unit, a.x, a.y, b.x, b.y, id.asOldId(), true, nullptr, false,
            false, 0));
        // Typed as the selection line the builder gives every entity, so that crossing queries meet it.
        auto* record = static_cast<SpaceData::stuSelectLinePropery*>(std::calloc(1, sizeof(SpaceData::stuSelectLinePropery)));
        SpaceData::BulidSelectLine(unit, nullptr, record);
        store->AddGraphUnit(unit);
        return id;
    }
    TbDbObjectId addLine(double x, TbDbObjectId layer = TbDbObjectId::kNull)
    {
        auto* line = new TbDbLine(TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
        if (!layer.isNull())
            line->setLayer(layer, false);
        return addModelEntity(line, TbGePoint3d(x, 0, 0), TbGePoint3d(x, 1, 0));
    }
    TbDbObjectId addLayer(const char* name, bool frozen)
    {
        TbDbSymbolTablePointer<TbDbLayerTable> layers(db, TbDb::kForWrite);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName(name);
        layer->setIsFrozen(frozen);
        TbDbObjectId id;
        EXPECT_EQ(layers->add(id, layer), Kcad::eOk);
        layer->close();
        return id;
    }

    // A viewport of the sheet block (or owner) showing the model at half size: the model point
    // (50, 50) lies at the sheet point (10, 20), the rectangle is 100 by 100 around it.
    TbDbObjectId addViewport(bool on = true, resbuf* xdata = nullptr, TbDbObjectId owner = TbDbObjectId::kNull)
    {
        auto* viewport = new TbDbViewport();
        viewport->setWidth(100);
        viewport->setHeight(100);
        viewport->setViewHeight(200);
        viewport->setViewTarget(TbGePoint3d(50, 50, 0));
        viewport->setCenterPoint(TbGePoint3d(10, 20, 0));
        if (on)
            viewport->setOn();
        TbDbObjectPointer<TbDbBlockTableRecord> block(owner.isNull() ? sheet : owner, TbDb::kForWrite);
        TbDbObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, viewport), Kcad::eOk);
        if (xdata != nullptr) {
            EXPECT_EQ(viewport->setXData(xdata), Kcad::eOk);
            Kv::tbutRelRb(xdata);
        }
        viewport->close();
        return id;
    }

    // What the viewport draws: the calls and, with each line, the clip ring.
    std::pair<std::vector<std::string>, std::vector<std::string>> draw(TbDbObjectId viewportId)
    {
        void* paper = KvDisplay::InitDisplay(nullptr, KvDisplay::kPaperSpace);
        std::pair<std::vector<std::string>, std::vector<std::string>> drawn;
        {
            GraphUnitOpt builder(paper, true, -1);
            TbGiSubEntityTraitsImp traits(db, paper, 1.0, false, nullptr);
            ClipProbe geometry(&builder, traits);
            TbGiWorldDrawImp worldDraw(&geometry, &traits, nullptr, static_cast<TbGiRegenType>(4), 0);
            TbDbObjectPointer<TbDbViewport> viewport(viewportId, TbDb::kForRead);
            EXPECT_TRUE(viewport->worldDraw(&worldDraw));
            EXPECT_EQ(worldDraw.geometryImp(), &geometry) << "the geometry comes back";
            EXPECT_EQ(traits.GetDisplayParam()->m_param.pClipPoints, nullptr) << "the clip scope ends";
            drawn = { geometry.calls, geometry.rings };
        }
        KvDisplay::Release(paper);
        return drawn;
    }

    std::unique_ptr<TestDisplayDocument> document;
    TbDbDatabase* db = nullptr;
    void* modelHandle = nullptr;
    TbDbObjectId sheet;
};

TEST_F(ViewportDrawTest, ModelEntitiesBehindTheRectangleDrawOnTheSheetUnderItsClip)
{
    addLine(50);
    addLine(140);
    addLine(1000); // outside the model window
    auto [calls, rings] = draw(addViewport());
    // The model entities come in the store's answer order, which the grid decides.
    std::sort(calls.begin(), calls.end());
    const std::vector<std::string> expected = { "line (10,-5,0) (10,-4.5,0)", "line (55,-5,0) (55,-4.5,0)" };
    EXPECT_EQ(calls, expected);
    const std::string ring = "(-40,-30) (-40,70) (60,70) (60,-30) (-40,-30) (-40,-30) (60,70)";
    EXPECT_EQ(rings, std::vector<std::string>(2, ring));

    // The instance data: only block references, the corners and the matrix.
    auto* reference = new TbDbBlockReference(TbGePoint3d(60, 0, 0), db->modelSpace());
    const TbDbObjectId referenceId = addModelEntity(reference, TbGePoint3d(60, 0, 0), TbGePoint3d(61, 1, 0));
    TbDbObjectPointer<TbDbViewport> viewport(addViewport(), TbDb::kForRead);
    TbGeMatrix3d modelToPaper;
    std::vector<TbDbObjectId> references;
    std::vector<TbGePoint2d> corners;
    EXPECT_TRUE(viewport->viewportImp()->prepareInstanceDrawingData(modelToPaper, references, corners));
    EXPECT_EQ(references, std::vector<TbDbObjectId> { referenceId });
    const std::vector<TbGePoint2d> rectangle
        = { TbGePoint2d(-40, -30), TbGePoint2d(-40, 70), TbGePoint2d(60, 70), TbGePoint2d(60, -30) };
    EXPECT_EQ(corners, rectangle);
    TbGePoint3d seen(150, 50, 0);
    EXPECT_EQ(seen.transformBy(modelToPaper), TbGePoint3d(60, 20, 0));
}

TEST_F(ViewportDrawTest, LayersFrozenHereOrEverywhereAreLeftOut)
{
    const TbDbObjectId walls = addLayer("WALLS", false);
    const TbDbObjectId ice = addLayer("ICE", true);
    addLine(50, walls);
    addLine(60, ice);
    addLine(70);
    const TbDbObjectId freezing
        = addViewport(true, Kv::tbutBuildList(1001, "ACAD", 1000, "MVIEW", 1003, "walls", 1070, 3, 1003, "NOSUCH", 0));
    const TbDbObjectId plain = addViewport(true, Kv::tbutBuildList(1001, "ACAD", 1003, "NOSUCH", 0));
    EXPECT_EQ(draw(freezing).first, std::vector<std::string> { "line (20,-5,0) (20,-4.5,0)" });
    const std::vector<std::string> both = { "line (10,-5,0) (10,-4.5,0)", "line (20,-5,0) (20,-4.5,0)" };
    EXPECT_EQ(draw(plain).first, both);
}

TEST_F(ViewportDrawTest, ViewportsThatShowNoModel)
{
    addLine(50);
    // Off: nothing of the model.
    EXPECT_TRUE(draw(addViewport(false)).first.empty());
    // Placed in model space.
    const TbDbObjectId inModel = addViewport(true, nullptr, db->modelSpace());
    EXPECT_TRUE(draw(inModel).first.empty());
    TbDbObjectPointer<TbDbViewport> open(inModel, TbDb::kForRead);
    TbGeMatrix3d matrix;
    std::vector<TbDbObjectId> references;
    std::vector<TbGePoint2d> corners;
    EXPECT_TRUE(open->viewportImp()->prepareInstanceDrawingData(matrix, references, corners));
    EXPECT_TRUE(corners.empty());
    open.close();
    // Model space itself is being shown.
    const TbDbObjectId shown = addViewport();
    ASSERT_EQ(draw(shown).first.size(), 1u);
    document->DisplayTable()->SetCurDisplayData(modelHandle);
    EXPECT_TRUE(draw(shown).first.empty());
}

} // namespace
