/*
 * Keeps a text entity and works out where its characters go. TbDbText checks access and forwards
 * to TbDbTextImp, which holds the two points, the modes, the sizes and a flag byte. Setters such
 * as setPosition only set the kOutOfDate bit in that byte; objectClose or adjustAlignment later
 * runs AdjustAlignmentImp, which derives the position, or the rotation and size, from what the
 * alignment modes fix. Drawing and measuring both take their anchor from referencePoint, and the
 * two filing methods must handle the same fields in the same order.
 */
#include "database/entities/TbDbText.h"
#include "database/core/ArxData.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/curves/XxxMirror.h"
#include "database/entities/KvWorldDrawInitOCS.h"
#include "database/entities/TbDbExtents.h"
#include "database/gi/TbGiTextStyle.h"
#include "database/gi/TbGiWorldDraw.h"
#include "database/gi/TbGiWorldGeometry.h"
#include "database/tables/TbDbTextStyleTableRecord.h"
#include "database/text/KvShxFilesManage.h"
#include "foundation/KvFloat.h"
#include "foundation/KvT.h"
#include "geometry/facade/KvExtents.h"
#include "geometry/facade/KvTDrawing.h"
#include "geometry/facade/TbGeContext.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cctype>
#include <cmath>
#include <numbers>

TB_DEFINE_MEMBERS(TbDbText)

namespace {

// No extents: zero height, no text or an unusable style.
constexpr Kcad::ErrorStatus kNoExtents = Kcad::eNotApplicable;
// Text generation flags of a text style.
constexpr uint8_t kStyleBackward = 0x02;
constexpr uint8_t kStyleUpsideDown = 0x04;

// Only the blank character counts here, so a tab makes the answer false. A zero byte ends the scan
// early, and an empty text answers true.
bool isSpacesOnly(const KvStringVariable& text)
{
    if (text.IsEmpty())
        return true;
    const char* bytes = text.Buffer();
    for (int32_t i = 0; i < text.Length() && bytes[i] != '\0'; ++i) {
        if (bytes[i] != ' ')
            return false;
    }
    return true;
}

// The white space before the first and after the last other byte of the text (which ends at its
// length or its first zero byte); a text of white space only counts as leading.
void whiteSpaceEnds(const KvStringVariable& text, int& leading, int& trailing)
{
    leading = 0;
    trailing = 0;
    const char* bytes = text.Buffer();
    int32_t end = 0;
    while (end < text.Length() && bytes[end] != '\0')
        ++end;
    // The cast keeps bytes above 127 from reaching std::isspace as negative values, for which its
    // behavior is undefined.
    while (leading < end && std::isspace(static_cast<unsigned char>(bytes[leading])) != 0)
        ++leading;
    // Three blanks alone have given leading 3 at this point; returning now keeps them from being
    // counted again as trailing.
    if (leading == end)
        return;
    // For two blanks, "ab" and one blank, end is 5, leading is 2 and trailing becomes 1.
    while (end - trailing - 1 > leading && std::isspace(static_cast<unsigned char>(bytes[end - trailing - 1])) != 0)
        ++trailing;
}

// The style data of the alignment: whether it writes vertically, the space factor and the descent
// for height h.
struct AlignmentStyle {
    // The defaults of this struct are what the alignment gets when the style cannot be opened.
    bool vertical = false;
    // Advance of one blank, as a multiple of height times width factor.
    double spaceFactor = 0.5;
    double descent = 0.0;
};

// A style that names a typeface returns early with factor 1.0 and descent 0; only a style without
// one asks the font manager for measures above and below the baseline.
AlignmentStyle alignmentStyle(TbDbObjectId styleId, double h)
{
    AlignmentStyle data;
    TbDbObjectPointer<TbDbTextStyleTableRecord> style(styleId, TbDb::kForRead);
    if (style.object() == nullptr)
        return data;
    data.vertical = style->isVertical();
    data.spaceFactor = 1.0;
    const char* typeface = "";
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    style->font(typeface, bold, italic, charset, pitch);
    if (typeface != nullptr && *typeface != '\0')
        return data;
    const char* bigFont = "";
    style->bigFontFileName(bigFont);
    long long font = KvShxFilesManage::kInvalidShxId;
    KvShxFilesManage* fonts = KvShxFilesManage::Instance();
    if (fonts == nullptr)
        return data;
    if (bigFont != nullptr && *bigFont != '\0')
        font = fonts->GetIdForShxFileName(KvStringA(bigFont), nullptr, false, false);
    double above = 1.0;
    double below = 0.0;
    double space = 0.5;
    fonts->GetShxFileParam(font, above, below, space);
    // The font's own units cancel out: h 3 with above 6 and below 2 gives a descent of 1. The test
    // prevents a division by zero.
    data.descent = above > 0.0 ? h * below / above : 0.0;
    return data;
}

// Points keep a stored z that the setters do not touch, so results that must lie in the plane pass
// through here.
TbGePoint3d flat(const TbGePoint3d& point)
{
    return TbGePoint3d(point.x, point.y, 0.0);
}

} // namespace

