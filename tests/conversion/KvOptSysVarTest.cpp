#include "ConversionTestSupport.h"
#include "LogCapture.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptSysVar.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabaseReactor.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "geometry/facade/TbGePoint2d.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/RxSystemServicesImpl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One header variable with a value that is not its default in a new kit database: its engine
// name, its kind (i integer, c colour index, r real, 2 and 3 points, s text, and f for the fields
// of the engine table, which are checked apart) and the value.
struct Var {
    const char* name;
    char kind;
    double x;
    double y = 0.0;
    double z = 0.0;
    const char* text = nullptr;
};

// Every variable of the list except the ids and the wipeout frame, which depend on other objects,
// and DIMFXL, whose kind the engine table fixes apart (tested on its own).
const std::vector<Var>& variables()
{
    static const std::vector<Var> list = {
        { "DIMAPOST", 's', 0, 0, 0, "[alt]" },
        { "DIMPOST", 's', 0, 0, 0, "<> mm" },
        { "DWGCODEPAGE", 'i', CP_ANSI_1251 },
        { "DIMDSEP", 'i', ';' },
        { "CECOLOR", 'f', 3 },
        { "DIMASO", 'i', 0 },
        { "DIMASSOC", 'i', 1 },
        { "DIMALT", 'i', 1 },
        { "DIMALTD", 'i', 4 },
        { "DIMALTTZ", 'i', 3 },
        { "DIMALTZ", 'i', 2 },
        { "DIMATFIT", 'i', 1 },
        { "DIMTMOVE", 'i', 2 },
        { "DIMLUNIT", 'i', 4 },
        { "DIMFRAC", 'i', 1 },
        { "DIMLIM", 'i', 1 },
        { "DIMSAH", 'i', 1 },
        { "DIMSD1", 'i', 1 },
        { "DIMSD2", 'i', 1 },
        { "DIMSHO", 'i', 0 },
        { "DIMSOXD", 'i', 1 },
        { "DIMTAD", 'i', 3 },
        { "DIMTIH", 'i', 0 },
        { "DIMTIX", 'i', 1 },
        { "DIMTOFL", 'i', 1 },
        { "DIMTOH", 'i', 0 },
        { "DIMTOL", 'i', 1 },
        { "DIMTOLJ", 'i', 2 },
        { "DIMTZIN", 'i', 4 },
        { "DIMUPT", 'i', 1 },
        { "DIMZIN", 'i', 3 },
        { "DISPSILH", 'i', 1 },
        { "PELLIPSE", 'i', 1 },
        { "PROXYGRAPHICS", 'i', 0 },
        { "MIRRTEXT", 'i', 1 },
        { "ORTHOMODE", 'i', 1 },
        { "PDMODE", 'i', 35 },
        { "PLINEGEN", 'i', 1 },
        { "PSLTSCALE", 'i', 0 },
        { "QTEXTMODE", 'i', 1 },
        { "REGENMODE", 'i', 0 },
        { "SHADEDGE", 'i', 1 },
        { "SHADEDIF", 'i', 40 },
        { "SKPOLY", 'i', 1 },
        { "SPLFRAME", 'i', 1 },
        { "SPLINESEGS", 'i', 12 },
        { "SPLINETYPE", 'i', 5 },
        { "SURFTAB1", 'i', 9 },
        { "SURFTAB2", 'i', 11 },
        { "SURFTYPE", 'i', 8 },
        { "SURFU", 'i', 12 },
        { "SURFV", 'i', 13 },
        { "DIMTDEC", 'i', 5 },
        { "ANGDIR", 'i', 1 },
        { "ATTMODE", 'i', 2 },
        { "AUNITS", 'i', 3 },
        { "AUPREC", 'i', 5 },
        { "CMLJUST", 'i', 2 },
        { "DIMALTTD", 'i', 5 },
        { "DIMALTU", 'i', 4 },
        { "DIMAUNIT", 'i', 2 },
        { "DIMCLRD", 'c', 1 },
        { "DIMCLRE", 'c', 2 },
        { "DIMCLRT", 'c', 3 },
        { "DIMDEC", 'i', 6 },
        { "FILLMODE", 'i', 0 },
        { "ISOLINES", 'i', 9 },
        { "LIMCHECK", 'i', 1 },
        { "LUNITS", 'i', 4 },
        { "LUPREC", 'i', 6 },
        { "MAXACTVP", 'i', 16 },
        { "TILEMODE", 'i', 0 },
        { "TEXTQLTY", 'i', 80 },
        { "TREEDEPTH", 'i', 2020 },
        { "UNITMODE", 'i', 1 },
        { "USRTIMER", 'i', 0 },
        { "WORLDVIEW", 'i', 0 },
        { "USERI1", 'i', 11 },
        { "USERI2", 'i', 12 },
        { "USERI3", 'i', 13 },
        { "USERI4", 'i', 14 },
        { "USERI5", 'i', 15 },
        { "MEASUREMENT", 'i', 1 },
        { "DIMADEC", 'i', 3 },
        { "DIMAZIN", 'i', 2 },
        { "CELWEIGHT", 'f', 50 },
        { "DIMLWD", 'i', 30 },
        { "DIMLWE", 'i', 50 },
        { "LWDISPLAY", 'i', 1 },
        { "PSTYLEMODE", 'i', 0 },
        { "EXTNAMES", 'i', 0 },
        { "INSUNITS", 'i', 6 },
        { "DIMSE1", 'i', 1 },
        { "DIMSE2", 'i', 1 },
        { "HALOGAP", 'i', 10 },
        { "INDEXCTL", 'i', 2 },
        { "XCLIPFRAME", 'i', 1 },
        { "XEDIT", 'i', 0 },
        { "HIDETEXT", 'i', 0 },
        { "TSTACKSIZE", 'i', 90 },
        { "TSTACKALIGN", 'i', 2 },
        { "ANGBASE", 'r', 0.5 },
        { "CHAMFERA", 'r', 1.5 },
        { "CELTSCALE", 'f', 2.0 },
        { "CHAMFERB", 'r', 2.5 },
        { "CHAMFERC", 'r', 3.5 },
        { "CHAMFERD", 'r', 0.25 },
        { "CMLSCALE", 'r', 3.0 },
        { "DIMALTF", 'r', 2.0 },
        { "DIMASZ", 'r', 0.3 },
        { "DIMCEN", 'r', 0.2 },
        { "DIMDLE", 'r', 0.1 },
        { "DIMDLI", 'r', 0.5 },
        { "DIMEXE", 'r', 0.3 },
        { "DIMEXO", 'r', 0.1 },
        { "DIMGAP", 'r', 0.2 },
        { "DIMLFAC", 'r', 2.0 },
        { "DIMRND", 'r', 0.5 },
        { "DIMSCALE", 'r', 4.0 },
        { "DIMTFAC", 'r', 0.8 },
        { "DIMTM", 'r', 0.01 },
        { "DIMTP", 'r', 0.02 },
        { "DIMTSZ", 'r', 0.1 },
        { "DIMTVP", 'r', 0.3 },
        { "DIMTXT", 'r', 0.35 },
        { "FACETRES", 'r', 2.0 },
        { "FILLETRAD", 'r', 1.25 },
        { "LTSCALE", 'f', 3.0 },
        { "PDSIZE", 'r', 0.75 },
        { "PLINEWID", 'r', 0.4 },
        { "SKETCHINC", 'r', 0.2 },
        { "TEXTSIZE", 'r', 0.5 },
        { "THICKNESS", 'r', 1.5 },
        { "TRACEWID", 'r', 0.1 },
        { "USERR1", 'r', 1.1 },
        { "USERR2", 'r', 2.2 },
        { "USERR3", 'r', 3.3 },
        { "USERR4", 'r', 4.4 },
        { "USERR5", 'r', 5.5 },
        { "P_ELEVATION", 'r', 2.5 },
        { "ELEVATION", 'r', 3.5 },
        { "DIMALTRND", 'r', 0.25 },
        { "PSVPSCALE", 'r', 2.0 },
        { "LIMMIN", '2', 1, 2 },
        { "LIMMAX", '2', 30, 40 },
        { "P_LIMMIN", '2', 3, 4 },
        { "P_LIMMAX", '2', 50, 60 },
        { "EXTMIN", '3', 1, 2, 3 },
        { "EXTMAX", '3', 10, 20, 30 },
        { "INSBASE", 'f', 7, 8, 9 },
        { "P_EXTMIN", '3', -1, -2, -3 },
        { "P_EXTMAX", '3', 11, 12, 13 },
        { "P_INSBASE", '3', 4, 5, 6 },
        { "P_UCSORG", '3', 1, 1, 1 },
        { "P_UCSXDIR", '3', 0, 1, 0 },
        { "P_UCSYDIR", '3', -1, 0, 0 },
        { "UCSORG", '3', 2, 2, 2 },
        { "UCSXDIR", '3', 0, 1, 0 },
        { "UCSYDIR", '3', -1, 0, 0 },
        { "ENDCAPS", 'i', 2 },
        { "JOINSTYLE", 'i', 3 },
        { "FINGERPRINTGUID", 's', 0, 0, 0, "{F1}" },
        { "VERSIONGUID", 's', 0, 0, 0, "{V2}" },
        { "PUCSORGBACK", '3', 1, 0, 0 },
        { "PUCSORGFRONT", '3', 2, 0, 0 },
        { "PUCSORGLEFT", '3', 3, 0, 0 },
        { "PUCSORGRIGHT", '3', 4, 0, 0 },
        { "PUCSORGTOP", '3', 5, 0, 0 },
        { "UCSORGBACK", '3', 0, 1, 0 },
        { "UCSORGBOTTOM", '3', 0, 2, 0 },
        { "UCSORGFRONT", '3', 0, 3, 0 },
        { "UCSORGLEFT", '3', 0, 4, 0 },
        { "UCSORGRIGHT", '3', 0, 5, 0 },
        { "UCSORGTOP", '3', 0, 6, 0 },
        { "CAMERADISPLAY", 'i', 1 },
        { "CAMERAHEIGHT", 'r', 4.5 },
        { "CSHADOW", 'i', 2 },
        { "DIMARCSYM", 'i', 2 },
        { "DIMFXLON", 'i', 1 },
        { "DIMJOGANG", 'r', 1.0 },
        { "DIMTFILL", 'i', 2 },
        { "DIMTFILLCLR", 'c', 4 },
        { "DWFFRAME", 'i', 1 },
        { "LIGHTGLYPHDISPLAY", 'i', 0 },
        { "LOFTANG1", 'r', 1.0 },
        { "LOFTANG2", 'r', 1.2 },
        { "LOFTMAG1", 'r', 2.0 },
        { "LOFTMAG2", 'r', 3.0 },
        { "LOFTNORMALS", 'i', 4 },
        { "LOFTPARAM", 'i', 3 },
        { "LONGITUDE", 'r', 10.0 },
        { "NORTHDIRECTION", 'r', 0.5 },
        { "SHADOWPLANELOCATION", 'r', -1.0 },
        { "SHOWHIST", 'i', 2 },
        { "SOLIDHIST", 'i', 1 },
        { "STEPSIZE", 'r', 7.0 },
        { "STEPSPERSEC", 'r', 5.0 },
        { "LATITUDE", 'r', 45.0 },
        { "PSOLHEIGHT", 'r', 5.0 },
        { "PSOLWIDTH", 'r', 0.5 },
        { "TIMEZONE", 'i', 1000 },
        { "3DDWFPREC", 'r', 4.5 },
        { "OBSCUREDCOLOR", 'i', 5 },
        { "OBSCUREDLTYPE", 'i', 3 },
        { "PROJECTNAME", 's', 0, 0, 0, "plan" },
        { "DGNFRAME", 'i', 1 },
    };
    return list;
}

// The kit's name of an engine variable: the paper-space ones have a plain P.
OdString kitName(const std::string& name)
{
    const std::string kit = name.rfind("P_", 0) == 0 ? "P" + name.substr(2) : name;
    return OdString(kit.c_str(), CP_ANSI_1252);
}

void setKit(OdDbDatabase& db, const Var& var)
{
    OdResBufPtr value;
    switch (var.kind) {
    case 'r':
        value = OdResBuf::newRb(40);
        value->setDouble(var.x);
        break;
    case '2':
    case '3':
        value = OdResBuf::newRb(10);
        value->setPoint3d(OdGePoint3d(var.x, var.y, var.z));
        break;
    case 's':
        value = OdResBuf::newRb(1);
        value->setString(OdString(var.text, CP_ANSI_1252));
        break;
    case 'f':
        if (var.name == std::string("INSBASE")) {
            value = OdResBuf::newRb(10);
            value->setPoint3d(OdGePoint3d(var.x, var.y, var.z));
        } else if (var.name == std::string("CELTSCALE") || var.name == std::string("LTSCALE")) {
            value = OdResBuf::newRb(40);
            value->setDouble(var.x);
        } else {
            value = OdResBuf::newRb(70);
            value->setInt64(static_cast<OdInt64>(var.x));
        }
        break;
    default:
        value = OdResBuf::newRb(70);
        value->setInt64(static_cast<OdInt64>(var.x));
        break;
    }
    db.setSysVar(kitName(var.name), value.get());
}

