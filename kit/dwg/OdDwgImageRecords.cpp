// The IMAGE record (WIPEOUT's too) is described once by its `fields` template: the order, the bit
// codes and the version splits of its data and references. OdDwgFieldIn reads through the
// description, OdDwgFieldOut writes through it; the read and write functions only move the values
// between the record and the kit object.
#include "kit/dwg/OdDwgImageRecords.h"

#include "kit/db/OdDbRasterImage.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

struct ImageRecord {
    OdInt32 classVersion = 0;
    OdGePoint3d origin;
    OdGeVector3d pixelU;
    OdGeVector3d pixelV;
    OdGePoint2d size;
    OdInt16 displayOptions = 0;
    bool clipped = false;
    OdUInt8 brightness = 0;
    OdUInt8 contrast = 0;
    OdUInt8 fade = 0;
    bool clipInverted = false; // 2010 and later
    // 1: a rectangle of two corners; otherwise a polygon with its count.
    OdInt16 boundaryType = 1;
    OdGePoint2dArray boundary;
    OdDbObjectId imageDef;
    OdDbObjectId reactor;
};

template <class Io> void fields(Io& io, ImageRecord& r)
{
    io.bl(r.classVersion);
    io.bd3(r.origin);
    io.bd3(r.pixelU);
    io.bd3(r.pixelV);
    io.rd2(r.size);
    io.bs(r.displayOptions);
    io.b(r.clipped);
    io.rc(r.brightness);
    io.rc(r.contrast);
    io.rc(r.fade);
    if (io.since(OdDb::vAC24)) {
        io.b(r.clipInverted);
    }
    io.bs(r.boundaryType);
    if (r.boundaryType == 1) {
        io.resize(r.boundary, 2);
        io.rd2(r.boundary[0]);
        io.rd2(r.boundary[1]);
    } else {
        const OdUInt32 n = io.blCount(r.boundary.size(), 128, "clip boundary points");
        io.resize(r.boundary, n);
        for (OdUInt32 i = 0; i < n; ++i) {
            io.rd2(r.boundary[i]);
        }
    }
    io.ref(kDwgHardPointer, r.imageDef);
    io.ref(kDwgHardOwner, r.reactor);
}

} // namespace

namespace OdDwgImageRecords {

void readImage(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRasterImage* image = static_cast<OdDbRasterImage*>(object);
    ImageRecord r = odDwgReadRecord<ImageRecord>(in);
    image->setClassVersion(r.classVersion);
    image->setPixelOrientation(r.origin, r.pixelU, r.pixelV);
    image->setImageSize(OdGeVector2d(r.size.x, r.size.y));
    image->setDisplayOptions(static_cast<OdUInt16>(r.displayOptions));
    image->setBrightness(static_cast<OdInt8>(r.brightness));
    image->setContrast(static_cast<OdInt8>(r.contrast));
    image->setFade(static_cast<OdInt8>(r.fade));
    if (r.boundary.size() >= 2) {
        image->setClipBoundary(r.boundaryType == 1 ? OdDbRasterImage::kRect : OdDbRasterImage::kPoly, r.boundary);
    }
    image->setClipped(r.clipped);
    image->setClipInverted(r.clipInverted);
    image->setImageDefId(r.imageDef);
    image->setReactorId(r.reactor);
}

void writeImage(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRasterImage* image = static_cast<const OdDbRasterImage*>(object);
    ImageRecord r;
    r.classVersion = image->classVersion();
    r.origin = image->origin();
    r.pixelU = image->pixelU();
    r.pixelV = image->pixelV();
    const OdGeVector2d size = image->imageSize(true);
    r.size = OdGePoint2d(size.x, size.y);
    r.displayOptions = static_cast<OdInt16>(image->displayOptions());
    r.clipped = image->isClipped();
    r.brightness = static_cast<OdUInt8>(image->brightness());
    r.contrast = static_cast<OdUInt8>(image->contrast());
    r.fade = static_cast<OdUInt8>(image->fade());
    r.clipInverted = image->isClipInverted();
    // The record always holds a boundary: an image without a usable one of its own (none, or fewer
    // points than a rectangle or a polygon takes) is written with the whole image's rectangle,
    // which shows the same.
    const OdGePoint2dArray& own = image->clipBoundary();
    const bool usable = own.size() >= (image->clipBoundaryType() == OdDbRasterImage::kRect ? 2u : 3u)
        && image->clipBoundaryType() != OdDbRasterImage::kInvalid;
    r.boundary = usable ? own : image->imageFrame();
    r.boundaryType = !usable || (image->clipBoundaryType() == OdDbRasterImage::kRect && r.boundary.size() == 2) ? 1 : 2;
    r.imageDef = image->imageDefId();
    r.reactor = image->reactorId();
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgImageRecords
