// Solids, regions and bodies keep their model between DXF and DWG files where both versions hold it
// as SAT text, and become proxies (with a log line) where the version holds it in another form.
#include "DwgReadSupport.h"
#include "DxfTestFiles.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDb3dSolid.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbModelerGeometry.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbRegion.h"

#include <gtest/gtest.h>

namespace {

// A small model: a long line (over one group of DXF text) and the characters at both ends of the
// coded range.
const std::string kSat = "400 0 1 0 \n16 Autodesk AutoCAD 19 ASM 223.0.1.1930 NT 0 \n"
                         "25.399999999999999 9.9999999999999995e-07 1e-10 \n"
                         "body $-1 $-1 $-1 $-1 # ~!{} " + std::string(300, 'x') + " #\nEnd-of-ACIS-data\n";

// A 2004 DXF drawing of one solid and one region with that model.
std::string DrawingWithModels()
{
    std::string groups;
    const std::string coded = OdDbModelerGeometry::codeSat(kSat);
    for (std::size_t start = 0; start < coded.size();) {
        const std::size_t end = coded.find('\n', start);
        const std::string line = coded.substr(start, end - start);
        for (std::size_t at = 0; at == 0 || at < line.size(); at += 255) {
            // A caret in DXF text leads a control character: the caret itself is "^ ".
            std::string piece;
            for (char c : line.substr(at, 255))
                piece += c == '^' ? std::string("^ ") : std::string(1, c);
            groups += (at == 0 ? "1\n" : "3\n") + piece + "\n";
        }
        start = end + 1;
    }
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
                      "0\nSECTION\n2\nENTITIES\n";
    for (const char* entity : { "3DSOLID\n5\n80", "REGION\n5\n81" })
        dxf += std::string("0\n") + entity + "\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n70\n1\n" + groups;
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

std::vector<OdDbEntityPtr> ModelSpace(OdDbDatabase* db)
{
    std::vector<OdDbEntityPtr> out;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        out.push_back(it->entity());
    return out;
}

void ExpectModels(OdDbDatabase* db)
{
    const std::vector<OdDbEntityPtr> entities = ModelSpace(db);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_FALSE(OdDb3dSolid::cast(entities[0].get()).isNull());
    EXPECT_FALSE(OdDbRegion::cast(entities[1].get()).isNull());
    for (const OdDbEntityPtr& e : entities) {
        OdDbModelerGeometryPtr model = OdDbModelerGeometry::cast(e.get());
        ASSERT_FALSE(model.isNull());
        EXPECT_EQ(model->satText(), kSat);
    }
}

} // namespace

TEST(ModelerData, SatModelsCrossBetweenDxfAndDwgWhereBothHoldThem)
{
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr source = dxftest::readDxf(DrawingWithModels(), &log);
    ExpectModels(source);
    source->setAppServices(&log);
    for (OdDb::DwgVersion dwg : { OdDb::kDHL_1015, OdDb::kDHL_1018 }) {
        SCOPED_TRACE(dwg);
        log.lines.clear();
        OdDbDatabasePtr inDwg = dwgtest::readDwg(dwgtest::writeDwg(source, dwg));
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        ExpectModels(inDwg);
        // And from that DWG file into DXF files of every version that holds SAT text.
        inDwg->setAppServices(&log);
        for (OdDb::DwgVersion dxf : { OdDb::kDHL_1015, OdDb::kDHL_1021, OdDb::kDHL_1024 }) {
            SCOPED_TRACE(dxf);
            const std::string text = dxftest::writeDxf(inDwg, dxf);
            EXPECT_EQ(text.find("AcDb3dSolid") != std::string::npos, dxf >= OdDb::kDHL_1021);
            ExpectModels(dxftest::readDxf(text));
        }
    }
    // Versions that keep the model as binary data apart get proxies, with one line per class.
    for (const auto& [version, dwg] :
        { std::pair(OdDb::kDHL_1021, true), std::pair(OdDb::kDHL_1032, true), std::pair(OdDb::kDHL_1027, false) }) {
        SCOPED_TRACE(version);
        log.lines.clear();
        OdDbDatabasePtr back = dwg ? dwgtest::readDwg(dwgtest::writeDwg(source, version))
                                   : dxftest::readDxf(dxftest::writeDxf(source, version));
        const std::vector<OdDbEntityPtr> entities = ModelSpace(back);
        ASSERT_EQ(entities.size(), 2u);
        EXPECT_EQ(OdDbProxyEntity::cast(entities[0].get())->originalDxfName(), OdString(L"3DSOLID"));
        EXPECT_EQ(OdDbProxyEntity::cast(entities[1].get())->originalDxfName(), OdString(L"REGION"));
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_NE(log.lines[0].find(": 3DSOLID entity written as a proxy entity"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[1].find(": REGION entity written as a proxy entity"), std::string::npos) << log.lines[1];
    }
}

TEST(ModelerData, CorpusSolidKeepsItsModelThroughDxf)
{
    const std::string bytes = dwgtest::corpusBytes("libredwg/2000/Cone.dwg");
    if (bytes.empty())
        GTEST_SKIP() << "no shared drawings";
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    OdDb3dSolidPtr cone;
    for (const OdDbEntityPtr& e : ModelSpace(db))
        if (cone.isNull())
            cone = OdDb3dSolid::cast(e.get());
    ASSERT_FALSE(cone.isNull());
    const std::string sat = cone->satText();
    ASSERT_EQ(sat.rfind("400 ", 0), 0u) << sat.substr(0, 20);
    for (OdDb::DwgVersion version : { OdDb::kDHL_1015, OdDb::kDHL_1024 }) {
        OdDbDatabasePtr dxf = dxftest::readDxf(dxftest::writeDxf(db, version));
        OdDb3dSolidPtr back = OdDb3dSolid::cast(dxf->getOdDbObjectId(cone->getDbHandle()).openObject().get());
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back->satText(), sat);
        // And into a DWG file of 2004 again.
        OdDbDatabasePtr dwg = dwgtest::readDwg(dwgtest::writeDwg(dxf, OdDb::kDHL_1018));
        OdDb3dSolidPtr again = OdDb3dSolid::cast(dwg->getOdDbObjectId(cone->getDbHandle()).openObject().get());
        ASSERT_FALSE(again.isNull());
        EXPECT_EQ(again->satText(), sat);
    }
}

TEST(ModelerData, BinaryModelsGoInAsProxiesWithTheReason)
{
    // The solids and the region of this 2004 drawing keep their model as binary data.
    const std::string bytes = dwgtest::corpusBytes("realworld/sample_AC1018.dwg");
    if (bytes.empty())
        GTEST_SKIP() << "no shared drawings";
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    db->setAppServices(&log);
    OdDbDatabasePtr dxf = dxftest::readDxf(dxftest::writeDxf(db, OdDb::kDHL_1015));
    OdDbProxyEntityPtr solid = OdDbProxyEntity::cast(dxf->getOdDbObjectId(OdDbHandle(0xD65)).openObject().get());
    ASSERT_FALSE(solid.isNull());
    EXPECT_EQ(solid->originalDxfName(), OdString(L"3DSOLID"));
    int lines = 0;
    for (const std::string& line : log.lines)
        lines += line.find(
                     "[2] DXF AC1015: 3DSOLID entities written as proxy entities without graphics (they draw nothing): "
                     "the model read is not SAT text")
            != std::string::npos;
    EXPECT_EQ(lines, 1);
}
