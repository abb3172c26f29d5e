/*
 * An image is placed by an origin and two edge vectors u and v, from which the corners and the
 * turning angle are derived. Grips, extents, transforms and the frame shown while dragging work on
 * these, while the full drawing also needs the file name from the linked definition. The clip
 * boundary and the vertices are separate arrays: both are filed and transformed, but drawing clips
 * by the vertices. The public object does the access checks and the filing, and the implementation
 * object holds the fields. dwgInFields must read in the order in which dwgOutFields writes.
 */
#include "database/entities/TbDbRasterImage.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbExtents.h"
#include "database/entities/TbDbLine.h"
#include "database/entities/TbDbRasterImageDef.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeMatrix2d.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <memory>

TB_DEFINE_MEMBERS(TbDbRasterImage)

namespace {

// A short or malformed record.
constexpr auto kReadFailed = static_cast<Kcad::ErrorStatus>(360);
// The regeneration type of the dynamic drawing while the user drags.
constexpr int kRegenDragging = 11;

// A count of points that follow in the record; a negative one makes the record malformed.
Kcad::ErrorStatus readCount(TbDbDwgFiler* filer, int& count)
{
    const Kcad::ErrorStatus status = filer->readInt(&count);
    if (status != Kcad::eOk)
        return status;
    // Zero is a valid count and leads to an empty array.
    return count < 0 ? kReadFailed : Kcad::eOk;
}

// Reads count points one by one into points (emptied first); the first failed read ends it.
template <class Point>
Kcad::ErrorStatus readPoints(
    TbDbDwgFiler* filer, int count, TbArray<Point>& points, Kcad::ErrorStatus (TbDbDwgFiler::*read)(Point*))
{
    points.setLogicalLength(0);
    for (int i = 0; i < count; ++i) {
        Point point;
        // The member pointer lets one loop serve 2D and 3D points. The array grows with the points
        // actually read, so a far too large count ends at the first failed read instead of
        // reserving room for all of it.
        const Kcad::ErrorStatus status = (filer->*read)(&point);
        if (status != Kcad::eOk)
            return status;
        points.append(point);
    }
    return Kcad::eOk;
}

// The x and y of the vertices as a closed ring followed by the minimum and maximum corner of its
// box: the form of one clip-point polygon.
TbArray<TbGePoint2d> clipRing(const TbArray<TbGePoint3d>& vertices)
{
    TbArray<TbGePoint2d> ring;
    // Needs at least one vertex; worldDraw calls this with three or more.
    TbGePoint2d min = vertices[0].convertXYPlanar2d();
    TbGePoint2d max = min;
    for (int i = 0; i < vertices.length(); ++i) {
        const TbGePoint2d point = vertices[i].convertXYPlanar2d();
        ring.append(point);
        min.set(std::min(min.x, point.x), std::min(min.y, point.y));
        max.set(std::max(max.x, point.x), std::max(max.y, point.y));
    }
    const TbGePoint2d first = ring[0];
    // A polygon that already ends on its first point is not closed twice. The vertices (0,0),
    // (4,0), (4,2) give those three, then (0,0) to close, then the box corners (0,0) and (4,2):
    // six points in all.
    if (!ring[ring.length() - 1].isEqualTo(first))
        ring.append(first);
    ring.append(min);
    ring.append(max);
    return ring;
}

} // namespace

TbRxObject* makeTbDbRasterImage()
{
    return new TbDbRasterImage();
}

// ---- Implementation ------------------------------------------------------------------------------

TbDbRasterImageImp::TbDbRasterImageImp(TbDbRasterImage* image)
    : TbDbEntityImp(image)
{
}

TbDbRasterImageImp::~TbDbRasterImageImp() = default;

