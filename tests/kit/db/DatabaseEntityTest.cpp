#include "DbTestSupport.h"
#include "EntityTestUtil.h"

#include "kit/db/OdDbAnnotativeObjectPE.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbEntGet.h"
#include "kit/db/OdDbFcf.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbMline.h"
#include "kit/db/OdDbRotatedDimension.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTable.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/runtime/OdResBuf.h"

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity)
{
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return modelSpace->appendOdDbEntity(entity);
}

} // namespace

// Database defaults give texts the current text style, dimensions the current dimension style and
// multilines the current style, scale and justification.
TEST(DatabaseEntities, DefaultsComeFromTheDatabase)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(L"Notes");
    OdDbTextStyleTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId styleId = styles->add(style);
    db->setTEXTSTYLE(styleId);

    OdDbTextPtr text = OdDbText::createObject();
    text->setDatabaseDefaults(db);
    EXPECT_EQ(text->textStyle(), styleId);
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setDatabaseDefaults(db);
    EXPECT_EQ(mtext->textStyle(), styleId);

    OdDbRotatedDimensionPtr dim = OdDbRotatedDimension::createObject();
    dim->setDatabaseDefaults(db);
    EXPECT_EQ(dim->dimensionStyle(), db->getDIMSTYLE());
    EXPECT_FALSE(dim->dimensionStyle().isNull());

    db->setCMLSCALE(2.5);
    OdDbMlinePtr mline = OdDbMline::createObject();
    mline->setDatabaseDefaults(db);
    EXPECT_EQ(mline->style(), db->getCMLSTYLE());
    EXPECT_EQ(mline->scale(), 2.5);
}

// An annotative switch set on a text outside a database is written as extended data when it joins
// one; on a resident text it is written at once.
TEST(DatabaseEntities, AnnotativeMultilineText)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbMTextPtr mtext = OdDbMText::createObject();
    OdDbAnnotativeObjectPEPtr extension = OdDbAnnotativeObjectPE::cast(mtext.get());
    ASSERT_FALSE(extension.isNull());
    extension->setAnnotative(mtext.get(), true);
    EXPECT_TRUE(mtext->xData(L"AcadAnnotative").isNull());
    appendToModelSpace(db, mtext);
    const OdResBufPtr data = mtext->xData(L"AcadAnnotative");
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data->next()->getString(), OdString(L"AnnotativeData"));
    EXPECT_TRUE(extension->annotative(mtext.get()));

    extension->setAnnotative(mtext.get(), false);
    EXPECT_TRUE(mtext->xData(L"AcadAnnotative").isNull());
    EXPECT_FALSE(extension->annotative(mtext.get()));
}

// The text colour of a tolerance: the override in its "ACAD" extended data, else its style's.
TEST(DatabaseEntities, ToleranceTextColour)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbFcfPtr fcf = OdDbFcf::createObject();
    fcf->setDatabaseDefaults(db);
    fcf->setDimensionStyle(db->getDIMSTYLE());
    fcf->setText(L"{\\Fgdt;j}%%v0.1");
    fcf->setLocation(OdGePoint3d(1, 2, 0));
    fcf->setDirection(OdGeVector3d::kYAxis);
    appendToModelSpace(db, fcf);
    EXPECT_EQ(fcf->text(), OdString(L"{\\Fgdt;j}%%v0.1"));
    EXPECT_EQ(fcf->location(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(fcf->direction(), OdGeVector3d::kYAxis);
    EXPECT_TRUE(fcf->dimclrt().isByBlock()); // the standard style's text colour

    OdResBufPtr head = OdResBuf::newRb(1001);
    head->setString(L"ACAD");
    OdResBufPtr tail = head->setNext(OdResBuf::newRb(1000));
    tail->setString(L"DSTYLE");
    tail = tail->setNext(OdResBuf::newRb(1002));
    tail->setString(L"{");
    tail = tail->setNext(OdResBuf::newRb(1070));
    tail->setInt16(178);
    tail = tail->setNext(OdResBuf::newRb(1070));
    tail->setInt16(3);
    tail = tail->setNext(OdResBuf::newRb(1002));
    tail->setString(L"}");
    fcf->setXData(head);
    EXPECT_EQ(fcf->dimclrt().colorIndex(), 3);
}

// Graphics stored with an entity survive the DXF data list whole, across several 310 chunks.
TEST(DatabaseEntities, ProxyGraphicsKeptAcrossChunks)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbTextPtr text = OdDbText::createObject();
    OdBinaryData graphics;
    for (int i = 0; i < 300; ++i)
        graphics.push_back(static_cast<OdUInt8>(i * 7));
    text->setProxyGraphics(graphics);
    db->addOdDbObject(text);

    OdDbTextPtr copy = OdDbText::createObject();
    db->addOdDbObject(copy);
    ASSERT_EQ(oddbEntMod(copy, oddbEntGet(text)), eOk);
    EXPECT_EQ(copy->proxyGraphics(), graphics);
    EXPECT_TRUE(OdDbText::createObject()->proxyGraphics().isEmpty());
}
