#include "kit/render/OdRenderDevice.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbViewport.h"
#include "kit/gi/OdGiClipBoundary.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Deepest nesting of drawables drawn (a block that holds a reference to itself stops here).
constexpr int kMaxDepth = 64;
// The default line weight (LWDEFAULT) and the width drawn for weight 0, in millimetres.
constexpr double kDefaultWeightMm = 0.25;
constexpr double kThinnestMm = 0.05;

// A clip box that holds every point.
OdRenderBox everything()
{
    OdRenderBox box;
    const double inf = std::numeric_limits<double>::infinity();
    box.minX = box.minY = -inf;
    box.maxX = box.maxY = inf;
    box.valid = true;
    return box;
}

} // namespace

class OdRenderDevice::Context : public OdGiContext {
public:
    explicit Context(OdRenderDevice& device)
        : m_device(device)
    {
    }
    OdDbBaseDatabase* database() const override { return m_device.m_resources.database(); }
    bool textExtentsBox(const OdGiTextStyle& style, const OdChar* text, int length, bool raw, OdGePoint3d& min,
        OdGePoint3d& max, OdGePoint3d* endPosition) const override
    {
        return m_device.measureText(style, text, length, raw, min, max, endPosition);
    }
    OdGiDrawableMemo* drawableMemo() const override { return &m_device.m_resources.drawableMemo(); }
    void addRef() override { }
    void release() override { }

private:
    OdRenderDevice& m_device;
};

class OdRenderDevice::Draw : public OdGiWorldDraw {
public:
    Draw(OdRenderDevice& device, Context& context)
        : m_device(device)
        , m_context(context)
    {
    }
    OdGiGeometry& rawGeometry() const override { return m_device; }
    OdGiWorldGeometry& geometry() const override { return m_device; }
    OdGiSubEntityTraits& subEntityTraits() const override { return m_device.m_traits; }
    OdGiContext* context() const override { return &m_context; }
    OdGiRegenType regenType() const override { return kOdGiStandardDisplay; }
    // A block drawing stops once the pass has spent its budget.
    bool regenAbort() const override { return m_device.blocksCut(); }
    bool isDragging() const override { return false; }
    // Curves drawn as segments stay within a hundredth of a millimetre of the curve on the page.
    double deviation(const OdGiDeviationType, const OdGePoint3d&) const override
    {
        const double scale = m_device.pageScale();
        return scale > 0.0 && std::isfinite(scale) ? kToleranceMm * m_device.m_settings.unitsPerMm / scale : 0.0;
    }
    OdUInt32 numberOfIsolines() const override { return 4; }
    void addRef() override { }
    void release() override { }

private:
    OdRenderDevice& m_device;
    Context& m_context;
};

OdRenderDevice::OdRenderDevice(OdRenderResources& resources, const OdRenderSettings& settings)
    : m_resources(resources)
    , m_settings(settings)
    , m_context(new Context(*this))
    , m_drawImpl(new Draw(*this, *m_context))
    , m_draw(*m_drawImpl)
{
    updateTransform();
}

OdRenderDevice::~OdRenderDevice()
{
    flushBatch();
    while (!m_clipPushed.empty())
        popPageClip();
    delete m_drawImpl;
    delete m_context;
}

OdRenderDevice::ScratchPath::ScratchPath(OdRenderDevice& device)
    : m_device(device)
{
    if (device.m_scratchInUse == device.m_scratchPaths.size())
        device.m_scratchPaths.push_back(std::make_unique<OdRenderPath>());
    m_path = device.m_scratchPaths[device.m_scratchInUse++].get();
    m_path->clear();
}

void OdRenderDevice::setTarget(_cairo* cairo, double pageWidth, double pageHeight)
{
    m_cairo = cairo;
    m_pageWidth = pageWidth;
    m_pageHeight = pageHeight;
}

void OdRenderDevice::setView(const OdGeMatrix3d& worldToPage)
{
    m_worldToPage = worldToPage;
    updateTransform();
}

void OdRenderDevice::updateTransform()
{
    m_modelToPage = m_modelToWorld.empty() ? m_worldToPage : m_worldToPage * m_modelToWorld.back();
}

