// The reader on small drawings written for the behaviour they show.
#include "DxfReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDb2LineAngularDimension.h"
#include "kit/db/OdDb2dPolyline.h"
#include "kit/db/OdDb2dVertex.h"
#include "kit/db/OdDb3PointAngularDimension.h"
#include "kit/db/OdDbAlignedDimension.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbEntGet.h"
#include "kit/db/OdDbFace.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLeader.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOrdinateDimension.h"
#include "kit/db/OdDbPolyline.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyObject.h"
#include "kit/db/OdDbRadialDimension.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbSolid.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/db/OdDbXrecord.h"
#include "kit/dxf/OdDxfReader.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/ExSystemServices.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdResBuf.h"
#include "kit/runtime/OdRxClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<int, std::string>> Groups;

// ASCII DXF text of the groups.
std::string Dxf(const Groups& groups)
{
    std::string out;
    for (const auto& [code, value] : groups) {
        out += std::to_string(code) + "\n" + value + "\n";
    }
    return out;
}

// A section of records.
Groups Section(const char* name, const Groups& body)
{
    Groups out = { { 0, "SECTION" }, { 2, name } };
    out.insert(out.end(), body.begin(), body.end());
    out.push_back({ 0, "ENDSEC" });
    return out;
}

Groups Join(std::initializer_list<Groups> parts)
{
    Groups out;
    for (const Groups& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    out.push_back({ 0, "EOF" });
    return out;
}

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

std::vector<OdDbEntityPtr> EntitiesOf(OdDbObjectId blockId)
{
    std::vector<OdDbEntityPtr> out;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        out.push_back(it->entity());
    }
    return out;
}

// A drawing of tests/data/dxf/ made the way a faulty writer makes it.
OdDbDatabasePtr ReadFixture(const char* name, dxftest::LogServices& log)
{
    const std::string bytes = dxftest::readFile(std::string(KV_TEST_DATA_DIR) + "/dxf/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return dxftest::readDxf(bytes, &log);
}

int LinesContaining(const std::vector<std::string>& lines, const std::string& part)
{
    int n = 0;
    for (const std::string& line : lines) {
        n += line.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace

// Release 12: no handles on tables and blocks, no block records, layers named only by entities,
// old-style polylines and attributes closed by SEQEND, a block used before its definition.
TEST(OdDxfReader, ReadsARelease12DrawingIntoACompleteDatabase)
{
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1009" }, { 9, "$HANDSEED" }, { 5, "30" } }),
        Section("TABLES",
            { { 0, "TABLE" }, { 2, "LAYER" }, { 70, "1" }, { 0, "LAYER" }, { 2, "WALLS" }, { 70, "0" }, { 62, "-1" },
                { 6, "CONTINUOUS" }, { 0, "ENDTAB" } }),
        Section("BLOCKS",
            { { 0, "BLOCK" }, { 8, "0" }, { 2, "$MODEL_SPACE" }, { 70, "0" }, { 10, "0" }, { 20, "0" }, { 30, "0" },
                { 0, "ENDBLK" }, { 5, "21" }, { 8, "0" }, { 0, "BLOCK" }, { 8, "0" }, { 2, "DOOR" }, { 70, "2" },
                { 10, "1" }, { 20, "2" }, { 30, "0" }, { 0, "ATTDEF" }, { 8, "0" }, { 10, "0" }, { 20, "0" },
                { 30, "0" }, { 40, "1" }, { 1, "" }, { 3, "Number?" }, { 2, "NO" }, { 70, "0" }, { 0, "INSERT" },
                { 8, "0" }, { 2, "WINDOW" }, { 10, "0" }, { 20, "0" }, { 30, "0" }, { 0, "ENDBLK" }, { 8, "0" },
                { 0, "BLOCK" }, { 8, "0" }, { 2, "WINDOW" }, { 70, "0" }, { 10, "0" }, { 20, "0" }, { 30, "0" },
                { 0, "LINE" }, { 8, "0" }, { 10, "0" }, { 20, "0" }, { 30, "0" }, { 11, "1" }, { 21, "0" }, { 31, "0" },
                { 0, "ENDBLK" }, { 8, "0" } }),
        Section("ENTITIES",
            { { 0, "LINE" }, { 8, "NEWLAYER" }, { 5, "20" }, { 10, "1" }, { 20, "2" }, { 30, "3" }, { 11, "4" },
                { 21, "5" }, { 31, "6" }, { 0, "POLYLINE" }, { 8, "WALLS" }, { 66, "1" }, { 10, "0" }, { 20, "0" },
                { 30, "0" }, { 70, "1" }, { 0, "VERTEX" }, { 8, "WALLS" }, { 10, "0" }, { 20, "0" }, { 30, "0" },
                { 42, "1" }, { 0, "VERTEX" }, { 8, "WALLS" }, { 10, "4" }, { 20, "0" }, { 30, "0" }, { 0, "VERTEX" },
                { 8, "WALLS" }, { 10, "4" }, { 20, "3" }, { 30, "0" }, { 0, "SEQEND" }, { 8, "WALLS" }, { 0, "INSERT" },
                { 8, "0" }, { 5, "28" }, { 66, "1" }, { 2, "DOOR" }, { 10, "5" }, { 20, "5" }, { 30, "0" },
                { 0, "ATTRIB" }, { 8, "0" }, { 10, "5" }, { 20, "5" }, { 30, "0" }, { 40, "1" }, { 1, "12" },
                { 2, "NO" }, { 70, "0" }, { 0, "SEQEND" }, { 8, "0" }, { 0, "CIRCLE" }, { 8, "0" }, { 67, "1" },
                { 10, "0" }, { 20, "0" }, { 30, "0" }, { 40, "2" } }),
    }));
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    EXPECT_EQ(db->originalFileVersion(), OdDb::vAC09);

    // The spaces, the standard records and the layouts a drawing holds are there.
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
    EXPECT_FALSE(blocks->has(L"$MODEL_SPACE"));
    const std::vector<OdDbEntityPtr> model = EntitiesOf(db->getModelSpaceId());
    const std::vector<OdDbEntityPtr> paper = EntitiesOf(db->getPaperSpaceId());
    ASSERT_EQ(model.size(), 3u);
    ASSERT_EQ(paper.size(), 1u);
    EXPECT_TRUE(db->getLinetypeByLayerId().isValid());
    EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
    OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    OdDbLayoutPtr modelLayout = OdDbLayout::cast(modelSpace->getLayoutId().openObject().get());
    ASSERT_FALSE(modelLayout.isNull());
    EXPECT_EQ(modelLayout->getLayoutName(), OdString(L"Model"));
    EXPECT_FALSE(db->findLayoutNamed(L"Layout1").isNull());

    // The file's handles stay; objects without one get handles above them.
    OdDbLinePtr line = OdDbLine::cast(model[0]);
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->getDbHandle().value(), 0x20u);
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
    EXPECT_GT(db->getLayerZeroId().getHandle().value(), 0x30u);
    EXPECT_GT(model[1]->getDbHandle().value(), 0x30u);
    // A layer named only by an entity joins the layer table; a negative colour turns a layer off.
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject().get());
    EXPECT_EQ(line->layerId(), layers->getAt(L"NEWLAYER"));
    OdDbLayerTableRecordPtr walls = layers->getAt(L"walls", OdDb::kForRead);
    EXPECT_TRUE(walls->isOff());
    EXPECT_EQ(walls->linetypeObjectId(), db->getLinetypeContinuousId());

    OdDb2dPolylinePtr pline = OdDb2dPolyline::cast(model[1]);
    ASSERT_FALSE(pline.isNull());
    EXPECT_TRUE(pline->isClosed());
    EXPECT_EQ(pline->numVerts(), 3u);
    EXPECT_TRUE(pline->hasSequenceEnd());
    OdDbObjectIteratorPtr vertices = pline->vertexIterator();
    EXPECT_EQ(OdDb2dVertex::cast(vertices->entity())->bulge(), 1.0);

    OdDbBlockReferencePtr door = OdDbBlockReference::cast(model[2]);
    ASSERT_FALSE(door.isNull());
    EXPECT_EQ(door->getDbHandle().value(), 0x28u);
    EXPECT_EQ(door->blockTableRecord(), blocks->getAt(L"DOOR"));
    ASSERT_EQ(door->numAttributes(), 1u);
    OdDbAttributePtr number = OdDbAttribute::cast(door->attributeIterator()->entity());
    EXPECT_EQ(number->tag(), OdString(L"NO"));
    EXPECT_EQ(number->textString(), OdString(L"12"));
    // The window inside the door names a block defined after it.
    OdDbBlockTableRecordPtr doorBlock = OdDbBlockTableRecord::cast(door->blockTableRecord().openObject().get());
    EXPECT_EQ(doorBlock->origin(), OdGePoint3d(1, 2, 0));
    EXPECT_TRUE(doorBlock->hasAttributeDefinitions());
    const std::vector<OdDbEntityPtr> inDoor = EntitiesOf(doorBlock->objectId());
    ASSERT_EQ(inDoor.size(), 2u);
    EXPECT_EQ(OdDbBlockReference::cast(inDoor[1])->blockTableRecord(), blocks->getAt(L"WINDOW"));
}

