// The VIEWPORT record is described once by its `fields` template: the order, the bit codes and the
// version splits of its data and references. OdDwgFieldIn reads through the description,
// OdDwgFieldOut writes through it; the read and write functions only move the values between the
// record and the kit object.
#include "kit/dwg/OdDwgViewportRecords.h"

#include "kit/db/OdDbViewport.h"
#include "kit/dwg/OdDwgRecordIo.h"

namespace {

// Carries the values between the file and an OdDbViewport. Members that a version lacks keep their
// defaults, so the read function repeats the version tests before it applies them. The table
// record for VPORT has a struct of the same name; both sit in unnamed namespaces, so they do not
// clash.
struct ViewportRecord {
    OdGePoint3d centerPoint;
    double width = 0.0;
    double height = 0.0;
    // 2000 and later:
    OdGePoint3d viewTarget;
    OdGeVector3d viewDirection;
    double twistAngle = 0.0;
    double viewHeight = 0.0;
    double lensLength = 0.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    double snapAngle = 0.0;
    OdGePoint2d viewCenter;
    OdGePoint2d snapBase;
    OdGePoint2d snapIncrement;
    OdGePoint2d gridIncrement;
    OdInt16 circleSides = 0;
    OdInt16 gridMajor = 0; // 2007 and later
    // The file stores the number of layers well before the references themselves, so the fields
    // template carries the count in a local variable.
    OdDbObjectIdArray frozenLayers;
    OdInt32 statusFlags = 0;
    OdString plotStyleSheet;
    OdUInt8 renderMode = 0;
    // Read to keep the position in the file but not applied, since setStatusFlags already brings
    // the same bit to the viewport.
    bool ucsAtOrigin = false; // the status flags hold it too
    bool ucsPerViewport = false;
    OdGePoint3d ucsOrigin;
    OdGeVector3d ucsXAxis;
    OdGeVector3d ucsYAxis;
    double elevation = 0.0;
    OdInt16 orthoViewType = 0;
    OdInt16 shadePlot = 0; // 2004 and later
    // 2007 and later:
    bool defaultLighting = false;
    OdUInt8 lightingType = 0;
    double brightness = 0.0;
    double contrast = 0.0;
    OdCmColor ambientColor;
    // References:
    OdUInt64 viewportHeader = 0; // files before 2004 name their viewport entity header; not kept
    OdDbObjectId nonRectClip;
    OdDbObjectId ucsName;
    OdDbObjectId baseUcsName;
    OdDbObjectId background;
    OdDbObjectId visualStyle;
    OdDbObjectId shadePlotId;
    OdDbObjectId sun;
};

// The blocks with the same version test are split on purpose, because later versions insert fields
// between older ones. Joining them would change the layout.
template <class Io> void fields(Io& io, ViewportRecord& r)
{
    io.bd3(r.centerPoint);
    io.bd(r.width);
    io.bd(r.height);
    // On writing, this is the real number of layers. On reading, the array is still empty, so it
    // starts at 0 and blRefCount replaces it. With three frozen layers, 3 goes out among the data
    // and io.refs later handles three references.
    OdUInt32 frozen = static_cast<OdUInt32>(r.frozenLayers.size());
    if (io.since(OdDb::vAC15)) {
        io.bd3(r.viewTarget);
        io.bd3(r.viewDirection);
        io.bd(r.twistAngle);
        io.bd(r.viewHeight);
        io.bd(r.lensLength);
        io.bd(r.frontClip);
        io.bd(r.backClip);
        io.bd(r.snapAngle);
        io.rd2(r.viewCenter);
        io.rd2(r.snapBase);
        io.rd2(r.snapIncrement);
        io.rd2(r.gridIncrement);
        io.bs(r.circleSides);
    }
    // The major grid spacing sits between the circle sides and the frozen layer count, so a vAC21
    // file has it in the middle of what earlier versions store without a gap.
    if (io.since(OdDb::vAC21)) {
        io.bs(r.gridMajor);
    }
    if (io.since(OdDb::vAC15)) {
        io.blRefCount(frozen);
        io.bl(r.statusFlags);
        io.tv(r.plotStyleSheet);
        io.rc(r.renderMode);
        io.b(r.ucsAtOrigin);
        io.b(r.ucsPerViewport);
        io.bd3(r.ucsOrigin);
        io.bd3(r.ucsXAxis);
        io.bd3(r.ucsYAxis);
        io.bd(r.elevation);
        io.bs(r.orthoViewType);
    }
    if (io.since(OdDb::vAC18)) {
        io.bs(r.shadePlot);
    }
    if (io.since(OdDb::vAC21)) {
        io.b(r.defaultLighting);
        io.rc(r.lightingType);
        io.bd(r.brightness);
        io.bd(r.contrast);
        io.cmc(r.ambientColor);
    }
    // The header reference has two possible places: before vAC15 it is the first reference, at
    // exactly vAC15 it follows the clipping entity, and in later versions it is absent. The writer
    // leaves it at 0.
    if (!io.since(OdDb::vAC15)) {
        io.h(kDwgHardPointer, r.viewportHeader);
    }
    if (io.since(OdDb::vAC15)) {
        io.refs(kDwgHardPointer, r.frozenLayers, frozen);
        io.ref(kDwgHardPointer, r.nonRectClip);
    }
    if (io.version() == OdDb::vAC15) {
        io.h(kDwgHardPointer, r.viewportHeader);
    }
    if (io.since(OdDb::vAC15)) {
        io.ref(kDwgHardPointer, r.ucsName);
        io.ref(kDwgHardPointer, r.baseUcsName);
    }
    // These follow the UCS references; the shade plot object stands between the visual style and
    // the sun, and the order must stay the same for reading and writing.
    if (io.since(OdDb::vAC21)) {
        io.ref(kDwgHardPointer, r.background);
        io.ref(kDwgHardPointer, r.visualStyle);
        io.ref(kDwgHardPointer, r.shadePlotId);
        io.ref(kDwgHardPointer, r.sun);
    }
}

} // namespace

