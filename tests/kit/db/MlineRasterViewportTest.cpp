#include "EntityTestUtil.h"

#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbViewport.h"
#include "kit/db/OdDbWipeout.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>

TEST(MlineEntity, VerticesParametersAndFlags)
{
    OdDbMlinePtr mline = OdDbMline::createObject();
    mline->setJustification(Mline::kZero);
    mline->setScale(2);
    mline->setSupressStartCaps(true);
    mline->setSupressEndCaps(true);
    EXPECT_EQ(mline->justification(), Mline::kZero);
    EXPECT_EQ(mline->scale(), 2);
    EXPECT_TRUE(mline->supressStartCaps() && mline->supressEndCaps());

    mline->appendSeg(OdGePoint3d(0, 0, 0));
    mline->appendSeg(OdGePoint3d(10, 0, 0));
    mline->appendSeg(OdGePoint3d(10, 10, 0));
    ASSERT_EQ(mline->numVertices(), 3);
    EXPECT_EQ(mline->vertexAt(2), OdGePoint3d(10, 10, 0));
    EXPECT_EQ(mline->basePoint(), OdGePoint3d(0, 0, 0));
    // Directions of the segments; miters across them, halfway at the corner.
    expectNear(mline->axisAt(0), OdGeVector3d(1, 0, 0));
    expectNear(mline->axisAt(1), OdGeVector3d(0, 1, 0));
    expectNear(mline->axisAt(2), OdGeVector3d(0, 1, 0));
    expectNear(mline->miterAt(0), OdGeVector3d(0, 1, 0));
    const double h = std::sqrt(0.5);
    expectNear(mline->miterAt(1), OdGeVector3d(-h, h, 0));
    expectNear(mline->miterAt(2), OdGeVector3d(-1, 0, 0));
    mline->setClosedMline(true);
    EXPECT_TRUE(mline->closedMline());
    expectNear(mline->axisAt(2), OdGeVector3d(-h, -h, 0));

    // Element parameters: 16 elements with their own counts stay as given, in order.
    OdMLSegmentArray parameters;
    for (int e = 0; e < 16; ++e) {
        OdMLSegment segment;
        for (int k = 0; k <= e % 3; ++k)
            segment.m_SegParams.append(e + 0.1 * k);
        if (e % 2 == 1)
            segment.m_AreaFillParams.append(-e);
        parameters.append(segment);
    }
    mline->setParametersAt(1, parameters);
    OdMLSegmentArray got;
    mline->getParametersAt(1, got);
    ASSERT_EQ(got.size(), 16u);
    for (unsigned e = 0; e < 16; ++e) {
        ASSERT_EQ(got[e].m_SegParams.size(), e % 3 + 1);
        EXPECT_EQ(got[e].m_SegParams.last(), e + 0.1 * (e % 3));
        EXPECT_EQ(got[e].m_AreaFillParams.size(), e % 2);
    }
    mline->getParametersAt(0, got);
    EXPECT_TRUE(got.isEmpty());

    // Readers overwrite the computed directions with the stored ones.
    mline->setAxisAt(0, OdGeVector3d(0, 0, 1));
    mline->setMiterAt(0, OdGeVector3d(1, 1, 1));
    EXPECT_EQ(mline->axisAt(0), OdGeVector3d(0, 0, 1));
    EXPECT_EQ(mline->miterAt(0), OdGeVector3d(1, 1, 1));
    EXPECT_EQ(odErrorOf([&] { mline->vertexAt(3); }), eInvalidIndex);
}