// References by handle resolve wherever their object comes; a missing one becomes the null id with
// one log line. Dictionaries get their entries once every object is read.
TEST(OdDxfReader, ResolvesReferencesAfterTheWholeFile)
{
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("ENTITIES",
            { { 0, "LINE" }, { 5, "30" }, { 102, "{ACAD_XDICTIONARY" }, { 360, "50" }, { 102, "}" },
                { 102, "{ACAD_REACTORS" }, { 330, "60" }, { 330, "61" }, { 102, "}" }, { 100, "AcDbEntity" },
                { 8, "0" }, { 92, "5" }, { 310, "0102" }, { 310, "030405" }, { 100, "AcDbLine" }, { 10, "0" },
                { 20, "0" }, { 30, "0" }, { 11, "1" }, { 21, "1" }, { 31, "0" }, { 1001, "ACAD" }, { 1005, "30" },
                { 1005, "62" } }),
        Section("OBJECTS",
            { { 0, "DICTIONARY" }, { 5, "C" }, { 330, "0" }, { 100, "AcDbDictionary" }, { 3, "MINE" }, { 350, "60" },
                { 3, "GHOST" }, { 350, "99" }, { 0, "DICTIONARY" }, { 5, "50" }, { 330, "30" },
                { 100, "AcDbDictionary" }, { 3, "DATA" }, { 360, "51" }, { 0, "XRECORD" }, { 5, "51" }, { 330, "50" },
                { 100, "AcDbXrecord" }, { 280, "1" }, { 1, "text" }, { 40, "2.5" }, { 330, "30" }, { 330, "77" },
                { 0, "DICTIONARY" }, { 5, "60" }, { 330, "C" }, { 100, "AcDbDictionary" } }),
    }));
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);

    OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_FALSE(nod.isNull());
    EXPECT_EQ(nod->getDbHandle().value(), 0xCu);
    EXPECT_EQ(nod->getAt(L"MINE").getHandle().value(), 0x60u);
    EXPECT_FALSE(nod->has(L"GHOST"));

    OdDbLinePtr line = OdDbLine::cast(db->getOdDbObjectId(OdDbHandle(0x30)).openObject().get());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->extensionDictionary().getHandle().value(), 0x50u);
    // Graphics stored with the entity are kept whole across their chunks.
    EXPECT_EQ(line->proxyGraphics(), (OdBinaryData { 1, 2, 3, 4, 5 }));
    const OdDbObjectIdArray reactors = line->getPersistentReactors();
    ASSERT_EQ(reactors.size(), 1u);
    EXPECT_EQ(reactors[0].getHandle().value(), 0x60u);
    OdResBufPtr xdata = line->xData(L"ACAD");
    ASSERT_FALSE(xdata.isNull());
    EXPECT_EQ(xdata->next()->getHandle().value(), 0x30u);
    EXPECT_TRUE(xdata->next()->next()->getHandle().isNull());

    OdDbDictionaryPtr xdict = OdDbDictionary::cast(line->extensionDictionary().openObject().get());
    OdDbXrecordPtr record = OdDbXrecord::cast(xdict->getAt(L"DATA").openObject().get());
    ASSERT_FALSE(record.isNull());
    EXPECT_EQ(record->mergeStyle(), OdDb::kDrcIgnore);
    OdResBufPtr items = record->rbChain();
    ASSERT_FALSE(items.isNull());
    EXPECT_EQ(Narrow(items->getString()), "text");
    EXPECT_EQ(items->next()->getDouble(), 2.5);
    EXPECT_EQ(items->next()->next()->getHandle().value(), 0x30u);
    EXPECT_TRUE(items->next()->next()->next()->getHandle().isNull());

    // One line for each reference to a handle no object has: the reactor 61, the entry GHOST, the
    // extended data's 62 and the record's 77.
    for (const char* missing : { "handle 61", "99", "handle 62", "handle 77" }) {
        EXPECT_EQ(LinesContaining(log.lines, missing), 1) << missing;
    }
    EXPECT_EQ(log.lines.size(), 4u);
}

// Some writers leave an entity's AcDbEntity part empty and give its layer, colour, lineweight,
// linetype and true colour after the entity's own subclass marker: they are read there, except a
// code the class's own data uses (a multiline text's 48, its column width). A file that gives the
// layer in the AcDbEntity part keeps its class data as it stands.
TEST(OdDxfReader, ReadsCommonGroupsWhereverTheEntityGivesThem)
{
    const Groups misplaced = { { 0, "LINE" }, { 5, "40" }, { 100, "AcDbEntity" }, { 100, "AcDbLine" }, { 8, "WALLS" },
        { 62, "3" }, { 370, "25" }, { 48, "2" }, { 6, "CONTINUOUS" }, { 420, "16711680" }, { 10, "0" }, { 20, "0" },
        { 30, "0" }, { 11, "1" }, { 21, "1" }, { 31, "0" } };
    const Groups mtext = { { 0, "MTEXT" }, { 5, "41" }, { 100, "AcDbEntity" }, { 100, "AcDbMText" }, { 8, "WALLS" },
        { 62, "5" }, { 48, "2" }, { 10, "0" }, { 20, "0" }, { 30, "0" }, { 40, "1" }, { 1, "x" } };
    const Groups standard = { { 0, "LINE" }, { 5, "42" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbLine" },
        { 62, "3" }, { 10, "0" }, { 20, "0" }, { 30, "0" }, { 11, "1" }, { 21, "1" }, { 31, "0" } };
    Groups entities = misplaced;
    entities.insert(entities.end(), mtext.begin(), mtext.end());
    entities.insert(entities.end(), standard.begin(), standard.end());
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("TABLES",
            { { 0, "TABLE" }, { 2, "LAYER" }, { 0, "LAYER" }, { 2, "WALLS" }, { 70, "0" }, { 62, "1" },
                { 0, "ENDTAB" } }),
        Section("ENTITIES", entities),
    }));
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);
    const auto open = [&db](OdUInt64 handle) {
        return OdDbEntity::cast(db->getOdDbObjectId(OdDbHandle(handle)).openObject().get());
    };

    OdDbEntityPtr line = open(0x40);
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(Narrow(line->layer()), "WALLS");
    EXPECT_EQ(line->lineWeight(), OdDb::kLnWt025);
    EXPECT_EQ(line->linetypeScale(), 2.0);
    EXPECT_EQ(line->linetypeId(), db->getLinetypeContinuousId());
    // The true colour after the index colour wins, wherever both stand.
    EXPECT_TRUE(line->color().isByColor());
    EXPECT_EQ(line->color().red(), 255);

    OdDbMTextPtr text = OdDbMText::cast(open(0x41));
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(Narrow(text->layer()), "WALLS");
    EXPECT_EQ(text->color().colorIndex(), 5);
    EXPECT_EQ(text->linetypeScale(), 1.0);

    OdDbEntityPtr kept = open(0x42);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(Narrow(kept->layer()), "0");
    EXPECT_TRUE(kept->color().isByLayer());
    EXPECT_TRUE(log.lines.empty());
}

