/*
 * Converts hatches between the kit and the engine in both directions. Reading copies the settings,
 * then the gradient, the loops and the pattern lines into a new engine hatch, and ends with the
 * common properties. Writing makes up to two tries: the first hands edge loops to the kit as
 * curves, the second as sampled polylines, and a null result from the first starts the second.
 * Engine pattern lines hold the hatch's scale and angle, so writing takes both out before the
 * lines go to the kit. The names of custom patterns are counted in the context, which the hatches
 * of one conversion share.
 */
#include "conversion/CreatorOdDbHatch.h"

#include "conversion/KvConversionReport.h"
#include "conversion/KvFileTool.h"
#include "conversion/KvOdString.h"
#include "conversion/KvOptDatabase.h"
#include "database/curves/TbDbHatch.h"
#include "foundation/KvFloat.h"
#include "foundation/KvT.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeLineSeg2d.h"
#include "geometry/facade/TbGeNurbCurve2d.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbHatch.h"
#include "kit/db/OdHatchPatternManager.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeLineSeg2d.h"
#include "kit/ge/OdGeMatrix2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace {

// Bit of the loop type that marks a loop kept as vertices and bulges; without it the loop is a
// list of edge curves. It is tested as a mask because a loop type can carry other bits as well.
constexpr int kPolylineLoop = 2;

// A value rounded to single precision and widened back, as the hatch stores it.
double singlePrecision(double value)
{
    // The result is still a double but holds a float's value: 0.1 comes back as about 0.100000001.
    // Rounding it again changes nothing, so the value stays the same through reading and writing.
    return static_cast<double>(KvNarrowToFloat(value));
}

// The pattern scale the lines are divided by: a scale that is not finite or not above 1e-10
// would divide by zero or spoil every line, so it is taken as 1.
double usableScale(double scale)
{
    // The finite test also turns away NaN and infinity, and the comparison turns away negative
    // scales: -2 is reported and becomes 1, while 0.5 passes unchanged.
    if (std::isfinite(scale) && scale > 1e-10)
        return scale;
    KvConversionReport::Failure("hatch pattern scale", "hatch pattern scale " + std::to_string(scale), "taken as 1");
    return 1.0;
}

// Frees curves that no hatch has taken over. Once appendLoop has accepted them they must not come
// here.
void deleteCurves(std::vector<TbGeCurve2d*>& curves)
{
    for (TbGeCurve2d* curve : curves)
        delete curve;
    curves.clear();
}

// The engine curve of a kit edge with its edge type; null for a curve of another kind.
TbGeCurve2d* engineEdge(OdGeCurve2d* edge, int& edgeType)
{
    // The edge type numbers are 1 for a line, 2 for a circular arc, 3 for an elliptical arc and 4
    // for a spline; kitEdge reads the same numbers on the way back. The kind is checked before the
    // cast, and the curve returned belongs to the caller.
    switch (edge->type()) {
    case OdGe::kCircArc2d:
        edgeType = 2;
        return Tool::OdGeCircArc2d2TbGe(static_cast<OdGeCircArc2d*>(edge));
    case OdGe::kEllipArc2d:
        edgeType = 3;
        return Tool::OdGeEllipArc2d2TbGe(static_cast<OdGeEllipArc2d*>(edge));
    case OdGe::kLineSeg2d:
        edgeType = 1;
        return Tool::OdGeLineSeg2d2TbGe(static_cast<OdGeLineSeg2d*>(edge));
    case OdGe::kNurbCurve2d:
        edgeType = 4;
        return Tool::OdGeNurbCurve2d2TbGe(static_cast<OdGeNurbCurve2d*>(edge));
    default:
        return nullptr;
    }
}

// The kit curve of an engine edge by its edge type; null for a type outside 1 to 4.
OdGeCurve2d* kitEdge(TbGeCurve2d* edge, int edgeType)
{
    // The casts check nothing, so the edge type must match the real class of the curve. The kit
    // curve returned belongs to the caller until a hatch takes it.
    switch (edgeType) {
    case 1:
        return Tool::TbGeLineSeg2d2OdGe(static_cast<TbGeLineSeg2d*>(edge));
    case 2:
        return Tool::TbGeCircArc2d2OdGe(static_cast<TbGeCircArc2d*>(edge));
    case 3:
        return Tool::TbGeEllipArc2d2OdGe(static_cast<TbGeEllipArc2d*>(edge));
    case 4:
        return Tool::TbGeNurbCurve2d2OdGe(static_cast<TbGeNurbCurve2d*>(edge));
    default:
        return nullptr;
    }
}

