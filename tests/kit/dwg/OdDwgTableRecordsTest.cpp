// Symbol table records whose DWG form is more than their values, written and read back in each
// written version: a layer that is off keeps its colour index negative, the texts of linetype dashes
// go into an area (8-bit texts before 2007, UTF-16 after, present only when a dash has text), a view
// stores a UCS only when it has one, and dimension variables of each kind go under their codes.
#include "DwgReadSupport.h"
#include "DxfWriteSupport.h"

#include "kit/db/OdDbDimStyleTable.h"
#include "kit/db/OdDbDimStyleTableRecord.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbViewTable.h"
#include "kit/db/OdDbViewTableRecord.h"

#include <gtest/gtest.h>

namespace {

// Opens the object for writing and casts it to T. An object of another class gives a null pointer,
// so a caller reading a file back checks isNull() before using the result.
template <class T> OdSmartPtr<T> Open(const OdDbObjectId& id)
{
    return OdSmartPtr<T>(T::cast(id.openObject(OdDb::kForWrite).get()));
}

// Looks a record up by its name in a table of the database just read, then opens it as T. The name
// check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A
// missing name is therefore reported here, and the caller's own ASSERT stops the test.
template <class T> OdSmartPtr<T> Record(const OdDbObjectId& table, const wchar_t* name)
{
    const OdDbObjectId id = OdDbDxfUtil::findRecord(table, name);
    EXPECT_FALSE(id.isNull()) << "no record " << OdString(name).c_str();
    return Open<T>(id);
}

// The list has versions on both sides of kDHL_1021, where dash texts change from 8-bit to UTF-16,
// so both encodings are written and read.
const OdDb::DwgVersion kVersions[]
    = { OdDb::kDHL_1015, OdDb::kDHL_1018, OdDb::kDHL_1021, OdDb::kDHL_1024, OdDb::kDHL_1027, OdDb::kDHL_1032 };

// Builds the source drawing once. The values set here are the ones the test expects back
// literally, so a change on one side needs the same change on the other.
OdDbDatabasePtr Drawing()
{
    OdDbDatabasePtr db = dxftest::madeInCode();

    OdDbLayerTableRecordPtr off = OdDbLayerTableRecord::createObject();
    off->setName(L"OFF");
    OdCmColor green;
    green.setColorIndex(3);
    off->setColor(green);
    // With colour 3 and the layer off, the stored index is -3. The reader has to split it again
    // into colour 3 and the off state.
    off->setIsOff(true);
    off->setIsLocked(true);
    off->setIsPlottable(false);
    off->setLineWeight(OdDb::kLnWt035);
    // The table is opened through a temporary pointer, which releases it at the end of this
    // statement.
    Open<OdDbLayerTable>(db->getLayerTableId())->add(off);

    OdDbLinetypeTableRecordPtr marked = OdDbLinetypeTableRecord::createObject();
    marked->setName(L"MARKED");
    // The count comes first because the setters below address dashes 0 to 3. Each dash is a
    // different case: 0 has only a length, 1 a text with offset and scale, 2 both a length and a
    // text, 3 a shape number.
    marked->setNumDashes(4);
    marked->setDashLengthAt(0, 1.0);
    marked->setTextAt(1, L"GAS");
    marked->setShapeOffsetAt(1, OdGeVector2d(0.25, -0.5));
    marked->setShapeScaleAt(1, 0.1);
    marked->setDashLengthAt(2, -0.5);
    // A character outside ASCII, so its 8-bit form and its UTF-16 form differ in more than width.
    marked->setTextAt(2, L"\u00C4");
    // 132 is above 127, so a number read back as a signed byte would come out negative.
    marked->setShapeNumberAt(3, 132);
    marked->setShapeIsUcsOrientedAt(3, true);
    Open<OdDbLinetypeTable>(db->getLinetypeTableId())->add(marked);

    // The counterpart of MARKED: no dash has text, so the linetype is written without a text area
    // and the reader must not expect one.
    OdDbLinetypeTableRecordPtr plain = OdDbLinetypeTableRecord::createObject();
    plain->setName(L"PLAIN");
    plain->setNumDashes(2);
    plain->setDashLengthAt(0, 0.75);
    plain->setDashLengthAt(1, -0.25);
    Open<OdDbLinetypeTable>(db->getLinetypeTableId())->add(plain);

    OdDbViewTableRecordPtr withUcs = OdDbViewTableRecord::createObject();
    withUcs->setName(L"WITHUCS");
    withUcs->setHeight(10.0);
    withUcs->setWidth(20.0);
    // The axes are the world axes turned 90 degrees about z. They differ from the default x and y,
    // so a UCS that was lost or replaced by the world one fails the comparison.
    withUcs->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    withUcs->setElevation(4.0);
    Open<OdDbViewTable>(db->getViewTableId())->add(withUcs);

    OdDbViewTableRecordPtr withoutUcs = OdDbViewTableRecord::createObject();
    withoutUcs->setName(L"WITHOUTUCS");
    withoutUcs->setHeight(5.0);
    withoutUcs->setWidth(7.0);
    // The two front clip flags get opposite values, so swapping them or reading one for both is
    // noticed.
    withoutUcs->setFrontClipEnabled(true);
    withoutUcs->setFrontClipAtEye(false);
    withoutUcs->disassociateUcsFromView();
    Open<OdDbViewTable>(db->getViewTableId())->add(withoutUcs);

    // One variable of each kind: line weight, integer, character, colour, switch, real and text.
    OdDbDimStyleTableRecordPtr dims = OdDbDimStyleTableRecord::createObject();
    dims->setName(L"DIMS");
    dims->setDimlwd(OdDb::kLnWt050);
    dims->setDimtad(2);
    dims->setDimdsep(L',');
    OdCmColor red;
    red.setColorIndex(1);
    dims->setDimclrd(red);
    dims->setDimsah(true);
    dims->setDimasz(0.3);
    dims->setDimpost(L"<> mm");
    Open<OdDbDimStyleTable>(db->getDimStyleTableId())->add(dims);
    return db;
}

TEST(OdDwgTableRecords, RecordsWithAFormOfTheirOwnReadBackInEveryVersion)
{
    // One database serves every version, so a write that changed it would show in the versions
    // after it.
    OdDbDatabasePtr db = Drawing();
    for (const OdDb::DwgVersion version : kVersions) {
        SCOPED_TRACE(static_cast<int>(version));
        OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, version));
        // A failed ASSERT ends the whole test, so later versions are not tried. A failed EXPECT
        // lets the remaining checks run.
        ASSERT_FALSE(back.isNull());

