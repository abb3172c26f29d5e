/*
 * Recorder ties four members together so that whatever a drawable does in worldDraw ends up in one
 * flat list of primitives. The drawable sets traits on the shared traits object and pushes
 * transforms and clips on the geometry; a drawing call then goes through RecorderGeometry::add,
 * which copies that state into a new Primitive, and the call fills in its own arguments.
 * Coordinates are kept as passed, with the transform beside them, so a test that wants world
 * positions has to apply it. Nested drawables come back through RecorderGeometry::draw and add to
 * the same list.
 */
#pragma once

// A world draw for tests that records every primitive with the traits and the model transform in
// force, and draws nested drawables into itself (at most 32 deep).

#include "kit/ge/OdGeCircArc3d.h"
#include "kit/ge/OdGeEllipArc3d.h"
#include "kit/ge/OdGeNurbCurve3d.h"
#include "kit/gi/OdGiClipBoundary.h"
#include "kit/gi/OdGiContext.h"
#include "kit/gi/OdGiDrawableMemo.h"
#include "kit/gi/OdGiPolyline.h"
#include "kit/gi/OdGiPrimitiveData.h"
#include "kit/gi/OdGiRasterImageRef.h"
#include "kit/gi/OdGiSubEntityTraitsData.h"
#include "kit/gi/OdGiTextStyle.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gitest {

// The plain trait values, copied into primitives and saved around nested draws; RecorderTraits
// below is the live object that drawables write to.
typedef OdGiSubEntityTraitsData Traits;

// One primitive as drawn.
struct Primitive {
    // Not only shapes: "draw" marks a nested drawable and "clip" a pushed boundary, so the length
    // of the whole list counts these too. The three-point forms are kept apart as "circle3" and
    // "arc3".
    std::string kind; // "circle", "arc", "ellipse", "polyline", "polygon", "pline", "text", "shell", ...
    // What the points mean depends on the kind: the center for "circle" and "arc", the position
    // for "text", the vertices for lines, meshes and shells.
    std::vector<OdGePoint3d> points;
    OdGeVector3d normal;
    OdGeVector3d direction;
    double radius = 0.0;
    double sweep = 0.0;
    double height = 0.0;
    OdString text;
    bool raw = false;
    std::optional<OdGiTextStyle> style;
    // Good for checking identity only: the style may be gone by the time a test looks, and the
    // copy above is the one to read values from.
    const OdGiTextStyle* styleAddress = nullptr;
    std::vector<OdInt32> faces;
    std::vector<OdUInt8> edgeVisibility;
    OdInt32 rows = 0;
    OdInt32 columns = 0;
    OdGeNurbCurve3d nurbs;
    OdGeEllipArc3d ellipse;
    OdGiRasterImageRef image;
    std::vector<double> bulges;
    // Two entries per vertex, start then end, so vertex i has widths[2 * i] and widths[2 * i + 1].
    std::vector<double> widths;
    bool closed = false;
    Traits traits;
    OdGeMatrix3d transform;
    int clips = 0;
};

// What a drawing recorded.
struct Drawing {
    std::vector<Primitive> primitives;

    // Returns copies in drawing order, or an empty list when nothing of that kind was drawn.
    std::vector<Primitive> of(const std::string& kind) const
    {
        std::vector<Primitive> result;
        for (const Primitive& p : primitives)
            if (p.kind == kind)
                result.push_back(p);
        return result;
    }
};

class Recorder;

typedef OdGiSubEntityTraitsImpl RecorderTraits;

// A context that measures texts as 0.8 x height x width factor per character when measuring is on.
class RecorderContext : public OdGiContext {
public:
    bool measures = false;
    OdDbBaseDatabase* db = nullptr;
    OdGiDrawableMemo* memo = nullptr;
    OdDbBaseDatabase* database() const override { return db; }
    OdGiDrawableMemo* drawableMemo() const override { return memo; }
    // With a text size of 2.5, a width factor of 1 and four characters the box is 0.8 * 2.5 * 1 *
    // 4 = 8 wide and 2.5 high. While measuring is off it returns false and leaves the output
    // points untouched.
    bool textExtentsBox(const OdGiTextStyle& style, const OdChar* text, int length, bool, OdGePoint3d& min,
        OdGePoint3d& max, OdGePoint3d* endPosition = nullptr) const override
    {
        if (!measures)
            return false;
        int count = 0;
        // A negative length means up to the terminating zero. Otherwise the length is tested
        // before the character is read, so a text without a terminator is not read past its
        // length.
        while ((length < 0 || count < length) && text[count] != 0)
            ++count;
        min = OdGePoint3d(0, 0, 0);
        max = OdGePoint3d(0.8 * style.textSize() * style.xScale() * count, style.textSize(), 0);
        if (endPosition != nullptr)
            *endPosition = OdGePoint3d(max.x, 0, 0);
        return true;
    }
};

class RecorderGeometry : public OdGiWorldGeometry {
public:
    explicit RecorderGeometry(Recorder& owner)
        : m_owner(owner)
    {
    }

    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override
    {
        Primitive& p = add("circle");
        p.points = { center };
        p.radius = radius;
        p.normal = normal;
    }
    void circle(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) override
    {
        add("circle3").points = { a, b, c };
    }
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
        const OdGeVector3d& startVector, double sweep, OdGiArcType) override
    {
        Primitive& p = add("arc");
        p.points = { center };
        p.radius = radius;
        p.normal = normal;
        p.direction = startVector;
        p.sweep = sweep;
    }
    void circularArc(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGiArcType) override
    {
        add("arc3").points = { a, b, c };
    }
    void polyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal, OdGsMarker) override
    {
        Primitive& p = add("polyline");
        p.points.assign(points, points + n);
        if (normal != nullptr)
            p.normal = *normal;
    }
    void polygon(OdInt32 n, const OdGePoint3d* points) override { add("polygon").points.assign(points, points + n); }
    void pline(const OdGiPolyline& source, OdUInt32 fromIndex, OdUInt32 numSegs) override
    {
        Primitive& p = add("pline");
        p.closed = source.isClosed();
        p.normal = source.normal();
        // numSegs 0 means up to the last vertex. Otherwise n segments need n + 1 vertices: from
        // index 1 with 2 segments, vertices 1, 2 and 3 are taken. The list does not wrap round to
        // vertex 0; closed tells that a closing segment exists.
        for (unsigned i = fromIndex; i < source.numVerts() && (numSegs == 0 || i <= fromIndex + numSegs); ++i) {
            OdGePoint2d q;
            source.getPointAt(i, q);
            // The point stays in the polyline's own plane with the elevation as z; the normal is
            // stored, not applied.
            p.points.emplace_back(q.x, q.y, source.elevation());
            p.bulges.push_back(source.getBulgeAt(i));
            double s = 0.0;
            double e = 0.0;
            source.getWidthsAt(i, s, e);
            p.widths.push_back(s);
            p.widths.push_back(e);
        }
    }
    // Shares the kind "text" with the overload below, but leaves style empty and styleAddress
    // null, which is how a test tells the two apart.
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
        double, double, const OdString& message) override
    {
        Primitive& p = add("text");
        p.points = { position };
        p.normal = normal;
        p.direction = direction;
        p.height = height;
        p.text = message;
    }
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
        const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override
    {
        Primitive& p = add("text");
        p.points = { position };
        p.normal = normal;
        p.direction = direction;
        // A negative length takes the text up to its terminator; any other length is taken as
        // given.
        p.text = OdString(message, length < 0 ? static_cast<int>(std::wcslen(message)) : length);
        p.raw = raw;
        if (style != nullptr) {
            p.style = *style;
            p.height = style->textSize();
        }
        p.styleAddress = style;
    }
    void xline(const OdGePoint3d& a, const OdGePoint3d& b) override { add("xline").points = { a, b }; }
    void ray(const OdGePoint3d& a, const OdGePoint3d& b) override { add("ray").points = { a, b }; }
    void nurbs(const OdGeNurbCurve3d& curve) override { add("nurbs").nurbs = curve; }
    void ellipArc(const OdGeEllipArc3d& arc, const OdGePoint3d*, OdGiArcType) override { add("ellipse").ellipse = arc; }
    void mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData*, const OdGiFaceData*,
        const OdGiVertexData*) override
    {
        Primitive& p = add("mesh");
        p.rows = rows;
        p.columns = columns;
        // The factors are widened before multiplying so that the product is not formed in 32 bits.
        p.points.assign(points, points + static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    }
    void shell(OdInt32 numVertices, const OdGePoint3d* vertices, OdInt32 faceListSize, const OdInt32* faceList,
        const OdGiEdgeData* edges, const OdGiFaceData*, const OdGiVertexData*) override
    {
        Primitive& p = add("shell");
        p.points.assign(vertices, vertices + numVertices);
        p.faces.assign(faceList, faceList + faceListSize);
        if (edges != nullptr && edges->visibility() != nullptr) {
            std::size_t count = 0;
            // The visibility array carries no length, so it is worked out from the face list,
            // where each face is a count followed by that many indices and a hole has a negative
            // count. For { 4, 0, 1, 2, 3, -3, 4, 5, 6 } the counts are read at positions 0 and 5,
            // giving 4 + 3 = 7 edges.
            for (std::size_t k = 0; k < p.faces.size(); k += static_cast<std::size_t>(std::abs(p.faces[k])) + 1)
                count += static_cast<std::size_t>(std::abs(p.faces[k]));
            p.edgeVisibility.assign(edges->visibility(), edges->visibility() + count);
        }
    }
    void worldLine(const OdGePoint3d points[2]) override { add("worldLine").points = { points[0], points[1] }; }
    void edge(const OdGiEdge2dArray&) override { add("edge"); }
    void rasterImage(const OdGiRasterImageRef& image) override { add("image").image = image; }
    void polypoint(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d*, const OdGsMarker*) override
    {
        add("point").points.assign(points, points + n);
    }
    void draw(const OdGiDrawable* drawable) override;
    void pushClipBoundary(OdGiClipBoundary* boundary) override
    {
        // Recorded before the depth goes up, so the "clip" entry carries the depth outside the
        // boundary and the primitives after it the depth inside.
        add("clip").points = { boundary->m_ptPoint };
        ++clips;
    }
    void popClipBoundary() override { --clips; }
    void pushModelTransform(const OdGeVector3d& offset) override
    {
        pushModelTransform(OdGeMatrix3d::translation(offset));
    }
    void pushModelTransform(const OdGeMatrix3d& transform) override
    {
        // Each entry is the full product up to its level, so the top alone is the model to world
        // transform. The new matrix goes on the right and acts first: after a translation by (1,
        // 0, 0) and a scaling by 2, the point (1, 0, 0) becomes (2, 0, 0) and then (3, 0, 0).
        transforms.push_back(transforms.empty() ? transform : transforms.back() * transform);
    }
    void popModelTransform() override
    {
        if (!transforms.empty())
            transforms.pop_back();
    }
    OdGeMatrix3d getModelToWorldTransform() const override
    {
        return transforms.empty() ? OdGeMatrix3d::kIdentity : transforms.back();
    }
    OdGeMatrix3d getWorldToModelTransform() const override { return getModelToWorldTransform().inverse(); }
    void setExtents(const OdGePoint3d*) override { }

    std::vector<OdGeMatrix3d> transforms;
    int clips = 0;

private:
    Primitive& add(const char* kind);
    Recorder& m_owner;
};

