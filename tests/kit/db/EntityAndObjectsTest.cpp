/*
 * Covers entity properties, a few non-graphical objects, the audit and the way files reach their
 * codecs. Most tests put test lines or records into a new database and then read the effect back
 * through ids. The file test needs no real format: BytesStream stands for a file in memory, and
 * the fake readers and writer count their calls in globals, which the test reads afterwards.
 * Codecs are installed for the database class as a whole, so the test that sets them also has to
 * take them out again.
 */
#include "DbTestSupport.h"

#include "kit/db/OdDbAuditInfo.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbLayerTable.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/db/OdDbXRefManExt.h"
#include "kit/runtime/ExSystemServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdInitialize.h"
#include "kit/runtime/OdRxSafeCreateObject.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/OdStreamBuf.h"

#include <gtest/gtest.h>

TEST(Entity, CommonPropertiesAndDatabaseDefaults)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    walls->setName(L"Walls");
    const OdDbObjectId wallsId = layers->add(walls);
    // The current settings must be changed before the line is made, because appendTestLine copies
    // them into the line through setDatabaseDefaults.
    db->setCLAYER(wallsId);
    OdCmColor red;
    red.setColorIndex(1);
    db->setCECOLOR(red);
    db->setCELWEIGHT(OdDb::kLnWt030);
    db->setCELTSCALE(2.0);

    OdDbEntityPtr line = appendTestLine(db).safeOpenObject(OdDb::kForWrite);
    EXPECT_EQ(line->layerId(), wallsId);
    EXPECT_EQ(line->layer(), OdString(L"Walls"));
    EXPECT_EQ(line->color().colorIndex(), 1);
    EXPECT_EQ(line->lineWeight(), OdDb::kLnWt030);
    EXPECT_EQ(line->linetypeScale(), 2.0);
    // The current linetype was left alone, so the line gets the drawing's own default.
    EXPECT_EQ(line->linetypeId(), db->getLinetypeByLayerId());
    EXPECT_EQ(line->blockId(), db->getModelSpaceId());

    line->setLayer(db->getLayerZeroId(), true, false);
    // A linetype may be given by name, in any case; the record itself is called Continuous.
    line->setLinetype(L"continuous");
    line->setVisibility(OdDb::kInvisible);
    line->setTransparency(OdCmTransparency(static_cast<OdUInt8>(128)));
    line->setShadowFlags(OdDb::kShadowsDoesNotCast);
    EXPECT_EQ(line->layer(), OdString(L"0"));
    EXPECT_EQ(line->linetypeId(), db->getLinetypeContinuousId());
    EXPECT_EQ(line->visibility(), OdDb::kInvisible);
    EXPECT_EQ(line->transparency().alpha(), 128);
    EXPECT_FALSE(line->castShadows());
    // The flag turns off casting alone, so receiving must still be on.
    EXPECT_TRUE(line->receiveShadows());

    // Ids of the wrong kind, bad scales and weights are refused.
    EXPECT_THROW(line->setLayer(db->getLinetypeContinuousId()), OdError);
    EXPECT_THROW(line->setLayer(OdDbObjectId()), OdError);
    // The id is valid but names a layer, so the kind of the record is checked and not just whether
    // the id is null.
    EXPECT_THROW(line->setLinetype(wallsId), OdError);
    EXPECT_THROW(line->setLayer(L"NoSuchLayer"), OdError);
    EXPECT_THROW(line->setLinetypeScale(0.0), OdError);
    EXPECT_THROW(line->setLineWeight(static_cast<OdDb::LineWeight>(17)), OdError);

    // This line is in no database, yet it can take the properties of one that is.
    DbTestLinePtr other = DbTestLine::createObject();
    other->setPropertiesFrom(line);
    EXPECT_EQ(other->layerId(), line->layerId());
    EXPECT_EQ(other->transparency(), line->transparency());
    // With no argument the defaults come from the object's own database, and a line just created
    // has none.
    EXPECT_THROW(DbTestLine::createObject()->setDatabaseDefaults(), OdError);
    OdRxObjectPtrArray pieces;
    // DbTestLine does not override explode, so this is the answer of the base entity.
    EXPECT_EQ(line->explode(pieces), eNotApplicable);
}