// The kit value of a variable as text, for comparing two kit databases.
std::string kitValue(OdDbDatabase& db, const char* name)
{
    OdResBufPtr value = db.getSysVar(kitName(name));
    if (value.isNull())
        return "<unknown>";
    switch (value->valueForm()) {
    case OdResBuf::kReal:
        return std::to_string(value->getDouble());
    case OdResBuf::kPoint: {
        const OdGePoint3d p = value->getPoint3d();
        return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    case OdResBuf::kText:
        return KvOdString(value->getString());
    default:
        return std::to_string(value->getInt64());
    }
}

std::string expectedKitValue(const Var& var)
{
    switch (var.kind) {
    case 'r':
        return std::to_string(var.x);
    case '2':
        return std::to_string(var.x) + "," + std::to_string(var.y) + "," + std::to_string(0.0);
    case '3':
        return std::to_string(var.x) + "," + std::to_string(var.y) + "," + std::to_string(var.z);
    case 's':
        return var.text;
    case 'f':
        if (var.name == std::string("INSBASE"))
            return std::to_string(var.x) + "," + std::to_string(var.y) + "," + std::to_string(var.z);
        if (var.name == std::string("CELTSCALE") || var.name == std::string("LTSCALE"))
            return std::to_string(var.x);
        return std::to_string(static_cast<long>(var.x));
    default:
        return std::to_string(static_cast<long>(var.x));
    }
}

class NotificationCounter : public TbDbDatabaseReactor {
public:
    void headerSysVarChanged(const char*, bool) override { ++changed; }
    int changed = 0;
};

// The kit started as the bridge starts it, a reading context over the fixture's databases and the
// engine's variable table.
class SysVarTest : public ConversionTest {
protected:
    void SetUp() override
    {
        odInitialize(&system);
        ConversionTest::SetUp();
        context = std::make_unique<KvOptDatabase>(odDatabase.get(), database.get(), nullptr, KvStringA());
        table = database->GetInteriorData()->SysVar();
    }
    void TearDown() override
    {
        context.reset();
        ConversionTest::TearDown();
        odUninitialize();
    }

    bool read() { return KvOptSysVar(context.get()).Od2Tb(); }

    // The engine table written into a new kit database; the pass's refused count.
    int writeInto(OdDbDatabase* target)
    {
        KvOptDatabase writing(target, database.get(), nullptr, KvStringA());
        writing.SetReading(false);
        KvOptSysVar pass(&writing);
        EXPECT_TRUE(pass.Tb2Od());
        return pass.RefusedCount();
    }

    long integer(const char* name) const
    {
        long value = -99999;
        EXPECT_TRUE(table->GetSysVar(name, value)) << name;
        return value;
    }

    // Stores an integer, adding the variable when the table does not know it yet.
    void put(const char* name, long value)
    {
        KvDabebaseSystemVariableAutoCreateSysVar create(table);
        ASSERT_TRUE(table->SetSysVar(name, value, false)) << name;
    }

    TbDbObjectId idOf(const char* name) const
    {
        TbDbObjectId id;
        EXPECT_TRUE(table->GetSysVar(name, id)) << name;
        return id;
    }

    // A new engine layer "Walls".
    TbDbObjectId makeEngineLayer()
    {
        TbDbLayerTable* layers = nullptr;
        EXPECT_EQ(database->getLayerTable(layers, TbDb::kForWrite), Kcad::eOk);
        auto* layer = new TbDbLayerTableRecord();
        layer->setName("Walls");
        TbDbObjectId id;
        EXPECT_EQ(layers->add(id, layer), Kcad::eOk);
        layer->close();
        layers->close();
        return id;
    }

    OdStaticRxObject<RxSystemServicesImpl> system;
    std::unique_ptr<KvOptDatabase> context;
    KvDabebaseSystemVariable* table = nullptr;
};

} // namespace

