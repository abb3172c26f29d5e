/*
 * Keeps a hatch's loops, pattern lines and gradient, and writes them out as DXF groups. Boundary
 * loops enter through the two appendLoop overloads, and the accessors reach them through the
 * range-checked loopAt. The pattern setters all end in m_lines, which holds lines with angle and
 * scale already applied and is what dxfOutFields writes. Two flags decide whether a later change
 * of angle, scale or spacing rebuilds those lines: m_lookedUp means they derive from m_baseLines,
 * and m_linesGiven means the caller supplied them and they stay fixed. Setting a pattern by name
 * resets both flags, so it has to come before the calls that adjust or replace its lines.
 */
#include "kit/db/OdDbHatch.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbDxfFiler.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbOcs.h"
#include "kit/db/OdHatchPatternManager.h"
#include "kit/ge/OdGeCircArc2d.h"
#include "kit/ge/OdGeEllipArc2d.h"
#include "kit/ge/OdGeMatrix2d.h"
#include "kit/ge/OdGeNurbCurve2d.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"

#include <cmath>
#include <numbers>

KV_DB_DEFINE_MEMBERS(OdDbHatch, OdDbEntity, L"AcDbHatch", L"HATCH", 0, 0, 0)

namespace {

// Accepts the same four curve kinds that dxfOutEdge can write, so a kind added here needs a case
// there too. Null is tested first because appendLoop passes its list entries unchecked.
bool isEdgeKind(const OdGeCurve2d* curve)
{
    if (curve == nullptr)
        return false;
    switch (curve->type()) {
    case OdGe::kLineSeg2d:
    case OdGe::kCircArc2d:
    case OdGe::kEllipArc2d:
    case OdGe::kNurbCurve2d:
        return true;
    default:
        return false;
    }
}

// Lines at scale 1 and angle 0 (offsets along each line's own direction) placed by the pattern's angle
// and scale: scaled about the origin, then turned by the angle; each offset turns with its line's new
// angle. The base point is added to every line's.
OdHatchPattern placeLines(const OdHatchPattern& lines, double angle, double scale, const OdGePoint2d& basePoint)
{
    // The right-hand factor acts first, so points are scaled and then turned. With scale 2 and a
    // quarter turn, a base point (1, 0) goes to (2, 0) and then to (0, 2).
    const OdGeMatrix2d place
        = OdGeMatrix2d::rotation(angle, OdGePoint2d()) * OdGeMatrix2d::scaling(scale, OdGePoint2d());
    OdHatchPattern placed;
    for (const OdHatchPatternLine& line : lines) {
        OdHatchPatternLine out = line;
        out.m_dLineAngle = line.m_dLineAngle + angle;
        // The caller's base point is added after the transform, so it is itself neither scaled nor
        // turned.
        out.m_basePoint = OdGePoint2d(line.m_basePoint).transformBy(place) + basePoint.asVector();
        // The offset is given in the line's own direction, so it turns by the line's final angle
        // and not just by the pattern angle. A line at angle 0 with offset (0, 0.125), placed at a
        // quarter turn and scale 2, gets (0, 0.25) turned to (-0.25, 0).
        out.m_patternOffset = OdGeVector2d(line.m_patternOffset * scale).rotateBy(out.m_dLineAngle);
        for (double& dash : out.m_dashes)
            dash *= scale;
        placed.append(out);
    }
    return placed;
}

} // namespace

OdDbHatch::~OdDbHatch() = default;

// The range check behind the loop accessors: a negative index or one at or past numLoops() throws
// before the cast to size_t could turn it into a huge value.
const OdDbHatch::Loop& OdDbHatch::loopAt(int index) const
{
    if (index < 0 || index >= numLoops())
        throw OdError(eInvalidIndex);
    return m_loops[static_cast<size_t>(index)];
}

OdDbHatch::Loop& OdDbHatch::loopAt(int index)
{
    if (index < 0 || index >= numLoops())
        throw OdError(eInvalidIndex);
    return m_loops[static_cast<size_t>(index)];
}