class RecorderDraw : public OdGiWorldDraw {
public:
    RecorderDraw(RecorderGeometry& geometry, RecorderTraits& traits, RecorderContext& context)
        : m_geometry(geometry)
        , m_traits(traits)
        , m_context(context)
    {
    }
    // The same object as geometry(), so primitives drawn through either one land in one list in
    // order.
    OdGiGeometry& rawGeometry() const override { return m_geometry; }
    OdGiWorldGeometry& geometry() const override { return m_geometry; }
    OdGiSubEntityTraits& subEntityTraits() const override { return m_traits; }
    OdGiContext* context() const override { return &m_context; }
    OdGiRegenType regenType() const override { return kOdGiStandardDisplay; }
    bool regenAbort() const override { return false; }
    bool isDragging() const override { return false; }
    double deviation(const OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
    OdUInt32 numberOfIsolines() const override { return 1; }

private:
    RecorderGeometry& m_geometry;
    RecorderTraits& m_traits;
    RecorderContext& m_context;
};

class Recorder {
public:
    // The geometry and the draw hold references into this very object; those of a copy would still
    // lead to the original.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // The geometry gets *this before construction is finished, which works because its constructor
    // only binds the reference. The members that draw refers to are declared before it.
    Recorder()
        : geometry(*this)
        , draw(geometry, traits, context)
    {
    }

    OdGiWorldDraw* worldDraw() { return &draw; }

    // Draws a drawable as a drawing session would: nested drawables recorded as "draw" and drawn
    // into the recorder.
    bool run(const OdGiDrawable* drawable) { return drawable->worldDraw(&draw); }

    std::vector<Primitive> of(const std::string& kind) const { return Drawing { primitives }.of(kind); }
    Drawing result() const { return Drawing { primitives }; }

    // Grows with each run; nothing in the recorder clears it.
    std::vector<Primitive> primitives;
    int nesting = 0;
    // When false, a nested drawable leaves just its "draw" entry and its content is not drawn.
    bool drawNested = true;
    OdStaticRxObject<RecorderTraits> traits;
    OdStaticRxObject<RecorderContext> context;
    OdStaticRxObject<RecorderGeometry> geometry;
    OdStaticRxObject<RecorderDraw> draw;
};

// Snapshots the state in force and returns the stored primitive for the caller to complete. The
// reference lasts only until the next add, since push_back may move the whole list, so callers
// fill it in at once.
inline Primitive& RecorderGeometry::add(const char* kind)
{
    Primitive p;
    p.kind = kind;
    p.traits = m_owner.traits.data();
    p.transform = getModelToWorldTransform();
    p.clips = clips;
    m_owner.primitives.push_back(std::move(p));
    return m_owner.primitives.back();
}

inline void RecorderGeometry::draw(const OdGiDrawable* drawable)
{
    // Added before descending, so the entry stands ahead of the nested content and carries the
    // traits of the parent.
    add("draw");
    // The depth limit ends the recursion of a drawable that draws itself: with one such call per
    // level, 33 "draw" entries are recorded, the last without content.
    if (drawable == nullptr || !m_owner.drawNested || m_owner.nesting >= 32)
        return;
    ++m_owner.nesting;
    // The nested drawable starts with its parent's traits, and its own changes must not reach what
    // the parent draws next. Only traits are put back; transforms and clips have to be popped by
    // whoever pushed them.
    const Traits saved = m_owner.traits.data();
    drawable->worldDraw(&m_owner.draw);
    m_owner.traits.setData(saved);
    --m_owner.nesting;
}

} // namespace gitest
