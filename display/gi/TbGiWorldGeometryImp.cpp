/*
 * Turns drawing primitives into calls on one graph-unit builder. An emitting member first runs
 * PrepareDraw, which points the builder at the traits' current display parameters, and then hands
 * over coordinates, sampled points, fill loops or text. SetWordDraw supplies the world draw and
 * traits beforehand. The style-based text forms resolve fonts and meet in TextImp, which picks
 * TrueType or SHX. The static arc helpers skip PrepareDraw, so whoever calls them must already
 * have set up the builder.
 */
#include "display/gi/TbGiWorldGeometryImp.h"

#include "database/core/ArxData.h"
#include "database/curves/TbDbHatch.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbSplineImp.h"
#include "database/gi/TbGiTextStyle.h"
#include "database/text/KvShxFilesManage.h"
#include "display/gi/KvSetClipPoints.h"
#include "display/gi/TbGiSubEntityTraitsImp.h"
#include "display/gi/TbGiWorldDrawImp.h"
#include "display/graphunit/GraphUnitOpt.h"
#include "display/store/KvClipPoints.h"
#include "foundation/KvT.h"
#include "foundation/KvTmpGraphUnitCount.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/TbGeCircArc2d.h"
#include "geometry/facade/TbGeEllipArc2d.h"
#include "geometry/facade/TbGeTool.h"
#include "geometry/facade/TbGeVector2d.h"

#include <algorithm>
#include <cmath>

TB_GI_DEFINE_MEMBERS(TbGiWorldGeometryImp, TbGiWorldGeometry)

namespace {

constexpr double kTwoPi = 6.283185307179586;
// An absolute limit in drawing units, not relative to the size of the drawing. ImpArc therefore
// multiplies the radius by the scale before testing against it.
constexpr double kZeroRadius = 1e-10;

// The absolute value keeps a negative radius such as -5 from counting as zero; it goes on to the
// builder unchanged.
bool isZeroRadius(double radius)
{
    return std::fabs(radius) <= kZeroRadius;
}

// An angle above a turn becomes its remainder modulo a turn, a negative one a turn plus its
// remainder; one within [0, 2 pi] stays as it is.
double normalizeAngle(double angle)
{
    // The comparison is strict so that exactly one turn survives as an end angle instead of
    // collapsing to 0. For example, 7.0 becomes about 0.7168.
    if (angle > kTwoPi)
        return std::fmod(angle, kTwoPi);
    // fmod keeps the sign of its first operand, so adding a turn gives a value in range: -1
    // becomes about 5.2832 and -7 becomes about 5.5664. A negative whole turn ends up as 2 pi, not
    // 0.
    if (angle < 0.0)
        return kTwoPi + std::fmod(angle, kTwoPi);
    return angle;
}

// Callers grow the box while they append the loop's points, so it must be copied only after the
// last point is in.
void setLoopBox(GraphUnitOpt::stuLoop& loop, const KvExtents& box)
{
    loop.dMinX = box.minX;
    loop.dMinY = box.minY;
    loop.dMaxX = box.maxX;
    loop.dMaxY = box.maxY;
}

// Reduces a 3D matrix to its effect on geometry in the XY plane at elevation zero. The axis and
// elevation are locals only because the conversion takes them; their values afterwards are
// dropped.
TbGeMatrix2d localMatrix(const TbGeMatrix3d& matrix)
{
    TbGeVector3d zAxis = TbGeVector3d::kZAxis;
    double elevation = 0.0;
    return matrix.convertToLocal(zAxis, elevation);
}

} // namespace

// World draw and traits start out null. Primitives drawn before SetWordDraw use whatever display
// parameters the builder already points at.
TbGiWorldGeometryImp::TbGiWorldGeometryImp(GraphUnitOpt* builder)
    : m_pGraphUnitOpt(builder)
{
}

TbGiWorldGeometryImp::~TbGiWorldGeometryImp() = default;

// The traits pointer is cached here, so a later change of traits in the world draw is seen only
// after another call. The downcast is unchecked and relies on the world draw holding a
// TbGiSubEntityTraitsImp, the type its constructor takes. Null clears both pointers.
void TbGiWorldGeometryImp::SetWordDraw(TbGiWorldDrawImp* worldDraw)
{
    m_pWorldDraw = worldDraw;
    m_pTraits = worldDraw != nullptr ? static_cast<TbGiSubEntityTraitsImp*>(worldDraw->subEntityTraits()) : nullptr;
}