OdInt32 OdDbHatch::loopTypeAt(int index) const
{
    return loopAt(index).type;
}

void OdDbHatch::getLoopAt(int index, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const
{
    const Loop& loop = loopAt(index);
    if ((loop.type & kPolyline) == 0)
        throw OdError(eInvalidInput);
    vertices = loop.vertices;
    bulges = loop.bulges;
}

// The pointers handed out stay valid only while the loop is in the hatch; removeLoopAt or freeing
// the hatch frees the curves behind them.
void OdDbHatch::getLoopAt(int index, EdgeArray& edges) const
{
    const Loop& loop = loopAt(index);
    if ((loop.type & kPolyline) != 0)
        throw OdError(eInvalidInput);
    edges.clear();
    for (const std::unique_ptr<OdGeCurve2d>& edge : loop.edges)
        edges.append(edge.get());
}

// The bulge list is stored as given, without a check against the vertex count; dxfOutFields fills
// in zeros for a shorter one.
void OdDbHatch::appendLoop(OdInt32 loopType, const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges)
{
    Loop loop;
    loop.type = loopType | kPolyline;
    loop.vertices = vertices;
    loop.bulges = bulges;
    m_loops.push_back(std::move(loop));
}

void OdDbHatch::appendLoop(OdInt32 loopType, const EdgeArray& edges)
{
    Loop loop;
    loop.type = loopType;
    // An invalid request is only noted here and not thrown yet, because the curves must first be
    // held by the local loop.
    bool valid = !edges.isEmpty() && (loopType & kPolyline) == 0;
    // Take every curve over first, so that none is lost when the loop is refused.
    for (OdGeCurve2d* edge : edges) {
        bool owned = false;
        // A curve listed twice may get only one owner, or it would be freed twice. For a list {a,
        // a} the first entry is taken over and the second only makes the loop invalid.
        for (const std::unique_ptr<OdGeCurve2d>& held : loop.edges)
            owned = owned || held.get() == edge;
        if (!owned && edge != nullptr)
            loop.edges.emplace_back(edge);
        valid = valid && isEdgeKind(edge) && !owned;
    }
    // Throwing destroys the local loop and with it every curve taken over, while m_loops is still
    // untouched.
    if (!valid)
        throw OdError(eInvalidInput);
    m_loops.push_back(std::move(loop));
}

void OdDbHatch::removeLoopAt(int index)
{
    // Called only for its range check, so that a bad index throws before it reaches the iterator
    // arithmetic.
    loopAt(index);
    m_loops.erase(m_loops.begin() + index);
}

// Works for edge loops too, where it gives the stored flag; dxfOutFields writes that flag for
// polyline loops only.
bool OdDbHatch::isPolylineLoopClosedAt(int index) const
{
    return loopAt(index).closed;
}

void OdDbHatch::setPolylineLoopClosedAt(int index, bool closed)
{
    loopAt(index).closed = closed;
}

void OdDbHatch::getAssocObjIdsAt(int index, OdDbObjectIdArray& ids) const
{
    ids = loopAt(index).sourceIds;
}

void OdDbHatch::setAssocObjIdsAt(int index, const OdDbObjectIdArray& ids)
{
    loopAt(index).sourceIds = ids;
}

// Keeps the current angle, scale, spacing and double switch and derives new lines from them. The
// type must be stored and m_linesGiven cleared before makeUserDefinedLines runs, since it returns
// at once for another type or for given lines.
void OdDbHatch::setPattern(HatchPatternType type, const OdString& name)
{
    m_patternType = static_cast<OdUInt8>(type);
    m_patternName = name;
    m_solidFill = name.iCompare(L"SOLID") == 0;
    m_linesGiven = false;
    m_lookedUp = false;
    m_baseLines.clear();
    m_lines.clear();
    if (type == kUserDefined)
        makeUserDefinedLines();
    else
        lookUpPattern();
}

// Fills m_baseLines and m_lines for a predefined or custom pattern. On every early return the
// lines stay empty, as setPattern cleared them just before.
void OdDbHatch::lookUpPattern()
{
    if (m_patternName.isEmpty() || m_patternName.iCompare(L"SOLID") == 0)
        return;
    // The hatch's own database takes precedence; the one remembered from subSetDatabaseDefaults
    // serves only while the hatch is in none. Either may be missing, so db can be null from here
    // on.
    OdDbDatabase* db = database() != nullptr ? database() : m_defaultsDatabase.get();
    if (db != nullptr && db->isDatabaseLoading())
        return;
    OdDbHostAppServices* services = db != nullptr ? db->appServices() : nullptr;
    OdHatchPatternManager* manager = services != nullptr ? services->patternManager() : nullptr;
    if (manager == nullptr)
        manager = OdHatchPatternManager::standalone();
    // Without a database the English measurement is used.
    const OdDb::MeasurementValue measurement
        = db != nullptr && db->getMEASUREMENT() == OdDb::kMetric ? OdDb::kMetric : OdDb::kEnglish;
    OdHatchPattern lines;
    if (manager->retrievePattern(patternType(), m_patternName, measurement, lines, db) != eOk) {
        odDbWarning(db, KvLoss::kPatternsNotFound, "hatch %llx: pattern \"%s\" not found; it has no pattern lines",
            static_cast<unsigned long long>(getDbHandle().value()), OdAnsiString(m_patternName, CP_UTF_8).c_str());
        return;
    }
    // The unplaced lines are kept beside the placed ones, so that each later change of angle or
    // scale starts from them again.
    m_baseLines = lines;
    m_lookedUp = true;
    m_lines = placeLines(m_baseLines, m_patternAngle, m_patternScale, OdGePoint2d());
}

// The lines count as given from here on: a later setPatternAngle or setPatternScale changes the
// stored number but leaves these lines as they are.
void OdDbHatch::setPattern(HatchPatternType type, const OdString& name, double angle, double scale,
    const OdHatchPattern& lines, const OdGePoint2d& basePoint)
{
    m_patternType = static_cast<OdUInt8>(type);
    m_patternName = name;
    m_solidFill = name.iCompare(L"SOLID") == 0;
    m_patternAngle = angle;
    m_patternScale = scale;
    m_lines = placeLines(lines, angle, scale, basePoint);
    m_linesGiven = true;
    m_lookedUp = false;
}

void OdDbHatch::setPatternAngle(double angle)
{
    m_patternAngle = angle;
    // Does nothing unless the pattern is user-defined and its lines were not given, so no test is
    // needed here.
    makeUserDefinedLines();
    // Placing starts from m_baseLines and not from m_lines, so changes do not add up: angle 0.5
    // followed by angle 0.2 gives lines turned by 0.2, not 0.7.
    if (m_lookedUp)
        m_lines = placeLines(m_baseLines, m_patternAngle, m_patternScale, OdGePoint2d());
}

// User-defined lines are not rebuilt here, because their distance comes from m_patternSpace and
// not from the scale.
void OdDbHatch::setPatternScale(double scale)
{
    m_patternScale = scale;
    if (m_lookedUp)
        m_lines = placeLines(m_baseLines, m_patternAngle, m_patternScale, OdGePoint2d());
}

void OdDbHatch::subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents)
{
    OdDbEntity::subSetDatabaseDefaults(database, doSubents);
    // A hatch already in a database keeps using that one for look-ups, so nothing is remembered
    // for it.
    if (this->database() == nullptr)
        m_defaultsDatabase = database;
}

// Drops the database remembered for look-ups, which is needed only while the hatch is in none.
void OdDbHatch::subAddedToDatabase()
{
    OdDbEntity::subAddedToDatabase();
    m_defaultsDatabase = OdSmartPtr<OdDbDatabase>();
}

void OdDbHatch::setPatternSpace(double space)
{
    m_patternSpace = space;
    makeUserDefinedLines();
}

void OdDbHatch::setPatternDouble(bool isDouble)
{
    m_patternDouble = isDouble;
    makeUserDefinedLines();
}

// Rebuilds the lines of a user-defined pattern from angle, spacing and double switch. The guard
// lets the setters call it for any pattern without overwriting looked-up or given lines.
void OdDbHatch::makeUserDefinedLines()
{
    if (m_patternType != kUserDefined || m_linesGiven)
        return;
    m_lines.clear();
    const int count = m_patternDouble ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        OdHatchPatternLine line;
        line.m_dLineAngle = m_patternAngle + i * std::numbers::pi / 2.0;
        // The offset is the line's direction turned left by a quarter turn, times the spacing. At
        // angle 0, spacing 3 and double, the first line gets (0, 3) and the second, at a right
        // angle, gets (-3, 0).
        line.m_patternOffset = OdGeVector2d(-std::sin(line.m_dLineAngle), std::cos(line.m_dLineAngle)) * m_patternSpace;
        m_lines.append(line);
    }
}

