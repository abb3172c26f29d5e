/*
 * Takes raster images and wipeouts from a kit drawing into the engine's database and back, and
 * compares what arrives with what was set. Entities go into the kit model space, read() converts
 * them, engineModelSpace() lists the results, and writeBack() turns the engine's database into kit
 * entities again. Results are matched to inputs by index, so the order of adding is part of the
 * expectations. Links to definitions and layers are tested by seeding the context's id maps
 * through the callbacks.
 */
#include "ConversionRoadTestSupport.h"

#include "database/core/KvTbut.h"
#include "database/core/TbCmColor.h"
#include "database/core/resbuf.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbWipeout.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/runtime/OdResBuf.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Serves the kit's and the engine's arrays alike, since both offer length() and elements with x
// and y; a z coordinate is dropped. The pairs are compared with ==, so no tolerance applies.
template <class Array> Points pointsOf(const Array& array)
{
    Points points;
    for (int i = 0; i < static_cast<int>(array.length()); ++i)
        points.emplace_back(array[i].x, array[i].y);
    return points;
}

// Size and placement are the same for the images built here, so their clip boundaries, display
// values and definitions are what differ. The 20 by 10 vectors keep the 2:1 ratio of the 200 by
// 100 size.
OdDbRasterImagePtr kitImage()
{
    OdDbRasterImagePtr image = OdDbRasterImage::createObject();
    image->setImageSize(OdGeVector2d(200, 100));
    image->setOrientation(OdGePoint3d(1, 2, 0), OdGeVector3d(20, 0, 0), OdGeVector3d(0, 10, 0));
    return image;
}

class CreatorOdDbRasterImageTest : public ConversionRoadTest { };

} // namespace

TEST_F(CreatorOdDbRasterImageTest, ClipBoundariesKeepTheirPointsInOrderBothWays)
{
    struct Row {
        Points clip;
        int type;
    };
    // No points give type 0, two opposite corners give type 1 and a polygon gives type 2. The
    // polygon repeats (10, 10) at its end, and that closing point must survive: five points go in
    // and five come out.
    const Row rows[] = {
        { {}, 0 },
        { { { 10, 10 }, { 150, 80 } }, 1 },
        { { { 10, 10 }, { 150, 20 }, { 120, 90 }, { 30, 70 }, { 10, 10 } }, 2 },
    };
    for (const Row& row : rows) {
        OdDbRasterImagePtr image = kitImage();
        OdGePoint2dArray clip;
        for (const auto& [x, y] : row.clip)
            clip.append(OdGePoint2d(x, y));
        image->setClipBoundary(clip);
        // The kit derives the type from the points. Checking it before the conversion separates a
        // wrong test input from a conversion that changes the type.
        ASSERT_EQ(image->clipBoundaryType(), row.type);
        addToKitModelSpace(image);
    }
    ASSERT_TRUE(read());
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EngineObject<TbDbRasterImage> image(ids[i]);
        ASSERT_TRUE(image.isA());
        EXPECT_EQ(image->clipBoundaryType(), rows[i].type) << i;
        EXPECT_EQ(pointsOf(image->clipBoundary()), rows[i].clip) << i;
        // Holds for the row without a clip boundary too: an unclipped image still has an outline.
        EXPECT_GE(image->getVertices().length(), 4) << i;
        EXPECT_EQ(image->getImageSize(), TbGeVector2d(200, 100));
    }

    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        OdDbRasterImagePtr image = written[i];
        EXPECT_EQ(image->clipBoundaryType(), rows[i].type) << i;
        EXPECT_EQ(pointsOf(image->clipBoundary()), rows[i].clip) << i;
        OdGePoint3d origin;
        OdGeVector3d u, v;
        image->getOrientation(origin, u, v);
        EXPECT_EQ(origin, OdGePoint3d(1, 2, 0));
        EXPECT_EQ(u, OdGeVector3d(20, 0, 0));
    }
}

