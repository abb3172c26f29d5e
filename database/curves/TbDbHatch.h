#pragma once

#include "database/core/TbCmColor.h"
#include "database/entities/TbDbEntity.h"
#include "database/entities/TbDbEntityImp.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint2d.h"

#include <memory>
#include <vector>

class GraphUnitOpt;
class TbDbHatch;
class TbGeCurve2d;
class TbGeMatrix3d;
class TbGiWorldDraw;

// Implementation of TbDbHatch: the boundary loops, the pattern with its definition lines (in single
// precision, with the pattern scale and angle applied as drawings store them) and the gradient.
class TbDbHatchImp : public TbDbEntityImp {
public:
    // One boundary loop: a polyline loop (type bit 2) keeps vertices and bulges (the bulge list may
    // be shorter), an edge loop owns
    // its curves with one edge type each (1 segment, 2 circular arc, 3 elliptical arc, 4 NURBS).
    struct Loop {
        Loop() = default;
        Loop(Loop&&) = default;
        Loop& operator=(Loop&&) = default;
        Loop(const Loop&) = delete;
        Loop& operator=(const Loop&) = delete;

        int type = 0;
        TbArray<TbGePoint2d> vertices;
        TbArray<double> bulges;
        std::vector<std::unique_ptr<TbGeCurve2d>> curves;
        TbArray<int> edgeTypes;
    };
    // One definition line of the pattern.
    struct PatternLine {
        float angle = 0.0f;
        float baseX = 0.0f;
        float baseY = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        std::vector<float> dashes;
    };

    explicit TbDbHatchImp(TbDbHatch* hatch);
    ~TbDbHatchImp() override;

    // Draws the hatch into the builder, through the matrix when given. The hatch does not draw
    // itself yet: nothing is drawn and the answer is false.
    bool ImpWorldDraw(TbGiWorldDraw* draw, GraphUnitOpt* builder, const TbGeMatrix3d* matrix) const;

    std::vector<Loop> m_loops;
    std::vector<PatternLine> m_patternLines;
    KvStringA m_patternName = "SOLID";
    KvStringA m_gradientName;
    TbArray<TbCmColor> m_gradientColors;
    TbArray<double> m_gradientValues;
    double m_patternAngle = 0.0;
    double m_patternScale = 1.0;
    double m_patternSpace = 1.0;
    double m_pixelSize = 0.0;
    double m_elevation = 0.0;
    double m_gradientAngle = 0.0;
    double m_gradientShift = 0.0;
    double m_shadeTint = 0.0;
    int m_hatchStyle = 0;
    int m_objectType = 0;
    int m_patternType = 1;
    int m_gradientType = 0;
    bool m_patternDouble = false;
    bool m_oneColorMode = false;
};

// A hatch ("HATCH"): boundary loops in the plane of the normal at an elevation, filled with a
// pattern, solid or with a gradient. Values as the drawing formats number them: hatch style 0
// normal, 1 outer, 2 ignore; object type 0 hatch, 1 gradient; pattern type 0 user-defined,
// 1 predefined, 2 custom-defined; gradient type 0 predefined, 1 user-defined.
//
// Getters declare the read and setters the write. Setting the pattern scale or angle leaves the
// stored definition lines as they are.
class TbDbHatch : public TbDbEntity {
    TB_DECLARE_MEMBERS(TbDbHatch)

public:
    // No loops, the predefined pattern "SOLID".
    TbDbHatch();
    ~TbDbHatch() override;

    int hatchStyle() const;
    Kcad::ErrorStatus setHatchStyle(int style);
    int hatchObjectType() const;
    Kcad::ErrorStatus setHatchObjectType(int type);

    int patternType() const;
    KvStringA patternName() const;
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
    Kcad::ErrorStatus setGradientColors(const TbArray<TbCmColor>& colours, const TbArray<double>& values);

    int numLoops() const;
    // 0 for an index out of range.
    int loopTypeAt(int index) const;
    // A polyline loop: its type gets bit 2. Vertex i takes bulge i; a vertex beyond a shorter bulge
    // list has bulge 0 (an empty list: all), and bulges beyond the vertices are dropped. 3 for an
    // empty vertex list.
    Kcad::ErrorStatus appendLoop(int loopType, const TbArray<TbGePoint2d>& vertices, const TbArray<double>& bulges);
    // An edge loop: its type loses bit 2 and the hatch takes the curves over. 3, with the curves
    // left to the caller, for an empty curve list or one whose length differs from the edge types'.
    Kcad::ErrorStatus appendLoop(int loopType, const TbArray<TbGeCurve2d*>& curves, const TbArray<int>& edgeTypes);
    // A polyline loop's type, vertices and bulges (the arrays are replaced); 24 for an index out of
    // range, 3 for an edge loop.
    Kcad::ErrorStatus getLoopAt(
        int index, int& loopType, TbArray<TbGePoint2d>& vertices, TbArray<double>& bulges) const;
    // An edge loop's type, curves and edge types; the curves stay the hatch's. 24 for an index out
    // of range, 3 for a polyline loop.
    Kcad::ErrorStatus getLoopAt(
        int index, int& loopType, TbArray<TbGeCurve2d*>& curves, TbArray<int>& edgeTypes) const;

    int numPatternDefinitions() const;
    // 24 for an index out of range.
    Kcad::ErrorStatus getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
        double& offsetY, TbArray<double>& dashes) const;
    // Stored in single precision.
    Kcad::ErrorStatus addPatternDefinition(
        double angle, double baseX, double baseY, double offsetX, double offsetY, const TbArray<double>& dashes);

    TbDbHatchImp* hatchImp() const;
};