OdRenderPoint OdRenderDevice::page(const OdGePoint3d& point) const
{
    const OdGePoint3d p = m_modelToPage * point;
    return { p.x, p.y };
}

OdRenderPoint OdRenderDevice::pageVector(const OdGeVector3d& vector) const
{
    const OdGeVector3d v = m_modelToPage * vector;
    return { v.x, v.y };
}

double OdRenderDevice::pageScale() const
{
    // An orthonormal frame projected onto the page by a scaled rotation keeps twice the square of
    // the scale in the sum of its squared lengths.
    double sum = 0.0;
    for (const OdGeVector3d& axis : { OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis }) {
        const OdRenderPoint v = pageVector(axis);
        sum += v.x * v.x + v.y * v.y;
    }
    return std::sqrt(sum / 2.0);
}

void OdRenderDevice::pushModelTransform(const OdGeVector3d& offset)
{
    pushModelTransform(OdGeMatrix3d::translation(offset));
}

void OdRenderDevice::pushModelTransform(const OdGeMatrix3d& transform)
{
    m_modelToWorld.push_back(m_modelToWorld.empty() ? transform : m_modelToWorld.back() * transform);
    updateTransform();
}

void OdRenderDevice::popModelTransform()
{
    if (!m_modelToWorld.empty())
        m_modelToWorld.pop_back();
    updateTransform();
}

OdGeMatrix3d OdRenderDevice::getModelToWorldTransform() const
{
    return m_modelToWorld.empty() ? OdGeMatrix3d::kIdentity : m_modelToWorld.back();
}

OdGeMatrix3d OdRenderDevice::getWorldToModelTransform() const
{
    return getModelToWorldTransform().inverse();
}

void OdRenderDevice::setExtents(const OdGePoint3d*)
{
}

void OdRenderDevice::drawTop(const OdGiDrawable* drawable)
{
    m_traits.setData(OdGiSubEntityTraitsData());
    m_blocks.clear();
    m_transparency.clear();
    m_entityTraits = false;
    draw(drawable);
    flushBatch();
}

bool OdRenderDevice::resolve(OdRenderResolved& out, bool& frozen)
{
    const OdGiSubEntityTraitsData& traits = m_traits.data();
    OdRenderTables& tables = m_resources.tables();
    const OdRenderResolved* block = m_blocks.empty() ? nullptr : &m_blocks.back();

    // Entities on layer 0 inside a block take the layer of the block.
    OdDbStub* layerId = traits.layer != nullptr ? traits.layer : tables.layerZero();
    if (layerId == tables.layerZero() && block != nullptr && block->layer != nullptr)
        layerId = block->layer;
    const OdRenderLayer& layer = tables.layer(layerId);
    frozen = layer.frozen || m_viewportFrozen.count(layerId) != 0;
    out.layer = layerId;

    OdCmEntityColor color = traits.color;
    if (color.isByLayer())
        color = layer.color;
    else if (color.isByBlock() || color.isNone())
        color = block != nullptr ? block->color : OdCmEntityColor(OdCmEntityColor::kForeground);
    out.color = color;

    OdDbStub* linetype = traits.lineType;
    if (linetype == nullptr || linetype == tables.linetypeByLayer())
        linetype = layer.linetype;
    else if (linetype == tables.linetypeByBlock())
        linetype = block != nullptr ? block->linetype : nullptr;
    out.linetype = linetype;

    OdDb::LineWeight weight = traits.lineWeight;
    if (weight == OdDb::kLnWtByLayer)
        weight = layer.lineWeight;
    else if (weight == OdDb::kLnWtByBlock)
        weight = block != nullptr ? block->lineWeight : OdDb::kLnWtByLwDefault;
    out.lineWeight = weight;

    const OdCmTransparency transparency
        = m_transparency.empty() ? OdCmTransparency(OdCmTransparency::kByLayer) : m_transparency.back();
    if (transparency.isByAlpha())
        out.alpha = transparency.alpha();
    else if (transparency.isByBlock())
        out.alpha = block != nullptr ? block->alpha : 255;
    else if (transparency.isByLayer())
        out.alpha = layer.alpha;
    else
        out.alpha = 255;
    return !frozen && !layer.off && layer.plottable;
}

