#pragma once

#include "kit/db/OdDbEntity.h"
#include "kit/db/OdHatchPattern.h"
#include "kit/ge/OdCmColor.h"
#include "kit/ge/OdGeCurve2d.h"
#include "kit/ge/OdGePoint2dArray.h"
#include "kit/ge/OdGeVector3d.h"
#include "kit/runtime/OdEnumRange.h"

#include <memory>
#include <vector>

typedef OdArray<OdCmColor> OdCmColorArray;

// A hatch: boundary loops in the plane of the normal at an elevation (object coordinates), filled
// with a pattern, solid or with a gradient.
//
// Loops: a polyline loop (loop type bit kPolyline) is a list of vertices with bulges (the bulge list
// may be shorter than the vertex list); any other loop is a list of edges: line segments, circular
// arcs, elliptical arcs and NURBS curves (OdGeLineSeg2d, OdGeCircArc2d, OdGeEllipArc2d,
// OdGeNurbCurve2d). The hatch owns its edge curves: getLoopAt hands out its own pointers, and
// freeing the hatch frees them.
//
// Pattern: the definition lines are kept as the drawing formats store them, with the pattern angle
// and scale applied. setPattern with lines applies angle and scale to the lines given;
// setPatternDefinitions takes stored lines as they are. The lines of a user-defined pattern follow
// its angle, spacing and double switch until lines are given. setPattern by name looks predefined
// and custom patterns up through the hatch pattern manager of the host services of the hatch's
// database (or of the database given to setDatabaseDefaults while the hatch is in none; without one
// the kit's table of predefined patterns): lines found follow the pattern angle and scale until
// other lines are given. A pattern that is not found keeps its name and has no lines (one log
// line). While the database is loading nothing is looked up: files give their lines.
//
// Drawing: the loops the hatch style selects (normal: all, nested areas alternating; outer: the
// outermost areas and the islands directly inside them; ignore: the outermost areas only) bound the
// hatched area. Solid fills are drawn as a shell with holes (filled while FILLMODE is on), gradients
// as a fill of their first colour; pattern lines are clipped to the area and dashed. A pattern that
// would give more than 10,000,000 dash segments draws the boundary only (one log line).
class OdDbHatch : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(OdDbHatch)

public:
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
    enum HatchObjectType { kHatchObject = 0, kGradientObject = 1 };
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum GradientPatternType { kPreDefinedGradient = 0, kUserDefinedGradient = 1 };
    enum HatchLoopType {
        kDefault = 0,
        kExternal = 1,
        kPolyline = 2,
        kDerived = 4,
        kTextbox = 8,
        kOutermost = 16,
        kNotClosed = 32,
        kSelfIntersecting = 64,
        kTextIsland = 128,
        kDuplicate = 256,
    };
    enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
    typedef OdArray<OdGeCurve2d*> EdgeArray;

    ~OdDbHatch() override;

    // --- Loops ------------------------------------------------------------------------------------
    int numLoops() const { return static_cast<int>(m_loops.size()); }
    OdInt32 loopTypeAt(int index) const;
    // A polyline loop; an edge loop throws OdError(eInvalidInput).
    void getLoopAt(int index, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const;
    // An edge loop: the hatch's own curves (not to be freed by the caller); a polyline loop throws
    // OdError(eInvalidInput).
    void getLoopAt(int index, EdgeArray& edges) const;
    // Appends a polyline loop; the loop type gets the bit kPolyline.
    void appendLoop(OdInt32 loopType, const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges);
    // Appends an edge loop and takes the curves over, also when it throws: an empty list, a null
    // curve, a curve of another kind or a loop type with the bit kPolyline throws
    // OdError(eInvalidInput) after freeing the curves.
    void appendLoop(OdInt32 loopType, const EdgeArray& edges);
    void removeLoopAt(int index);
    // Whether a polyline loop is stored closed (true unless a file says otherwise).
    bool isPolylineLoopClosedAt(int index) const;
    void setPolylineLoopClosedAt(int index, bool closed);
    // The objects an associative hatch's loop was made from.
    void getAssocObjIdsAt(int index, OdDbObjectIdArray& ids) const;
    void setAssocObjIdsAt(int index, const OdDbObjectIdArray& ids);

    // --- Style, pattern ---------------------------------------------------------------------------
    // Sets the pattern as a drawing file stores it: type and name, the file's solid-fill flag, angle,
    // scale (the spacing of a user-defined pattern), double flag and, when given, the stored
    // definition lines.
    void setPatternAsStored(HatchPatternType type, const OdString& name, bool solidFill, double angle,
        double scaleOrSpacing, bool isDouble, const OdHatchPattern* lines);
    // Makes the hatch a gradient as a drawing file stores it: the gradient's name and its one or
    // two colours with their values (other counts keep the default colours).
    void setGradientAsStored(const OdString& name, const std::vector<OdCmColor>& colors, const std::vector<double>& values);
    HatchStyle hatchStyle() const { return static_cast<HatchStyle>(m_style); }
    void setHatchStyle(HatchStyle style) { m_style = static_cast<OdUInt8>(style); }
    HatchObjectType hatchObjectType() const { return static_cast<HatchObjectType>(m_objectType); }
    void setHatchObjectType(HatchObjectType type) { m_objectType = static_cast<OdUInt8>(type); }

    HatchPatternType patternType() const { return static_cast<HatchPatternType>(m_patternType); }
    OdString patternName() const { return m_patternName; }
    // Sets the pattern by name; the definition lines are those of a user-defined pattern, else none.
    // The pattern named "SOLID" (in any letter case) is a solid fill.
    void setPattern(HatchPatternType type, const OdString& name);
    // Sets the pattern with its lines at scale 1 and angle 0 (offsets along each line's own
    // direction); the stored lines get the scale and angle, and the base point is added to theirs.
    void setPattern(HatchPatternType type, const OdString& name, double angle, double scale,
        const OdHatchPattern& lines, const OdGePoint2d& basePoint = OdGePoint2d());
    double patternAngle() const { return m_patternAngle; }
    void setPatternAngle(double angle);
    double patternScale() const { return m_patternScale; }
    void setPatternScale(double scale);
    double patternSpace() const { return m_patternSpace; }
    void setPatternSpace(double space);
    bool patternDouble() const { return m_patternDouble; }
    void setPatternDouble(bool isDouble);
    // True for gradients and for solid fills: the pattern "SOLID" set by name, or a pattern a file
    // marks as solid whatever its name.
    bool isSolidFill() const;

    int numPatternDefinitions() const { return static_cast<int>(m_lines.size()); }
    // A line as stored. An index out of range throws OdError(eInvalidIndex).
    void getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
        double& offsetY, OdGeDoubleArray& dashes) const;
    const OdHatchPattern& patternDefinitions() const { return m_lines; }
    void setPatternDefinitions(const OdHatchPattern& lines);

    double pixelSize() const { return m_pixelSize; }
    void setPixelSize(double size) { m_pixelSize = size; }
    int numSeedPoints() const { return static_cast<int>(m_seeds.size()); }
    // An index out of range throws OdError(eInvalidIndex).
    OdGePoint2d getSeedPointAt(int index) const;
    const OdGePoint2dArray& seedPoints() const { return m_seeds; }
    void setSeedPoints(const OdGePoint2dArray& points) { m_seeds = points; }

    bool associative() const { return m_associative; }
    void setAssociative(bool associative) { m_associative = associative; }

    // --- Gradient ---------------------------------------------------------------------------------
    bool isGradient() const { return m_objectType == kGradientObject; }
    GradientPatternType gradientType() const { return static_cast<GradientPatternType>(m_gradientType); }
    OdString gradientName() const { return m_gradientName; }
    void setGradient(GradientPatternType type, const OdString& name);
    double gradientAngle() const { return m_gradientAngle; }
    void setGradientAngle(double angle) { m_gradientAngle = angle; }
    double gradientShift() const { return m_gradientShift; }
    void setGradientShift(double shift) { m_gradientShift = shift; }
    bool getGradientOneColorMode() const { return m_oneColorMode; }
    void setGradientOneColorMode(bool oneColor) { m_oneColorMode = oneColor; }
    double getShadeTintValue() const { return m_shadeTint; }
    void setShadeTintValue(double value) { m_shadeTint = value; }
    void getGradientColors(OdCmColorArray& colors, OdGeDoubleArray& values) const;
    // One or two colours with their positions; another count or a null array throws
    // OdError(eInvalidInput) and leaves the colours as they were.
    void setGradientColors(unsigned count, const OdCmColor* colors, const double* values);

    // --- Plane ------------------------------------------------------------------------------------
    double elevation() const { return m_elevation; }
    void setElevation(double elevation) { m_elevation = elevation; }
    OdGeVector3d normal() const { return m_normal; }
    // The loops stay in their object coordinates. A zero vector throws OdError(eInvalidInput).
    void setNormal(const OdGeVector3d& normal);

    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbHatch() = default;
    // Keeps the database whose pattern manager setPattern asks while the hatch is in none.
    void subSetDatabaseDefaults(OdDbDatabase* database, bool doSubents) override;
    void subAddedToDatabase() override;

