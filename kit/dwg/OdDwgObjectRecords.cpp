// Each record below is described once by its `fields` template: the order, the bit codes and the
// version splits of its own data and references as the file stores them. OdDwgFieldIn reads
// through the description, OdDwgFieldOut writes through it; the read and write functions only move
// the values between the record and the kit object.
#include "kit/dwg/OdDwgObjectRecords.h"

#include "kit/db/OdDbColor.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDictionary.h"
#include "kit/db/OdDbDictionaryIterator.h"
#include "kit/db/OdDbDictionaryWithDefault.h"
#include "kit/db/OdDbGroup.h"
#include "kit/db/OdDbLayout.h"
#include "kit/db/OdDbLinetypeTable.h"
#include "kit/db/OdDbMlineStyle.h"
#include "kit/db/OdDbPlotSettings.h"
#include "kit/db/OdDbPlotSettingsValidator.h"
#include "kit/db/OdDbProxyData.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/db/OdDbRasterVariables.h"
#include "kit/db/OdDbSortentsTable.h"
#include "kit/db/OdDbSpatialFilter.h"
#include "kit/db/OdDbSymbolTableIterator.h"
#include "kit/db/OdDbWritePlan.h"
#include "kit/db/OdDbWipeoutVariables.h"
#include "kit/dwg/OdDwgRecordIo.h"
#include "kit/dwg/OdDwgFlagMaps.h"
#include "kit/dwg/OdDwgReadContext.h"
#include "kit/runtime/OdEnumRange.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// --- DICTIONARY and the dictionary with a default ---------------------------------------------------

struct DictionaryRecord {
    // The position in this list pairs a name with its handle: the file keeps all names first and
    // all handles after them, so the two loops in `fields` must walk it in the same order.
    std::vector<std::pair<OdString, OdUInt64>> entries; // name and the handle of the entry
    // Set by `fields` when the version stores the two values below. While it is false,
    // SetDictionary leaves the dictionary's own merge style and ownership setting alone instead of
    // overwriting them with these zeros.
    bool hasFlags = false;
    OdInt16 cloning = 0;
    // Nonzero when the dictionary owns its entries hard. It is more than a stored flag: `fields`
    // also picks the reference code of the entries by it.
    OdUInt8 hard = 0;
    OdDbObjectId defaultId;
};

// The same body serves reading and writing. When writing, the record is already filled and the
// count is taken from it; when reading, the list starts empty, is sized from the count just read,
// and the loops fill it in place. Any step added here changes both directions at once, and moving
// a step shifts every field after it. withDefault adds the trailing default reference and also
// affects which R14 layout applies.
template <class Io> void fields(Io& io, DictionaryRecord& r, bool withDefault)
{
    OdUInt32 n = static_cast<OdUInt32>(r.entries.size());
    io.blTextCount(n);
    io.resize(r.entries, n);
    // R14 files give dictionaries an unknown byte where later files keep the cloning flag and the
    // hard-owner flag; dictionaries with a default keep those two in R14 as well.
    if (io.version() == OdDb::vAC14 && !withDefault) {
        // The byte has to be consumed to keep the following names aligned; its value is dropped on
        // reading, and zero goes out on writing.
        OdUInt8 unknown = 0;
        io.rc(unknown);
    }
    // For example, a plain dictionary read from R14 takes the branch above, so hasFlags stays
    // false and hard stays 0; one with a default, read from the same file, takes this branch and
    // gets both values.
    if (io.since(OdDb::vAC15) || (io.version() == OdDb::vAC14 && withDefault)) {
        r.hasFlags = true;
        io.bs(r.cloning);
        io.rc(r.hard);
    }
    for (auto& entry : r.entries) {
        io.tv(entry.first);
    }
    io.requireRefs(n);
    // This depends on hard having been passed through already, so the flags must stay ahead of the
    // references. Where the version stores no flag, a record being read still holds 0 and the soft
    // owner code is used.
    const unsigned code = r.hard != 0 ? kDwgHardOwner : kDwgSoftOwner;
    for (auto& entry : r.entries) {
        io.h(code, entry.second);
    }
    if (withDefault) {
        // The default comes after the handles of all entries, as the last reference of the record.
        io.ref(kDwgHardPointer, r.defaultId);
    }
}

// --- GROUP ----------------------------------------------------------------------------------------

struct GroupRecord {
    OdString description;
    // Both switches are 16-bit numbers in the file: readGroup takes any nonzero value as true, and
    // writeGroup stores exactly 0 or 1.
    OdInt16 anonymous = 0;
    OdInt16 selectable = 0;
    OdDbObjectIdArray members;
};

template <class Io> void fields(Io& io, GroupRecord& r)
{
    io.tv(r.description);
    io.bs(r.anonymous);
    io.bs(r.selectable);
    // The count is part of the object's data while the members are references, which is why the
    // two are passed in separate calls. On writing it is the size of the list writeGroup has
    // already filtered.
    OdUInt32 n = r.members.size();
    io.blRefCount(n);
    io.refs(kDwgHardPointer, r.members, n);
}

// --- MLINESTYLE -----------------------------------------------------------------------------------

struct MlineElement {
    double offset = 0.0;
    OdCmColor color;
    // Before 2018 the linetype by its place in the linetype table (32767 ByLayer, 32766 ByBlock).
    OdInt16 index = 0;
    // Stored directly from 2018 on. For an older file it is still null when the record has been
    // read, and readMlineStyle works it out later from index.
    OdDbObjectId linetype;
};

struct MlineStyleRecord {
    OdString name;
    OdString description;
    OdInt16 flags = 0; // the file's flags, which map to the DXF flags bit by bit
    OdCmColor fillColor;
    double startAngle = 0.0;
    double endAngle = 0.0;
    std::vector<MlineElement> elements;
};

