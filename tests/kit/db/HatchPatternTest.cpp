#include "DbTestSupport.h"
#include "EntityTestUtil.h"
#include "GiRecorder.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbPatReader.h"
#include "kit/db/OdDbPredefinedPatterns.h"
#include "kit/db/OdHatchPatternManager.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/runtime/OdAnsiString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

using gitest::Drawing;
using gitest::Primitive;
using gitest::Recorder;

namespace {

// Host services that find pattern files in a folder of the test's choice and keep what is logged.
class PatternHost : public LoggingServices {
public:
    std::string folder;
    std::vector<std::pair<std::string, int>> asked;

    OdString findFile(const OdString& fileName, OdRxObject*, FindFileHint hint) override
    {
        const std::string name = OdAnsiString(fileName, CP_UTF_8).c_str();
        asked.emplace_back(name, hint);
        if (folder.empty())
            return OdString();
        const std::string path = folder + "/" + name;
        return std::ifstream(path).good() ? OdString(path.c_str(), CP_UTF_8) : OdString();
    }
};

OdDbDatabasePtr databaseWith(PatternHost& host, OdDb::MeasurementValue measurement = OdDb::kEnglish)
{
    OdDbDatabasePtr db = host.createDatabase(true, measurement);
    db->setAppServices(&host);
    return db;
}

// A hatch over the square (0, 0) - (size, size) in model space.
OdDbHatchPtr squareHatch(OdDbDatabase* db, double size = 10.0)
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setDatabaseDefaults(db);
    hatch->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline,
        OdGePoint2dArray { { 0, 0 }, { size, 0 }, { size, size }, { 0, size } }, OdGeDoubleArray { 0, 0, 0, 0 });
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    modelSpace->appendOdDbEntity(hatch);
    return hatch;
}

Drawing drawn(const OdDbEntity& entity)
{
    Recorder recorder;
    entity.worldDraw(recorder.worldDraw());
    return recorder.result();
}

bool onSquare(const OdGePoint3d& p, double size)
{
    const double tol = 1e-9;
    const bool inside = p.x > -tol && p.x < size + tol && p.y > -tol && p.y < size + tol;
    return inside
        && (std::fabs(p.x) < tol || std::fabs(p.x - size) < tol || std::fabs(p.y) < tol || std::fabs(p.y - size) < tol);
}

std::string corpusFile(const std::string& relative)
{
    const std::string root = KV_CORPUS_DIR;
    return root.empty() ? std::string() : root + "/" + relative;
}

} // namespace

TEST(HatchDrawing, Ansi31OverASquareGives113SegmentsOnTheBoundary)
{
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr db = databaseWith(host);
    OdDbHatchPtr hatch = squareHatch(db);
    hatch->setPattern(OdDbHatch::kPreDefined, L"ANSI31");
    ASSERT_EQ(hatch->numPatternDefinitions(), 1);
    const Drawing r = drawn(*hatch);
    const std::vector<Primitive> segments = r.of("polyline");
    ASSERT_EQ(segments.size(), 113u);
    EXPECT_EQ(r.primitives.size(), 113u);
    for (const Primitive& s : segments) {
        EXPECT_TRUE(onSquare(s.points[0], 10) && onSquare(s.points[1], 10));
        EXPECT_NEAR((s.points[1] - s.points[0]).normal().angleTo(OdGeVector3d(1, 1, 0)), 0.0, 1e-9);
    }
    // The host was asked for the pattern file by its hint before the kit's table answered.
    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ(host.asked[0], std::make_pair(std::string("acad.pat"), int(OdDbBaseHostAppServices::kPatternFile)));
}

