/*
 * Turns an entity's drawing into text that a test can compare. RecordingWorldDraw::draw loads the
 * entity's properties into the traits and passes itself to the entity's worldDraw, which reaches
 * the two recorders through geometry() and subEntityTraits(). Primitives are formatted by the
 * gi_recorder::text overloads and end in record(), while queries such as getScaleValue get fixed
 * answers and leave no entry. Geometry and traits keep separate lists, so the order of a primitive
 * relative to a setupForEntity is not recorded. Both lists grow across draws until the test clears
 * them or takes a new recorder.
 */
#pragma once

// Recording doubles of the drawing interface: a world draw whose geometry lists every primitive
// with its arguments and whose traits list every setupForEntity, so entity tests can compare what
// an entity draws with what it should draw.

#include "database/entities/TbDbEntity.h"
#include "database/gi/TbGiSubEntityTraits.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/gi/TbGiWorldGeometryImp.h"
#include "geometry/facade/ODDrawingRecords.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"

#include <sstream>
#include <string>
#include <vector>

namespace gi_recorder {

inline std::string text(const TbGePoint3d& p)
{
    std::ostringstream out;
    // A fresh stream has the default format of six significant digits: 0.8660254 is written as
    // 0.866025 and 10.0000005 as 10. Expected strings must be written with that rounding, and
    // differences below it do not show in a comparison.
    out << "(" << p.x << "," << p.y << "," << p.z << ")";
    return out.str();
}

inline std::string text(const TbGePoint2d& p)
{
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

// A vector is written in the form of a 3D point, so only its place in an entry tells the two
// apart.
inline std::string text(const TbGeVector3d& v)
{
    return text(TbGePoint3d(v.x, v.y, v.z));
}

// Large values change to exponent form, 1234567 giving 1.23457e+06, and a negative zero is written
// as -0, which does not equal an expected 0.
inline std::string text(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace gi_recorder

// Every primitive becomes one line of text in calls, e.g. "line (0,0,0) (10,0,0)"; each answers
// true. Base is the world geometry or one of its derived interfaces.
template <class Base> class RecordingGeometryOf : public Base {
public:
    using TbGiGeometry::text;

    bool line(const TbGePoint3d& start, const TbGePoint3d& end) override
    {
        return record("line " + gi_recorder::text(start) + " " + gi_recorder::text(end));
    }
    bool line(const TbGePoint2d& start, const TbGePoint2d& end) override
    {
        // The first word differs from the 3D overload's, so a test can tell which of the two an
        // entity called.
        return record("line2d " + gi_recorder::text(start) + " " + gi_recorder::text(end));
    }
    bool circle(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal) override
    {
        return record(
            "circle " + gi_recorder::text(centre) + " " + gi_recorder::text(radius) + " " + gi_recorder::text(normal));
    }
    bool Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle) override
    {
        // Angles are written as passed, without conversion: a unit arc at the origin from 0 to
        // pi/2 gives "Arc (0,0,0) 1 0 1.5708".
        return record("Arc " + gi_recorder::text(centre) + " " + gi_recorder::text(radius) + " "
            + gi_recorder::text(startAngle) + " " + gi_recorder::text(endAngle));
    }
    bool circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
        const TbGeVector3d& startVector, double sweepAngle) override
    {
        return record("circularArc " + gi_recorder::text(centre) + " " + gi_recorder::text(radius) + " "
            + gi_recorder::text(normal) + " " + gi_recorder::text(startVector) + " " + gi_recorder::text(sweepAngle));
    }
    bool lines3d(const TbArray<TbGePoint3d>& points) override
    {
        std::string entry = "lines3d";
        // An empty array still leaves an entry, the bare word "lines3d".
        for (int i = 0; i < points.length(); ++i)
            entry += " " + gi_recorder::text(points[i]);
        return record(entry);
    }
    bool point(const TbGePoint3d& position) override { return record("point " + gi_recorder::text(position)); }
    double getSamplePointsApproxPrecision(double) override { return 0.01; }
    bool text(const TbGePoint3d& position, const TbGeVector3d&, double rotation, double height, double, double,
        const char* text, TbDb::TextHorzMode, TbDb::TextVertMode, double) override
    {
        // Rotation comes before height. The normal, the other doubles and the alignment modes are
        // left out, so a test cannot see a change in them. A null string is replaced by an empty
        // one because appending a null pointer to std::string is undefined; the entry then ends in
        // a space.
        return record("text " + gi_recorder::text(position) + " " + gi_recorder::text(rotation) + " "
            + gi_recorder::text(height) + " " + (text != nullptr ? text : ""));
    }
    bool text(const TbGePoint3d& position, const TbGeVector3d&, double rotation, const char* text, long, bool,
        const TbGiTextStyle&, TbDb::TextHorzMode, TbDb::TextVertMode, double) override
    {
        // The string is read up to its terminating zero; the long that follows it in the call is
        // not used to cut it.
        return record("styledText " + gi_recorder::text(position) + " " + gi_recorder::text(rotation) + " "
            + (text != nullptr ? text : ""));
    }
    bool text(const TbGiTextData&, const TbGiTextStyle&) override { return record("textData"); }
    bool Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius, double rotation, double startAngle,
        double endAngle) override
    {
        return record("Ellipse " + gi_recorder::text(centre) + " " + gi_recorder::text(majorRadius) + " "
            + gi_recorder::text(minorRadius) + " " + gi_recorder::text(rotation) + " " + gi_recorder::text(startAngle)
            + " " + gi_recorder::text(endAngle));
    }
    bool pline(const TbDbPolyline&, unsigned fromIndex, unsigned count, bool) override
    {
        // Only the index and the count are kept, so the polyline's vertices have to be checked
        // separately.
        return record("pline " + std::to_string(fromIndex) + " " + std::to_string(count));
    }
    bool xline(const TbGePoint3d& first, const TbGePoint3d& second) override
    {
        return record("xline " + gi_recorder::text(first) + " " + gi_recorder::text(second));
    }
    bool polyline(unsigned count, const TbGePoint3d* points, const TbGeVector3d*, long long) override
    {
        std::string entry = "polyline";
        // With null points the loop does not run and the entry is the bare word "polyline",
        // whatever the count.
        for (unsigned i = 0; i < count && points != nullptr; ++i)
            entry += " " + gi_recorder::text(points[i]);
        return record(entry);
    }
    bool Owner3D(TbDbEntity*) override { return record("Owner3D"); }
    bool BlockReference(const TbGeMatrix3d&, long long, long long, bool, double, double, double, double, double, double,
        const TbArray<TbGePoint3d>*, bool) override
    {
        return record("BlockReference");
    }
    bool IsNewBrownerMode() override { return false; }
    double getCalcDisperseApproxEps(double) override { return 0.01; }
    bool lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end) override
    {
        return record("lineXCLIPFRAME " + gi_recorder::text(start) + " " + gi_recorder::text(end));
    }
    double getScaleValue() override { return 1.0; }

    // Entries stand in call order.
    std::vector<std::string> calls;

protected:
    // Answers true so that a primitive can return the result directly. It is protected so that
    // derived recorders can add their own primitives to the same list.
    bool record(std::string entry)
    {
        calls.push_back(std::move(entry));
        return true;
    }
};

using RecordingGeometry = RecordingGeometryOf<TbGiWorldGeometry>;

// Traits that keep what is set and list every setupForEntity as "setupForEntity <id word>".
class RecordingTraits : public TbGiSubEntityTraits {
public:
    // Shares one field with setTrueColor, so the later of the two calls decides what both color()
    // and trueColor() answer. Plain setters add nothing to calls; only their last value can be
    // read back.
    void setColor(unsigned short index) override { m_colour.setColorIndex(index); }
    void setTrueColor(const TbCmColor& colour) override { m_colour = colour; }
    void setLayer(TbDbObjectId id) override { m_layer = id; }
    void setLineType(TbDbObjectId id) override { m_linetype = id; }
    void setLineWeight(TbDb::LineWeight weight) override { m_weight = weight; }
    void setLineTypeScale(double scale) override { m_scale = scale; }
    void setVisibility(TbDb::Visibility visibility) override { m_visibility = visibility; }
    unsigned short color() const override { return m_colour.colorIndex(); }
    TbCmColor trueColor() const override { return m_colour; }
    TbDbObjectId layerId() const override { return m_layer; }
    TbDbObjectId lineTypeId() const override { return m_linetype; }
    TbDb::LineWeight lineWeight() const override { return m_weight; }
    double lineTypeScale() const override { return m_scale; }
    TbDb::Visibility visibility() const override { return m_visibility; }
    void setupForEntity(TbDbEntity* entity, TbDbObjectId id) override
    {
        // The entry holds the id passed in, not one read from the entity, and is written for a
        // null entity too. In that case the properties set earlier stay as they were.
        calls.push_back("setupForEntity " + std::to_string(id.asOldId()));
        if (entity != nullptr) {
            m_layer = entity->layerId();
            m_linetype = entity->linetypeId();
            m_colour = entity->color();
            m_weight = entity->lineWeight();
            m_scale = entity->linetypeScale();
            m_visibility = entity->visibility();
        }
    }
    void updateLinetype() override { }
    double getPointSize() const override { return 0.0; }
    TbGeMatrix3d getDocToLogicMatrix() const override { return TbGeMatrix3d(); }
    TbGeMatrix3d getDocToSmallCoordinates() const override { return TbGeMatrix3d(); }
    int PointMode() const override { return 0; }
    int XCLIPFRAME() const override { return 0; }
    void setLinetypeData(const std::vector<double>&) override { }
    void setDrawOrderPoroc(int) override { }
    // An entity that asks these traits for its database gets null.
    TbDbDatabase* getDatabase() const override { return nullptr; }
    int getCodePage() const override { return 0; }

