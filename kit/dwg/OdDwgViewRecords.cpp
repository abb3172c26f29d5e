// Each record below is described once by its `fields` template (see OdDwgTableRecords.cpp); the
// view settings views and viewports share are described once for both.
#include "kit/dwg/OdDwgViewRecords.h"

#include "kit/db/OdDbViewTableRecord.h"
#include "kit/db/OdDbViewportTableRecord.h"
#include "kit/dwg/OdDwgRecordIo.h"
#include "kit/dwg/OdDwgRecordStart.h"

namespace {

// --- The view settings of views and viewports -----------------------------------------------------

// Height, width (a viewport's aspect times its height), centre, target, direction, twist, lens,
// clipping, the view mode bits, the render mode and the lighting.
struct ViewSettings {
    double height = 0.0;
    double width = 0.0;
    OdGePoint2d center;
    OdGePoint3d target;
    OdGeVector3d direction;
    double twist = 0.0;
    double lensLength = 0.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    // Packed bits 1, 2, 4 and 16, which the file stores as four separate flags. Bit 16 is stored
    // inverted, so the default 0 means that the front clipping plane is at the eye.
    OdUInt16 viewMode = 0;
    OdUInt8 renderMode = 0;
    bool defaultLightingOn = false;
    OdUInt8 defaultLightingType = 0;
    double brightness = 0.0;
    double contrast = 0.0;
    OdCmColor ambientColor;

    // Fills the aggregate by position, so the order of the values must match the order of the
    // members above. Swapping two doubles, such as brightness and contrast, would still compile
    // and exchange them silently.
    static ViewSettings of(const OdDbAbstractViewTableRecord* view)
    {
        return ViewSettings { view->height(), view->width(), view->centerPoint(), view->target(),
            view->viewDirection(), view->viewTwist(), view->lensLength(), view->frontClipDistance(),
            view->backClipDistance(), view->viewMode(), static_cast<OdUInt8>(view->renderMode()),
            view->isDefaultLightingOn(), static_cast<OdUInt8>(view->defaultLightingType()), view->brightness(),
            view->contrast(), view->ambientLightColor() };
    }
    void applyTo(OdDbAbstractViewTableRecord* view, OdDb::DwgVersion v) const
    {
        view->setHeight(height);
        view->setWidth(width);
        view->setCenterPoint(center);
        view->setTarget(target);
        view->setViewDirection(direction);
        view->setViewTwist(twist);
        view->setLensLength(lensLength);
        view->setFrontClipDistance(frontClip);
        view->setBackClipDistance(backClip);
        view->setViewMode(viewMode);
        // An older file carries no render mode, so the record holds just its default. Skipping the
        // setter leaves the object's own value alone instead of overwriting it with 0.
        if (v >= OdDb::vAC15) {
            // The byte comes straight from the file, so it is limited to 0 to 6 before the cast to
            // the enum: 6 is kept, 9 becomes 0.
            view->setRenderMode(static_cast<OdDb::RenderMode>(renderMode <= 6 ? renderMode : 0));
        }
        // The same guard for the lighting: without it, a file before vAC21 would set brightness
        // and contrast to the record's 0.0.
        if (v >= OdDb::vAC21) {
            view->setDefaultLightingOn(defaultLightingOn);
            view->setDefaultLightingType(defaultLightingType);
            view->setBrightness(brightness);
            view->setContrast(contrast);
            view->setAmbientLightColor(ambientColor);
        }
    }
};

// Runs in both directions: a reading Io fills r, a writing Io takes its values from it, which is
// why r is not const. The sequence of calls and the code used for each value (bd, rd2, bd3) are
// the file layout, so moving or retyping one line shifts whatever follows it.
template <class Io> void fields(Io& io, ViewSettings& r)
{
    io.bd(r.height);
    io.bd(r.width);
    io.rd2(r.center);
    io.bd3(r.target);
    io.bd3(r.direction);
    io.bd(r.twist);
    io.bd(r.lensLength);
    io.bd(r.frontClip);
    io.bd(r.backClip);
    // The view mode: perspective (1), front clipping (2), back clipping (4), then a bit set when the
    // front clipping plane is at the eye (mode 16 clear).
    bool perspective = (r.viewMode & 1) != 0;
    // On writing, these four flags carry the real mode. On reading, they start from the record's 0
    // and are replaced by the io.b calls below.
    bool frontClip = (r.viewMode & 2) != 0;
    bool backClip = (r.viewMode & 4) != 0;
    bool frontAtEye = (r.viewMode & 16) == 0;
    io.b(perspective);
    io.b(frontClip);
    io.b(backClip);
    io.b(frontAtEye);
    // Packs the flags again, which is what gives the reader its mode. Perspective set and
    // front-at-eye clear gives 1 | 16 = 17. On writing, this changes just the local record, where
    // bits outside 1, 2, 4 and 16 are dropped: 25 becomes 17.
    r.viewMode = static_cast<OdUInt16>((perspective ? 1 : 0) | (frontClip ? 2 : 0) | (backClip ? 4 : 0) | (frontAtEye ? 0 : 16));
    if (io.since(OdDb::vAC15)) {
        io.rc(r.renderMode);
    }
    if (io.since(OdDb::vAC21)) {
        io.b(r.defaultLightingOn);
        io.rc(r.defaultLightingType);
        io.bd(r.brightness);
        io.bd(r.contrast);
        io.cmc(r.ambientColor);
    }
}

// A UCS as views and viewports keep it.
struct ViewUcs {
    OdGePoint3d origin;
    OdGeVector3d xAxis;
    OdGeVector3d yAxis;
    double elevation = 0.0;
    OdInt16 orthoType = 0;