// Drawing files may leave out what the database needs for its objects to make sense: an image
// definition no dictionary holds (its image would lose it) is entered in the image dictionary, a
// layout whose block record is missing is linked with the paper space block that names it, and a
// dimension without a block is named in the log (no generator runs here); each with one line.
TEST(OdDxfReader, MendsWhatTheFileLeavesInconsistent)
{
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("TABLES",
            { { 0, "TABLE" }, { 2, "BLOCK_RECORD" }, { 0, "BLOCK_RECORD" }, { 5, "1F" }, { 100, "AcDbSymbolTableRecord" },
                { 100, "AcDbBlockTableRecord" }, { 2, "*Model_Space" }, { 0, "BLOCK_RECORD" }, { 5, "1B" },
                { 100, "AcDbSymbolTableRecord" }, { 100, "AcDbBlockTableRecord" }, { 2, "*Paper_Space" },
                { 340, "1E" }, { 0, "ENDTAB" } }),
        Section("ENTITIES",
            { { 0, "IMAGE" }, { 5, "31D" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbRasterImage" },
                { 10, "0" }, { 20, "0" }, { 30, "0" }, { 11, "1" }, { 21, "0" }, { 31, "0" }, { 12, "0" }, { 22, "1" },
                { 32, "0" }, { 13, "10" }, { 23, "10" }, { 340, "31E" }, { 70, "15" }, { 0, "DIMENSION" }, { 5, "40" },
                { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbDimension" }, { 10, "0" }, { 20, "0" }, { 30, "0" },
                { 70, "1" }, { 100, "AcDbAlignedDimension" }, { 13, "0" }, { 23, "0" }, { 33, "0" }, { 14, "5" },
                { 24, "0" }, { 34, "0" } }),
        Section("OBJECTS",
            { { 0, "DICTIONARY" }, { 5, "C" }, { 330, "0" }, { 100, "AcDbDictionary" }, { 3, "ACAD_LAYOUT" },
                { 350, "1A" }, { 0, "DICTIONARY" }, { 5, "1A" }, { 330, "C" }, { 100, "AcDbDictionary" }, { 3, "Model" },
                { 350, "1D" }, { 3, "Sheet" }, { 350, "1E" }, { 0, "LAYOUT" }, { 5, "1D" }, { 330, "1A" },
                { 100, "AcDbPlotSettings" }, { 100, "AcDbLayout" }, { 1, "Model" }, { 70, "1" }, { 71, "0" },
                { 330, "1F" }, { 0, "LAYOUT" }, { 5, "1E" }, { 330, "1A" }, { 100, "AcDbPlotSettings" },
                { 100, "AcDbLayout" }, { 1, "Sheet" }, { 70, "1" }, { 71, "1" }, { 330, "99" }, { 0, "IMAGEDEF" },
                { 5, "31E" }, { 100, "AcDbRasterImageDef" }, { 1, "C:/photos/site plan.jpg" }, { 10, "100" },
                { 20, "100" } }),
    }));
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);

    OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
    OdDbDictionaryPtr images = OdDbDictionary::cast(nod->getAt(L"ACAD_IMAGE_DICT", OdDb::kForRead).get());
    ASSERT_FALSE(images.isNull());
    EXPECT_EQ(images->getAt(L"site plan").getHandle().value(), 0x31Eu);
    EXPECT_EQ(LinesContaining(log.lines, "image definition 31E"), 1);

    OdDbLayoutPtr sheet = OdDbLayout::cast(db->getOdDbObjectId(OdDbHandle(0x1E)).openObject().get());
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->getBlockTableRecordId().getHandle().value(), 0x1Bu);
    EXPECT_EQ(LinesContaining(log.lines, "layout \"Sheet\" (1E)"), 1);

    EXPECT_EQ(LinesContaining(log.lines, "40 has no block, and none could be generated; it draws nothing"), 1);
}

// The mending pass answers by class whether an entity may need it: dimensions of several classes
// among lines, each class met again after others, are each named once.
TEST(OdDxfReader, MendsEveryDimensionAmongOtherEntities)
{
    const auto line = [](const char* handle) {
        return Groups { { 0, "LINE" }, { 5, handle }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbLine" },
            { 10, "0" }, { 20, "0" }, { 30, "0" }, { 11, "1" }, { 21, "1" }, { 31, "0" } };
    };
    const auto dimension = [](const char* handle, bool rotated) {
        Groups groups = { { 0, "DIMENSION" }, { 5, handle }, { 100, "AcDbEntity" }, { 8, "0" },
            { 100, "AcDbDimension" }, { 10, "0" }, { 20, "0" }, { 30, "0" }, { 70, rotated ? "0" : "1" },
            { 100, "AcDbAlignedDimension" }, { 13, "0" }, { 23, "0" }, { 33, "0" }, { 14, "5" }, { 24, "0" },
            { 34, "0" } };
        if (rotated)
            groups.push_back({ 100, "AcDbRotatedDimension" });
        return groups;
    };
    Groups entities;
    for (const Groups& part :
        { line("41"), dimension("42", false), line("43"), dimension("44", true), line("45"), dimension("46", false) }) {
        entities.insert(entities.end(), part.begin(), part.end());
    }
    const std::string dxf
        = Dxf(Join({ Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }), Section("ENTITIES", entities) }));
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);
    ASSERT_FALSE(db.isNull());
    for (const char* handle : { "42", "44", "46" }) {
        EXPECT_EQ(LinesContaining(log.lines, std::string(" ") + handle + " has no block, and none could be generated"), 1)
            << handle;
    }
    for (const char* handle : { "41", "43", "45" }) {
        EXPECT_EQ(LinesContaining(log.lines, std::string(" ") + handle + " has no block"), 0) << handle;
    }
}

TEST(OdDxfReader, MalformedFilesFailWithTheLineOrOffset)
{
    const std::string cut = std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + std::string("\0\0SECTION\0\x02\0HEA", 15);
    const struct {
        std::string data;
        const char* error;
    } cases[] = {
        { "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1.5",
            "line 10: the data ends inside this line: the file is cut short" },
        { "  0\nSECTION\n  2\nENTITIES\nxx\nLINE\n", "line 5: invalid group code \"xx\"" },
        { "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n", "line 7: group code 8 has no value (end of data)" },
        { "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n", "line 8: invalid real value \"abc\" of group code 10" },
        { "  8\n0\n  0\nEOF\n", "line 1: group code 8 where a record (group code 0) should start" },
        { "  0\nLINE\n  0\nEOF\n", "line 1: record \"LINE\" outside a section" },
        { "  0\nSECTION\n  0\nENDSEC\n", "line 1: section without a name" },
        { "AC1015\0\0\0\0\0\0", "the data is a DWG drawing, not a DXF file" },
        { "\x01\x02\x03", "the data is not a DXF file" },
        { cut, "byte offset 32: string of group code 2 runs past the end of the data: the file is cut short" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        try {
            dxftest::readDxf(c.data);
            ADD_FAILURE() << "read";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eInvalidDrawing);
            EXPECT_EQ(Narrow(e.description()), c.error);
        }
    }
}

// A count beyond the groups that follow it makes the record, and the file, malformed.
TEST(OdDxfReader, CountsBeyondTheDataFail)
{
    const Groups common = { { 100, "AcDbEntity" }, { 8, "0" } };
    const struct {
        Groups record;
        std::size_t countAt; // the index of the group the error names
        const char* error;
    } cases[] = {
        { { { 0, "LWPOLYLINE" }, { 100, "AcDbPolyline" }, { 90, "5" }, { 10, "0" }, { 20, "0" }, { 10, "1" },
              { 20, "1" } },
            2, "LWPOLYLINE: group 90 counts 5 vertices; the data holds 2" },
        { { { 0, "SPLINE" }, { 100, "AcDbSpline" }, { 71, "1" }, { 72, "4" }, { 73, "2" }, { 40, "0" }, { 40, "1" },
              { 10, "0" }, { 20, "0" }, { 30, "0" }, { 10, "1" }, { 20, "0" }, { 30, "0" } },
            3, "SPLINE: group 72 counts 4 knots; the data holds 2" },
        { { { 0, "HATCH" }, { 100, "AcDbHatch" }, { 2, "SOLID" }, { 91, "1" }, { 92, "2" }, { 72, "0" }, { 73, "1" },
              { 93, "3" }, { 10, "0" }, { 20, "0" }, { 97, "0" }, { 75, "0" } },
            10, "HATCH: group 97 where group 10 should come" },
        { { { 0, "HATCH" }, { 100, "AcDbHatch" }, { 2, "SOLID" }, { 91, "2" }, { 92, "0" }, { 93, "1" }, { 72, "1" },
              { 10, "0" }, { 20, "0" }, { 11, "1" }, { 21, "0" }, { 97, "0" } },
            0, "HATCH: the data ends where group 92 should come" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Groups record = c.record;
        record.insert(record.begin() + 1, common.begin(), common.end());
        const Groups file = Join({ Section("ENTITIES", record) });
        // Two header groups of the section before the record; each group takes two lines.
        const std::size_t index = c.countAt == 0 ? 2 : 2 + c.countAt + common.size();
        const std::string expected = "line " + std::to_string(2 * index + 1) + ": " + c.error;
        try {
            dxftest::readDxf(Dxf(file));
            ADD_FAILURE() << "read";
        } catch (const OdError& e) {
            EXPECT_EQ(Narrow(e.description()), expected);
        }
    }
}

// Before release 2007 texts are in the drawing's code page, with \U+ escapes; from release 2007
// on they are UTF-8, and a multiline text joins its pieces before decoding them.
TEST(OdDxfReader, DecodesTextsByVersionAndCodePage)
{
    auto read = [](const char* version, const char* codePage, const Groups& entities) {
        return dxftest::readDxf(Dxf(Join({
            Section("HEADER", { { 9, "$ACADVER" }, { 1, version }, { 9, "$DWGCODEPAGE" }, { 3, codePage } }),
            Section("ENTITIES", entities),
        })));
    };
    const Groups text1252
        = { { 0, "TEXT" }, { 8, "0" }, { 10, "0" }, { 20, "0" }, { 30, "0" }, { 40, "1" }, { 1, "caf\xE9 \\U+4E2D" } };
    OdDbDatabasePtr old = read("AC1018", "ANSI_1252", text1252);
    OdDbTextPtr text = OdDbText::cast(EntitiesOf(old->getModelSpaceId()).at(0));
    EXPECT_EQ(text->textString(), OdString(L"caf\u00E9 \u4E2D"));
    EXPECT_EQ(old->getDWGCODEPAGE(), CP_ANSI_1252);
    EXPECT_EQ(text->textStyle(), OdDbObjectId(old->getTEXTSTYLE()));

    const Groups mtextUtf8 = { { 0, "MTEXT" }, { 8, "0" }, { 10, "1" }, { 20, "2" }, { 30, "0" }, { 40, "2.5" },
        { 41, "10" }, { 71, "5" }, { 3, "caf\xC3" }, { 1, "\xA9 \xE4\xB8\xAD" }, { 50, "90" } };
    OdDbDatabasePtr later = read("AC1021", "ANSI_1252", mtextUtf8);
    OdDbMTextPtr mtext = OdDbMText::cast(EntitiesOf(later->getModelSpaceId()).at(0));
    EXPECT_EQ(mtext->contents(), OdString(L"caf\u00E9 \u4E2D"));
    EXPECT_EQ(mtext->attachment(), OdDbMText::kMiddleCenter);
    EXPECT_NEAR(mtext->rotation(), 1.5707963267948966, 1e-12);
    EXPECT_EQ(mtext->textHeight(), 2.5);
}

// Header variables the database models take the file's values once the tables are read; records
// are found by name; unknown variables are passed over and refused values logged.
TEST(OdDxfReader, SetsTheHeaderVariables)
{
    const std::string dxf = Dxf(Join({
        Section("HEADER",
            { { 9, "$ACADVER" }, { 1, "AC1015" }, { 9, "$MEASUREMENT" }, { 70, "1" }, { 9, "$LTSCALE" }, { 40, "2.5" },
                { 9, "$CLAYER" }, { 8, "Walls" }, { 9, "$EXTMIN" }, { 10, "1" }, { 20, "2" }, { 30, "3" },
                { 9, "$NOSUCHVARIABLE" }, { 70, "3" }, { 9, "$LUNITS" }, { 1, "two" } }),
        Section("TABLES",
            { { 0, "TABLE" }, { 2, "LAYER" }, { 0, "LAYER" }, { 2, "Walls" }, { 70, "0" }, { 62, "3" },
                { 0, "ENDTAB" } }),
    }));
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);
    EXPECT_EQ(db->getLTSCALE(), 2.5);
    EXPECT_EQ(db->getEXTMIN(), OdGePoint3d(1, 2, 3));
    OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject().get());
    EXPECT_EQ(db->getCLAYER(), layers->getAt(L"Walls"));
    // Variables the file does not give take the metric defaults of a metric drawing.
    EXPECT_EQ(db->getMEASUREMENT(), 1);
    EXPECT_EQ(db->getLIMMAX(), OdGePoint2d(420, 297));
    EXPECT_EQ(db->getLUNITS(), 2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("$LUNITS"), std::string::npos);
}