TbRxObject* makeTbDbText()
{
    return new TbDbText();
}

// ---- Implementation ------------------------------------------------------------------------------

TbDbTextImp::TbDbTextImp(TbDbText* text)
    : TbDbEntityImpODDrawing(text)
{
}

TbDbTextImp::~TbDbTextImp() = default;

void TbDbTextImp::setTextString(const char* text)
{
    m_text.SetString(text);
    setOutOfDate(true);
}

// Translates the stored modes and points into the anchor and modes that measuring and drawing
// take. With a vertical mode set, the modes pass unchanged and only the entity's own mirror bits
// count. With vertical mode 0, the style's flags are combined with those bits and the horizontal
// modes 0 to 5 are remapped.
void TbDbTextImp::referencePoint(uint8_t styleFlags, const TbGePoint3d& alignment, TbGePoint3d& point, int& horz,
    int& vert, bool& backward, bool& upsideDown) const
{
    const bool fx = (m_flags & kMirrorX) != 0;
    const bool fy = (m_flags & kMirrorY) != 0;
    horz = m_horzMode;
    vert = m_vertMode;
    // The alignment point is a parameter because worldDraw may pass a shifted copy; the cases for
    // modes 0 and 5 below replace it with a point made from the members.
    point = flat(alignment);
    if (m_vertMode != 0) {
        backward = fx;
        upsideDown = fy;
        return;
    }
    backward = fx || (styleFlags & kStyleBackward) != 0;
    upsideDown = fy || (styleFlags & kStyleUpsideDown) != 0;
    switch (m_horzMode) {
    case 0:
        point = flat(m_position);
        horz = 0;
        vert = 1;
        break;
    case 1:
    case 2:
        vert = 1;
        break;
    case 3:
        horz = 2;
        vert = 1;
        break;
    case 4:
        horz = 1;
        vert = 2;
        break;
    case 5:
        // Anchors at the midpoint of the two points: (0, 0) and (10, 4) give (5, 2).
        point = flat(m_position + (m_alignmentPoint - m_position) * 0.5);
        horz = 1;
        vert = 1;
        break;
    default:
        vert = 0;
        break;
    }
}

// Measures the text with its fonts and returns a box with z 0. Blank text is an error unless
// allowEmpty is set, in which case the box shrinks to the position. A failed measurement gives
// that same point box together with eOk, so eOk does not promise a box with any area.
Kcad::ErrorStatus TbDbTextImp::getGeomExtents(TbDbExtents& box, TbDbObjectId styleId, bool allowEmpty, int mode) const
{
    if (std::fabs(m_height) <= 1e-8)
        return kNoExtents;
    if (isSpacesOnly(m_text)) {
        if (!allowEmpty)
            return kNoExtents;
        box.set(m_position, m_position);
        return Kcad::eOk;
    }
    TbDbObjectPointer<TbDbTextStyleTableRecord> style(styleId, TbDb::kForRead);
    if (styleId.isNull() || style.object() == nullptr)
        return kNoExtents;
    long long font = KvShxFilesManage::kInvalidShxId;
    long long bigFont = KvShxFilesManage::kInvalidShxId;
    // Without a font manager both ids stay kInvalidShxId, and the measuring below still runs with
    // them and the typeface.
    if (KvShxFilesManage* fonts = KvShxFilesManage::Instance()) {
        const char* name = "";
        style->fileName(name);
        if (name != nullptr && *name != '\0')
            font = fonts->GetIdForShxFileName(KvStringA(name), nullptr, false, false);
        name = "";
        style->bigFontFileName(name);
        if (name != nullptr && *name != '\0')
            bigFont = fonts->GetIdForShxFileName(KvStringA(name), nullptr, false, false);
    }
    const char* typeface = "";
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    style->font(typeface, bold, italic, charset, pitch);
    // Mode -1 lets allowEmpty decide: the alignment passes true and gets false here, the public
    // extents pass false and get true. With another mode only 1 turns it on.
    const bool measure = mode == -1 ? !allowEmpty : mode == 1;
    TbGePoint3d point;
    int horz = 0;
    int vert = 0;
    bool backward = false;
    bool upsideDown = false;
    referencePoint(style->flagBits(), m_alignmentPoint, point, horz, vert, backward, upsideDown);
    KvExtents measured;
    if (KvT::CalcTextWidth(measured, point, TbGeVector3d::kZAxis, m_rotation, m_height, m_widthFactor, m_oblique,
            m_text.GetString(), upsideDown, backward, style->isVertical(),
            static_cast<KvTextPlacement::TextHorzMode>(horz), static_cast<KvTextPlacement::TextVertMode>(vert), font,
            bigFont, nullptr, typeface, bold, italic, charset, pitch, measure, false, 46))
        box.set(TbGePoint3d(measured.minX, measured.minY, 0.0), TbGePoint3d(measured.maxX, measured.maxY, 0.0));
    else
        box.set(m_position, m_position);
    return Kcad::eOk;
}