    static ViewUcs of(const OdDbAbstractViewTableRecord* view)
    {
        ViewUcs r;
        view->getUcs(r.origin, r.xAxis, r.yAxis);
        r.elevation = view->elevation();
        // Starts as non-orthographic so that the value is defined even if the call leaves it
        // untouched; the call's result is not used.
        OdDb::OrthographicView ortho = OdDb::kNonOrthoView;
        view->isUcsOrthographic(ortho);
        r.orthoType = static_cast<OdInt16>(ortho);
        return r;
    }
};

// The orthographic type has to be read although the read functions do not apply it, since it takes
// up space between the elevation and the fields that follow.
template <class Io> void fields(Io& io, ViewUcs& r)
{
    io.bd3(r.origin);
    io.bd3(r.xAxis);
    io.bd3(r.yAxis);
    io.bd(r.elevation);
    io.bs(r.orthoType); // the reader takes it from the UCS itself
}

// --- VIEW -----------------------------------------------------------------------------------------

struct ViewRecord {
    OdDwgRecordStart start;
    ViewSettings view;
    bool paperspace = false;
    bool associated = false; // a UCS goes with the view (2000 on)
    ViewUcs ucs;
    bool cameraPlottable = false;
    OdDbObjectId background;
    OdDbObjectId visualStyle;
    OdDbObjectId sun;
    OdDbObjectId baseUcs;
    OdDbObjectId namedUcs;
    OdDbObjectId liveSection;
};

// On reading, the associated flag is filled by its own io.b call and then decides, within the same
// pass, whether the UCS data and the two UCS references follow. It must therefore come before both
// tests. Below vAC15 it stays false on reading, and writeView forces it to false.
template <class Io> void fields(Io& io, ViewRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    fields(io, r.view);
    io.b(r.paperspace);
    if (io.since(OdDb::vAC15)) {
        io.b(r.associated);
        if (r.associated) {
            fields(io, r.ucs);
        }
    }
    if (io.since(OdDb::vAC21)) {
        io.b(r.cameraPlottable);
        io.ref(kDwgHardPointer, r.background);
        io.ref(kDwgHardPointer, r.visualStyle);
        io.ref(kDwgHardPointer, r.sun);
    }
    if (io.since(OdDb::vAC15) && r.associated) {
        io.ref(kDwgHardPointer, r.baseUcs);
        io.ref(kDwgHardPointer, r.namedUcs);
    }
    // Kept apart from the vAC21 block above because the live section reference comes after the UCS
    // references. Merging the two blocks would change the order of the references for views with
    // an associated UCS.
    if (io.since(OdDb::vAC21)) {
        io.ref(kDwgHardPointer, r.liveSection);
    }
}

// --- VPORT ----------------------------------------------------------------------------------------

struct ViewportRecord {
    OdDwgRecordStart start;
    ViewSettings view;
    OdGePoint2d lowerLeft;
    OdGePoint2d upperRight;
    bool ucsFollow = false;
    OdInt16 circleSides = 0;
    bool fastZooms = false;
    bool icon = false;
    bool iconAtOrigin = false;
    bool grid = false;
    // Held as a point because rd2 is used with points here; AsPoint and AsVector convert to and
    // from the vector the viewport uses.
    OdGePoint2d gridIncrements;
    bool snap = false;
    bool isometricSnap = false;
    OdInt16 snapPair = 0;
    double snapAngle = 0.0;
    OdGePoint2d snapBase;
    OdGePoint2d snapIncrements;
    // Keeps its place in the layout: the reader does not apply it and the writer sends the default
    // false.
    bool unknown = false;
    bool ucsPerViewport = false;
    ViewUcs ucs;
    // Adaptive 1, subdivision restricted 2, not bound to the limits 4, following 8.
    OdInt16 gridFlags = 0;
    OdInt16 gridMajor = 0;
    OdDbObjectId background;
    OdDbObjectId visualStyle;
    OdDbObjectId sun;
    OdDbObjectId namedUcs;
    OdDbObjectId baseUcs;
};

// Unlike a view, a viewport has its UCS from vAC15 on without a flag in front of it;
// ucsPerViewport is just a value and does not decide whether the UCS follows.
template <class Io> void fields(Io& io, ViewportRecord& r)
{
    odDwgRecordStartFields(io, r.start);
    fields(io, r.view);
    io.rd2(r.lowerLeft);
    io.rd2(r.upperRight);
    io.b(r.ucsFollow);
    io.bs(r.circleSides);
    io.b(r.fastZooms);
    io.b(r.icon);
    io.b(r.iconAtOrigin);
    io.b(r.grid);
    io.rd2(r.gridIncrements);
    io.b(r.snap);
    io.b(r.isometricSnap);
    io.bs(r.snapPair);
    io.bd(r.snapAngle);
    io.rd2(r.snapBase);
    io.rd2(r.snapIncrements);
    if (io.since(OdDb::vAC15)) {
        io.b(r.unknown);
        io.b(r.ucsPerViewport);
        fields(io, r.ucs);
    }
    if (io.since(OdDb::vAC21)) {
        io.bs(r.gridFlags);
        io.bs(r.gridMajor);
        io.ref(kDwgHardPointer, r.background);
        io.ref(kDwgHardPointer, r.visualStyle);
        io.ref(kDwgHardPointer, r.sun);
    }
    if (io.since(OdDb::vAC15)) {
        // The named UCS comes before the base UCS here, the reverse of the order in a view record.
        io.ref(kDwgHardPointer, r.namedUcs);
        io.ref(kDwgHardPointer, r.baseUcs);
    }
}

OdGePoint2d AsPoint(const OdGeVector2d& v)
{
    return OdGePoint2d(v.x, v.y);
}

OdGeVector2d AsVector(const OdGePoint2d& p)
{
    return OdGeVector2d(p.x, p.y);
}

} // namespace