// The class data of the entities whose groups are read by position: hatch loops and edges,
// lightweight polyline vertices, dimension kinds; a class the kit does not model stays opaque with
// its class from the CLASSES section and its groups.
TEST(OdDxfReader, ReadsSequencedClassData)
{
    const Groups hatch = { { 0, "HATCH" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbHatch" },
        { 10, "0" }, { 20, "0" }, { 30, "2" }, { 210, "0" }, { 220, "0" }, { 230, "1" }, { 2, "SOLID" }, { 70, "1" },
        { 71, "1" }, { 91, "2" },
        // A polyline loop with a bulge.
        { 92, "3" }, { 72, "1" }, { 73, "1" }, { 93, "2" }, { 10, "0" }, { 20, "0" }, { 42, "1" }, { 10, "4" },
        { 20, "0" }, { 42, "0" }, { 97, "1" }, { 330, "41" },
        // An edge loop of a line, a clockwise arc, an elliptical arc and a spline.
        { 92, "0" }, { 93, "4" }, { 72, "1" }, { 10, "0" }, { 20, "0" }, { 11, "1" }, { 21, "0" }, { 72, "2" },
        { 10, "1" }, { 20, "1" }, { 40, "1" }, { 50, "270" }, { 51, "180" }, { 73, "0" }, { 72, "3" }, { 10, "0" },
        { 20, "1" }, { 11, "2" }, { 21, "0" }, { 40, "0.5" }, { 50, "0" }, { 51, "90" }, { 73, "1" }, { 72, "4" },
        { 94, "1" }, { 73, "0" }, { 74, "0" }, { 95, "4" }, { 96, "2" }, { 40, "0" }, { 40, "0" }, { 40, "1" },
        { 40, "1" }, { 10, "0" }, { 20, "1" }, { 10, "0" }, { 20, "0" }, { 97, "0" }, { 75, "1" }, { 76, "1" },
        { 98, "1" }, { 10, "1" }, { 20, "1" } };
    const Groups lwpolyline = { { 0, "LWPOLYLINE" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbPolyline" },
        { 90, "3" }, { 70, "129" }, { 38, "1.5" }, { 10, "0" }, { 20, "0" }, { 40, "0.5" }, { 41, "0.25" }, { 10, "2" },
        { 20, "0" }, { 42, "-1" }, { 10, "2" }, { 20, "2" } };
    Groups dimensions;
    for (int kind : { 0, 1, 2, 3, 4, 5, 6 + 64 }) {
        const Groups d = { { 0, "DIMENSION" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbDimension" },
            { 70, std::to_string(kind | 32) }, { 10, "1" }, { 20, "1" }, { 30, "0" }, { 13, "5" }, { 23, "6" },
            { 33, "0" }, { 15, "7" }, { 25, "8" }, { 35, "0" }, { 40, "3" } };
        dimensions.insert(dimensions.end(), d.begin(), d.end());
    }
    const Groups custom = { { 0, "MYSHAPE" }, { 5, "42" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "MyShape" },
        { 10, "1" }, { 20, "2" }, { 30, "3" }, { 1, "payload" }, { 340, "40" } };
    Groups entities = hatch;
    entities.insert(entities.end(), lwpolyline.begin(), lwpolyline.end());
    entities.insert(entities.end(), dimensions.begin(), dimensions.end());
    entities.insert(entities.end(), custom.begin(), custom.end());
    entities.push_back({ 0, "LINE" });
    entities.push_back({ 5, "41" });
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("CLASSES",
            { { 0, "CLASS" }, { 1, "MYSHAPE" }, { 2, "MyShapeClass" }, { 3, "MyApp" }, { 90, "1" }, { 280, "0" },
                { 281, "1" } }),
        Section("ENTITIES", entities),
    }));
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    const std::vector<OdDbEntityPtr> model = EntitiesOf(db->getModelSpaceId());
    ASSERT_EQ(model.size(), 11u);

    OdDbHatchPtr h = OdDbHatch::cast(model[0]);
    ASSERT_FALSE(h.isNull());
    EXPECT_TRUE(h->isSolidFill());
    EXPECT_EQ(h->elevation(), 2.0);
    ASSERT_EQ(h->numLoops(), 2);
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    h->getLoopAt(0, vertices, bulges);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(bulges[0], 1.0);
    OdDbObjectIdArray sources;
    h->getAssocObjIdsAt(0, sources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0], model[10]->objectId());
    OdDbHatch::EdgeArray edges;
    h->getLoopAt(1, edges);
    ASSERT_EQ(edges.size(), 4u);
    ASSERT_EQ(edges[0]->type(), OdGe::kLineSeg2d);
    const OdGeCircArc2d* arc = static_cast<const OdGeCircArc2d*>(edges[1]);
    ASSERT_EQ(arc->type(), OdGe::kCircArc2d);
    EXPECT_TRUE(arc->isClockWise());
    // Stored 270 and 180 measured clockwise: from the top of the circle clockwise round to its left.
    EXPECT_TRUE(arc->evalPoint(arc->startParam()).isEqualTo(OdGePoint2d(1, 2), OdGeTol(1e-9)));
    EXPECT_TRUE(arc->evalPoint(arc->endParam()).isEqualTo(OdGePoint2d(0, 1), OdGeTol(1e-9)));
    const OdGeEllipArc2d* ellipse = static_cast<const OdGeEllipArc2d*>(edges[2]);
    ASSERT_EQ(ellipse->type(), OdGe::kEllipArc2d);
    EXPECT_EQ(ellipse->majorRadius(), 2.0);
    EXPECT_EQ(ellipse->minorRadius(), 1.0);
    ASSERT_EQ(edges[3]->type(), OdGe::kNurbCurve2d);
    EXPECT_EQ(static_cast<const OdGeNurbCurve2d*>(edges[3])->numControlPoints(), 2);
    EXPECT_EQ(h->numSeedPoints(), 1);

    OdDbPolylinePtr pline = OdDbPolyline::cast(model[1]);
    ASSERT_FALSE(pline.isNull());
    EXPECT_EQ(pline->numVerts(), 3u);
    EXPECT_TRUE(pline->isClosed());
    EXPECT_TRUE(pline->hasPlinegen());
    EXPECT_EQ(pline->elevation(), 1.5);
    double start = 0.0;
    double end = 0.0;
    pline->getWidthsAt(0, start, end);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 0.25);
    EXPECT_EQ(pline->getBulgeAt(1), -1.0);

    OdRxClass* kinds[] = { OdDbRotatedDimension::desc(), OdDbAlignedDimension::desc(),
        OdDb2LineAngularDimension::desc(), OdDbDiametricDimension::desc(), OdDbRadialDimension::desc(),
        OdDb3PointAngularDimension::desc(), OdDbOrdinateDimension::desc() };
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(model[static_cast<std::size_t>(2 + k)]->isA(), kinds[k]) << k;
    }
    OdDbRadialDimensionPtr radial = OdDbRadialDimension::cast(model[6]);
    EXPECT_EQ(radial->center(), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(radial->chordPoint(), OdGePoint3d(7, 8, 0));
    EXPECT_EQ(radial->leaderLength(), 3.0);
    OdDbOrdinateDimensionPtr ordinate = OdDbOrdinateDimension::cast(model[8]);
    EXPECT_TRUE(ordinate->isUsingXAxis());
    EXPECT_EQ(ordinate->definingPoint(), OdGePoint3d(5, 6, 0));

    OdDbOpaqueEntityPtr opaque = OdDbOpaqueEntity::cast(model[9]);
    ASSERT_FALSE(opaque.isNull());
    EXPECT_EQ(opaque->originalClassName(), OdString(L"MyShapeClass"));
    EXPECT_EQ(opaque->originalDxfName(), OdString(L"MYSHAPE"));
    EXPECT_EQ(opaque->originalAppName(), OdString(L"MyApp"));
    const OdResBuf* groups = opaque->opaqueData().dxfGroups.get();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->restype(), 100);
    // Coordinates stay the groups they were in the file, so that a DXF writer gives them back alike.
    std::vector<std::pair<int, double>> coordinates;
    const OdResBuf* item = groups->next().get();
    for (; item != nullptr && item->valueForm() == OdResBuf::kReal; item = item->next().get()) {
        coordinates.emplace_back(item->restype(), item->getDouble());
    }
    EXPECT_EQ(coordinates, (std::vector<std::pair<int, double>> { { 10, 1.0 }, { 20, 2.0 }, { 30, 3.0 } }));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Narrow(item->getString()), "payload");
    EXPECT_EQ(item->next()->getHandle().value(), 0x40u);
    EXPECT_EQ(opaque->opaqueData().dxfVersion, OdDb::kDHL_1015);
}