// Each variable of the list reaches the engine table under its name with its kind, and a new kit
// database written from that table holds the same values, without a change announced on the way
// in.
TEST_F(SysVarTest, EveryVariableCrossesBothWaysWithItsKind)
{
    KvOdStringCodePageScope codePage(CP_ANSI_1252);
    for (const Var& var : variables())
        ASSERT_NO_THROW(setKit(*odDatabase, var)) << var.name;
    NotificationCounter counter;
    database->addReactor(&counter);
    ASSERT_TRUE(read());
    EXPECT_EQ(counter.changed, 0);
    database->removeReactor(&counter);

    for (const Var& var : variables()) {
        SCOPED_TRACE(var.name);
        switch (var.kind) {
        case 'i':
        case 'c':
            EXPECT_EQ(integer(var.name), static_cast<long>(var.x));
            break;
        case 'r': {
            double value = -1.0;
            EXPECT_TRUE(table->GetSysVar(var.name, value));
            EXPECT_DOUBLE_EQ(value, var.x);
            break;
        }
        case '2':
        case '3': {
            TbGePoint3d value;
            EXPECT_TRUE(table->GetSysVar(var.name, value));
            EXPECT_TRUE(value.isEqualTo(TbGePoint3d(var.x, var.y, var.z))) << value.x << ',' << value.y << ',' << value.z;
            break;
        }
        case 's': {
            KvStringA value;
            EXPECT_TRUE(table->GetSysVar(var.name, value));
            EXPECT_STREQ(value.c_str(), var.text);
            break;
        }
        default:
            break;
        }
    }
    // The fields of the table.
    EXPECT_EQ(table->cecolor.colorIndex(), 3);
    EXPECT_EQ(table->celweight, 50);
    EXPECT_DOUBLE_EQ(table->celtscale, 2.0);
    EXPECT_DOUBLE_EQ(table->ltscale, 3.0);
    EXPECT_TRUE(table->insbase.isEqualTo(TbGePoint3d(7, 8, 9)));

    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    EXPECT_EQ(writeInto(written.get()), 0);
    for (const Var& var : variables())
        EXPECT_EQ(kitValue(*written, var.name), expectedKitValue(var)) << var.name;
    // The paper-space limit check takes the model-space one.
    EXPECT_TRUE(written->getPLIMCHECK());
}

