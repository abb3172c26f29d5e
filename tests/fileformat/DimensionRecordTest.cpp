// Dimensions in web drawing files: the sizes and order of the common part and of each kind's part
// in both real widths and both point forms, every kind read back equal, and a record cut short.
#include "ObjectRecordTestSupport.h"

#include "database/dimensions/TbDb2LineAngularDimension.h"
#include "database/dimensions/TbDb3PointAngularDimension.h"
#include "database/dimensions/TbDbAlignedDimension.h"
#include "database/dimensions/TbDbArcDimension.h"
#include "database/dimensions/TbDbDiametricDimension.h"
#include "database/dimensions/TbDbOrdinateDimension.h"
#include "database/dimensions/TbDbRadialDimension.h"
#include "database/dimensions/TbDbRadialDimensionLarge.h"
#include "database/dimensions/TbDbRotatedDimension.h"

#include <functional>
#include <memory>
#include <string>

namespace {

TbGePoint3d at(double n)
{
    return TbGePoint3d(n, n + 0.25, n + 0.5);
}

// A kind filled with values of its own, and what its part holds: points, reals and single bytes.
struct Kind {
    const char* name;
    std::function<TbDbDimension*()> make;
    int points;
    int reals;
    int bytes;
};

const Kind kKinds[] = {
    { "rotated", [] { auto* d = new TbDbRotatedDimension(0.5, at(1), at(2), at(3), "<>", TbDbObjectId()); d->setOblique(0.25); return d; }, 3, 2, 0 },
    { "aligned", [] { auto* d = new TbDbAlignedDimension(at(1), at(2), at(3), nullptr, TbDbObjectId()); d->setOblique(0.3); return d; }, 3, 1, 0 },
    { "3-point angular", [] { auto* d = new TbDb3PointAngularDimension(at(1), at(2), at(3), at(4), "x", TbDbObjectId()); d->setExtArcOn(true); return d; }, 4, 0, 1 },
    { "2-line angular", [] { auto* d = new TbDb2LineAngularDimension(at(1), at(2), at(3), at(4), at(5), "", TbDbObjectId()); d->setExtArcOn(true); return d; }, 5, 0, 1 },
    { "arc length", [] {
         auto* d = new TbDbArcDimension(at(1), at(2), at(3), at(4), nullptr, TbDbObjectId());
         d->setIsPartial(true);
         d->setArcStartParam(0.1);
         d->setArcEndParam(2.2);
         d->setHasLeader(true);
         d->setLeader1Point(at(5));
         d->setLeader2Point(at(6));
         d->setArcSymbolType(-3);
         return d;
     }, 6, 2, 3 },
    { "diametric", [] { auto* d = new TbDbDiametricDimension(at(1), at(2), 1.5, nullptr, TbDbObjectId()); d->setExtArcStartAngle(0.1); d->setExtArcEndAngle(0.2); return d; }, 2, 3, 0 },
    { "radial", [] { auto* d = new TbDbRadialDimension(at(1), at(2), 2.5, nullptr, TbDbObjectId()); d->setExtArcStartAngle(0.3); return d; }, 2, 3, 0 },
    { "jogged radius", [] { auto* d = new TbDbRadialDimensionLarge(at(1), at(2), at(3), at(4), 0.7, nullptr, TbDbObjectId()); d->setExtArcEndAngle(1.1); return d; }, 4, 3, 0 },
    { "ordinate", [] { auto* d = new TbDbOrdinateDimension(true, at(2), at(3), nullptr, TbDbObjectId()); d->useYAxis(); d->setOrigin(at(1)); return d; }, 3, 0, 2 },
};

struct Form {
    bool floatReals;
    bool points2d;
};

const Form kForms[] = { { false, false }, { true, true }, { false, true }, { true, false } };

class DimensionRecordTest : public ObjectRecordFixture {
protected:
    enum class Part { kEntity, kDimension, kWhole };

    Bytes fieldsOf(const TbDbDimension& dimension, Form form, Part part = Part::kWhole)
    {
        return writeWith(
            [&] {
                KvFileFiler filer(nullptr, 1, nullptr, false);
                const Kcad::ErrorStatus status = part == Part::kEntity ? dimension.TbDbEntity::dwgOutFields(&filer)
                    : part == Part::kDimension                          ? dimension.TbDbDimension::dwgOutFields(&filer)
                                                                        : dimension.dwgOutFields(&filer);
                EXPECT_EQ(status, Kcad::eOk);
            },
            form.points2d, form.floatReals);
    }

    Kcad::ErrorStatus readInto(TbDbDimension& dimension, const Bytes& bytes, Form form)
    {
        startReading(bytes, target.get(), 11, form.points2d, form.floatReals);
        KvFileFiler filer(nullptr, 1, nullptr, false);
        return dimension.dwgInFields(&filer);
    }

    static size_t sizeOf(Form form, int points, int reals, int bytes)
    {
        const size_t real = form.floatReals ? 4 : 8;
        return points * (form.points2d ? 2 : 3) * real + reals * real + bytes;
    }
};

TEST_F(DimensionRecordTest, PartSizesOfEveryKindInEveryForm)
{
    for (const Form form : kForms) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + (form.floatReals ? " floats" : " doubles") + (form.points2d ? " 2d" : " 3d"));
            std::unique_ptr<TbDbDimension> dimension(kind.make());
            dimension->setDimensionText(nullptr);
            const size_t entity = fieldsOf(*dimension, form, Part::kEntity).size();
            const size_t common = fieldsOf(*dimension, form, Part::kDimension).size();
            const Bytes whole = fieldsOf(*dimension, form);
            // Two points, eight reals (five values and the three block scales), three bytes and an
            // empty text's count.
            EXPECT_EQ(common - entity, sizeOf(form, 2, 8, 5));
            EXPECT_EQ(whole.size() - common, sizeOf(form, kind.points, kind.reals, kind.bytes));
        }
    }
    EXPECT_EQ(sizeOf({ false, false }, 2, 8, 5), 117u);
    EXPECT_EQ(sizeOf({ true, true }, 2, 8, 5), 53u);
    EXPECT_EQ(sizeOf({ false, false }, 3, 2, 0), 88u);
    EXPECT_EQ(sizeOf({ false, false }, 6, 2, 3), 163u);
    EXPECT_EQ(sizeOf({ false, false }, 3, 0, 2), 74u);
}

TEST_F(DimensionRecordTest, KindPartsInTheirOrder)
{
    const Form form { false, false };
    TbDbRotatedDimension rotated(0.5, at(1), at(2), at(3), nullptr, TbDbObjectId());
    rotated.setOblique(0.25);
    size_t common = fieldsOf(rotated, form, Part::kDimension).size();
    Bytes bytes = fieldsOf(rotated, form);
    EXPECT_EQ(readLe<double>(bytes, common), 0.5) << "rotation first";
    EXPECT_EQ(readLe<double>(bytes, common + 8), 1.0);
    EXPECT_EQ(readLe<double>(bytes, bytes.size() - 8), 0.25) << "oblique last";

    std::unique_ptr<TbDbDimension> arc(kKinds[4].make());
    common = fieldsOf(*arc, form, Part::kDimension).size();
    bytes = fieldsOf(*arc, form);
    const double arcOrder[] = { 4, 2, 3, 1 }; // arcPoint, xLine1Point, xLine2Point, centerPoint
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(readLe<double>(bytes, common + 24 * i), arcOrder[i]) << i;
    EXPECT_EQ(bytes[common + 96], 1) << "isPartial";
    EXPECT_EQ(readLe<double>(bytes, common + 97), double(0.1f));
    EXPECT_EQ(readLe<double>(bytes, common + 105), double(2.2f));
    EXPECT_EQ(bytes[common + 113], 1) << "hasLeader";
    EXPECT_EQ(readLe<double>(bytes, common + 114), 5.0);
    EXPECT_EQ(readLe<double>(bytes, common + 138), 6.0);
    EXPECT_EQ(static_cast<int8_t>(bytes[common + 162]), -3) << "symbol type last";

    TbDbOrdinateDimension ordinate(false, at(2), at(3), nullptr, TbDbObjectId());
    ordinate.useYAxis();
    common = fieldsOf(ordinate, form, Part::kDimension).size();
    bytes = fieldsOf(ordinate, form);
    EXPECT_EQ(bytes[common], 0) << "usingXAxis first";
    EXPECT_EQ(bytes[common + 1], 1) << "usingYAxis second";
}

TEST_F(DimensionRecordTest, EveryKindReadsBackEqualInEveryFormAndThroughACopy)
{
    for (const Form form : kForms) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + (form.floatReals ? " floats" : " doubles") + (form.points2d ? " 2d" : " 3d"));
            std::unique_ptr<TbDbDimension> dimension(kind.make());
            dimension->setTextPosition(at(7));
            dimension->useSetTextPosition();
            dimension->setElevation(0.1);
            dimension->setTextRotation(0.2);
            dimension->setTextAttachment(5);
            dimension->setTextLineSpacingStyle(2);
            dimension->setTextLineSpacingFactor(1.5);
            dimension->setHorizontalRotation(0.3);
            dimension->setDimBlockPosition(at(8));
            dimension->setDimBlockRotation(0.4);
            dimension->setDimBlockScale(TbGeScale3d(2, 3, 4));
            const Bytes bytes = fieldsOf(*dimension, form);
            std::unique_ptr<TbDbDimension> back(static_cast<TbDbDimension*>(dimension->isA()->create()));
            ASSERT_EQ(readInto(*back, bytes, form), Kcad::eOk);
            EXPECT_EQ(fieldsOf(*back, form), bytes);
            EXPECT_FALSE(back->isUsingDefaultTextPosition());
            EXPECT_STREQ(back->dimensionText(), dimension->dimensionText());
            EXPECT_EQ(back->textAttachment(), 5);

            if (form.floatReals || form.points2d)
                continue;
            std::unique_ptr<TbDbDimension> copy(static_cast<TbDbDimension*>(dimension->clone()));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(fieldsOf(*copy, form), bytes);
        }
    }
}

TEST_F(DimensionRecordTest, ARecordCutShortIsReported)
{
    const Form form { false, false };
    TbDbRotatedDimension rotated(0.5, at(1), at(2), at(3), nullptr, TbDbObjectId());
    rotated.setOblique(0.25);
    const size_t common = fieldsOf(rotated, form, Part::kDimension).size();
    Bytes bytes = fieldsOf(rotated, form);
    bytes.resize(common + 8 + 3 * 24); // after the third point, without the oblique angle
    TbDbRotatedDimension back;
    EXPECT_EQ(readInto(back, bytes, form), Kcad::eBadStoredData);
    EXPECT_EQ(back.rotation(), 0.5) << "what was read before stays";
    EXPECT_EQ(back.dimLinePoint(), at(3));

    bytes.resize(common - 30); // inside the common part
    TbDbRotatedDimension early;
    EXPECT_EQ(readInto(early, bytes, form), Kcad::eBadStoredData);
}

} // namespace