// Elements are stored whole, one after another, unlike the dictionary and sort tables, whose lists
// are split into two passes. The linetype of each element is given either as a reference or as a
// table place, never both, depending on the version.
template <class Io> void fields(Io& io, MlineStyleRecord& r)
{
    io.tv(r.name);
    io.tv(r.description);
    io.bs(r.flags);
    io.cmc(r.fillColor);
    io.bd(r.startAngle);
    io.bd(r.endAngle);
    // The list is sized by the count this call returns, so the loop below passes exactly as many
    // elements as the file is told or tells.
    const OdUInt32 n = io.rcCount(r.elements.size(), "elements");
    io.resize(r.elements, n);
    for (MlineElement& e : r.elements) {
        io.bd(e.offset);
        io.cmc(e.color);
        if (io.since(OdDb::vAC32)) {
            io.ref(kDwgHardPointer, e.linetype);
        } else {
            io.bs(e.index);
        }
    }
}

// --- PLOTSETTINGS and LAYOUT ----------------------------------------------------------------------

struct PlotSettingsRecord {
    OdString name;
    OdString cfgName;
    OdInt16 flags = 0;
    double margins[4] = { 0.0, 0.0, 0.0, 0.0 }; // left, bottom, right, top
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    OdString mediaName;
    OdGePoint2d origin;
    OdInt16 units = 0;
    OdInt16 rotation = 0;
    OdInt16 type = 0;
    OdGePoint2d windowMin;
    OdGePoint2d windowMax;
    // The has... flags of this record tell SetPlotSettings and its callers which values the
    // version really stored. `fields` and `references` set them, so GetPlotSettings need not.
    bool hasViewName = false;
    OdString viewName;
    double numerator = 1.0;
    double denominator = 1.0;
    OdString styleSheet;
    OdInt16 scaleType = 0;
    double scale = 0.0;
    OdGePoint2d imageOrigin;
    bool hasShade = false;
    OdInt16 shade = 0;
    OdInt16 shadeResLevel = 0;
    OdInt16 shadeDpi = 0;
    // References.
    OdUInt64 plotView = 0; // not kept: written as none
    bool hasShadePlotId = false;
    OdDbObjectId shadePlotId;
};

// Covers only the data part. The references are in a function of their own because a layout puts
// its own data between the two; calling both here would break the order of LayoutRecord.
template <class Io> void fields(Io& io, PlotSettingsRecord& r)
{
    io.tv(r.name);
    io.tv(r.cfgName);
    io.bs(r.flags);
    for (double& m : r.margins) {
        io.bd(m);
    }
    io.bd(r.paperWidth);
    io.bd(r.paperHeight);
    io.tv(r.mediaName);
    io.bd2(r.origin);
    io.bs(r.units);
    io.bs(r.rotation);
    io.bs(r.type);
    io.bd2(r.windowMin);
    io.bd2(r.windowMax);
    // Files up to 2000 name the plot view by text. From 2004 on `references` passes a handle for
    // it instead, which is read to keep the order but not used.
    if (io.version() <= OdDb::vAC15) {
        r.hasViewName = true;
        io.tv(r.viewName);
    }
    io.bd(r.numerator);
    io.bd(r.denominator);
    io.tv(r.styleSheet);
    io.bs(r.scaleType);
    io.bd(r.scale);
    io.bd2(r.imageOrigin);
    // Versions before 2004 have no shade values, so hasShade stays false and the settings object
    // keeps what it had.
    if (io.since(OdDb::vAC18)) {
        r.hasShade = true;
        io.bs(r.shade);
        io.bs(r.shadeResLevel);
        io.bs(r.shadeDpi);
    }
}

// Must be called after all data of the object, the layout's included. The number of references
// grows with the version: none up to 2000, the plot view from 2004, and the shade plot object as
// well from 2007.
template <class Io> void references(Io& io, PlotSettingsRecord& r)
{
    if (io.since(OdDb::vAC18)) {
        io.h(kDwgHardPointer, r.plotView);
    }
    if (io.since(OdDb::vAC21)) {
        r.hasShadePlotId = true;
        io.ref(kDwgHardPointer, r.shadePlotId);
    }
}

// The unnamed parameter only selects this overload, its value is ignored. A plot settings object
// passes it to get data and references in one go, while a layout calls the two parts itself.
template <class Io> void fields(Io& io, PlotSettingsRecord& r, bool /*plotSettingsObject*/)
{
    fields(io, r);
    references(io, r);
}

struct LayoutRecord {
    // A layout's record begins with a complete plot settings record, and the same conversion
    // functions fill and apply it for both kinds of object.
    PlotSettingsRecord plot;
    OdString name;
    OdInt32 tabOrder = 0;
    OdInt16 flags = 0; // 1 PSLTSCALE, 2 LIMCHECK
    OdGePoint3d ucsOrigin;
    OdGePoint2d limMin;
    OdGePoint2d limMax;
    OdGePoint3d insBase;
    OdGeVector3d ucsX;
    OdGeVector3d ucsY;
    double elevation = 0.0;
    OdInt16 orthoViewType = 0;
    OdGePoint3d extMin;
    OdGePoint3d extMax;
    // References.
    OdDbObjectId block;
    OdDbObjectId activeViewport;
    OdDbObjectId baseUcs;
    OdDbObjectId ucs;
    std::vector<OdUInt64> viewports; // not kept: written as none
};

