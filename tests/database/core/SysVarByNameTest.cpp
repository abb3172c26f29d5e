#include "DbCoreTestSupport.h"

#include "database/core/CKvSysVar.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/KvTmpSetCurrentLayer.h"
#include "database/core/KvUndo.h"
#include "database/core/KvUndoData.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDatabaseReactor.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "display/KvDocArx.h"
#include "foundation/KvKernel.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Counts the announcements of a database.
class AnnouncementCounter : public TbDbDatabaseReactor {
public:
    void headerSysVarWillChange(const char*) override { ++willChange; }
    void headerSysVarChanged(const char*, bool) override { ++changed; }
    int willChange = 0;
    int changed = 0;
};

class SysVarByNameTest : public ArxRuntimeTest {
protected:
    void SetUp() override
    {
        ArxRuntimeTest::SetUp();
        db = std::make_unique<TbDbDatabase>();
        TbDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, TbDb::kForWrite), Kcad::eOk);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName("Walls");
        ASSERT_EQ(layers->add(walls, layer), Kcad::eOk);
        layer->close();
        layers->close();
    }
    void TearDown() override
    {
        db.reset();
        ArxRuntimeTest::TearDown();
    }

    // The text a variable reads as, or "<error>".
    std::string text(const char* name, TbDbDatabase* database)
    {
        resbuf* out = Kv::tbutNewRb(RTSHORT);
        std::string result = "<error>";
        if (Kv::tbedGetVar(name, out, database) == RTNORM && out->restype == RTSTR)
            result = out->value.rstring;
        Kv::tbutRelRb(out);
        return result;
    }
    int setText(const char* name, const char* value)
    {
        resbuf* node = Kv::tbutNewRb(RTSTR);
        Kv::tbutNewString(value, node->value.rstring);
        const int status = Kv::tbedSetVar(name, node, db.get());
        Kv::tbutRelRb(node);
        return status;
    }
    static int setNumber(TbDbDatabase* database, const char* name, int type, double value)
    {
        resbuf node {};
        node.restype = static_cast<int16_t>(type);
        if (type == RTSHORT)
            node.value.rint = static_cast<int16_t>(value);
        else if (type == RTLONG)
            node.value.rlong = static_cast<int64_t>(value);
        else
            node.value.rreal = value;
        return Kv::tbedSetVar(name, &node, database);
    }

    std::unique_ptr<TbDbDatabase> db;
    TbDbObjectId walls;
};

TEST_F(SysVarByNameTest, ReadsAndWritesByName)
{
    EXPECT_EQ(text("clayer", db.get()), "0");
    resbuf out {};
    EXPECT_EQ(Kv::tbedGetVar("NOSUCHVAR", &out, db.get()), RTERROR);
    EXPECT_EQ(out.restype, RTSHORT);

    EXPECT_EQ(setNumber(db.get(), "CECOLOR", RTSHORT, 1), RTNORM);
    EXPECT_EQ(db->cecolor().value, 0x03FF0000u);
    EXPECT_EQ(db->cecolor().alpha, 255);
    EXPECT_EQ(setNumber(db.get(), "cecolor", RTLONG, 0x01FFFFFF), RTNORM);
    EXPECT_EQ(db->cecolor().colorIndex(), 256);
    EXPECT_EQ(setNumber(db.get(), "CECOLOR", RTREAL, 1), RTERROR);

    // The special rows take their own type codes only; the map takes group codes of the kind.
    EXPECT_EQ(setNumber(db.get(), "CELTSCALE", 40, 2.0), RTERROR);
    EXPECT_EQ(setNumber(db.get(), "DIMSCALE", 40, 2.0), RTNORM);
    EXPECT_EQ(setNumber(db.get(), "CELTSCALE", RTREAL, 2.0), RTNORM);
    EXPECT_EQ(db->celtscale(), 2.0);

    EXPECT_EQ(setText("CLAYER", "NoSuchLayer"), RTERROR);
    EXPECT_EQ(db->clayer(), db->getZeroLayerId());
    EXPECT_EQ(setText("CLAYER", "Walls"), RTNORM);
    EXPECT_EQ(db->clayer(), walls);
    EXPECT_EQ(text("CELTYPE", db.get()), "ByLayer");
    EXPECT_EQ(text("TEXTSTYLE", db.get()), "Standard");
    EXPECT_EQ(text("CLAYOUTNAME", db.get()), "Model");

    double moved[3] = { 1, 2, 3 };
    Kv::tbutPolar(moved, M_PI / 2, 2, moved);
    EXPECT_NEAR(moved[0], 1, 1e-12);
    EXPECT_NEAR(moved[1], 4, 1e-12);
    EXPECT_EQ(moved[2], 3);
}