Kcad::ErrorStatus TbDbRasterImageImp::getOsnapPoints(TbDb::OsnapMode mode, TbArray<TbGePoint3d>& snapPoints) const
{
    // Insertion is the one snap mode that yields a point; other modes add nothing and still
    // succeed.
    if (mode == TbDb::kOsModeIns)
        snapPoints.append(m_origin);
    return Kcad::eOk;
}

TbGePoint3d TbDbRasterImageImp::corner(int index) const
{
    // The corners run round the outline: 0 the origin, 1 the end of u, 2 the far corner, 3 the end
    // of v. getGripPoints and moveGripPointsAt rely on this numbering. An index outside it gives
    // the origin.
    switch (index) {
    case 1:
        return m_origin + m_u;
    case 2:
        return m_origin + m_u + m_v;
    case 3:
        return m_origin + m_v;
    default:
        return m_origin;
    }
}

double TbDbRasterImageImp::rotation() const
{
    // Measuring from u to the X axis about -Z equals measuring from the X axis to u about +Z, the
    // usual counterclockwise angle. For u = (0,1,0) the result is a quarter turn, pi/2.
    return m_u.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis);
}

// ---- Public object: properties ---------------------------------------------------------------------

TbDbRasterImage::TbDbRasterImage()
    : TbDbEntity(new TbDbRasterImageImp(this))
{
}

// Lets the caller supply the implementation object; with null a plain one is made, so imageImp()
// has an object to work on either way.
TbDbRasterImage::TbDbRasterImage(TbDbRasterImageImp* imp)
    : TbDbEntity(imp != nullptr ? imp : new TbDbRasterImageImp(this))
{
}

TbDbRasterImage::~TbDbRasterImage() = default;

TbDbRasterImageImp* TbDbRasterImage::imageImp() const
{
    return static_cast<TbDbRasterImageImp*>(m_pImp);
}

bool TbDbRasterImage::setOrientation(const TbGePoint3d& origin, const TbGeVector3d& u, const TbGeVector3d& v)
{
    assertWriteEnabled(true, true, true, true, true);
    imageImp()->m_origin = origin;
    // u and v are the full edges of the image, not steps per pixel: worldDraw takes their lengths
    // as width and height.
    imageImp()->m_u = u;
    imageImp()->m_v = v;
    return true;
}

void TbDbRasterImage::getOrientation(TbGePoint3d& origin, TbGeVector3d& u, TbGeVector3d& v) const
{
    assertReadEnabled();
    origin = imageImp()->m_origin;
    u = imageImp()->m_u;
    v = imageImp()->m_v;
}

void TbDbRasterImage::setImageSize(const TbGeVector2d& size)
{
    assertWriteEnabled(true, true, true, true, true);
    // The corners and the drawing take their size from u and v, so a change here does not resize
    // the placed image.
    imageImp()->m_imageSize = size;
}

TbGeVector2d TbDbRasterImage::getImageSize() const
{
    assertReadEnabled();
    return imageImp()->m_imageSize;
}

Kcad::ErrorStatus TbDbRasterImage::setImageDefId(TbDbObjectId id)
{
    assertWriteEnabled(true, true, true, true, true);
    // The id is not checked here. If it opens no definition, worldDraw draws no image and
    // getGeomExtents fails.
    imageImp()->m_imageDefId = id;
    return Kcad::eOk;
}

TbDbObjectId TbDbRasterImage::imageDefId() const
{
    assertReadEnabled();
    return imageImp()->m_imageDefId;
}

void TbDbRasterImage::setVertices(TbArray<TbGePoint3d>& vertices)
{
    assertWriteEnabled(true, true, true, true, true);
    // Setting the vertices does not switch clipping on: worldDraw also needs the type kRect or
    // kPoly, and more than two vertices.
    imageImp()->m_vertices = vertices;
}

const TbArray<TbGePoint3d>& TbDbRasterImage::getVertices() const
{
    assertReadEnabled();
    // A reference to the held array, so a later setVertices or transformBy changes what the caller
    // sees through it.
    return imageImp()->m_vertices;
}