// The orientation vectors are those of the whole image; the formats' pixel vectors are kept. The
// frame answers the clip boundary when there is one.
TEST(RasterImageEntity, OrientationClipBoundaryAndOptions)
{
    OdDbRasterImagePtr image = OdDbRasterImage::cast(OdDbRasterImage::desc()->create().get());
    ASSERT_FALSE(image.isNull());
    image->setImageSize(OdGeVector2d(100, 50));
    EXPECT_TRUE(image->setOrientation(OdGePoint3d(1, 2, 0), OdGeVector3d(10, 0, 0), OdGeVector3d(0, 5, 0)));
    EXPECT_FALSE(image->setOrientation(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(2, 0, 0)));
    OdGePoint3d origin;
    OdGeVector3d u, v;
    image->getOrientation(origin, u, v);
    EXPECT_EQ(origin, OdGePoint3d(1, 2, 0));
    expectNear(u, OdGeVector3d(10, 0, 0));
    expectNear(v, OdGeVector3d(0, 5, 0));
    expectNear(image->pixelU(), OdGeVector3d(0.1, 0, 0));
    EXPECT_EQ(image->imageSize(), OdGeVector2d(100, 50));

    OdGePoint3dArray frame;
    image->getVertices(frame);
    ASSERT_EQ(frame.size(), 5u);
    expectNear(frame[0], OdGePoint3d(1, 2, 0)); // lower left
    expectNear(frame[2], OdGePoint3d(11, 7, 0)); // upper right
    EXPECT_EQ(frame[4], frame[0]);

    EXPECT_EQ(image->clipBoundaryType(), OdDbRasterImage::kInvalid);
    image->setClipBoundary({ OdGePoint2d(-0.5, -0.5), OdGePoint2d(49.5, 24.5) });
    EXPECT_EQ(image->clipBoundaryType(), OdDbRasterImage::kRect);
    EXPECT_TRUE(image->isClipped());
    image->getVertices(frame);
    ASSERT_EQ(frame.size(), 5u);
    expectNear(frame[0], OdGePoint3d(1, 7, 0)); // the upper left pixel corner
    expectNear(frame[2], OdGePoint3d(6, 4.5, 0));
    image->setClipBoundary({ OdGePoint2d(0, 0), OdGePoint2d(10, 0), OdGePoint2d(10, 10) });
    EXPECT_EQ(image->clipBoundaryType(), OdDbRasterImage::kPoly);
    EXPECT_EQ(image->clipBoundary().size(), 3u);
    image->getVertices(frame);
    EXPECT_EQ(frame.size(), 4u); // closed by repeating the first point
    EXPECT_EQ(odErrorOf([&] { image->setClipBoundary({ OdGePoint2d() }); }), eInvalidInput);
    image->setClipBoundary(OdGePoint2dArray());
    EXPECT_EQ(image->clipBoundaryType(), OdDbRasterImage::kInvalid);
    EXPECT_FALSE(image->isClipped());

    for (auto option : { OdDbRasterImage::kShow, OdDbRasterImage::kShowUnAligned, OdDbRasterImage::kClip,
             OdDbRasterImage::kTransparent }) {
        image->setDisplayOpt(option, true);
        EXPECT_TRUE(image->isSetDisplayOpt(option));
        image->setDisplayOpt(option, false);
        EXPECT_FALSE(image->isSetDisplayOpt(option));
    }
    image->setBrightness(-5);
    image->setContrast(70);
    image->setFade(100);
    EXPECT_EQ(image->brightness(), -5);
    EXPECT_EQ(image->contrast(), 70);
    EXPECT_EQ(image->fade(), 100);
}