// One polyline loop of the kit hatch into the engine hatch. A first seed point on the loop's last
// vertex leaves that vertex out.
void readPolylineLoop(const OdDbHatch& source, int index, int loopType, const OdGePoint2d* seed, TbDbHatch& out)
{
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    source.getLoopAt(index, vertices, bulges);
    TbArray<TbGePoint2d> points;
    TbArray<double> ownBulges;
    const unsigned count = vertices.length();
    for (unsigned j = 0; j < count; ++j) {
        const TbGePoint2d vertex(vertices[j].x, vertices[j].y);
        // The test applies to the last index alone, and leaving here skips the vertex together
        // with its bulge: with five vertices and the seed on the fifth, four points and at most
        // four bulges are appended.
        if (seed != nullptr && j + 1 == count && vertex.isEqualTo(TbGePoint2d(seed->x, seed->y), TbGeContext::gTol))
            break;
        points.append(vertex);
        // The kit may give fewer bulges than vertices, or none; the engine list is then just as
        // short and is not padded with zeros.
        if (j < bulges.length())
            ownBulges.append(bulges[j]);
    }
    out.appendLoop(loopType, points, ownBulges);
}

// One edge loop of the kit hatch into the engine hatch; left out whole when an edge does not
// convert.
void readEdgeLoop(const OdDbHatch& source, int index, int loopType, TbDbHatch& out)
{
    OdDbHatch::EdgeArray edges;
    source.getLoopAt(index, edges);
    std::vector<TbGeCurve2d*> curves;
    TbArray<int> edgeTypes;
    // Until appendLoop accepts them, the curves made so far belong to this function. An exception
    // halfway through frees them and then goes on to the caller.
    try {
        for (OdGeCurve2d* edge : edges) {
            int edgeType = 0;
            TbGeCurve2d* curve = edge != nullptr ? engineEdge(edge, edgeType) : nullptr;
            if (curve == nullptr) {
                deleteCurves(curves);
                return;
            }
            curves.push_back(curve);
            edgeTypes.append(edgeType);
        }
    } catch (...) {
        deleteCurves(curves);
        throw;
    }
    TbArray<TbGeCurve2d*> ownCurves;
    for (TbGeCurve2d* curve : curves)
        ownCurves.append(curve);
    // On success the hatch owns the curves. On failure they are freed through the vector, which
    // holds the same pointers as the array that was offered.
    if (out.appendLoop(loopType, ownCurves, edgeTypes) != Kcad::eOk)
        deleteCurves(curves);
}

// The samples of an edge loop as one point list, each curve within a chord of a hundredth of its
// box's diagonal (at least 0.001).
OdGePoint2dArray sampleEdges(const TbArray<TbGeCurve2d*>& curves)
{
    OdGePoint2dArray points;
    for (int i = 0; i < curves.length(); ++i) {
        const TbGeCurve2d* curve = curves[i];
        if (curve == nullptr)
            continue;
        TbGePoint2d min;
        TbGePoint2d max;
        curve->orthoBoundBlock().getMinMaxPoints(min, max);
        const double diagonal = min.distanceTo(max);
        std::vector<TbGePoint2d> samples;
        // The chord limit follows the size of the curve: a diagonal of 50 gives 0.5, while a
        // diagonal of 0.05 would give 0.0005 and is raised to 0.001. The lower bound also keeps
        // the limit above zero for a curve whose box is a single point.
        curve->getSamplePoints(std::max(diagonal / 100.0, 0.001), samples);
        for (const TbGePoint2d& sample : samples)
            points.append(OdGePoint2d(sample.x, sample.y));
    }
    return points;
}

// The kit colour of a gradient colour: an explicit colour stays an explicit colour, whatever
// palette entry has its channels.
OdCmColor gradientColour(const TbCmColor& colour)
{
    // The top byte of the value is the kind of colour, and 3 means explicit; the lower three bytes
    // are red, green and blue. 0x03FF8000 is thus written as (255, 128, 0). Other kinds take the
    // general conversion.
    if ((colour.value >> 24) != 3)
        return Tool::AcCmColor2OdCmColor(colour);
    OdCmColor out;
    out.setRGB(static_cast<OdUInt8>(colour.value >> 16), static_cast<OdUInt8>(colour.value >> 8),
        static_cast<OdUInt8>(colour.value));
    return out;
}

} // namespace

