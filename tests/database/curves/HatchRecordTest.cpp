// The hatch's record through the web drawing file's filers: edge loops in both real widths, the
// counts the record can hold, and damaged records.
#include "tests/fileformat/WebFileTestSupport.h"

#include "database/core/KvArx.h"
#include "database/curves/TbDbHatch.h"
#include "fileformat/KvStatisticsFiler.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"
#include "geometry/facade/TbGeVector2d.h"

#include <algorithm>

namespace {

class HatchRecordTest : public WebFilerFixture {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }

    Bytes record(const TbDbHatch& hatch, bool floatReals = false)
    {
        return writeWith(
            [&](KvFileFiler& filer) { EXPECT_EQ(hatch.hatchImp()->dwgOutFields(&filer), Kcad::eOk); }, floatReals);
    }

    // The bytes read back into a new hatch; the reader's status.
    Kcad::ErrorStatus readBack(const Bytes& bytes, TbDbHatch& into, bool floatReals = false)
    {
        startReading(bytes, floatReals);
        return into.hatchImp()->dwgInFields(reader().get());
    }

    // The bytes the counting filer gives for the entity's whole record.
    static unsigned counted(const TbDbHatch& hatch, Kcad::ErrorStatus expected)
    {
        KvStatisticsFiler counter(nullptr, TbDb::kKvEntityFileVersion11, 1);
        EXPECT_EQ(hatch.dwgOutFields(&counter), expected);
        return counter.GetCount();
    }
};

TbArray<double> numbers(std::initializer_list<double> values)
{
    TbArray<double> out;
    for (const double value : values)
        out.append(value);
    return out;
}

TbArray<int> types(std::initializer_list<int> values)
{
    TbArray<int> out;
    for (const int value : values)
        out.append(value);
    return out;
}

// An edge loop of a line, a clockwise arc, an elliptical arc and a spline.
void addEdgeLoop(TbDbHatch& hatch)
{
    TbArray<TbGeCurve2d*> curves;
    curves.append(new TbGeLineSeg2d(TbGePoint2d(0.1, 0.2), TbGePoint2d(4.3, 0.2)));
    curves.append(new TbGeCircArc2d(TbGePoint2d(2, 0.5), 2.25, 0.3, 2.9, TbGeVector2d::kXAxis, true));
    curves.append(new TbGeEllipArc2d(
        TbGePoint2d(1, 1), TbGeVector2d(1, 0), TbGeVector2d(0, 1), 3.5, 1.25, 0.1, 3.3));
    auto* spline = new TbGeNurbCurve2d();
    TbArray<TbGePoint2d> points;
    for (const TbGePoint2d& point : { TbGePoint2d(0, 0), TbGePoint2d(1, 2), TbGePoint2d(3, 2), TbGePoint2d(4, 0) })
        points.append(point);
    spline->set(3, numbers({ 0, 0, 0, 0, 1, 1, 1, 1 }), points, TbArray<double>(), false);
    curves.append(spline);
    ASSERT_EQ(hatch.appendLoop(1 | 16, curves, types({ 1, 2, 3, 4 })), Kcad::eOk);
}

// A hatch of every part: a pattern line, a polyline loop, an edge loop of each edge type, gradient.
void fillHatch(TbDbHatch& hatch)
{
    hatch.setPattern(2, "ANSI31");
    hatch.setHatchObjectType(1);
    hatch.setGradient(1, "LINEAR");
    hatch.setPatternAngle(0.1);
    hatch.addPatternDefinition(0.5, 1, 2, 3, 4, numbers({ 5, -6 }));
    TbArray<TbGePoint2d> square;
    for (const TbGePoint2d& point : { TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(1, 1), TbGePoint2d(0, 1) })
        square.append(point);
    hatch.appendLoop(1, square, numbers({ 0.5 }));
    addEdgeLoop(hatch);
    TbArray<TbCmColor> colours;
    colours.append(TbCmColor());
    colours.append(TbCmColor());
    hatch.setGradientColors(colours, numbers({ 0, 1 }));
}

