#include "DbTestSupport.h"

#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbEntGet.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbUCSTable.h"
#include "kit/db/OdDbUCSTableRecord.h"
#include "kit/db/OdDbViewTableRecord.h"
#include "kit/db/OdDbViewportTable.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Records, LinetypeDashesWithShapesAndTexts)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr gas = OdDbLinetypeTableRecord::createObject();
    gas->setName(L"GAS_LINE");
    gas->setComments(L"Gas line ----GAS----");
    gas->setNumDashes(3);
    gas->setDashLengthAt(0, 0.5);
    gas->setDashLengthAt(1, -0.2);
    gas->setDashLengthAt(2, -0.25);
    gas->setShapeStyleAt(1, db->getTEXTSTYLE());
    gas->setTextAt(1, L"GAS");
    gas->setShapeScaleAt(1, 0.1);
    gas->setShapeOffsetAt(1, OdGeVector2d(-0.1, -0.05));
    gas->setShapeRotationAt(1, 0.0);
    gas->setShapeIsUcsOrientedAt(1, true);
    gas->setPatternLength(0.95);
    linetypes->add(gas);
    EXPECT_EQ(gas->numDashes(), 3);
    EXPECT_EQ(gas->textAt(1), OdString(L"GAS"));
    EXPECT_EQ(gas->shapeStyleAt(1), db->getTEXTSTYLE());
    EXPECT_EQ(gas->shapeOffsetAt(1), OdGeVector2d(-0.1, -0.05));
    EXPECT_TRUE(gas->shapeIsUcsOrientedAt(1));
    EXPECT_EQ(gas->shapeNumberAt(0), 0);
    EXPECT_THROW(gas->dashLengthAt(3), OdError);
    EXPECT_THROW(gas->setTextAt(-1, L"x"), OdError);
    EXPECT_THROW(gas->setNumDashes(OdDbLinetypeTableRecord::kMaxDashes + 1), OdError);

    // Through the DXF data list and back.
    OdResBufPtr data = oddbEntGet(gas);
    OdDbLinetypeTableRecordPtr copy = OdDbLinetypeTableRecord::createObject();
    EXPECT_EQ(oddbEntMod(copy, data), eOk);
    EXPECT_EQ(copy->getName(), OdString(L"GAS_LINE"));
    EXPECT_EQ(copy->numDashes(), 3);
    EXPECT_EQ(copy->dashLengthAt(2), -0.25);
    EXPECT_EQ(copy->textAt(1), OdString(L"GAS"));
    EXPECT_EQ(copy->shapeScaleAt(1), 0.1);
    EXPECT_EQ(copy->comments(), gas->comments());

    // Patterns longer than a dozen dashes keep every dash through the DXF data list.
    OdDbLinetypeTableRecordPtr fine = OdDbLinetypeTableRecord::createObject();
    fine->setName(L"FINE");
    fine->setNumDashes(20);
    for (int i = 0; i < 20; ++i)
        fine->setDashLengthAt(i, i % 2 == 0 ? 0.5 + i : -0.25);
    OdDbLinetypeTableRecordPtr fineCopy = OdDbLinetypeTableRecord::createObject();
    EXPECT_EQ(oddbEntMod(fineCopy, oddbEntGet(fine)), eOk);
    ASSERT_EQ(fineCopy->numDashes(), 20);
    EXPECT_EQ(fineCopy->dashLengthAt(18), 18.5);
    EXPECT_EQ(fineCopy->dashLengthAt(19), -0.25);
}

TEST(Records, TextStyleFontAndFlags)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(L"Title");
    style->setFont(L"Arial", true, false, 0, 34);
    style->setFileName(L"arial.ttf");
    style->setBigFontFileName(L"");
    style->setTextSize(3.5);
    style->setXScale(0.8);
    style->setObliquingAngle(0.2);
    style->setIsBackwards(true);
    style->setIsVertical(true);
    styles->add(style);
    OdString typeface;
    bool bold = false, italic = true;
    int charset = -1, pitch = -1;
    style->font(typeface, bold, italic, charset, pitch);
    EXPECT_EQ(typeface, OdString(L"Arial"));
    EXPECT_TRUE(bold);
    EXPECT_FALSE(italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(pitch, 34);
    EXPECT_TRUE(style->isBackwards());
    EXPECT_FALSE(style->isUpsideDown());
    EXPECT_TRUE(style->isVertical());
    EXPECT_FALSE(style->isShapeFile());
    EXPECT_THROW(style->setXScale(0.0), OdError);
    EXPECT_THROW(style->setTextSize(-1.0), OdError);
}