    std::vector<std::string> calls;

private:
    TbCmColor m_colour;
    TbDbObjectId m_layer;
    TbDbObjectId m_linetype;
    // These defaults hold until a setter or a setupForEntity with an entity replaces them.
    TbDb::LineWeight m_weight = TbDb::kLnWtByLayer;
    double m_scale = 1.0;
    TbDb::Visibility m_visibility = TbDb::kVisible;
};

// A world draw over the two recorders, regeneration type 4 unless set.
class RecordingWorldDraw : public TbGiWorldDraw {
public:
    // The interface asks for a non-const pointer from a const method, hence the cast. Writing
    // through it is defined only while the world draw object itself is not const, so tests must
    // not declare it const.
    TbGiWorldGeometry* geometry() const override { return const_cast<RecordingGeometry*>(&m_geometry); }
    unsigned short flag() const override { return m_flag; }
    void setCurrentPostion(double x, double y) override { m_position.set(x, y); }
    TbGePoint2d getCurrentPostion() const override { return m_position; }
    TbGiSubEntityTraits* subEntityTraits() const override { return const_cast<RecordingTraits*>(&m_traits); }
    TbGiRegenType regenType() const override { return static_cast<TbGiRegenType>(m_regenType); }

    // Sets the traits up from the entity, as the display does before it calls worldDraw.
    bool draw(TbDbEntity& entity)
    {
        // Must come before worldDraw, so that the entity finds its own layer, colour and other
        // properties when it reads the traits. It also puts the entity's own setup ahead of those
        // it makes for other entities while drawing.
        m_traits.setupForEntity(&entity, entity.objectId());
        return entity.worldDraw(this);
    }

    RecordingGeometry& recordedGeometry() { return m_geometry; }
    RecordingTraits& recordedTraits() { return m_traits; }
    // Public so that a test can set the flag and the regeneration type before draw; both are
    // handed out unchecked, the type by a plain cast.
    unsigned short m_flag = 0;
    int m_regenType = 4;

private:
    RecordingGeometry m_geometry;
    RecordingTraits m_traits;
    // Moves of the current position are kept here and do not appear in either list.
    TbGePoint2d m_position;
};
