// Every web drawing the converter writes reads back with what it held: each shared drawing the kit
// reads goes to a web drawing and from there to DXF and DWG through the converter's own entry point,
// and the DXF holds per block what the drawing converted straight through the engine holds. Classes
// the web drawing cannot carry yet are left out, named in the log; a web drawing naming a class the
// reader cannot create fails with the record named.
#include "CliTestSupport.h"

#include "app/engine/Korvel.h"
#include "app/engine/KvOcxObject.h"
#include "foundation/KvInIData.h"
#include "foundation/KvSingleton.h"
#include "kit/db/OdDbArc.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbObjectIterator.h"
#include "kit/db/OdDbPoint.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbText.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::conversionCommand;
using clitest::runCommand;

const std::string kSucceeded = "{\"code\":0,\"message\":\"true\"}";
const std::string kReadFailed = "{\"code\":1,\"message\":\"false\"}";

// The classes a web drawing does not carry yet, with the issue that adds each: none left.
const std::map<std::string, const char*> kNotCarriedYet = {};

std::string narrow(const OdString& text)
{
    return std::string(static_cast<const char*>(text));
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Host services that keep the warnings of a read.
class WarningServices : public ExHostAppServices {
public:
    void warning(const OdString& message) override { warnings.push_back(narrow(message)); }
    std::vector<std::string> warnings;
};

// One entity as the comparison sees it: its class and the numbers of its geometry (empty for classes
// whose geometry is not compared).
struct Shape {
    std::string type;
    std::vector<double> lengths;
    std::vector<double> ratios;
};

struct Block {
    std::map<std::string, int> counts;
    std::map<OdUInt64, Shape> shapes;
};

struct Drawing {
    bool read = false;
    std::vector<std::string> warnings;
    std::map<std::string, Block> blocks;
    double size = 0.0;
};

void addPoint(std::vector<double>& out, const OdGePoint3d& p)
{
    out.insert(out.end(), { p.x, p.y, p.z });
}

// The geometry compared: points and lengths against the drawing's size, angles and scales as they are.
Shape shapeOf(const OdDbEntity* entity)
{
    Shape shape { narrow(entity->isA()->name()), {}, {} };
    if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
        addPoint(shape.lengths, line->startPoint());
        addPoint(shape.lengths, line->endPoint());
    } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
        addPoint(shape.lengths, arc->center());
        shape.lengths.push_back(arc->radius());
        shape.ratios.insert(shape.ratios.end(), { arc->startAngle(), arc->endAngle() });
    } else if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
        addPoint(shape.lengths, circle->center());
        shape.lengths.push_back(circle->radius());
    } else if (const OdDbPoint* point = OdDbPoint::cast(entity).get()) {
        addPoint(shape.lengths, point->position());
    } else if (const OdDbText* text = OdDbText::cast(entity).get()) {
        addPoint(shape.lengths, text->position());
        addPoint(shape.lengths, text->alignmentPoint());
        shape.lengths.push_back(text->height());
        shape.ratios.insert(shape.ratios.end(), { text->rotation(), text->widthFactor() });
    } else if (const OdDbBlockReference* insert = OdDbBlockReference::cast(entity).get()) {
        addPoint(shape.lengths, insert->position());
        const OdGeScale3d scale = insert->scaleFactors();
        shape.ratios.insert(shape.ratios.end(), { scale.sx, scale.sy, scale.sz, insert->rotation() });
    }
    return shape;
}