bool OdDbHatch::isSolidFill() const
{
    return isGradient() || m_solidFill;
}

void OdDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
    double& offsetY, OdGeDoubleArray& dashes) const
{
    if (index < 0 || index >= numPatternDefinitions())
        throw OdError(eInvalidIndex);
    const OdHatchPatternLine& line = m_lines[static_cast<unsigned>(index)];
    angle = line.m_dLineAngle;
    baseX = line.m_basePoint.x;
    baseY = line.m_basePoint.y;
    offsetX = line.m_patternOffset.x;
    offsetY = line.m_patternOffset.y;
    dashes = line.m_dashes;
}

// Takes the lines with angle and scale already in them and cuts them off from later changes of
// angle, scale, spacing or double switch. Only setting the pattern by name makes lines follow
// those values again.
void OdDbHatch::setPatternDefinitions(const OdHatchPattern& lines)
{
    m_lines = lines;
    m_linesGiven = true;
    m_lookedUp = false;
}

OdGePoint2d OdDbHatch::getSeedPointAt(int index) const
{
    if (index < 0 || index >= numSeedPoints())
        throw OdError(eInvalidIndex);
    return m_seeds[static_cast<unsigned>(index)];
}

// Sets only the gradient's type and name; the hatch becomes a gradient through setHatchObjectType.
void OdDbHatch::setGradient(GradientPatternType type, const OdString& name)
{
    m_gradientType = static_cast<OdUInt8>(type);
    m_gradientName = name;
}

void OdDbHatch::getGradientColors(OdCmColorArray& colors, OdGeDoubleArray& values) const
{
    colors = m_gradientColors;
    values = m_gradientValues;
}

// Both arrays must hold at least count elements.
void OdDbHatch::setGradientColors(unsigned count, const OdCmColor* colors, const double* values)
{
    if (count < 1 || count > 2 || colors == nullptr || values == nullptr)
        throw OdError(eInvalidInput);
    m_gradientColors.clear();
    m_gradientValues.clear();
    for (unsigned i = 0; i < count; ++i) {
        m_gradientColors.append(colors[i]);
        m_gradientValues.append(values[i]);
    }
}

void OdDbHatch::setNormal(const OdGeVector3d& normal)
{
    m_normal = odDbCheckNormal(normal);
}