// Definition ids are translated through m_imageDefsOd2Tb on reading and m_imageDefsTb2Od on
// writing. An id with no entry must arrive as a null id while the other values of the image still
// cross.
TEST_F(CreatorOdDbRasterImageTest, DisplayValuesAndDefinitionsCross)
{
    // A definition with a counterpart, one without, and values of the kit's signed bytes.
    OdDbRasterImageDefPtr mapped = OdDbRasterImageDef::createObject();
    const OdDbObjectId mappedId = odDatabase->addOdDbObject(mapped);
    OdDbRasterImageDefPtr unmapped = OdDbRasterImageDef::createObject();
    const OdDbObjectId unmappedId = odDatabase->addOdDbObject(unmapped);
    OdDbRasterImagePtr first = kitImage();
    first->setImageDefId(mappedId);
    first->setBrightness(50);
    first->setContrast(50);
    first->setFade(0);
    // The two images divide the four display flags between them, so a flag that is lost or stuck
    // shows up in one of them.
    first->setDisplayOptions(OdDbRasterImage::kShow | OdDbRasterImage::kTransparent);
    addToKitModelSpace(first);
    OdDbRasterImagePtr second = kitImage();
    second->setImageDefId(unmappedId);
    second->setBrightness(-10);
    second->setContrast(100);
    // The lowest value a signed byte holds. Taken as an unsigned byte it would come back as 128,
    // just as -10 would become 246.
    second->setFade(-128);
    second->setDisplayOptions(OdDbRasterImage::kShowUnAligned | OdDbRasterImage::kClip);
    addToKitModelSpace(second);

    const TbDbObjectId engineDefinition = database->clayer(); // any engine object stands in
    ASSERT_TRUE(read([&](KvOptDatabase& context) { context.m_imageDefsOd2Tb.emplace(mappedId, engineDefinition); }));
    const std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 2u);
    {
        EngineObject<TbDbRasterImage> image(ids[0]);
        EXPECT_EQ(image->imageDefId(), engineDefinition);
        EXPECT_EQ(image->brightness(), 50);
        EXPECT_EQ(image->contrast(), 50);
        EXPECT_EQ(image->fade(), 0);
        EXPECT_TRUE(image->isSetDisplayOpt(TbDbRasterImage::kShow));
        EXPECT_FALSE(image->isSetDisplayOpt(TbDbRasterImage::kShowUnAligned));
        EXPECT_FALSE(image->isSetDisplayOpt(TbDbRasterImage::kClip));
        EXPECT_TRUE(image->isSetDisplayOpt(TbDbRasterImage::kTransparent));
    }
    {
        EngineObject<TbDbRasterImage> image(ids[1]);
        EXPECT_TRUE(image->imageDefId().isNull());
        EXPECT_EQ(image->brightness(), -10);
        EXPECT_EQ(image->contrast(), 100);
        EXPECT_EQ(image->fade(), -128);
        EXPECT_FALSE(image->isSetDisplayOpt(TbDbRasterImage::kShow));
        EXPECT_TRUE(image->isSetDisplayOpt(TbDbRasterImage::kShowUnAligned));
        EXPECT_TRUE(image->isSetDisplayOpt(TbDbRasterImage::kClip));
    }

    OdDbObjectId kitDefinition;
    // The definition is added to the context's own kit database, since the written image has to
    // refer to an object of the same drawing. kitDefinition gets its value while writeBack() runs
    // and can be compared afterwards.
    const std::vector<OdDbEntityPtr> written = writeBack([&](KvOptDatabase& context) {
        kitDefinition = context.GetOdDatabase()->addOdDbObject(OdDbRasterImageDef::createObject());
        context.m_imageDefsTb2Od.emplace(engineDefinition, kitDefinition);
    });
    ASSERT_EQ(written.size(), 2u);
    OdDbRasterImagePtr back = written[0];
    EXPECT_EQ(back->imageDefId(), kitDefinition);
    EXPECT_EQ(back->brightness(), 50);
    EXPECT_EQ(back->contrast(), 50);
    EXPECT_EQ(back->fade(), 0);
    EXPECT_EQ(back->displayOptions(), OdDbRasterImage::kShow | OdDbRasterImage::kTransparent);
    back = written[1];
    EXPECT_TRUE(back->imageDefId().isNull());
    EXPECT_EQ(back->brightness(), -10);
    EXPECT_EQ(back->fade(), -128);
    EXPECT_EQ(back->displayOptions(), OdDbRasterImage::kShowUnAligned | OdDbRasterImage::kClip);
}

