// The DWG writer on drawings made in code: what it writes reads back equal, its check values are
// right, texts travel in the drawing's code page, opaque records go back only to their own
// version, values the format cannot hold and write errors reach the caller.
#include "DwgReadSupport.h"
#include "DxfDatabaseDigest.h"
#include "DxfWriteSupport.h"
#include "IndependentReader.h"

#include "kit/db/OdDbAttribute.h"
#include "kit/db/OdDbBlockReference.h"
#include "kit/db/OdDbBlockTable.h"
#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbCircle.h"
#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDxfUtil.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdDbHelix.h"
#include "kit/db/OdDbLayerTableRecord.h"
#include "kit/db/OdDbLine.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbLinetypeTableRecord.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbOpaqueObject.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/db/OdDbProxyGraphicsWriter.h"
#include "kit/db/OdDbRasterImage.h"
#include "kit/db/OdDbSpline.h"
#include "kit/db/OdDbText.h"
#include "kit/db/OdDbTextStyleTableRecord.h"
#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgContainer.h"
#include "kit/dwg/OdDwgFile.h"
#include "kit/dwg/OdDwgFileWriterR15.h"
#include "kit/dwg/OdDwgFileWriterR18.h"
#include "kit/dwg/OdDwgLittleEndian.h"
#include "kit/dwg/OdDwgLz77.h"
#include "kit/dwg/OdDwgObjectMap.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/dwg/OdDwgSectionFrame.h"
#include "kit/dwg/OdDwgSentinels.h"
#include "kit/dwg/OdDwgWriter.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdResBuf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <filesystem>
#include <fstream>

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

template <class T> OdSmartPtr<T> Open(const OdDbObjectId& id)
{
    return OdSmartPtr<T>(T::cast(id.openObject(OdDb::kForWrite).get()));
}

OdDbObjectId Append(OdDbDatabase* db, OdDbEntity* entity)
{
    OdDbBlockTableRecordPtr block = Open<OdDbBlockTableRecord>(db->getModelSpaceId());
    entity->setDatabaseDefaults(db);
    return block->appendOdDbEntity(entity);
}

// The versions the DWG writer writes.
const std::vector<dxftest::WrittenVersion>& DwgVersions()
{
    static const std::vector<dxftest::WrittenVersion> versions
        = { { OdDb::kDHL_1015, "AC1015" }, { OdDb::kDHL_1018, "AC1018" }, { OdDb::kDHL_1021, "AC1021" },
              { OdDb::kDHL_1024, "AC1024" }, { OdDb::kDHL_1027, "AC1027" }, { OdDb::kDHL_1032, "AC1032" } };
    return versions;
}

std::vector<dxftest::ObjectDigest> DwgDigest(
    OdDbDatabase* db, OdDb::DwgVersion version, OdUInt64 skipFrom = ~OdUInt64(0))
{
    return dxftest::digestFor(db, version, skipFrom, &OdDwgWriter::recordName, &OdDwgWriter::standIn);
}

// The file offset of an object, from the object map of a written file.
std::size_t ObjectOffset(const std::string& bytes, OdUInt64 handle)
{
    OdDbDatabasePtr scratch = OdDbDatabase::createObject();
    OdDwgReadContext ctx(*scratch);
    OdDwgFile file;
    odDwgOpenContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
    const OdDwgSlice& objects = file.objects.whole();
    for (const OdDwgObjectMap::Entry& e : OdDwgObjectMap::read(file.handles, objects.size, ctx)) {
        if (e.handle == handle) {
            return static_cast<std::size_t>(objects.data - reinterpret_cast<const std::uint8_t*>(bytes.data()) + e.offset);
        }
    }
    return 0;
}

TEST(OdDwgWriter, DrawingMadeInCodeReadsBackEqual)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    // The application a layer transparency needs is registered in the file when the drawing lacks
    // it; registered here, the drawings compare one to one.
    OdDbDatabasePtr first = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015));
    const OdDbObjectId app = OdDbDxfUtil::findRecord(first->getRegAppTableId(), L"AcCmTransparency");
    ASSERT_FALSE(app.isNull());
    EXPECT_GE(app.getHandle().value(), db->handseed().value());
    db->newRegApp(L"AcCmTransparency");
    for (const dxftest::WrittenVersion& version : DwgVersions()) {
        SCOPED_TRACE(version.name);
        const std::string bytes = dwgtest::writeDwg(db, version.version);
        OdStaticRxObject<dxftest::LogServices> log;
        OdDbDatabasePtr back = dwgtest::readDwg(bytes, &log);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        EXPECT_EQ(dxftest::compareDigests(
                      DwgDigest(db, version.version), DwgDigest(back, version.version, db->handseed().value()), 1e-15),
            "");
        db->setTDCREATE(db->getTDUCREATE());
        db->setTDUPDATE(db->getTDUUPDATE());
        EXPECT_EQ(dxftest::compareHeaders(db, back, version.version, 1e-15, &OdDwgWriter::recordName), "");

        // The fields the drawing program keeps in extended data and entity data the comparison does
        // not name.
        dxftest::expectMadeInCodeContent(back);
    }
}

// A hatch the file marks as a solid fill stays one whatever its pattern name.
TEST(OdDwgWriter, HatchMarkedSolidStaysSolidWhateverItsName)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setPatternAsStored(OdDbHatch::kPreDefined, L"SOLID,_O", true, 0.0, 1.0, false, nullptr);
    OdGePoint2dArray vertices;
    for (const OdGePoint2d& p : { OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 3) }) {
        vertices.append(p);
    }
    hatch->appendLoop(OdDbHatch::kExternal, vertices, OdGeDoubleArray());
    const OdDbHandle handle = Append(db, hatch).getHandle();
    hatch.release();
    for (const dxftest::WrittenVersion& version : DwgVersions()) {
        SCOPED_TRACE(version.name);
        OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, version.version));
        OdDbHatchPtr read = Open<OdDbHatch>(back->getOdDbObjectId(handle));
        ASSERT_FALSE(read.isNull());
        EXPECT_TRUE(read->isSolidFill());
        EXPECT_EQ(Narrow(read->patternName()), "SOLID,_O");
    }
}