Kcad::ErrorStatus TbDbRasterImage::setClipBoundary(ClipBoundaryType type, const TbArray<TbGePoint2d>& points)
{
    assertWriteEnabled(true, true, true, true, true);
    imageImp()->m_clipBoundaryType = type;
    // The vertices used for drawing are not derived from these points; they are set through
    // setVertices.
    imageImp()->m_clipBoundary = points;
    return Kcad::eOk;
}

const TbArray<TbGePoint2d>& TbDbRasterImage::clipBoundary() const
{
    assertReadEnabled();
    return imageImp()->m_clipBoundary;
}

TbDbRasterImage::ClipBoundaryType TbDbRasterImage::clipBoundaryType() const
{
    assertReadEnabled();
    return static_cast<ClipBoundaryType>(imageImp()->m_clipBoundaryType);
}

void TbDbRasterImage::setClipBoundaryType(ClipBoundaryType type)
{
    assertWriteEnabled(true, true, true, true, true);
    imageImp()->m_clipBoundaryType = type;
}

bool TbDbRasterImage::isClipped() const
{
    assertReadEnabled();
    // This looks at the type alone, so it can be true while there are too few vertices for
    // worldDraw to clip.
    return imageImp()->m_clipBoundaryType != kInvalid;
}

void TbDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool value)
{
    assertWriteEnabled(true, true, true, true, true);
    unsigned& options = imageImp()->m_displayOptions;
    // Only the bits of option change. With 0101 held, clearing 0100 leaves 0001, and setting 0010
    // gives 0111.
    options = value ? options | static_cast<unsigned>(option) : options & ~static_cast<unsigned>(option);
}

bool TbDbRasterImage::isSetDisplayOpt(ImageDisplayOpt option) const
{
    assertReadEnabled();
    // For an option made of several bits, one set bit is enough for true.
    return (imageImp()->m_displayOptions & static_cast<unsigned>(option)) != 0;
}

void TbDbRasterImage::setBrightness(int value)
{
    assertWriteEnabled(true, true, true, true, true);
    imageImp()->m_brightness = value;
}

int TbDbRasterImage::brightness() const
{
    assertReadEnabled();
    return imageImp()->m_brightness;
}

void TbDbRasterImage::setContrast(int value)
{
    assertWriteEnabled(true, true, true, true, true);
    imageImp()->m_contrast = value;
}

int TbDbRasterImage::contrast() const
{
    assertReadEnabled();
    return imageImp()->m_contrast;
}

void TbDbRasterImage::setFade(int value)
{
    assertWriteEnabled(true, true, true, true, true);
    imageImp()->m_fade = value;
}

int TbDbRasterImage::fade() const
{
    assertReadEnabled();
    return imageImp()->m_fade;
}

bool TbDbRasterImage::isHaveImage() const
{
    // The definition is opened and the disk is asked on every call, so the answer can change
    // without a change to the image. The null test comes first because the file name is read
    // through the definition.
    TbDbObjectPointer<TbDbRasterImageDef> definition(imageImp()->m_imageDefId, TbDb::kForRead);
    return definition.object() != nullptr && KvT::isFileExist(KvStringA(definition->sourceFileName()));
}

// ---- Filing ----------------------------------------------------------------------------------------

Kcad::ErrorStatus TbDbRasterImage::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    const TbDbRasterImageImp* imp = imageImp();
    Kcad::ErrorStatus status = Kcad::eOk;
    // Every write after the first failure is skipped; the first failure's status is answered.
    const auto write = [&status](Kcad::ErrorStatus result) {
        if (status == Kcad::eOk)
            status = result;
    };
    write(filer->writePoint3d(imp->m_origin));
    write(filer->writeVector3d(imp->m_u));
    write(filer->writeVector3d(imp->m_v));
    write(filer->writeHardPointerId(TbDbHardPointerId(imp->m_imageDefId)));
    write(filer->writeInt(imp->m_clipBoundaryType));
    // The count goes ahead of the points, because dwgInFields needs it to know how many to read.
    write(filer->writeInt(imp->m_clipBoundary.length()));
    for (int i = 0; i < imp->m_clipBoundary.length() && status == Kcad::eOk; ++i)
        write(filer->writePoint2d(imp->m_clipBoundary[i]));
    write(filer->writeInt(imp->m_vertices.length()));
    for (int i = 0; i < imp->m_vertices.length() && status == Kcad::eOk; ++i)
        write(filer->writePoint3d(imp->m_vertices[i]));
    write(filer->writeInt(static_cast<int>(imp->m_displayOptions)));
    write(filer->writeInt(imp->m_brightness));
    write(filer->writeInt(imp->m_contrast));
    write(filer->writeInt(imp->m_fade));
    // dwgInFields makes the same version test; the two have to change together, or the reader
    // would expect a field the record lacks.
    if (filer->getEntityFileVersion() > 9)
        write(filer->writeVector2d(imp->m_imageSize));
    return status;
}

Kcad::ErrorStatus TbDbRasterImage::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    TbDbRasterImageImp* imp = imageImp();
    // The fields are read straight into the object, and each later step runs only while the status
    // is good. A failure midway therefore leaves the earlier fields already replaced.
    Kcad::ErrorStatus status = filer->readPoint3d(&imp->m_origin);
    if (status == Kcad::eOk)
        status = filer->readVector3d(&imp->m_u);
    if (status == Kcad::eOk)
        status = filer->readVector3d(&imp->m_v);
    // Read into a local first, so that the object's definition id changes only after a successful
    // read.
    TbDbHardPointerId definition;
    if (status == Kcad::eOk)
        status = filer->readHardPointerId(&definition);
    if (status == Kcad::eOk)
        imp->m_imageDefId = definition;
    int clipType = 0;
    if (status == Kcad::eOk)
        status = filer->readInt(&clipType);
    // The range is tested before the type is stored, since clipBoundaryType() casts the stored
    // number to the enum unchecked.
    if (status == Kcad::eOk && (clipType < kInvalid || clipType > kPoly))
        status = kReadFailed;
    if (status == Kcad::eOk)
        imp->m_clipBoundaryType = clipType;
    int count = 0;
    if (status == Kcad::eOk)
        status = readCount(filer, count);
    if (status == Kcad::eOk)
        status = readPoints(filer, count, imp->m_clipBoundary, &TbDbDwgFiler::readPoint2d);
    if (status == Kcad::eOk)
        status = readCount(filer, count);
    if (status == Kcad::eOk)
        status = readPoints(filer, count, imp->m_vertices, &TbDbDwgFiler::readPoint3d);
    // Filed as a signed integer; the casts on writing and reading carry the option bits over
    // unchanged.
    int options = 0;
    if (status == Kcad::eOk)
        status = filer->readInt(&options);
    if (status == Kcad::eOk)
        imp->m_displayOptions = static_cast<unsigned>(options);
    if (status == Kcad::eOk)
        status = filer->readInt(&imp->m_brightness);
    if (status == Kcad::eOk)
        status = filer->readInt(&imp->m_contrast);
    if (status == Kcad::eOk)
        status = filer->readInt(&imp->m_fade);
    // For a record of version 9 or lower the size is not read and stays as the object had it.
    if (status == Kcad::eOk && filer->getEntityFileVersion() > 9)
        status = filer->readVector2d(&imp->m_imageSize);
    return status;
}

// ---- Drawing ---------------------------------------------------------------------------------------