bool TbGiWorldGeometryImp::PrepareDraw()
{
    if (m_pGraphUnitOpt == nullptr)
        return false;
    if (m_pTraits != nullptr) {
        // The update comes before the builder gets the pointer. The builder then refers to the
        // traits' own parameter object, not to a copy, so the traits must stay alive while the
        // builder draws with it.
        m_pTraits->UpdateDisplayProperty();
        m_pGraphUnitOpt->m_pDisplayParam = &m_pTraits->GetDisplayParam()->m_param;
    }
    return true;
}

bool TbGiWorldGeometryImp::line(const TbGePoint3d& start, const TbGePoint3d& end)
{
    if (!PrepareDraw())
        return false;
    m_pGraphUnitOpt->Line(start, end);
    return true;
}

bool TbGiWorldGeometryImp::line(const TbGePoint2d& start, const TbGePoint2d& end)
{
    // The class-qualified call bypasses virtual dispatch: a derived class that overrides the 3D
    // form does not change the 2D form by doing so.
    return TbGiWorldGeometryImp::line(start.Point3d(), end.Point3d());
}

bool TbGiWorldGeometryImp::lineXCLIPFRAME(const TbGePoint2d& start, const TbGePoint2d& end)
{
    return TbGiWorldGeometryImp::line(start, end);
}

bool TbGiWorldGeometryImp::SelectLine(TbGePoint3d start, TbGePoint3d end)
{
    if (!PrepareDraw())
        return false;
    m_pGraphUnitOpt->SelectLine(start, end);
    return true;
}

bool TbGiWorldGeometryImp::point(const TbGePoint3d& position)
{
    if (!PrepareDraw())
        return false;
    m_pGraphUnitOpt->Point(position);
    return true;
}

bool TbGiWorldGeometryImp::circle(const TbGePoint3d& centre, double radius, const TbGeVector3d&)
{
    if (!PrepareDraw())
        return false;
    if (isZeroRadius(radius))
        m_pGraphUnitOpt->Line(centre, centre);
    else
        m_pGraphUnitOpt->circle(centre, radius);
    return true;
}

bool TbGiWorldGeometryImp::Arc(const TbGePoint3d& centre, double radius, double startAngle, double endAngle)
{
    if (!PrepareDraw())
        return false;
    // The angles go to the builder as given, without the normalisation that Ellipse and the matrix
    // path of ImpArc apply.
    if (isZeroRadius(radius))
        m_pGraphUnitOpt->Line(centre, centre);
    else
        m_pGraphUnitOpt->Arc(centre, radius, startAngle, endAngle);
    return true;
}

bool TbGiWorldGeometryImp::circularArc(const TbGePoint3d& centre, double radius, const TbGeVector3d& normal,
    const TbGeVector3d& startVector, double sweepAngle)
{
    if (!PrepareDraw())
        return false;
    // The builder supplies a tolerance suited to the radius, and the arc is sampled with it into
    // 3D points. A polyline is used because the normal may tilt the arc out of the XY plane, which
    // the centre, radius and angles of Arc cannot express.
    const double tolerance = m_pGraphUnitOpt->ToolCalcDisperseApproxEps(radius);
    TbArray<TbGePoint3d> points;
    TbGeTool::circularArcProc(centre, radius, normal, startVector, sweepAngle, tolerance, points);
    m_pGraphUnitOpt->Lines3d(points, true, false);
    return true;
}

bool TbGiWorldGeometryImp::lines3d(const TbArray<TbGePoint3d>& points)
{
    if (!PrepareDraw())
        return false;
    m_pGraphUnitOpt->Lines3d(points, true, false);
    return true;
}

bool TbGiWorldGeometryImp::Ellipse(const TbGePoint3d& centre, double majorRadius, double minorRadius,
    double rotation, double startAngle, double endAngle)
{
    if (!PrepareDraw())
        return false;
    // Both radii have to be zero for the one-point line. With radii 5 and 0 the code goes on to
    // ImpEllipseArc.
    if (isZeroRadius(majorRadius) && isZeroRadius(minorRadius)) {
        m_pGraphUnitOpt->Line(centre, centre);
        return true;
    }
    double start = normalizeAngle(startAngle);
    double end = normalizeAngle(endAngle);
    // Rounding can leave the end just short of a turn, which would leave a gap in a full ellipse.
    // With a start of 0, an end of 6.2831 differs from 2 pi by about 0.000085 and is snapped to
    // it. A start that is not exactly 0 is left as a real arc.
    if (start == 0.0 && std::fabs(end - kTwoPi) <= 1e-4)
        end = kTwoPi;
    return ImpEllipseArc(centre, majorRadius, minorRadius, rotation, start, end, m_pGraphUnitOpt, nullptr, 1.0);
}

bool TbGiWorldGeometryImp::pline(const TbDbPolyline& polyline, unsigned, unsigned, bool flag)
{
    if (!PrepareDraw())
        return false;
    // The polyline receives the bare builder, so the display parameters must be in place before
    // this call. The answer is true once the polyline has been asked to draw, whereas Hatch and
    // Spline return the answer of their entity.
    polyline.polylineImp()->ImpWorldDraw(m_pWorldDraw, m_pGraphUnitOpt, flag, nullptr, true, 1.0);
    return true;
}

bool TbGiWorldGeometryImp::polyline(unsigned count, const TbGePoint3d* points, const TbGeVector3d*, long long)
{
    // A null array is treated as an empty one, whatever the count says, and lines then answers
    // true without drawing. The call to lines is virtual, so an override there also receives these
    // points.
    std::vector<TbGePoint2d> flat;
    flat.reserve(points != nullptr ? count : 0);
    for (unsigned i = 0; points != nullptr && i < count; ++i)
        flat.push_back(points[i].convertXYPlanar2d());
    return lines(flat, nullptr);
}

bool TbGiWorldGeometryImp::lines(const std::vector<TbGePoint2d>& points, const std::vector<double>* pattern)
{
    // Tested before PrepareDraw, so too short an input answers true even without a builder and
    // leaves the traits untouched.
    if (points.size() < 2)
        return true;
    if (!PrepareDraw())
        return false;
    if (pattern == nullptr || pattern->size() < 2) {
        m_pGraphUnitOpt->Lines(points, true, false);
        return true;
    }
    // The pattern replaces the linetype for this polyline only: a copy of the display parameters
    // carries it, and the traits' own parameters are current again afterwards.
    Kv::stuDisplayParam* own = m_pGraphUnitOpt->m_pDisplayParam;
    // Starting from the traits' full parameters keeps everything except the dash pattern and its
    // gap. Without traits the copy keeps its default values.
    CDisplayParam copy;
    if (m_pTraits != nullptr)
        copy = *m_pTraits->GetDisplayParam();
    copy.m_param.vecDashPattern = *pattern;
    // Gaps are the negative entries, so the smallest entry is the longest gap. The pattern 0.5,
    // -0.25, 0, -0.1 gives 0.25; a pattern without negative entries gives 0 through the inner min.
    copy.m_param.dMaxGap = std::fabs(std::min(0.0, *std::min_element(pattern->begin(), pattern->end())));
    m_pGraphUnitOpt->m_pDisplayParam = &copy.m_param;
    m_pGraphUnitOpt->Lines(points, true, false);
    // The builder was pointing at a local object, so the old pointer must be back before this
    // function returns or the builder would keep a dangling one.
    m_pGraphUnitOpt->m_pDisplayParam = own;
    return true;
}

bool TbGiWorldGeometryImp::Hatch(const TbDbHatchImp* hatch)
{
    // The null test comes first, so a missing hatch answers false without updating the traits.
    if (hatch == nullptr || !PrepareDraw())
        return false;
    return hatch->ImpWorldDraw(m_pWorldDraw, m_pGraphUnitOpt, nullptr);
}

bool TbGiWorldGeometryImp::Spline(const TbDbSplineImp* spline)
{
    if (spline == nullptr || !PrepareDraw())
        return false;
    return spline->ImpWorldDraw(m_pWorldDraw, m_pGraphUnitOpt, nullptr);
}