// The ids arrive through the context's maps: a block, multiline style, text style or linetype that
// was not converted gives the null id, a null kit id leaves the engine one, and the current layer,
// linetype and text style change only for a converted record.
TEST_F(SysVarTest, IdsGoThroughTheMapsOfTheirTables)
{
    OdDbBlockTablePtr blocks = odDatabase->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr arrow = OdDbBlockTableRecord::createObject();
    arrow->setName("_Dot");
    const OdDbObjectId arrowId = blocks->add(arrow);
    OdDbLayerTablePtr layers = odDatabase->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName("Walls");
    const OdDbObjectId wallsId = layers->add(walls);
    odDatabase->setDimblk(arrowId);
    odDatabase->setDimblk1(arrowId);
    odDatabase->setCLAYER(wallsId);

    // Engine ids to tell an untouched variable from one set to null.
    const TbDbObjectId marker = database->currentSpaceId();
    const TbDbObjectId engineLayer = makeEngineLayer();
    ASSERT_FALSE(marker.isNull());
    table->SetSysVar("DIMBLK", marker);
    table->SetSysVar("DIMBLK2", marker);
    table->SetSysVar("DIMTXSTY", marker);
    const TbDbObjectId layerBefore = table->clayer;

    ASSERT_TRUE(read());
    EXPECT_TRUE(idOf("DIMBLK").isNull()) << "a block not converted";
    EXPECT_EQ(idOf("DIMBLK2"), marker) << "a null kit id";
    EXPECT_TRUE(idOf("DIMTXSTY").isNull()) << "a text style not converted";
    EXPECT_EQ(table->clayer, layerBefore) << "a layer not converted";

    context->m_blockRecordsOd2Tb.emplace(arrowId, marker);
    context->m_layersOd2Tb.emplace(wallsId, engineLayer);
    ASSERT_TRUE(read());
    EXPECT_EQ(idOf("DIMBLK"), marker);
    EXPECT_EQ(idOf("DIMBLK1"), marker);
    EXPECT_EQ(table->clayer, engineLayer);

    // Writing: only what the writing maps hold; DIMSTYLE never.
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    const OdDbObjectId standardStyle = written->getDIMSTYLE();
    table->SetSysVar("DIMSTYLE", marker);
    KvOptDatabase writing(written.get(), database.get(), nullptr, KvStringA());
    writing.SetReading(false);
    OdDbBlockTablePtr writtenBlocks = written->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr writtenArrow = OdDbBlockTableRecord::createObject();
    writtenArrow->setName("_Dot");
    const OdDbObjectId writtenArrowId = writtenBlocks->add(writtenArrow);
    writing.m_dimStylesTb2Od.emplace(marker, writtenArrowId);
    writing.m_blockRecordsTb2Od.emplace(marker, writtenArrowId);
    EXPECT_TRUE(KvOptSysVar(&writing).Tb2Od());
    EXPECT_EQ(written->dimblk(), writtenArrowId);
    EXPECT_EQ(written->getDIMSTYLE(), standardStyle);

    OdDbDatabasePtr unmapped = services().createDatabase(true, OdDb::kEnglish);
    writeInto(unmapped.get());
    EXPECT_TRUE(unmapped->dimblk().isNull()) << "a block that was not written";
}