namespace OdDwgViewRecords {

// The cast is unchecked, so the caller must pass an OdDbViewTableRecord. The whole record is read
// first and then applied, with version tests that match those of the fields template, so defaults
// for absent fields do not reach the view.
void readView(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbViewTableRecord* view = static_cast<OdDbViewTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    const ViewRecord r = odDwgReadRecord<ViewRecord>(in);
    r.start.applyTo(view);
    r.view.applyTo(view, v);
    view->setIsPaperspaceView(r.paperspace);
    if (r.associated) {
        view->setUcs(r.ucs.origin, r.ucs.xAxis, r.ucs.yAxis);
        view->setElevation(r.ucs.elevation);
    }
    if (v >= OdDb::vAC21) {
        view->setIsCameraPlottable(r.cameraPlottable);
        view->setBackground(r.background);
        view->setVisualStyle(r.visualStyle);
        view->setSunId(r.sun);
    }
    if (r.associated) {
        view->setBaseUcsName(r.baseUcs);
        // Applied after the explicit origin and axes. With a null id the step is skipped, and the
        // UCS set from those values stands.
        if (!r.namedUcs.isNull()) {
            view->setUcs(r.namedUcs);
        }
    }
    if (v >= OdDb::vAC21) {
        view->setLiveSection(r.liveSection);
    }
    // Also reached for files before vAC15, whose record leaves the flag false.
    if (!r.associated) {
        view->disassociateUcsFromView();
    }
}

// Collects values without regard to the version, apart from the UCS; the fields template then
// leaves out what the target version does not store.
void writeView(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbViewTableRecord* view = static_cast<const OdDbViewTableRecord*>(object);
    ViewRecord r;
    r.start = OdDwgRecordStart::of(view);
    r.view = ViewSettings::of(view);
    r.paperspace = view->isPaperspaceView();
    // The flag combines the version with the view's state: a view with an associated UCS written
    // below vAC15 gives false, so its UCS is not even collected.
    r.associated = out.version() >= OdDb::vAC15 && view->isUcsAssociatedToView();
    if (r.associated) {
        r.ucs = ViewUcs::of(view);
    }
    r.cameraPlottable = view->isCameraPlottable();
    r.background = view->background();
    r.visualStyle = view->visualStyle();
    r.sun = view->sunId();
    // Both UCS ids are collected even without an associated UCS, but the fields template writes
    // them just when the flag is set.
    r.baseUcs = view->baseUcsName();
    r.namedUcs = view->ucsName();
    r.liveSection = view->liveSection();
    odDwgWriteRecord(out, r);
}

void readViewport(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbViewportTableRecord* vp = static_cast<OdDbViewportTableRecord*>(object);
    const OdDb::DwgVersion v = in.version();
    const ViewportRecord r = odDwgReadRecord<ViewportRecord>(in);
    r.start.applyTo(vp);
    r.view.applyTo(vp, v);
    vp->setLowerLeftCorner(r.lowerLeft);
    vp->setUpperRightCorner(r.upperRight);
    vp->setUcsFollowMode(r.ucsFollow);
    // The record holds a signed 16-bit value and the viewport an unsigned one. The two casts undo
    // each other: 40000 is stored as -25536 and comes back as 40000.
    vp->setCircleSides(static_cast<OdUInt16>(r.circleSides));
    vp->setFastZoomsEnabled(r.fastZooms);
    vp->setIconEnabled(r.icon);
    vp->setIconAtOrigin(r.iconAtOrigin);
    vp->setGridEnabled(r.grid);
    vp->setGridIncrements(AsVector(r.gridIncrements));
    vp->setSnapEnabled(r.snap);
    vp->setIsometricSnapEnabled(r.isometricSnap);
    vp->setSnapPair(r.snapPair);
    vp->setSnapAngle(r.snapAngle);
    vp->setSnapBase(r.snapBase);
    vp->setSnapIncrements(AsVector(r.snapIncrements));
    if (v >= OdDb::vAC15) {
        vp->setUcsPerViewport(r.ucsPerViewport);
        // Set from the explicit values first; a named UCS, if there is one, is applied further
        // down.
        vp->setUcs(r.ucs.origin, r.ucs.xAxis, r.ucs.yAxis);
        vp->setElevation(r.ucs.elevation);
    }
    if (v >= OdDb::vAC21) {
        // Going through the unsigned type keeps a negative value from being sign-extended. Bit 4
        // has the opposite sense to its setter: flags of 5 mean adaptive and not bound to the
        // limits, while 0 means bound to the limits with the other three off.
        const unsigned flags = static_cast<OdUInt16>(r.gridFlags);
        vp->setGridAdaptive((flags & 1) != 0);
        vp->setGridSubdivisionRestricted((flags & 2) != 0);
        vp->setGridBoundToLimits((flags & 4) == 0);
        vp->setGridFollow((flags & 8) != 0);
        vp->setGridMajor(static_cast<OdUInt16>(r.gridMajor));
        vp->setBackground(r.background);
        vp->setVisualStyle(r.visualStyle);
        vp->setSunId(r.sun);
    }
    if (v >= OdDb::vAC15) {
        if (!r.namedUcs.isNull()) {
            vp->setUcs(r.namedUcs);
        }
        vp->setBaseUcsName(r.baseUcs);
    }
}

// Needs an OdDbViewportTableRecord, as the cast is unchecked. The UCS is collected for any
// version, and the fields template drops it below vAC15.
void writeViewport(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbViewportTableRecord* vp = static_cast<const OdDbViewportTableRecord*>(object);
    ViewportRecord r;
    r.start = OdDwgRecordStart::of(vp);
    r.view = ViewSettings::of(vp);
    r.lowerLeft = vp->lowerLeftCorner();
    r.upperRight = vp->upperRightCorner();
    r.ucsFollow = vp->ucsFollowMode();
    r.circleSides = static_cast<OdInt16>(vp->circleSides());
    r.fastZooms = vp->fastZoomsEnabled();
    r.icon = vp->iconEnabled();
    r.iconAtOrigin = vp->iconAtOrigin();
    r.grid = vp->gridEnabled();
    r.gridIncrements = AsPoint(vp->gridIncrements());
    r.snap = vp->snapEnabled();
    r.isometricSnap = vp->isometricSnapEnabled();
    r.snapPair = vp->snapPair();
    r.snapAngle = vp->snapAngle();
    r.snapBase = vp->snapBase();
    r.snapIncrements = AsPoint(vp->snapIncrements());
    r.ucsPerViewport = vp->isUcsSavedWithViewport();
    r.ucs = ViewUcs::of(vp);
    // The inverse of the decoding in readViewport: an adaptive grid that is bound to the limits
    // and follows gives 1 | 8 = 9, and releasing it from the limits adds 4, giving 13.
    r.gridFlags = static_cast<OdInt16>((vp->isGridAdaptive() ? 1 : 0) | (vp->isGridSubdivisionRestricted() ? 2 : 0)
        | (vp->isGridBoundToLimits() ? 0 : 4) | (vp->isGridFollow() ? 8 : 0));
    r.gridMajor = static_cast<OdInt16>(vp->gridMajor());
    r.background = vp->background();
    r.visualStyle = vp->visualStyle();
    r.sun = vp->sunId();
    r.namedUcs = vp->ucsName();
    r.baseUcs = vp->baseUcsName();
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgViewRecords
