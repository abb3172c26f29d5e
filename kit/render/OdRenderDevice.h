#pragma once

#include "kit/ge/OdGeMatrix3d.h"
#include "kit/gi/OdGiContext.h"
#include "kit/gi/OdGiDrawableMemo.h"
#include "kit/gi/OdGiSubEntityTraitsData.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"
#include "kit/render/OdRenderExtents.h"
#include "kit/render/OdRenderPath.h"
#include "kit/render/OdRenderTables.h"
#include "kit/render/OdRenderText.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class OdDbDatabase;
class OdDbEntity;
class OdDbHostAppServices;
class OdDbViewport;
class OdGiTextStyle;
struct _cairo;
struct _cairo_surface;
struct _cairo_font_face;

// How drawings are put on the page.
struct OdRenderSettings {
    // Device units per millimetre of line weight (PDF: points; SVG: pixels times the weight scale).
    double unitsPerMm = 72.0 / 25.4;
    // 0 colours as they are, 1 everything black, 2 colours as their grey.
    int colorPolicy = 0;
    // TrueType text as filled outlines rather than text a reader can copy.
    bool trueTypeAsGeometry = true;
    // The page written in fewer operations, alike to the eye: strokes (and fills that do not meet)
    // drawn alike one after the other go out as one path, curve pieces that one or two straight
    // pieces follow within the page tolerance go out as those, and TrueType text drawn as geometry
    // goes out as glyphs of a font made of its outlines, each glyph once.
    bool compact = false;
};

// What one export keeps across its pages: the drawing's tables, fonts and pictures.
class OdRenderResources {
public:
    OdRenderResources(OdDbDatabase* database, OdDbHostAppServices* services);
    ~OdRenderResources();
    OdRenderResources(const OdRenderResources&) = delete;
    OdRenderResources& operator=(const OdRenderResources&) = delete;

    OdDbDatabase* database() const { return m_database; }
    OdDbHostAppServices* services() const { return m_services; }
    OdRenderTables& tables() { return m_tables; }
    OdRenderFonts& fonts() { return m_fonts; }
    // The picture of an image definition, found by the file's base name through the host and in
    // the drawing's folder, read and adjusted (brightness, contrast, fade, grey for the policies that
    // drop colour); null (after one log line per definition) when it cannot be had.
    _cairo_surface* picture(OdDbStub* imageDefId, int brightness, int contrast, int fade, bool grey);
    // The points that the blocks drawn by one entity may put on one pass (the host's budget; 0: no
    // limit).
    OdUInt64 primitiveBudget() const { return m_primitiveBudget; }
    // The first pass that spends an entity's budget logs it, once an export: which entity's blocks
    // were cut.
    void budgetSpent(const OdDbEntity* entity);
    // What drawables work out once for all the passes of an export (see OdGiDrawableMemo): the
    // database does not change while it is exported.
    OdGiDrawableMemo& drawableMemo() { return m_memo; }

private:
    OdDbDatabase* m_database;
    OdDbHostAppServices* m_services;
    OdUInt64 m_primitiveBudget;
    std::set<const OdDbEntity*> m_budgetReported;
    OdRenderTables m_tables;
    OdRenderFonts m_fonts;
    OdGiDrawableMemo m_memo;
    std::map<std::string, _cairo_surface*> m_decoded;
    std::map<std::string, _cairo_surface*> m_adjusted;
    std::set<OdDbStub*> m_reported;
};

// Draws drawables onto a cairo page, measures what they draw, or collects their outline: an
// implementation of the graphics interfaces. Properties by layer and by block are resolved here
// (entities on layer 0 inside a block take the block's layer); layers off, frozen (also in the
// viewport drawn) or not plotted are left out.
class OdRenderDevice : public OdGiWorldGeometry {
public:
    enum Mode {
        kDraw, // stroke and fill onto the cairo context
        kExtents, // only measure what would be drawn, strokes with their half widths (rays and construction lines not
                  // counted)
        kCapture, // collect the outlines of what would be drawn into one path
    };