TEST(HatchDrawing, LookedUpLinesFollowScaleAngleAndMeasurement)
{
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr metric = databaseWith(host, OdDb::kMetric);
    OdDbHatchPtr hatch = squareHatch(metric);
    hatch->setPattern(OdDbHatch::kPreDefined, L"ANSI31");
    EXPECT_EQ(host.asked.back().first, "acadiso.pat");
    double angle, baseX, baseY, offsetX, offsetY;
    OdGeDoubleArray dashes;
    hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes);
    EXPECT_NEAR(std::hypot(offsetX, offsetY), 3.175, 1e-12);

    hatch->setPatternScale(2);
    hatch->setPatternAngle(std::numbers::pi / 4);
    hatch->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes);
    EXPECT_NEAR(std::hypot(offsetX, offsetY), 6.35, 1e-12);
    EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(offsetX, -6.35, 1e-12); // across the vertical lines

    // Exact table entries: LINE, NET and ANSI37 (ISO patterns in millimetres in both units).
    OdHatchPattern lines;
    ASSERT_TRUE(OdDbPredefinedPatterns::find(L"net", OdDb::kEnglish, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].m_dLineAngle, std::numbers::pi / 2);
    EXPECT_EQ(lines[1].m_patternOffset, OdGeVector2d(0, 0.125));
    ASSERT_TRUE(OdDbPredefinedPatterns::find(L"ANSI37", OdDb::kEnglish, lines));
    EXPECT_NEAR(lines[1].m_dLineAngle, 3 * std::numbers::pi / 4, 1e-15);
    OdHatchPattern english;
    OdHatchPattern metricIso;
    ASSERT_TRUE(OdDbPredefinedPatterns::find(L"ISO02W100", OdDb::kEnglish, english));
    ASSERT_TRUE(OdDbPredefinedPatterns::find(L"ISO02W100", OdDb::kMetric, metricIso));
    EXPECT_EQ(english[0].m_dashes, metricIso[0].m_dashes);
    // Every standard name is in the table.
    for (const char* name : { "SOLID", "ANGLE", "ANSI38", "AR-B816C", "AR-SAND", "BOX", "ESCHER", "ISO15W100", "ZIGZAG" })
        EXPECT_TRUE(OdDbPredefinedPatterns::find(OdString(name, CP_ASCII), OdDb::kEnglish, lines)) << name;
    EXPECT_EQ(OdDbPredefinedPatterns::names().size(), 69u);
}

TEST(HatchDrawing, UnknownPatternsKeepTheirNameAndLogOnce)
{
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr db = databaseWith(host);
    OdDbHatchPtr hatch = squareHatch(db);
    hatch->setPattern(OdDbHatch::kCustomDefined, L"NOSUCH");
    EXPECT_EQ(hatch->patternName(), OdString(L"NOSUCH"));
    EXPECT_EQ(hatch->numPatternDefinitions(), 0);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_NE(host.lines[0].find("NOSUCH"), std::string::npos);
    EXPECT_TRUE(drawn(*hatch).primitives.empty());

    // Appended patterns come first, for either measurement.
    OdHatchPattern lines(1);
    lines.append(OdHatchPatternLine());
    lines[0].m_patternOffset = OdGeVector2d(0, 1);
    ASSERT_EQ(host.patternManager()->appendPattern(OdDbHatch::kCustomDefined, L"NoSuch", lines), eOk);
    hatch->setPattern(OdDbHatch::kCustomDefined, L"NOSUCH");
    EXPECT_EQ(hatch->numPatternDefinitions(), 1);
    EXPECT_EQ(drawn(*hatch).of("polyline").size(), 10u);
    EXPECT_EQ(host.lines.size(), 1u);
}

