/*
 * Checks the display behind one engine object while drawings are read into it, regenerated and
 * passed through a web drawing. The fixture adds a check of the display handle to
 * EngineObjectTest, which creates the object and its temporary folder. Drawings enter through
 * Korvel::ReadFile; the tests then follow the document's current handle to its view data and its
 * store of graph units. Counters of live handles and regenerations are compared before and after,
 * so leftovers and needless work show up. Tests that need shared drawings are skipped when those
 * are absent.
 */
#include "EngineObjectTest.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KcadErrorStatus.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/sutWriteFileParam.h"
#include "database/entities/TbDbLine.h"
#include "database/tables/TbDbBlockTableRecord.h"
#include "database/tables/TbDbBlockTableRecordIterator.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "database/tables/TbDbViewportTableRecord.h"
#include "display/KvDispalyTable.h"
#include "display/store/SpaceData.h"
#include "display/store/SpaceDataForGet.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"
#include "display/view/KvZoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The environment variable KV_CORPUS_DIR takes precedence over the compiled-in macro of the same
// name, and an empty variable counts as unset. A missing file gives an empty path, which the tests
// turn into a skip.
fs::path corpusFile(const char* name)
{
    const char* env = std::getenv("KV_CORPUS_DIR");
    const fs::path root = env != nullptr && env[0] != '\0' ? fs::path(env) : fs::path(KV_CORPUS_DIR);
    if (root.empty() || !fs::exists(root / name))
        return fs::path();
    return root / name;
}

// Uses the default size of EngineObjectTest, 1700 by 1200, which expectOneCurrentHandle compares
// with the view.
class EngineDisplayHandle : public EngineObjectTest {
protected:
    EngineDisplayHandle()
        : EngineObjectTest("kvenginehandles")
    {
    }
    // One handle listed, current, of the engine object's size.
    void expectOneCurrentHandle(const char* when) const
    {
        SCOPED_TRACE(when);
        KvDocBase* doc = object->getDoc();
        std::vector<void*> handles;
        doc->DisplayTable()->GetAllDisplayHandle(handles);
        // Guards the access to handles[0] below. A failed ASSERT leaves only this helper; the
        // calling test runs on.
        ASSERT_EQ(handles.size(), 1u);
        EXPECT_EQ(doc->DisplayHandle(), handles[0]);
        const KvViewData* view = KvDisplay::GetViewData(handles[0]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetVxlong(), 1700.0);
        EXPECT_EQ(view->GetVylong(), 1200.0);
    }
};

} // namespace

TEST_F(EngineDisplayHandle, ReadsKeepOneCurrentHandle)
{
    expectOneCurrentHandle("created");
    // Taken once the object has its handle. Each read below replaces the drawing, and an equal
    // count at the end shows that no handle was left behind.
    const long live = KvDisplay::LiveHandleCount();
    const fs::path dxf = corpusFile("libredwg/sample_2000.dxf");
    const fs::path dwg = corpusFile("libredwg/sample_2018.dwg");
    if (dxf.empty() || dwg.empty())
        GTEST_SKIP() << "shared drawings absent";
    auto read = [&](const std::string& file) {
        return Korvel::ReadFile(file.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true);
    };
    ASSERT_TRUE(read(dxf.string()));
    expectOneCurrentHandle("dxf");
    // Written while the object holds the DXF drawing and read back only after the DWG has replaced
    // it, so the last read again changes the contents.
    const std::string web = path("sample.kvweb");
    ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, nullptr, false, false));
    ASSERT_TRUE(read(dwg.string()));
    expectOneCurrentHandle("dwg");
    ASSERT_TRUE(read(web));
    expectOneCurrentHandle("web");
    EXPECT_EQ(KvDisplay::LiveHandleCount(), live);
}

namespace {

// The graph units the store holds: in the grid or on the static list.
size_t unitsInUse(SpaceData* store)
{
    // A unit counts as used when its pIndex is set; the blocks are walked whole, unused units
    // included.
    size_t count = 0;
    for (SpaceData::stuData* block = store->FirstGraphUnitBlock(); block != nullptr; block = block->pNext)
        for (uint32_t i = 0; i < SpaceData::c_uiBlockUnits; ++i)
            if (block->Units()[i].pIndex != nullptr)
                ++count;
    return count;
}

// The model-space entities that are visible and on a thawed layer (or none).
std::set<long long> shownEntities(TbDbDatabase* db)
{
    // Holds the numeric form of the ids, which is what the llId of a graph unit is compared with.
    std::set<long long> ids;
    TbDbObjectPointer<TbDbBlockTableRecord> model(db->modelSpace(), TbDb::kForRead);
    TbDbBlockTableRecordIterator* raw = nullptr;
    if (model.openStatus() != Kcad::eOk || model->newIterator(raw, true, true) != Kcad::eOk)
        return ids;
    std::unique_ptr<TbDbBlockTableRecordIterator> it(raw);
    for (it->start(true, true); !it->done(); it->step(true, true)) {
        TbDbObjectId id;
        it->getEntityId(id);
        TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
        if (entity.openStatus() != Kcad::eOk || entity->visibility() != TbDb::kVisible)
            continue;
        // The validity test comes first, so the layer is asked about its frozen state only if
        // there is one; an entity without a valid layer counts as shown.
        if (!entity->layerId().isValid() || !TbDbLayerTableRecord::isFrozenWithoutOpen(entity->layerId()))
            ids.insert(id.asOldId());
    }
    return ids;
}

} // namespace