// The order is the plot data, the layout's own data, the plot references, then the layout's
// references. The viewport count sits at the end of the data, far from the handles it counts, so
// it is held in a local until they are reached.
template <class Io> void fields(Io& io, LayoutRecord& r)
{
    fields(io, r.plot);
    io.tv(r.name);
    io.bl(r.tabOrder);
    io.bs(r.flags);
    io.bd3(r.ucsOrigin);
    io.rd2(r.limMin);
    io.rd2(r.limMax);
    io.bd3(r.insBase);
    io.bd3(r.ucsX);
    io.bd3(r.ucsY);
    io.bd(r.elevation);
    io.bs(r.orthoViewType);
    io.bd3(r.extMin);
    io.bd3(r.extMax);
    // Stays zero before 2004, where neither the count nor the handles are stored.
    OdUInt32 viewports = 0;
    if (io.since(OdDb::vAC18)) {
        // A bit long in the files (the description gives a raw long).
        viewports = static_cast<OdUInt32>(r.viewports.size());
        io.blRefCount(viewports);
    }
    references(io, r.plot);
    io.ref(kDwgHardPointer, r.block);
    io.ref(kDwgSoftPointer, r.activeViewport);
    io.ref(kDwgHardPointer, r.baseUcs);
    io.ref(kDwgHardPointer, r.ucs);
    if (io.since(OdDb::vAC18)) {
        // Sizing waits until here, although the count is known earlier. In a record made by
        // writeLayout the list is empty, so the count written is 0 and the loop passes nothing.
        io.resize(r.viewports, viewports);
        io.requireRefs(viewports);
        for (OdUInt64& h : r.viewports) {
            io.h(kDwgSoftPointer, h);
        }
    }
}

// --- IMAGEDEF -------------------------------------------------------------------------------------

struct ImageDefRecord {
    OdInt32 classVersion = 0;
    OdGePoint2d size;
    OdString fileName;
    bool loaded = false;
    OdUInt8 units = 0;
    OdGePoint2d pixelSize;
};

template <class Io> void fields(Io& io, ImageDefRecord& r)
{
    io.bl(r.classVersion);
    io.rd2(r.size);
    io.tv(r.fileName);
    io.b(r.loaded);
    io.rc(r.units);
    io.rd2(r.pixelSize);
}

// --- SORTENTSTABLE --------------------------------------------------------------------------------

struct SortentsEntry {
    // Kept as a plain number because it is part of the object's data and serves as a sorting key;
    // it is not resolved to an object the way entity is.
    OdUInt64 sortHandle = 0;
    OdDbObjectId entity;
};

struct SortentsRecord {
    std::vector<SortentsEntry> entries;
    OdDbObjectId block;
};

// The pairs are stored as two parallel lists with the block between them: all sort handles in the
// data, then the block reference, then all entity references. With two entries the order is sort
// 0, sort 1, block, entity 0, entity 1, so the loops must keep the same order for the pairs to
// match again.
template <class Io> void fields(Io& io, SortentsRecord& r)
{
    const OdUInt32 n = io.blCount(r.entries.size(), 8, "entries");
    io.resize(r.entries, n);
    for (SortentsEntry& e : r.entries) {
        io.dataH(e.sortHandle);
    }
    io.ref(kDwgSoftPointer, r.block);
    io.requireRefs(n);
    for (SortentsEntry& e : r.entries) {
        io.ref(kDwgSoftPointer, e.entity);
    }
}

// --- SPATIAL_FILTER -------------------------------------------------------------------------------

struct SpatialFilterRecord {
    OdGePoint2dArray points;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGePoint3d origin;
    OdInt16 display = 0;
    OdInt16 front = 0;
    // Keeps 0.0 when the front clip is off, since the file then has no distance at all; backDist
    // behaves the same way.
    double frontDist = 0.0;
    OdInt16 back = 0;
    double backDist = 0.0;
    OdGeMatrix3d inverse;
    OdGeMatrix3d clip;
};

// The layout depends on its own values: each clip distance is present only if the flag just before
// it is nonzero. The flag therefore has to be passed before the test, and a distance set on a
// filter whose clip is off does not survive being written and read back.
template <class Io> void fields(Io& io, SpatialFilterRecord& r)
{
    const OdUInt32 n = io.bsCount(r.points.size(), 128, "boundary points");
    io.resize(r.points, n);
    for (OdGePoint2d& p : r.points) {
        io.rd2(p);
    }
    io.normal3(r.normal);
    io.bd3(r.origin);
    io.bs(r.display);
    io.bs(r.front);
    if (r.front != 0) {
        io.bd(r.frontDist);
    }
    io.bs(r.back);
    if (r.back != 0) {
        io.bd(r.backDist);
    }
    // The inverse block transform comes first, then the clip space transform. Each is stored as
    // its upper three rows, row by row, which makes 12 numbers per matrix and 24 in all; the
    // bottom row is not stored and keeps the value the matrix was made with.
    for (OdGeMatrix3d* m : { &r.inverse, &r.clip }) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                io.bd(m->entry[row][column]);
            }
        }
    }
}

// --- WIPEOUTVARIABLES, RASTERVARIABLES and DBCOLOR -------------------------------------------------

struct WipeoutVariablesRecord {
    OdInt16 showFrame = 0;
};

template <class Io> void fields(Io& io, WipeoutVariablesRecord& r)
{
    io.bs(r.showFrame);
}

struct RasterVariablesRecord {
    OdInt32 classVersion = 0;
    OdInt16 imageFrame = 0;
    OdInt16 imageQuality = 0;
    OdInt16 units = 0;
};

template <class Io> void fields(Io& io, RasterVariablesRecord& r)
{
    io.bl(r.classVersion);
    io.bs(r.imageFrame);
    // The range and a fallback are handed over directly after the value is read, because
    // readRasterVariables casts the number to its enum without a test of its own. The quality and
    // the units below are treated the same way.
    io.checked(r.imageFrame, OdDbRasterVariables::kImageFrameOff, OdDbRasterVariables::kImageFrameOnNoPlot,
        OdInt16(OdDbRasterVariables::kImageFrameOn), "image frame");
    io.bs(r.imageQuality);
    io.checked(r.imageQuality, OdDbRasterVariables::kImageQualityDraft, OdDbRasterVariables::kImageQualityHigh,
        OdInt16(OdDbRasterVariables::kImageQualityHigh), "image quality");
    io.bs(r.units);
    io.checked(r.units, OdDbRasterVariables::kNone, OdDbRasterVariables::kMile, OdInt16(OdDbRasterVariables::kNone),
        "image units");
}