TEST(Objects, MultilineStyleElementsStayInOffsetOrder)
{
    OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
    OdCmColor color;
    style->addElement(0.0, color, OdDbObjectId());
    style->addElement(1.0, color, OdDbObjectId());
    // Elements are kept from the highest offset to the lowest, and addElement answers the place it
    // found. After 0 and 1 the order is 1, 0, so -1 goes to index 2; then 0.5 goes between 1 and
    // 0, to index 1.
    EXPECT_EQ(style->addElement(-1.0, color, OdDbObjectId()), 2);
    EXPECT_EQ(style->addElement(0.5, color, OdDbObjectId()), 1);
    double offset = 0;
    OdDbObjectId linetype;
    style->getElementAt(0, offset, color, linetype);
    EXPECT_EQ(offset, 1.0);
    style->getElementAt(3, offset, color, linetype);
    EXPECT_EQ(offset, -1.0);
    // Four elements have the indexes 0 to 3, so 4 is the first one refused.
    EXPECT_THROW(style->getElementAt(4, offset, color, linetype), OdError);
    style->setStartRoundCap(true);
    style->setFilled(true);
    EXPECT_TRUE(style->startRoundCap());
    EXPECT_THROW(style->setStartAngle(0.0), OdError);
    // Initialising empties the element list and clears the fill flag set above.
    style->initMlineStyle();
    EXPECT_EQ(style->numElements(), 0);
    EXPECT_FALSE(style->filled());
}

TEST(Objects, ExternalReferenceBlocksRecordThePathOnly)
{
    OdDbDatabasePtr db = newTestDatabase();
    // The path leads to no file, and none is needed: the block records the path and takes the name
    // and handle it is given.
    OdDbBlockTableRecordPtr xref
        = OdDbXRefManExt::addNewXRefDefBlock(db, L"/no/such/site.dwg", L"Site", true, OdString(), OdDbHandle(0x777));
    EXPECT_EQ(xref->getDbHandle().value(), 0x777u);
    EXPECT_EQ(xref->pathName(), OdString(L"/no/such/site.dwg"));
    EXPECT_TRUE(xref->isFromExternalReference());
    EXPECT_TRUE(xref->isFromOverlayReference());
    EXPECT_EQ(OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject())->getAt(L"SITE"), xref->objectId());
    // The name is taken already, as Site and site count as equal, so a second definition is
    // refused.
    EXPECT_THROW(OdDbXRefManExt::addNewXRefDefBlock(db, L"x.dwg", L"site", false), OdError);

    OdDbRasterImageDefPtr image = OdDbRasterImageDef::createObject();
    image->setSourceFileName(L"/no/such/photo.png");
    EXPECT_EQ(image->sourceFileName(), OdString(L"/no/such/photo.png"));
    EXPECT_FALSE(image->isLoaded());
}

TEST(Objects, WipeoutVariablesAreMadeByTheirRegisteredName)
{
    OdStaticRxObject<ExSystemServices> services;
    // The class is looked up by its registered name, so the runtime has to be initialised before
    // the object can be created.
    odInitialize(&services);
    OdDbWipeoutVariablesPtr vars = odrxSafeCreateObject<OdDbWipeoutVariables>(L"AcDbWipeoutVariables", OdString());
    // The object made above is used after this call, so it must not depend on the runtime still
    // being initialised.
    odUninitialize();
    ASSERT_FALSE(vars.isNull());
    EXPECT_TRUE(vars->showFrame());
    // The new value differs from the default of true, so reading false later proves that it was
    // kept.
    vars->setShowFrame(false, false);
    OdDbDatabasePtr db = newTestDatabase();
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    nod->setAt(L"ACAD_WIPEOUT_VARS", vars);
    OdDbWipeoutVariablesPtr back = nod->getAt(L"ACAD_WIPEOUT_VARS", OdDb::kForRead);
    EXPECT_FALSE(back->showFrame());
}