TEST_F(CreatorOdDbRasterImageTest, WipeoutsReadAsImagesAndAreWrittenWithTheirOwnProperties)
{
    OdDbWipeoutPtr kit = OdDbWipeout::createObject();
    OdGePoint3dArray frame;
    for (const OdGePoint3d& p : { OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 0), OdGePoint3d(0, 3, 0) })
        frame.append(p);
    kit->setBoundary(frame);
    addToKitModelSpace(kit);
    ASSERT_TRUE(read());
    std::vector<TbDbObjectId> ids = engineModelSpace();
    ASSERT_EQ(ids.size(), 1u);
    TbArray<TbGePoint3d> vertices;
    {
        EngineObject<TbDbWipeout> wipeout(ids[0], TbDb::kForWrite);
        ASSERT_TRUE(wipeout.isA());
        vertices = wipeout->getVertices();
        EXPECT_GE(vertices.length(), 4);
        // Written with its own colour and extended data, transparent or not.
        TbCmColor green;
        green.setColorIndex(3);
        wipeout->setColor(green);
        // Both flags are set to the opposite of what the written wipeout must show, which is
        // clipping on and transparency off.
        wipeout->setDisplayOpt(TbDbRasterImage::kTransparent, true);
        wipeout->setDisplayOpt(TbDbRasterImage::kClip, false);
        // Group 1001 names the application, 1000 holds a string, and the final 0 ends the argument
        // list. The chain remains the test's own after setXData(), so it is released here.
        resbuf* chain = Kv::tbutBuildList(1001, "WAPP", 1000, "kept", 0);
        wipeout->setXData(chain);
        Kv::tbutRelRb(chain);
    }
    // A second wipeout whose frame the kit refuses.
    auto* collinear = new TbDbWipeout();
    // The three points lie on the line y = x and enclose no area, which is why the kit turns them
    // down during the write.
    TbArray<TbGePoint3d> line;
    for (const TbGePoint3d& p : { TbGePoint3d(0, 0, 0), TbGePoint3d(1, 1, 0), TbGePoint3d(2, 2, 0) })
        line.append(p);
    collinear->setVertices(line);
    addToEngineModelSpace(collinear);

    OdDbObjectId layerW;
    // Started after read(), so the captured text holds messages of the write pass alone.
    kvtest::LogCapture capture;
    const std::vector<OdDbEntityPtr> written = writeBack([&](KvOptDatabase& context) {
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(L"W");
        OdDbLayerTablePtr layers = context.GetOdDatabase()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        layerW = layers->add(layer);
        context.m_layersTb2Od.emplace(database->clayer(), layerW);
    });
    const std::string log = capture.finish();
    EXPECT_NE(kvtest::lineWith(log, ": the kit refused the frame, written without one: "), "") << log;
    // A count of one means that the first wipeout added no failure.
    EXPECT_EQ(kvtest::lineWith(log, "conversion write"), "conversion write: 1 failure (wipeout frame 1)") << log;
    ASSERT_EQ(written.size(), 2u);
    OdDbWipeoutPtr back = written[0];
    EXPECT_EQ(back->layerId(), layerW);
    EXPECT_EQ(back->colorIndex(), 3);
    EXPECT_TRUE(back->isSetDisplayOpt(OdDbRasterImage::kShow));
    EXPECT_TRUE(back->isSetDisplayOpt(OdDbRasterImage::kClip));
    EXPECT_FALSE(back->isSetDisplayOpt(OdDbRasterImage::kTransparent));
    OdResBufPtr xdata = back->xData(L"WAPP");
    ASSERT_FALSE(xdata.isNull());
    // The first node names the application, so the string sits in the node after it.
    ASSERT_FALSE(xdata->next().isNull());
    EXPECT_EQ(xdata->next()->getString(), OdString(L"kept"));
    // The frame comes back as the boundary, closed.
    OdGePoint3dArray boundary;
    back->getVertices(boundary);
    // Four corners went in and five points are expected: (0,0), (4,0), (4,3), (0,3) and (0,0)
    // again.
    Points expected = pointsOf(frame);
    expected.push_back(expected.front());
    EXPECT_EQ(pointsOf(boundary), expected);
    EXPECT_TRUE(written[1]->isKindOf(OdDbWipeout::desc()));
}

// A wipeout whose clip boundary fills only part of its frame (as drawings keep them) comes back with
// that frame, boundary and display options, not with a frame refitted to its outline.
TEST_F(CreatorOdDbRasterImageTest, WipeoutsKeepTheirOwnFrame)
{
    // Spans -0.5 to 0.3 in x, which is 0.8 of the frame's unit width, and the full height. With
    // the vector of length 30 below, a frame refitted to this outline would be 24 wide, so the
    // check on u tells the two apart.
    const Points clip = { { -0.5, 0.5 }, { 0.3, 0.5 }, { 0.25, -0.2 }, { -0.5, -0.5 }, { -0.5, 0.5 } };
    for (const bool unaligned : { true, false }) {
        OdDbWipeoutPtr kit = OdDbWipeout::createObject();
        kit->setImageSize(OdGeVector2d(1, 1));
        kit->setOrientation(OdGePoint3d(5, 6, 0), OdGeVector3d(30, 0, 0), OdGeVector3d(0, 30, 0));
        OdGePoint2dArray points;
        for (const auto& [x, y] : clip)
            points.append(OdGePoint2d(x, y));
        kit->setClipBoundary(OdDbRasterImage::kPoly, points);
        // In the aligned case kShow is combined twice, which changes nothing. The unaligned
        // wipeout is added first, and the last check relies on that through i == 0.
        kit->setDisplayOptions(OdDbRasterImage::kShow | OdDbRasterImage::kClip
            | (unaligned ? OdDbRasterImage::kShowUnAligned : OdDbRasterImage::kShow));
        addToKitModelSpace(kit);
    }
    ASSERT_TRUE(read());
    const std::vector<OdDbEntityPtr> written = writeBack();
    ASSERT_EQ(written.size(), 2u);
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        OdDbWipeoutPtr back = written[i];
        ASSERT_FALSE(back.isNull());
        OdGePoint3d origin;
        OdGeVector3d u, v;
        back->getOrientation(origin, u, v);
        EXPECT_EQ(origin, OdGePoint3d(5, 6, 0));
        EXPECT_EQ(u, OdGeVector3d(30, 0, 0));
        EXPECT_EQ(v, OdGeVector3d(0, 30, 0));
        EXPECT_EQ(back->imageSize(), OdGeVector2d(1, 1));
        EXPECT_EQ(back->clipBoundaryType(), OdDbRasterImage::kPoly);
        EXPECT_EQ(pointsOf(back->clipBoundary()), clip);
        EXPECT_EQ(back->displayOptions(),
            OdDbRasterImage::kShow | OdDbRasterImage::kClip | (i == 0 ? OdDbRasterImage::kShowUnAligned : 0));
    }
}