    OdRenderDevice(OdRenderResources& resources, const OdRenderSettings& settings);
    ~OdRenderDevice() override;

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // The cairo context of kDraw and the page height (for cairo's downward y).
    void setTarget(_cairo* cairo, double pageWidth, double pageHeight);
    // The map from world coordinates to the page (x and y of the result; z is dropped).
    void setView(const OdGeMatrix3d& worldToPage);
    const OdGeMatrix3d& view() const { return m_worldToPage; }
    // Layers frozen in the viewport being drawn.
    void setFrozenLayers(const std::set<OdDbStub*>& layers) { m_viewportFrozen = layers; }
    // Page units per paper unit while model space is drawn in a paper viewport with PSLTSCALE on
    // (linetypes are then scaled on paper); 0 otherwise.
    void setPaperLinetypeScale(double scale) { m_paperLinetypeScale = scale; }
    // Called for each viewport entity drawn (after its traits are set) instead of nothing.
    void setViewportHandler(std::function<void(const OdDbViewport&)> handler)
    {
        m_viewportHandler = std::move(handler);
    }

    // Draws a drawable from the top: fresh traits, no enclosing block.
    void drawTop(const OdGiDrawable* drawable);
    // What was measured (kExtents) and the outline collected (kCapture).
    const OdRenderExtents& extents() const { return m_extents; }
    const OdRenderPath& captured() const { return m_captured; }

    // Clips what follows to a path on the page until the matching pop.
    void pushPageClip(const OdRenderPath& path);
    void popPageClip();
    // Whether what the current traits draw is shown: false when its layer is off, frozen (frozen is
    // then set) or not plotted.
    bool visible(bool& frozen)
    {
        OdRenderResolved resolved;
        return resolve(resolved, frozen);
    }
    // Strokes a path on the page with the current traits (no linetype).
    void strokePagePath(const OdRenderPath& path);
    // Measures a path on the page (kExtents) whether or not the current traits show it, with the
    // margin of their pen when they do; nothing when their layer is frozen. (A viewport on a layer
    // that is off shows its view without its border.)
    void measurePagePath(const OdRenderPath& path);
    // The traits of what follows.
    OdGiSubEntityTraits& traits() { return m_traits; }
    OdGiWorldDraw* worldDraw() { return &m_draw; }
    // Whether the drawing of the entity being drawn stops: the entity drawn at the top has spent the
    // points that its blocks may draw (OdRenderResources::primitiveBudget) and the entity is within a
    // block or has been refused one (the rest of an array). The next entity at the top starts afresh.
    bool blocksCut() const { return m_budgetSpent && (!m_blocks.empty() || m_blockRefused); }
    // The text measured by the fonts the device draws with (see OdGiContext::textExtentsBox).
    bool measureText(const OdGiTextStyle& style, const OdChar* text, int length, bool raw, OdGePoint3d& min,
        OdGePoint3d& max, OdGePoint3d* endPosition = nullptr);

    // OdGiGeometry / OdGiWorldGeometry.
    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
    void circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) override;
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
        const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType = kOdGiArcSimple) override;
    void circularArc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
        OdGiArcType arcType = kOdGiArcSimple) override;
    void polyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal = nullptr,
        OdGsMarker baseSubEntMarker = -1) override;
    void polygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
    void pline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
        double width, double oblique, const OdString& message) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
        const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* textStyle) override;
    void xline(const OdGePoint3d& first, const OdGePoint3d& second) override;
    void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
    void nurbs(const OdGeNurbCurve3d& nurbsCurve) override;
    void ellipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
        OdGiArcType arcType = kOdGiArcSimple) override;
    void mesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
        const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
        const OdGiVertexData* vertexData = nullptr) override;
    void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize, const OdInt32* faceList,
        const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
        const OdGiVertexData* vertexData = nullptr) override;
    void worldLine(const OdGePoint3d points[2]) override;
    void edge(const OdGiEdge2dArray& edges) override;
    void rasterImage(const OdGiRasterImageRef& image) override;
    void draw(const OdGiDrawable* drawable) override;
    void pushClipBoundary(OdGiClipBoundary* boundary) override;
    void popClipBoundary() override;
    void pushModelTransform(const OdGeVector3d& offset) override;
    void pushModelTransform(const OdGeMatrix3d& transform) override;
    void popModelTransform() override;
    OdGeMatrix3d getModelToWorldTransform() const override;
    OdGeMatrix3d getWorldToModelTransform() const override;
    void setExtents(const OdGePoint3d* newExtents) override;

    void addRef() override { }
    void release() override { }