TEST_F(HatchRecordTest, EdgeLoopsAndTypesCrossBothRealWidths)
{
    TbDbHatch source;
    fillHatch(source);
    for (const bool floatReals : { false, true }) {
        SCOPED_TRACE(floatReals ? "float reals" : "double reals");
        const Bytes bytes = record(source, floatReals);
        KvFileReadStream settings;
        settings.Init(floatReals, false);
        KvStatisticsFiler counter(&settings, TbDb::kKvEntityFileVersion11, 1);
        ASSERT_EQ(source.hatchImp()->dwgOutFields(&counter), Kcad::eOk);
        EXPECT_EQ(counter.GetCount(), bytes.size());

        TbDbHatch read;
        ASSERT_EQ(readBack(bytes, read, floatReals), Kcad::eOk);
        const auto real = [floatReals](double value) {
            return floatReals ? static_cast<double>(static_cast<float>(value)) : value;
        };
        EXPECT_EQ(read.patternAngle(), double(0.1f));
        EXPECT_EQ(read.hatchObjectType(), 1);
        EXPECT_EQ(read.gradientType(), 1);
        EXPECT_EQ(read.numPatternDefinitions(), 1);
        ASSERT_EQ(read.numLoops(), 2);

        int loopType = 0;
        TbArray<TbGeCurve2d*> curves;
        TbArray<int> edgeTypes;
        ASSERT_EQ(read.getLoopAt(1, loopType, curves, edgeTypes), Kcad::eOk);
        EXPECT_EQ(loopType, 1 | 16);
        ASSERT_EQ(edgeTypes.length(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(edgeTypes[i], i + 1);
        const auto* line = static_cast<const TbGeLineSeg2d*>(curves[0]);
        EXPECT_EQ(line->startPoint(), TbGePoint2d(real(0.1), real(0.2)));
        EXPECT_EQ(line->endPoint(), TbGePoint2d(real(4.3), real(0.2)));
        const auto* arc = static_cast<const TbGeCircArc2d*>(curves[1]);
        EXPECT_TRUE(arc->isClockWise());
        EXPECT_EQ(arc->radius(), 2.25);
        EXPECT_NEAR(arc->startAng(), real(0.3), 1e-12);
        EXPECT_NEAR(arc->endAng(), real(2.9), 1e-12);
        const auto* ellipse = static_cast<const TbGeEllipArc2d*>(curves[2]);
        EXPECT_EQ(ellipse->majorRadius(), 3.5);
        EXPECT_EQ(ellipse->minorRadius(), 1.25);
        EXPECT_NEAR(ellipse->endAng(), real(3.3), 1e-12);
        const auto* spline = static_cast<const TbGeNurbCurve2d*>(curves[3]);
        ASSERT_EQ(spline->numControlPoints(), 4);
        TbGePoint2d control;
        spline->getControlPointAt(1, control);
        EXPECT_EQ(control, TbGePoint2d(1, 2));
    }
}

// Counts the record holds in a byte or a 16-bit word: up to the limit they cross, beyond it the
// write is refused before anything is written.
TEST_F(HatchRecordTest, CountsBeyondTheRecordAreRefusedWhole)
{
    TbArray<TbCmColor> colours;
    TbArray<double> values;
    for (int i = 0; i < 127; ++i) {
        colours.append(TbCmColor());
        values.append(i / 127.0);
    }
    TbDbHatch hatch;
    hatch.setGradientColors(colours, values);
    for (const size_t dashes : { size_t(128), size_t(32767) }) {
        TbArray<double> lengths;
        for (size_t i = 0; i < dashes; ++i)
            lengths.append(i % 2 == 0 ? 1.0 : -0.5);
        hatch.addPatternDefinition(0, 0, 0, 0, 1, lengths);
    }
    TbDbHatch read;
    ASSERT_EQ(readBack(record(hatch), read), Kcad::eOk);
    TbArray<TbCmColor> readColours;
    TbArray<double> readValues;
    read.getGradientColors(readColours, readValues);
    EXPECT_EQ(readColours.length(), 127);
    EXPECT_EQ(readValues.length(), 127);
    ASSERT_EQ(read.numPatternDefinitions(), 2);
    for (int k = 0; k < 2; ++k) {
        double a = 0, bx = 0, by = 0, ox = 0, oy = 0;
        TbArray<double> dashes;
        read.getPatternDefinitionAt(k, a, bx, by, ox, oy, dashes);
        EXPECT_EQ(dashes.length(), k == 0 ? 128 : 32767);
    }
    EXPECT_GT(counted(hatch, Kcad::eOk), 0u);

    const auto oneMore = [&](int which) {
        auto over = std::make_unique<TbDbHatch>();
        TbArray<TbCmColor> c = colours;
        TbArray<double> v = values;
        if (which == 0)
            c.append(TbCmColor());
        if (which == 1)
            v.append(1.0);
        over->setGradientColors(c, v);
        if (which == 2) {
            for (int i = 0; i < 32768; ++i)
                over->addPatternDefinition(0, 0, 0, 0, 1, TbArray<double>());
        }
        if (which == 3) {
            TbArray<double> lengths;
            for (int i = 0; i < 32768; ++i)
                lengths.append(1.0);
            over->addPatternDefinition(0, 0, 0, 0, 1, lengths);
        }
        return over;
    };
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(counted(*oneMore(which), Kcad::eInvalidInput), 0u);
    }
}

// A valid record damaged in each way answers the filer's failure, or, for an edge type without
// curve data, reads with edge and type lists of one length; nothing leaks.
TEST_F(HatchRecordTest, DamagedRecordsFailCleanly)
{
    TbDbHatch source;
    fillHatch(source);
    const Bytes whole = record(source);
    // Offsets into the record, found by their values: the definition line (count 1, five reals,
    // two dashes) and the two loops behind it.
    Bytes line;
    appendU16(line, 1);
    for (const double value : { 0.5, 1.0, 2.0, 3.0, 4.0 })
        appendDouble(line, value);
    appendU16(line, 2);
    const auto found = std::search(whole.begin(), whole.end(), line.begin(), line.end());
    ASSERT_NE(found, whole.end());
    const size_t lineCountAt = static_cast<size_t>(found - whole.begin());
    const size_t dashCountAt = lineCountAt + 2 + 5 * 8;
    const size_t firstLoopAt = dashCountAt + 2 + 2 * 8;
    ASSERT_EQ(whole[firstLoopAt], 1);
    const size_t secondLoopAt = firstLoopAt + 1 + 1 + 4 + 4 * (16 + 8);
    ASSERT_EQ(whole[secondLoopAt], 2);

    struct Case {
        std::string name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    for (size_t length = 0; length < whole.size(); ++length)
        cases.push_back({ "cut at " + std::to_string(length), Bytes(whole.begin(), whole.begin() + long(length)) });
    Bytes huge = whole;
    putLe<int32_t>(huge, firstLoopAt + 2, 0x7FFFFFFF);
    cases.push_back({ "loop item count", huge });
    Bytes lines(whole.begin(), whole.begin() + long(lineCountAt));
    appendU16(lines, 0x7FFF);
    appendDouble(lines, 1);
    cases.push_back({ "pattern-line count", lines });
    Bytes dashes(whole.begin(), whole.begin() + long(dashCountAt));
    appendU16(dashes, 0x7FFF);
    appendDouble(dashes, 1);
    cases.push_back({ "dash count", dashes });
    Bytes kinds(whole.begin(), whole.begin() + long(firstLoopAt));
    kinds.insert(kinds.end(), 40, 9);
    cases.push_back({ "unknown loop kinds", kinds });
    for (const Case& c : cases) {
        TbDbHatch read;
        EXPECT_NE(readBack(c.bytes, read), Kcad::eOk) << c.name;
    }

    // The edge loop's first edge (a line) turned into type 6: its type byte is read alone, so the
    // line's two points are read as the next type and data; the lists stay aligned either way.
    Bytes sixth = whole;
    sixth[secondLoopAt + 1 + 1 + 4] = 6;
    TbDbHatch read;
    readBack(sixth, read);
    for (int i = 0; i < read.numLoops(); ++i) {
        int loopType = 0;
        TbArray<TbGeCurve2d*> curves;
        TbArray<int> edgeTypes;
        if (read.getLoopAt(i, loopType, curves, edgeTypes) == Kcad::eOk) {
            EXPECT_EQ(curves.length(), edgeTypes.length());
            for (int k = 0; k < edgeTypes.length(); ++k)
                EXPECT_TRUE(TbDbHatchImp::IsEdgeType(edgeTypes[k]));
        }
    }
}

} // namespace