struct ColorRecord {
    OdCmColor color;
    OdString colorName;
    OdString bookName;
};

template <class Io> void fields(Io& io, ColorRecord& r)
{
    // The two names travel with the colour in this form of the call, so they have no steps of
    // their own here.
    io.cmc(r.color, r.colorName, r.bookName);
}

// --- Proxies: what precedes the custom data -------------------------------------------------------

struct ProxyRecord {
    OdInt32 classNumber = 0; // the custom class's number in the file's class list
    OdInt32 format = 0; // before 2018: the drawing format the object was in when it became a proxy
    // Tells readProxyHeader which of the two forms was read, as the record alone would not show
    // whether format or the split pair is meaningful.
    bool splitFormat = false; // from 2018 on: the format as version and maintenance release
    OdInt32 formatVersion = 0;
    OdInt32 formatMaintenance = 0;
    bool dxfData = false; // whether the custom data is in DXF form
};

// On writing the same early return applies: for a version before 2000 nothing goes out, whatever
// writeProxyHeader put into the record.
template <class Io> void fields(Io& io, ProxyRecord& r)
{
    if (!io.since(OdDb::vAC15)) {
        return;
    }
    io.bl(r.classNumber);
    if (io.since(OdDb::vAC32)) {
        r.splitFormat = true;
        io.bl(r.formatVersion);
        io.bl(r.formatMaintenance);
    } else {
        io.bl(r.format);
    }
    io.b(r.dxfData);
}

// Moves a record into the settings, for a plot settings object as well as for a layout. Values the
// version did not store are skipped by their flags, and enum numbers outside their range are not
// cast. The shade plot id is left to the callers, which set it only when hasShadePlotId is true.
void SetPlotSettings(const PlotSettingsRecord& r, OdDbPlotSettings* settings)
{
    OdStaticRxObject<OdDbPlotSettingsValidator> validator;
    settings->setPlotSettingsName(r.name);
    validator.setPlotCfgName(settings, r.cfgName);
    validator.setCanonicalMediaName(settings, r.mediaName);
    if (r.hasViewName) {
        validator.setPlotViewName(settings, r.viewName);
    }
    validator.setCurrentStyleSheet(settings, r.styleSheet);
    settings->setPaperImageOrigin(r.imageOrigin);
    if (r.hasShade) {
        // The shade type has a replacement for bad numbers: 2 is cast to its enum value, while 9
        // or -1 becomes kAsDisplayed. The units, rotation and type further down have none, and a
        // bad number there leaves the present setting.
        settings->setShadePlot(r.shade >= 0 && r.shade <= 3 ? static_cast<OdDbPlotSettings::ShadePlotType>(r.shade)
                                                            : OdDbPlotSettings::kAsDisplayed);
        settings->setShadePlotResLevel(r.shadeResLevel);
        settings->setShadePlotCustomDPI(r.shadeDpi);
    }
    validator.setPlotPaperMargins(settings, r.margins[0], r.margins[1], r.margins[2], r.margins[3]);
    validator.setPlotPaperSize(settings, r.paperWidth, r.paperHeight);
    validator.setPlotOrigin(settings, r.origin.x, r.origin.y);
    // For example, 1 is applied, while 7 is passed over and the settings keep the units they had.
    if (r.units >= 0 && r.units <= 2) {
        validator.setPlotPaperUnits(settings, static_cast<OdDbPlotSettings::PlotPaperUnits>(r.units));
    }
    if (r.rotation >= 0 && r.rotation <= 3) {
        validator.setPlotRotation(settings, static_cast<OdDbPlotSettings::PlotRotation>(r.rotation));
    }
    if (r.type >= 0 && r.type <= 5) {
        validator.setPlotType(settings, static_cast<OdDbPlotSettings::PlotType>(r.type));
    }
    validator.setPlotWindowArea(settings, r.windowMin.x, r.windowMin.y, r.windowMax.x, r.windowMax.y);
    validator.setCustomPrintScale(settings, r.numerator, r.denominator);
    validator.setStdScaleType(settings, r.scaleType);
    validator.setStdScale(settings, r.scale);
    // The flags are a signed 16-bit number in the record; going through the unsigned type of the
    // same width keeps the bit pattern, the top bit included, and GetPlotSettings casts back the
    // same way.
    settings->setPlotLayoutFlags(static_cast<OdUInt16>(r.flags));
}

// The counterpart of SetPlotSettings. It fills every value regardless of the target version and
// leaves the choice to `fields`: the view name, for instance, is always fetched but goes out only
// up to 2000. plotView keeps its zero.
PlotSettingsRecord GetPlotSettings(const OdDbPlotSettings* settings)
{
    PlotSettingsRecord r;
    r.name = settings->getPlotSettingsName();
    r.cfgName = settings->getPlotCfgName();
    r.flags = static_cast<OdInt16>(settings->plotLayoutFlags());
    r.margins[0] = settings->getLeftMargin();
    r.margins[1] = settings->getBottomMargin();
    r.margins[2] = settings->getRightMargin();
    r.margins[3] = settings->getTopMargin();
    settings->getPlotPaperSize(r.paperWidth, r.paperHeight);
    r.mediaName = settings->getCanonicalMediaName();
    // The getter hands back separate numbers through its arguments, so locals carry them into the
    // point of the record; the window area below needs the same.
    double x = 0.0;
    double y = 0.0;
    settings->getPlotOrigin(x, y);
    r.origin = OdGePoint2d(x, y);
    r.units = static_cast<OdInt16>(settings->plotPaperUnits());
    r.rotation = static_cast<OdInt16>(settings->plotRotation());
    r.type = static_cast<OdInt16>(settings->plotType());
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    settings->getPlotWindowArea(xMin, yMin, xMax, yMax);
    r.windowMin = OdGePoint2d(xMin, yMin);
    r.windowMax = OdGePoint2d(xMax, yMax);
    r.viewName = settings->getPlotViewName();
    settings->getCustomPrintScale(r.numerator, r.denominator);
    r.styleSheet = settings->getCurrentStyleSheet();
    r.scaleType = static_cast<OdInt16>(settings->stdScaleType());
    r.scale = settings->getStdScale();
    r.imageOrigin = settings->paperImageOrigin();
    r.shade = static_cast<OdInt16>(settings->shadePlot());
    r.shadeResLevel = settings->shadePlotResLevel();
    r.shadeDpi = settings->shadePlotCustomDPI();
    r.shadePlotId = settings->shadePlotId();
    return r;
}

// The entries the file holds, in the dictionary's order.
DictionaryRecord DictionaryOf(OdDwgObjectOut& out, const OdDbDictionary* dictionary)
{
    DictionaryRecord r;
    for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(OdRx::kDictCollated); !it->done(); it->next()) {
        // A zero handle means the entry has no object in the file being written. Leaving out the
        // name together with the handle keeps both lists the same length, and the count is taken
        // from what remains.
        const OdUInt64 h = out.ctx().handleOf(it->objectId());
        if (h != 0) {
            r.entries.emplace_back(it->name(), h);
        }
    }
    r.cloning = static_cast<OdInt16>(dictionary->mergeStyle());
    r.hard = dictionary->isTreatElementsAsHard() ? 1 : 0;
    return r;
}

// The flags a dictionary keeps and its entries (linked by name when every object is read).
void SetDictionary(OdDwgObjectIn& in, const DictionaryRecord& r, OdDbDictionary* dictionary)
{
    if (r.hasFlags) {
        // A merge style outside the enum is ignored and the dictionary keeps its own, but the
        // ownership setting after it is applied all the same, since any number is valid there.
        if (odEnumInRange<OdDb::DuplicateRecordCloning>(r.cloning)) {
            dictionary->setMergeStyle(static_cast<OdDb::DuplicateRecordCloning>(r.cloning));
        }
        dictionary->setTreatElementsAsHard(r.hard != 0);
    }
    for (const auto& [name, h] : r.entries) {
        if (h != 0) {
            // The entry's object may not have been read yet, so only the name and the handle are
            // noted in the links of the object. An entry whose handle is zero leads nowhere and is
            // dropped with its name.
            in.links.entries.emplace_back(name, h);
        }
    }
}

} // namespace

namespace OdDwgObjectRecords {

// The cast is unchecked, here and in the other functions of this namespace: the caller must pass
// an object of the class that belongs to the function.
void readDictionary(OdDwgObjectIn& in, OdDbObject* object)
{
    SetDictionary(in, odDwgReadRecord<DictionaryRecord>(in, false), static_cast<OdDbDictionary*>(object));
}

void writeDictionary(OdDwgObjectOut& out, const OdDbObject* object)
{
    DictionaryRecord r = DictionaryOf(out, static_cast<const OdDbDictionary*>(object));
    odDwgWriteRecord(out, r, false);
}

// The flag passed with the record must be true here and in the matching write function; with false
// the default reference would be left unread, and an R14 file would be taken apart by the wrong
// layout.
void readDictionaryWithDefault(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbDictionaryWithDefault* dictionary = static_cast<OdDbDictionaryWithDefault*>(object);
    const DictionaryRecord r = odDwgReadRecord<DictionaryRecord>(in, true);
    SetDictionary(in, r, dictionary);
    // Unlike the entries, which wait for the linking, the default is set at once, because the
    // record already holds it as an object id.
    dictionary->setDefaultId(r.defaultId);
}

void writeDictionaryWithDefault(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbDictionaryWithDefault* dictionary = static_cast<const OdDbDictionaryWithDefault*>(object);
    DictionaryRecord r = DictionaryOf(out, dictionary);
    // DictionaryOf knows nothing of the default, so it has to be added before the record is
    // written.
    r.defaultId = dictionary->defaultId();
    odDwgWriteRecord(out, r, true);
}

void readGroup(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbGroup* group = static_cast<OdDbGroup*>(object);
    const GroupRecord r = odDwgReadRecord<GroupRecord>(in);
    group->setDescription(r.description);
    group->setAnonymous(r.anonymous != 0);
    group->setSelectable(r.selectable != 0);
    for (const OdDbObjectId& id : r.members) {
        // A reference that leads to no object is left out, so the group may end up with fewer
        // members than the file counted.
        if (!id.isNull()) {
            group->append(id);
        }
    }
}

void writeGroup(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbGroup* group = static_cast<const OdDbGroup*>(object);
    GroupRecord r;
    r.description = group->description();
    r.anonymous = group->isAnonymous() ? 1 : 0;
    r.selectable = group->isSelectable() ? 1 : 0;
    OdDbObjectIdArray ids;
    group->allEntityIds(ids);
    // Only the members the file holds.
    for (const OdDbObjectId& id : ids) {
        // Filtering has to happen before the record is written, as `fields` takes the stored count
        // from the list: with five members of which two have no handle, the file gets the count 3
        // and three references.
        if (out.ctx().handleOf(id) != 0) {
            r.members.append(id);
        }
    }
    odDwgWriteRecord(out, r);
}

// Works in two stages for files before 2018. The elements are added at once with their offsets and
// colours but a null linetype, and a deferred step then sets each one again with the linetype its
// table place stands for. From 2018 on the first stage is enough.
void readMlineStyle(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbMlineStyle* style = static_cast<OdDbMlineStyle*>(object);
    const MlineStyleRecord r = odDwgReadRecord<MlineStyleRecord>(in);
    style->setName(r.name);
    style->setDescription(r.description);
    // The last argument gives the direction of the mapping: true turns the file's bits into the
    // style's, and writeMlineStyle passes false for the way back.
    style->setFlags(static_cast<OdUInt16>(odDwgMapFlags(kOdDwgMlineStyleFlags, static_cast<OdUInt16>(r.flags), true)));
    style->setFillColor(r.fillColor);
    style->setStartAngle(r.startAngle);
    style->setEndAngle(r.endAngle);
    for (const MlineElement& e : r.elements) {
        style->addElement(e.offset, e.color, e.linetype);
    }
    if (in.version() < OdDb::vAC32 && !r.elements.empty()) {
        // Older files name an element's linetype by its place in the linetype table; the table is
        // complete only when every object is read.
        const OdDbObjectId styleId = in.ctx().db().getOdDbObjectId(OdDbHandle(in.handle), false);
        OdDwgReadContext* ctx = &in.ctx();
        // The deferred step outlives this call, so it captures nothing that ends with it: the
        // style goes in as an id and is opened again later, and the elements are copied. The
        // context is held by plain pointer and must still exist when the step runs.
        ctx->defer([ctx, styleId, elements = r.elements] {
            OdSmartPtr<OdDbMlineStyle> s = OdDbMlineStyle::cast(styleId.openObject(OdDb::kForWrite).get());
            // If the id no longer opens as a multiline style there is nothing to complete, and the
            // step ends quietly.
            if (s.isNull()) {
                return;
            }
            OdDbDatabase& db = ctx->db();
            OdSmartPtr<OdDbSymbolTable> table = OdDbSymbolTable::cast(db.getLinetypeTableId().openObject().get());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                // Stays null when the number is neither a special value nor a place in the table;
                // the element is then set with no linetype, but keeps its offset and colour.
                OdDbObjectId linetype;
                const OdInt16 index = elements[i].index;
                // The special values are tested before the table place, and -1 and -2 are accepted
                // as other spellings of ByLayer and ByBlock.
                if (index == 32767 || index == -1) {
                    linetype = db.getLinetypeByLayerId();
                } else if (index == 32766 || index == -2) {
                    linetype = db.getLinetypeByBlockId();
                } else if (!table.isNull() && index >= 0 && static_cast<unsigned>(index) < table->numRecords()) {
                    // Places count from zero: in a table of 5 records, 4 gives the last one, while
                    // 5 fails the test above and leaves the linetype null.
                    linetype = table->recordIdAt(static_cast<unsigned>(index));
                }
                s->setElement(static_cast<int>(i), elements[i].offset, elements[i].color, linetype);
            }
        });
    }
}

void writeMlineStyle(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbMlineStyle* style = static_cast<const OdDbMlineStyle*>(object);
    const OdDb::DwgVersion v = out.version();
    OdDbDatabase& db = out.ctx().db();
    MlineStyleRecord r;
    r.name = style->name();
    r.description = style->description();
    r.flags = static_cast<OdInt16>(odDwgMapFlags(kOdDwgMlineStyleFlags, style->flags(), false));
    r.fillColor = style->fillColor();
    r.startAngle = style->startAngle();
    r.endAngle = style->endAngle();
    // Older files name an element's linetype by its place in the linetype table's records (the
    // counted ones, as the control object lists them), 32767 ByLayer and 32766 ByBlock.
    std::vector<OdDbObjectId> linetypes;
    // The list is needed only for versions that store places; from 2018 on it stays empty and the
    // elements carry their linetype ids.
    if (v < OdDb::vAC32) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db.getLinetypeTableId().openObject().get());
        // If the table cannot be opened, the iterator starts out null and the loop does not run;
        // named linetypes then find no place in the list.
        for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
             !it.isNull() && !it->done(); it->step()) {
            const OdDbObjectId id = it->getRecordId();
            // A place counts only records that are themselves written, and ByLayer and ByBlock are
            // left out because they have numbers of their own. If the table gives ByBlock,
            // ByLayer, A and B, then A gets place 0 and B place 1; counting a skipped record would
            // shift all places after it.
            if (out.ctx().isWritten(id) && id != db.getLinetypeByLayerId() && id != db.getLinetypeByBlockId()) {
                linetypes.push_back(id);
            }
        }
    }
    const int lines = style->numElements();
    for (int i = 0; i < lines; ++i) {
        MlineElement e;
        style->getElementAt(i, e.offset, e.color, e.linetype);
        if (v < OdDb::vAC32) {
            // ByLayer is the starting value and also the fallback: an element whose linetype is
            // null or is not in the list is written as 32767.
            e.index = 32767;
            if (e.linetype == db.getLinetypeByBlockId()) {
                e.index = 32766;
            } else if (e.linetype != db.getLinetypeByLayerId()) {
                const auto it = std::find(linetypes.begin(), linetypes.end(), e.linetype);
                if (it != linetypes.end()) {
                    // The distance from the start of the list is the place; a linetype found as
                    // the third item gives 2.
                    e.index = static_cast<OdInt16>(it - linetypes.begin());
                }
            }
        }
        r.elements.push_back(e);
    }
    odDwgWriteRecord(out, r);
}

void readPlotSettings(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbPlotSettings* settings = static_cast<OdDbPlotSettings*>(object);
    const PlotSettingsRecord r = odDwgReadRecord<PlotSettingsRecord>(in, true);
    SetPlotSettings(r, settings);
    // Before 2007 the file has no such reference, and setting the record's null id would wipe out
    // whatever the settings already hold.
    if (r.hasShadePlotId) {
        settings->setShadePlotId(r.shadePlotId);
    }
}

void writePlotSettings(OdDwgObjectOut& out, const OdDbObject* object)
{
    PlotSettingsRecord r = GetPlotSettings(static_cast<const OdDbPlotSettings*>(object));
    odDwgWriteRecord(out, r, true);
}