// A wipeout boundary becomes a one-pixel image spanning the boundary and a clip polygon in that
// pixel's coordinates, whose frame gives the boundary back.
TEST(WipeoutEntity, BoundaryBecomesFrameAndClip)
{
    OdDbWipeoutPtr wipeout = OdDbWipeout::cast(OdDbWipeout::desc()->create().get());
    ASSERT_FALSE(wipeout.isNull());
    EXPECT_TRUE(wipeout->isSetDisplayOpt(OdDbRasterImage::kShow));
    const OdGePoint3dArray boundary = { { 0, 0, 5 }, { 4, 0, 5 }, { 4, 2, 5 }, { 0, 2, 5 } };
    wipeout->setBoundary(boundary);
    EXPECT_EQ(wipeout->imageSize(), OdGeVector2d(1, 1));
    EXPECT_EQ(wipeout->clipBoundaryType(), OdDbRasterImage::kPoly);
    ASSERT_EQ(wipeout->clipBoundary().size(), 5u);
    EXPECT_EQ(wipeout->clipBoundary()[0], OdGePoint2d(-0.5, 0.5));
    EXPECT_EQ(wipeout->clipBoundary()[2], OdGePoint2d(0.5, -0.5));
    OdGePoint3dArray frame;
    wipeout->getVertices(frame);
    ASSERT_EQ(frame.size(), 5u);
    for (unsigned i = 0; i < 4; ++i)
        expectNear(frame[i], boundary[i]);

    wipeout->setBoundary({ { 1, 1, 0 }, { 3, 4, 0 } });
    EXPECT_EQ(wipeout->clipBoundaryType(), OdDbRasterImage::kRect);
    wipeout->getVertices(frame);
    expectNear(frame[0], OdGePoint3d(1, 1, 0));
    expectNear(frame[2], OdGePoint3d(3, 4, 0));

    for (const OdGePoint3dArray& bad :
        { OdGePoint3dArray { { 0, 0, 0 } }, OdGePoint3dArray { { 0, 0, 0 }, { 1, 1, 0 }, { 2, 2, 0 } },
            OdGePoint3dArray { { 0, 0, 0 }, { 5, 0, 0 } } })
        EXPECT_EQ(odErrorOf([&] { wipeout->setBoundary(bad); }), eInvalidInput);
    EXPECT_EQ(wipeout->clipBoundaryType(), OdDbRasterImage::kRect); // unchanged by refused boundaries
}

