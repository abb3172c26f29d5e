#pragma once

#include "database/core/TbDb.h"
#include "database/gi/TbGiClassMembers.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"
#include "geometry/facade/TbGeVector3d.h"

class TbDbEntity;
class TbDbPolyline;
class TbGiTextData;
class TbGiTextStyle;

// The primitives an entity draws through. Every operation answers true when the primitive was
// handled. Angles are radians, counter-clockwise from the X axis. The fill value of the text forms
// is handed to every TrueType character drawn; SHX text does not use it.
class TbGiGeometry : public TbRxObject {
    TB_GI_DECLARE_MEMBERS(TbGiGeometry)

public:
    ~TbGiGeometry() override;

    virtual bool line(const TbGePoint3d& start, const TbGePoint3d& end) = 0;
    virtual bool line(const TbGePoint2d& start, const TbGePoint2d& end) = 0;
    virtual bool circle(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal) = 0;
    virtual bool Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle) = 0;
    virtual bool circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
        const TbGeVector3d& startVector, double sweepAngle)
        = 0;
    virtual bool lines3d(const TbArray<TbGePoint3d>& points) = 0;
    virtual bool point(const TbGePoint3d& position) = 0;
    // Chord tolerance for sampling a curve of the radius.
    virtual double getSamplePointsApproxPrecision(double radius) = 0;
    virtual bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, double height,
        double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
        TbDb::TextVertMode vertMode, double fillValue)
        = 0;
    virtual bool text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation, const char* text,
        long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
        double fillValue)
        = 0;
    virtual bool text(const TbGiTextData& data, const TbGiTextStyle& style) = 0;
    virtual bool Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius, double rotation,
        double startAngle, double endAngle)
        = 0;
    virtual bool pline(const TbDbPolyline& polyline, unsigned fromIndex, unsigned count, bool flag) = 0;
    virtual bool xline(const TbGePoint3d& first, const TbGePoint3d& second) = 0;
    virtual bool polyline(unsigned count, const TbGePoint3d* points, const TbGeVector3d* normal, long long tag) = 0;
    virtual bool Owner3D(TbDbEntity* entity) = 0;
    virtual bool BlockReference(const TbGeMatrix3d& blockMatrix, long long firstHandle, long long secondHandle,
        bool flag, double value1, double value2, double value3, double value4, double value5, double value6,
        const TbArray<TbGePoint3d>* boundary, bool secondFlag)
        = 0;
    virtual bool IsNewBrownerMode() = 0;
    // Chord tolerance for discretising a circle of the radius.
    virtual double getCalcDisperseApproxEps(double radius) = 0;
    virtual bool lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end) = 0;
    // The factor by which the current drawing scales lengths.
    virtual double getScaleValue() = 0;

    // Single-line text along a direction: the rotation is the counter-clockwise angle of direction
    // from the X axis, in [0, 2 pi); the text is drawn with width factor 1, left and bottom aligned.
    // unused is not read.
    bool text(const TbGePoint3d& position, const TbGeVector3d& normal, const TbGeVector3d& direction, double height,
        double unused, double obliqueAngle, const char* text, double fillValue);
};