TEST_F(SysVarByNameTest, LayoutNameAndInsertionBaseAreStoredQuietly)
{
    auto* sheet = new TbDbLayout();
    sheet->setLayoutName("Sheet1");
    ASSERT_EQ(sheet->addToLayoutDict(db.get(), db->modelSpace()), Kcad::eOk);
    const TbDbObjectId sheetId = sheet->objectId();
    sheet->close();

    AnnouncementCounter counter;
    db->addReactor(&counter);
    db->undoController()->EnableRecordUndo(true);
    db->undoController()->InCmdFlag("X", 0);
    EXPECT_EQ(setText("CLAYOUTNAME", "Sheet1"), RTNORM);
    EXPECT_EQ(db->GetInteriorData()->SysVar()->currentLayoutId, sheetId);
    EXPECT_EQ(setText("CLAYOUTNAME", "Sheet9"), RTERROR);
    resbuf base {};
    base.restype = RTPOINT;
    base.value.rpoint[0] = 4;
    base.value.rpoint[1] = 5;
    EXPECT_EQ(Kv::tbedSetVar("INSBASE", &base, db.get()), RTNORM);
    EXPECT_TRUE(db->insbase() == TbGePoint3d(4, 5, 0));
    EXPECT_EQ(counter.willChange + counter.changed, 0);
    EXPECT_EQ(db->undoController()->undoData()->size(), 1u) << "only the separator";

    EXPECT_EQ(setNumber(db.get(), "LTSCALE", RTREAL, 3), RTNORM);
    EXPECT_EQ(counter.willChange, 1);
    EXPECT_EQ(counter.changed, 1);
    db->removeReactor(&counter);
}

TEST_F(SysVarByNameTest, ANullDatabaseIsTheWorkingDatabase)
{
    EXPECT_EQ(Kv::tbdbCurDwg(), nullptr);
    EXPECT_EQ(text("CLAYER", nullptr), "<error>");
    EXPECT_EQ(setNumber(nullptr, "LTSCALE", RTREAL, 2), RTERROR);
    {
        KvTmpSetCurrentLayer nothing(walls, nullptr);
        EXPECT_EQ(db->clayer(), db->getZeroLayerId());
    }
    EXPECT_EQ(db->clayer(), db->getZeroLayerId());

    class Document : public KvDocArx {
    public:
        void onPaintEvent() override { }
    } document;
    TbDbHostApplicationServices* services = document.CreateAppServices();
    Kv::SetActiveDoc(&document);
    EXPECT_EQ(Kv::tbdbCurDwg(), services->workingDatabase());
    EXPECT_EQ(text("CLAYER", nullptr), "0");
    EXPECT_EQ(setNumber(nullptr, "LTSCALE", RTREAL, 2), RTNORM);
    EXPECT_EQ(services->workingDatabase()->ltscale(), 2.0);
    Kv::SetActiveDoc(nullptr);
}

TEST_F(SysVarByNameTest, ChangesOfVariablesAreUndoneAndRedoneInTheirDatabase)
{
    // This database is not the working database (there are no host services at all).
    KvUndo* undo = db->undoController();
    undo->EnableRecordUndo(true);
    undo->InCmdFlag("SETTINGS", 0);
    EXPECT_EQ(setText("CLAYER", "Walls"), RTNORM);
    EXPECT_EQ(setNumber(db.get(), "CECOLOR", RTSHORT, 1), RTNORM);
    const size_t recorded = undo->undoData()->size();
    EXPECT_EQ(recorded, 3u) << "the separator and one unit per variable";

    undo->UndoCmd();
    EXPECT_EQ(db->clayer(), db->getZeroLayerId());
    EXPECT_EQ(db->cecolor().value, 0x01FFFFFFu);
    undo->RedoCmd();
    EXPECT_EQ(db->clayer(), walls);
    EXPECT_EQ(db->cecolor().value, 0x03FF0000u);
    undo->UndoCmd();
    EXPECT_EQ(db->clayer(), db->getZeroLayerId());
    EXPECT_EQ(db->cecolor().value, 0x01FFFFFFu);

    // Picked points are never recorded.
    const size_t before = undo->undoData()->size();
    EXPECT_TRUE(db->GetInteriorData()->SysVar()->SetSysVar("LASTPOINT", TbGePoint3d(1, 2, 3), true));
    EXPECT_EQ(undo->undoData()->size(), before);
}

} // namespace