namespace OdDwgViewportRecords {

// Expects an OdDbViewport, as the cast is unchecked. Reads the whole record, then applies it in
// groups guarded by the version, so a viewport from an older file keeps its own values for what
// the file does not hold.
void readViewport(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbViewport* vp = static_cast<OdDbViewport*>(object);
    const OdDb::DwgVersion v = in.version();
    ViewportRecord r = odDwgReadRecord<ViewportRecord>(in);
    vp->setCenterPoint(r.centerPoint);
    vp->setWidth(r.width);
    vp->setHeight(r.height);
    if (v >= OdDb::vAC15) {
        vp->setViewTarget(r.viewTarget);
        vp->setViewDirection(r.viewDirection);
        vp->setTwistAngle(r.twistAngle);
        vp->setViewHeight(r.viewHeight);
        vp->setLensLength(r.lensLength);
        vp->setFrontClipDistance(r.frontClip);
        vp->setBackClipDistance(r.backClip);
        vp->setSnapAngle(r.snapAngle);
        vp->setViewCenter(r.viewCenter);
        vp->setSnapBasePoint(r.snapBase);
        // The record holds increments as points for rd2, while the viewport takes vectors, so the
        // components are copied across; writeViewport does the reverse.
        vp->setSnapIncrement(OdGeVector2d(r.snapIncrement.x, r.snapIncrement.y));
        vp->setGridIncrement(OdGeVector2d(r.gridIncrement.x, r.gridIncrement.y));
        vp->setCircleSides(static_cast<OdUInt16>(r.circleSides));
    }
    if (v >= OdDb::vAC21) {
        vp->setGridMajor(static_cast<OdUInt16>(r.gridMajor));
    }
    if (v >= OdDb::vAC15) {
        // The cast keeps the bit pattern, so a flag in the top bit, which makes the stored value
        // negative, survives.
        vp->setStatusFlags(static_cast<OdUInt32>(r.statusFlags));
        vp->setPlotStyleSheet(r.plotStyleSheet);
        // A render mode out of range reads as 2D wireframe.
        vp->setRenderMode(static_cast<OdDb::RenderMode>(r.renderMode <= 6 ? r.renderMode : 0));
        vp->setUcsPerViewport(r.ucsPerViewport);
        // The explicit UCS goes in first; the named one is set later, when its reference is not
        // null.
        vp->setUcs(r.ucsOrigin, r.ucsXAxis, r.ucsYAxis);
        vp->setElevation(r.elevation);
        vp->setUcsOrthoViewType(r.orthoViewType);
    }
    if (v >= OdDb::vAC18) {
        // A shade plot mode out of range reads as "as displayed".
        vp->setShadePlot(
            static_cast<OdDbViewport::ShadePlotType>(r.shadePlot >= 0 && r.shadePlot <= 5 ? r.shadePlot : 0));
    }
    if (v >= OdDb::vAC21) {
        vp->setDefaultLightingOn(r.defaultLighting);
        vp->setDefaultLightingType(static_cast<OdInt8>(r.lightingType));
        vp->setBrightness(r.brightness);
        vp->setContrast(r.contrast);
        vp->setAmbientLightColor(r.ambientColor);
    }
    if (v >= OdDb::vAC15) {
        // Null references name no layer and are left out: three references with one null freeze
        // two layers, and writing the viewport again counts from the viewport's own list, not from
        // the old count.
        OdDbObjectIdArray layers;
        for (const OdDbObjectId& id : r.frozenLayers) {
            if (!id.isNull()) {
                layers.append(id);
            }
        }
        vp->freezeLayersInViewport(layers);
        vp->setNonRectClipEntityId(r.nonRectClip);
        // A null name is skipped, so the origin and axes set above stand; the base UCS is passed
        // on even when null.
        if (!r.ucsName.isNull()) {
            vp->setUcsName(r.ucsName);
        }
        vp->setBaseUcsName(r.baseUcsName);
    }
    if (v >= OdDb::vAC21) {
        vp->setBackground(r.background);
        vp->setVisualStyle(r.visualStyle);
        vp->setShadePlotId(r.shadePlotId);
        vp->setSunId(r.sun);
    }
}

// Collects the fields without testing the version and leaves the choice to the fields template.
// The record is not const because that template takes it by plain reference for both directions.
void writeViewport(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbViewport* vp = static_cast<const OdDbViewport*>(object);
    ViewportRecord r;
    r.centerPoint = vp->centerPoint();
    r.width = vp->width();
    r.height = vp->height();
    r.viewTarget = vp->viewTarget();
    r.viewDirection = vp->viewDirection();
    r.twistAngle = vp->twistAngle();
    r.viewHeight = vp->viewHeight();
    r.lensLength = vp->lensLength();
    r.frontClip = vp->frontClipDistance();
    r.backClip = vp->backClipDistance();
    r.snapAngle = vp->snapAngle();
    r.viewCenter = vp->viewCenter();
    r.snapBase = vp->snapBasePoint();
    const OdGeVector2d snap = vp->snapIncrement();
    r.snapIncrement = OdGePoint2d(snap.x, snap.y);
    const OdGeVector2d grid = vp->gridIncrement();
    r.gridIncrement = OdGePoint2d(grid.x, grid.y);
    r.circleSides = static_cast<OdInt16>(vp->circleSides());
    r.gridMajor = static_cast<OdInt16>(vp->gridMajor());
    // The size of this list becomes the count written ahead of the references.
    vp->getFrozenLayerList(r.frozenLayers);
    r.statusFlags = static_cast<OdInt32>(vp->statusFlags());
    r.plotStyleSheet = vp->plotStyleSheet();
    r.renderMode = static_cast<OdUInt8>(vp->renderMode());
    // Derived from the status flags so that the separate bit in the file agrees with them: flags
    // of 0x2001 give true, 0x0001 gives false.
    r.ucsAtOrigin = (vp->statusFlags() & 0x2000) != 0;
    r.ucsPerViewport = vp->isUcsSavedWithViewport();
    vp->getUcs(r.ucsOrigin, r.ucsXAxis, r.ucsYAxis);
    r.elevation = vp->elevation();
    r.orthoViewType = vp->ucsOrthoViewType();
    r.shadePlot = static_cast<OdInt16>(vp->shadePlot());
    r.defaultLighting = vp->isDefaultLightingOn();
    r.lightingType = static_cast<OdUInt8>(vp->defaultLightingType());
    r.brightness = vp->brightness();
    r.contrast = vp->contrast();
    r.ambientColor = vp->ambientLightColor();
    r.nonRectClip = vp->nonRectClipEntityId();
    r.ucsName = vp->ucsName();
    r.baseUcsName = vp->baseUcsName();
    r.background = vp->background();
    r.visualStyle = vp->visualStyle();
    r.shadePlotId = vp->shadePlotId();
    r.sun = vp->sunId();
    odDwgWriteRecord(out, r);
}

} // namespace OdDwgViewportRecords
