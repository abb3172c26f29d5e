#pragma once

#include "database/core/KvStringVariable.h"
#include "database/core/TbCmColor.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImpExtentsCache.h"
#include "database/entities/TbDbEntityImpODDrawing.h"
#include "database/gi/KvTDashedLine.h"
#include "database/gi/TbGiGraphUnitBuilder.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <cstdint>
#include <memory>
#include <vector>

class KvExtents;
class TbDbHatch;
class TbDbPolyline;
class TbGeCurve2d;
class TbGeMatrix2d;
class TbGeMatrix3d;
class TbGeVector3d;
class TbGiWorldDraw;

// Implementation of TbDbHatch: the boundary loops, the pattern with its definition lines and the
// gradient. Angles, scales, positions, dash lengths and gradient values are kept in single
// precision, as the hatch's record stores them.
class TbDbHatchImp : public TbDbEntityImpODDrawing, public TbDbEntityImpExtentsCache {
public:
    static const char* const kSolidFillPatternName;

    enum : int8_t { kPolylineLoopKind = 1, kEdgeLoopKind = 2, kEndOfLoops = 3 };

    // One boundary loop. A polyline loop (kind 1) keeps its vertices with one bulge each; an edge
    // loop (kind 2) owns its curves with one edge type each (1 segment, 2 circular arc, 3 elliptical
    // arc, 4 NURBS), the two lists always of one length.
    struct stuLoopData {
        int8_t kind = kPolylineLoopKind;
        int8_t loopType = 0;
        TbArray<TbGePoint2d> vertices;
        TbArray<double> bulges;
        std::vector<std::unique_ptr<TbGeCurve2d>> curves;
        TbArray<int> edgeTypes;
    };
    // One definition line of the pattern: the lines' direction, a point they pass through, the step
    // from one line of the family to the next and the dashes (positive drawn, negative gap, 0 a dot).
    struct stuFillLine {
        float angle = 0.0f;
        float baseX = 0.0f;
        float baseY = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        std::vector<float> dashes;
    };

    // What the record can count: gradient colours and values in a signed byte, pattern lines and
    // the dashes of one line in a signed 16-bit word.
    static constexpr size_t kMaxGradientEntries = 127;
    static constexpr size_t kMaxPatternLines = 32767;
    static constexpr size_t kMaxDashes = 32767;
    // A pattern's output takes a segment while it holds at most this many.
    static constexpr size_t kMaxFillLine = 80000;

    explicit TbDbHatchImp(TbDbHatch* hatch);
    ~TbDbHatchImp() override;

    // The loops of one drawing, flattened into point chains and ordered: outer loops each followed
    // by the inner loops met before it, the box of everything flattened, the chains that bound the
    // pattern and the text-box rectangles cut out of it.
    struct stuFlattened {
        std::vector<TbGiGraphUnitBuilder::stuLoop> fill;
        std::vector<TbGiGraphUnitBuilder::stuLoop> held;
        std::vector<TbArray<TbGePoint2d>> chains;
        std::vector<TbArray<TbGePoint2d>> blocks;
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
        bool boxEmpty = true;
        bool outerPlaced = false;
    };

    // Draws the hatch into the builder, through the matrix (plane to graph units) when given: the
    // selected loops filled solid (a gradient in its first colour; object type 2 draws nothing) or
    // the pattern's segments. True.
    bool ImpWorldDraw(TbGiWorldDraw* draw, TbGiGraphUnitBuilder* builder, const TbGeMatrix3d* matrix) const;
    // The pattern's segments through the matrix, appended by the generator (which empties out
    // first); false without an active document with a display handle, without definition lines,
    // in fill mode, or when none were made.
    bool getFillLineDraw(std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix) const;
    // 0 for a pattern named "SOLID" or one without definition lines; else 0 when the pattern of the
    // flattened loops can be generated, 291 when not.
    Kcad::ErrorStatus evaluateHatch(std::vector<TbGiGraphUnitBuilder::stuLoop> loops,
        std::vector<TbArray<TbGePoint2d>>& chains, std::vector<TbArray<TbGePoint2d>>& blocks, double minX, double minY,
        double maxX, double maxY, std::vector<Kv::stuLineSeg>* out, const TbGeMatrix3d* matrix, double z) const;