// Reads a drawing with the kit: per block (by upper-case name) the entity counts by class and the
// compared geometry by handle, the warnings of the read, and the size of the box of the points.
Drawing readDrawing(const fs::path& path)
{
    Drawing drawing;
    OdStaticRxObject<WarningServices> services;
    try {
        OdDbDatabasePtr db = services.readFile(OdString(path.string().c_str(), CP_UTF_8));
        if (db.isNull())
            return drawing;
        drawing.read = true;
        OdGePoint3d low(HUGE_VAL, HUGE_VAL, HUGE_VAL);
        OdGePoint3d high(-HUGE_VAL, -HUGE_VAL, -HUGE_VAL);
        OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
        for (OdDbSymbolTableIteratorPtr records = table->newIterator(); !records->done(); records->step()) {
            OdDbBlockTableRecordPtr record = records->getRecordId().safeOpenObject();
            Block& block = drawing.blocks[upper(narrow(record->getName()))];
            for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
                OdDbEntityPtr entity = it->entity();
                if (entity.isNull())
                    continue;
                Shape shape = shapeOf(entity.get());
                ++block.counts[shape.type];
                for (size_t i = 0; i + 2 < shape.lengths.size(); i += 3) {
                    low.x = std::min(low.x, shape.lengths[i]);
                    low.y = std::min(low.y, shape.lengths[i + 1]);
                    low.z = std::min(low.z, shape.lengths[i + 2]);
                    high.x = std::max(high.x, shape.lengths[i]);
                    high.y = std::max(high.y, shape.lengths[i + 1]);
                    high.z = std::max(high.z, shape.lengths[i + 2]);
                }
                if (!shape.lengths.empty())
                    block.shapes[OdUInt64(entity->objectId().getHandle())] = std::move(shape);
            }
        }
        if (low.x <= high.x)
            drawing.size = std::max({ high.x - low.x, high.y - low.y, high.z - low.z });
    } catch (const OdError& error) {
        drawing.read = false;
        drawing.warnings.push_back("OdError " + narrow(error.description()));
    }
    drawing.warnings.insert(drawing.warnings.end(), services.warnings.begin(), services.warnings.end());
    return drawing;
}

// The warnings of a read that say an object was skipped.
std::vector<std::string> skippedLines(const Drawing& drawing)
{
    std::vector<std::string> lines;
    for (const std::string& line : drawing.warnings)
        if (line.find("skipped") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Converts source through the engine alone into a DXF, as the converter reads and writes drawings.
bool throughEngine(const fs::path& source, const fs::path& target)
{
    std::string title;
    KvOcxObject* object = Korvel::CreateKorvel(1700, 1200, title, nullptr, true, 0, 0, nullptr);
    const int readContent = static_cast<int>(KvSingleton<KvInIData>::getInstance()->getDwgReadContent());
    const bool done = Korvel::ReadFile(source.c_str(), object, readContent, false, nullptr, true, true)
        && Korvel::WriteFile(target.c_str(), object, nullptr, false, false);
    Korvel::FreeKorvel(object);
    return done;
}

// What a drawing's entities are expected to be after the web drawing: the classes it cannot carry
// yet are gone.
std::map<std::string, int> carried(std::map<std::string, int> counts)
{
    for (const auto& [name, issue] : kNotCarriedYet)
        counts.erase(name);
    return counts;
}

// Every drawing of the shared drawings by its path inside them.
std::vector<std::string> corpusDrawings()
{
    std::vector<std::string> names;
    const fs::path root = clitest::corpusFile("");
    if (root.empty())
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = upper(entry.path().extension().string());
        if (entry.is_regular_file() && (extension == ".DWG" || extension == ".DXF"))
            names.push_back(fs::relative(entry.path(), root).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool sameShape(const Shape& a, const Shape& b, double tolerance)
{
    if (a.type != b.type || a.lengths.size() != b.lengths.size() || a.ratios.size() != b.ratios.size())
        return false;
    for (size_t i = 0; i < a.lengths.size(); ++i)
        if (!(std::fabs(a.lengths[i] - b.lengths[i]) <= tolerance))
            return false;
    for (size_t i = 0; i < a.ratios.size(); ++i)
        if (!(std::fabs(a.ratios[i] - b.ratios[i]) <= 1e-9))
            return false;
    return true;
}

std::string describe(OdUInt64 handle, const Shape& shape)
{
    std::ostringstream text;
    text.precision(17);
    text << shape.type << " " << std::hex << handle << std::dec << ":";
    for (double value : shape.lengths)
        text << " " << value;
    text << " /";
    for (double value : shape.ratios)
        text << " " << value;
    return text.str();
}

// The expected shapes of a block that the block read back lacks. An entity keeps its handle where
// the conversion keeps it; the entities of anonymous blocks made while writing get new handles, so
// what the handle does not match is looked for among the shapes of its class left over.
std::vector<std::string> unmatchedShapes(
    const std::map<OdUInt64, Shape>& expected, const std::map<OdUInt64, Shape>& actual, double tolerance)
{
    std::map<OdUInt64, const Shape*> left;
    for (const auto& [handle, shape] : actual)
        left[handle] = &shape;
    std::vector<std::pair<OdUInt64, const Shape*>> pending;
    for (const auto& [handle, shape] : expected) {
        const auto same = left.find(handle);
        if (same != left.end() && sameShape(shape, *same->second, tolerance))
            left.erase(same);
        else
            pending.emplace_back(handle, &shape);
    }
    std::vector<std::string> missing;
    for (const auto& [handle, shape] : pending) {
        const auto match = std::find_if(left.begin(), left.end(),
            [&](const auto& entry) { return sameShape(*shape, *entry.second, tolerance); });
        if (match != left.end())
            left.erase(match);
        else
            missing.push_back(describe(handle, *shape) + " is not there alike");
    }
    return missing;
}

class WebDrawingRoundTrip : public ::testing::TestWithParam<std::string> { };

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_P(WebDrawingRoundTrip, ReadsBackWithWhatItHeld)
{
    const fs::path source = clitest::corpusFile(GetParam());
    ASSERT_FALSE(source.empty());
    clitest::TempFolder folder;
    const fs::path straight = fs::path(folder.path()) / "straight.dxf";
    if (!throughEngine(source, straight))
        GTEST_SKIP() << GetParam() << ": the kit does not read this drawing";

    EXPECT_EQ(runCommand({ conversionCommand(source, folder.path(), "web.kvweb") }), kSucceeded);
    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_EQ(runCommand({ conversionCommand(web, folder.path(), "back.dxf") }), kSucceeded);
    ASSERT_EQ(runCommand({ conversionCommand(web, folder.path(), "back.dwg") }), kSucceeded);

    const Drawing expected = readDrawing(straight);
    const Drawing dxf = readDrawing(fs::path(folder.path()) / "back.dxf");
    const Drawing dwg = readDrawing(fs::path(folder.path()) / "back.dwg");
    ASSERT_TRUE(expected.read);
    ASSERT_TRUE(dxf.read);
    ASSERT_TRUE(dwg.read);
    EXPECT_EQ(skippedLines(dxf), std::vector<std::string>()) << "the DXF from the web drawing";
    EXPECT_EQ(skippedLines(dwg), std::vector<std::string>()) << "the DWG from the web drawing";

    const double tolerance = 1e-9 * std::max(1.0, expected.size);
    for (const auto& [name, block] : expected.blocks) {
        const auto found = dxf.blocks.find(name);
        if (found == dxf.blocks.end()) {
            EXPECT_TRUE(carried(block.counts).empty()) << "block " << name << " is missing";
            continue;
        }
        EXPECT_EQ(found->second.counts, carried(block.counts)) << "block " << name;
        for (const std::string& unmatched : unmatchedShapes(block.shapes, found->second.shapes, tolerance))
            ADD_FAILURE() << "block " << name << ": " << unmatched;
    }
    for (const auto& [name, block] : dxf.blocks)
        if (expected.blocks.count(name) == 0) {
            EXPECT_TRUE(block.counts.empty()) << "block " << name << " is new";
        }
}

INSTANTIATE_TEST_SUITE_P(Corpus, WebDrawingRoundTrip, ::testing::ValuesIn(corpusDrawings()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WebDrawingRoundTrip);

// A drawing of our own with a line, a multiline text and a hatch: its web drawing reads back with all
// three, and the log names nothing left out.
TEST(WebDrawingLeftOut, ALineAMultilineTextAndAHatchComeBack)
{
    const fs::path source = fs::path(clitest::programFolder()) / KV_TEST_DATA_DIR / "dxf" / "line_mtext_hatch.dxf";
    clitest::TempFolder folder;
    std::string log;
    {
        clitest::LogCapture capture;
        EXPECT_EQ(runCommand({ conversionCommand(source, folder.path(), "web.kvweb") }), kSucceeded);
        log = capture.finish();
    }
    EXPECT_EQ(log.find("left out: a web drawing reader cannot create the class"), std::string::npos) << log;

    const fs::path web = fs::path(folder.path()) / "web.kvweb";
    ASSERT_EQ(runCommand({ conversionCommand(web, folder.path(), "back.dxf") }), kSucceeded);
    const Drawing back = readDrawing(fs::path(folder.path()) / "back.dxf");
    ASSERT_TRUE(back.read);
    const auto model = back.blocks.find("*MODEL_SPACE");
    ASSERT_NE(model, back.blocks.end());
    EXPECT_EQ(model->second.counts,
        (std::map<std::string, int> { { "AcDbHatch", 1 }, { "AcDbLine", 1 }, { "AcDbMText", 1 } }));
    EXPECT_NE(fileText(fs::path(folder.path()) / "back.dxf").find("\nTwo\\Plines\r\n"), std::string::npos);
    const auto line = model->second.shapes.find(0x30);
    ASSERT_NE(line, model->second.shapes.end());
    EXPECT_EQ(line->second.lengths, (std::vector<double> { 0, 0, 0, 10, 5, 0 }));
}

// A web drawing whose line record names another class: one the reader cannot create, or one it does
// not know. The conversion answers the read failure and the log names the record and its class.
TEST(WebDrawingLeftOut, ARecordOfAClassTheReaderCannotCreateFailsNamed)
{
    const fs::path source = fs::path(clitest::programFolder()) / KV_TEST_DATA_DIR / "dxf" / "line_mtext_hatch.dxf";
    clitest::TempFolder folder;
    const std::string plain = "{\"srcpath\":\"" + source.string() + "\",\"outpath\":\"" + folder.path()
        + "\",\"outname\":\"plain.kvweb\",\"compression\":0}";
    ASSERT_EQ(runCommand({ plain }), kSucceeded);
    const std::string written = fileText(fs::path(folder.path()) / "plain.kvweb");

    // The line's record: class 33, version 1, file id, flags, then the line's handle 30.
    size_t at = std::string::npos;
    for (size_t i = 0; i + 21 <= written.size(); ++i) {
        OdUInt64 handle = 0;
        std::memcpy(&handle, written.data() + i + 13, 8);
        if (written.compare(i, 4, std::string("\x21\x00\x01\x00", 4)) == 0 && handle == 0x30) {
            at = i;
            break;
        }
    }
    ASSERT_NE(at, std::string::npos);

    struct Case {
        short classId;
        const char* named;
    };
    for (const Case& c : { Case { 25, "class TbDbObject (25)) cannot be read, code 3279" },
             Case { 999, "class id 999, unknown) cannot be read, code 3279" } }) {
        std::string patched = written;
        std::memcpy(patched.data() + at, &c.classId, 2);
        const fs::path web = fs::path(folder.path()) / ("patched" + std::to_string(c.classId) + ".kvweb");
        std::ofstream(web, std::ios::binary) << patched;
        clitest::LogCapture capture;
        EXPECT_EQ(runCommand({ conversionCommand(web, folder.path(), "back.dxf") }), kReadFailed);
        const std::string log = capture.finish();
        EXPECT_NE(log.find("}KvFileRead: record "), std::string::npos) << log;
        EXPECT_NE(log.find(c.named), std::string::npos) << log;
        EXPECT_NE(log.find("KvFileOpt::readFile read.Do error,code:3279"), std::string::npos) << log;
    }
}