private:
    struct Loop {
        OdInt32 type = kDefault;
        bool closed = true;
        OdGePoint2dArray vertices;
        OdGeDoubleArray bulges;
        std::vector<std::unique_ptr<OdGeCurve2d>> edges;
        OdDbObjectIdArray sourceIds;
    };
    const Loop& loopAt(int index) const;
    Loop& loopAt(int index);
    void makeUserDefinedLines();
    void lookUpPattern();

    std::vector<Loop> m_loops;
    OdHatchPattern m_lines;
    // The lines of a looked-up pattern at scale 1 and angle 0 (m_lookedUp).
    OdHatchPattern m_baseLines;
    OdSmartPtr<OdDbDatabase> m_defaultsDatabase;
    OdGePoint2dArray m_seeds;
    OdCmColorArray m_gradientColors;
    OdGeDoubleArray m_gradientValues;
    OdString m_patternName = OdString(L"SOLID");
    OdString m_gradientName;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_elevation = 0.0;
    double m_patternAngle = 0.0;
    double m_patternScale = 1.0;
    double m_patternSpace = 1.0;
    double m_pixelSize = 0.0;
    double m_gradientAngle = 0.0;
    double m_gradientShift = 0.0;
    double m_shadeTint = 0.0;
    OdUInt8 m_style = kNormal;
    OdUInt8 m_objectType = kHatchObject;
    OdUInt8 m_patternType = kPreDefined;
    OdUInt8 m_gradientType = kPreDefinedGradient;
    bool m_patternDouble = false;
    bool m_solidFill = true;
    bool m_linesGiven = false;
    bool m_lookedUp = false;
    bool m_associative = false;
    bool m_oneColorMode = false;
};

KV_ENUM_RANGE(OdDbHatch::HatchStyle, OdDbHatch::kNormal, OdDbHatch::kIgnore);
KV_ENUM_RANGE(OdDbHatch::HatchPatternType, OdDbHatch::kUserDefined, OdDbHatch::kCustomDefined);

typedef OdSmartPtr<OdDbHatch> OdDbHatchPtr;

class OdGeCircArc2d;
// The start and end angles the drawing formats store for a circular arc edge: measured from the x
// axis, clockwise for a clockwise arc.
void odDbHatchArcAngles(const OdGeCircArc2d* arc, double& startAngle, double& endAngle);