TEST(Database, AuditRepairsReferencesToMissingRecords)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr temp = OdDbLayerTableRecord::createObject();
    temp->setName(L"Temp");
    // Makes Temp the current layer, so the line made next lands on it. Erasing Temp then leaves
    // two references to an erased record: the current layer setting and the line's layer.
    db->setCLAYER(layers->add(temp));
    OdDbEntityPtr line = appendTestLine(db).safeOpenObject(OdDb::kForWrite);
    temp->erase();

    // Without the repair setting the audit counts both errors and changes nothing, so the line
    // still names the erased layer.
    OdDbAuditInfo check;
    db->auditDatabase(&check);
    EXPECT_EQ(check.numErrors(), 2);
    EXPECT_EQ(check.numFixes(), 0);
    EXPECT_EQ(line->layerId(), temp->objectId());

    OdDbAuditInfo fix;
    // Now both references are moved to layer 0, with one message for each.
    fix.setFixErrors(true);
    db->auditDatabase(&fix);
    EXPECT_EQ(fix.numFixes(), 2);
    EXPECT_EQ(line->layerId(), db->getLayerZeroId());
    EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());
    EXPECT_EQ(fix.messages().size(), 2u);
    // A third pass shows that the repairs hold and bring in no new errors.
    OdDbAuditInfo again;
    db->auditDatabase(&again);
    EXPECT_EQ(again.numErrors(), 0);
}

namespace {

// A stream over nothing but its first bytes.
class BytesStream : public OdStreamBuf {
public:
    explicit BytesStream(std::string bytes)
        : m_bytes(std::move(bytes))
    {
    }
    OdUInt64 length() override { return m_bytes.size(); }
    OdUInt64 tell() override { return m_pos; }
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType from) override
    {
        // The offset is signed and added to the chosen base. For a stream of 12 bytes, -2 from the
        // end gives position 10.
        m_pos = static_cast<OdUInt64>(offset
            + (from == OdDb::kSeekFromStart      ? 0
                    : from == OdDb::kSeekFromEnd ? static_cast<OdInt64>(m_bytes.size())
                                                 : static_cast<OdInt64>(m_pos)));
        return m_pos;
    }
    bool isEof() override { return m_pos >= m_bytes.size(); }
    // at() checks the index, so reading past the end throws and does not touch memory outside the
    // string.
    OdUInt8 getByte() override { return static_cast<OdUInt8>(m_bytes.at(m_pos++)); }
    void getBytes(void* buffer, OdUInt32 count) override
    {
        for (OdUInt32 i = 0; i < count; ++i)
            static_cast<char*>(buffer)[i] = m_bytes.at(m_pos++);
    }
    // Writing appends at the end and leaves the read position where it was.
    void putByte(OdUInt8 value) override { m_bytes.push_back(static_cast<char>(value)); }
    void putBytes(const void* buffer, OdUInt32 count) override
    {
        m_bytes.append(static_cast<const char*>(buffer), count);
    }
    void truncate() override { m_bytes.resize(m_pos); }

private:
    std::string m_bytes;
    OdUInt64 m_pos = 0;
};

// The codecs are plain functions with no object to carry state, so what they saw is left here for
// the test.
int g_dxfReads = 0;
int g_dwgReads = 0;
bool g_loadingSeen = false;
int g_writes = 0;

// Notes whether the database counts as loading during the call, and sets it up as metric so that
// the caller can tell this reader's work from the English default.
void fakeDxfReader(OdDbDatabase& db, OdStreamBuf&, bool, const OdString&)
{
    ++g_dxfReads;
    g_loadingSeen = db.isDatabaseLoading();
    db.initialize(OdDb::kMetric);
}