// The host services' readFile reaches the reader for a drawing that is not DWG.
TEST(OdDxfReader, IsTheDatabaseReaderOfDxfFiles)
{
    // A name of this process: test programs of several builds may run side by side.
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kv_kit_dxf_readfile_" + std::to_string(getpid()) + ".dxf");
    {
        std::ofstream out(path, std::ios::binary);
        out << Dxf(Join({ Section("ENTITIES",
            { { 0, "LINE" }, { 8, "0" }, { 10, "1" }, { 20, "1" }, { 30, "0" }, { 11, "2" }, { 21, "2" },
                { 31, "0" } }) }));
    }
    OdStaticRxObject<ExSystemServices> system;
    odInitialize(&system);
    OdStaticRxObject<dxftest::LogServices> services;
    OdDbDatabasePtr db;
    try {
        db = services.readFile(OdString(path.string().c_str(), CP_UTF_8));
    } catch (const OdError& e) {
        ADD_FAILURE() << Narrow(e.description());
    }
    odUninitialize();
    std::filesystem::remove(path);
    ASSERT_FALSE(db.isNull());
    EXPECT_FALSE(db->isDatabaseLoading());
    const std::vector<OdDbEntityPtr> model = EntitiesOf(db->getModelSpaceId());
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(OdDbLine::cast(model[0])->endPoint(), OdGePoint3d(2, 2, 0));
}

// The preview image of the THUMBNAILIMAGE section becomes the database's thumbnail; sections the
// reader does not know are passed over.
TEST(OdDxfReader, KeepsThePreviewAndPassesOverUnknownSections)
{
    const std::string dxf = Dxf(Join({
        Section("ACDSDATA", { { 0, "ACDSSCHEMA" }, { 90, "0" }, { 1, "AcDb3DSolid_ASM_Data" } }),
        Section("THUMBNAILIMAGE", { { 90, "5" }, { 310, "DEADBE" }, { 310, "EF00" } }),
    }));
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    const OdBinaryData& preview = db->thumbnailBitmap();
    ASSERT_EQ(preview.size(), 5u);
    EXPECT_EQ(preview[0], 0xDE);
    EXPECT_EQ(preview[4], 0x00);
}

// The clip matrices of a spatial filter come row by row, translation fourth, as the database writes
// them in its own DXF data list.
TEST(OdDxfReader, ReadsSpatialFilterMatricesAsTheDatabaseWritesThem)
{
    Groups filter = { { 0, "SPATIAL_FILTER" }, { 5, "40" }, { 330, "C" }, { 100, "AcDbFilter" },
        { 100, "AcDbSpatialFilter" }, { 70, "2" }, { 10, "0" }, { 20, "0" }, { 10, "4" }, { 20, "3" }, { 210, "0" },
        { 220, "0" }, { 230, "1" }, { 11, "0" }, { 21, "0" }, { 31, "0" }, { 71, "1" }, { 72, "0" }, { 73, "0" } };
    const double inverseBlock[12] = { 0, -1, 0, 5, 1, 0, 0, 6, 0, 0, 1, 7 };
    for (int pass = 0; pass < 2; ++pass) {
        for (double value : inverseBlock) {
            filter.push_back({ 40, std::to_string(pass == 0 ? value : (value == 1 ? 1.0 : 0.0)) });
        }
    }
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("OBJECTS",
            [&] {
                Groups body = { { 0, "DICTIONARY" }, { 5, "C" }, { 330, "0" }, { 100, "AcDbDictionary" } };
                body.insert(body.end(), filter.begin(), filter.end());
                return body;
            }()),
    }));
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    OdDbSpatialFilterPtr read = OdDbSpatialFilter::cast(db->getOdDbObjectId(OdDbHandle(0x40)).openObject().get());
    ASSERT_FALSE(read.isNull());
    const OdGeMatrix3d m = read->inverseBlockTransform();
    EXPECT_EQ(m.entry[0][3], 5);
    EXPECT_EQ(m.entry[1][3], 6);
    EXPECT_EQ(m.entry[2][3], 7);
    EXPECT_EQ(m.entry[0][1], -1);
    EXPECT_EQ(m.entry[1][0], 1);

    // The database's own data list gives the same sequence back.
    std::vector<double> written;
    for (OdResBufPtr rb = oddbEntGet(read); !rb.isNull(); rb = rb->next()) {
        if (rb->restype() == 40)
            written.push_back(rb->getDouble());
    }
    ASSERT_EQ(written.size(), 24u);
    EXPECT_TRUE(std::equal(std::begin(inverseBlock), std::end(inverseBlock), written.begin()));
}

// Proxies of custom classes: the class named by its number in the CLASSES section, the entity's
// graphics before its data size and its data after it, the object's chunks all data.
TEST(OdDxfReader, ReadsProxyEntitiesAndObjects)
{
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("CLASSES",
            { { 0, "CLASS" }, { 1, "MYSHAPE" }, { 2, "MyShapeClass" }, { 3, "MyApp" }, { 90, "1" }, { 280, "1" },
                { 281, "1" }, { 0, "CLASS" }, { 1, "MYDATA" }, { 2, "MyDataClass" }, { 3, "MyApp" }, { 90, "1" },
                { 280, "1" }, { 281, "0" } }),
        Section("ENTITIES",
            { { 0, "ACAD_PROXY_ENTITY" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbProxyEntity" },
                { 90, "498" }, { 91, "500" }, { 92, "2" }, { 310, "0A0B" }, { 93, "24" }, { 310, "0C0D0E" },
                { 330, "41" }, { 95, "21" }, { 70, "1" } }),
        Section("OBJECTS",
            { { 0, "DICTIONARY" }, { 5, "C" }, { 330, "0" }, { 100, "AcDbDictionary" }, { 3, "MINE" }, { 350, "41" },
                { 0, "ACAD_PROXY_OBJECT" }, { 5, "41" }, { 330, "C" }, { 100, "AcDbProxyObject" }, { 90, "499" },
                { 91, "501" }, { 93, "16" }, { 310, "0102" }, { 340, "40" } }),
    }));
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    OdDbProxyEntityPtr entity = OdDbProxyEntity::cast(db->getOdDbObjectId(OdDbHandle(0x40)).openObject().get());
    ASSERT_FALSE(entity.isNull());
    const OdDbProxyData& e = entity->proxyData();
    EXPECT_EQ(Narrow(e.className), "MyShapeClass");
    EXPECT_EQ(e.graphics, (OdBinaryData { 0x0A, 0x0B }));
    EXPECT_EQ(e.data, (OdBinaryData { 0x0C, 0x0D, 0x0E }));
    EXPECT_EQ(e.dataBits, 24u);
    ASSERT_EQ(e.references.size(), 1u);
    EXPECT_EQ(e.references[0].id.getHandle().value(), 0x41u);

    OdDbProxyObjectPtr object = OdDbProxyObject::cast(db->getOdDbObjectId(OdDbHandle(0x41)).openObject().get());
    ASSERT_FALSE(object.isNull());
    const OdDbProxyData& o = object->proxyData();
    EXPECT_EQ(Narrow(o.className), "MyDataClass");
    EXPECT_TRUE(o.graphics.isEmpty());
    EXPECT_EQ(o.data, (OdBinaryData { 0x01, 0x02 }));
    ASSERT_EQ(o.references.size(), 1u);
    EXPECT_EQ(o.references[0].id.getHandle().value(), 0x40u);
}