bool TbGiWorldGeometryImp::Solid(
    const TbGePoint2d& p1, const TbGePoint2d& p2, const TbGePoint2d& p3, const TbGePoint2d& p4)
{
    if (!PrepareDraw())
        return false;
    std::vector<GraphUnitOpt::stuLoop> loops(1);
    GraphUnitOpt::stuLoop& loop = loops.front();
    KvExtents box;
    // The corners enter the loop in the order given, with no sorting. The caller decides the
    // outline: a zigzag order produces a loop that crosses itself.
    for (const TbGePoint2d* p : { &p1, &p2, &p3, &p4 }) {
        loop.points.append(*p);
        box.addPoint(*p);
    }
    setLoopBox(loop, box);
    m_pGraphUnitOpt->SolidFill(loops, box.minX, box.minY, box.maxX, box.maxY, false, 255, false, false);
    return true;
}

bool TbGiWorldGeometryImp::Wiepout(const TbArray<TbGePoint3d>& boundary, bool flag)
{
    // Like the short input of lines, this answers true before the builder is even looked at.
    if (boundary.length() < 3)
        return true;
    if (!PrepareDraw())
        return false;
    GraphUnitOpt::stuLoop loop;
    KvExtents box;
    for (int i = 0; i < boundary.length(); ++i) {
        const TbGePoint2d p = boundary[i].convertXYPlanar2d();
        loop.points.append(p);
        box.addPoint(p);
    }
    setLoopBox(loop, box);
    // The fill colour is passed explicitly instead of being taken from the display parameters.
    // Without traits the value 0 is passed.
    const uint32_t colour
        = m_pTraits != nullptr ? TbGiSubEntityTraitsImp::TbCmColorToKvPixel(m_pTraits->nearBackgroundColor()) : 0;
    m_pGraphUnitOpt->WiepoutFill(loop, box.minX, box.minY, box.maxX, box.maxY, colour, flag);
    return true;
}

bool TbGiWorldGeometryImp::DrawImage(
    const TbGePoint2d& position, double width, double height, double rotation, KvStringA imageName)
{
    if (!PrepareDraw())
        return false;
    // The name is resolved to a texture handle through the traits, which is why a geometry without
    // traits passes handle 0 and still calls the builder.
    const unsigned texture = m_pTraits != nullptr ? m_pTraits->getTextrueHandle(imageName.c_str()) : 0;
    m_pGraphUnitOpt->Image(position, width, height, rotation, texture);
    return true;
}

// The record type selects the DrawExchangeRecords overload. The null matrix means that the records
// are drawn as they stand.
bool TbGiWorldGeometryImp::drawExDrawingEntity(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, bool flag, double value)
{
    return DrawExchangeRecords(records, nullptr, flag, value);
}

bool TbGiWorldGeometryImp::drawExDrawingEntity_SimplifyData2d(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, bool flag, double value)
{
    return DrawExchangeRecords(records, nullptr, flag, value);
}

// The public form always passes a null matrix. Being protected, this form lets a derived class
// draw the same records through a matrix of its own.
bool TbGiWorldGeometryImp::DrawExchangeRecords(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeData*>& records, const TbGeMatrix3d* matrix, bool flag,
    double value)
{
    if (!PrepareDraw())
        return false;
    m_pGraphUnitOpt->drawExDrawingEntity(records, matrix, flag, value);
    return true;
}

bool TbGiWorldGeometryImp::DrawExchangeRecords(
    const std::vector<ODDRAWING::stuODDrawingEntityGLExchangeSimplifyData2d*>& records, const TbGeMatrix3d* matrix,
    bool flag, double value)
{
    if (!PrepareDraw())
        return false;
    m_pGraphUnitOpt->drawExDrawingEntity_SimplifyData2d(records, matrix, flag, value);
    return true;
}

// With no style there is no typeface, so TextImp takes its SHX branch, and with invalid font ids.
// The fill value has no effect there, because only the TrueType call receives it.
bool TbGiWorldGeometryImp::text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    double height, double widthFactor, double obliqueAngle, const char* text, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, double fillValue)
{
    return TextImp(position, normal, rotation, height, widthFactor, obliqueAngle, text, false, false, false, horzMode,
        vertMode, KvShxFilesManage::kInvalidShxId, KvShxFilesManage::kInvalidShxId, nullptr, nullptr, false, false, 0,
        0, fillValue);
}

bool TbGiWorldGeometryImp::text(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, double fillValue)
{
    return TextUseStyleImp(
        position, normal, rotation, text, length, raw, style, horzMode, vertMode, nullptr, nullptr, fillValue);
}

bool TbGiWorldGeometryImp::text(const TbGiTextData&, const TbGiTextStyle&)
{
    return false;
}

// Differs from the style-based text form only in passing the matrix on.
bool TbGiWorldGeometryImp::MText(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long length, bool raw, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode,
    TbDb::TextVertMode vertMode, const TbGeMatrix2d* matrix, double fillValue)
{
    return TextUseStyleImp(
        position, normal, rotation, text, length, raw, style, horzMode, vertMode, matrix, nullptr, fillValue);
}

bool TbGiWorldGeometryImp::TextUseStyleImp(const TbGePoint3d& position, const TbGeVector3d& normal, double rotation,
    const char* text, long, bool, const TbGiTextStyle& style, TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode,
    const TbGeMatrix2d* matrix, const TbGiWorldGeometryImp* target, double fillValue)
{
    KvShxFilesManage* fonts = KvShxFilesManage::Instance();
    // A null name and an empty one both count as no big font.
    const char* bigFontName = style.bigFontFileName();
    const bool bigFontNamed = bigFontName != nullptr && *bigFontName != '\0';
    // Without a font registry (the kernel not started) the text takes no SHX font.
    const long long fontId = fonts != nullptr
        ? fonts->GetIdForShxFileName(KvStringA(style.fileName()), nullptr, false, true)
        : KvShxFilesManage::kInvalidShxId;
    const long long bigFontId = fonts != nullptr
        ? fonts->GetIdForShxFileName(KvStringA(bigFontName), nullptr, true, bigFontNamed)
        : KvShxFilesManage::kInvalidShxId;
    const char* typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    // The locals hold neutral values beforehand. A typeface that stays null or empty sends the
    // text to the SHX branch of TextImp.
    style.font(typeface, bold, italic, charset, pitchAndFamily);
    // Fonts are resolved here, but the drawing runs on the target, with the target's own builder
    // and traits. The cast is needed because TextImp is not const.
    auto* drawer = const_cast<TbGiWorldGeometryImp*>(target != nullptr ? target : this);
    return drawer->TextImp(position, normal, rotation, style.textSize(), style.xScale(), style.obliquingAngle(), text,
        style.isUpsideDown(), style.isBackward(), style.isVertical(), horzMode, vertMode, fontId, bigFontId, matrix,
        typeface, bold, italic, charset, pitchAndFamily, fillValue);
}

bool TbGiWorldGeometryImp::TextImp(const TbGePoint3d& position, const TbGeVector3d&, double rotation, double height,
    double widthFactor, double obliqueAngle, const char* text, bool upsideDown, bool backward, bool vertical,
    TbDb::TextHorzMode horzMode, TbDb::TextVertMode vertMode, long long fontId, long long bigFontId,
    const TbGeMatrix2d* matrix, const char* typeface, bool bold, bool, int charset, int pitchAndFamily,
    double fillValue)
{
    if (!PrepareDraw())
        return false;
    const TbGePoint2d at = position.convertXYPlanar2d();
    // Null text becomes an empty string and is still passed to the builder.
    const KvStringA content(text != nullptr ? text : "");
    // The modes are cast by number, so the enumerators of TbDb and GraphUnitOpt must keep matching
    // values; reordering either one would misalign text without a compile error.
    const auto horizontal = static_cast<GraphUnitOpt::TextHorzMode>(horzMode);
    const auto verticalMode = static_cast<GraphUnitOpt::TextVertMode>(vertMode);
    // The budget is asked last, and it is charged only inside the branch. Text without a typeface
    // therefore uses none of it, and once it is spent the same text falls through to SHX.
    if (ArxData::Instance()->trueTypeSupported && typeface != nullptr && *typeface != '\0'
        && KvTmpGraphUnitCount::IsInTrueTypeTextNum()) {
        KvTmpGraphUnitCount::AddTrueTypeTextNum();
        // The oblique angle precedes the height here but follows the width factor in ShxText. All
        // of these are doubles, so a swapped pair would compile silently.
        m_pGraphUnitOpt->TrueTypeText(at, content, horizontal, verticalMode, KvStringA(typeface), bold, charset,
            pitchAndFamily, obliqueAngle, height, rotation, widthFactor, upsideDown, backward, vertical, matrix, false,
            fillValue);
        return true;
    }
    // Only the SHX call takes a code page, 0 without traits. Bold, charset, pitch and fill value
    // are dropped on this path.
    const int codePage = m_pTraits != nullptr ? m_pTraits->getCodePage() : 0;
    m_pGraphUnitOpt->ShxText(at, content, horizontal, verticalMode, fontId, bigFontId, height, rotation, widthFactor,
        obliqueAngle, upsideDown, backward, vertical, matrix, 0.0, codePage);
    return true;
}