// Counts the call before throwing, so the test can tell an error raised here from a refusal made
// before the reader was reached.
void fakeDwgReader(OdDbDatabase&, OdStreamBuf&, bool, const OdString&)
{
    ++g_dwgReads;
    throw OdError(eInvalidDrawing);
}

// Puts out one byte for the version and one for the precision, which is why the test expects a
// length of 2.
void fakeWriter(OdDbDatabase&, OdStreamBuf& stream, OdDb::SaveType, OdDb::DwgVersion version, bool, int precision)
{
    ++g_writes;
    stream.putByte(static_cast<OdUInt8>(version));
    stream.putByte(static_cast<OdUInt8>(precision));
}

} // namespace

TEST(Database, FilesGoThroughTheInstalledCodecs)
{
    OdDbDatabasePtr db = newTestDatabase();
    OdStaticRxObject<BytesStream> out(std::string {});
    // No DXF writer is installed yet. The exception is caught by hand because its code matters
    // here, and EXPECT_THROW would check the type alone.
    try {
        db->writeFile(&out, OdDb::kDxf, OdDb::vAC27);
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotImplementedYet);
    }
    OdDbDatabase::setFileWriter(OdDb::kDxf, &fakeWriter);
    db->writeFile(&out, OdDb::kDxf, OdDb::vAC27, false, 16);
    EXPECT_EQ(g_writes, 1);
    EXPECT_EQ(out.length(), 2u);
    // A writer is installed at this point, so the exception comes from the null stream and not
    // from a lack of codec.
    EXPECT_THROW(db->writeFile(nullptr, OdDb::kDxf, OdDb::vAC27), OdError);
    // The setting outlives this database, so it is cleared to keep the fake out of other tests.
    OdDbDatabase::setFileWriter(OdDb::kDxf, nullptr);

    OdDbDatabase::setFileReader(OdDb::kDxf, &fakeDxfReader);
    OdDbDatabase::setFileReader(OdDb::kDwg, &fakeDwgReader);
    OdStaticRxObject<BytesStream> dxf(std::string("  0\nSECTION\n"));
    OdDbDatabasePtr read = OdDbDatabase::readFile(db->appServices(), dxf, L"in.dxf");
    EXPECT_EQ(g_dxfReads, 1);
    EXPECT_TRUE(g_loadingSeen);
    // The loading flag was seen set inside the reader and must be cleared once the read is over.
    EXPECT_FALSE(read->isDatabaseLoading());
    EXPECT_EQ(read->getFilename(), OdString(L"in.dxf"));
    // Metric, as the fake reader left it, so the database handed to the reader is the one
    // returned.
    EXPECT_EQ(read->getMEASUREMENT(), 1);
    // The length is given because the text ends in zero bytes; without it the string would stop
    // after six characters.
    OdStaticRxObject<BytesStream> dwg(std::string("AC1032\0\0", 8));
    EXPECT_THROW(OdDbDatabase::readFile(db->appServices(), dwg, L"in.dwg"), OdError);
    // The count shows that the reader was called and that its error went through to the caller.
    EXPECT_EQ(g_dwgReads, 1);
    OdDbDatabase::setFileReader(OdDb::kDxf, nullptr);
    OdDbDatabase::setFileReader(OdDb::kDwg, nullptr);
    // The earlier read may have moved the position. Going back to the start leaves the lack of a
    // reader as the reason for the exception below.
    dxf.rewind();
    EXPECT_THROW(OdDbDatabase::readFile(db->appServices(), dxf, L"in.dxf"), OdError);

    db->closeInput();
    EXPECT_TRUE(db->isInputClosed());
    db->disableUndoRecording(true);
    EXPECT_TRUE(db->isUndoRecordingDisabled());
    EXPECT_EQ(db->version(), OdDb::kDHL_CURRENT);
}