// A text style through its DXF data list, with the groups of its subclass in reverse order: the
// modification takes them in any order, and an out-of-range line weight on a layer leaves the
// layer's as it was.
TEST(Records, DataListGroupsTakenInAnyOrder)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(L"Notes");
    style->setFileName(L"romans.shx");
    style->setBigFontFileName(L"bigfont.shx");
    style->setTextSize(2.5);
    style->setXScale(0.8);
    style->setObliquingAngle(0.25);
    style->setPriorSize(1.75);
    style->setIsUpsideDown(true);
    style->setIsShapeFile(true);
    styles->add(style);

    // The nodes after the last subclass marker, reversed.
    std::vector<OdResBufPtr> nodes;
    for (OdResBufPtr rb = oddbEntGet(style); !rb.isNull(); rb = rb->next())
        nodes.push_back(rb);
    std::size_t marker = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        marker = nodes[i]->restype() == 100 ? i : marker;
    ASSERT_GT(nodes.size(), marker + 8);
    std::reverse(nodes.begin() + static_cast<std::ptrdiff_t>(marker) + 1, nodes.end());
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i]->setNext(nodes[i + 1].get());
    nodes.back()->setNext(nullptr);

    OdDbTextStyleTableRecordPtr copy = OdDbTextStyleTableRecord::createObject();
    ASSERT_EQ(oddbEntMod(copy, nodes.front()), eOk);
    EXPECT_EQ(copy->getName(), OdString(L"Notes"));
    EXPECT_EQ(copy->fileName(), OdString(L"romans.shx"));
    EXPECT_EQ(copy->bigFontFileName(), OdString(L"bigfont.shx"));
    EXPECT_EQ(copy->textSize(), 2.5);
    EXPECT_EQ(copy->xScale(), 0.8);
    EXPECT_EQ(copy->obliquingAngle(), 0.25);
    EXPECT_EQ(copy->priorSize(), 1.75);
    EXPECT_TRUE(copy->isUpsideDown());
    EXPECT_FALSE(copy->isBackwards());
    EXPECT_TRUE(copy->isShapeFile());
    EXPECT_FALSE(copy->isVertical());

    OdDbLayerTableRecordPtr layer = db->getLayerZeroId().safeOpenObject(OdDb::kForWrite);
    layer->setLineWeight(OdDb::kLnWt050);
    OdResBufPtr data = oddbEntGet(layer);
    for (OdResBuf* rb = data.get(); rb != nullptr; rb = rb->next().get())
        if (rb->restype() == 370)
            rb->setInt16(500);
    EXPECT_EQ(oddbEntMod(layer, data), eOk);
    EXPECT_EQ(layer->lineWeight(), OdDb::kLnWt050);
}

// The references of a view record (its base coordinate system) go through its data list, as the
// DXF writer and reader carry them.
TEST(Records, ViewRecordKeepsItsBaseUcsThroughItsDataList)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbUCSTablePtr systems = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr tilted = OdDbUCSTableRecord::createObject();
    tilted->setName(L"TILTED");
    const OdDbObjectId tiltedId = systems->add(tilted);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(L"SOUTH");
    view->setBaseUcsName(tiltedId);
    view->setIsCameraPlottable(true);
    OdDbViewTableRecordPtr copy = OdDbViewTableRecord::createObject();
    db->addOdDbObject(copy);
    ASSERT_EQ(oddbEntMod(copy, oddbEntGet(view)), eOk);
    EXPECT_EQ(copy->baseUcsName(), tiltedId);
    EXPECT_TRUE(copy->isCameraPlottable());
}

TEST(Records, DimensionStyleVariablesAndArrowBlocks)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDimStyleTablePtr styles = db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    style->setName(L"Arch");
    styles->add(style);
    EXPECT_DOUBLE_EQ(style->dimasz(), 0.18);
    style->setDimasz(3.0);
    style->setDimtad(1);
    style->setDimdsep(L',');
    style->setDimadec(-1);
    style->setDimlwd(OdDb::kLnWt025);
    style->setDimtxsty(db->getTEXTSTYLE());
    style->setDimltype(db->getLinetypeContinuousId());
    EXPECT_THROW(style->setDimtxsty(db->getLayerZeroId()), OdError);
    EXPECT_THROW(style->setDimtad(5), OdError);
    EXPECT_THROW(style->setDimaltf(0.0), OdError);
    style->setDimblk(L"_ARCHTICK");
    style->setDimblk1(L"archtick");
    EXPECT_EQ(style->dimblk(), style->dimblk1());
    EXPECT_EQ(style->getDimblk(), OdString(L"_ARCHTICK"));
    style->setDimldrblk(L".");
    EXPECT_TRUE(style->dimldrblk().isNull());
    EXPECT_TRUE(OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject())->has(L"_ARCHTICK"));

    OdDbDimStyleTableRecordPtr copy = OdDbDimStyleTableRecord::createObject();
    db->addOdDbObject(copy);
    EXPECT_EQ(oddbEntMod(copy, oddbEntGet(style)), eOk);
    EXPECT_EQ(copy->getName(), OdString(L"Arch"));
    EXPECT_DOUBLE_EQ(copy->dimasz(), 3.0);
    EXPECT_EQ(copy->dimtad(), 1);
    EXPECT_EQ(copy->dimdsep(), L',');
    EXPECT_EQ(copy->dimadec(), -1);
    EXPECT_EQ(copy->dimlwd(), OdDb::kLnWt025);
    EXPECT_EQ(copy->dimblk(), style->dimblk());
    EXPECT_EQ(copy->dimltype(), db->getLinetypeContinuousId());
}