// A viewport record's own coordinate system comes from its 110, 111 and 112 groups.
TEST(OdDxfReader, ReadsTheCoordinateSystemOfAViewportRecord)
{
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" } }),
        Section("TABLES",
            { { 0, "TABLE" }, { 2, "VPORT" }, { 5, "8" }, { 330, "0" }, { 100, "AcDbSymbolTable" }, { 70, "1" },
                { 0, "VPORT" }, { 5, "29" }, { 330, "8" }, { 100, "AcDbSymbolTableRecord" },
                { 100, "AcDbViewportTableRecord" }, { 2, "*Active" }, { 70, "0" }, { 110, "1" }, { 120, "2" },
                { 130, "3" }, { 111, "0" }, { 121, "1" }, { 131, "0" }, { 112, "-1" }, { 122, "0" }, { 132, "0" },
                { 0, "ENDTAB" } }),
    }));
    OdDbDatabasePtr db = dxftest::readDxf(dxf);
    OdDbViewportTableRecordPtr vp
        = OdDbViewportTableRecord::cast(db->getOdDbObjectId(OdDbHandle(0x29)).openObject().get());
    ASSERT_FALSE(vp.isNull());
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis;
    vp->getUcs(origin, xAxis, yAxis);
    EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(xAxis, OdGeVector3d(0, 1, 0));
    EXPECT_EQ(yAxis, OdGeVector3d(-1, 0, 0));
}