        OdDbLayerTableRecordPtr off = Record<OdDbLayerTableRecord>(back->getLayerTableId(), L"OFF");
        ASSERT_FALSE(off.isNull());
        EXPECT_TRUE(off->isOff());
        EXPECT_EQ(off->color().colorIndex(), 3);
        EXPECT_TRUE(off->isLocked());
        EXPECT_FALSE(off->isPlottable());
        EXPECT_EQ(off->lineWeight(), OdDb::kLnWt035);

        OdDbLinetypeTableRecordPtr marked
            = Record<OdDbLinetypeTableRecord>(back->getLinetypeTableId(), L"MARKED");
        ASSERT_FALSE(marked.isNull());
        ASSERT_EQ(marked->numDashes(), 4);
        EXPECT_EQ(marked->dashLengthAt(0), 1.0);
        // Dash 0 has no text of its own, so it must not pick up the text of dash 1 from the shared
        // area.
        EXPECT_TRUE(marked->textAt(0).isEmpty());
        EXPECT_EQ(marked->textAt(1), OdString(L"GAS"));
        EXPECT_EQ(marked->shapeOffsetAt(1).x, 0.25);
        EXPECT_EQ(marked->shapeOffsetAt(1).y, -0.5);
        // Reals are compared exactly. 0.1 has no exact binary form, so a detour through single
        // precision would change it and fail here.
        EXPECT_EQ(marked->shapeScaleAt(1), 0.1);
        EXPECT_EQ(marked->textAt(2), OdString(L"\u00C4"));
        EXPECT_EQ(marked->dashLengthAt(2), -0.5);
        EXPECT_EQ(marked->shapeNumberAt(3), 132);
        EXPECT_TRUE(marked->shapeIsUcsOrientedAt(3));
        // The dash with a shape number must come back as a shape, with no text beside it.
        EXPECT_TRUE(marked->textAt(3).isEmpty());

        OdDbLinetypeTableRecordPtr plain = Record<OdDbLinetypeTableRecord>(back->getLinetypeTableId(), L"PLAIN");
        ASSERT_FALSE(plain.isNull());
        ASSERT_EQ(plain->numDashes(), 2);
        EXPECT_EQ(plain->dashLengthAt(1), -0.25);
        EXPECT_TRUE(plain->textAt(0).isEmpty());

        OdDbViewTableRecordPtr withUcs = Record<OdDbViewTableRecord>(back->getViewTableId(), L"WITHUCS");
        ASSERT_FALSE(withUcs.isNull());
        EXPECT_TRUE(withUcs->isUcsAssociatedToView());
        OdGePoint3d origin;
        OdGeVector3d x;
        OdGeVector3d y;
        withUcs->getUcs(origin, x, y);
        EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
        EXPECT_EQ(x, OdGeVector3d(0, 1, 0));
        EXPECT_EQ(y, OdGeVector3d(-1, 0, 0));
        EXPECT_EQ(withUcs->elevation(), 4.0);
        EXPECT_EQ(withUcs->width(), 20.0);

        OdDbViewTableRecordPtr withoutUcs
            = Record<OdDbViewTableRecord>(back->getViewTableId(), L"WITHOUTUCS");
        ASSERT_FALSE(withoutUcs.isNull());
        // Checks that the missing UCS is read as missing. The clip flags and height below show
        // that the view's other fields survive without it.
        EXPECT_FALSE(withoutUcs->isUcsAssociatedToView());
        EXPECT_TRUE(withoutUcs->frontClipEnabled());
        EXPECT_FALSE(withoutUcs->frontClipAtEye());
        EXPECT_EQ(withoutUcs->height(), 5.0);

        OdDbDimStyleTableRecordPtr dims = Record<OdDbDimStyleTableRecord>(back->getDimStyleTableId(), L"DIMS");
        ASSERT_FALSE(dims.isNull());
        EXPECT_EQ(dims->dimlwd(), OdDb::kLnWt050);
        EXPECT_EQ(dims->dimtad(), 2);
        EXPECT_EQ(dims->dimdsep(), L',');
        EXPECT_EQ(dims->dimclrd().colorIndex(), 1);
        EXPECT_TRUE(dims->dimsah());
        EXPECT_EQ(dims->dimasz(), 0.3);
        EXPECT_EQ(dims->dimpost(), OdString(L"<> mm"));
    }
}

} // namespace