TEST(HatchDrawing, CustomPatternsComeFromTheFileTheHostFinds)
{
    const std::string all = corpusFile("acadsharp/ALL.pat");
    if (all.empty())
        GTEST_SKIP() << "shared drawings not present";
    // The corpus file holds four third-party patterns.
    std::ifstream in(all, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> problems;
    const std::vector<OdDbPatReader::Pattern> patterns = OdDbPatReader::read(text, &problems);
    ASSERT_EQ(patterns.size(), 4u);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(patterns[0].name, OdString(L"HSBDR3E0"));
    EXPECT_EQ(patterns[0].description, OdString(L"Free patterns from www.CADhatch.com"));
    EXPECT_EQ((std::vector<unsigned> { patterns[0].lines.size(), patterns[1].lines.size(), patterns[2].lines.size(),
                  patterns[3].lines.size() }),
        (std::vector<unsigned> { 78, 69, 55, 232 }));
    EXPECT_NEAR(patterns[0].lines[0].m_dLineAngle, 71.5650482 * std::numbers::pi / 180, 1e-15);
    EXPECT_EQ(patterns[0].lines[0].m_dashes, (OdGeDoubleArray { 3.1622777, -72.7323837 }));

    // "NAME.pat" found by the host: the test folder holds a copy under that name.
    const std::string folder = testing::TempDir() + "kitgi_patterns";
    std::system(("mkdir -p '" + folder + "'").c_str());
    std::ofstream(folder + "/HSBDR3E0.pat", std::ios::binary) << text;
    OdStaticRxObject<PatternHost> host;
    host.folder = folder;
    OdDbDatabasePtr db = databaseWith(host);
    OdDbHatchPtr hatch = squareHatch(db, 100);
    hatch->setPattern(OdDbHatch::kCustomDefined, L"HSBDR3E0");
    EXPECT_EQ(hatch->numPatternDefinitions(), 78);
    EXPECT_EQ(host.asked.back().first, "HSBDR3E0.pat");
    EXPECT_FALSE(drawn(*hatch).of("polyline").empty());
}

TEST(PatReader, MalformedPatternsArePassedOverOthersKept)
{
    std::string text = "; comment\n*GOOD,fine\n0, 0,0, 0,1, 1,-1 ; trailing comment\n\n90,0,0,0,1\n";
    text += "*NAN,bad number\n0, 0,0, 0,nan\n";
    text += "*SHORT,too few numbers\n0, 0,0, 1\n";
    text += "*LONG,huge line\n0, 0,0, 0,1" + std::string(1000000, ' ') + "\n";
    text += "*DASHES,too many dashes\n0, 0,0, 0,1";
    for (int i = 0; i < 300; ++i)
        text += ",1";
    text += "\n*FAMILIES,too many families\n";
    for (int i = 0; i < 5000; ++i)
        text += "0, 0,0, 0,1\n";
    text += "*,no name\n0,0,0,0,1\n*LAST\n45, 0,0, 0,.5\n";
    std::vector<std::string> problems;
    const std::vector<OdDbPatReader::Pattern> patterns = OdDbPatReader::read(text, &problems);
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0].name, OdString(L"GOOD"));
    ASSERT_EQ(patterns[0].lines.size(), 2u);
    EXPECT_EQ(patterns[0].lines[0].m_dashes, (OdGeDoubleArray { 1, -1 }));
    EXPECT_EQ(patterns[1].name, OdString(L"LAST"));
    EXPECT_EQ(patterns[1].description, OdString());
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_NE(problems[0].find("NAN"), std::string::npos);
    EXPECT_NE(problems[2].find("longer than"), std::string::npos);
}

TEST(HatchDrawing, SolidFillsAreShellsWithHolesByStyle)
{
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr db = databaseWith(host);
    OdDbHatchPtr hatch = squareHatch(db);
    hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    // An island and an island inside it; the edge loop is a full circle.
    hatch->appendLoop(OdDbHatch::kPolyline, OdGePoint2dArray { { 2, 2 }, { 8, 2 }, { 8, 8 }, { 2, 8 } },
        OdGeDoubleArray {});
    OdDbHatch::EdgeArray circle;
    circle.append(new OdGeCircArc2d(OdGePoint2d(5, 5), 1));
    hatch->appendLoop(OdDbHatch::kDefault, circle);

    auto faceCounts = [&]() {
        const Drawing r = drawn(*hatch);
        std::vector<int> counts;
        for (const Primitive& shell : r.of("shell"))
            for (std::size_t k = 0; k < shell.faces.size(); k += static_cast<std::size_t>(std::abs(shell.faces[k])) + 1)
                counts.push_back(shell.faces[k] > 0 ? 1 : -1);
        return counts;
    };
    // Normal: the square with the island as a hole, the inner circle a face again.
    EXPECT_EQ(faceCounts(), (std::vector<int> { 1, -1, 1 }));
    hatch->setHatchStyle(OdDbHatch::kOuter);
    EXPECT_EQ(faceCounts(), (std::vector<int> { 1, -1 }));
    hatch->setHatchStyle(OdDbHatch::kIgnore);
    EXPECT_EQ(faceCounts(), (std::vector<int> { 1 }));
    EXPECT_EQ(drawn(*hatch).of("shell")[0].traits.fillType, kOdGiFillAlways);

    // A gradient fills with its first colour.
    OdCmColor colors[2];
    colors[0].setRGB(10, 20, 30);
    colors[1].setRGB(200, 200, 200);
    const double values[2] = { 0, 1 };
    hatch->setHatchObjectType(OdDbHatch::kGradientObject);
    hatch->setGradientColors(2, colors, values);
    const Primitive fill = drawn(*hatch).of("shell").at(0);
    EXPECT_EQ(fill.traits.color, colors[0].entityColor());
}