TEST(ViewportEntity, ValuesAndSwitches)
{
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(5, 5, 0));
    viewport->setHeight(10);
    viewport->setWidth(20);
    viewport->setViewTarget(OdGePoint3d(1, 2, 3));
    viewport->setViewDirection(OdGeVector3d(1, 1, 1));
    viewport->setViewHeight(40);
    viewport->setViewCenter(OdGePoint2d(7, 8));
    viewport->setTwistAngle(0.1);
    viewport->setSnapBasePoint(OdGePoint2d(1, 1));
    viewport->setSnapIncrement(OdGeVector2d(0, 0.5));
    viewport->setGridIncrement(OdGeVector2d(2, 2));
    viewport->setLensLength(35);
    viewport->setFrontClipDistance(1);
    viewport->setBackClipDistance(-1);
    viewport->setSnapAngle(0.2);
    viewport->setCircleSides(5000);
    viewport->setPlotStyleSheet(L"mono.ctb");
    viewport->setRenderMode(OdDb::kHiddenLine);
    viewport->setBrightness(0.3);
    viewport->setContrast(0.4);
    viewport->setUcs(OdGePoint3d(1, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    EXPECT_EQ(viewport->centerPoint(), OdGePoint3d(5, 5, 0));
    EXPECT_EQ(viewport->height(), 10);
    EXPECT_EQ(viewport->width(), 20);
    EXPECT_EQ(viewport->viewTarget(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(viewport->viewDirection(), OdGeVector3d(1, 1, 1));
    EXPECT_EQ(viewport->viewHeight(), 40);
    EXPECT_EQ(viewport->viewCenter(), OdGePoint2d(7, 8));
    EXPECT_EQ(viewport->twistAngle(), 0.1);
    EXPECT_EQ(viewport->snapBasePoint(), OdGePoint2d(1, 1));
    EXPECT_EQ(viewport->snapIncrement(), OdGeVector2d(0, 0.5));
    EXPECT_EQ(viewport->gridIncrement(), OdGeVector2d(2, 2));
    EXPECT_EQ(viewport->lensLength(), 35);
    EXPECT_EQ(viewport->frontClipDistance(), 1);
    EXPECT_EQ(viewport->backClipDistance(), -1);
    EXPECT_EQ(viewport->snapAngle(), 0.2);
    EXPECT_EQ(viewport->circleSides(), 5000);
    EXPECT_EQ(viewport->plotStyleSheet(), OdString(L"mono.ctb"));
    EXPECT_EQ(viewport->renderMode(), OdDb::kHiddenLine);
    EXPECT_EQ(viewport->brightness(), 0.3);
    EXPECT_EQ(viewport->contrast(), 0.4);
    OdGePoint3d origin;
    OdGeVector3d x, y;
    viewport->getUcs(origin, x, y);
    EXPECT_EQ(origin, OdGePoint3d(1, 0, 0));
    EXPECT_EQ(y, OdGeVector3d(-1, 0, 0));

    EXPECT_EQ(viewport->customScale(), 0.25);
    viewport->setCustomScale(2);
    EXPECT_EQ(viewport->viewHeight(), 5);
    EXPECT_EQ(odErrorOf([&] { viewport->setCustomScale(0); }), eInvalidInput);

    // Every switch: on, off and its status bit.
    struct Switch {
        bool (OdDbViewport::*is)() const;
        void (OdDbViewport::*on)();
        void (OdDbViewport::*off)();
        OdUInt32 bit;
        bool bitMeansOn;
    };
    const Switch switches[] = {
        { &OdDbViewport::isOn, &OdDbViewport::setOn, &OdDbViewport::setOff, OdDbViewport::kOff, false },
        { &OdDbViewport::isPerspectiveOn, &OdDbViewport::setPerspectiveOn, &OdDbViewport::setPerspectiveOff,
            OdDbViewport::kPerspective, true },
        { &OdDbViewport::isFrontClipOn, &OdDbViewport::setFrontClipOn, &OdDbViewport::setFrontClipOff,
            OdDbViewport::kFrontClip, true },
        { &OdDbViewport::isBackClipOn, &OdDbViewport::setBackClipOn, &OdDbViewport::setBackClipOff,
            OdDbViewport::kBackClip, true },
        { &OdDbViewport::isUcsFollowModeOn, &OdDbViewport::setUcsFollowModeOn, &OdDbViewport::setUcsFollowModeOff,
            OdDbViewport::kUcsFollow, true },
        { &OdDbViewport::isFrontClipAtEyeOn, &OdDbViewport::setFrontClipAtEyeOn, &OdDbViewport::setFrontClipAtEyeOff,
            OdDbViewport::kFrontClipNotAtEye, false },
        { &OdDbViewport::isUcsIconVisible, &OdDbViewport::setUcsIconVisible, &OdDbViewport::setUcsIconInvisible,
            OdDbViewport::kUcsIconVisible, true },
        { &OdDbViewport::isUcsIconAtOrigin, &OdDbViewport::setUcsIconAtOrigin, &OdDbViewport::setUcsIconAtCorner,
            OdDbViewport::kUcsIconAtOrigin, true },
        { &OdDbViewport::isFastZoomOn, &OdDbViewport::setFastZoomOn, &OdDbViewport::setFastZoomOff,
            OdDbViewport::kFastZoom, true },
        { &OdDbViewport::isSnapOn, &OdDbViewport::setSnapOn, &OdDbViewport::setSnapOff, OdDbViewport::kSnap, true },
        { &OdDbViewport::isGridOn, &OdDbViewport::setGridOn, &OdDbViewport::setGridOff, OdDbViewport::kGrid, true },
        { &OdDbViewport::isSnapIsometric, &OdDbViewport::setSnapIsometric, &OdDbViewport::setSnapStandard,
            OdDbViewport::kIsometricSnap, true },
        { &OdDbViewport::hiddenLinesRemoved, &OdDbViewport::removeHiddenLines, &OdDbViewport::showHiddenLines,
            OdDbViewport::kHidePlot, true },
        { &OdDbViewport::isLocked, &OdDbViewport::setLocked, &OdDbViewport::setUnlocked, OdDbViewport::kLocked, true },
        { &OdDbViewport::isNonRectClipOn, &OdDbViewport::setNonRectClipOn, &OdDbViewport::setNonRectClipOff,
            OdDbViewport::kNonRectClip, true },
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.bit);
        (viewport.get()->*s.on)();
        EXPECT_TRUE((viewport.get()->*s.is)());
        EXPECT_EQ((viewport->statusFlags() & s.bit) != 0, s.bitMeansOn);
        (viewport.get()->*s.off)();
        EXPECT_FALSE((viewport.get()->*s.is)());
        EXPECT_EQ((viewport->statusFlags() & s.bit) != 0, !s.bitMeansOn);
    }
    viewport->setSnapIsoPair(2);
    EXPECT_EQ(viewport->snapIsoPair(), 2);
    EXPECT_EQ(odErrorOf([&] { viewport->setSnapIsoPair(3); }), eInvalidInput);
}

TEST(ViewportEntity, FrozenLayersAndViewSettings)
{
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    OdDbStub stubs[3];
    const OdDbObjectIdArray layers = { OdDbObjectId(&stubs[0]), OdDbObjectId(&stubs[1]), OdDbObjectId(&stubs[0]) };
    viewport->freezeLayersInViewport(layers);
    OdDbObjectIdArray frozen;
    viewport->getFrozenLayerList(frozen);
    ASSERT_EQ(frozen.size(), 2u); // each layer once, in order
    EXPECT_EQ(frozen[1], OdDbObjectId(&stubs[1]));
    EXPECT_TRUE(viewport->isLayerFrozenInViewport(OdDbObjectId(&stubs[1])));
    EXPECT_FALSE(viewport->isLayerFrozenInViewport(OdDbObjectId(&stubs[2])));
    viewport->thawLayersInViewport({ OdDbObjectId(&stubs[0]) });
    viewport->getFrozenLayerList(frozen);
    EXPECT_EQ(frozen.size(), 1u);
    viewport->thawAllLayersInViewport();
    viewport->getFrozenLayerList(frozen);
    EXPECT_TRUE(frozen.isEmpty());

    viewport->setNonRectClipEntityId(OdDbObjectId(&stubs[2]));
    viewport->setUcsName(OdDbObjectId(&stubs[1]));
    viewport->setShadePlot(OdDbViewport::kHidden);
    viewport->setVisualStyle(OdDbObjectId(&stubs[0]));
    viewport->setElevation(2);
    viewport->setUcsPerViewport(true);
    viewport->setUcsOrthoViewType(3);
    viewport->setGridMajor(10);
    viewport->setDefaultLightingOn(false);
    viewport->setAmbientLightColor(OdCmColor(OdCmEntityColor::kByBlock));
    viewport->setNumber(2);
    viewport->setGridAdaptive(true);
    viewport->setGridBoundToLimits(false);
    EXPECT_EQ(viewport->nonRectClipEntityId(), OdDbObjectId(&stubs[2]));
    EXPECT_EQ(viewport->ucsName(), OdDbObjectId(&stubs[1]));
    EXPECT_EQ(viewport->shadePlot(), OdDbViewport::kHidden);
    EXPECT_EQ(viewport->visualStyle(), OdDbObjectId(&stubs[0]));
    EXPECT_EQ(viewport->elevation(), 2);
    EXPECT_TRUE(viewport->isUcsSavedWithViewport());
    EXPECT_EQ(viewport->ucsOrthoViewType(), 3);
    EXPECT_EQ(viewport->gridMajor(), 10);
    EXPECT_FALSE(viewport->isDefaultLightingOn());
    EXPECT_TRUE(viewport->ambientLightColor().isByBlock());
    EXPECT_EQ(viewport->number(), 2);
    EXPECT_TRUE(viewport->isGridAdaptive());
    EXPECT_FALSE(viewport->isGridBoundToLimits());
    EXPECT_NE(viewport->statusFlags() & OdDbViewport::kGridBeyondLimits, 0u);
}