// Answers true without touching the builder, so the result does not tell a caller whether anything
// was drawn. The other empty primitives below do the same.
bool TbGiWorldGeometryImp::xline(const TbGePoint3d&, const TbGePoint3d&)
{
    return true;
}

bool TbGiWorldGeometryImp::ViewProt(
    const TbGePoint3d&, const TbGePoint3d&, const TbArray<TbGePoint3d>&, void*, double)
{
    return true;
}

bool TbGiWorldGeometryImp::PermanentGrid(const TbGePoint3d&, unsigned, int)
{
    return true;
}

bool TbGiWorldGeometryImp::Owner3D(TbDbEntity*)
{
    return true;
}

bool TbGiWorldGeometryImp::BlockReference(const TbGeMatrix3d&, long long, long long, bool, double, double, double,
    double, double, double, const TbArray<TbGePoint3d>*, bool)
{
    return true;
}

bool TbGiWorldGeometryImp::IsNewBrownerMode()
{
    return true;
}

// Without a builder the answer is 0.0, which is no usable sampling tolerance; a caller that
// divides by it has to test for it.
double TbGiWorldGeometryImp::getSamplePointsApproxPrecision(double radius)
{
    return m_pGraphUnitOpt != nullptr ? m_pGraphUnitOpt->ToolCalcDisperseApproxEps(radius) : 0.0;
}

double TbGiWorldGeometryImp::getCalcDisperseApproxEps(double radius)
{
    return m_pGraphUnitOpt != nullptr ? m_pGraphUnitOpt->ToolCalcDisperseApproxEps(radius) : 0.0;
}

double TbGiWorldGeometryImp::getScaleValue()
{
    return 1.0;
}

// A null builder answers true here, unlike the member primitives, which answer false. The scale is
// trusted to match the matrix and is not derived from it.
bool TbGiWorldGeometryImp::ImpArc(const TbGePoint2d& centre, double radius, double startAngle, double endAngle,
    GraphUnitOpt* builder, const TbGeMatrix3d* matrix, bool uniformScale, double scale)
{
    if (builder == nullptr)
        return true;
    const TbGePoint3d c = centre.Point3d();
    // Without a matrix, uniformScale and scale are ignored and the angles are passed on unchanged.
    if (matrix == nullptr) {
        if (isZeroRadius(radius))
            builder->Line(c, c);
        else
            builder->Arc(c, radius, startAngle, endAngle);
        return true;
    }
    // The mapped size decides: radius 5 with scale 1e-11 gives 5e-11 and counts as zero, although
    // the radius itself does not.
    if (isZeroRadius(radius * scale)) {
        const TbGePoint3d mapped = *matrix * c;
        builder->Line(mapped, mapped);
        return true;
    }
    const TbGeMatrix2d local = localMatrix(*matrix);
    if (uniformScale) {
        TbGeCircArc2d arc(centre, radius, startAngle, endAngle, TbGeVector2d::kXAxis, false);
        arc.transformBy(local);
        // The arc's angles are measured from its reference vector, while the builder wants them
        // from the X axis. After a rotation by 30 degrees, an arc from 0 to 90 has to be drawn
        // from 30 to 120.
        const double reference = arc.refVec().angle();
        double start = arc.startAng() + reference;
        double end = arc.endAng() + reference;
        // A mirror turns the arc clockwise, but the builder draws counter-clockwise, so the ends
        // swap and change sign. A quarter from 0 to 90 mirrored in the X axis, with its reference
        // at 0, gives -90 to 0, which normalises to 270 to 0.
        if (arc.isClockWise()) {
            start = reference - arc.endAng();
            end = reference - arc.startAng();
        }
        builder->Arc(arc.center().Point3d(), arc.radius(), normalizeAngle(start), normalizeAngle(end));
        return true;
    }
    // Under unequal scaling a circle generally becomes an ellipse, which the builder's Arc cannot
    // express. The arc is sampled in its own coordinates and the points are mapped afterwards, so
    // they lie on the true mapped curve.
    const TbGeCircArc2d arc(centre, radius, startAngle, endAngle, TbGeVector2d::kXAxis, false);
    TbArray<TbGePoint2d> points;
    TbGePoint2d low;
    TbGePoint2d high;
    // A failed sampling draws nothing and still answers true. The low and high corners are
    // required by the call but not used.
    if (!builder->ToolDisperseArc(arc, points, low, high, scale, -1.0))
        return true;
    std::vector<TbGePoint2d> mapped;
    mapped.reserve(static_cast<size_t>(points.length()));
    for (int i = 0; i < points.length(); ++i)
        mapped.push_back(local * points[i]);
    builder->Lines(mapped, false, false);
    return true;
}