// Regenerating a real drawing's model space gives a sound store in which a box over the whole view
// meets every shown entity; a second regeneration gives the same units.
TEST_F(EngineDisplayHandle, RegenerationOfARealDrawing)
{
    const fs::path dxf = corpusFile("libredwg/sample_2000.dxf");
    if (dxf.empty())
        GTEST_SKIP() << "shared drawings absent";
    ASSERT_TRUE(Korvel::ReadFile(dxf.string().c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    COcxDoc* doc = object->getDoc();
    // The zoom precedes the regeneration, and the box asked for below is taken from the view it
    // leaves.
    ASSERT_TRUE(Kv::ZoomE(doc->TbApDoc(), true, false));
    ASSERT_TRUE(Kv::Regen(doc->TbApDoc(), -1.0, TbDbObjectId::kNull, true));
    void* handle = doc->DisplayHandle();
    SpaceData* store = KvDisplay::GetSpaceData(handle);
    ASSERT_NE(store, nullptr);
    // The check returns a text, and an empty one means that the store is consistent.
    EXPECT_EQ(store->CheckInvariants(), "");
    const size_t units = unitsInUse(store);
    EXPECT_GT(units, 0u);

    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const KvViewData* view = KvDisplay::GetViewData(handle);
    view->GetVisibleDocOrthRect(minX, minY, maxX, maxY, false);
    // The caller owns the result. It may be null, in which case nothing is met and each shown
    // entity is reported.
    std::unique_ptr<SpaceDataForGet> found(
        KvDisplay::GetFastSelectData(minX, minY, maxX, maxY, handle, SpaceData::kGetBox, false, 0));
    // A set, since several units may carry the id of the same entity.
    std::set<long long> met;
    for (SpaceData::stuGraphUnit* unit = found != nullptr ? found->Data() : nullptr; unit != nullptr;
         unit = unit->pNextResult)
        met.insert(unit->llId);
    // Tested in one direction only: each shown entity must be met, while further ids among the
    // results are no failure.
    for (long long id : shownEntities(db()))
        EXPECT_TRUE(met.count(id)) << std::hex << id;

    ASSERT_TRUE(Kv::Regen(doc->TbApDoc(), -1.0, TbDbObjectId::kNull, true));
    // If the second run added its units without removing the old ones, the count would grow, for
    // instance from 500 to 1000.
    EXPECT_EQ(unitsInUse(store), units);
    EXPECT_EQ(store->CheckInvariants(), "");
}

// A web drawing whose view shows a line far out: the read rebuilds the logic frame around it
// without regenerating, and the record it writes back holds numbers.
TEST_F(EngineDisplayHandle, AFarWindowReadsWithoutRegenerating)
{
    // The line spans 10 by 10 units. A view of 17 by 12 centred on its middle reaches from 3.5
    // left of it to 3.5 right of it, and 1 beyond it above and below.
    const TbGePoint3d start(1e7, 1e7, 0);
    const TbGePoint3d end(1e7 + 10, 1e7 + 10, 0);
    {
        // The inner scope closes the model space and the viewport record before the file is
        // written.
        TbDbObjectPointer<TbDbBlockTableRecord> model(db()->modelSpace(), TbDb::kForWrite);
        auto* line = new TbDbLine(start, end);
        ASSERT_EQ(model->appendAcDbEntity(line), Kcad::eOk);
        line->close();
        TbDbObjectPointerBase<TbDbViewportTableRecord> active(db()->getCurrentViewportId(), TbDb::kForWrite);
        ASSERT_EQ(active.openStatus(), Kcad::eOk);
        active->setCenterPoint(TbGePoint2d(1e7 + 5, 1e7 + 5));
        active->setWidth(17);
        active->setHeight(12);
    }
    const std::string web = path("far.kvweb");
    ASSERT_TRUE(Korvel::WriteFile(web.c_str(), object, nullptr, false, false));
    // The counter is not tied to this object, so its value before the read is kept and compared
    // afterwards.
    const long regenerations = Kv::RegenCount();
    ASSERT_TRUE(Korvel::ReadFile(web.c_str(), object, Kcad::kReadContentStandard, false, nullptr, false, true));
    EXPECT_EQ(Kv::RegenCount(), regenerations);
    const KvViewData* view = KvDisplay::GetViewData(object->getDoc()->DisplayHandle());
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view->GetVisibleDocOrthRect(minX, minY, maxX, maxY, true);
    // The visible rectangle has to fit the store's coordinate range, from 0 to c_uiX2 and c_uiY2,
    // although the line lies ten million units out.
    EXPECT_GE(minX, 0.0);
    EXPECT_GE(minY, 0.0);
    EXPECT_LE(maxX, double(SpaceData::c_uiX2));
    EXPECT_LE(maxY, double(SpaceData::c_uiY2));
    // The current viewport is asked for anew, since the read has replaced the drawing's contents.
    TbDbObjectPointerBase<TbDbViewportTableRecord> active(db()->getCurrentViewportId(), TbDb::kForRead);
    ASSERT_EQ(active.openStatus(), Kcad::eOk);
    // Catches infinities and NaN, which could pass unnoticed into the record.
    for (double value : { active->centerPoint().x, active->centerPoint().y, active->width(), active->height(),
             active->viewTwist() })
        EXPECT_TRUE(std::isfinite(value));
    // Doubles near 1e7 are about 2e-9 apart, so this tolerance is well above rounding and still
    // shows a real shift of the centre.
    EXPECT_NEAR(active->centerPoint().x, 1e7 + 5, 1e-6);
}