TEST(HatchDrawing, DashesAndTheSegmentLimit)
{
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr db = databaseWith(host);
    OdDbHatchPtr hatch = squareHatch(db);
    // Horizontal lines 1 apart dashed 1 on, 1 off, a dot at the end of each period.
    OdHatchPatternLine family;
    family.m_patternOffset = OdGeVector2d(0, 1);
    family.m_dashes = { 1.5, -0.5, 0, -1 };
    hatch->setPattern(OdDbHatch::kCustomDefined, L"DOTDASH", 0, 1, OdHatchPattern { family });
    const Drawing r = drawn(*hatch);
    // Lines y = 0 .. 9 (a line along an edge is inside from its start, the top edge's is not): per
    // line dashes at 0, 3, 6, 9 and dots at 2, 5, 8.
    EXPECT_EQ(r.of("polyline").size(), 10u * 4u);
    EXPECT_EQ(r.of("point").size(), 10u * 3u);
    expectNear(r.of("polyline")[0].points[1], OdGePoint3d(1.5, 0, 0));
    expectNear(r.of("point")[0].points[0], OdGePoint3d(2, 0, 0));

    // Ten million segments or more: the boundary only, with one log line.
    hatch->setPattern(OdDbHatch::kPreDefined, L"ANSI31");
    hatch->setPatternScale(1e-6);
    host.lines.clear();
    const Drawing dense = drawn(*hatch);
    ASSERT_EQ(dense.primitives.size(), 1u);
    EXPECT_EQ(dense.primitives[0].points.size(), 5u);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_NE(host.lines[0].find("boundary"), std::string::npos);
}

// The limit counts the dashes the lines give within the area, not over the whole reach of its loops:
// two unit-wide loops a million apart, lines 1 apart dashed every half unit, are drawn (the reach
// alone would make 22 million); dashes a ten-millionth long over the same loops are too many.
TEST(HatchDrawing, SegmentLimitCountsWhatFallsInsideTheLoops)
{
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr db = databaseWith(host);
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setDatabaseDefaults(db);
    for (const double x : { 0.0, 1e6 })
        hatch->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline,
            OdGePoint2dArray { { x, 0 }, { x + 1, 0 }, { x + 1, 10 }, { x, 10 } }, OdGeDoubleArray { 0, 0, 0, 0 });
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    modelSpace->appendOdDbEntity(hatch);
    OdHatchPatternLine family;
    family.m_patternOffset = OdGeVector2d(0, 1);
    family.m_dashes = { 0.25, -0.25 };
    hatch->setPattern(OdDbHatch::kCustomDefined, L"HALVES", 0, 1, OdHatchPattern { family });
    const Drawing r = drawn(*hatch);
    // Lines y = 0 .. 9, two dashes per loop on each.
    ASSERT_EQ(r.of("polyline").size(), 10u * 2u * 2u);
    EXPECT_TRUE(host.lines.empty());
    std::size_t far = 0;
    for (const Primitive& dash : r.of("polyline"))
        far += dash.points[0].x >= 1e6 ? 1 : 0;
    EXPECT_EQ(far, 20u);

    family.m_dashes = { 1e-7, -1e-7 };
    hatch->setPattern(OdDbHatch::kCustomDefined, L"FINE", 0, 1, OdHatchPattern { family });
    const Drawing dense = drawn(*hatch);
    EXPECT_EQ(dense.of("polyline").size(), 2u);
    ASSERT_EQ(host.lines.size(), 1u);
    EXPECT_NE(host.lines[0].find("boundary"), std::string::npos);
}