// The plot part is applied first by the function shared with plot settings objects, which works
// because a layout can be passed as one. The layout's own values and references follow. The
// viewport handles are read to keep the references in step but are not applied.
void readLayout(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbLayout* layout = static_cast<OdDbLayout*>(object);
    const LayoutRecord r = odDwgReadRecord<LayoutRecord>(in);
    SetPlotSettings(r.plot, layout);
    layout->setLayoutName(r.name);
    layout->setTabOrder(r.tabOrder);
    // Only bits 1 and 2 are taken over: a value of 3 turns both settings on, 2 only the limits
    // check. Other bits are dropped, and writeLayout builds the number anew from the two settings.
    const unsigned flags = static_cast<OdUInt16>(r.flags);
    layout->setPSLTSCALE((flags & 1) != 0);
    layout->setLIMCHECK((flags & 2) != 0);
    layout->setLIMMIN(r.limMin);
    layout->setLIMMAX(r.limMax);
    layout->setINSBASE(r.insBase);
    layout->setUcs(r.ucsOrigin, r.ucsX, r.ucsY);
    layout->setELEVATION(r.elevation);
    layout->setUcsOrthoViewType(r.orthoViewType);
    layout->setEXTMIN(r.extMin);
    layout->setEXTMAX(r.extMax);
    if (r.plot.hasShadePlotId) {
        layout->setShadePlotId(r.plot.shadePlotId);
    }
    layout->setBlockTableRecordId(r.block);
    layout->setActiveViewportId(r.activeViewport);
    layout->setBaseUcsName(r.baseUcs);
    layout->setUcsName(r.ucs);
}

// The list of viewports is left empty on purpose of the record's rule, so files from 2004 on get a
// count of zero for it.
void writeLayout(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbLayout* layout = static_cast<const OdDbLayout*>(object);
    LayoutRecord r;
    r.plot = GetPlotSettings(layout);
    r.name = layout->getLayoutName();
    r.tabOrder = layout->getTabOrder();
    r.flags = static_cast<OdInt16>((layout->getPSLTSCALE() ? 1 : 0) | (layout->getLIMCHECK() ? 2 : 0));
    layout->getUcs(r.ucsOrigin, r.ucsX, r.ucsY);
    r.limMin = layout->getLIMMIN();
    r.limMax = layout->getLIMMAX();
    r.insBase = layout->getINSBASE();
    r.elevation = layout->getELEVATION();
    r.orthoViewType = layout->ucsOrthoViewType();
    r.extMin = layout->getEXTMIN();
    r.extMax = layout->getEXTMAX();
    r.block = layout->getBlockTableRecordId();
    r.activeViewport = layout->activeViewportId();
    r.baseUcs = layout->baseUcsName();
    r.ucs = layout->ucsName();
    odDwgWriteRecord(out, r);
}

void readImageDef(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRasterImageDef* def = static_cast<OdDbRasterImageDef*>(object);
    const ImageDefRecord r = odDwgReadRecord<ImageDefRecord>(in);
    def->setSize(OdGeVector2d(r.size.x, r.size.y));
    def->setSourceFileName(r.fileName);
    def->setLoadedFlag(r.loaded);
    // The accepted numbers are not consecutive, so a simple range test would let through 1, 3 and
    // 4. For those and anything above 5 the definition keeps the units it has.
    if (r.units == 0 || r.units == 2 || r.units == 5) {
        def->setResolutionUnits(static_cast<OdDbRasterImageDef::Units>(r.units));
    }
    def->setResolutionMMPerPixel(OdGeVector2d(r.pixelSize.x, r.pixelSize.y));
}

void writeImageDef(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRasterImageDef* def = static_cast<const OdDbRasterImageDef*>(object);
    const OdGeVector2d size = def->size();
    const OdGeVector2d pixel = def->resolutionMMPerPixel();
    // The members are given in the order the record declares them, so a member added or moved
    // there must be changed here too. The class version is always written as 0, and readImageDef
    // does not use the one it reads.
    ImageDefRecord r { 0, OdGePoint2d(size.x, size.y), def->sourceFileName(), def->isLoaded(),
        static_cast<OdUInt8>(def->resolutionUnits()), OdGePoint2d(pixel.x, pixel.y) };
    odDwgWriteRecord(out, r);
}

void readSortentsTable(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbSortentsTable* table = static_cast<OdDbSortentsTable*>(object);
    const SortentsRecord r = odDwgReadRecord<SortentsRecord>(in);
    table->setBlockId(r.block);
    for (const SortentsEntry& e : r.entries) {
        // When the entity is null its sort handle is dropped as well, since the table is keyed by
        // entity. The block is set even if no pair remains.
        if (!e.entity.isNull()) {
            table->setSortHandle(e.entity, OdDbHandle(e.sortHandle));
        }
    }
}

void writeSortentsTable(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbSortentsTable* table = static_cast<const OdDbSortentsTable*>(object);
    SortentsRecord r;
    // Only the entities the file holds.
    for (unsigned i = 0; i < table->numPairs(); ++i) {
        OdDbObjectId entity;
        OdDbHandle sortHandle;
        table->pairAt(i, entity, sortHandle);
        // The test is made for each pair as a whole, so the two parallel lists in the file stay
        // the same length and in step.
        if (out.ctx().handleOf(entity) != 0) {
            r.entries.push_back(SortentsEntry { sortHandle.value(), entity });
        }
    }
    r.block = table->blockId();
    odDwgWriteRecord(out, r);
}

void readSpatialFilter(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbSpatialFilter* filter = static_cast<OdDbSpatialFilter*>(object);
    const SpatialFilterRecord r = odDwgReadRecord<SpatialFilterRecord>(in);
    filter->setBoundary(r.points);
    filter->setNormal(r.normal);
    filter->setOrigin(r.origin);
    filter->setEnabled(r.display != 0);
    filter->setFrontClipEnabled(r.front != 0);
    // With the front clip off this sets 0.0, the record's default, as the file held no distance;
    // the same goes for the back clip.
    filter->setFrontClipDist(r.frontDist);
    filter->setBackClipDistEnabled(r.back != 0);
    filter->setBackClipDist(r.backDist);
    filter->setInverseBlockTransform(r.inverse);
    filter->setClipSpaceTransform(r.clip);
}