    // Fill mode as the drawing counts it: a gradient object, object type 2, or a solid pattern.
    bool IsFillModeForDrawing() const;
    // Selection for drawing and polylines: IsLoopSelected, and never an external loop flagged 128.
    // inner tells whether the loop starts as an inner one (an external text box, or a loop flagged
    // outermost without the external flag).
    bool SelectLoop(const stuLoopData& loop, bool fillMode, bool& inner) const;
    // Flattens one polyline loop (arcs discretised, mirrored arcs bent the mirrored way) into result
    // and the chain or block list, growing the loop's and the accumulated box. False when an arc
    // cannot be discretised, when the accumulated box has no width or height (1e-6), or when fewer
    // than three points result.
    bool CreateLoopFromPoints(const stuLoopData* loop, const TbGeMatrix3d* matrix, TbGiGraphUnitBuilder* units,
        double& minX, double& minY, double& maxX, double& maxY, bool& boxEmpty, TbGiGraphUnitBuilder::stuLoop& result,
        std::vector<TbArray<TbGePoint2d>>& chains, std::vector<TbArray<TbGePoint2d>>& blocks) const;
    // The same for an edge loop, every edge its own chain; false for an edge type outside 1 to 4
    // (before anything is added) or fewer than three points.
    bool CreateLoopFromCurves(const stuLoopData* loop, const TbGeMatrix3d* matrix, TbGiGraphUnitBuilder* units,
        double& minX, double& minY, double& maxX, double& maxY, bool& boxEmpty, TbGiGraphUnitBuilder::stuLoop& result,
        std::vector<TbArray<TbGePoint2d>>& chains, std::vector<TbArray<TbGePoint2d>>& blocks) const;
    // Appends the first point to a loop of more than two points that does not end where it starts.
    void MakeLoopClosed(TbGiGraphUnitBuilder::stuLoop& loop) const;
    // The ends of an edge curve of type 1 to 4; false for another type or no curve.
    static bool GetStartAndEndPt(const TbGeCurve2d* curve, int edgeType, TbGePoint2d& start, TbGePoint2d& end);
    // Edge loops are taken in the order stored: nothing is done. 0.
    static int SortCurveLoop(const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& types,
        TbArray<TbGeCurve2d*>& sortedCurves, TbArray<int>& sortedTypes);
    // Selects, flattens and orders the loops. plainInner: a plain polyline loop (flags exactly 2)
    // inside the box so far becomes inner. edgeLoopsOnly skips polyline loops.
    void FlattenLoops(TbGiGraphUnitBuilder* units, const TbGeMatrix3d* matrix, bool fillMode, bool plainInner,
        bool edgeLoopsOnly, stuFlattened& flattened) const;

    // Closed polylines through the flattened loops (bulge 0), appended to out; a negative tolerance
    // keeps the bulges of polyline loops (GetPolylines_NoDisperse). False without an active document
    // with a display handle, or when out is empty afterwards.
    bool GetPolylines(std::vector<TbDbPolyline*>& out, double tolerance) const;
    bool GetPolylines_NoDisperse(std::vector<TbDbPolyline*>& out) const;

    // ---- Geometry in the hatch's plane ----

    // Whether the loop takes part by the hatch style (1 outer: loops flagged external or outermost;
    // 2 ignore: external ones; any other style: all) and, in fill mode, is not one that a fill
    // ignores (flag 32 or 128).
    bool IsLoopSelected(const stuLoopData& loop, bool fillMode) const;
    // True when the pattern name begins with "SOLID" in any letter case.
    bool isSolid() const;
    // Fill mode as extents, explode and polylines count it: a gradient object or a solid pattern.
    bool IsFillModeForGeometry() const;
    // The plane-to-world matrix for the normal: the elevation's translation along z, then the
    // plane's rotation when the normal is not the z axis. True only when the normal is not the z axis.
    bool Ecs2Wcs(const TbGeVector3d& normal, TbGeMatrix3d& matrix) const;
    // The box of the selected loops in plane coordinates (arcs and edge curves by their exact boxes);
    // 291 when it has no width or no height (1e-6). externalBoxes is left as it is.
    Kcad::ErrorStatus getGeomExtents(KvExtents& box, std::vector<KvExtents>& externalBoxes) const;
    // Maps the loops by the plane matrix (bulges kept; edge curves of types 1 to 4 transformed).
    void transformLoops(const TbGeMatrix2d& matrix);
    // Maps the definition lines: base points by the whole matrix, offsets and the lines' direction
    // by its linear part; dash lengths scale with the direction's length.
    void transformByPattern(const TbGeMatrix2d& matrix);

    // 0 when every count fits its field of the record, else 3.
    Kcad::ErrorStatus CheckRecordCounts() const;
    // The hatch's own fields of the record (after the entity's).
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    // Reads them back; stops at the first value the filer cannot give and answers its status.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