// The wipeout frame comes from the header up to version 2010 and without the drawing's
// "ACAD_WIPEOUT_VARS", else from that object; writing puts it into that object, made when missing,
// with values other than 0 and 1 as off.
TEST_F(SysVarTest, WipeoutFrameFollowsTheDrawingsObject)
{
    OdDbDictionaryPtr named = odDatabase->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    named->remove(OdString("ACAD_WIPEOUT_VARS", CP_ANSI_1252));
    odDatabase->setWIPEOUTFRAME(0);
    ASSERT_TRUE(read());
    EXPECT_EQ(integer("WIPEOUTFRAME"), 0) << "header of a newer drawing without the object";

    OdDbWipeoutVariablesPtr variables = OdDbWipeoutVariables::createObject();
    variables->setShowFrame(true);
    named->setAt(OdString("ACAD_WIPEOUT_VARS", CP_ANSI_1252), variables.get());
    ASSERT_TRUE(read());
    EXPECT_EQ(integer("WIPEOUTFRAME"), 1) << "the object of a newer drawing";

    odDatabase->setOriginalFileVersion(OdDb::kDHL_1024);
    ASSERT_TRUE(read());
    EXPECT_EQ(integer("WIPEOUTFRAME"), 0) << "header of a 2010 drawing";

    table->SetSysVar("WIPEOUTFRAME", 2L, false);
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    OdDbDictionaryPtr writtenNamed = written->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    writtenNamed->remove(OdString("ACAD_WIPEOUT_VARS", CP_ANSI_1252));
    writeInto(written.get());
    OdDbObjectPtr entry = writtenNamed->getAt(OdString("ACAD_WIPEOUT_VARS", CP_ANSI_1252), OdDb::kForRead);
    ASSERT_FALSE(entry.isNull());
    ASSERT_TRUE(entry->isKindOf(OdDbWipeoutVariables::desc()));
    EXPECT_FALSE(static_cast<OdDbWipeoutVariables*>(entry.get())->showFrame());
}

// DIMFXL is an integer of the engine table, so a real length loses its fraction; 3DDWFPREC, which
// the table does not fix, stays a real. Both are written back as reals.
TEST_F(SysVarTest, RealLengthsKeepTheKindTheTableGivesThem)
{
    odDatabase->setDimfxl(1.75);
    odDatabase->set3DDWFPREC(2.5);
    ASSERT_TRUE(read());
    EXPECT_EQ(integer("DIMFXL"), 1);
    double precision = 0.0;
    EXPECT_TRUE(table->GetSysVar("3DDWFPREC", precision));
    EXPECT_DOUBLE_EQ(precision, 2.5);

    table->SetSysVar("DIMFXL", 2L, false);
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    writeInto(written.get());
    EXPECT_DOUBLE_EQ(written->dimfxl(), 2.0);
    EXPECT_DOUBLE_EQ(written->get3DDWFPREC(), 2.5);
}