void OdRenderDevice::draw(const OdGiDrawable* drawable)
{
    if (drawable == nullptr || m_depth >= kMaxDepth)
        return;
    // The traits an entity has set are what ByBlock means for what it draws within.
    const bool inherited = m_entityTraits;
    if (inherited && m_budgetSpent) {
        m_blockRefused = true;
        return;
    }
    if (inherited) {
        OdRenderResolved block;
        bool frozen = false;
        resolve(block, frozen);
        if (frozen)
            return;
        m_blocks.push_back(block);
    }
    const OdGiSubEntityTraitsData saved = m_traits.data();
    const OdDbEntity* entity = OdDbEntity::cast(drawable).get();
    if (entity != nullptr) {
        m_transparency.push_back(entity->transparency());
        m_entityTraits = true;
        // Drawn by a space, not by another entity: its blocks have the whole budget.
        if (!inherited) {
            m_topEntity = entity;
            m_blockPoints = 0;
            m_budgetSpent = false;
            m_blocksDrawn.clear();
            m_firstDrawing = false;
            m_firstDrawingMayStart = true;
        }
    }
    // The first drawing of a block by the entity (within no block drawn again) is what the file holds
    // once and is free; a block drawn again (the next cell of an array, the next reference of a
    // block in a block), and all it draws, spends the budget, as does what the entity draws outside
    // its blocks' first drawings (the attributes of each cell).
    const bool firstBefore = m_firstDrawing;
    const bool mayStartBefore = m_firstDrawingMayStart;
    if (inherited && OdDbBlockTableRecord::cast(drawable).get() != nullptr) {
        m_firstDrawing = m_firstDrawingMayStart && m_blocksDrawn.insert(drawable).second;
        m_firstDrawingMayStart = m_firstDrawing;
    }
    // What is drawn within blocks costs a point of its own, so that cells that draw nothing (an
    // empty block, a block of frozen layers) still spend the budget.
    if (inherited)
        spendBlockPoints(1);
    ++m_depth;
    const bool complete = drawable->worldDraw(&m_draw);
    // A refused block stops the entity that asked for it, not the space it stands in.
    if (entity != nullptr && !inherited)
        m_blockRefused = false;
    if (!complete && m_viewportHandler) {
        const OdDbViewport* viewport = OdDbViewport::cast(drawable).get();
        if (viewport != nullptr) {
            // What the viewport shows is drawn after what came before it.
            flushBatch();
            m_viewportHandler(*viewport);
        }
    }
    --m_depth;
    if (entity != nullptr)
        m_transparency.pop_back();
    m_entityTraits = inherited;
    m_firstDrawing = firstBefore;
    m_firstDrawingMayStart = mayStartBefore;
    m_traits.setData(saved);
    if (inherited)
        m_blocks.pop_back();
}

bool OdRenderDevice::pen(Pen& pen, bool withLinetype)
{
    OdRenderResolved resolved;
    bool frozen = false;
    if (!resolve(resolved, frozen))
        return false;
    odRenderInkRgb(resolved.color, m_settings.colorPolicy, pen.red, pen.green, pen.blue);
    pen.alpha = resolved.alpha / 255.0;
    double weight = resolved.lineWeight >= 0 ? static_cast<int>(resolved.lineWeight) / 100.0 : kDefaultWeightMm;
    if (weight <= 0.0)
        weight = kThinnestMm;
    pen.width = weight * m_settings.unitsPerMm;
    pen.linetype = nullptr;
    if (withLinetype && resolved.linetype != nullptr) {
        const OdRenderLinetype& linetype = m_resources.tables().linetype(resolved.linetype);
        if (!linetype.isContinuous()) {
            pen.linetype = &linetype;
            const OdDbDatabase* db = m_resources.database();
            const double global = db != nullptr ? db->getLTSCALE() : 1.0;
            const double own = m_traits.data().lineTypeScale;
            double scale = global * (std::isfinite(own) && own > 0.0 ? own : 1.0);
            if (m_paperLinetypeScale > 0.0) {
                // On paper: the block's own scale still counts, the viewport's zoom does not.
                const OdGeMatrix3d block = getModelToWorldTransform();
                const double blockScale = std::sqrt((block.getCsXAxis().lengthSqrd() + block.getCsYAxis().lengthSqrd()
                                                        + block.getCsZAxis().lengthSqrd())
                    / 3.0);
                scale *= blockScale * m_paperLinetypeScale;
            } else {
                scale *= pageScale();
            }
            pen.linetypeScale = scale;
        }
    }
    return true;
}