// ---- Reading -------------------------------------------------------------------------------------

TbDbEntity* CreatorOdDbHatch::GetKvEntity(OdDbEntity* source, TbDbBlockTableRecord* target)
{
    OdDbHatchPtr hatch = OdDbHatchPtr(source);
    auto* out = new TbDbHatch();
    out->setHatchStyle(hatch->hatchStyle());
    out->setHatchObjectType(hatch->hatchObjectType());
    out->setPattern(hatch->patternType(), KvOdString(hatch->patternName()).c_str());
    out->setPatternAngle(hatch->patternAngle());
    out->setPatternScale(hatch->patternScale());
    out->setPatternDouble(hatch->patternDouble());
    out->setPatternSpace(hatch->patternSpace());
    out->setPixelSize(hatch->pixelSize());

    // The first seed point serves just to be compared with the last vertex of polyline loops; the
    // seed points themselves are not copied to the engine hatch.
    bool hasSeed = false;
    OdGePoint2d seed;
    if (hatch->numSeedPoints() > 0) {
        seed = hatch->getSeedPointAt(0);
        hasSeed = true;
    }

    if (hatch->isGradient()) {
        out->setGradient(hatch->gradientType(), KvOdString(hatch->gradientName()).c_str());
        out->setGradientAngle(hatch->gradientAngle());
        out->setGradientShift(singlePrecision(hatch->gradientShift()));
        out->setGradientOneColorMode(hatch->getGradientOneColorMode());
        if (hatch->getGradientOneColorMode())
            out->setShadeTintValue(singlePrecision(hatch->getShadeTintValue()));
        // Colours and values are parallel lists: the value at an index belongs to the colour at
        // the same index, so both are copied in order.
        OdCmColorArray colours;
        OdGeDoubleArray values;
        hatch->getGradientColors(colours, values);
        TbArray<TbCmColor> ownColours;
        TbArray<double> ownValues;
        for (const OdCmColor& colour : colours)
            ownColours.append(Tool::OdCmColor2AcCmColor(colour));
        for (double value : values)
            ownValues.append(value);
        out->setGradientColors(ownColours, ownValues);
    }

    for (int i = 0; i < hatch->numLoops(); ++i) {
        // The kit's loop type goes to the engine with its bits unchanged; the polyline bit selects
        // which form of getLoopAt fits the loop.
        const int loopType = hatch->loopTypeAt(i);
        if ((loopType & kPolylineLoop) != 0)
            readPolylineLoop(*hatch, i, loopType, hasSeed ? &seed : nullptr, *out);
        else
            readEdgeLoop(*hatch, i, loopType, *out);
    }

    // The lines are copied as the kit gives them, with no scale or rotation applied here. The
    // writing side is where the hatch's scale and angle are taken out again.
    for (int k = 0; k < hatch->numPatternDefinitions(); ++k) {
        double angle = 0.0;
        double baseX = 0.0;
        double baseY = 0.0;
        double offsetX = 0.0;
        double offsetY = 0.0;
        OdGeDoubleArray dashes;
        hatch->getPatternDefinitionAt(k, angle, baseX, baseY, offsetX, offsetY, dashes);
        TbArray<double> ownDashes;
        for (double dash : dashes)
            ownDashes.append(dash);
        out->addPatternDefinition(angle, baseX, baseY, offsetX, offsetY, ownDashes);
    }
    out->setElevation(hatch->elevation());

    const OdGeVector3d normal = hatch->normal();
    KvEntityProp(out, source, target, TbGeVector3d(normal.x, normal.y, normal.z), false, nullptr, false);
    return out;
}

// ---- Writing -------------------------------------------------------------------------------------

OdDbEntityPtr CreatorOdDbHatch::GetOdEntity(TbDbEntity* source, OdDbBlockTableRecord* target)
{
    // A null result means either that the pattern was refused while edge loops were still written
    // as curves, or that the source is no hatch; in the second case the second try returns null at
    // once as well. An exception from the first try goes to the caller without a second one.
    OdDbEntityPtr out = GetOdEntityHelp(source, target, false);
    if (out.isNull())
        out = GetOdEntityHelp(source, target, true);
    return out;
}