bool TbDbRasterImage::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    TbGiWorldGeometry* geometry = draw != nullptr ? draw->geometry() : nullptr;
    // Having nothing to draw into counts as done, not as a failure.
    if (geometry == nullptr || !geometry->buildsGraphUnits())
        return true;
    const TbDbRasterImageImp* imp = imageImp();
    if (static_cast<int>(draw->regenType()) == kRegenDragging) {
        // Going 0, 3, 2, 1 and back to 0 follows the outline, so the five points form a closed
        // frame without crossing lines. During a drag neither the definition nor the image file is
        // needed.
        const TbGePoint3d frame[5] = { imp->corner(0), imp->corner(3), imp->corner(2), imp->corner(1), imp->corner(0) };
        geometry->polyline(5, frame, nullptr, -1);
        return true;
    }
    KvStringA fileName;
    {
        // The inner block ends the life of this pointer before drawing starts; just the file name
        // is carried out of it.
        TbDbObjectPointer<TbDbRasterImageDef> definition(imp->m_imageDefId, TbDb::kForRead);
        if (definition.object() == nullptr)
            return true;
        fileName = KvT::AnalyzeFileName(KvStringA(definition->sourceFileName()), true);
    }

    // The clip of a clipped image: its vertex polygon, and the clips of the enclosing references.
    std::unique_ptr<TbGiScope> clipScope;
    // The scope is declared outside this test so that it lives until DrawImage has returned. It
    // stays empty for an unclipped image, and fewer than three vertices enclose no area to clip
    // to.
    if ((imp->m_clipBoundaryType == kRect || imp->m_clipBoundaryType == kPoly) && imp->m_vertices.length() > 2)
        clipScope = geometry->pushClipPoints(draw->subEntityTraits(), clipRing(imp->m_vertices), true);
    // The image is passed as a position, two lengths and one angle. With u = (3,4,0) and v =
    // (-4,3,0) it is 5 wide and 5 high, turned by about 0.927 radians.
    return geometry->DrawImage(
        imp->m_origin.convertXYPlanar2d(), imp->m_u.length(), imp->m_v.length(), imp->rotation(), fileName);
}

// ---- Grips, extents, transforms and snaps ------------------------------------------------------------