// Avoids fonts altogether by returning a square around the anchor, with the height as half its
// side. Height 2.5 at (10, 10) gives (7.5, 7.5) to (12.5, 12.5), however long the text is. The
// style is only tested for null and not opened.
Kcad::ErrorStatus TbDbTextImp::quickExtents(TbDbExtents& box, TbDbObjectId style) const
{
    if (style.isNull() || isSpacesOnly(m_text))
        return kNoExtents;
    TbGePoint3d point = m_alignmentPoint;
    if (m_vertMode == 0 && m_horzMode == 0)
        point = m_position;
    else if (m_vertMode == 0 && m_horzMode == 5)
        point = m_position + (m_alignmentPoint - m_position) * 0.5;
    const double h = m_height;
    box.set(TbGePoint3d(point.x - h, point.y - h, 0.0), TbGePoint3d(point.x + h, point.y + h, 0.0));
    return Kcad::eOk;
}

// Works on local copies and stores them at the end, so an early return changes nothing. There are
// three cases. With both modes 0 the position rules. With horizontal mode 3 or 5 and vertical mode
// 0 both points rule, and rotation and size are solved. Otherwise the alignment point rules, and
// the position is solved from the measured size.
void TbDbTextImp::AdjustAlignmentImp(TbDbObjectId styleId)
{
    if (m_text.IsEmpty())
        return;
    TbGePoint3d p = m_position;
    TbGePoint3d a = m_alignmentPoint;
    double h = m_height;
    double w = m_widthFactor;
    double r = m_rotation;
    bool heightChanged = false;
    // The substitute is stored at the end through heightChanged, so left baseline text of height 0
    // comes out with height 1.
    if (std::fabs(h) <= 1e-11) {
        h = 1.0;
        heightChanged = true;
    }
    const bool fx = (m_flags & kMirrorX) != 0;
    const bool fy = (m_flags & kMirrorY) != 0;
    const int hm = m_horzMode;
    const int vm = m_vertMode;
    const AlignmentStyle style = alignmentStyle(styleId, h);
    const bool twoPoint = (hm == 3 || hm == 5) && vm == 0;

    if (hm == 0 && vm == 0) {
        // The alignment point has no influence in this case, so its x and y are reset and only z
        // follows the position.
        a = TbGePoint3d(0.0, 0.0, p.z);
    } else {
        // Measure the text as stored.
        TbDbExtents box(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 0, 0));
        // Passing allowEmpty gives blank text a point box instead of an error, so its length comes
        // entirely from the blanks counted below.
        if (getGeomExtents(box, styleId, true, -1) != Kcad::eOk)
            box.set(TbGePoint3d(0, 0, 0), TbGePoint3d(0, 0, 0));
        const double ew = std::fabs(box.maxPoint().x - box.minPoint().x);
        const double eh = std::fabs(box.maxPoint().y - box.minPoint().y);
        int leading = 0;
        int trailing = 0;
        whiteSpaceEnds(m_text, leading, trailing);
        // Adds the blanks at both ends to the measured width. With ew 10, h 2, w 1, factor 1.0 and
        // three blanks, length is 10 + 1.0 * 2 * 1 * 3 = 16.
        const double length = std::fabs(ew + style.spaceFactor * h * w * (leading + trailing));
        if (!twoPoint) {
            double dx = 0.0;
            double dy = 0.0;
            // For vertical writing the start lies above the alignment point: by the full measured
            // height for mode 2, by half of it for modes 1 and 4, and not at all for the rest.
            // Mirroring in Y turns the offset downward.
            if (style.vertical) {
                dx = fx ? -length : 0.0;
                dy = hm == 2 ? eh : (hm == 1 || (hm == 4 && vm == 0)) ? eh / 2 : 0.0;
                if (fy)
                    dy = -dy;
            } else if (hm == 4 && vm == 0) {
                dx = -length / 2;
                dy = -eh / 2;
            } else {
                // dx leads from the alignment point to the start of the text. Mirroring in X
                // reverses the writing direction, so modes 0 and 2 exchange their offsets while
                // the centered modes stay as they are. Modes 3 and 5 combined with a vertical mode
                // also arrive here and are handled like 2.
                if (hm == 0)
                    dx = fx ? -length : 0.0;
                else if (hm == 1 || hm == 4)
                    dx = -length / 2;
                else
                    dx = fx ? 0.0 : -length;
                // With h 2, vertical mode 0 gives 0, mode 2 gives -1 and a higher mode gives -2;
                // mode 1 raises the baseline by the descent.
                dy = vm == 0 ? 0.0 : vm == 1 ? style.descent : vm == 2 ? -h / 2 : -h;
                if (fy)
                    dy = -dy;
            }
            // The offset is computed for unrotated text and turned by r here. From a = (10, 5)
            // with dx -4 and dy -2, r 0 gives (6, 3), and a quarter turn gives (12, 1).
            p = TbGePoint3d(a.x + dx * std::cos(r) - dy * std::sin(r), a.y + dx * std::sin(r) + dy * std::cos(r), a.z);
        } else {
            const double dx = a.x - p.x;
            const double dy = a.y - p.y;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Coinciding points define no direction. Returning here leaves every member as it was,
            // even a height of 0.
            if (d <= 1e-11)
                return;
            // Text mirrored in X runs backward, so its angle is taken from the alignment point
            // toward the position; dx 10 and dy 0 then give a half turn instead of 0.
            r = fx ? std::atan2(-dy, -dx) : std::atan2(dy, dx);
            // Vertical text advances downward at rotation 0, so it needs a quarter turn more to
            // run along the line between the points.
            if (style.vertical)
                r += std::numbers::pi / 2;
            r = XxxMirror::NormalizeAngle(r);
            const double s = style.vertical ? eh : length;
            // Stretches the text to the distance between the points. A distance of 20 over a
            // measured 10 gives ratio 2: mode 3 doubles the height, while mode 5 leaves the height
            // and doubles the width factor. The limits skip a text that measured as nothing, which
            // would divide by zero, and extreme ratios.
            if (std::fabs(s) > 1e-11 && d / s > 1e-10 && d / s < 1e10) {
                if (hm == 3) {
                    h *= d / s;
                    heightChanged = true;
                } else {
                    w *= d / s;
                }
            }
            a.z = p.z;
        }
    }
    m_position = p;
    m_alignmentPoint = a;
    if (heightChanged)
        m_height = KvNarrowToFloat(h);
    m_rotation = KvNarrowToFloat(r);
    m_widthFactor = KvNarrowToFloat(w);
}

Kcad::ErrorStatus TbDbTextImp::dwgOutFields(TbDbDwgFiler* filer) const
{
    Kcad::ErrorStatus status = Kcad::eOk;
    // Keeps the first error only. The filer call is evaluated before this runs, so later fields
    // are still written after a failure.
    const auto write = [&status](Kcad::ErrorStatus result) {
        if (status == Kcad::eOk)
            status = result;
    };
    write(filer->writePoint3d(m_position));
    write(filer->writePoint3d(m_alignmentPoint));
    write(filer->writeReal(m_oblique));
    write(filer->writeReal(m_rotation));
    write(filer->writeReal(m_height));
    write(filer->writeReal(m_widthFactor));
    write(filer->writeStringVar(m_text));
    // Both modes share one byte, horizontal in the low half: horizontal 4 with vertical 2 gives
    // 0x24. Only values from 0 to 15 survive the round trip.
    write(filer->writeInt8(static_cast<signed char>((m_horzMode & 0x0F) | ((m_vertMode & 0x0F) << 4))));
    // The byte goes out whole, so kOutOfDate is filed along with the mirror bits.
    write(filer->writeInt8(static_cast<signed char>(m_flags)));
    return status;
}

// Reading stops at the first error, unlike writing. Members read before it keep their new values,
// so a failed read can leave a mix of old and new.
Kcad::ErrorStatus TbDbTextImp::dwgInFields(TbDbDwgFiler* filer)
{
    Kcad::ErrorStatus status = filer->readPoint3d(&m_position);
    if (status == Kcad::eOk)
        status = filer->readPoint3d(&m_alignmentPoint);
    // The order of this table is the filing order and must match dwgOutFields. Values arrive as
    // double and are held as float.
    float* scalars[] = { &m_oblique, &m_rotation, &m_height, &m_widthFactor };
    for (float* scalar : scalars) {
        double value = 0.0;
        if (status == Kcad::eOk)
            status = filer->readReal(&value);
        if (status == Kcad::eOk)
            *scalar = KvNarrowToFloat(value);
    }
    if (status == Kcad::eOk)
        status = filer->readStringVar(m_text);
    signed char modes = 0;
    if (status == Kcad::eOk)
        status = filer->readInt8(&modes);
    if (status == Kcad::eOk) {
        m_horzMode = static_cast<int8_t>(static_cast<uint8_t>(modes) & 0x0F);
        m_vertMode = static_cast<int8_t>((static_cast<uint8_t>(modes) >> 4) & 0x0F);
    }
    signed char flags = 0;
    if (status == Kcad::eOk)
        status = filer->readInt8(&flags);
    if (status == Kcad::eOk)
        m_flags = static_cast<uint8_t>(flags);
    return status;
}