// Turns the lines in place from their drawn form into the unit pattern, with the offset in the
// line's own frame. Example with scale 2 and angle 90 degrees: a line at 90 degrees with base (0,
// 4), offset (-6, 0) and a dash of 1 becomes a line at 0 degrees with base (2, 0), offset (0, 3)
// and a dash of 0.5.
void CreatorOdDbHatch::RemoveScaleAndRotation(OdHatchPattern& lines, double scale, double angle)
{
    const double s = usableScale(scale);
    // Both parts act about the origin and the scaling is uniform, so the order of the two factors
    // does not change the result.
    const OdGeMatrix2d toUnit = OdGeMatrix2d::rotation(-angle, OdGePoint2d::kOrigin) *
        OdGeMatrix2d::scaling(1.0 / s, OdGePoint2d::kOrigin);
    for (OdHatchPatternLine& line : lines) {
        // The offset is turned back by the line's full angle, so this must come before the pattern
        // angle is subtracted below. For a line at 135 degrees in a pattern turned by 90, the turn
        // is -135, not -45.
        line.m_patternOffset.rotateBy(-line.m_dLineAngle);
        line.m_patternOffset.x /= s;
        line.m_patternOffset.y /= s;
        line.m_dLineAngle -= angle;
        line.m_basePoint.transformBy(toUnit);
        for (double& dash : line.m_dashes)
            dash /= s;
    }
}