void OdDbHatch::setPatternAsStored(HatchPatternType type, const OdString& name, bool solidFill, double angle,
    double scaleOrSpacing, bool isDouble, const OdHatchPattern* lines)
{
    // Stored lines replace whatever a look-up or the user-defined lines would give; the look-up is
    // skipped where it could not report a missing pattern either (no database to tell, or one
    // still loading, which looks nothing up).
    const OdDbDatabase* db = database() != nullptr ? database() : m_defaultsDatabase.get();
    // On this path the fields are set directly, without the setters that would look up or generate
    // lines only for them to be replaced.
    if (lines != nullptr && (db == nullptr || db->isDatabaseLoading())) {
        m_patternType = static_cast<OdUInt8>(type);
        m_patternName = name;
        m_solidFill = solidFill;
        m_patternAngle = angle;
        if (type == kUserDefined)
            m_patternSpace = scaleOrSpacing;
        else
            m_patternScale = scaleOrSpacing;
        m_patternDouble = isDouble;
        m_baseLines.clear();
        // Also sets m_linesGiven and clears m_lookedUp, so the emptied m_baseLines is not used to
        // place lines.
        setPatternDefinitions(*lines);
        return;
    }
    setPattern(type, name);
    // Must follow setPattern, which derives the flag from the name; the stored flag wins, so a
    // pattern with another name can still be solid.
    m_solidFill = solidFill;
    setPatternAngle(angle);
    // One stored number serves two fields. A value of 5 becomes the spacing of a user-defined
    // pattern and leaves the scale alone; for other types it is the reverse.
    if (type == kUserDefined)
        setPatternSpace(scaleOrSpacing);
    else
        setPatternScale(scaleOrSpacing);
    setPatternDouble(isDouble);
    // Stored lines come last, because setPattern and the setters above would clear or rebuild
    // them. Without stored lines, those looked up or generated above remain.
    if (lines != nullptr)
        setPatternDefinitions(*lines);
}

void OdDbHatch::setGradientAsStored(
    const OdString& name, const std::vector<OdCmColor>& colors, const std::vector<double>& values)
{
    setHatchObjectType(kGradientObject);
    setGradient(kPreDefinedGradient, name);
    // Checks the counts beforehand so that setGradientColors does not throw on them: three
    // colours, or two colours with one value, leave the current colours in place.
    if (!colors.empty() && colors.size() <= 2 && values.size() == colors.size())
        setGradientColors(static_cast<unsigned>(colors.size()), colors.data(), values.data());
}

// Adds the direction of the arc's reference vector to its own angles, negated for a clockwise arc
// because those angles run the other way. With the reference along +y and arc angles 0 to pi/2, a
// counterclockwise arc gives pi/2 to pi and a clockwise one -pi/2 to 0. The results are not
// brought into the range 0 to 2 pi.
void odDbHatchArcAngles(const OdGeCircArc2d* arc, double& startAngle, double& endAngle)
{
    const OdGeVector2d ref = arc->refVec();
    const double refAngle = std::atan2(ref.y, ref.x);
    const double offset = arc->isClockWise() ? -refAngle : refAngle;
    startAngle = arc->startAng() + offset;
    endAngle = arc->endAng() + offset;
}