// The style is tested before the text, so a missing style is reported even when there is nothing
// to draw. An empty text counts as drawn.
bool TbDbTextImp::worldDraw(TbGiWorldDraw* draw, TbDbObjectId styleId, double height) const
{
    if (styleId.isNull()) {
        KvT::Bug("Kv: TbDbText::worldDraw text style is null");
        return false;
    }
    if (m_text.IsEmpty())
        return true;
    TbDbObjectPointer<TbDbTextStyleTableRecord> style(styleId, TbDb::kForRead);
    if (style.object() == nullptr || draw == nullptr || draw->geometry() == nullptr)
        return false;
    const char* fileName = "";
    const char* bigFontFileName = "";
    style->fileName(fileName);
    style->bigFontFileName(bigFontFileName);
    const uint8_t styleFlags = style->flagBits();
    const bool fx = (m_flags & kMirrorX) != 0;
    const bool fy = (m_flags & kMirrorY) != 0;
    // This style holds the unscaled height and the mirroring from entity and style together; the
    // scaled height goes to text() separately.
    TbGiTextStyle textStyle(fileName, bigFontFileName, m_height, m_widthFactor, m_oblique, 1.0,
        fx || (styleFlags & kStyleBackward) != 0, fy || (styleFlags & kStyleUpsideDown) != 0, style->isVertical(),
        false, false, nullptr);
    const char* typeface = "";
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitch = 0;
    style->font(typeface, bold, italic, charset, pitch);
    textStyle.setFont(typeface, bold, italic, charset, pitch);

    // Center/bottom text whose alignment point lies within twice the height of the baseline is drawn
    // on the baseline.
    TbGePoint3d alignment = m_alignmentPoint;
    if (m_horzMode == 1 && m_vertMode == 1) {
        // Turning by -m_rotation about the position lays the baseline along X, so the difference
        // in y is the distance from it. With height 2.5, a point 3 above the baseline is pulled
        // down and one 6 above is left alone. The second turn restores the direction, and only the
        // local copy changes.
        alignment.transformBy(TbGeMatrix3d::rotation(-m_rotation, TbGeVector3d::kZAxis, m_position));
        if (std::fabs(alignment.y - m_position.y) < 2.0 * m_height)
            alignment.y = m_position.y;
        alignment.transformBy(TbGeMatrix3d::rotation(m_rotation, TbGeVector3d::kZAxis, m_position));
    }
    TbGePoint3d point;
    int horz = 0;
    int vert = 0;
    bool backward = false;
    bool upsideDown = false;
    // Mirroring already sits in textStyle, so only the point and the two modes are used from this
    // result.
    referencePoint(styleFlags, alignment, point, horz, vert, backward, upsideDown);
    const TbGeVector3d normal(m_normal[0], m_normal[1], m_normal[2]);
    // Has to be a named local created before the text call, since a temporary would be destroyed
    // before the text is drawn.
    KvWorldDrawInitOCS ocs(normal, draw, point);
    return draw->geometry()->text(point, TbGeVector3d::kZAxis, m_rotation, m_text.GetString(), -1, true, textStyle,
        static_cast<TbDb::TextHorzMode>(horz), static_cast<TbDb::TextVertMode>(vert), height);
}

// ---- Public object: properties ---------------------------------------------------------------------

TbDbText::TbDbText()
    : TbDbEntity(new TbDbTextImp(this))
{
}

// Lets a caller supply the implementation object; null is replaced by a new one, so the entity is
// not left without an implementation.
TbDbText::TbDbText(TbDbTextImp* imp)
    : TbDbEntity(imp != nullptr ? imp : new TbDbTextImp(this))
{
}

TbDbText::TbDbText(const TbGePoint3d& position, const char* text, TbDbObjectId style, double height, double rotation)
    : TbDbText()
{
    TbDbTextImp* imp = textImp();
    imp->m_position = flat(position);
    imp->m_alignmentPoint = flat(position);
    imp->m_text.SetString(text);
    imp->m_height = KvNarrowToFloat(height);
    imp->m_rotation = KvNarrowToFloat(rotation);
    // A plain assignment leaves both mirror bits off and asks the next objectClose to align the
    // text.
    imp->m_flags = TbDbTextImp::kOutOfDate;
    imp->m_textStyle = style;
}

TbDbText::~TbDbText() = default;

// The cast is unchecked and relies on the constructors, which install a TbDbTextImp in each case.
TbDbTextImp* TbDbText::textImp() const
{
    return static_cast<TbDbTextImp*>(m_pImp);
}

TbGePoint3d TbDbText::position() const
{
    assertReadEnabled();
    return flat(textImp()->m_position);
}

// Replaces x and y only; a stored z survives although position() reports 0. For text placed by its
// alignment point, the value set here lasts until the next alignment computes the position anew.
Kcad::ErrorStatus TbDbText::setPosition(const TbGePoint3d& position)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_position.x = position.x;
    textImp()->m_position.y = position.y;
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

TbGePoint3d TbDbText::alignmentPoint() const
{
    assertReadEnabled();
    return flat(textImp()->m_alignmentPoint);
}

Kcad::ErrorStatus TbDbText::setAlignmentPoint(const TbGePoint3d& point)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_alignmentPoint.x = point.x;
    textImp()->m_alignmentPoint.y = point.y;
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

double TbDbText::oblique() const
{
    assertReadEnabled();
    return textImp()->m_oblique;
}

Kcad::ErrorStatus TbDbText::setOblique(double angle)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_oblique = KvNarrowToFloat(angle);
    return Kcad::eOk;
}

double TbDbText::rotation() const
{
    assertReadEnabled();
    return textImp()->m_rotation;
}

// With horizontal mode 3 or 5 and vertical mode 0, the next alignment replaces this angle by the
// direction between the two points, unless they coincide.
Kcad::ErrorStatus TbDbText::setRotation(double angle)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_rotation = KvNarrowToFloat(angle);
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

double TbDbText::height() const
{
    assertReadEnabled();
    return textImp()->m_height;
}

// With horizontal mode 3 and vertical mode 0, the next alignment rescales this height to fill the
// distance between the points.
Kcad::ErrorStatus TbDbText::setHeight(double height)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_height = KvNarrowToFloat(height);
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

double TbDbText::widthFactor() const
{
    assertReadEnabled();
    return textImp()->m_widthFactor;
}

Kcad::ErrorStatus TbDbText::setWidthFactor(double factor)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_widthFactor = KvNarrowToFloat(factor);
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

TbDb::TextHorzMode TbDbText::horizontalMode() const
{
    assertReadEnabled();
    return static_cast<TbDb::TextHorzMode>(textImp()->m_horzMode);
}

Kcad::ErrorStatus TbDbText::setHorizontalMode(TbDb::TextHorzMode mode)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_horzMode = static_cast<int8_t>(mode);
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

TbDb::TextVertMode TbDbText::verticalMode() const
{
    assertReadEnabled();
    return static_cast<TbDb::TextVertMode>(textImp()->m_vertMode);
}

Kcad::ErrorStatus TbDbText::setVerticalMode(TbDb::TextVertMode mode)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->m_vertMode = static_cast<int8_t>(mode);
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

bool TbDbText::isMirroredInX() const
{
    assertReadEnabled();
    return (textImp()->m_flags & TbDbTextImp::kMirrorX) != 0;
}

Kcad::ErrorStatus TbDbText::mirrorInX(bool on)
{
    assertWriteEnabled(true, true, true, true, true);
    uint8_t& flags = textImp()->m_flags;
    // Changes a single bit, because the byte also holds the other mirror bit and kOutOfDate.
    flags = on ? flags | TbDbTextImp::kMirrorX : flags & ~TbDbTextImp::kMirrorX;
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

bool TbDbText::isMirroredInY() const
{
    assertReadEnabled();
    return (textImp()->m_flags & TbDbTextImp::kMirrorY) != 0;
}

Kcad::ErrorStatus TbDbText::mirrorInY(bool on)
{
    assertWriteEnabled(true, true, true, true, true);
    uint8_t& flags = textImp()->m_flags;
    flags = on ? flags | TbDbTextImp::kMirrorY : flags & ~TbDbTextImp::kMirrorY;
    textImp()->setOutOfDate(true);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbText::setTextString(const char* text)
{
    assertWriteEnabled(true, true, true, true, true);
    textImp()->setTextString(text);
    return Kcad::eOk;
}

// The object keeps no pointer to the returned copy, so it belongs to the caller. Null means that
// copying failed.
char* TbDbText::textString() const
{
    assertReadEnabled();
    char* copy = nullptr;
    if (Kv::tbutNewString(textImp()->textStringConst(), copy) != Kcad::eOk)
        return nullptr;
    return copy;
}

const char* TbDbText::textStringConst() const
{
    assertReadEnabled();
    return textImp()->textStringConst();
}

// Passing false drops a pending alignment, so objectClose will leave the points alone.
void TbDbText::recordGraphicsModified(bool modified)
{
    textImp()->setOutOfDate(modified);
}

// Aligns at once instead of waiting for objectClose. The text's own style comes first, then the
// default style of the given database, or of the text's own database if none is given. With
// neither a style nor a database nothing is aligned and eInvalidInput is returned, yet the pending
// flag is cleared all the same.
Kcad::ErrorStatus TbDbText::adjustAlignment(const TbDbDatabase* database)
{
    assertWriteEnabled(true, true, true, true, true);
    const TbDbDatabase* db = database != nullptr ? database : this->database();
    TbDbObjectId style = textStyle();
    if (style.isNull() && db != nullptr)
        style = db->textstyle();
    Kcad::ErrorStatus status = Kcad::eOk;
    if (textStyle().isNull() && db == nullptr)
        status = Kcad::eInvalidInput;
    else
        textImp()->AdjustAlignmentImp(style);
    textImp()->setOutOfDate(false);
    return status;
}

void TbDbText::objectClose(const TbDbObject* object)
{
    TbDbEntity::objectClose(object);
    TbDbTextImp* imp = textImp();
    if ((imp->m_flags & TbDbTextImp::kOutOfDate) == 0)
        return;
    // Cleared before the read test, so a text closed while readCallOption is set keeps its stored
    // points and does not realign at a later close unless it is marked again.
    imp->setOutOfDate(false);
    if (ArxData::Instance()->readCallOption)
        return;
    TbDbObjectId style = imp->m_textStyle;
    if (style.isNull() && database() != nullptr)
        style = database()->textstyle();
    if (!imp->m_textStyle.isNull() || database() != nullptr)
        imp->AdjustAlignmentImp(style);
}

// ---- Filing and drawing ----------------------------------------------------------------------------

Kcad::ErrorStatus TbDbText::subDwgOutFields(TbDbDwgFiler* filer) const
{
    // The common entity fields go first and an error there ends the filing. A null filer returns
    // the base result without touching the text fields.
    const Kcad::ErrorStatus base = TbDbEntity::dwgOutFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return textImp()->dwgOutFields(filer);
}

Kcad::ErrorStatus TbDbText::subDwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus base = TbDbEntity::dwgInFields(filer);
    if (base != Kcad::eOk || filer == nullptr)
        return base;
    return textImp()->dwgInFields(filer);
}

// Appends the extra drawing fields after the text fields; dwgInFields must read them in the same
// place and with the same argument 3.
Kcad::ErrorStatus TbDbText::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = subDwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return dwgOutFieldsForExDrawingEntity(filer, 3);
}

Kcad::ErrorStatus TbDbText::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = subDwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    return dwgInFieldsForExDrawingEntity(filer, 3);
}

// The inherited drawing gets the first chance with the scaled height; the text is drawn here only
// if that returns false.
bool TbDbText::worldDraw(TbGiWorldDraw* draw)
{
    assertReadEnabled();
    if (draw == nullptr || draw->geometry() == nullptr)
        return false;
    const double height = textImp()->m_height * draw->geometry()->getScaleValue();
    if (worldDrawForODDrawingEntity(draw, false, height))
        return true;
    return textImp()->worldDraw(draw, textStyle(), height);
}