// The distances are fetched whether or not their clip is on; `fields` then decides by the flags
// which of them reach the file.
void writeSpatialFilter(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbSpatialFilter* filter = static_cast<const OdDbSpatialFilter*>(object);
    SpatialFilterRecord r;
    filter->boundary(r.points);
    r.normal = filter->normal();
    r.origin = filter->origin();
    r.display = filter->isEnabled() ? 1 : 0;
    r.front = filter->frontClipEnabled() ? 1 : 0;
    r.frontDist = filter->frontClipDist();
    r.back = filter->backClipDistEnabled() ? 1 : 0;
    r.backDist = filter->backClipDist();
    r.inverse = filter->inverseBlockTransform();
    r.clip = filter->clipSpaceTransform();
    odDwgWriteRecord(out, r);
}

void readWipeoutVariables(OdDwgObjectIn& in, OdDbObject* object)
{
    const WipeoutVariablesRecord r = odDwgReadRecord<WipeoutVariablesRecord>(in);
    static_cast<OdDbWipeoutVariables*>(object)->setShowFrame(r.showFrame != 0, false);
}

void writeWipeoutVariables(OdDwgObjectOut& out, const OdDbObject* object)
{
    // The setting is reduced to 0 or 1 here, and any nonzero number counts as shown when it is
    // read.
    WipeoutVariablesRecord r { static_cast<OdInt16>(static_cast<const OdDbWipeoutVariables*>(object)->showFrame() ? 1 : 0) };
    odDwgWriteRecord(out, r);
}

void readRasterVariables(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbRasterVariables* variables = static_cast<OdDbRasterVariables*>(object);
    const RasterVariablesRecord r = odDwgReadRecord<RasterVariablesRecord>(in);
    variables->setClassVersion(r.classVersion);
    // These casts have no range test because `fields` has already passed all three numbers through
    // its check; a value added to one of the enums needs the limits there changed as well.
    variables->setImageFrame(static_cast<OdDbRasterVariables::FrameSettings>(r.imageFrame));
    variables->setImageQuality(static_cast<OdDbRasterVariables::ImageQuality>(r.imageQuality));
    variables->setUserScale(static_cast<OdDbRasterVariables::Units>(r.units));
}

void writeRasterVariables(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbRasterVariables* variables = static_cast<const OdDbRasterVariables*>(object);
    // Filled in the declared order of the record: class version, frame, quality, units. Three of
    // the four have the same type, so a swap would compile without complaint.
    RasterVariablesRecord r { variables->classVersion(), static_cast<OdInt16>(variables->imageFrame()),
        static_cast<OdInt16>(variables->imageQuality()), static_cast<OdInt16>(variables->userScale()) };
    odDwgWriteRecord(out, r);
}

void readColor(OdDwgObjectIn& in, OdDbObject* object)
{
    OdDbColor* color = static_cast<OdDbColor*>(object);
    const ColorRecord r = odDwgReadRecord<ColorRecord>(in);
    color->setColor(r.color);
    color->setNames(r.colorName, r.bookName);
}

void writeColor(OdDwgObjectOut& out, const OdDbObject* object)
{
    const OdDbColor* color = static_cast<const OdDbColor*>(object);
    ColorRecord r { color->cmColor(), color->colorName(), color->bookName() };
    odDwgWriteRecord(out, r);
}

// Reduces both stored forms of the format to one number, so that the rest of the proxy's data does
// not depend on the version of the file it came from.
void readProxyHeader(OdDwgObjectIn& in, OdDbProxyData& data)
{
    // Files before 2000 store none of it: the record's defaults are the proxy's.
    const ProxyRecord r = odDwgReadRecord<ProxyRecord>(in);
    data.applicationClassId = r.classNumber;
    if (r.splitFormat) {
        // The version takes the low 16 bits and the maintenance release the bits above: version 33
        // with release 4 gives 33 + 4 * 65536 = 262177. writeProxyHeader takes the number apart in
        // the same way.
        data.drawingFormat = static_cast<OdUInt32>(r.formatVersion) | (static_cast<OdUInt32>(r.formatMaintenance) << 16);
    } else {
        data.drawingFormat = static_cast<OdUInt32>(r.format);
    }
    data.originalDataFormat = r.dxfData ? OdDbProxyData::kDxfFormat : OdDbProxyData::kDwgFormat;
}

void writeProxyHeader(OdDwgObjectOut& out, const OdDbProxyData& data)
{
    ProxyRecord r;
    // Class numbers belong to one file's class list, so the number is looked up by class name in
    // the plan of the file being written, rather than repeating the applicationClassId that was
    // read.
    r.classNumber = out.ctx().plan().classNumber(data.dxfName);
    // Both the single number and the split pair are filled, and `fields` writes the one the
    // version uses. For 262177 the pair is 33 and 4.
    r.format = static_cast<OdInt32>(data.drawingFormat);
    r.formatVersion = static_cast<OdInt32>(data.drawingFormat & 0xFFFF);
    // The mask keeps 15 bits, so the topmost bit of the drawing format is not part of the release:
    // 0x80040021 gives 4, just as 0x00040021 does.
    r.formatMaintenance = static_cast<OdInt32>((data.drawingFormat >> 16) & 0x7FFF);
    r.dxfData = data.originalDataFormat == OdDbProxyData::kDxfFormat;
    odDwgWriteRecord(out, r);
}

// A placeholder has no fields of its own, so there is nothing to take from the file here and
// nothing to add to it in the write function.
void readPlaceHolder(OdDwgObjectIn&, OdDbObject*) { }

void writePlaceHolder(OdDwgObjectOut&, const OdDbObject*) { }

} // namespace OdDwgObjectRecords