namespace {

// One edge of a boundary loop: its type (72) and its groups.
void dxfOutEdge(OdDbDxfFiler* filer, const OdGeCurve2d* edge)
{
    switch (edge->type()) {
    case OdGe::kLineSeg2d:
        filer->wrInt16(72, OdDbHatch::kLine);
        filer->wrPoint2d(10, edge->startPoint());
        filer->wrPoint2d(11, edge->endPoint());
        break;
    case OdGe::kCircArc2d: {
        const OdGeCircArc2d* arc = static_cast<const OdGeCircArc2d*>(edge);
        double start = 0.0;
        double end = 0.0;
        odDbHatchArcAngles(arc, start, end);
        filer->wrInt16(72, OdDbHatch::kCirArc);
        filer->wrPoint2d(10, arc->center());
        filer->wrDouble(40, arc->radius());
        filer->wrAngle(50, start);
        filer->wrAngle(51, end);
        // The flag is 1 for counterclockwise, so the reader knows which way the two angles above
        // are measured.
        filer->wrInt16(73, arc->isClockWise() ? 0 : 1);
        break;
    }
    case OdGe::kEllipArc2d: {
        const OdGeEllipArc2d* ellipse = static_cast<const OdGeEllipArc2d*>(edge);
        filer->wrInt16(72, OdDbHatch::kEllArc);
        filer->wrPoint2d(10, ellipse->center());
        // Group 11 holds the major axis as a vector from the centre, not as a point in the plane.
        // An axis (1, 0) with radii 4 and 2 is written as (4, 0) with the ratio 0.5 in group 40.
        const OdGeVector2d major = ellipse->majorAxis() * ellipse->majorRadius();
        filer->wrPoint2d(11, OdGePoint2d(major.x, major.y));
        filer->wrDouble(40, ellipse->majorRadius() != 0.0 ? ellipse->minorRadius() / ellipse->majorRadius() : 0.0);
        filer->wrAngle(50, ellipse->startAng());
        filer->wrAngle(51, ellipse->endAng());
        filer->wrInt16(73, ellipse->isClockWise() ? 0 : 1);
        break;
    }
    case OdGe::kNurbCurve2d: {
        const OdGeNurbCurve2d* spline = static_cast<const OdGeNurbCurve2d*>(edge);
        filer->wrInt16(72, OdDbHatch::kSpline);
        filer->wrInt32(94, spline->degree());
        filer->wrInt16(73, spline->isRational() ? 1 : 0);
        filer->wrInt16(74, spline->isPeriodic() ? 1 : 0);
        // Both counts go ahead of the knots and control points, so that a reader knows how many of
        // each follow.
        filer->wrInt32(95, spline->numKnots());
        filer->wrInt32(96, spline->numControlPoints());
        for (int i = 0; i < spline->numKnots(); ++i)
            filer->wrDouble(40, spline->knotAt(i));
        for (int i = 0; i < spline->numControlPoints(); ++i) {
            filer->wrPoint2d(10, spline->controlPointAt(i));
            if (spline->isRational())
                filer->wrDouble(42, spline->weightAt(i));
        }
        // Files of 2010 and later give every spline edge its fit data.
        if (filer->holds(OdDb::vAC24)) {
            OdGePoint2dArray fit;
            OdGeVector2d startTangent;
            OdGeVector2d endTangent;
            spline->getFitData(fit, startTangent, endTangent);
            // The count is written even when it is 0. The loop's source objects are counted in a
            // group 97 as well, so leaving this one out would let that count be taken for it.
            filer->wrInt32(97, static_cast<OdInt32>(fit.size()));
            for (const OdGePoint2d& point : fit)
                filer->wrPoint2d(11, point);
            if (!fit.isEmpty()) {
                filer->wrPoint2d(12, OdGePoint2d(startTangent.x, startTangent.y));
                filer->wrPoint2d(13, OdGePoint2d(endTangent.x, endTangent.y));
            }
        }
        break;
    }
    // Not reached for loops added through appendLoop, which refuses other curve kinds.
    default:
        break;
    }
}

} // namespace

