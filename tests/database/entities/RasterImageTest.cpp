/*
 * Tests raster images, their definitions and wipeouts. An image is placed by an origin and two
 * edge vectors, u and v, and refers to a definition that holds the source file name; most checks
 * follow these through grips, filing, transforms and drawing. The extents need a file that exists
 * on disk, so the fixture writes one for each test and removes it afterwards. Drawing is compared
 * as recorded text, including the clip rings in force when the image is drawn. Wipeouts take their
 * box and outline from their vertices.
 */
#include "EntityTestSupport.h"
#include "GiImpRecorder.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgCopyFiler.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbRasterImage.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/entities/TbDbWipeout.h"
#include "display/gi/KvSetClipPoints.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/view/KvDisplay.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// The copy filer of an older entity file version.
class Version9Filer : public TbDbDwgCopyFiler {
public:
    TbDb::TbDbKvEntityFileVersion getEntityFileVersion() const override
    {
        // Version 9 is the last one whose image record has no image size. The same filer is used
        // to write and to read, so both sides agree on the layout.
        return static_cast<TbDb::TbDbKvEntityFileVersion>(9);
    }
};

class RasterImageTest : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        // The test's name is part of the file name, so tests of this fixture running side by side
        // do not delete each other's file.
        m_picture = std::filesystem::temp_directory_path()
            / ("kv_raster_image_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the test body runs. Its content is plain text and no real picture; the extents succeed
        // with it all the same.
        std::ofstream(m_picture) << "picture";
    }
    void TearDown() override
    {
        std::filesystem::remove(m_picture);
        EntityTest::TearDown();
    }

    // A definition in the database with the source file name: its id.
    TbDbObjectId addDefinition(const std::string& source)
    {
        auto* definition = new TbDbRasterImageDef();
        definition->setSourceFileName(source.c_str());
        TbDbObjectId id;
        EXPECT_EQ(db->addTbDbObject(id, definition), Kcad::eOk);
        // The database holds the definition from here on, so it is closed and not deleted.
        definition->close();
        return id;
    }

    // The image of origin (10,20,0), u (4,0,0) and v (0,3,0) showing the definition.
    static void place(TbDbRasterImage& image, TbDbObjectId definition = TbDbObjectId::kNull)
    {
        // The edges are 4 wide and 3 high and lie along the axes, so the corners are (10, 20),
        // (14, 20), (14, 23) and (10, 23).
        image.setOrientation(TbGePoint3d(10, 20, 0), TbGeVector3d(4, 0, 0), TbGeVector3d(0, 3, 0));
        image.setImageDefId(definition);
    }

    std::filesystem::path m_picture;
};

// Copies the grips into a std::vector, so that a test can compare the whole list, order included,
// in one check.
std::vector<TbGePoint3d> gripsOf(const TbDbRasterImage& image)
{
    TbArray<TbGePoint3d> points;
    TbArray<int> modes;
    TbArray<int> ids;
    EXPECT_EQ(image.getGripPoints(points, modes, ids), Kcad::eOk);
    std::vector<TbGePoint3d> grips;
    for (int i = 0; i < points.length(); ++i)
        grips.push_back(points[i]);
    return grips;
}

} // namespace

