#include "EntityTestUtil.h"

#include "kit/db/OdDbAnnotativeObjectPE.h"
#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbAttributeDefinition.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbText.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/ge/OdGeScale3d.h"

#include <cmath>
#include <numbers>

namespace {

const OdGeVector3d kDown(0, 0, -1);

// Gives a text every value of its own so that a copy can be checked field by field.
void fillText(OdDbText* text)
{
    text->setNormal(kDown);
    text->setTextString(L"Hello");
    text->setPosition(OdGePoint3d(1, 2, 3));
    text->setAlignmentPoint(OdGePoint3d(4, 5, 3));
    text->setHeight(2.5);
    text->setWidthFactor(0.75);
    text->setRotation(0.3);
    text->setOblique(0.2);
    text->setThickness(1.5);
    text->setHorizontalMode(OdDb::kTextCenter);
    text->setVerticalMode(OdDb::kTextTop);
    text->mirrorInX(true);
}

} // namespace

TEST(TextEntities, TextKeepsEveryField)
{
    OdDbTextPtr text = OdDbText::createObject();
    fillText(text.get());
    EXPECT_EQ(text->textString(), OdString(L"Hello"));
    EXPECT_EQ(text->position(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(text->ocsPosition(), OdGePoint3d(-1, 2, -3));
    EXPECT_EQ(text->alignmentPoint(), OdGePoint3d(4, 5, 3));
    EXPECT_EQ(text->ocsAlignmentPoint(), OdGePoint3d(-4, 5, -3));
    EXPECT_EQ(text->height(), 2.5);
    EXPECT_EQ(text->widthFactor(), 0.75);
    EXPECT_EQ(text->rotation(), 0.3);
    EXPECT_EQ(text->oblique(), 0.2);
    EXPECT_EQ(text->thickness(), 1.5);
    EXPECT_EQ(text->horizontalMode(), OdDb::kTextCenter);
    EXPECT_EQ(text->verticalMode(), OdDb::kTextTop);
    EXPECT_FALSE(text->isDefaultAlignment());
    EXPECT_TRUE(text->isMirroredInX());
    EXPECT_FALSE(text->isMirroredInY());
    text->mirrorInY(true);
    text->mirrorInX(false);
    EXPECT_EQ(text->generationFlags(), 4);
    EXPECT_EQ(text->normal(), kDown);
    EXPECT_TRUE(text->textStyle().isNull());
}

TEST(TextEntities, AttributeDefinitionAndAttributeFlags)
{
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"PART");
    def->setPrompt(L"Part number?");
    def->setFieldLength(12);
    def->setInvisible(true);
    def->setConstant(true);
    def->setVerifiable(true);
    def->setPreset(true);
    def->setLockPositionInBlock(true);
    EXPECT_EQ(def->tag(), OdString(L"PART"));
    EXPECT_EQ(def->prompt(), OdString(L"Part number?"));
    EXPECT_EQ(def->fieldLength(), 12);
    EXPECT_TRUE(def->isInvisible() && def->isConstant() && def->isVerifiable() && def->isPreset());
    EXPECT_EQ(def->attributeFlags(), 15);
    def->setConstant(false);
    EXPECT_EQ(def->attributeFlags(), 13);
    EXPECT_TRUE(def->lockPositionInBlock());

    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(L"TAG");
    attribute->setInvisible(true);
    attribute->setPreset(true);
    EXPECT_EQ(attribute->tag(), OdString(L"TAG"));
    EXPECT_TRUE(attribute->isInvisible());
    EXPECT_EQ(attribute->attributeFlags(), 9);
    attribute->setInvisible(false);
    EXPECT_FALSE(attribute->isInvisible());

    // A multiline definition keeps its own copy of the multiline text.
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setContents(L"line 1\\Pline 2");
    mtext->setWidth(10);
    def->setMTextAttributeDefinition(mtext.get());
    mtext->setContents(L"changed");
    ASSERT_TRUE(def->isMTextAttributeDefinition());
    EXPECT_EQ(def->getMTextAttributeDefinition()->contents(), OdString(L"line 1\\Pline 2"));
    EXPECT_EQ(def->getMTextAttributeDefinition()->width(), 10);
    def->setMTextAttributeDefinition(nullptr);
    EXPECT_FALSE(def->isMTextAttributeDefinition());
}

// An attribute made from a definition takes its data and lands where the block transform puts it:
// moved, scaled (height and width factor), rotated, and for a mirroring insert turned over.
TEST(TextEntities, AttributeFromBlockFollowsTheBlockTransform)
{
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTextString(L"default");
    def->setTag(L"T");
    def->setPrompt(L"p");
    def->setPosition(OdGePoint3d(1, 0, 0));
    def->setAlignmentPoint(OdGePoint3d(2, 0, 0));
    def->setHeight(1);
    def->setWidthFactor(1);
    def->setHorizontalMode(OdDb::kTextCenter);
    def->setInvisible(true);
    def->setFieldLength(4);

    // Move by (10, 20, 0), scale x by 2 and y by 3, turn a quarter turn.
    const OdGeMatrix3d transform = OdGeMatrix3d::translation(OdGeVector3d(10, 20, 0))
        * OdGeMatrix3d::rotation(std::numbers::pi / 2, OdGeVector3d::kZAxis)
        * OdGeMatrix3d::scaling(OdGeScale3d(2, 3, 1));
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setAttributeFromBlock(def.get(), transform);
    EXPECT_EQ(attribute->textString(), OdString(L"default"));
    EXPECT_EQ(attribute->tag(), OdString(L"T"));
    EXPECT_TRUE(attribute->isInvisible());
    EXPECT_EQ(attribute->fieldLength(), 4);
    EXPECT_EQ(attribute->horizontalMode(), OdDb::kTextCenter);
    expectNear(attribute->position(), OdGePoint3d(10, 22, 0));
    expectNear(attribute->alignmentPoint(), OdGePoint3d(10, 24, 0));
    EXPECT_NEAR(attribute->rotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(attribute->height(), 3, 1e-12);
    EXPECT_NEAR(attribute->widthFactor(), 2.0 / 3.0, 1e-12);
    expectNear(attribute->normal(), OdGeVector3d::kZAxis);

    // A mirroring insert (x scale -1) turns the text over: the image of the text lies in the plane
    // seen from below, running the other way.
    OdDbAttributePtr mirrored = OdDbAttribute::createObject();
    mirrored->setAttributeFromBlock(def.get(), OdGeMatrix3d::scaling(OdGeScale3d(-1, 1, 1)));
    expectNear(mirrored->normal(), kDown);
    expectNear(mirrored->position(), OdGePoint3d(-1, 0, 0));
    EXPECT_NEAR(mirrored->height(), 1, 1e-12);
    // The text direction (-1, 0, 0) in the system of (0, 0, -1) is its x axis: rotation 0.
    EXPECT_NEAR(std::fmod(mirrored->rotation() + 2 * std::numbers::pi, 2 * std::numbers::pi), 0, 1e-12);
}

// An attribute made from a multiline definition takes the position lock, the data version and its
// own copy of the multiline text.
TEST(TextEntities, AttributeFromBlockTakesTheMultilineData)
{
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"T");
    def->setHeight(1);
    def->setLockPositionInBlock(true);
    def->setAttributeVersion(1);
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setContents(L"line 1\\Pline 2");
    def->setMTextAttributeDefinition(mtext.get());

    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setAttributeFromBlock(def.get(), OdGeMatrix3d::kIdentity);
    EXPECT_TRUE(attribute->lockPositionInBlock());
    EXPECT_EQ(attribute->attributeVersion(), 1);
    ASSERT_TRUE(attribute->isMTextAttribute());
    def->setMTextAttributeDefinition(nullptr);
    ASSERT_TRUE(attribute->isMTextAttribute());
    EXPECT_EQ(attribute->getMTextAttribute()->contents(), OdString(L"line 1\\Pline 2"));
}

TEST(TextEntities, MTextKeepsEveryField)
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setContents(L"{\\fArial;Hi}");
    mtext->setLocation(OdGePoint3d(1, 2, 3));
    mtext->setTextHeight(0.5);
    mtext->setWidth(20);
    mtext->setHeight(4);
    mtext->setAttachment(OdDbMText::kBottomRight);
    mtext->setFlowDirection(OdDbMText::kTtoB);
    mtext->setLineSpacingStyle(OdDb::kExactly);
    mtext->setLineSpacingFactor(1.5);
    mtext->setActualWidth(7);
    mtext->setActualHeight(3);
    mtext->setBackgroundFlags(OdDbMText::kBackgroundFill | OdDbMText::kTextFrame);
    mtext->setBackgroundFillColor(OdCmColor(OdCmEntityColor::kByBlock));
    mtext->setBackgroundScaleFactor(1.2);
    mtext->setColumnType(OdDbMText::kDynamicColumns);
    mtext->setColumnCount(3);
    mtext->setColumnWidth(6);
    mtext->setColumnGutterWidth(1);
    mtext->setColumnAutoHeight(false);
    mtext->setColumnFlowReversed(true);
    mtext->setColumnHeights({ 1, 2, 3 });
    EXPECT_EQ(mtext->contents(), OdString(L"{\\fArial;Hi}"));
    EXPECT_EQ(mtext->location(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(mtext->textHeight(), 0.5);
    EXPECT_EQ(mtext->width(), 20);
    EXPECT_EQ(mtext->height(), 4);
    EXPECT_EQ(mtext->attachment(), OdDbMText::kBottomRight);
    EXPECT_EQ(mtext->flowDirection(), OdDbMText::kTtoB);
    EXPECT_EQ(mtext->lineSpacingStyle(), OdDb::kExactly);
    EXPECT_EQ(mtext->lineSpacingFactor(), 1.5);
    EXPECT_EQ(mtext->actualWidth(), 7);
    EXPECT_EQ(mtext->actualHeight(), 3);
    EXPECT_TRUE(mtext->backgroundFill());
    EXPECT_FALSE(mtext->useBackgroundColor());
    EXPECT_TRUE(mtext->backgroundFillColor().isByBlock());
    EXPECT_EQ(mtext->backgroundScaleFactor(), 1.2);
    EXPECT_EQ(mtext->columnType(), OdDbMText::kDynamicColumns);
    EXPECT_EQ(mtext->columnCount(), 3);
    EXPECT_EQ(mtext->columnWidth(), 6);
    EXPECT_EQ(mtext->columnGutterWidth(), 1);
    EXPECT_TRUE(mtext->columnFlowReversed());
    EXPECT_EQ(mtext->columnHeights().size(), 3u);

    // A copy keeps everything.
    OdDbMTextPtr copy = OdDbMText::cast(mtext->clone().get());
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy->contents(), mtext->contents());
    EXPECT_EQ(copy->columnHeights().size(), 3u);
}

// The rotation is the angle of the direction in the object coordinate system; a new normal keeps a
// direction that lies in its plane and otherwise takes the part of it in that plane.
TEST(TextEntities, MTextRotationDirectionAndNormal)
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setRotation(std::numbers::pi / 2);
    expectNear(mtext->direction(), OdGeVector3d::kYAxis);
    mtext->setDirection(OdGeVector3d(-1, 0, 0));
    EXPECT_NEAR(mtext->rotation(), std::numbers::pi, 1e-12);

    mtext->setNormal(kDown); // (-1, 0, 0) lies in the new plane and is its x axis
    expectNear(mtext->direction(), OdGeVector3d(-1, 0, 0));
    EXPECT_NEAR(mtext->rotation(), 0, 1e-12);

    mtext->setDirection(OdGeVector3d(1, 1, 0));
    mtext->setNormal(OdGeVector3d::kXAxis); // only the y part of the direction lies in the new plane
    expectNear(mtext->direction(), OdGeVector3d::kYAxis);
    mtext->setDirection(OdGeVector3d::kXAxis);
    mtext->setNormal(OdGeVector3d::kXAxis); // nothing left: the plane's x axis
    EXPECT_NEAR(mtext->direction().dotProduct(OdGeVector3d::kXAxis), 0, 1e-12);
    EXPECT_NEAR(mtext->direction().length(), 1, 1e-12);
}

// The annotative extension hangs on multiline text. A text outside a database keeps the switch
// until it joins one.
TEST(TextEntities, MTextHasTheAnnotativeExtension)
{
    OdDbMTextPtr mtext = OdDbMText::createObject();
    OdDbAnnotativeObjectPEPtr extension = OdDbAnnotativeObjectPE::cast(mtext.get());
    ASSERT_FALSE(extension.isNull());
    EXPECT_FALSE(extension->annotative(mtext.get()));
    EXPECT_EQ(extension->setAnnotative(mtext.get(), true), eOk);
    EXPECT_TRUE(extension->annotative(mtext.get()));
    EXPECT_EQ(odErrorOf([&] { extension->setAnnotative(nullptr, true); }), eNullPtr);

    OdDbTextPtr text = OdDbText::createObject();
    EXPECT_TRUE(OdDbAnnotativeObjectPE::cast(text.get()).isNull());
}