// A hatch bounded by a spline edge, with and without fit data, is read by another program from the
// file of every version, and by ours with the edge as it was (its fit data from 2010 on).
TEST(OdDwgWriter, HatchSplineEdgeReadElsewhere)
{
    struct Case {
        const char* name;
        bool fitData;
        // A line edge after the spline: what follows the spline's fit data is read where it belongs.
        bool lineAfter;
    };
    const Case cases[] = {
        { "no fit data", false, true },
        { "no fit data, the spline last", false, false },
        { "fit data", true, true },
    };
    OdGePoint2dArray controls;
    for (const OdGePoint2d& p : { OdGePoint2d(10, 0), OdGePoint2d(12, 5), OdGePoint2d(8, 8), OdGePoint2d(0, 10) }) {
        controls.append(p);
    }
    OdGeDoubleArray knots;
    for (double v : { 0, 0, 0, 0, 1, 1, 1, 1 }) {
        knots.append(v);
    }
    OdGePoint2dArray fit;
    for (const OdGePoint2d& p : { OdGePoint2d(10, 0), OdGePoint2d(9, 6), OdGePoint2d(0, 10) }) {
        fit.append(p);
    }
    const OdGeVector2d startTangent(0.5, 1);
    const OdGeVector2d endTangent(-1, 0);
    struct Written {
        std::string file;
        const Case* c;
        OdDb::DwgVersion version;
    };
    std::vector<Written> files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->initialize();
        OdDbHatchPtr hatch = OdDbHatch::createObject();
        hatch->setPattern(OdDbHatch::kPreDefined, L"ANSI31");
        auto spline = std::make_unique<OdGeNurbCurve2d>(3, OdGeKnotVector(knots), controls);
        if (c.fitData) {
            spline->setFitData(fit, startTangent, endTangent);
        }
        OdDbHatch::EdgeArray edges;
        edges.append(new OdGeLineSeg2d(OdGePoint2d(0, 10), OdGePoint2d(0, 0)));
        edges.append(new OdGeLineSeg2d(OdGePoint2d(0, 0), OdGePoint2d(10, 0)));
        edges.append(spline.release());
        if (c.lineAfter) {
            std::swap(edges[0], edges[2]);
            std::swap(edges[0], edges[1]);
        }
        hatch->appendLoop(OdDbHatch::kExternal, edges);
        const OdDbHandle handle = Append(db, hatch).getHandle();
        hatch.release();
        const int splineAt = c.lineAfter ? 1 : 2;
        for (const dxftest::WrittenVersion& version : DwgVersions()) {
            SCOPED_TRACE(version.name);
            const std::string bytes = dwgtest::writeDwg(db, version.version);
            OdDbDatabasePtr back = dwgtest::readDwg(bytes);
            OdDbHatchPtr read = Open<OdDbHatch>(back->getOdDbObjectId(handle));
            ASSERT_FALSE(read.isNull());
            EXPECT_EQ(Narrow(read->patternName()), "ANSI31");
            ASSERT_EQ(read->numLoops(), 1);
            OdDbHatch::EdgeArray backEdges;
            read->getLoopAt(0, backEdges);
            ASSERT_EQ(backEdges.size(), 3u);
            ASSERT_EQ(backEdges[splineAt]->type(), OdGe::kNurbCurve2d);
            const OdGeNurbCurve2d* edge = static_cast<const OdGeNurbCurve2d*>(backEdges[splineAt]);
            EXPECT_EQ(edge->degree(), 3);
            ASSERT_EQ(edge->numKnots(), 8);
            for (int k = 0; k < 8; ++k) {
                EXPECT_EQ(edge->knotAt(k), knots[static_cast<unsigned>(k)]);
            }
            ASSERT_EQ(edge->numControlPoints(), 4);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(edge->controlPointAt(k), controls[static_cast<unsigned>(k)]);
            }
            OdGePoint2dArray backFit;
            OdGeVector2d backStart;
            OdGeVector2d backEnd;
            edge->getFitData(backFit, backStart, backEnd);
            const bool kept = c.fitData && version.version >= OdDb::kDHL_1024;
            EXPECT_EQ(backFit, kept ? fit : OdGePoint2dArray());
            EXPECT_EQ(backStart, kept ? startTangent : OdGeVector2d());
            EXPECT_EQ(backEnd, kept ? endTangent : OdGeVector2d());
            EXPECT_EQ(backEdges[c.lineAfter ? 2 : 1]->type(), OdGe::kLineSeg2d);
            const std::filesystem::path file = std::filesystem::temp_directory_path()
                / ("kv_hatch_spline_" + std::to_string(getpid()) + "_" + std::to_string(files.size()) + ".dwg");
            std::ofstream(file, std::ios::binary) << bytes;
            files.push_back({ file.string(), &c, version.version });
        }
    }
    if (kvtest::dwgReaderMissing().empty()) {
        std::vector<std::string> paths;
        for (const Written& w : files) {
            paths.push_back(w.file);
        }
        const std::vector<kvtest::EntityCounts> answers = kvtest::dwgCounts(paths);
        ASSERT_EQ(answers.size(), files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const kvtest::EntityCounts& read = answers[i];
            SCOPED_TRACE(std::string(files[i].c->name) + ", version " + std::to_string(files[i].version));
            EXPECT_TRUE(read.read) << read.failure;
            // Only a spline edge without fit data in a file of 2010 or later sets off the reader.
            const bool own = !files[i].c->fitData && files[i].version >= OdDb::kDHL_1024;
            EXPECT_EQ(kvtest::dwgReaderOwnErrors(read, files[i].version >= OdDb::kDHL_1024) != 0, own);
            EXPECT_EQ(read.error & ~kvtest::dwgReaderOwnErrors(read, files[i].version >= OdDb::kDHL_1024), 0);
            EXPECT_EQ(read.counts.count("HATCH") != 0 ? read.counts.at("HATCH") : 0, 1);
        }
    }
    for (const Written& w : files) {
        std::filesystem::remove(w.file);
    }
}

// A DWG spline keeps no plane: read back, a spline whose control points lie on one line is linear
// and planar, in one plane planar with the plane's normal turned to positive z (then y), else
// neither, whatever way its points wind.
TEST(OdDwgWriter, SplinePlaneFollowsFromItsControlPoints)
{
    struct Case {
        const char* name;
        std::vector<OdGePoint3d> points;
        bool planar;
        bool linear;
        OdGeVector3d normal;
    };
    const std::vector<Case> cases = {
        { "clockwise in xy", { { 0, 0, 2 }, { 1, 3, 2 }, { 2, 0, 2 }, { 3, 3, 2 } }, true, false, { 0, 0, 1 } },
        { "in xz", { { 0, 5, 0 }, { 1, 5, 1 }, { 2, 5, -1 }, { 3, 5, 0 } }, true, false, { 0, 1, 0 } },
        { "on a line", { { 0, 0, 0 }, { 1, 1, 1 }, { 2, 2, 2 }, { 3, 3, 3 } }, true, true, { 0, 0, 0 } },
        { "twisted", { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 1, 1, 1 } }, false, false, { 0, 0, 0 } },
    };
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    std::vector<OdDbHandle> handles;
    const OdGeDoubleArray knots = [] {
        OdGeDoubleArray k;
        for (double v : { 0, 0, 0, 0, 1, 1, 1, 1 }) {
            k.append(v);
        }
        return k;
    }();
    for (const Case& c : cases) {
        OdGePoint3dArray points;
        for (const OdGePoint3d& p : c.points) {
            points.append(p);
        }
        OdDbSplinePtr spline = OdDbSpline::createObject();
        spline->setNurbsData(3, false, false, false, points, knots, OdGeDoubleArray());
        handles.push_back(Append(db, spline).getHandle());
    }
    OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1018));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        OdDbSplinePtr spline = Open<OdDbSpline>(back->getOdDbObjectId(handles[i]));
        ASSERT_FALSE(spline.isNull());
        EXPECT_EQ(spline->isPlanarFlag(), cases[i].planar);
        EXPECT_EQ(spline->isLinearFlag(), cases[i].linear);
        EXPECT_TRUE(spline->normal().isEqualTo(cases[i].normal)) << spline->normal().x << " " << spline->normal().y
                                                                 << " " << spline->normal().z;
    }
}

// Every image record holds a clip boundary: an image without one of its own, or with fewer points
// than its kind takes, is written with the whole image's rectangle and stays unclipped; a boundary
// of its own is kept. The independent reader reads each file without an error.
TEST(OdDwgWriter, ImagesAlwaysHoldAClipBoundary)
{
    using Image = OdDbRasterImage;
    const OdGePoint2dArray none;
    const OdGePoint2dArray one = { OdGePoint2d(3, 4) };
    const OdGePoint2dArray corners = { OdGePoint2d(1, 2), OdGePoint2d(30, 40) };
    const OdGePoint2dArray polygon = { OdGePoint2d(1, 2), OdGePoint2d(30, 2), OdGePoint2d(10, 40) };
    const OdGePoint2dArray frame = { OdGePoint2d(-0.5, -0.5), OdGePoint2d(63.5, 47.5) };
    struct Case {
        const char* name;
        Image::ClipBoundaryType type;
        OdGePoint2dArray points;
        Image::ClipBoundaryType written;
        OdGePoint2dArray back;
        bool clipped;
    };
    const std::vector<Case> cases = {
        { "no boundary", Image::kInvalid, none, Image::kRect, frame, false },
        { "a rectangle of one point", Image::kRect, one, Image::kRect, frame, false },
        { "a polygon of two points", Image::kPoly, corners, Image::kRect, frame, false },
        { "a rectangle", Image::kRect, corners, Image::kRect, corners, true },
        { "a polygon", Image::kPoly, polygon, Image::kPoly, polygon, true },
    };
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    std::vector<OdDbHandle> handles;
    for (const Case& c : cases) {
        OdSmartPtr<Image> image = Image::createObject();
        image->setImageSize(OdGeVector2d(64, 48));
        image->setPixelOrientation(OdGePoint3d(0, 0, 0), OdGeVector3d(0.5, 0, 0), OdGeVector3d(0, 0.5, 0));
        image->setClipBoundary(c.type, c.points);
        image->setClipped(c.written == c.type && c.back == c.points);
        handles.push_back(Append(db, image).getHandle());
    }
    const std::string missing = kvtest::dwgReaderMissing();
    std::vector<std::string> files;
    for (const OdDb::DwgVersion version : { OdDb::kDHL_1015, OdDb::kDHL_1032 }) {
        SCOPED_TRACE(version);
        const std::string bytes = dwgtest::writeDwg(db, version);
        OdDbDatabasePtr back = dwgtest::readDwg(bytes);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            OdSmartPtr<Image> image = Open<Image>(back->getOdDbObjectId(handles[i]));
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image->clipBoundaryType(), cases[i].written);
            EXPECT_EQ(image->clipBoundary(), cases[i].back);
            EXPECT_EQ(image->isClipped(), cases[i].clipped);
        }
        const std::filesystem::path file = std::filesystem::temp_directory_path()
            / ("kv_image_boundary_" + std::to_string(getpid()) + "_" + std::to_string(version) + ".dwg");
        std::ofstream(file, std::ios::binary) << bytes;
        files.push_back(file.string());
    }
    if (missing.empty()) {
        for (const kvtest::EntityCounts& read : kvtest::dwgCounts(files)) {
            EXPECT_TRUE(read.read) << read.file << ": " << read.failure;
            EXPECT_EQ(read.error, 0) << read.file;
            EXPECT_EQ(read.counts.count("IMAGE") != 0 ? read.counts.at("IMAGE") : 0, 5) << read.file;
        }
    }
    for (const std::string& file : files) {
        std::filesystem::remove(file);
    }
}

// A helix stays a helix in the oldest files we write (2000, DWG and DXF), as the authoring program
// keeps it there, rather than turning into its spline.
TEST(OdDwgWriter, HelixKeepsItsClassIn2000Files)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdGePoint3dArray points;
    for (const OdGePoint3d& p : { OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0.25), OdGePoint3d(0, 1, 0.5),
             OdGePoint3d(-1, 1, 0.75) })
        points.append(p);
    OdGeDoubleArray knots;
    for (double v : { 0, 0, 0, 0, 1, 1, 1, 1 })
        knots.append(v);
    OdDbHelixPtr helix = OdDbHelix::createObject();
    helix->setNurbsData(3, false, false, false, points, knots, OdGeDoubleArray());
    helix->setAxisPoint(OdGePoint3d(0, 0, 0));
    helix->setStartPoint(OdGePoint3d(1, 0, 0));
    helix->setTopRadius(2.5);
    helix->setTurns(3);
    helix->setTurnHeight(0.5);
    const OdDbHandle handle = Append(db, helix).getHandle();
    for (bool dwg : { true, false }) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        OdDbDatabasePtr back = dwg ? dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015))
                                   : dxftest::readDxf(dxftest::writeDxf(db, OdDb::kDHL_1015));
        OdDbHelixPtr read = Open<OdDbHelix>(back->getOdDbObjectId(handle));
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read->topRadius(), 2.5);
        EXPECT_EQ(read->turns(), 3);
        EXPECT_EQ(read->turnHeight(), 0.5);
    }
}

// An entity of a colour-book colour names the book's colour object in a DWG file, which keeps the
// names: written in every version from 2004 on, the object and the entity's names come back.
TEST(OdDwgWriter, BookColoursKeepTheirNames)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdCmColor orange;
    orange.setRGB(0xE2, 0x90, 0x00);
    OdDbColorPtr book = OdDbColor::createObject();
    book->setColor(orange);
    book->setNames(L"RAL 1006", L"RAL CLASSIC");
    {
        OdDbDictionaryPtr named = Open<OdDbDictionary>(db->getNamedObjectsDictionaryId());
        OdDbDictionaryPtr colors = OdDbDictionary::createObject();
        named->setAt(L"ACAD_COLOR", colors);
        colors->setAt(L"RAL CLASSIC$RAL 1006", book);
    }
    const OdDbHandle bookHandle = book->getDbHandle();
    book.release();
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2.5);
    const OdDbHandle circleHandle = Append(db, circle).getHandle();
    circle->setColor(orange);
    circle->setColorName(L"RAL 1006", L"RAL CLASSIC");
    circle.release();
    for (const dxftest::WrittenVersion& version : DwgVersions()) {
        if (version.version < OdDb::kDHL_1018) {
            continue;
        }
        SCOPED_TRACE(version.name);
        OdStaticRxObject<dxftest::LogServices> log;
        OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, version.version), &log);
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        OdDbColorPtr readBook = Open<OdDbColor>(back->getOdDbObjectId(bookHandle));
        ASSERT_FALSE(readBook.isNull());
        EXPECT_EQ(readBook->cmColor().color(), orange.color());
        EXPECT_EQ(Narrow(readBook->bookName()), "RAL CLASSIC");
        OdDbCirclePtr read = Open<OdDbCircle>(back->getOdDbObjectId(circleHandle));
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read->color().color(), orange.color());
        EXPECT_EQ(Narrow(read->colorName()), "RAL 1006");
        EXPECT_EQ(Narrow(read->colorBookName()), "RAL CLASSIC");
    }
}

// A pattern of more than a dozen dashes, which drawings carry, writes and reads back whole.
TEST(OdDwgWriter, LongLinetypePatternsReadBackWhole)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    OdDbLinetypeTableRecordPtr fine = OdDbLinetypeTableRecord::createObject();
    fine->setName(L"FINE");
    fine->setNumDashes(20);
    for (int i = 0; i < 20; ++i)
        fine->setDashLengthAt(i, i % 2 == 0 ? 0.5 + i : -0.25);
    Open<OdDbLinetypeTable>(db->getLinetypeTableId())->add(fine);
    for (const OdDb::DwgVersion version : { OdDb::kDHL_1015, OdDb::kDHL_1032 }) {
        OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, version));
        const OdDbObjectId id = OdDbDxfUtil::findRecord(back->getLinetypeTableId(), L"FINE");
        ASSERT_FALSE(id.isNull());
        OdDbLinetypeTableRecordPtr read = Open<OdDbLinetypeTableRecord>(id);
        ASSERT_EQ(read->numDashes(), 20);
        EXPECT_EQ(read->dashLengthAt(18), 18.5);
        EXPECT_EQ(read->dashLengthAt(19), -0.25);
    }
}

// A proxy entity is written as a proxy and reads back with its names and data, in DWG or DXF form
// (the file says which), when the file can hold its references: only as DWG references (a DXF file
// gives them as group codes). Otherwise a proxy of its class without its data stands in for it.
// Its record ends with the drawing format, the data-form bit and the data, the data running to the
// object's references (one bit short, other readers gave the data a negative size).
TEST(OdDwgWriter, ProxyEntitiesKeepTheirDataWhenTheFileCanHoldIt)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    auto addProxy = [&](const wchar_t* dxfName, OdDbProxyData::OriginalDataFormat format, OdInt16 referenceCode) {
        OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
        OdDbProxyData data;
        data.className = L"TDbWall";
        data.dxfName = dxfName;
        data.originalDataFormat = format;
        data.data = OdBinaryData { 1, 2, 3, 4 };
        data.dataBits = 32;
        data.drawingFormat = 27;
        data.references.append({ referenceCode, db->getLayerZeroId() });
        proxy->setProxyData(data);
        return Append(db, proxy);
    };
    const OdDbObjectId dwgForm = addProxy(L"TCH_WALL", OdDbProxyData::kDwgFormat, 5);
    const OdDbObjectId dxfData = addProxy(L"TCH_DOOR", OdDbProxyData::kDxfFormat, 5);
    const OdDbObjectId dxfReferences = addProxy(L"TCH_WINDOW", OdDbProxyData::kDwgFormat, 340);
    auto readProxy = [](OdDbDatabase* back, const OdDbObjectId& id) {
        return OdDbProxyEntity::cast(back->getOdDbObjectId(id.getHandle()).openObject().get());
    };
    for (const dxftest::WrittenVersion& version : DwgVersions()) {
        SCOPED_TRACE(version.name);
        OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, version.version));
        const OdDbProxyEntityPtr read = readProxy(back, dwgForm);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(Narrow(read->originalDxfName()), "TCH_WALL");
        EXPECT_EQ(Narrow(read->originalClassName()), "TDbWall");
        EXPECT_EQ(read->proxyData().data.size(), 4u);
        ASSERT_EQ(read->proxyData().references.size(), 1u);
        EXPECT_EQ(read->proxyData().references[0].id.getHandle(), db->getLayerZeroId().getHandle());
        const OdDbProxyEntityPtr dxf = readProxy(back, dxfData);
        ASSERT_FALSE(dxf.isNull());
        EXPECT_EQ(dxf->proxyData().data.size(), 4u);
        EXPECT_EQ(dxf->proxyData().originalDataFormat, OdDbProxyData::kDxfFormat);
        EXPECT_EQ(dxf->proxyData().drawingFormat, 27u);
        const OdDbProxyEntityPtr withoutData = readProxy(back, dxfReferences);
        ASSERT_FALSE(withoutData.isNull());
        EXPECT_EQ(Narrow(withoutData->originalDxfName()), "TCH_WINDOW");
        EXPECT_TRUE(withoutData->proxyData().data.isEmpty());
        EXPECT_TRUE(withoutData->proxyData().references.isEmpty());
    }

    // The record's last fields, counted back from where its references start.
    const std::string bytes = dwgtest::writeDwg(db, OdDb::kDHL_1015);
    const std::size_t at = ObjectOffset(bytes, dxfData.getHandle().value());
    ASSERT_NE(at, 0u);
    OdDwgBitReader bits(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, bytes.size() - at, OdDb::kDHL_1015);
    bits.ms();
    const std::uint64_t start = bits.position();
    EXPECT_EQ(bits.bs(), 0x1F2) << "proxy entity";
    const std::uint64_t dataEnd = start + static_cast<OdUInt32>(bits.rl());
    bits.seek(dataEnd - 32 - 1 - 10);
    EXPECT_EQ(bits.bl(), 27) << "drawing format";
    EXPECT_TRUE(bits.b()) << "data in DXF form";
    EXPECT_EQ(bits.rl(), 0x04030201) << "data";
}

// An entity the file cannot hold as its own record (here an entity of another program read from a
// 2004 DXF file, with the graphics that file kept) comes back as a proxy entity of its class at
// its handle, with its properties, extended data and graphics, and one log line for its class.
TEST(OdDwgWriter, EntitiesTheFileCannotHoldComeBackAsProxiesWithTheirGraphics)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    OdStaticRxObject<dxftest::LogServices> log;
    db->setAppServices(&log);
    OdDbOpaqueEntityPtr shape = OdDbOpaqueEntity::createObject();
    shape->setOriginalClass(L"AcDbMyShape", L"MYSHAPE", L"MyApp");
    OdDbOpaqueData data;
    data.dxfVersion = OdDb::kDHL_1018;
    data.dxfGroups = OdResBuf::newRb(90);
    data.dxfGroups->setInt32(7);
    shape->setOpaqueData(data);
    const OdDbObjectId id = Append(db, shape);
    shape->setColorIndex(3);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2.5);
    Append(db, circle);
    shape->setProxyGraphics(OdDbProxyGraphicsWriter::record(*circle, OdDb::kDHL_1018));
    OdResBufPtr xdata = OdResBuf::newRb(1001);
    xdata->setString(L"ACAD");
    xdata->setNext(OdResBuf::newRb(1000));
    xdata->next()->setString(L"kept");
    shape->setXData(xdata.get());

    for (const dxftest::WrittenVersion& version : DwgVersions()) {
        SCOPED_TRACE(version.name);
        log.lines.clear();
        OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, version.version));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines.front().find(std::string("DWG ") + version.name
                      + ": MYSHAPE entity written as a proxy entity with its graphics"),
            std::string::npos)
            << log.lines.front();
        OdDbProxyEntityPtr proxy = OdDbProxyEntity::cast(back->getOdDbObjectId(id.getHandle()).openObject().get());
        ASSERT_FALSE(proxy.isNull());
        EXPECT_EQ(Narrow(proxy->originalClassName()), "AcDbMyShape");
        EXPECT_EQ(Narrow(proxy->originalDxfName()), "MYSHAPE");
        EXPECT_EQ(proxy->colorIndex(), 3);
        EXPECT_EQ(proxy->ownerId().getHandle(), db->getModelSpaceId().getHandle());
        OdResBufPtr kept = proxy->xData(L"ACAD");
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(Narrow(kept->next()->getString()), "kept");
        OdRxObjectPtrArray pieces;
        ASSERT_EQ(proxy->explode(pieces), eOk);
        ASSERT_EQ(pieces.size(), 1u);
        OdDbCirclePtr drawn = OdDbCircle::cast(pieces[0].get());
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn->radius(), 2.5);
    }
}

TEST(OdDwgWriter, BlocksWithoutTheirBoundaryRecordsGetThem)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    // While a drawing loads, a block record may come without its BLOCK and ENDBLK.
    db->setDatabaseLoading(true);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"Bare");
    const OdDbObjectId id = Open<OdDbBlockTable>(db->getBlockTableId())->add(block);
    db->setDatabaseLoading(false);
    ASSERT_TRUE(block->blockBeginId().isNull() || block->blockEndId().isNull());
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015), &log);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    OdDbBlockTableRecordPtr bare = Open<OdDbBlockTableRecord>(back->getOdDbObjectId(id.getHandle()));
    ASSERT_FALSE(bare.isNull());
    EXPECT_GE(bare->blockBeginId().getHandle().value(), db->handseed().value());
    EXPECT_GE(bare->blockEndId().getHandle().value(), db->handseed().value());
    EXPECT_GT(back->handseed().value(), bare->blockEndId().getHandle().value());
}

TEST(OdDwgWriter, TextsTravelInTheDrawingsCodePage)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(L"Ma\x00DF \x4E2D");
    Append(db, text);
    const std::string bytes = dwgtest::writeDwg(db, OdDb::kDHL_1015);
    // Before 2007 texts are bytes of the code page; a character outside it is an escape.
    EXPECT_NE(bytes.find("Ma\xDF \\U+4E2D"), std::string::npos);
    OdDbDatabasePtr back = dwgtest::readDwg(bytes);
    OdDbTextPtr read = OdDbText::cast(back->getOdDbObjectId(text->getDbHandle()).openObject().get());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->textString(), text->textString());
}

TEST(OdDwgWriter, CheckValuesAreRightAndCatchAChangedByte)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    OdDbObjectId lineId;
    for (OdDbObjectIteratorPtr it = Open<OdDbBlockTableRecord>(db->getModelSpaceId())->newIterator(); !it->done();
         it->step()) {
        if (it->entity()->isKindOf(OdDbLine::desc())) {
            lineId = it->objectId();
        }
    }
    ASSERT_FALSE(lineId.isNull());
    std::string bytes = dwgtest::writeDwg(db, OdDb::kDHL_1015, true);
    OdStaticRxObject<dxftest::LogServices> clean;
    dwgtest::readDwg(bytes, &clean);
    EXPECT_TRUE(clean.lines.empty()) << clean.lines.front();

    const std::size_t at = ObjectOffset(bytes, lineId.getHandle().value());
    ASSERT_NE(at, 0u);
    // A byte of the line's coordinates (past its size, type, handle and common data).
    bytes[at + 30] = static_cast<char>(bytes[at + 30] ^ 0x10);
    OdStaticRxObject<dxftest::LogServices> log;
    dwgtest::readDwg(bytes, &log);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find(": its check value does not match"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("is skipped: its check value does not match"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find(std::to_string(at)), std::string::npos) << log.lines[1];
}

TEST(OdDwgWriter, OpaqueRecordsGoBackOnlyToTheirVersion)
{
    const std::string sample = dwgtest::corpusBytes("libredwg/sample_2000.dwg");
    if (sample.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dwgtest::readDwg(sample, &log);
    db->setAppServices(&log);
    // An object of another program as a 2004 file gave it.
    OdSmartPtr<OdDbOpaqueObject> later = OdDbOpaqueObject::createObject();
    later->setOriginalClass(L"AcDbLater", L"LATER", L"LaterApp");
    OdDbOpaqueData data;
    data.dwgVersion = OdDb::kDHL_1018;
    data.dwgData.resize(2);
    data.dwgDataBits = 12;
    later->setOpaqueData(data);
    db->addOdDbObject(later, db->getNamedObjectsDictionaryId());

    log.lines.clear();
    const std::string bytes = dwgtest::writeDwg(db, OdDb::kDHL_1015);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines.front().find("DWG AC1015: LATER record left out"), std::string::npos) << log.lines.front();
    EXPECT_EQ(bytes.find("AcDbLater"), std::string::npos);

    // The records of the 2000 file come back bit for bit, with their references.
    OdDbDatabasePtr back = dwgtest::readDwg(bytes);
    int compared = 0;
    for (const OdDbObjectId& id : db->allObjectIds()) {
        OdSmartPtr<OdDbOpaqueObject> before = OdDbOpaqueObject::cast(id.openObject().get());
        if (before.isNull() || id == later->objectId()) {
            continue;
        }
        OdSmartPtr<OdDbOpaqueObject> after
            = OdDbOpaqueObject::cast(back->getOdDbObjectId(id.getHandle()).openObject().get());
        ASSERT_FALSE(after.isNull()) << id.getHandle().value();
        const OdDbOpaqueData& a = before->opaqueData();
        const OdDbOpaqueData& b = after->opaqueData();
        EXPECT_EQ(a.dwgDataBits, b.dwgDataBits);
        EXPECT_TRUE(a.dwgData == b.dwgData);
        ASSERT_EQ(a.dwgReferences.size(), b.dwgReferences.size());
        for (unsigned i = 0; i < a.dwgReferences.size(); ++i) {
            EXPECT_EQ(a.dwgReferences[i].code, b.dwgReferences[i].code);
            EXPECT_EQ(a.dwgReferences[i].id.getHandle(), b.dwgReferences[i].id.getHandle());
        }
        EXPECT_EQ(Narrow(after->originalDxfName()), Narrow(before->originalDxfName()));
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The viewport entity header control of a release 14 drawing has the layout of 2000 files: a 2000
// file keeps it; 2004 files have no such record, and the log line that says it is left out names it
// (no log line of either write leaves its record unnamed).
TEST(OdDwgWriter, ViewportEntityHeaderControlGoesInto2000FilesAndIsNamedWhereLeftOut)
{
    const std::string r14 = dwgtest::corpusBytes("libredwg/r14/v.dwg");
    if (r14.empty()) {
        GTEST_SKIP() << "no shared drawings";
    }
    OdStaticRxObject<dxftest::LogServices> log;
    OdDbDatabasePtr db = dwgtest::readDwg(r14, &log);
    db->setAppServices(&log);
    OdDbObjectId control;
    for (const OdDbObjectId& id : db->allObjectIds()) {
        OdSmartPtr<OdDbOpaqueObject> opaque = OdDbOpaqueObject::cast(id.openObject().get());
        if (!opaque.isNull() && opaque->opaqueData().dwgType == 70) {
            control = id;
            EXPECT_EQ(Narrow(opaque->originalDxfName()), "VIEWPORT_ENTITY_HEADER_CONTROL");
        }
    }
    ASSERT_FALSE(control.isNull());

    auto unnamed = [&log] {
        std::string found;
        for (const std::string& line : log.lines) {
            if (line.find("  record") != std::string::npos || line.find("  entit") != std::string::npos) {
                found += line + "\n";
            }
        }
        return found;
    };
    log.lines.clear();
    const std::string bytes = dwgtest::writeDwg(db, OdDb::kDHL_1015);
    EXPECT_EQ(unnamed(), "");
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("VIEWPORT_ENTITY_HEADER"), std::string::npos) << line;
    }
    OdDbDatabasePtr back = dwgtest::readDwg(bytes);
    OdSmartPtr<OdDbOpaqueObject> written
        = OdDbOpaqueObject::cast(back->getOdDbObjectId(control.getHandle()).openObject().get());
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written->opaqueData().dwgType, 70);
    EXPECT_EQ(written->opaqueData().dwgDataBits,
        OdDbOpaqueObject::cast(control.openObject().get())->opaqueData().dwgDataBits);

    log.lines.clear();
    dwgtest::writeDwg(db, OdDb::kDHL_1018);
    EXPECT_EQ(unnamed(), "");
    const auto leftOut = std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("DWG AC1018: VIEWPORT_ENTITY_HEADER_CONTROL record left out: files of 2004 and later")
            != std::string::npos;
    });
    EXPECT_NE(leftOut, log.lines.end());
}

// An extended-data handle is a plain value in the file: when the version leaves out the object it
// names, the handle comes back as it was and names nothing, and the comparison of the drawings
// still tells it from a handle naming another object.
TEST(OdDwgWriter, ExtendedDataHandleOfALeftOutObjectKeepsItsValue)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdSmartPtr<OdDbOpaqueObject> later = OdDbOpaqueObject::createObject();
    later->setOriginalClass(L"AcDbLater", L"LATER", L"LaterApp");
    OdDbOpaqueData data;
    data.dwgVersion = OdDb::kDHL_1018;
    data.dwgData.resize(2);
    data.dwgDataBits = 12;
    later->setOpaqueData(data);
    const OdDbHandle laterHandle = db->addOdDbObject(later, db->getNamedObjectsDictionaryId()).getHandle();
    db->newRegApp(L"KV_TEST");
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    OdResBufPtr xdata = OdResBuf::newRb(1001);
    xdata->setString(L"KV_TEST");
    OdResBufPtr handle = OdResBuf::newRb(1005);
    handle->setHandle(laterHandle);
    xdata->setNext(handle);
    line->setXData(xdata);
    const OdDbHandle lineHandle = Append(db, line).getHandle();

    OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015));
    EXPECT_TRUE(back->getOdDbObjectId(laterHandle).openObject().isNull());
    OdDbLinePtr read = Open<OdDbLine>(back->getOdDbObjectId(lineHandle));
    ASSERT_FALSE(read.isNull());
    OdResBufPtr readXData = read->xData(L"KV_TEST");
    ASSERT_FALSE(readXData.isNull());
    ASSERT_FALSE(readXData->next().isNull());
    EXPECT_EQ(readXData->next()->getHandle(), laterHandle);
    const std::vector<dxftest::ObjectDigest> before = DwgDigest(db, OdDb::kDHL_1015);
    EXPECT_EQ(dxftest::compareDigests(before, DwgDigest(back, OdDb::kDHL_1015, db->handseed().value()), 1e-15), "");

    readXData->next()->setHandle(lineHandle);
    read->setXData(readXData);
    EXPECT_NE(dxftest::compareDigests(before, DwgDigest(back, OdDb::kDHL_1015, db->handseed().value()), 1e-15), "");
}

TEST(OdDwgWriter, ThumbnailOnlyWhenAskedAndPresent)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    EXPECT_TRUE(dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015, true))->thumbnailBitmap().isEmpty());
    // A device-independent bitmap header and a few bytes of pixels.
    std::vector<std::uint8_t> bitmap(40 + 16, 0);
    bitmap[0] = 40;
    bitmap[40] = 0xAB;
    db->setThumbnailBitmap(bitmap.data(), static_cast<OdUInt32>(bitmap.size()));
    const OdBinaryData with = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015, true))->thumbnailBitmap();
    ASSERT_EQ(with.size(), bitmap.size());
    EXPECT_EQ(with[40], 0xAB);
    EXPECT_TRUE(dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015, false))->thumbnailBitmap().isEmpty());
}

TEST(OdDwgWriter, RefusesVersionsItDoesNotWrite)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    for (const OdDb::DwgVersion version : { OdDb::kDHL_1009, OdDb::kDHL_1012, OdDb::kDHL_1014 }) {
        OdStaticRxObject<dxftest::MemoryStream> stream;
        try {
            db->writeFile(&stream, OdDb::kDwg, version);
            ADD_FAILURE() << "version " << version << " written";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), eNotImplementedYet);
            EXPECT_NE(Narrow(e.description()).find(std::to_string(static_cast<int>(version))), std::string::npos);
        }
        EXPECT_TRUE(stream.bytes().empty());
    }
}

TEST(OdDwgWriter, ValuesTheFormatCannotHoldFailTheWriteNamingTheObject)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString(std::wstring(40000, L'x')));
    Append(db, text);
    OdStaticRxObject<dxftest::MemoryStream> stream;
    try {
        db->writeFile(&stream, OdDb::kDwg, OdDb::kDHL_1015);
        ADD_FAILURE() << "a text of 40000 bytes written";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidInput);
        char handle[32];
        std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(text->getDbHandle().value()));
        EXPECT_NE(Narrow(e.description()).find(std::string("object ") + handle), std::string::npos)
            << Narrow(e.description());
    }
    // Nothing reached the stream.
    EXPECT_TRUE(stream.bytes().empty());
    // The longest text the field holds is written.
    text->setTextString(OdString(std::wstring(0x7FFF, L'x')));
    OdDbDatabasePtr back = dwgtest::readDwg(dwgtest::writeDwg(db, OdDb::kDHL_1015));
    OdDbTextPtr read = OdDbText::cast(back->getOdDbObjectId(text->getDbHandle()).openObject().get());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->textString().getLength(), 0x7FFF);
}

TEST(OdDwgWriter, StreamFailuresReachTheCaller)
{
    OdDbDatabasePtr db = dxftest::madeInCode();
    const std::size_t size = dwgtest::writeDwg(db, OdDb::kDHL_1015).size();
    // A stream that takes only part of the file, or whose flush fails, fails the write.
    for (const std::size_t limit : { std::size_t(0), size / 2, size - 1 }) {
        OdStaticRxObject<dxftest::MemoryStream> stream;
        stream.failAfter(limit);
        EXPECT_THROW(db->writeFile(&stream, OdDb::kDwg, OdDb::kDHL_1015), OdError) << limit;
    }
    OdStaticRxObject<dxftest::MemoryStream> flushing;
    flushing.failFlush();
    EXPECT_THROW(db->writeFile(&flushing, OdDb::kDwg, OdDb::kDHL_1015), OdError);
    OdStaticRxObject<dxftest::MemoryStream> stream;
    db->writeFile(&stream, OdDb::kDwg, OdDb::kDHL_1015);
    EXPECT_EQ(stream.bytes().size(), size);
    EXPECT_EQ(stream.flushes(), 1u);
}

} // namespace

namespace {

// The header variables section: start sentinel, size, data, check value, end sentinel. Files of
// 2018, and of 2010 and 2013 from their fourth maintenance release on, follow the size with a high
// word; other 2013 files have none (a high word there shifts every variable for other readers: a
// 2013 file written from a drawing of another version read back with texts of garbage). The file
// header gives the maintenance release twice, as the file's and as that of the program that wrote
// it (other readers take it from there: without it they read the sections of a 2010 or 2013 file
// of a late release wrong). A 2013 file written from a drawing of another version is of release 8,
// as the authoring program's own are (other readers misread its class list otherwise).
TEST(OdDwgWriterHeaderFrame, HighSizeWordOnlyWhereTheVersionHasOne)
{
    struct Case {
        OdDb::DwgVersion version;
        OdDb::DwgVersion from;
        int maintenance; // of the drawing's own file
        int written;
        std::size_t highWord;
    };
    const Case cases[] = {
        { OdDb::kDHL_1024, OdDb::kDHL_1024, 0, 0, 0 },
        { OdDb::kDHL_1024, OdDb::kDHL_1024, 6, 6, 4 },
        { OdDb::kDHL_1024, OdDb::kDHL_1015, 6, 0, 0 },
        { OdDb::kDHL_1027, OdDb::kDHL_1027, 0, 0, 0 },
        { OdDb::kDHL_1027, OdDb::kDHL_1027, 8, 8, 4 },
        { OdDb::kDHL_1027, OdDb::kDHL_1032, 4, 8, 4 },
        { OdDb::kDHL_1032, OdDb::kDHL_1032, 0, 0, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << int(c.version) << " from " << int(c.from)
                                        << ", maintenance release " << c.maintenance);
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        db->initialize();
        // A drawing read from a file of the same version keeps its maintenance release.
        db->setOriginalFileVersion(c.from);
        db->setMaintenanceReleaseVersion(c.maintenance);
        const std::string bytes = dwgtest::writeDwg(db, c.version);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x0B]), c.written);
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x11]), static_cast<int>(c.version));
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[0x12]), c.written);
        OdDbDatabasePtr scratch = OdDbDatabase::createObject();
        OdDwgReadContext ctx(*scratch);
        OdDwgFile file;
        odDwgOpenContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
        ASSERT_EQ(file.maintenanceVersion, c.written);
        ASSERT_GE(file.header.size, 16u + 4 + 2 + 16);
        const std::size_t size = file.header.data[16] | (file.header.data[17] << 8) | (file.header.data[18] << 16)
            | (std::size_t(file.header.data[19]) << 24);
        EXPECT_EQ(file.header.size, 16 + 4 + c.highWord + size + 2 + 16);
    }
}

} // namespace

namespace {

// The bytes of a written file from `at`, as many as `part` holds, equal to it.
bool HoldsAt(const std::string& file, std::size_t at, const std::vector<std::uint8_t>& part)
{
    return at <= file.size() && file.size() - at >= part.size()
        && std::equal(part.begin(), part.end(), reinterpret_cast<const std::uint8_t*>(file.data()) + at);
}

} // namespace