TEST(Records, LayerStatesAndColours)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLayerTableRecordPtr layer = db->getLayerZeroId().safeOpenObject(OdDb::kForWrite);
    layer->setIsOff(true);
    layer->setIsLocked(true);
    layer->setIsPlottable(false);
    OdCmColor blue;
    blue.setColorIndex(5);
    layer->setColor(blue);
    layer->setLineWeight(OdDb::kLnWt035);
    EXPECT_THROW(layer->setColor(OdCmColor()), OdError); // by layer is no layer colour
    EXPECT_THROW(layer->setLineWeight(OdDb::kLnWtByLayer), OdError);
    EXPECT_THROW(layer->setLinetypeObjectId(db->getLayerZeroId()), OdError);

    OdResBufPtr data = oddbEntGet(layer);
    bool negativeColour = false;
    for (const OdResBuf* rb = data.get(); rb != nullptr; rb = rb->next().get())
        negativeColour = negativeColour || (rb->restype() == 62 && rb->getInt16() == -5);
    EXPECT_TRUE(negativeColour); // off layers store a negative colour
    layer->setIsOff(false);
    EXPECT_EQ(oddbEntMod(layer, data), eOk);
    EXPECT_TRUE(layer->isOff());
    EXPECT_TRUE(layer->isLocked());
    EXPECT_FALSE(layer->isPlottable());
    EXPECT_EQ(layer->color().colorIndex(), 5);
    EXPECT_EQ(layer->lineWeight(), OdDb::kLnWt035);
    EXPECT_EQ(layer->linetypeObjectId(), db->getLinetypeContinuousId());
}

TEST(Records, ViewportRecordThroughItsDataList)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbViewportTablePtr viewports = db->getViewportTableId().safeOpenObject();
    OdDbViewportTableRecordPtr active = viewports->getAt(L"*ACTIVE", OdDb::kForWrite);
    ASSERT_FALSE(active.isNull());
    active->setViewTwist(0.3);
    active->setGridMajor(10);
    active->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    active->setRenderMode(OdDb::kGouraudShaded);
    OdDbViewportTableRecordPtr copy = OdDbViewportTableRecord::createObject();
    EXPECT_EQ(oddbEntMod(copy, oddbEntGet(active)), eOk);
    EXPECT_EQ(copy->getName(), OdString(L"*Active"));
    EXPECT_DOUBLE_EQ(copy->viewTwist(), 0.3);
    EXPECT_DOUBLE_EQ(copy->height(), active->height());
    EXPECT_DOUBLE_EQ(copy->width(), active->width());
    EXPECT_EQ(copy->gridMajor(), 10);
    EXPECT_EQ(copy->renderMode(), OdDb::kGouraudShaded);
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis;
    copy->getUcs(origin, xAxis, yAxis);
    EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(yAxis, OdGeVector3d(-1, 0, 0));
}

TEST(Records, ViewRecordThroughItsDataList)
{
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(L"NORTH");
    view->setIsPaperspaceView(true);
    view->setCenterPoint(OdGePoint2d(4, 5));
    view->setHeight(20);
    view->setWidth(30);
    view->setLensLength(35);
    view->setFrontClipDistance(1.5);
    view->setBackClipDistance(-2.5);
    view->setPerspectiveEnabled(true);
    view->setFrontClipEnabled(true);
    view->setViewTwist(0.25);
    view->setRenderMode(OdDb::kFlatShaded);
    view->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    view->setElevation(7);
    OdDbViewTableRecordPtr copy = OdDbViewTableRecord::createObject();
    EXPECT_EQ(oddbEntMod(copy, oddbEntGet(view)), eOk);
    EXPECT_EQ(copy->getName(), OdString(L"NORTH"));
    EXPECT_TRUE(copy->isPaperspaceView());
    EXPECT_EQ(copy->centerPoint(), OdGePoint2d(4, 5));
    EXPECT_EQ(copy->width(), 30);
    EXPECT_EQ(copy->lensLength(), 35);
    EXPECT_EQ(copy->frontClipDistance(), 1.5);
    EXPECT_EQ(copy->backClipDistance(), -2.5);
    EXPECT_EQ(copy->viewMode(), view->viewMode());
    EXPECT_TRUE(copy->perspectiveEnabled());
    EXPECT_EQ(copy->viewTwist(), 0.25);
    EXPECT_EQ(copy->renderMode(), OdDb::kFlatShaded);
    EXPECT_EQ(copy->elevation(), 7);
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis;
    copy->getUcs(origin, xAxis, yAxis);
    EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
    EXPECT_EQ(xAxis, OdGeVector3d(0, 1, 0));
    EXPECT_EQ(yAxis, OdGeVector3d(-1, 0, 0));
    EXPECT_TRUE(copy->isUcsAssociatedToView());

    // A view saved without its own coordinate system stays so.
    view->disassociateUcsFromView();
    OdDbViewTableRecordPtr plain = OdDbViewTableRecord::createObject();
    EXPECT_EQ(oddbEntMod(plain, oddbEntGet(view)), eOk);
    EXPECT_FALSE(plain->isUcsAssociatedToView());
}