Kcad::ErrorStatus TbDbRasterImage::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    // The grips are appended in corner order, so their position in the list is the index
    // moveGripPointsAt expects.
    for (int i = 0; i < 4; ++i)
        points.append(imageImp()->corner(i));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRasterImage::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled(true, true, true, true, true);
    TbDbRasterImageImp* imp = imageImp();
    if (indices.length() == 0)
        return Kcad::eOk;
    // Only the first index counts, even when several grips are selected.
    const int index = indices[0];
    if (index == 0) {
        // u and v are relative to the origin, so all four corners move along with it.
        imp->m_origin += offset;
        return Kcad::eOk;
    }
    if (index < 1 || index > 3)
        return Kcad::eOk;
    // The drag is worked out in the frame of the unturned image: A turns the image back about its
    // origin so that u runs along X, B turns the result forward again.
    const double theta = imp->rotation();
    const TbGeMatrix3d toFlat = TbGeMatrix3d::rotation(-theta, TbGeVector3d::kZAxis, imp->m_origin);
    const TbGeMatrix3d fromFlat = TbGeMatrix3d::rotation(theta, TbGeVector3d::kZAxis, imp->m_origin);
    // The point is taken by value because transformBy changes it in place.
    const auto flat = [&toFlat](TbGePoint3d point) { return point.transformBy(toFlat); };
    const auto turned = [&fromFlat](TbGePoint3d point) { return point.transformBy(fromFlat); };
    const TbGePoint3d c1 = flat(imp->corner(1));
    const TbGePoint3d c3 = flat(imp->corner(3));
    // The offset is added before turning back, which splits the drag into parts along the image's
    // own edges.
    const TbGePoint3d dragged = flat(imp->corner(index) + offset);
    if (index == 1 || index == 3) {
        // A side drag: the opposite side stays, so the origin is rebuilt from the two fixed corners.
        const TbGePoint3d origin = turned(TbGePoint3d(c3.x, c1.y, 0.0));
        // Only the part of the drag along the edge counts. For an unturned image at (0,0) with u =
        // (4,0) and v = (0,2), dragging corner 1 by (1,5) gives the flat point (5,5); its y is
        // replaced by 0, so u becomes (5,0) and v stays.
        const TbGePoint3d newC1 = index == 1 ? turned(TbGePoint3d(dragged.x, c1.y, dragged.z)) : imp->corner(1);
        const TbGePoint3d newC3 = index == 3 ? turned(TbGePoint3d(c3.x, dragged.y, dragged.z)) : imp->corner(3);
        // Stored only now, because corner() above computes from the old origin, u and v.
        imp->m_origin = origin;
        imp->m_u = newC1 - origin;
        imp->m_v = newC3 - origin;
        return Kcad::eOk;
    }
    // The far corner: the drag point is projected onto the diagonal, which keeps the aspect.
    const TbGePoint3d origin = flat(imp->m_origin);
    const TbDbLine diagonal(origin, flat(imp->corner(2)));
    TbGePoint3d projected;
    // The true lets the projection fall beyond the end of the diagonal, so the image can grow. For
    // an unturned image at (0,0), 4 wide and 2 high, moving the far corner by (2,0) gives (6,2),
    // which projects to (5.6,2.8): still twice as wide as high. If no point is found the image
    // stays unchanged.
    if (diagonal.getClosestPointTo(dragged, projected, true) != Kcad::eOk)
        return Kcad::eOk;
    imp->m_u = turned(TbGePoint3d(projected.x, origin.y, 0.0)) - imp->m_origin;
    imp->m_v = turned(TbGePoint3d(origin.x, projected.y, 0.0)) - imp->m_origin;
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRasterImage::getGeomExtents(TbDbExtents& box, bool) const
{
    assertReadEnabled();
    // An image whose file cannot be found has no extents, even though its corners are known. The
    // null test comes first and saves opening the definition.
    if (imageImp()->m_imageDefId.isNull() || !isHaveImage())
        return Kcad::eInvalidInput;
    box.set(imageImp()->corner(0), imageImp()->corner(3));
    // All four corners go into the box, since in a turned image each of them can be an outermost
    // one.
    box.addPoint(imageImp()->corner(2));
    box.addPoint(imageImp()->corner(1));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRasterImage::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled(true, true, true, true, true);
    TbDbRasterImageImp* imp = imageImp();
    TbGePoint3d origin = imp->m_origin;
    // The ends of the edges are transformed as points and the new origin is subtracted, so a
    // translation cancels out of u and v. Doubling and then moving by (10,0) takes the origin
    // (1,1) to (12,2) and the end (3,1) of u = (2,0) to (16,2), which makes u (4,0).
    TbGePoint3d uEnd = imp->m_origin + imp->m_u;
    TbGePoint3d vEnd = imp->m_origin + imp->m_v;
    origin.transformBy(transform);
    uEnd.transformBy(transform);
    vEnd.transformBy(transform);
    imp->m_origin = origin;
    imp->m_u = uEnd - origin;
    imp->m_v = vEnd - origin;
    TbGeVector3d normal = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    // The boundary points are 2D and need a planar form of the transform, while the 3D vertices
    // below take the full matrix. normal and elevation are there for the call and are not used
    // afterwards.
    const TbGeMatrix2d planar = transform.convertToLocal(normal, elevation);
    for (int i = 0; i < imp->m_clipBoundary.length(); ++i)
        imp->m_clipBoundary[i].transformBy(planar);
    for (int i = 0; i < imp->m_vertices.length(); ++i)
        imp->m_vertices[i].transformBy(transform);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbRasterImage::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    assertReadEnabled();
    // The snap depends on the mode alone; the pick point, the last point and the view play no
    // part.
    return imageImp()->getOsnapPoints(mode, snapPoints);
}