TEST_F(RasterImageTest, DefinitionRecordAndPictureText)
{
    TbDbRasterImageDef definition;
    definition.setSourceFileName(" /Data/Img/ A.PNG ");
    TbDbDwgCopyFiler filer;
    ASSERT_EQ(definition.dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbRasterImageDef copy;
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    // The blanks and the capitals come back unchanged: neither setting nor filing tidies the name.
    EXPECT_STREQ(copy.sourceFileName(), " /Data/Img/ A.PNG ");

    KvStringA text("kept");
    copy.getBase64String(text);
    EXPECT_EQ(text, "kept") << "no extended data at all leaves the caller's text";
    // The long text needs two records and the short one a single record. Both go into the same
    // definition, so the count of 1 in the second pass also shows that the old records are
    // replaced and not added to.
    for (const size_t length : { size_t(400), size_t(1) }) {
        ASSERT_TRUE(copy.setBase64String(std::string(length, 'Z')));
        int records = 0;
        for (const resbuf* node = copy.GetInnerExData()->at(KvStringA("kv_image_base64")); node != nullptr;
             node = node->next)
            ++records;
        EXPECT_EQ(records, length == 400 ? 2 : 1) << length;
    }
    EXPECT_EQ(TbDbRasterImageDef::desc()->GetFileId(), 30);
}

TEST_F(RasterImageTest, GripsExtentsAndGripDrags)
{
    TbDbRasterImage image;
    place(image, addDefinition(m_picture.string()));
    // The grips go round from the origin: origin, origin + u, origin + u + v, origin + v. The drag
    // table below uses these positions as its grip numbers.
    EXPECT_EQ(gripsOf(image),
        (std::vector<TbGePoint3d> {
            TbGePoint3d(10, 20, 0), TbGePoint3d(14, 20, 0), TbGePoint3d(14, 23, 0), TbGePoint3d(10, 23, 0) }));
    TbDbExtents box;
    ASSERT_EQ(image.getGeomExtents(box), Kcad::eOk);
    EXPECT_EQ(box.minPoint(), TbGePoint3d(10, 20, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(14, 23, 0));

    TbArray<TbGePoint3d> snaps;
    TbArray<int> ids;
    // Both modes append to the same arrays, so the single snap at the end is the sum of the two
    // calls.
    image.getOsnapPoints(TbDb::kOsModeEnd, 0, TbGePoint3d(), TbGePoint3d(), TbGeMatrix3d(), snaps, ids);
    image.getOsnapPoints(TbDb::kOsModeIns, 0, TbGePoint3d(), TbGePoint3d(), TbGeMatrix3d(), snaps, ids);
    ASSERT_EQ(snaps.length(), 1);
    EXPECT_EQ(snaps[0], TbGePoint3d(10, 20, 0));

    // A definition whose file does not exist and an image without a definition fail alike: the
    // extents are refused although the corners are known.
    TbDbRasterImage missing;
    place(missing, addDefinition((m_picture.parent_path() / "kv_no_such_picture.png").string()));
    EXPECT_EQ(missing.getGeomExtents(box), Kcad::eInvalidInput);
    TbDbRasterImage undefined;
    place(undefined);
    EXPECT_EQ(undefined.getGeomExtents(box), Kcad::eInvalidInput);

    // Grip 0 moves the origin and keeps the edges. Grip 1 takes the x part of the offset, 4 + 2 =
    // 6, and grip 3 the y part, 3 + 5 = 8. Grip 2 changes both edges, to 8 and 6. The numbers 5
    // and -1 name no grip: nothing changes, yet the call still returns eOk.
    const struct {
        int grip;
        TbGeVector3d offset;
        TbGePoint3d origin;
        TbGeVector3d u;
        TbGeVector3d v;
    } drags[] = {
        { 0, { 1, 1, 0 }, { 11, 21, 0 }, { 4, 0, 0 }, { 0, 3, 0 } },
        { 1, { 2, 5, 0 }, { 10, 20, 0 }, { 6, 0, 0 }, { 0, 3, 0 } },
        { 3, { 2, 5, 0 }, { 10, 20, 0 }, { 4, 0, 0 }, { 0, 8, 0 } },
        { 2, { 4, 3, 0 }, { 10, 20, 0 }, { 8, 0, 0 }, { 0, 6, 0 } },
        { 5, { 4, 3, 0 }, { 10, 20, 0 }, { 4, 0, 0 }, { 0, 3, 0 } },
        { -1, { 4, 3, 0 }, { 10, 20, 0 }, { 4, 0, 0 }, { 0, 3, 0 } },
    };
    for (const auto& drag : drags) {
        TbDbRasterImage dragged;
        // Each case starts from a newly placed image, so one drag cannot affect the next.
        place(dragged);
        TbArray<int> indices;
        indices.append(drag.grip);
        EXPECT_EQ(dragged.moveGripPointsAt(indices, drag.offset), Kcad::eOk);
        TbGePoint3d origin;
        TbGeVector3d u;
        TbGeVector3d v;
        dragged.getOrientation(origin, u, v);
        EXPECT_EQ(origin, drag.origin) << "grip " << drag.grip;
        EXPECT_TRUE(u.isEqualTo(drag.u)) << "grip " << drag.grip << ": " << gi_recorder::text(u);
        EXPECT_TRUE(v.isEqualTo(drag.v)) << "grip " << drag.grip << ": " << gi_recorder::text(v);
    }

    // A turned image is dragged in its own frame: the width grip lengthens u only.
    TbDbRasterImage turned;
    // Here u points along y and v along negative x. Of the offset (1, 2) only the part along u
    // counts for grip 1, so u grows from 4 to 6 and the 1 across it is dropped.
    turned.setOrientation(TbGePoint3d(0, 0, 0), TbGeVector3d(0, 4, 0), TbGeVector3d(-3, 0, 0));
    TbArray<int> width;
    width.append(1);
    turned.moveGripPointsAt(width, TbGeVector3d(1, 2, 0));
    TbGePoint3d origin;
    TbGeVector3d u;
    TbGeVector3d v;
    turned.getOrientation(origin, u, v);
    EXPECT_EQ(origin, TbGePoint3d(0, 0, 0));
    EXPECT_TRUE(u.isEqualTo(TbGeVector3d(0, 6, 0))) << gi_recorder::text(u);
    EXPECT_TRUE(v.isEqualTo(TbGeVector3d(-3, 0, 0))) << gi_recorder::text(v);
}

TEST_F(RasterImageTest, RecordAndTransform)
{
    TbDbRasterImage image;
    // The file need not exist for this test: filing and transforming work on the stored values.
    place(image, addDefinition("a.png"));
    TbArray<TbGePoint2d> boundary;
    boundary.append(TbGePoint2d(0, 0));
    boundary.append(TbGePoint2d(1, 2));
    image.setClipBoundary(TbDbRasterImage::kPoly, boundary);
    TbArray<TbGePoint3d> vertices;
    for (const TbGePoint3d& p : { TbGePoint3d(10, 20, 0), TbGePoint3d(14, 20, 0), TbGePoint3d(12, 23, 0) })
        vertices.append(p);
    image.setVertices(vertices);
    image.setImageSize(TbGeVector2d(640, 480));
    image.setDisplayOpt(TbDbRasterImage::kTransparent, true);
    image.setDisplayOpt(TbDbRasterImage::kShow, false);
    image.setBrightness(70);
    image.setContrast(-5);
    // The value 300 is expected back as it stands, so neither the setter nor the record may clamp
    // it or squeeze it into a byte.
    image.setFade(300);

    TbDbDwgCopyFiler filer;
    ASSERT_EQ(image.dwgOut(&filer), Kcad::eOk);
    filer.seek(0, 0);
    TbDbRasterImage copy;
    // The copy starts with two points and another boundary type. Had reading appended to them, the
    // length below would be 4 and not 2.
    copy.setClipBoundary(TbDbRasterImage::kRect, boundary);
    ASSERT_EQ(copy.dwgIn(&filer), Kcad::eOk);
    EXPECT_EQ(copy.clipBoundaryType(), TbDbRasterImage::kPoly);
    ASSERT_EQ(copy.clipBoundary().length(), 2) << "reading empties the points first";
    EXPECT_EQ(copy.clipBoundary()[1], TbGePoint2d(1, 2));
    ASSERT_EQ(copy.getVertices().length(), 3);
    EXPECT_EQ(copy.getVertices()[2], TbGePoint3d(12, 23, 0));
    EXPECT_EQ(copy.getImageSize(), TbGeVector2d(640, 480));
    EXPECT_TRUE(copy.isSetDisplayOpt(TbDbRasterImage::kTransparent));
    EXPECT_FALSE(copy.isSetDisplayOpt(TbDbRasterImage::kShow));
    EXPECT_EQ(copy.brightness(), 70);
    EXPECT_EQ(copy.contrast(), -5);
    EXPECT_EQ(copy.fade(), 300);
    EXPECT_EQ(copy.imageDefId(), image.imageDefId());
    TbGePoint3d origin;
    TbGeVector3d u;
    TbGeVector3d v;
    copy.getOrientation(origin, u, v);
    EXPECT_EQ(u, TbGeVector3d(4, 0, 0));

    // Before version 10 the record has no image size: it stays as it was.
    Version9Filer old;
    ASSERT_EQ(image.dwgOut(&old), Kcad::eOk);
    old.seek(0, 0);
    TbDbRasterImage fromOld;
    ASSERT_EQ(fromOld.dwgIn(&old), Kcad::eOk);
    // The source has 640 by 480, but the old record cannot carry it, so the reader keeps the (1,
    // 1) of a new image. The fade checked next shows that leaving the size out does not disturb
    // that value.
    EXPECT_EQ(fromOld.getImageSize(), TbGeVector2d(1, 1));
    EXPECT_EQ(fromOld.fade(), 300);

    // A quarter turn about the origin turns u, v, the clip boundary and the vertices.
    image.transformBy(TbGeMatrix3d::rotation(std::numbers::pi / 2, TbGeVector3d::kZAxis, TbGePoint3d(10, 20, 0)));
    image.getOrientation(origin, u, v);
    EXPECT_EQ(origin, TbGePoint3d(10, 20, 0));
    EXPECT_TRUE(u.isEqualTo(TbGeVector3d(0, 4, 0))) << gi_recorder::text(u);
    EXPECT_TRUE(v.isEqualTo(TbGeVector3d(-3, 0, 0))) << gi_recorder::text(v);
    // The turn is about (10, 20). Vertex (14, 20) lies 4 to the right of it and ends 4 above, at
    // (10, 24).
    EXPECT_EQ(image.getVertices()[1], TbGePoint3d(10, 24, 0));
    // The clip point (0, 0) lies at (-10, -20) from the centre; the turn makes that (20, -10),
    // which gives (30, 10).
    EXPECT_EQ(image.clipBoundary()[0], TbGePoint2d(30, 10));

    for (TbRxClass* cls : { TbDbRasterImage::desc(), TbDbWipeout::desc() }) {
        std::unique_ptr<TbRxObject> made(cls->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), cls);
    }
    EXPECT_EQ(TbDbRasterImage::desc()->GetFileId(), 45);
    EXPECT_EQ(TbDbWipeout::desc()->GetFileId(), 98);
}

TEST_F(RasterImageTest, DrawingFrameImageAndClip)
{
    TbDbRasterImage image;
    place(image, addDefinition("/data/img/a.png"));
    // After the turn u is (0, 4) and v is (-3, 0), so an angle of zero or swapped edges would show
    // in the calls below.
    image.transformBy(TbGeMatrix3d::rotation(std::numbers::pi / 2, TbGeVector3d::kZAxis, TbGePoint3d(10, 20, 0)));

    // While dragging: the frame alone.
    RecordingGeometryImp frameGeometry;
    RecordingTraits recordingTraits;
    WorldDrawOver dragging(&frameGeometry, &recordingTraits, 11);
    EXPECT_TRUE(image.worldDraw(&dragging));
    // The outline goes from the origin along v first, then to the far corner, then to the end of
    // u, and repeats the origin to close.
    EXPECT_EQ(
        frameGeometry.calls, (std::vector<std::string> { "polyline (10,20,0) (7,20,0) (7,24,0) (10,24,0) (10,20,0)" }));

    // Unclipped: the file-name part, |u|, |v| and the angle of u.
    RecordingGeometryImp geometry;
    WorldDrawOver plain(&geometry, &recordingTraits);
    EXPECT_TRUE(image.worldDraw(&plain));
    // The turned vectors reach the geometry as lengths 4 and 3 with the angle pi / 2; the folder
    // is cut from the file name.
    EXPECT_EQ(geometry.calls,
        (std::vector<std::string> { "DrawImage (10,20) 4 3 " + gi_recorder::text(std::numbers::pi / 2) + " a.png" }));

    // Without a definition, or on another geometry, nothing is drawn.
    TbDbRasterImage undefined;
    place(undefined);
    geometry.calls.clear();
    // Drawing nothing still returns true here, so the empty call list is what proves that no image
    // was drawn.
    EXPECT_TRUE(undefined.worldDraw(&plain));
    RecordingWorldDraw other;
    EXPECT_TRUE(other.draw(image));
    EXPECT_TRUE(geometry.calls.empty());
    EXPECT_TRUE(other.recordedGeometry().calls.empty());
}

TEST_F(RasterImageTest, ClippedImageDrawsThroughItsRingAndInheritedOnes)
{
    // The builder and the traits both use this display handle. The inner block destroys them
    // first, and only then is the display released.
    void* handle = KvDisplay::InitDisplay(nullptr, KvDisplay::kModelSpace);
    {
        GraphUnitOpt builder(handle, true, -1);
        TbGiSubEntityTraitsImp traits(db.get(), handle, 1.0, false, nullptr);
        RecordingGeometryImp geometry(&builder);
        // Lets the recorder read the clip in force through the traits while the image is being
        // drawn.
        geometry.clipSource = &traits;
        WorldDrawOver draw(&geometry, &traits);

        TbDbRasterImage image;
        place(image, addDefinition("/data/img/a.png"));
        TbArray<TbGePoint3d> vertices;
        for (const TbGePoint3d& p : { TbGePoint3d(10, 20, 0), TbGePoint3d(14, 20, 0), TbGePoint3d(12, 23, 0) })
            vertices.append(p);
        image.setVertices(vertices);
        // The boundary itself is empty: with the type kPoly the ring is taken from the vertices
        // set above.
        image.setClipBoundary(TbDbRasterImage::kPoly, TbArray<TbGePoint2d>());

        // The clip of an enclosing reference stays current around the image.
        KvClipPoints* outer = builder.AllocClipPoints();
        ASSERT_NE(outer, nullptr);
        TbArray<TbGePoint2d> outerRing;
        for (const TbGePoint2d& p : { TbGePoint2d(0, 0), TbGePoint2d(1, 0), TbGePoint2d(0, 0) })
            outerRing.append(p);
        outer->addData(outerRing, true);
        // Makes the outer ring the current clip until the block ends, as if the image were drawn
        // inside a clipped reference.
        KvSetClipPoints enclosing(&traits, outer);

        EXPECT_TRUE(image.worldDraw(&draw));
        EXPECT_EQ(geometry.calls, (std::vector<std::string> { "DrawImage (10,20) 4 3 0 a.png" }));
        // The image's ring comes first: its three vertices, the first one again to close it, then
        // the lower and upper corners of its box, (10, 20) and (14, 23). The enclosing ring
        // follows, recorded as inverted.
        EXPECT_EQ(geometry.clipRings,
            (std::vector<std::string> {
                "(10,20) (14,20) (12,23) (10,20) (10,20) (14,23)", "(0,0) (1,0) (0,0) inverted" }));
        // The image's own clip is in force only while it draws. If the pointer stayed on it,
        // entities drawn later inside the reference would be clipped by the wrong ring.
        EXPECT_EQ(traits.GetDisplayParam()->m_param.pClipPoints, outer) << "the enclosing clip comes back";

        // Unclipped, or with fewer than three vertices, the image uses the enclosing clip alone.
        image.setClipBoundaryType(TbDbRasterImage::kInvalid);
        image.worldDraw(&draw);
        // The image still has its three vertices, so it is the type kInvalid alone that removes
        // its ring. The list now shows the rings of this draw, without those of the one before.
        EXPECT_EQ(geometry.clipRings, (std::vector<std::string> { "(0,0) (1,0) (0,0) inverted" }));
    }
    KvDisplay::Release(handle);
}

TEST_F(RasterImageTest, WipeoutExtentsAndFrame)
{
    TbDbWipeout wipeout;
    TbDbExtents box;
    // Without vertices there is no box, and the status is compared by its number.
    EXPECT_EQ(static_cast<int>(wipeout.getGeomExtents(box)), 335);
    TbArray<TbGePoint3d> vertices;
    for (const TbGePoint3d& p : { TbGePoint3d(0, 0, 1), TbGePoint3d(5, -1, 0), TbGePoint3d(2, 4, 0) })
        vertices.append(p);
    wipeout.setVertices(vertices);
    ASSERT_EQ(wipeout.getGeomExtents(box), Kcad::eOk);
    // The corners of the box mix the vertices: the lowest y is from the second, the highest y from
    // the third and the highest z from the first.
    EXPECT_EQ(box.minPoint(), TbGePoint3d(0, -1, 0));
    EXPECT_EQ(box.maxPoint(), TbGePoint3d(5, 4, 1));

    RecordingGeometryImp geometry;
    RecordingTraits traits;
    WorldDrawOver draw(&geometry, &traits);
    EXPECT_TRUE(wipeout.worldDraw(&draw)) << "outside a database: no frame";
    auto* added = new TbDbWipeout();
    added->setVertices(vertices);
    // The vertices are set before the wipeout goes into the database; from then on it is reached
    // through its id.
    const TbDbObjectId id = append(added);
    {
        TbDbObjectPointer<TbDbWipeout> stored(id, TbDb::kForRead);
        EXPECT_TRUE(stored->worldDraw(&draw)) << "WIPEOUTFRAME is 0 by default";
        // The variable is changed while the wipeout is open, and the next draw already follows it,
        // so it is read at drawing time and not kept in the entity.
        db->GetInteriorData()->SysVar()->SetSysVar(KvDabebaseSystemVariable::kWIPEOUTFRAME, 1L, false);
        EXPECT_TRUE(stored->worldDraw(&draw));
        RecordingWorldDraw other;
        // On another kind of geometry a wipeout returns false, unlike the raster image, which
        // returns true there.
        EXPECT_FALSE(other.draw(*stored.object()));
    }
    const std::string points = " (0,0,1) (5,-1,0) (2,4,0)";
    // The digit is the frame flag. The calls come from the wipeout outside a database, the stored
    // one with the default, and the stored one after the change. The odd word must match the
    // recorder's text letter for letter.
    EXPECT_EQ(geometry.calls,
        (std::vector<std::string> { "Wiepout 0" + points, "Wiepout 0" + points, "Wiepout 1" + points }));
}