// One writing try. It returns null for a source that is no hatch, and for a refused pattern when
// no edge loop has been sampled yet, which asks GetOdEntity for the sampled try. Refused edges,
// sampled loops, gradient colours and patterns are handled here; other kit errors reach the
// caller.
OdDbEntityPtr CreatorOdDbHatch::GetOdEntityHelp(TbDbEntity* source, OdDbBlockTableRecord* target, bool sampleEdgeLoops)
{
    if (source == nullptr || !source->isKindOf(TbDbHatch::desc()))
        return OdDbEntityPtr();
    auto* own = static_cast<TbDbHatch*>(source);
    KvOptDatabase* context = GetOptDatabase();
    OdDbDatabase* odDatabase = context != nullptr ? context->GetOdDatabase() : nullptr;

    // A missing hatch class throws instead of returning null, since null would only start the
    // second try.
    OdRxClass* hatchClass = OdDbHatch::desc();
    if (hatchClass == nullptr)
        throw OdError(OdString(L"OdDbOdDbHatchis not loaded"));
    OdDbHatchPtr hatch = OdDbHatchPtr(hatchClass->create());
    hatch->setDatabaseDefaults(odDatabase, false);

    // A style outside the kit's range is not cast to the enumeration; the new hatch then keeps the
    // style it was created with.
    const int style = own->hatchStyle();
    if (style >= OdDbHatch::kNormal && style <= OdDbHatch::kIgnore)
        hatch->setHatchStyle(static_cast<OdDbHatch::HatchStyle>(style));
    // Set before the gradient step, which asks the new kit hatch, not the engine's, whether it is
    // a gradient. A type other than 1 is written as a plain hatch.
    hatch->setHatchObjectType(
        own->hatchObjectType() == 1 ? OdDbHatch::kGradientObject : OdDbHatch::kHatchObject);
    hatch->setPixelSize(own->pixelSize());
    // The loops are written as geometry alone, with no links to boundary objects.
    hatch->setAssociative(false);

    // Loops.
    bool sampledLoop = false;
    for (int i = 0; i < own->numLoops(); ++i) {
        int loopType = 0;
        if ((own->loopTypeAt(i) & kPolylineLoop) != 0) {
            TbArray<TbGePoint2d> vertices;
            TbArray<double> bulges;
            // A loop that the engine hatch cannot return is skipped, and the remaining loops are
            // still written.
            if (own->getLoopAt(i, loopType, vertices, bulges) != Kcad::eOk)
                continue;
            OdGePoint2dArray points;
            OdGeDoubleArray odBulges;
            for (int j = 0; j < vertices.length(); ++j) {
                points.append(OdGePoint2d(vertices[j].x, vertices[j].y));
                if (j < bulges.length())
                    odBulges.append(bulges[j]);
            }
            hatch->appendLoop(loopType, points, odBulges);
            continue;
        }
        TbArray<TbGeCurve2d*> curves;
        TbArray<int> edgeTypes;
        if (own->getLoopAt(i, loopType, curves, edgeTypes) != Kcad::eOk)
            continue;
        bool sample = sampleEdgeLoops;
        if (!sample) {
            OdDbHatch::EdgeArray odCurves;
            bool known = true;
            for (int j = 0; j < curves.length() && known; ++j) {
                // A null curve, a curve without an edge type and a type outside 1 to 4 all end the
                // loop over the edges, as a boundary with a missing edge must not be handed over.
                OdGeCurve2d* curve = curves[j] != nullptr && j < edgeTypes.length() ? kitEdge(curves[j], edgeTypes[j]) : nullptr;
                if (curve == nullptr)
                    known = false;
                else
                    odCurves.append(curve);
            }
            if (!known) {
                // Nothing has gone to the kit at this point, so the kit curves made so far are
                // still this method's to free.
                for (OdGeCurve2d* curve : odCurves)
                    delete curve;
                continue;
            }
            try {
                hatch->appendLoop(loopType, odCurves);
            } catch (...) {
                KvConversionReport::Caught("hatch loop sampled",
                    KvConversionReport::Name(source) + ": loop " + std::to_string(i)
                        + " refused as edges, written as a polyline through points of its edges");
                // Control falls through to the sampling below for this loop alone; loops the kit
                // accepted as edges stay curves.
                sample = true;
            }
        }
        if (!sample)
            continue;
        // Remembered for the whole try: once a loop has come this way, a refused pattern no longer
        // leads to a second try.
        sampledLoop = true;
        const OdGePoint2dArray points = sampleEdges(curves);
        // Fewer than three points enclose no area.
        if (points.length() < 3)
            continue;
        // One zero bulge per point makes the segments between the samples straight.
        OdGeDoubleArray zeroBulges;
        for (unsigned j = 0; j < points.length(); ++j)
            zeroBulges.append(0.0);
        try {
            // An edge loop's type lacks the polyline bit, so it is added to match the new form and
            // the other bits are kept: type 1 becomes 3.
            hatch->appendLoop(loopType | kPolylineLoop, points, zeroBulges);
        } catch (...) {
            KvConversionReport::Caught(
                "hatch loop", KvConversionReport::Name(source) + ": loop " + std::to_string(i) + " left out");
        }
    }

    // Gradient.
    if (hatch->isGradient()) {
        hatch->setGradient(own->gradientType() == 1 ? OdDbHatch::kUserDefinedGradient : OdDbHatch::kPreDefinedGradient,
            OdString(own->gradientName().c_str(), KvOdStringCodePage::s_cp));
        hatch->setGradientAngle(own->gradientAngle());
        hatch->setGradientShift(singlePrecision(own->gradientShift()));
        hatch->setGradientOneColorMode(own->getGradientOneColorMode());
        if (own->getGradientOneColorMode())
            hatch->setShadeTintValue(singlePrecision(own->getShadeTintValue()));
        TbArray<TbCmColor> colours;
        TbArray<double> values;
        own->getGradientColors(colours, values);
        // The kit gets one count for two raw arrays, so the lists must be equally long. Empty or
        // unequal lists are not passed on, and the hatch keeps the gradient colours it already
        // has.
        if (colours.length() > 0 && colours.length() == values.length()) {
            std::vector<OdCmColor> odColours;
            std::vector<double> odValues;
            for (int j = 0; j < colours.length(); ++j) {
                odColours.push_back(gradientColour(colours[j]));
                odValues.push_back(values[j]);
            }
            try {
                hatch->setGradientColors(static_cast<unsigned>(odColours.size()), odColours.data(), odValues.data());
            } catch (...) {
                KvConversionReport::Caught("hatch gradient",
                    KvConversionReport::Name(source) + ": gradient colours refused, the kit's default colours written");
            }
        }
    }

    // Pattern.
    OdHatchPattern lines;
    for (int k = 0; k < own->numPatternDefinitions(); ++k) {
        OdHatchPatternLine line;
        double baseX = 0.0;
        double baseY = 0.0;
        double offsetX = 0.0;
        double offsetY = 0.0;
        TbArray<double> dashes;
        own->getPatternDefinitionAt(k, line.m_dLineAngle, baseX, baseY, offsetX, offsetY, dashes);
        line.m_basePoint = OdGePoint2d(baseX, baseY);
        line.m_patternOffset = OdGeVector2d(offsetX, offsetY);
        for (int j = 0; j < dashes.length(); ++j)
            line.m_dashes.append(dashes[j]);
        lines.append(line);
    }
    const bool hasLines = !lines.isEmpty();
    // The same checked scale divides the lines and is handed to the kit with them, so the two stay
    // consistent: a stored scale of 0 leaves the lines undivided and goes out as 1. The check
    // inside RemoveScaleAndRotation then passes, so it does not report the scale again.
    const double scale = usableScale(own->patternScale());
    const double angle = own->patternAngle();
    RemoveScaleAndRotation(lines, scale, angle);
    const KvStringA name = own->patternName();
    const OdString odName(name.c_str(), KvOdStringCodePage::s_cp);
    const int patternType = own->patternType();

    bool patternSet = true;
    std::string patternFailure;
    try {
        // Solid is tested before the pattern type, so a solid fill is written under this name
        // whatever its type, and its pattern lines are not used.
        if (own->isSolid()) {
            hatch->setPattern(OdDbHatch::kPreDefined, OdString(L"SOLID"));
        } else if (patternType == OdDbHatch::kCustomDefined) {
            if (hasLines) {
                KvStringA key = name;
                // The key is in lower case so that "Brick" and "BRICK" share one counter. The cast
                // to unsigned char is needed because tolower is undefined for negative char
                // values.
                for (char& c : key)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                int uses = 0;
                // The map holds how many times a name has been used. The first "BRICK" finds no
                // entry, stores 1 and keeps its name; the second reads 1 and becomes "BRICK1", the
                // third "BRICK2". Hatches with the same name but different lines therefore do not
                // share a definition. A second try of the same hatch counts as a further use.
                auto found = context->m_customPatternNames.find(key);
                if (found != context->m_customPatternNames.end())
                    uses = found->second++;
                else
                    context->m_customPatternNames.emplace(key, 1);
                KvStringA customName = name;
                if (uses != 0)
                    customName.Format("%s%d", name.c_str(), uses);
                const OdString odCustomName(customName.c_str(), KvOdStringCodePage::s_cp);
                OdDbHostAppServices* services = odDatabase != nullptr ? odDatabase->appServices() : nullptr;
                OdHatchPatternManager* manager = services != nullptr ? services->patternManager() : nullptr;
                // The setPattern call below passes a name and no lines, so the lines have to be
                // registered under that name first.
                if (manager != nullptr)
                    manager->appendPattern(OdDbHatch::kCustomDefined, odCustomName, lines, OdDb::kEnglish);
                // This form of setPattern takes neither scale nor angle, so both are set on the
                // hatch beforehand.
                hatch->setPatternScale(scale);
                hatch->setPatternAngle(angle);
                hatch->setPattern(OdDbHatch::kCustomDefined, odCustomName);
            }
        } else if (patternType == OdDbHatch::kUserDefined) {
            // An inner try, so that a refused pattern does not skip the pattern spacing set after
            // it.
            try {
                if (hasLines) {
                    // The lines go in as the unit pattern, with the angle and scale beside them.
                    // The origin is (0, 0) because the base points are already in the lines.
                    hatch->setPattern(OdDbHatch::kUserDefined, odName, angle, scale, lines, OdGePoint2d(0, 0));
                } else {
                    hatch->setPatternAngle(angle);
                    hatch->setPatternDouble(own->patternDouble());
                    hatch->setPattern(OdDbHatch::kUserDefined, odName);
                }
            } catch (...) {
                patternFailure = KvConversionReport::CaughtReason();
                patternSet = false;
            }
            hatch->setPatternSpace(own->patternSpace());
        } else if (patternType == OdDbHatch::kPreDefined) {
            if (hasLines)
                hatch->setPattern(OdDbHatch::kPreDefined, odName, angle, scale, lines, OdGePoint2d(0, 0));
            else
                hatch->setPattern(OdDbHatch::kPreDefined, odName);
        }
    } catch (...) {
        // The reason is kept as text, since the report is made after this handler has ended, and
        // only by the try whose hatch is kept.
        patternFailure = KvConversionReport::CaughtReason();
        patternSet = false;
    }
    // Without its pattern a hatch is tried once more with its edge loops sampled; the failure is
    // reported by the try whose hatch is kept.
    if (!patternSet && !sampleEdgeLoops && !sampledLoop)
        return OdDbEntityPtr();
    // Reached with a refused pattern only in the sampled try or after a loop was sampled in the
    // first one. A hatch of polyline loops alone thus gets its second try with the same loops, and
    // the refusal is reported there once.
    if (!patternSet) {
        KvConversionReport::Failure("hatch pattern",
            KvConversionReport::Name(source) + ": pattern \"" + name.c_str() + "\" refused, the kit's default kept",
            patternFailure);
    }

    hatch->setElevation(own->elevation());
    const TbGeVector3d normal = own->normal();
    hatch->setNormal(OdGeVector3d(normal.x, normal.y, normal.z));
    OdEntityProp(source, hatch, target, true, true);
    return hatch;
}
