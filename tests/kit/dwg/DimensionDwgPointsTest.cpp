// The defining points of radius and diameter dimensions read from a DWG file are those the same
// drawing's DXF twin gives in groups 10 and 15.
#include "DwgReadSupport.h"

#include "kit/db/OdDbDiametricDimension.h"
#include "kit/db/OdDbRadialDimension.h"

#include <gtest/gtest.h>

namespace {

void ExpectAt(const OdGePoint3d& actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, 1e-6);
    EXPECT_NEAR(actual.y, y, 1e-6);
}

} // namespace

TEST(DimensionDwgPoints, RadiusAndDiameterPointsAsTheTwinDxfHasThem)
{
    const std::string bytes = dwgtest::corpusBytes("realworld/sample_AC1018.dwg");
    if (bytes.empty())
        GTEST_SKIP() << "shared drawings not present";
    OdDbDatabasePtr db = dwgtest::readDwg(bytes);
    OdDbDiametricDimensionPtr diameter
        = OdDbDiametricDimension::cast(db->getOdDbObjectId(OdDbHandle(0x522)).openObject().get());
    ASSERT_FALSE(diameter.isNull());
    ExpectAt(diameter->chordPoint(), 649.4723055577938, 25.73998274658328);
    ExpectAt(diameter->farChordPoint(), 603.8746989747631, 25.73998274658328);
    OdDbRadialDimensionPtr radius
        = OdDbRadialDimension::cast(db->getOdDbObjectId(OdDbHandle(0x51F)).openObject().get());
    ASSERT_FALSE(radius.isNull());
    ExpectAt(radius->center(), 569.6764940374901, 25.73998274658328);
    ExpectAt(radius->chordPoint(), 577.7370882426746, 33.80057695176783);

    // Written and read again they stay where they are.
    OdDbDatabasePtr again = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015));
    OdDbDiametricDimensionPtr copy
        = OdDbDiametricDimension::cast(again->getOdDbObjectId(OdDbHandle(0x522)).openObject().get());
    ASSERT_FALSE(copy.isNull());
    ExpectAt(copy->chordPoint(), 649.4723055577938, 25.73998274658328);
    ExpectAt(copy->farChordPoint(), 603.8746989747631, 25.73998274658328);
}