// The groups of a subclass come in any order, as the reference allows and other writers write
// them: a record whose groups are shuffled reads to the same objects as one in the usual order
// (the two drawings write the same file), and every shuffled group is taken.
TEST(OdDxfReader, ReadsTheGroupsOfASubclassInAnyOrder)
{
    const Groups lineUsual = { { 0, "LINE" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbLine" },
        { 39, "2.5" }, { 10, "1" }, { 20, "2" }, { 30, "3" }, { 11, "4" }, { 21, "5" }, { 31, "6" }, { 210, "0" },
        { 220, "0" }, { 230, "-1" } };
    const Groups lineShuffled = { { 0, "LINE" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbLine" },
        { 11, "4" }, { 21, "5" }, { 31, "6" }, { 210, "0" }, { 220, "0" }, { 230, "-1" }, { 10, "1" }, { 20, "2" },
        { 30, "3" }, { 39, "2.5" } };
    const Groups textUsual = { { 0, "TEXT" }, { 5, "41" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbText" },
        { 10, "1" }, { 20, "1" }, { 30, "0" }, { 40, "2" }, { 1, "shuffled" }, { 50, "30" }, { 41, "0.75" },
        { 51, "15" }, { 7, "Standard" }, { 71, "2" }, { 72, "2" }, { 11, "9" }, { 21, "1" }, { 31, "0" },
        { 100, "AcDbText" }, { 73, "3" } };
    const Groups textShuffled = { { 0, "TEXT" }, { 5, "41" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbText" },
        { 72, "2" }, { 1, "shuffled" }, { 11, "9" }, { 21, "1" }, { 31, "0" }, { 51, "15" }, { 7, "Standard" },
        { 41, "0.75" }, { 71, "2" }, { 50, "30" }, { 40, "2" }, { 10, "1" }, { 20, "1" }, { 30, "0" },
        { 100, "AcDbText" }, { 73, "3" } };
    const Groups layerUsual = { { 0, "LAYER" }, { 5, "50" }, { 100, "AcDbSymbolTableRecord" },
        { 100, "AcDbLayerTableRecord" }, { 2, "WALLS" }, { 70, "4" }, { 62, "-3" }, { 6, "CONTINUOUS" },
        { 290, "0" }, { 370, "35" } };
    const Groups layerShuffled = { { 0, "LAYER" }, { 5, "50" }, { 100, "AcDbSymbolTableRecord" },
        { 100, "AcDbLayerTableRecord" }, { 370, "35" }, { 290, "0" }, { 6, "CONTINUOUS" }, { 62, "-3" },
        { 70, "4" }, { 2, "WALLS" } };
    const auto drawing = [](const Groups& layer, const Groups& line, const Groups& text) {
        Groups tables = { { 0, "TABLE" }, { 2, "LAYER" } };
        tables.insert(tables.end(), layer.begin(), layer.end());
        tables.push_back({ 0, "ENDTAB" });
        Groups entities = line;
        entities.insert(entities.end(), text.begin(), text.end());
        return Dxf(Join({
            Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" }, { 9, "$HANDSEED" }, { 5, "100" } }),
            Section("TABLES", tables),
            Section("ENTITIES", entities),
        }));
    };
    OdStaticRxObject<dxftest::LogServices> usualLog;
    OdStaticRxObject<dxftest::LogServices> shuffledLog;
    OdDbDatabasePtr usual = dxftest::readDxf(drawing(layerUsual, lineUsual, textUsual), &usualLog);
    OdDbDatabasePtr shuffled = dxftest::readDxf(drawing(layerShuffled, lineShuffled, textShuffled), &shuffledLog);
    EXPECT_EQ(shuffledLog.lines, usualLog.lines);
    EXPECT_EQ(dxftest::writeDxf(shuffled, OdDb::kDHL_1015), dxftest::writeDxf(usual, OdDb::kDHL_1015));

    const auto open = [&shuffled](OdUInt64 handle) {
        return shuffled->getOdDbObjectId(OdDbHandle(handle)).openObject();
    };
    OdDbLinePtr line = OdDbLine::cast(open(0x40).get());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
    EXPECT_EQ(line->thickness(), 2.5);
    EXPECT_EQ(line->normal(), OdGeVector3d(0, 0, -1));

    OdDbTextPtr text = OdDbText::cast(open(0x41).get());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(Narrow(text->textString()), "shuffled");
    EXPECT_EQ(text->ocsPosition(), OdGePoint3d(1, 1, 0));
    EXPECT_EQ(text->ocsAlignmentPoint(), OdGePoint3d(9, 1, 0));
    EXPECT_EQ(text->height(), 2.0);
    EXPECT_EQ(text->widthFactor(), 0.75);
    EXPECT_NEAR(text->rotation(), 3.14159265358979323846 / 6.0, 1e-12);
    EXPECT_NEAR(text->oblique(), 3.14159265358979323846 / 12.0, 1e-12);
    EXPECT_EQ(text->generationFlags(), 2);
    EXPECT_EQ(text->horizontalMode(), OdDb::kTextRight);
    EXPECT_EQ(text->verticalMode(), OdDb::kTextTop);

    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(open(0x50).get());
    ASSERT_FALSE(layer.isNull());
    EXPECT_EQ(Narrow(layer->getName()), "WALLS");
    EXPECT_TRUE(layer->isLocked());
    EXPECT_TRUE(layer->isOff());
    EXPECT_EQ(layer->color().colorIndex(), 3);
    EXPECT_FALSE(layer->isPlottable());
    EXPECT_EQ(layer->lineWeight(), OdDb::kLnWt035);
    EXPECT_EQ(layer->linetypeObjectId(), shuffled->getLinetypeContinuousId());
}

// The plain groups of a record with a run of vertices may stand before, between or after the run:
// a polyline, a leader and a multiline whose header groups follow their vertices read to the same
// objects, with the same log lines, as the usual order.
TEST(OdDxfReader, ReadsTheHeaderGroupsOfARecordWithVerticesInAnyOrder)
{
    const Groups usual = { { 0, "LWPOLYLINE" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" },
        { 100, "AcDbPolyline" }, { 90, "2" }, { 70, "129" }, { 43, "0.5" }, { 38, "2" }, { 39, "3" }, { 10, "0" },
        { 20, "0" }, { 10, "5" }, { 20, "1" }, { 42, "0.25" }, { 210, "0" }, { 220, "0" }, { 230, "-1" },
        { 0, "LEADER" }, { 5, "41" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbLeader" }, { 71, "0" },
        { 72, "1" }, { 73, "9" }, { 74, "0" }, { 75, "1" }, { 40, "2.5" }, { 41, "4" }, { 76, "2" }, { 10, "0" },
        { 20, "0" }, { 30, "0" }, { 10, "5" }, { 20, "5" }, { 30, "0" }, { 77, "3" }, { 210, "0" }, { 220, "0" },
        { 230, "0" }, { 211, "0" }, { 221, "1" }, { 231, "0" }, { 212, "1" }, { 222, "2" }, { 232, "0" },
        { 213, "3" }, { 223, "4" }, { 233, "0" }, { 0, "MLINE" }, { 5, "42" }, { 100, "AcDbEntity" }, { 8, "0" },
        { 100, "AcDbMline" }, { 40, "2" }, { 70, "2" }, { 71, "11" }, { 72, "2" }, { 73, "0" }, { 10, "0" },
        { 20, "0" }, { 30, "0" }, { 210, "0" }, { 220, "0" }, { 230, "1" }, { 11, "0" }, { 21, "0" }, { 31, "0" },
        { 12, "1" }, { 22, "0" }, { 32, "0" }, { 13, "0" }, { 23, "1" }, { 33, "0" }, { 11, "4" }, { 21, "0" },
        { 31, "0" }, { 12, "1" }, { 22, "0" }, { 32, "0" }, { 13, "0" }, { 23, "1" }, { 33, "0" } };
    const Groups shuffled = { { 0, "LWPOLYLINE" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" },
        { 100, "AcDbPolyline" }, { 210, "0" }, { 220, "0" }, { 230, "-1" }, { 10, "0" }, { 20, "0" }, { 39, "3" },
        { 10, "5" }, { 20, "1" }, { 42, "0.25" }, { 38, "2" }, { 90, "2" }, { 43, "0.5" }, { 70, "129" },
        { 0, "LEADER" }, { 5, "41" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbLeader" }, { 76, "2" },
        { 10, "0" }, { 20, "0" }, { 30, "0" }, { 41, "4" }, { 10, "5" }, { 20, "5" }, { 30, "0" }, { 213, "3" },
        { 223, "4" }, { 233, "0" }, { 40, "2.5" }, { 75, "1" }, { 212, "1" }, { 222, "2" }, { 232, "0" },
        { 74, "0" }, { 211, "0" }, { 221, "1" }, { 231, "0" }, { 73, "9" }, { 210, "0" }, { 220, "0" },
        { 230, "0" }, { 72, "1" }, { 77, "3" }, { 71, "0" }, { 0, "MLINE" }, { 5, "42" }, { 100, "AcDbEntity" },
        { 8, "0" }, { 100, "AcDbMline" }, { 72, "2" }, { 73, "0" }, { 10, "0" }, { 20, "0" }, { 30, "0" },
        { 11, "0" }, { 21, "0" }, { 31, "0" }, { 12, "1" }, { 22, "0" }, { 32, "0" }, { 13, "0" }, { 23, "1" },
        { 33, "0" }, { 71, "11" }, { 11, "4" }, { 21, "0" }, { 31, "0" }, { 12, "1" }, { 22, "0" }, { 32, "0" },
        { 13, "0" }, { 23, "1" }, { 33, "0" }, { 210, "0" }, { 220, "0" }, { 230, "1" }, { 70, "2" },
        { 40, "2" } };
    const auto drawing = [](const Groups& entities) {
        return Dxf(Join({
            Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" }, { 9, "$HANDSEED" }, { 5, "100" } }),
            Section("ENTITIES", entities),
        }));
    };
    OdStaticRxObject<dxftest::LogServices> usualLog;
    OdStaticRxObject<dxftest::LogServices> shuffledLog;
    OdDbDatabasePtr read = dxftest::readDxf(drawing(usual), &usualLog);
    OdDbDatabasePtr db = dxftest::readDxf(drawing(shuffled), &shuffledLog);
    // The leader's annotation type 9 and its zero normal are told once each, in both orders (at
    // the lines the groups stand on).
    const auto withoutPlace = [](std::vector<std::string> lines) {
        for (std::string& line : lines)
            line = line.substr(line.find(": ") + 2);
        return lines;
    };
    EXPECT_EQ(withoutPlace(shuffledLog.lines), withoutPlace(usualLog.lines));
    EXPECT_EQ(usualLog.lines.size(), 2u);
    EXPECT_EQ(dxftest::writeDxf(db, OdDb::kDHL_1015), dxftest::writeDxf(read, OdDb::kDHL_1015));

    const auto open = [&db](OdUInt64 handle) { return db->getOdDbObjectId(OdDbHandle(handle)).openObject(); };
    OdDbPolylinePtr pline = OdDbPolyline::cast(open(0x40).get());
    ASSERT_FALSE(pline.isNull());
    EXPECT_TRUE(pline->isClosed());
    EXPECT_TRUE(pline->hasPlinegen());
    EXPECT_EQ(pline->getConstantWidth(), 0.5);
    EXPECT_EQ(pline->elevation(), 2.0);
    EXPECT_EQ(pline->thickness(), 3.0);
    EXPECT_EQ(pline->normal(), OdGeVector3d(0, 0, -1));
    EXPECT_EQ(pline->numVerts(), 2u);

    OdDbLeaderPtr leader = OdDbLeader::cast(open(0x41).get());
    ASSERT_FALSE(leader.isNull());
    EXPECT_FALSE(leader->hasArrowHead());
    EXPECT_TRUE(leader->isSplined());
    EXPECT_EQ(leader->annoType(), OdDbLeader::kNoAnno);
    EXPECT_FALSE(leader->isHookLineOnXDir());
    EXPECT_TRUE(leader->hasHookLine());
    EXPECT_EQ(leader->annoHeight(), 2.5);
    EXPECT_EQ(leader->annoWidth(), 4.0);
    EXPECT_EQ(leader->numVertices(), 2);
    EXPECT_EQ(leader->byBlockColor(), 3);
    EXPECT_EQ(leader->normal(), OdGeVector3d::kZAxis);
    EXPECT_EQ(leader->horizontalDirection(), OdGeVector3d(0, 1, 0));
    EXPECT_EQ(leader->blockOffset(), OdGeVector3d(1, 2, 0));
    EXPECT_EQ(leader->annotationOffset(), OdGeVector3d(3, 4, 0));

    OdDbMlinePtr mline = OdDbMline::cast(open(0x42).get());
    ASSERT_FALSE(mline.isNull());
    EXPECT_EQ(mline->scale(), 2.0);
    EXPECT_EQ(mline->justification(), Mline::kBottom);
    EXPECT_TRUE(mline->closedMline());
    EXPECT_FALSE(mline->supressStartCaps());
    EXPECT_TRUE(mline->supressEndCaps());
    EXPECT_EQ(mline->numVertices(), 2);
}

// What a record's list of groups states beside the groups: the bits of a face's invisible edges
// beyond the four edges are dropped, a solid of three corners repeats its third, and a block
// reference with a zero scale factor keeps the scale 1 with one log line.
TEST(OdDxfReader, ReadsTheRangesAndFinishingStepsOfAListOfGroups)
{
    const Groups entities = { { 0, "3DFACE" }, { 5, "40" }, { 100, "AcDbEntity" }, { 8, "0" }, { 100, "AcDbFace" },
        { 10, "0" }, { 20, "0" }, { 30, "0" }, { 11, "1" }, { 21, "0" }, { 31, "0" }, { 12, "1" }, { 22, "1" },
        { 32, "0" }, { 70, "21" }, { 0, "SOLID" }, { 5, "41" }, { 100, "AcDbEntity" }, { 8, "0" },
        { 100, "AcDbTrace" }, { 12, "4" }, { 22, "5" }, { 32, "0" }, { 10, "0" }, { 20, "0" }, { 30, "0" },
        { 11, "2" }, { 21, "0" }, { 31, "0" }, { 0, "INSERT" }, { 5, "42" }, { 100, "AcDbEntity" }, { 8, "0" },
        { 100, "AcDbBlockReference" }, { 2, "*Model_Space" }, { 10, "1" }, { 20, "2" }, { 30, "0" }, { 41, "2" },
        { 42, "0" } };
    const std::string dxf = Dxf(Join({
        Section("HEADER", { { 9, "$ACADVER" }, { 1, "AC1015" }, { 9, "$HANDSEED" }, { 5, "100" } }),
        Section("ENTITIES", entities),
    }));
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dxftest::readDxf(dxf, &log);
    const auto open = [&db](OdUInt64 handle) { return db->getOdDbObjectId(OdDbHandle(handle)).openObject(); };

    OdDbFacePtr face = OdDbFace::cast(open(0x40).get());
    ASSERT_FALSE(face.isNull());
    EXPECT_EQ(face->invisibleEdgeFlags(), 5);
    OdGePoint3d fourth;
    face->getVertexAt(3, fourth);
    EXPECT_EQ(fourth, OdGePoint3d(1, 1, 0));

    OdDbSolidPtr solid = OdDbSolid::cast(open(0x41).get());
    ASSERT_FALSE(solid.isNull());
    OdGePoint3d corner;
    solid->getPointAt(3, corner);
    EXPECT_EQ(corner, OdGePoint3d(4, 5, 0));

    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(open(0x42).get());
    ASSERT_FALSE(insert.isNull());
    EXPECT_EQ(insert->scaleFactors().sx, 1.0);
    EXPECT_EQ(insert->scaleFactors().sy, 1.0);
    EXPECT_EQ(insert->ocsPosition(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(LinesContaining(log.lines, "INSERT: scale (2, 0, 1) refused; the scale stays 1"), 1);
}

// Model space written as the anonymous block record "*U2" (its true name only in extended data):
// the record the ENTITIES section's owners name becomes model space, with every entity in it.
TEST(OdDxfReaderFixture, ModelSpaceUnderAnotherNameIsModelSpace)
{
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = ReadFixture("model_space_other_name.dxf", log);
    const OdDbObjectId model = db->getModelSpaceId();
    ASSERT_FALSE(model.isNull());
    EXPECT_EQ(model.getHandle().value(), 0x1Fu);
    const std::vector<OdDbEntityPtr> entities = EntitiesOf(model);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_TRUE(entities[0]->isKindOf(OdDbLine::desc()));
    EXPECT_EQ(EntitiesOf(db->getPaperSpaceId()).size(), 1u);
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
    EXPECT_FALSE(blocks->has(L"*U2"));
    EXPECT_EQ(
        LinesContaining(log.lines, "\"*U2\" holds entities of the ENTITIES section; it is read as model space"), 1);
}

// Numbers that are no value of their field's enumeration leave the field at its default, each
// with one log line naming the group and the number.
TEST(OdDxfReaderFixture, EnumeratedValuesOutOfRangeKeepTheDefault)
{
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = ReadFixture("enum_values_out_of_range.dxf", log);
    OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get());
    ASSERT_FALSE(nod.isNull());
    EXPECT_EQ(nod->mergeStyle(), OdDb::kDrcIgnore);
    OdDbDictionaryPtr inner = OdDbDictionary::cast(nod->getAt(L"D").openObject().get());
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(inner->mergeStyle(), OdDb::kDrcReplace);

    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    EXPECT_EQ(model->blockInsertUnits(), OdDb::kUnitsUndefined);
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
    OdDbBlockTableRecordPtr units = OdDbBlockTableRecord::cast(blocks->getAt(L"UNITS").openObject().get());
    EXPECT_EQ(units->blockInsertUnits(), OdDb::kUnitsMillimeters);

    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(db->getLayerZeroId().openObject().get());
    EXPECT_EQ(layer->lineWeight(), OdDb::kLnWtByLwDefault);
    const std::vector<OdDbEntityPtr> entities = EntitiesOf(db->getModelSpaceId());
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(OdDbText::cast(entities[0])->horizontalMode(), OdDb::kTextLeft);
    EXPECT_EQ(OdDbText::cast(entities[0])->verticalMode(), OdDb::kTextVertMid);

    for (const char* part : { "group 281: 50 is out of the range", "group 70: 70 is out of the range",
             "group 370: 999 is out of the range", "group 72: 9 is out of the range" }) {
        EXPECT_EQ(LinesContaining(log.lines, part), 1) << part;
    }
}

namespace {

// The lines of every block as "BLOCK x" (x of the start point), and the layers and linetypes beyond
// the standard ones as "layer NAME", "linetype NAME"; sorted.
std::vector<std::string> Content(OdDbDatabase& db)
{
    std::vector<std::string> out;
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db.getBlockTableId().openObject().get());
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        const OdDbObjectId blockId = it->getRecordId();
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
        for (const OdDbEntityPtr& e : EntitiesOf(blockId)) {
            const OdDbLinePtr line = OdDbLine::cast(e);
            char x[32];
            std::snprintf(x, sizeof x, "%g", line.isNull() ? -1.0 : line->startPoint().x);
            out.push_back(Narrow(block->getName()) + " " + x);
        }
    }
    const std::pair<const char*, OdDbObjectId> tables[]
        = { { "layer", db.getLayerTableId() }, { "linetype", db.getLinetypeTableId() } };
    for (const auto& [kind, tableId] : tables) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            const std::string name = Narrow(OdDbSymbolTableRecord::cast(it->getRecord().get())->getName());
            if (name != "0" && name != "ByBlock" && name != "ByLayer" && name != "Continuous") {
                out.push_back(std::string(kind) + " " + name);
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Flaws of files other programs write that leave the drawing's content clear: the file reads,
// everything before and after the flaw is there, and the log names the flaw in one line.
TEST(OdDxfReaderFixture, ReadsPastFlawsThatLeaveTheContentClear)
{
    typedef std::vector<std::string> Texts;
    const Texts twoLines = { "*Model_Space 1", "*Model_Space 2" };
    const struct {
        const char* file;
        Texts log;
        Texts content;
    } cases[] = {
        { "data_after_eof.dxf", { "line 41: 9 bytes after the EOF record are ignored" }, twoLines },
        { "data_after_eof_binary.dxf", { "byte offset 248: 9 bytes after the EOF record are ignored" }, twoLines },
        { "stray_endsec.dxf", { "line 23: ENDSEC outside a section is ignored" }, twoLines },
        { "section_ends_at_next_section.dxf", { "line 1: section BLOCKS has no ENDSEC; it ends at the SECTION record" },
            { "*Model_Space 2", "A 1" } },
        { "section_ends_at_eof.dxf", { "line 1: section ENTITIES has no ENDSEC; it ends at the EOF record" },
            twoLines },
        { "table_without_endtab.dxf", { "line 5: table LAYER has no ENDTAB; it ends at the next TABLE" },
            { "*Model_Space 1", "*Model_Space 2", "layer L1", "linetype DASHED" } },
        { "stray_endtab.dxf", { "line 23: ENDTAB outside a table is ignored" },
            { "*Model_Space 1", "*Model_Space 2", "layer L1", "linetype DASHED" } },
        { "block_without_endblk.dxf", { "line 5: block \"A\" has no ENDBLK; it ends at the next BLOCK" },
            { "*Model_Space 3", "A 1", "B 2" } },
        { "unknown_group_code.dxf", { "line 31: LINE: group code 1234 is unknown and ignored; the entity is kept" },
            { "*Model_Space 1", "*Model_Space 2", "*Model_Space 3" } },
        { "repeated_handle.dxf",
            { "line 35: LINE: handle 2A is taken by an object read before; the object gets the new handle 3E" },
            { "*Model_Space 1", "*Model_Space 2", "*Model_Space 3" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        OdStaticRxObject<dxftest::LogServices> log;
        OdDbDatabasePtr db = ReadFixture((std::string("flawed/") + c.file).c_str(), log);
        EXPECT_EQ(log.lines, c.log);
        EXPECT_EQ(Content(*db), c.content);
    }

    // References to a repeated handle keep naming the object read first.
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = ReadFixture("flawed/repeated_handle.dxf", log);
    OdDbLinePtr first = OdDbLine::cast(db->getOdDbObjectId(OdDbHandle(0x2A), false).openObject().get());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->startPoint().x, 1.0);
}

// A file cut short fails as every malformed file does, naming where its data ends: inside an
// entity (inside a line of an ASCII file, inside a value of a binary one), inside a section, or
// after a section, without the EOF record. What followed could be any part of the drawing.
TEST(OdDxfReaderFixture, AFileCutShortFailsNamingWhereItsDataEnds)
{
    const std::pair<const char*, const char*> cases[] = {
        { "cut_inside_entity.dxf", "line 36: the data ends inside this line: the file is cut short" },
        { "cut_inside_entity_binary.dxf", "byte offset 223: value of group code 31 cut short: the file is cut short" },
        { "no_eof.dxf",
            "line 39: the data ends after the ENTITIES section, without the EOF record: the file is cut "
            "short" },
        { "no_eof_binary.dxf",
            "byte offset 242: the data ends after the ENTITIES section, without the EOF record: the "
            "file is cut short" },
        { "section_ends_at_end_of_data_binary.dxf",
            "byte offset 233: the data ends inside the ENTITIES section (begun at byte offset 70), before its ENDSEC "
            "and the EOF record: the file is cut short" },
    };
    for (const auto& [file, error] : cases) {
        SCOPED_TRACE(file);
        OdStaticRxObject<dxftest::LogServices> log;
        try {
            ReadFixture((std::string("flawed/") + file).c_str(), log);
            ADD_FAILURE() << "read";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eInvalidDrawing);
            EXPECT_EQ(Narrow(e.description()), error);
        }
    }
}