    // Whether an edge type has curve data (1 to 4).
    static bool IsEdgeType(int edgeType) { return edgeType >= 1 && edgeType <= 4; }

    std::vector<std::unique_ptr<stuLoopData>> m_loops;
    std::vector<stuFillLine> m_patternLines;
    TbArray<TbCmColor> m_gradientColors;
    std::vector<float> m_gradientValues;
    float m_patternAngle = 0.0f;
    float m_patternScale = 1.0f;
    float m_patternSpace = 1.0f;
    float m_shadeTint = 0.0f;
    float m_gradientShift = 0.0f;
    float m_gradientAngle = 0.0f;
    float m_pixelSize = 2.0f;
    float m_elevation = 0.0f;
    KvStringVariable m_patternName { kSolidFillPatternName };
    KvStringVariable m_gradientName;
    KvStringVariable m_materialFile;
    int8_t m_patternType = 1;
    int8_t m_hatchStyle = 0;
    int8_t m_objectType = 0;
    int8_t m_gradientType = 0;
    // The pattern has a second family of lines at 90 degrees.
    bool m_patternDouble = false;
    // The gradient is made of one colour and its tint.
    bool m_oneColorMode = false;
};

// A hatch ("HATCH"): boundary loops in the plane of the normal at an elevation, filled with a
// pattern, solid or with a gradient. Values as the drawing formats number them (the enumerations
// below); the setters take them as integers and keep the low byte.
//
// Getters declare the read and setters the write. Setting the pattern scale or angle leaves the
// stored definition lines as they are. Loop statuses: 2 for a loop index without loop or a loop of
// the other kind, 3 for an empty or uneven list or an edge type outside 1 to 4.
class TbDbHatch : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbHatch)