// The unit precision and the current lineweight are limited to what the kit takes; a true colour
// that is a palette colour is written as its index, any other by its channels.
TEST_F(SysVarTest, WritingLimitsPrecisionLineweightAndColour)
{
    struct Case {
        long luprec;
        int celweight;
        OdInt16 expectedLuprec;
        int expectedCelweight;
    };
    for (const Case& c : { Case { 8, 300, 1, 211 }, Case { -1, -5, 1, -3 }, Case { 7, 25, 7, 25 } }) {
        put("LUPREC", c.luprec);
        table->celweight = c.celweight;
        OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
        EXPECT_EQ(writeInto(written.get()), 0);
        EXPECT_EQ(written->getLUPREC(), c.expectedLuprec) << c.luprec;
        EXPECT_EQ(int(written->getCELWEIGHT()), c.expectedCelweight) << c.celweight;
    }

    // An engine palette colour is a true colour holding the palette's channels.
    TbCmColor red;
    red.setColorIndex(1);
    table->cecolor = red;
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    writeInto(written.get());
    EXPECT_EQ(written->getCECOLOR().colorMethod(), OdCmEntityColor::kByACI);
    EXPECT_EQ(written->getCECOLOR().colorIndex(), 1);

    TbCmColor other;
    other.value = 0x03000000u | (12u << 16) | (34u << 8) | 56u;
    table->cecolor = other;
    written = services().createDatabase(true, OdDb::kEnglish);
    writeInto(written.get());
    EXPECT_EQ(written->getCECOLOR().colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(written->getCECOLOR().red(), 12);
    EXPECT_EQ(written->getCECOLOR().blue(), 56);
}

// Values the kit refuses keep the kit defaults, everything after them is still written, one line
// tells how many were refused, and the pass answers true.
TEST_F(SysVarTest, RefusedValuesLeaveTheirDefaultsAndTheCopyGoesOn)
{
    put("LUNITS", 9);
    table->celweight = 7;
    put("USERI5", 42);
    KvStringA project = "after";
    {
        KvDabebaseSystemVariableAutoCreateSysVar create(table);
        table->SetSysVar("PROJECTNAME", project.c_str());
    }
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    kvtest::LogCapture capture;
    int refused = 0;
    {
        KvConversionReport report("write", "");
        refused = writeInto(written.get());
    }
    const std::string log = capture.finish();
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(written->getLUNITS(), 2);
    EXPECT_EQ(written->getCELWEIGHT(), OdDb::kLnWtByLayer);
    EXPECT_EQ(written->getUSERI5(), 42);
    EXPECT_EQ(KvOdString(written->getPROJECTNAME()), "after");
    EXPECT_EQ(kvtest::lineWith(log, "conversion write"), "conversion write: 2 failures (system variable 2)") << log;
}

// The writing driver takes the drawing's code page from the engine table.
TEST_F(SysVarTest, WritingDriverTakesTheCodePageFromTheTable)
{
    table->SetSysVar("DWGCODEPAGE", static_cast<long>(CP_ANSI_1251), false);
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    KvOptDatabase writing(written.get(), database.get(), nullptr, KvStringA());
    ASSERT_TRUE(writing.Tb2Od());
    EXPECT_EQ(written->getDWGCODEPAGE(), CP_ANSI_1251);
}

// A value the kit refuses keeps the kit's default: the variable is named in a line of its own and
// counted at the end of the conversion, and the writing goes on with the next one.
TEST_F(SysVarTest, ARefusedVariableIsToldAndCounted)
{
    table->ltscale = -1.0;
    table->celtscale = 0.0;
    {
        KvDabebaseSystemVariableAutoCreateSysVar create(table);
        ASSERT_TRUE(table->SetSysVar("USERR1", 4.0));
    }
    OdDbDatabasePtr written = services().createDatabase(true, OdDb::kEnglish);
    kvtest::LogCapture capture;
    {
        KvConversionReport report("write", "/o/b.dwg");
        EXPECT_EQ(writeInto(written.get()), 2);
    }
    const std::string log = capture.finish();
    EXPECT_DOUBLE_EQ(written->getLTSCALE(), 1.0);
    EXPECT_DOUBLE_EQ(written->getCELTSCALE(), 1.0);
    EXPECT_DOUBLE_EQ(written->getUSERR1(), 4.0) << "the rows after a refused one are written";
    EXPECT_NE(kvtest::lineWith(log, "LTSCALE refused, left at the kit's default: "), "") << log;
    EXPECT_NE(kvtest::lineWith(log, "CELTSCALE refused, left at the kit's default: "), "") << log;
    EXPECT_EQ(kvtest::lineWith(log, "conversion write"), "conversion write /o/b.dwg: 2 failures (system variable 2)")
        << log;
}