// Stored lines win over a look-up: a hatch set as a file stores it ends as the setters called one
// by one leave it, for every pattern type, outside a database and in one; a pattern a database's
// host cannot find is still reported there.
TEST(HatchDrawing, StoredPatternsEndAsTheSettersLeaveThem)
{
    OdHatchPattern stored(2);
    stored.append(OdHatchPatternLine());
    stored[0].m_dLineAngle = 0.25;
    stored[0].m_patternOffset = OdGeVector2d(0.5, 2.0);
    stored[0].m_dashes.append(1.5);
    stored[0].m_dashes.append(-0.5);
    stored.append(OdHatchPatternLine());
    stored[1].m_basePoint = OdGePoint2d(3, 4);
    stored[1].m_patternOffset = OdGeVector2d(0, 7);
    OdStaticRxObject<PatternHost> host;
    OdDbDatabasePtr db = databaseWith(host);
    struct Case {
        OdDbHatch::HatchPatternType type;
        const wchar_t* name;
    };
    for (const Case c : { Case { OdDbHatch::kPreDefined, L"ANSI31" }, Case { OdDbHatch::kPreDefined, L"NOSUCH" },
             Case { OdDbHatch::kUserDefined, L"_USER" }, Case { OdDbHatch::kCustomDefined, L"NOSUCH" } }) {
        for (const bool inDatabase : { false, true }) {
            SCOPED_TRACE(OdAnsiString(OdString(c.name), CP_UTF_8).c_str() + std::string(inDatabase ? " in a database" : ""));
            OdDbHatchPtr asStored = inDatabase ? squareHatch(db) : OdDbHatch::createObject();
            OdDbHatchPtr bySetters = inDatabase ? squareHatch(db) : OdDbHatch::createObject();
            const std::size_t logged = host.lines.size();
            asStored->setPatternAsStored(c.type, c.name, false, 0.5, 2.5, true, &stored);
            const std::size_t loggedAsStored = host.lines.size() - logged;
            bySetters->setPattern(c.type, c.name);
            bySetters->setPatternAngle(0.5);
            if (c.type == OdDbHatch::kUserDefined)
                bySetters->setPatternSpace(2.5);
            else
                bySetters->setPatternScale(2.5);
            bySetters->setPatternDouble(true);
            bySetters->setPatternDefinitions(stored);
            EXPECT_EQ(host.lines.size() - logged - loggedAsStored, loggedAsStored);
            EXPECT_EQ(asStored->patternType(), bySetters->patternType());
            EXPECT_EQ(asStored->patternName(), bySetters->patternName());
            EXPECT_FALSE(asStored->isSolidFill());
            EXPECT_EQ(asStored->patternAngle(), bySetters->patternAngle());
            EXPECT_EQ(asStored->patternScale(), bySetters->patternScale());
            EXPECT_EQ(asStored->patternSpace(), bySetters->patternSpace());
            EXPECT_EQ(asStored->patternDouble(), bySetters->patternDouble());
            ASSERT_EQ(asStored->numPatternDefinitions(), 2);
            for (int i = 0; i < 2; ++i) {
                const OdHatchPatternLine& a = asStored->patternDefinitions()[i];
                EXPECT_EQ(a.m_dLineAngle, stored[i].m_dLineAngle);
                EXPECT_EQ(a.m_basePoint, stored[i].m_basePoint);
                EXPECT_EQ(a.m_patternOffset, stored[i].m_patternOffset);
                EXPECT_EQ(a.m_dashes.size(), stored[i].m_dashes.size());
            }
            // Set again later, the pattern follows a new scale only when looked up.
            asStored->setPatternScale(4.0);
            bySetters->setPatternScale(4.0);
            EXPECT_EQ(asStored->patternDefinitions()[0].m_patternOffset, bySetters->patternDefinitions()[0].m_patternOffset);
        }
    }
    // A pattern the host cannot find is reported for a hatch in the database.
    const std::size_t before = host.lines.size();
    squareHatch(db)->setPatternAsStored(OdDbHatch::kCustomDefined, L"NOSUCH", false, 0.0, 1.0, false, &stored);
    ASSERT_EQ(host.lines.size(), before + 1);
    EXPECT_NE(host.lines.back().find("NOSUCH"), std::string::npos);
}