// Several group codes recur with different meanings, such as 10 for the elevation point, vertices,
// edge points and seeds, so the order of the writes tells a reader what each one is and must be
// kept.
void OdDbHatch::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbHatch");
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, m_elevation));
    filer->wrVector3d(210, m_normal);
    filer->wrString(2, m_patternName);
    const bool solid = isSolidFill();
    filer->wrInt16(70, solid ? 1 : 0);
    filer->wrInt16(71, m_associative ? 1 : 0);
    filer->wrInt32(91, static_cast<OdInt32>(m_loops.size()));
    for (const Loop& loop : m_loops) {
        filer->wrInt32(92, loop.type);
        if ((loop.type & kPolyline) != 0) {
            // Bulges are written for all vertices or for none, as group 72 announces. Four
            // vertices with the bulges {0, 0.5} write 0, 0.5, 0, 0; a list of zeros writes none.
            bool bulges = false;
            for (double bulge : loop.bulges)
                bulges = bulges || bulge != 0.0;
            filer->wrInt16(72, bulges ? 1 : 0);
            filer->wrInt16(73, loop.closed ? 1 : 0);
            filer->wrInt32(93, static_cast<OdInt32>(loop.vertices.size()));
            for (unsigned i = 0; i < loop.vertices.size(); ++i) {
                filer->wrPoint2d(10, loop.vertices[i]);
                if (bulges)
                    filer->wrDouble(42, i < loop.bulges.size() ? loop.bulges[i] : 0.0);
            }
        } else {
            filer->wrInt32(93, static_cast<OdInt32>(loop.edges.size()));
            for (const std::unique_ptr<OdGeCurve2d>& edge : loop.edges)
                dxfOutEdge(filer, edge.get());
        }
        // The sources are filtered before they are counted, so that group 97 matches the ids that
        // follow: three ids with one not included give 97 = 2 and two groups 330.
        OdDbObjectIdArray sources;
        for (const OdDbObjectId& id : loop.sourceIds)
            if (filer->includesObject(id))
                sources.append(id);
        filer->wrInt32(97, static_cast<OdInt32>(sources.size()));
        for (const OdDbObjectId& id : sources)
            filer->wrObjectId(330, id);
    }
    filer->wrInt16(75, m_style);
    filer->wrInt16(76, m_patternType);
    // Solid fills and gradients have no angle, scale or line groups, even when m_lines is not
    // empty.
    if (!solid) {
        filer->wrAngle(52, m_patternAngle);
        // Shares one group between spacing and scale, chosen by the type just as
        // setPatternAsStored assigns it.
        filer->wrDouble(41, patternType() == kUserDefined ? m_patternSpace : m_patternScale);
        filer->wrInt16(77, m_patternDouble ? 1 : 0);
        filer->wrInt16(78, static_cast<OdInt16>(m_lines.size()));
        for (const OdHatchPatternLine& line : m_lines) {
            filer->wrAngle(53, line.m_dLineAngle);
            filer->wrDouble(43, line.m_basePoint.x);
            filer->wrDouble(44, line.m_basePoint.y);
            filer->wrDouble(45, line.m_patternOffset.x);
            filer->wrDouble(46, line.m_patternOffset.y);
            filer->wrInt16(79, static_cast<OdInt16>(line.m_dashes.size()));
            for (double dash : line.m_dashes)
                filer->wrDouble(49, dash);
        }
    }
    filer->wrDoubleOpt(47, m_pixelSize);
    filer->wrInt32(98, static_cast<OdInt32>(m_seeds.size()));
    for (const OdGePoint2d& seed : m_seeds)
        filer->wrPoint2d(10, seed);
    // When the filer does not hold this version, a gradient goes out as a plain solid fill, since
    // isSolidFill has already set group 70 to 1.
    if (filer->holds(OdDb::vAC18) && isGradient()) {
        filer->wrInt32(450, 1);
        filer->wrInt32(451, 0);
        filer->wrInt32(452, m_oneColorMode ? 1 : 0);
        filer->wrInt32(453, static_cast<OdInt32>(m_gradientColors.size()));
        // The gradient angle is in radians.
        filer->wrDouble(460, m_gradientAngle);
        filer->wrDouble(461, m_gradientShift);
        filer->wrDouble(462, m_shadeTint);
        for (unsigned i = 0; i < m_gradientColors.size(); ++i) {
            // A colour without a value of its own gets 0, so each colour still has its group 463.
            filer->wrDouble(463, i < m_gradientValues.size() ? m_gradientValues[i] : 0.0);
            filer->wrInt16(63, static_cast<OdInt16>(m_gradientColors[i].colorIndex()));
            // The colour index goes out for each colour, the exact value only for one set by
            // colour; the mask keeps the low 24 bits and drops the byte above them.
            if (m_gradientColors[i].isByColor())
                filer->wrInt32(421, static_cast<OdInt32>(m_gradientColors[i].color() & 0xFFFFFF));
        }
        filer->wrString(470, m_gradientName);
    }
}