bool OdRenderDevice::addToExtents(const OdRenderBox& box, double margin)
{
    if (!box.valid)
        return false;
    const OdRenderBox kept = m_clipBoxes.empty() ? box : box.intersected(m_clipBoxes.back());
    m_extents.add(kept, margin);
    return kept.valid;
}

double OdRenderDevice::strokeMargin(const Pen& pen) const
{
    const double halfPoint = 0.5 * 25.4 / 72.0 * m_settings.unitsPerMm;
    return std::max(pen.width / 2.0, halfPoint);
}

void OdRenderDevice::applyColor(double red, double green, double blue, double alpha)
{
    if (alpha < 1.0)
        cairo_set_source_rgba(m_cairo, red, green, blue, alpha);
    else
        cairo_set_source_rgb(m_cairo, red, green, blue);
}

void OdRenderDevice::setCairoPath(const OdRenderPath& path, bool forFill)
{
    flushBatch();
    cairo_new_path(m_cairo);
    appendCairoPath(path, forFill);
}

void OdRenderDevice::appendCairoPath(const OdRenderPath& path, bool forFill)
{
    // Cairo keeps coordinates in fixed point: what reaches far beyond the page is cut first.
    const double margin = std::max({ m_pageWidth, m_pageHeight, 1000.0 });
    OdRenderBox safe;
    safe.add(-margin, -margin);
    safe.add(m_pageWidth + margin, m_pageHeight + margin);
    const OdRenderBox box = path.bounds();
    OdRenderPath cut;
    const OdRenderPath* drawn = &path;
    if (box.minX < safe.minX || box.minY < safe.minY || box.maxX > safe.maxX || box.maxY > safe.maxY) {
        // A path wholly outside keeps nothing: it is not flattened and cut only to find that out.
        const bool outside = box.maxX < safe.minX || box.maxY < safe.minY || box.minX > safe.maxX || box.minY > safe.maxY;
        const double tolerance = kToleranceMm * m_settings.unitsPerMm;
        if (!outside)
            cut = forFill ? path.fillClippedTo(safe, tolerance) : path.strokeClippedTo(safe, tolerance);
        drawn = &cut;
    }
    const auto& points = drawn->points();
    std::size_t at = 0;
    const double h = m_pageHeight;
    const double straight = m_settings.compact ? kToleranceMm * m_settings.unitsPerMm : 0.0;
    OdRenderPoint current;
    OdRenderPoint start;
    for (OdRenderPath::Op op : drawn->ops()) {
        switch (op) {
        case OdRenderPath::kMove:
            current = start = points[at];
            cairo_move_to(m_cairo, current.x, h - current.y);
            ++at;
            break;
        case OdRenderPath::kLine:
            current = points[at];
            cairo_line_to(m_cairo, current.x, h - current.y);
            ++at;
            break;
        case OdRenderPath::kCurve: {
            const OdRenderPoint* p = &points[at];
            OdRenderPoint ends[2];
            const int pieces = OdRenderPath::straightPieces(current, p[0], p[1], p[2], straight, ends);
            for (int i = 0; i < pieces; ++i)
                cairo_line_to(m_cairo, ends[i].x, h - ends[i].y);
            if (pieces == 0)
                cairo_curve_to(m_cairo, p[0].x, h - p[0].y, p[1].x, h - p[1].y, p[2].x, h - p[2].y);
            current = p[2];
            at += 3;
            break;
        }
        case OdRenderPath::kClose:
            cairo_close_path(m_cairo);
            current = start;
            break;
        }
    }
}

bool OdRenderDevice::clippedAway(const OdRenderBox& box, double margin) const
{
    if (m_clipBoxes.empty() || !box.valid)
        return false;
    // A millimetre more: antialiased edges of the clip and of what is drawn never meet.
    const double reach = margin + m_settings.unitsPerMm;
    const OdRenderBox& clip = m_clipBoxes.back();
    return box.maxX + reach < clip.minX || box.minX - reach > clip.maxX || box.maxY + reach < clip.minY
        || box.minY - reach > clip.maxY;
}