// The auxiliary header of 2018 files ends with three zero shorts after the save count and four
// zero longs (without them other readers find values out of bounds); earlier files end there.
TEST(OdDwgWriterSections, AuxiliaryHeaderOf2018EndsWithThreeZeroShorts)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    for (const dxftest::WrittenVersion& v : DwgVersions()) {
        SCOPED_TRACE(v.name);
        const std::vector<std::uint8_t> aux = odDwgWriteAuxHeader(*db, v.version, 0, 0x1234);
        const std::size_t size = v.version == OdDb::kDHL_1032 ? 129 : 123;
        ASSERT_EQ(aux.size(), size);
        EXPECT_EQ(aux[3] | (aux[4] << 8), static_cast<int>(v.version));
        // The handle seed after the two times, the save count 24 bytes on, then zeros.
        EXPECT_EQ(aux[79] | (aux[80] << 8), 0x1234);
        EXPECT_EQ(aux[103], 1);
        EXPECT_TRUE(std::all_of(aux.begin() + 107, aux.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

// Files of 2004 and later (2007 has a container of its own) hold the application information:
// three items after their check data, UTF-16 text, stored as it is (other readers find values out
// of bounds without it, and do not read it compressed); the preview is stored as it is too, where
// the file header's place of it points: at its start sentinel.
TEST(OdDwgWriterSections, ApplicationInformationAndPreviewAreStoredAsTheyAre)
{
    const std::vector<std::uint8_t> info = odDwgWriteAppInfo();
    ASSERT_GE(info.size(), 4u + 2 + 32 + 4);
    EXPECT_EQ(info[0], 2);
    EXPECT_EQ(info[4], 16); // "AppInfoDataList" and its zero, in characters
    EXPECT_EQ(info[6], 'A');
    EXPECT_EQ(info[7], 0);
    EXPECT_EQ(info[4 + 2 + 32], 3); // items
    const std::vector<std::uint8_t> firstItemCheck(16, 0);
    EXPECT_TRUE(std::equal(firstItemCheck.begin(), firstItemCheck.end(), info.begin() + 4 + 2 + 32 + 4));

    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    std::vector<std::uint8_t> bitmap(40 + 16, 0);
    bitmap[0] = 40;
    db->setThumbnailBitmap(bitmap.data(), static_cast<OdUInt32>(bitmap.size()));
    for (const OdDb::DwgVersion version : { OdDb::kDHL_1018, OdDb::kDHL_1024, OdDb::kDHL_1027, OdDb::kDHL_1032 }) {
        SCOPED_TRACE(int(version));
        const std::string file = dwgtest::writeDwg(db, version, true);
        EXPECT_NE(file.find(std::string(info.begin(), info.end())), std::string::npos);
        const std::size_t preview
            = static_cast<std::uint8_t>(file[0x0D]) | (static_cast<std::uint8_t>(file[0x0E]) << 8);
        EXPECT_TRUE(HoldsAt(file, preview,
            std::vector<std::uint8_t>(OdDwgSentinels::kPreviewStart, OdDwgSentinels::kPreviewStart + 16)));
        EXPECT_FALSE(dwgtest::readDwg(file)->thumbnailBitmap().isEmpty());
    }
}

// The page map of a file of 2004 and later gives its own page the size it takes: that size depends
// on its compressed size, which can shrink as the size it gives grows (a file whose page map was
// larger than it said was misread by other readers). Page lists of many lengths and page sizes:
// the map's own entry is the size of the page returned, which holds its header and data.
TEST(OdDwgWriterSections, PageMapHoldsItsOwnSize)
{
    std::uint32_t seed = 7;
    for (int count = 1; count < 400; ++count) {
        std::vector<std::pair<std::int32_t, std::uint64_t>> pages;
        std::uint64_t at = 0x100;
        for (int i = 0; i < count % 40 + 1; ++i) {
            pages.emplace_back(i + 1, at);
            seed = seed * 1103515245u + 12345u;
            at += 32 * (1 + (seed >> 16) % (i % 3 == 0 ? 8 : 900));
        }
        const std::vector<std::uint8_t> page = odDwgWritePageMapR18(pages, count % 40 + 2, at);
        ASSERT_GE(page.size(), 20u);
        const std::uint32_t compressed = odDwgLe32(page.data() + 8);
        ASSERT_LE(20 + compressed, page.size()) << count;
        std::vector<std::uint8_t> map(odDwgLe32(page.data() + 4));
        ASSERT_EQ(odDwgLz77Decompress(page.data() + 20, compressed, map.data(), map.size()), map.size());
        EXPECT_EQ(odDwgLe32(map.data() + map.size() - 4), page.size()) << count;
        EXPECT_EQ(page.size() % 32, 0u);
    }
}

// The class list of a file of 2004 and later holds a class at least, even for a drawing that uses
// none (one of R14, without layouts): other readers refuse a file whose class list is empty.
TEST(OdDwgWriterSections, ClassListOf2004AndLaterIsNeverEmpty)
{
    const std::string r12 = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                            "0\nENDSEC\n0\nEOF\n";
    OdDbDatabasePtr db = dxftest::readDxf(r12);
    std::vector<OdDbObjectId> layouts;
    for (OdDbDictionaryIteratorPtr it = Open<OdDbDictionary>(db->getLayoutDictionaryId())->newIterator(); !it->done();
         it->next()) {
        layouts.push_back(it->objectId());
    }
    ASSERT_FALSE(layouts.empty());
    for (const OdDbObjectId& id : layouts) {
        id.openObject(OdDb::kForWrite)->erase();
    }
    for (const dxftest::WrittenVersion& v : DwgVersions()) {
        if (v.version < OdDb::kDHL_1018) {
            continue;
        }
        SCOPED_TRACE(v.name);
        const std::string bytes = dwgtest::writeDwg(db, v.version);
        OdDbDatabasePtr scratch = OdDbDatabase::createObject();
        OdDwgReadContext ctx(*scratch);
        OdDwgFile file;
        odDwgOpenContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), file, ctx);
        // The maximum class number after the sentinel, the size (and its high word) and, from
        // 2007 on, the size in bits.
        const std::size_t at = 16 + 4 + (odDwgSectionHasHighSize(v.version, file.maintenanceVersion) ? 4 : 0)
            + (v.version >= OdDb::kDHL_1021 ? 4 : 0);
        ASSERT_GT(file.classes.size, at + 3);
        OdDwgBitReader bits(file.classes.data + at, file.classes.size - at, v.version);
        EXPECT_GE(bits.bs(), 500);
        EXPECT_EQ(dwgtest::readDwg(bytes)->getModelSpaceId().isNull(), false);
    }
}
