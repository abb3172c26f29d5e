// The polyline's record through the web drawing file's filers: every vertex kind in both real
// widths, the counting filer, and damaged records.
#include "tests/fileformat/WebFileTestSupport.h"

#include "database/core/KvArx.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "fileformat/KvStatisticsFiler.h"

namespace {

class PolylineRecordTest : public WebFilerFixture {
protected:
    void SetUp() override { Kv::InitArx(); }
    void TearDown() override { Kv::UnInitArx(); }

    // A closed polyline with constant width 0, elevation 2.5 and one vertex of each kind.
    static void fill(TbDbPolyline& polyline)
    {
        polyline.setClosed(true);
        polyline.polylineImp()->setElevation(2.5);
        polyline.addVertexAt(TbGePoint3d(0.1, 0.2, 0.3), 0, 0, 0);
        polyline.addVertexAt(TbGePoint3d(1.1, 1.2, 1.3), 0, 0.7, 0.9);
        polyline.addVertexAt(TbGePoint3d(2.1, 2.2, 2.3), 0.3, 0, 0);
        polyline.addVertexAt(TbGePoint3d(3.1, 3.2, 3.3), -0.6, 1.7, 1.9);
    }

    Bytes record(const TbDbPolyline& polyline, bool floatReals)
    {
        return writeWith(
            [&](KvFileFiler& filer) { EXPECT_EQ(polyline.polylineImp()->dwgOutFields(&filer), Kcad::eOk); },
            floatReals);
    }
};

TEST_F(PolylineRecordTest, EveryKindCrossesBothRealWidths)
{
    TbDbPolyline source;
    fill(source);
    for (const bool floatReals : { false, true }) {
        SCOPED_TRACE(floatReals ? "float reals" : "double reals");
        const Bytes bytes = record(source, floatReals);
        KvFileReadStream settings;
        settings.Init(floatReals, false);
        KvStatisticsFiler counter(&settings, TbDb::kKvEntityFileVersion11, 1);
        ASSERT_EQ(source.polylineImp()->dwgOutFields(&counter), Kcad::eOk);
        EXPECT_EQ(counter.GetCount(), bytes.size());

        startReading(bytes, floatReals);
        TbDbPolyline read;
        ASSERT_EQ(read.polylineImp()->dwgInFields(reader().get()), Kcad::eOk);
        EXPECT_TRUE(read.isClosed());
        EXPECT_EQ(read.polylineImp()->elevation(), 2.5);
        ASSERT_EQ(read.numVerts(), source.numVerts());
        const auto expect = [floatReals](double value) {
            return floatReals ? static_cast<double>(static_cast<float>(value)) : value;
        };
        for (unsigned i = 0; i < source.numVerts(); ++i) {
            const TbDbPolylineImp::stuPoint* want = source.polylineImp()->GetData(i);
            const TbDbPolylineImp::stuPoint* got = read.polylineImp()->GetData(i);
            EXPECT_EQ(got->kind, want->kind) << i;
            EXPECT_EQ(got->point, TbGePoint3d(expect(want->point.x), expect(want->point.y), expect(want->point.z))) << i;
            EXPECT_EQ(got->bulge, expect(want->bulge)) << i;
            EXPECT_EQ(got->startWidth, expect(want->startWidth)) << i;
            EXPECT_EQ(got->endWidth, expect(want->endWidth)) << i;
        }
    }
}

// A record cut anywhere, or one whose vertices never end, fails with the filer's status instead of
// reading on; nothing leaks.
TEST_F(PolylineRecordTest, DamagedRecordsFailCleanly)
{
    TbDbPolyline source;
    fill(source);
    const Bytes whole = record(source, false);
    std::vector<Bytes> damaged;
    for (size_t length = 0; length + 1 < whole.size(); ++length)
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    // Vertices of kind 1 until the data ends, without the closing 0.
    Bytes endless(whole.begin(), whole.begin() + 17);
    for (int i = 0; i < 50; ++i) {
        endless.push_back(1);
        for (int k = 0; k < 3; ++k)
            appendDouble(endless, i);
    }
    damaged.push_back(endless);
    for (size_t i = 0; i < damaged.size(); ++i) {
        startReading(damaged[i]);
        TbDbPolyline read;
        EXPECT_NE(read.polylineImp()->dwgInFields(reader().get()), Kcad::eOk) << "length " << damaged[i].size();
    }
    startReading(whole);
    TbDbPolyline read;
    EXPECT_EQ(read.polylineImp()->dwgInFields(reader().get()), Kcad::eOk);
    EXPECT_EQ(read.numVerts(), 4u);
}

} // namespace