OdRenderDevice::Batch OdRenderDevice::lookOf(Batch::Kind kind, const Pen& pen)
{
    Batch look;
    look.kind = kind;
    look.red = pen.red;
    look.green = pen.green;
    look.blue = pen.blue;
    look.alpha = pen.alpha;
    look.width = pen.width;
    return look;
}

void OdRenderDevice::beginBatch(const Batch& look, const OdRenderBox& bounds)
{
    const Batch& b = m_batch;
    // Strokes alike join whatever they cross; fills only what they do not reach, since the winding of
    // one would count in the other. Translucent ink would show where they overlap twice.
    const bool joins = m_settings.compact && b.kind == look.kind && look.alpha >= 1.0 && b.alpha >= 1.0
        && b.red == look.red && b.green == look.green && b.blue == look.blue
        && (look.kind == Batch::kStroke
                ? b.width == look.width && b.dashes == look.dashes && b.dashOffset == look.dashOffset
                : b.evenOdd == look.evenOdd && !b.bounds.intersected(bounds).valid);
    if (joins) {
        m_batch.bounds.add(bounds);
        return;
    }
    flushBatch();
    m_batch = look;
    m_batch.bounds = bounds;
    cairo_new_path(m_cairo);
    applyColor(look.red, look.green, look.blue, look.alpha);
    if (look.kind == Batch::kStroke) {
        cairo_set_dash(m_cairo, look.dashes.empty() ? nullptr : look.dashes.data(), static_cast<int>(look.dashes.size()),
            look.dashOffset);
        cairo_set_line_width(m_cairo, look.width);
        cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(m_cairo, CAIRO_LINE_JOIN_ROUND);
    } else {
        cairo_set_fill_rule(m_cairo, look.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    }
}

void OdRenderDevice::flushBatch()
{
    const Batch::Kind kind = m_batch.kind;
    m_batch.kind = Batch::kNone;
    if (kind == Batch::kStroke) {
        cairo_stroke(m_cairo);
        cairo_set_dash(m_cairo, nullptr, 0, 0.0);
    } else if (kind == Batch::kFill) {
        cairo_fill(m_cairo);
    }
}

void OdRenderDevice::stroke(const OdRenderPath& path)
{
    if (path.isEmpty() || !path.isFinite())
        return;
    Pen p;
    if (!pen(p, true))
        return;
    emitStroke(path, p);
}

void OdRenderDevice::strokePagePath(const OdRenderPath& path)
{
    if (path.isEmpty() || !path.isFinite())
        return;
    Pen p;
    if (!pen(p, false))
        return;
    emitStroke(path, p);
}

void OdRenderDevice::measurePagePath(const OdRenderPath& path)
{
    if (m_mode != kExtents || path.isEmpty() || !path.isFinite())
        return;
    OdRenderResolved resolved;
    bool frozen = false;
    const bool shown = resolve(resolved, frozen);
    if (frozen)
        return;
    Pen p;
    addToExtents(path.bounds(), shown && pen(p, false) ? strokeMargin(p) : 0.0);
}

void OdRenderDevice::fill(const OdRenderPath& path, bool background, bool evenOdd)
{
    if (path.isEmpty() || !path.isFinite())
        return;
    Pen p;
    if (!pen(p, false))
        return;
    if (background) {
        // Wipeouts take the page's colour, whatever the colour policy.
        p.red = p.green = p.blue = 1.0;
        p.alpha = 1.0;
    }
    emitFill(path, evenOdd, p, !background);
}

void OdRenderDevice::closedShape(const OdRenderPath& path)
{
    const OdGiFillType fillType = m_traits.data().fillType;
    if (fillType == kOdGiFillAlways)
        fill(path);
    else if (fillType == kOdGiFillBackground)
        fill(path, true);
    else
        stroke(path);
}

void OdRenderDevice::spendBlockPoints(OdUInt64 points)
{
    if (m_budgetSpent || m_blocks.empty() || m_firstDrawing)
        return;
    m_blockPoints += points;
    const OdUInt64 budget = m_resources.primitiveBudget();
    if (budget != 0 && m_blockPoints > budget) {
        m_budgetSpent = true;
        m_resources.budgetSpent(m_topEntity);
    }
}

bool OdRenderDevice::measuredOrCaptured(const OdRenderPath& path, double margin)
{
    spendBlockPoints(path.points().size());
    switch (m_mode) {
    case kExtents:
        addToExtents(path.bounds(), margin);
        return true;
    case kCapture:
        m_captured.append(path);
        return true;
    case kDraw:
        break;
    }
    return m_cairo == nullptr;
}

void OdRenderDevice::emitFill(const OdRenderPath& path, bool evenOdd, const Pen& ink, bool gradient)
{
    if (measuredOrCaptured(path))
        return;
    const OdRenderBox bounds = path.bounds();
    if (clippedAway(bounds, 0.0))
        return;
    if (gradient && m_traits.data().fill != nullptr) {
        flushBatch();
        if (applyGradient(ink)) {
            setCairoPath(path, true);
            cairo_set_fill_rule(m_cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(m_cairo);
            return;
        }
    }
    Batch look = lookOf(Batch::kFill, ink);
    look.evenOdd = evenOdd;
    beginBatch(look, bounds);
    appendCairoPath(path, true);
    if (!m_settings.compact)
        flushBatch();
}

void OdRenderDevice::pushPageClip(const OdRenderPath& path)
{
    const OdRenderBox outer = m_clipBoxes.empty() ? everything() : m_clipBoxes.back();
    if (m_mode == kCapture || !path.isFinite()) {
        // Outlines are collected whole; a broken clip path clips nothing.
        m_clipBoxes.push_back(outer);
        m_clipPushed.push_back(false);
        return;
    }
    OdRenderBox box = path.bounds().intersected(outer);
    if (!box.valid) {
        // Nothing is inside: a box no point reaches.
        const double inf = std::numeric_limits<double>::infinity();
        box.minX = box.minY = inf;
        box.maxX = box.maxY = -inf;
        box.valid = true;
    }
    m_clipBoxes.push_back(box);
    if (m_mode == kExtents || m_cairo == nullptr) {
        m_clipPushed.push_back(false);
        return;
    }
    flushBatch();
    cairo_save(m_cairo);
    setCairoPath(path, true);
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_cairo);
    m_clipPushed.push_back(true);
}

void OdRenderDevice::popPageClip()
{
    if (m_clipPushed.empty())
        return;
    if (m_clipPushed.back() && m_cairo != nullptr) {
        flushBatch();
        cairo_restore(m_cairo);
    }
    m_clipBoxes.pop_back();
    m_clipPushed.pop_back();
}

void OdRenderDevice::pushClipBoundary(OdGiClipBoundary* boundary)
{
    if (boundary == nullptr || boundary->m_Points.size() < 2) {
        // Kept balanced with the pop that follows: no clip.
        m_clipBoxes.push_back(m_clipBoxes.empty() ? everything() : m_clipBoxes.back());
        m_clipPushed.push_back(false);
        return;
    }
    // The outline lies in clip space; the block's coordinates are reached back through the clip
    // transform and the block transform the clip was made under.
    const OdGeMatrix3d toModel = boundary->m_xInverseBlockRefXForm * boundary->m_xToClipSpace.inverse();
    std::vector<OdGePoint3d> corners;
    const auto& points = boundary->m_Points;
    if (points.size() == 2) {
        const OdGePoint2d& a = points[0];
        const OdGePoint2d& b = points[1];
        corners = { OdGePoint3d(a.x, a.y, 0), OdGePoint3d(b.x, a.y, 0), OdGePoint3d(b.x, b.y, 0),
            OdGePoint3d(a.x, b.y, 0) };
    } else {
        for (unsigned i = 0; i < points.size(); ++i)
            corners.emplace_back(points[i].x, points[i].y, 0.0);
    }
    OdRenderPath outline;
    for (const OdGePoint3d& corner : corners)
        outline.lineTo(page(toModel * corner));
    outline.close();
    pushPageClip(outline);
}

void OdRenderDevice::popClipBoundary()
{
    popPageClip();
}