bool TbGiWorldGeometryImp::ImpEllipseArc(const TbGePoint3d& centre, double radius1, double radius2, double rotation,
    double startAngle, double endAngle, GraphUnitOpt* builder, const TbGeMatrix2d* matrix, double scale)
{
    if (builder == nullptr)
        return true;
    const TbGeVector2d major(std::cos(rotation), std::sin(rotation));
    // The minor axis is the major direction turned by a quarter turn. The first radius stays with
    // the rotation direction even when it is the smaller one.
    const TbGeVector2d minor(std::cos(rotation + kTwoPi / 4), std::sin(rotation + kTwoPi / 4));
    // A geometric angle and an ellipse parameter differ unless the radii are equal. With radii 2
    // and 1, the ray at 45 degrees meets the ellipse at parameter atan 2, about 63.4 degrees. Both
    // ends are converted before they are normalised as a pair.
    double start = KvT::ComputerEllipseArcAng(startAngle, nullptr, radius1, radius2, 0);
    double end = KvT::ComputerEllipseArcAng(endAngle, nullptr, radius1, radius2, 0);
    KvT::NormalizerAng(&start, &end);
    const TbGeEllipArc2d arc(centre.convertXYPlanar2d(), major, minor, radius1, radius2, start, end);
    // Sampling follows the larger radius at its drawn size: radii 4 and 2 with scale 3 give 12.
    // Without a matrix the scale is ignored.
    double r = std::max(radius1, radius2);
    if (matrix != nullptr)
        r *= scale;
    std::vector<TbGePoint2d> points;
    builder->ToolDisperseEllipArc2(arc, points, r);
    if (matrix != nullptr) {
        for (TbGePoint2d& p : points)
            p = *matrix * p;
    }
    builder->Lines(points, false, true);
    return true;
}

// This is builder state that PrepareDraw does not touch, so it has to be set before the entity's
// primitives are emitted. Without a builder the call has no effect.
void TbGiWorldGeometryImp::SetEntityId(long long id)
{
    if (m_pGraphUnitOpt != nullptr)
        m_pGraphUnitOpt->m_llEntityId = id;
}

std::unique_ptr<TbGiScope> TbGiWorldGeometryImp::pushClipPoints(
    TbGiSubEntityTraits* traits, const TbArray<TbGePoint2d>& ring, bool keepCurrent)
{
    // The clip goes to the traits passed in, not to the cached ones. Null traits or another
    // implementation give a null scope, and no clip is set.
    auto* traitsImp = dynamic_cast<TbGiSubEntityTraitsImp*>(traits);
    KvClipPoints* clip = traitsImp != nullptr && m_pGraphUnitOpt != nullptr ? m_pGraphUnitOpt->AllocClipPoints() : nullptr;
    if (clip == nullptr)
        return nullptr;
    clip->addData(ring, false);
    // The current polygons are copied into the new set, each with its inverted flag, so the outer
    // clip stays in force beside the new ring. Two current polygons give a set of three, the ring
    // first. Both vectors must have equal length, and the current set must be read before the
    // scope below is made.
    if (const KvClipPoints* current = keepCurrent ? traitsImp->GetDisplayParam()->m_param.pClipPoints : nullptr) {
        for (size_t i = 0; i < current->m_polygons.size(); ++i)
            clip->addData(*current->m_polygons[i], current->m_inverted[i]);
    }
    return std::make_unique<KvSetClipPoints>(traitsImp, clip);
}