public:
    enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
    enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
    enum HatchObjectType { kHatchObject = 0, kGradientObject = 1 };
    enum GradientPatternType { kPreDefinedGradient = 0, kUserDefinedGradient = 1 };

    // No loops, the predefined pattern "SOLID", scale and space 1, pixel size 2.
    TbDbHatch();
    ~TbDbHatch() override;

    int hatchStyle() const;
    Kcad::ErrorStatus setHatchStyle(int style);
    int hatchObjectType() const;
    Kcad::ErrorStatus setHatchObjectType(int type);
    bool isGradient() const;
    bool isHatch() const;

    int patternType() const;
    // "" when no name is set.
    KvStringA patternName() const;
    // A null or empty name leaves no name.
    Kcad::ErrorStatus setPattern(int type, const char* name);
    double patternAngle() const;
    Kcad::ErrorStatus setPatternAngle(double angle);
    double patternScale() const;
    Kcad::ErrorStatus setPatternScale(double scale);
    double patternSpace() const;
    Kcad::ErrorStatus setPatternSpace(double space);
    bool patternDouble() const;
    Kcad::ErrorStatus setPatternDouble(bool isDouble);
    double pixelSize() const;
    Kcad::ErrorStatus setPixelSize(double size);
    double elevation() const;
    Kcad::ErrorStatus setElevation(double elevation);
    // "" when none is set.
    KvStringA materialFile() const;
    void setMaterialFile(const char* file);
    // True when the pattern name begins with "SOLID" in any letter case.
    bool isSolid() const;

    int gradientType() const;
    KvStringA gradientName() const;
    Kcad::ErrorStatus setGradient(int type, const char* name);
    double gradientAngle() const;
    Kcad::ErrorStatus setGradientAngle(double angle);
    double gradientShift() const;
    Kcad::ErrorStatus setGradientShift(double shift);
    bool getGradientOneColorMode() const;
    Kcad::ErrorStatus setGradientOneColorMode(bool oneColor);
    double getShadeTintValue() const;
    Kcad::ErrorStatus setShadeTintValue(double value);
    // The colours and their values, replacing what the arrays held.
    void getGradientColors(TbArray<TbCmColor>& colours, TbArray<double>& values) const;
    // Keeps copies of both lists as given (the values in single precision); the counts need not agree.
    Kcad::ErrorStatus setGradientColors(const TbArray<TbCmColor>& colours, const TbArray<double>& values);
    // Not provided: 20050, nothing changed.
    Kcad::ErrorStatus getGradientColors(unsigned int& count, TbCmColor*& colours, double*& values) const;
    Kcad::ErrorStatus setGradientColors(unsigned int count, TbCmColor* colours, double* values);
    Kcad::ErrorStatus evaluateGradientColorAt(double value, TbCmColor& colour) const;

    int numLoops() const;
    // The loop's type flags (0 to 255); 0 for an index without loop.
    int loopTypeAt(int index) const;
    // A polyline loop: its type gets bit 2. Vertex i takes bulge i; a vertex beyond a shorter bulge
    // list has bulge 0, and bulges beyond the vertices are dropped. 3 for an empty vertex list.
    Kcad::ErrorStatus appendLoop(int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges);
    // An edge loop: its type loses bit 2 and the hatch takes the curves over. 3, with the curves left
    // to the caller, for an empty curve list, one whose length differs from the edge types', a null
    // curve or an edge type outside 1 to 4.
    Kcad::ErrorStatus appendLoop(int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes);
    // Replace the loop at index by one built as appendLoop builds it, after the same checks; 2, with
    // the curves left to the caller, when there is no loop at index.
    Kcad::ErrorStatus setLoopAt(
        int index, int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges);
    Kcad::ErrorStatus setLoopAt(
        int index, int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes);
    // 2 when there is no loop at index.
    Kcad::ErrorStatus removeLoopAt(int index);
    Kcad::ErrorStatus removeAllLoop();
    // A polyline loop's type, vertices and bulges (the arrays are replaced); 2, arrays untouched, for
    // an index without loop or an edge loop.
    Kcad::ErrorStatus getLoopAt(
        int index, int& loopType, TbArray<TbGePoint2d>& vertices, TbArray<double>& bulges) const;
    // An edge loop's type, curves and edge types; the curves stay the hatch's. 2, arrays untouched,
    // for an index without loop or a polyline loop.
    Kcad::ErrorStatus getLoopAt(
        int index, int& loopType, TbArray<TbGeCurve2d*>& curves, TbArray<int>& edgeTypes) const;

    int numPatternDefinitions() const;
    // The line's values; its dashes are appended to what dashes holds. 3 for an index out of range.
    Kcad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
        double& offsetY, TbArray<double>& dashes) const;
    // Stored in single precision.
    Kcad::ErrorStatus addPatternDefinition(
        double angle, double baseX, double baseY, double offsetX, double offsetY, const TbArray<double>& dashes);
    Kcad::ErrorStatus clearPatternDefinition();
    // Multiplies every definition line's base point, offset and dashes by factor; angles and the
    // pattern scale stay.
    void ScalePattern(double factor);

    // The plane-to-world matrix: the translation by the elevation, then the plane of the normal;
    // isIdentity when the elevation is 0 and the normal the z axis.
    TbGeMatrix3d getEcs2Wcs(bool& isIdentity) const;
    // The box of the selected loops at z 0 in the plane, mapped to the world when the normal is not
    // the z axis; with useCache a box kept from an earlier query is answered. 291 when the loops span
    // no area.
    Kcad::ErrorStatus getGeomExtents(TbDbExtents& box, bool useCache = false) const override;
    // One grip: the centre of the loops' box in plane coordinates; 3 when there is no box.
    Kcad::ErrorStatus getGripPoints(
        TbArray<TbGePoint3d>& points, TbArray<int>& osnapModes, TbArray<int>& geomIds) const override;
    // Grip 0 moves the whole hatch by the offset; other grips and an empty list do nothing. 0.
    Kcad::ErrorStatus moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset) override;
    // Maps loops and definition lines by the matrix's action on the plane (its upper-left block and
    // x, y translation); normal, elevation and the pattern's angle, scale and space stay. 0.
    Kcad::ErrorStatus transformBy(const TbGeMatrix3d& transform) override;
    // Draws the hatch unless fills are off (the drawing's FILLMODE 0, answering true): the captured
    // exchange-drawing data when there is any, else the loops through the plane-to-world matrix.
    // Only the system's own drawing draws loops.
    bool worldDraw(TbGiWorldDraw* draw) override;
    // Appends pieces that look like the hatch, where it lies: the captured exchange-drawing data of a
    // pattern hatch when there is any, else closed polylines of a filled hatch's loops or one line per
    // pattern segment. The caller's entries stay. 0.
    Kcad::ErrorStatus explode(TbArray<void*>& pieces) const override;
    // Every write forgets the kept extents.
    void modified(const TbDbObject* object) override;

    // The record: the entity's fields, the hatch's (packed types, pattern, gradient, definition
    // lines, loops ended by a 3, pixel size, gradient colours and values, material file, and the
    // elevation as a double from entity file version 2 on), then the pre-generated display data.
    // 3 with nothing written when a count does not fit the record (more than 127 gradient colours
    // or values, more than 32767 definition lines or dashes in one line).
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;

    TbDbHatchImp* hatchImp() const;
};

// The create function of the runtime class.
TbRxObject* makeTbDbHatch();