// ---- Grips, extents, transforms and snaps ------------------------------------------------------------

Kcad::ErrorStatus TbDbText::getGripPoints(TbArray<TbGePoint3d>& points, TbArray<int>&, TbArray<int>&) const
{
    assertReadEnabled();
    const TbDbTextImp* imp = textImp();
    if (imp->m_vertMode != 0) {
        points.append(imp->m_alignmentPoint);
    } else if (imp->m_horzMode == 0) {
        points.append(imp->m_position);
    } else if (imp->m_horzMode >= 1 && imp->m_horzMode <= 4) {
        points.append(imp->m_alignmentPoint);
    } else if (imp->m_horzMode == 5) {
        // The order defines the grip indices that moveGripPointsAt expects: 0 is the alignment
        // point, 1 the position.
        points.append(imp->m_alignmentPoint);
        points.append(imp->m_position);
    }
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbText::moveGripPointsAt(const TbArray<int>& indices, const TbGeVector3d& offset)
{
    assertWriteEnabled(true, true, true, true, true);
    if (indices.length() == 0)
        return Kcad::eOk;
    TbDbTextImp* imp = textImp();
    const int index = indices[0];
    if (imp->m_vertMode != 0) {
        if (index == 0) {
            // Both points move together, so the text shifts as a whole even before the next
            // alignment.
            imp->m_position += offset;
            imp->m_alignmentPoint += offset;
        }
    } else if (imp->m_horzMode == 0) {
        imp->m_position += offset;
    } else if (imp->m_horzMode >= 1 && imp->m_horzMode <= 4) {
        // Only the alignment point moves. For modes 1, 2 and 4 the next alignment brings the
        // position along; for mode 3 the position stays and the text is turned and resized between
        // the points.
        imp->m_alignmentPoint += offset;
    } else if (imp->m_horzMode == 5) {
        if (index == 0)
            imp->m_alignmentPoint += offset;
        else
            imp->m_position += offset;
    }
    imp->setOutOfDate(true);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbText::getGeomExtents(TbDbExtents& box, bool flag) const
{
    assertReadEnabled();
    if (flag)
        return textImp()->quickExtents(box, textStyle());
    return textImp()->getGeomExtents(box, textStyle(), false, -1);
}

Kcad::ErrorStatus TbDbText::transformBy(const TbGeMatrix3d& transform)
{
    assertWriteEnabled(true, true, true, true, true);
    TbDbTextImp* imp = textImp();
    // Each point is flattened before the transform, so its stored z cannot affect the result, and
    // only x and y are written back.
    for (TbGePoint3d* point : { &imp->m_position, &imp->m_alignmentPoint }) {
        TbGePoint3d moved = flat(*point);
        moved.transformBy(transform);
        point->x = moved.x;
        point->y = moved.y;
    }
    TbGePoint3d origin(0, 0, 0);
    TbGePoint3d tip(10, 0, 0);
    origin.transformBy(transform);
    tip.transformBy(transform);
    // Subtracting the two images cancels any translation, leaving the turn and scale of the X
    // axis. A quarter turn with scale 2 gives (0, 20, 0): the rotation grows by a quarter turn and
    // the height by 20 / 10 = 2.
    const TbGeVector3d u = tip - origin;
    imp->m_rotation = KvNarrowToFloat(imp->m_rotation + u.angleTo(TbGeVector3d::kXAxis, -TbGeVector3d::kZAxis));
    imp->m_height = KvNarrowToFloat(imp->m_height * u.length() / 10.0);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbText::getOsnapPoints(TbDb::OsnapMode mode, int, const TbGePoint3d&, const TbGePoint3d&,
    const TbGeMatrix3d&, TbArray<TbGePoint3d>& snapPoints, TbArray<int>&) const
{
    assertReadEnabled();
    // Insertion is the only snap offered; other modes add no point and still return eOk.
    if (mode == TbDb::kOsModeIns)
        snapPoints.append(flat(textImp()->m_position));
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbText::Mirror(TbGePoint3d first, TbGePoint3d second)
{
    assertWriteEnabled(true, true, true, true, true);
    // Two equal points define no mirror line, so the text is left unchanged.
    if (first.isEqualTo(second, TbGeContext::gTol))
        return Kcad::eInvalidInput;
    XxxMirror::DoText(first, second, this);
    return Kcad::eOk;
}