private:
    class Context;
    class Draw;

    // How far curves drawn as straight pieces stray from the curve on the page.
    static constexpr double kToleranceMm = 0.01;

    // An empty path of the device's own, held for one primitive's drawing: its storage is kept for
    // the next primitive rather than allocated again. A primitive drawn while another is being
    // drawn (a linetype's shapes) gets a path of its own.
    class ScratchPath {
    public:
        explicit ScratchPath(OdRenderDevice& device);
        ~ScratchPath() { --m_device.m_scratchInUse; }
        ScratchPath(const ScratchPath&) = delete;
        ScratchPath& operator=(const ScratchPath&) = delete;
        OdRenderPath& operator*() const { return *m_path; }
        OdRenderPath* operator->() const { return m_path; }

    private:
        OdRenderDevice& m_device;
        OdRenderPath* m_path;
    };

    // What a primitive is drawn with.
    struct Pen {
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
        double alpha = 1.0;
        double width = 0.0; // device units
        const OdRenderLinetype* linetype = nullptr;
        double linetypeScale = 1.0; // device units per pattern unit
    };

    // The properties of the current traits resolved against the enclosing blocks; false when the
    // primitive is not drawn (its layer is off, frozen or not plotted).
    bool resolve(OdRenderResolved& resolved, bool& frozen);
    bool pen(Pen& pen, bool withLinetype);
    void applyColor(double red, double green, double blue, double alpha);
    // Makes the gradient of the current traits' fill, if they have one, the cairo source (false
    // when there is none or it cannot be drawn: the pen's colour is then the source).
    bool applyGradient(const Pen& pen);

    OdRenderPoint page(const OdGePoint3d& point) const;
    OdRenderPoint pageVector(const OdGeVector3d& vector) const;
    // The page units per model unit at the current transforms (the mean scale of the map).
    double pageScale() const;
    void updateTransform();

    // Strokes or fills drawn alike, gathered into cairo's current path until something else is drawn.
    struct Batch {
        enum Kind { kNone, kStroke, kFill };
        Kind kind = kNone;
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
        double alpha = 1.0;
        // Strokes: the width and the dash pattern (no dashes: a solid line).
        double width = 0.0;
        std::vector<double> dashes;
        double dashOffset = 0.0;
        // Fills: the rule and the box of what the batch holds.
        bool evenOdd = false;
        OdRenderBox bounds;
    };
    // The look of a primitive of the kind drawn with the pen (a solid line; a fill by the nonzero rule).
    static Batch lookOf(Batch::Kind kind, const Pen& pen);
    // Starts drawing a primitive of that look: the batch drawn so far is drawn first unless the
    // primitive may join it (its bounds are those of a fill).
    void beginBatch(const Batch& look, const OdRenderBox& bounds);
    // Draws the gathered batch, if any.
    void flushBatch();
    // Whether a box on the page, grown by the margin, lies wholly outside the clip in force.
    bool clippedAway(const OdRenderBox& box, double margin) const;

    // Output of primitives built on the page.
    void stroke(const OdRenderPath& path);
    void fill(const OdRenderPath& path, bool background = false, bool evenOdd = false);
    // Closed primitives: filled by the fill type, else their outline stroked.
    void closedShape(const OdRenderPath& path);
    // Adds points to what the blocks of the entity at the top have drawn, outside the first drawing of
    // each block; past the budget, the rest of them is cut (once logged).
    void spendBlockPoints(OdUInt64 points);
    // Outside kDraw the path is measured or collected (true), as it is when there is no cairo
    // context; false when it is to be drawn. Points drawn within a block are spent.
    bool measuredOrCaptured(const OdRenderPath& path, double margin = 0.0);
    void emitStroke(const OdRenderPath& path, const Pen& pen);
    // A fill in the pen's colour, or in the gradient of the current traits when asked and they have one.
    void emitFill(const OdRenderPath& path, bool evenOdd, const Pen& ink, bool gradient);
    void emitLinetypeSymbols(const OdRenderPath& path, const Pen& pen, double period);
    // The cairo path of a page path, cut to the page's surroundings when it reaches far beyond (a
    // batch gathered is drawn first).
    void setCairoPath(const OdRenderPath& path, bool forFill);
    // Appends a page path to cairo's current path, cut as setCairoPath cuts it.
    void appendCairoPath(const OdRenderPath& path, bool forFill);
    // The box measured with the margin the ink reaches beyond it on the page (device units).
    bool addToExtents(const OdRenderBox& box, double margin = 0.0);
    // How far a stroke of the pen reaches beyond its path: half its width, at least half a point.
    double strokeMargin(const Pen& pen) const;

    // Appends a curve given by its points (page coordinates) as cubic pieces within the tolerance.
    void appendFitted(OdRenderPath& path, const std::function<OdRenderPoint(double)>& at,
        const std::vector<double>& breaks, bool connect);
    // Texts on the page: the frame maps text units (1 is the text height, x along the baseline) to the page.
    // Shows the glyphs of a laid-out text in the face (em: its glyph space units per text unit), a
    // reader copying its characters or nothing.
    void showGlyphs(const OdRenderAffine& frame, _cairo_font_face* face, double em, const OdRenderTextLayout& layout,
        bool copyable, const Pen& p);
    void drawText(const OdRenderAffine& frame, const OdGiTextStyle& style, const std::u32string& text, bool underlined,
        bool overlined, bool striked);
    // Whether the outlines of a laid-out TrueType text lie wholly outside the clip in force.
    bool outlinesClippedAway(const OdRenderAffine& frame, const OdRenderFont& font, const OdRenderTextLayout& layout);
    void drawInfiniteLine(const OdRenderPoint& base, const OdRenderPoint& direction, bool bothWays);

    OdRenderResources& m_resources;
    OdRenderSettings m_settings;
    Mode m_mode = kDraw;
    _cairo* m_cairo = nullptr;
    double m_pageWidth = 0.0;
    double m_pageHeight = 0.0;

    OdGeMatrix3d m_worldToPage;
    std::vector<OdGeMatrix3d> m_modelToWorld;
    OdGeMatrix3d m_modelToPage;
    // The page boxes of the clips in force (nothing is drawn or measured outside them) and the cairo
    // clips pushed, one of each per clip.
    std::vector<OdRenderBox> m_clipBoxes;
    std::vector<bool> m_clipPushed;
    Batch m_batch;

    std::set<OdDbStub*> m_viewportFrozen;
    double m_paperLinetypeScale = 0.0;
    std::function<void(const OdDbViewport&)> m_viewportHandler;

    OdStaticRxObject<OdGiSubEntityTraitsImpl> m_traits;
    // What ByBlock resolves to in the blocks being drawn, and the transparency of the entities.
    std::vector<OdRenderResolved> m_blocks;
    std::vector<OdCmTransparency> m_transparency;
    int m_depth = 0;
    // The current traits were set by an entity (not the fresh traits of a top-level draw).
    bool m_entityTraits = false;

    OdRenderExtents m_extents;
    OdRenderPath m_captured;
    // The paths of ScratchPath, the first m_scratchInUse of them held.
    std::vector<std::unique_ptr<OdRenderPath>> m_scratchPaths;
    std::size_t m_scratchInUse = 0;

    // The points drawn within the blocks of the entity drawn at the top (in its space), whether they
    // spent its budget, and that entity. The first drawing of each block by that entity is what the
    // file holds once, is not counted and is never cut: the blocks it drew, whether what is drawn now
    // is within such a drawing, and whether a block drawn now may begin one (not within a block
    // drawn again).
    OdUInt64 m_blockPoints = 0;
    std::set<const OdGiDrawable*> m_blocksDrawn;
    bool m_firstDrawing = false;
    bool m_firstDrawingMayStart = true;
    bool m_budgetSpent = false;
    const OdDbEntity* m_topEntity = nullptr;
    // The entity drawn at the top asked for a block after the budget was spent.
    bool m_blockRefused = false;

    Context* m_context;
    Draw* m_drawImpl;
    OdGiWorldDraw& m_draw;
};
