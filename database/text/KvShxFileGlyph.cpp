// The shape interpreter of KvShxFile: turns a character's definition into its glyph.
#include "database/text/KvShxFile.h"

#include "foundation/KvFile.h"
#include "geometry/facade/TbGeCircArc2d.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace {

// Interprets the command bytes of a shape definition into polyline and arc strokes, then measures
// the result and caches it as a glyph. Get answers from glyphCache or starts GetCall at scale 2.0;
// GetCall reads the bytes from the open file, and RealGenShape hands them to a KvShxShapeRun,
// which walks the commands. A subshape command leads back into GetCall with the caller's pen,
// scale and stroke list, so nested shapes add to the same list. The limits in m_run are shared
// along that recursion and reset only for the outermost definition. A code not yet cached needs
// both its index entry and the open file.
constexpr double kPi = 3.14159265358979323846;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

// The unit step of each vector direction (the low nibble of a vector byte).
constexpr double kSteps[16][2] = {
    { 1, 0 }, { 1, 0.5 }, { 1, 1 }, { 0.5, 1 }, //
    { 0, 1 }, { -0.5, 1 }, { -1, 1 }, { -1, 0.5 }, //
    { -1, 0 }, { -1, -0.5 }, { -1, -1 }, { -0.5, -1 }, //
    { 0, -1 }, { 0.5, -1 }, { 1, -1 }, { 1, -0.5 },
};

// The scale that codes 3 and 4 may set.
constexpr double kMinScale = 1e-9;
constexpr double kMaxScale = 1e9;

// Copies the points into two double arrays allocated with new[], which matches the record's
// default isDouble of 1 and the way FrreShxData releases them. The stroke comes back unlinked; the
// caller sets next and owns it.
KvShxFile::stuShxPline* newStroke(const std::vector<TbGePoint2d>& points)
{
    auto* stroke = new KvShxFile::stuShxPline();
    const size_t count = points.size();
    auto* xs = new double[count];
    auto* ys = new double[count];
    for (size_t i = 0; i < count; ++i) {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
    }
    stroke->xs = xs;
    stroke->ys = ys;
    stroke->count = int32_t(count);
    return stroke;
}

// Fonts whose subshape references take two bytes of shape number.
bool hasTwoByteSubshapes(const KvStringA& lowerName)
{
    return lowerName == "tssdeng.shx" || lowerName == "yjkeng.shx" || lowerName == "pkpmeng.shx"
        || lowerName == "xzt.shx";
}

} // namespace

// One interpretation of a definition: the pen, its stroke and the position stack. Operands read past
// the definition's length read as 0, so every run of operands ends inside it.
class KvShxShapeRun {
public:
    // The list is held by reference, so strokes land directly in the caller's list. The scale is a
    // copy: codes 3 and 4 inside a subshape do not change the scale of the shape that refers to
    // it.
    KvShxShapeRun(KvShxFile& font, const unsigned char* bytes, int length, double scale,
        KvShxFile::ShxFileFormat format, KvShxFile::stuShxPline*& list)
        : m_font(font)
        , m_bytes(bytes)
        , m_length(length)
        , m_scale(scale)
        , m_format(format)
        , m_list(list)
        , m_twoByteSubshapes(hasTwoByteSubshapes(font.fileName))
    {
    }

    void run(double& x, double& y, double& advance)
    {
        m_x = x;
        m_y = y;
        restart();
        // The commands follow the zero byte that ends the name; without one there are none.
        const unsigned char* end = m_bytes + m_length;
        int position = int(std::find(m_bytes, end, 0) - m_bytes) + 1;
        bool skip = false;
        // A zero where a command is expected ends the definition. The stopped flag belongs to the
        // whole glyph, so when a subshape reaches the point limit, the loops of the shapes around
        // it end too.
        while (position < m_length && at(position) != 0 && !m_font.m_run.stopped) {
            const int code = at(position);
            const int length = commandLength(position);
            // Code 14 makes the next command be stepped over with its operands: after 14, the
            // bytes 8, 5, 5 are passed as one three-byte command. A 14 or 15 met while skipping
            // leaves the skip pending for the command after it.
            if (skip) {
                // A skipped subshape reference still ends the stroke there.
                if (code == 7 && m_penDown)
                    splitStroke();
                if (code != 14 && code != 15)
                    skip = false;
            } else if (code == 14) {
                skip = true;
            } else {
                execute(position);
            }
            position += length;
        }
        // A big font's advance comes from the font's height, doubled to match the scale of 2.0
        // that Get starts with; in other formats it is wherever the pen stopped. Nested runs
        // compute it too, but drawSubshape ignores it.
        advance = m_format == KvShxFile::kShxBigfont ? 2.0 * m_font.height : m_x;
        if (m_penDown)
            emit();
        x = m_x;
        y = m_y;
    }

private:
    // Yields 0 outside the definition, so a truncated command is read as if padded with zeros.
    int at(int position) const { return position >= 0 && position < m_length ? m_bytes[position] : 0; }
    int signedAt(int position) const { return int(static_cast<signed char>(at(position))); }

    // Bytes of the command at the position, its operands included.
    int commandLength(int position) const
    {
        // Must agree with how execute reads the operands, or the walk would take operands for
        // commands. Codes 9 and 13 have no fixed length: their operands run to a pair of zeros,
        // which is counted. So 9, 3, 4, 0, 0 takes 5 bytes and 13, 3, 4, 20, 0, 0 takes 6. When
        // the zeros are missing, the result reaches or passes the end of the definition, which
        // ends the loop in run.
        const int code = at(position);
        if (code > 15)
            return 1;
        switch (code) {
        case 3:
        case 4:
            return 2;
        case 7:
            return subshape(position).second;
        case 8:
        case 10:
            return 3;
        case 9: {
            int p = position + 1;
            while (p < m_length) {
                const bool last = at(p) == 0 && at(p + 1) == 0;
                p += 2;
                if (last)
                    break;
            }
            return p - position;
        }
        case 11:
            return 6;
        case 12:
            return 4;
        case 13: {
            int p = position + 1;
            while (p < m_length) {
                if (at(p) == 0 && at(p + 1) == 0) {
                    p += 2;
                    break;
                }
                p += 3;
            }
            return p - position;
        }
        default:
            return 1;
        }
    }

    // The shape number a subshape reference names and the bytes the command takes.
    std::pair<unsigned, int> subshape(int position) const
    {
        // Used both to step over the command and to draw it, so number and length stay in step. In
        // the fonts with two-byte references, the high byte comes first: 1, 5 names shape 261. If
        // the second byte lies past the definition, it counts as 0 and the command takes 2 bytes.
        const unsigned first = unsigned(at(position + 1));
        if (first != 0) {
            if (!m_twoByteSubshapes)
                return { first, 2 };
            if (position + 2 >= m_length)
                return { first * 256, 2 };
            return { first * 256 + unsigned(at(position + 2)), 3 };
        }
        switch (m_format) {
        case KvShxFile::kShxBigfont:
            return { unsigned(at(position + 2)) * 256 + unsigned(at(position + 3)), 4 };
        case KvShxFile::kShxUnifont:
            return { unsigned(at(position + 2)), 3 };
        default:
            return { unsigned(at(position + 2)) * 256, 3 };
        }
    }

    void execute(int position)
    {
        const int code = at(position);
        // The high four bits are the length and the low four the direction. For example, 0x23 is
        // length 2 in direction 3, whose step is (0.5, 1), so the move is (1, 2); at scale 2.0 the
        // pen travels (2, 4).
        if (code > 15) {
            const double* step = kSteps[code & 0x0F];
            const double length = double(code >> 4);
            move(length * step[0], length * step[1]);
            return;
        }
        switch (code) {
        case 1:
            // A pen that is already down keeps its stroke; restarting here would lose the points
            // gathered so far.
            if (!m_penDown) {
                m_penDown = true;
                restart();
            }
            break;
        case 2:
            // The points are cleared because emit leaves them in place. While the pen is up the
            // stroke stays empty, and code 1 begins it again at the current position.
            if (m_penDown) {
                emit();
                m_points.clear();
                m_penDown = false;
            }
            break;
        case 3:
            // A zero divisor is ignored and the scale stays as it was.
            if (at(position + 1) != 0)
                setScale(m_scale / at(position + 1));
            break;
        case 4:
            setScale(m_scale * at(position + 1));
            break;
        case 5:
            m_stack.emplace_back(m_x, m_y);
            break;
        case 6:
            // A pop without a matching push is ignored. Only the position comes back, not the
            // scale or the pen state. With the pen down the stroke is split, otherwise a line
            // would join the old position to the restored one.
            if (!m_stack.empty()) {
                const TbGePoint2d popped = m_stack.back();
                m_stack.pop_back();
                m_x = popped.x;
                m_y = popped.y;
                if (m_penDown)
                    splitStroke();
            }
            break;
        case 7:
            drawSubshape(position);
            break;
        case 8:
            move(signedAt(position + 1), signedAt(position + 2));
            break;
        case 9:
            // The stopped flag is not looked at between pairs, so the glyph may pass
            // kGlyphPointLimit by what is left of this one command.
            for (int p = position + 1; p < m_length && (at(p) != 0 || at(p + 1) != 0); p += 2)
                move(signedAt(p), signedAt(p + 1));
            break;
        case 10:
            octantArc(at(position + 1), at(position + 2));
            break;
        case 11:
            fractionalArc(position);
            break;
        case 12:
            bulgeArc(signedAt(position + 1), signedAt(position + 2), signedAt(position + 3));
            break;
        case 13:
            for (int p = position + 1; p < m_length && (at(p) != 0 || at(p + 1) != 0); p += 3)
                bulgeArc(signedAt(p), signedAt(p + 1), signedAt(p + 2));
            break;
        default: // 15 does nothing
            break;
        }
    }

    void setScale(double scale)
    {
        // A value out of range leaves the previous scale in force. This also rejects a multiplier
        // of 0 from code 4, which would collapse the rest of the shape to a point, and keeps
        // repeated scaling from running towards zero or infinity.
        if (scale >= kMinScale && scale <= kMaxScale)
            m_scale = scale;
    }

    void move(double dx, double dy)
    {
        m_x += m_scale * dx;
        m_y += m_scale * dy;
        if (m_penDown) {
            m_points.emplace_back(m_x, m_y);
            count(1);
        }
    }

    // Counts points towards the glyph's limit.
    void count(int points)
    {
        // The total lives in the font, not in this run, so points of nested subshapes add up with
        // those of the shapes around them.
        KvShxFile::GlyphRun& glyph = m_font.m_run;
        glyph.points += points;
        if (glyph.points >= KvShxFile::kGlyphPointLimit)
            glyph.stopped = true;
    }

    // The stroke holds the pen position alone.
    void restart()
    {
        m_points.assign(1, TbGePoint2d(m_x, m_y));
    }

    // Puts the stroke, when it has a segment, at the head of the list.
    void emit()
    {
        // A single point is only the starting position and draws nothing. The points are not
        // cleared here: a caller that goes on must clear or restart, or the same segments would be
        // emitted twice.
        if (m_points.size() < 2)
            return;
        KvShxFile::stuShxPline* stroke = newStroke(m_points);
        stroke->next = m_list;
        m_list = stroke;
    }

    // Ends the stroke and goes on with a new one at the pen position.
    void splitStroke()
    {
        emit();
        restart();
    }

    void drawSubshape(int position)
    {
        // The caller's stroke is finished first, so its segments stay separate from the strokes of
        // the subshape, which starts with its own pen down. The subshape gets the current scale
        // and moves m_x and m_y through the pointers. When GetCall refuses the reference, the pen
        // stays put and the shape goes on from there.
        if (m_penDown) {
            emit();
            m_points.clear();
        }
        double advance = 0.0;
        m_font.GetCall(
            uint16_t(subshape(position).first), advance, true, m_scale, m_format, m_list, &m_x, &m_y);
        // The pen is where the subshape left it; a pen-down move draws on from there.
        if (m_penDown)
            restart();
    }

    // The arc of the circle about (cx, cy) from the start to the end angle (degrees, counter-clockwise
    // when end > start): the pen moves to its end and, when down, draws it.
    void arc(double cx, double cy, double radius, double start, double end)
    {
        // The end is computed from the signed angles before they are sorted, since DisperseArc
        // wants them ascending: a clockwise arc from 90 to 0 degrees is stored as 0 to 90 but
        // still leaves the pen at 0. With the pen down, the line stroke before the arc is emitted
        // and a new one starts at the arc's end, so the arc remains a stroke of its own.
        const double ex = cx + radius * std::cos(radians(end));
        const double ey = cy + radius * std::sin(radians(end));
        if (m_penDown) {
            emit();
            m_x = ex;
            m_y = ey;
            restart();
            const double from = radians(std::min(start, end));
            const double to = radians(std::max(start, end));
            TbArray<TbGePoint2d> points;
            KvShxFile::DisperseArc(TbGePoint3d(cx, cy, 0.0), radius, from, to, points);
            count(points.length());
            KvShxFile::AddShxArcPointData(points, m_list, cx, cy, radius, from, to);
        }
        m_x = ex;
        m_y = ey;
    }

    // An arc through the pen with the start angle and the signed span (degrees).
    void arcFromPen(double radius, double start, double span)
    {
        // The centre is placed so that the pen lies on the circle at the start angle. With the pen
        // at (10, 0), radius 5 and start 0, the centre is (5, 0), and a span of 90 ends at (5, 5).
        const double cx = m_x - radius * std::cos(radians(start));
        const double cy = m_y - radius * std::sin(radians(start));
        arc(cx, cy, radius, start, start + span);
    }

    void octantArc(int radius, int octants)
    {
        // Bit 7 gives the direction, bits 4 to 6 the starting octant and the low four bits the
        // number of octants, 0 meaning a full circle. So 0x12 runs from 45 to 135 degrees, and
        // 0x92 from 45 to -45.
        const bool clockwise = (octants & 0x80) != 0;
        const int first = (octants >> 4) & 0x07;
        const int count = octants & 0x0F;
        const double span = count == 0 ? 360.0 : 45.0 * count;
        arcFromPen(m_scale * radius, 45.0 * first, clockwise ? -span : span);
    }

    void fractionalArc(int position)
    {
        const double startOffset = at(position + 1);
        const double endOffset = at(position + 2);
        const double radius = m_scale * (at(position + 3) * 256 + at(position + 4));
        const int octants = at(position + 5);
        const bool clockwise = (octants & 0x80) != 0;
        const int first = (octants >> 4) & 0x07;
        int count = octants & 0x07;
        if (count == 0)
            count = 8;
        // A nonzero end offset means the last octant is only partly drawn, so it is left out of
        // the whole ones. With offsets 128 and 64 and octant byte 0x23, the start is 90 + 22.5 =
        // 112.5 and the end is 90 + 2 * 45 + 11.25 = 191.25. With an end offset of 0 all three
        // octants count and the end is 225.
        const int used = endOffset == 0 ? count : count - 1;
        const double sign = clockwise ? -1.0 : 1.0;
        const double start = 45.0 * first + sign * 45.0 * startOffset / 256.0;
        const double end = 45.0 * first + sign * (45.0 * used + 45.0 * endOffset / 256.0);
        arcFromPen(radius, start, end - start);
    }

    void bulgeArc(int dx, int dy, int bulge)
    {
        if (bulge == 0) {
            move(dx, dy);
            return;
        }
        // A bulge over no chord has no circle: nothing is drawn.
        if (dx == 0 && dy == 0)
            return;
        // The arc's height over the chord is |bulge| / 127 of half the chord, and the radius
        // follows from it. For (10, 0) with bulge 127 the chord is 10, the height 5, the radius 5
        // and the span 180. The height cannot be 0, because zero bulges and zero chords have
        // returned already. The angles do not depend on the scale, so only the radius is
        // multiplied by it.
        const double chord = std::sqrt(double(dx * dx + dy * dy));
        const double sagitta = std::abs(bulge) * chord / 127.0 / 2.0;
        const double radius = (sagitta * sagitta + chord * chord / 4.0) / (2.0 * sagitta);
        // Rounding can push the ratio slightly above 1 for a half circle, where acos would give
        // NaN.
        const double q = std::clamp(chord / 2.0 / radius, -1.0, 1.0);
        const double span = 2.0 * (90.0 - std::acos(q) * 180.0 / kPi);
        const double start = KvShxFile::GetStartAngle(dx, dy, span, static_cast<signed char>(bulge));
        arcFromPen(m_scale * radius, start, bulge > 0 ? span : -span);
    }

    KvShxFile& m_font;
    const unsigned char* m_bytes;
    int m_length;
    double m_scale;
    KvShxFile::ShxFileFormat m_format;
    KvShxFile::stuShxPline*& m_list;
    bool m_twoByteSubshapes;
    double m_x = 0.0;
    double m_y = 0.0;
    // Each run begins with the pen down, a nested one too, whatever the pen state of the shape
    // that refers to it.
    bool m_penDown = true;
    std::vector<TbGePoint2d> m_points;
    std::vector<TbGePoint2d> m_stack;
};

KvShxFile::stuShxPline* KvShxFile::Get(unsigned short code, double& advance, double& cellHeight, double& width,
    bool& found, double* inkLeft, const stuShxData** data)
{
    // Callers must test found rather than the returned pointer, since a blank character also gives
    // null. When found stays false, the other outputs are left untouched.
    found = false;
    if (indexMap.empty())
        return nullptr;
    auto cached = glyphCache.find(code);
    if (cached == glyphCache.end()) {
        stuShxPline* list = nullptr;
        double interpretedAdvance = 0.0;
        // A failure is not cached, so the next request for the code tries again.
        if (!GetCall(code, interpretedAdvance, false, 2.0, format, list, nullptr, nullptr))
            return nullptr;
        stuShxData glyph { interpretedAdvance, 2.0 * height, 0.0, 0.0, 0.0, list };
        double minX = -kInvalidData, maxX = -kInvalidData, minY = -kInvalidData, maxY = -kInvalidData;
        if (getShxRealRange(list, minX, maxX, minY, maxY)) {
            glyph.inkWidth = maxX - minX;
            glyph.inkLeft = minX;
            glyph.inkTop = maxY;
        }
        // The order matters: in a linetype-shape file the ink width replaces even a fixed advance.
        if (fixedAdvance != -1.0)
            glyph.advance = fixedAdvance;
        if (format == kShxLinetypeShape)
            glyph.advance = glyph.inkWidth;
        // A std::map keeps its elements in place as others are added, so pointers handed out
        // through data survive later calls.
        cached = glyphCache.emplace(code, glyph).first;
    }
    const stuShxData& glyph = cached->second;
    advance = glyph.advance;
    cellHeight = glyph.cellHeight;
    width = glyph.inkWidth;
    found = true;
    if (inkLeft)
        *inkLeft = glyph.inkLeft;
    if (data)
        *data = &glyph;
    return glyph.plines;
}

bool KvShxFile::GetCall(unsigned short number, double& advance, bool nested, double scale, ShxFileFormat shapeFormat,
    stuShxPline*& list, double* x, double* y)
{
    const stuShxIndex* entry = indexMap.find(number);
    if (entry == nullptr || entry->length > kMaxDefinitionLength || !file)
        return false;
    const stuShxIndex& index = *entry;
    if (nested) {
        // Short definitions are charged the minimum: one of 20 bytes costs 64, so a glyph can
        // follow at most 65536 / 64 = 1024 references. The outermost definition is not charged.
        const int cost = std::max<int>(index.length, kSubshapeCost);
        if (m_run.depth >= kMaxSubshapeDepth || m_run.work + cost > kGlyphWorkBytes)
            return false;
        m_run.work += cost;
    }
    // Each level needs a buffer of its own, because the outer definition is still being walked
    // while the inner one is read. With 16 nested levels that makes up to 17 buffers of 4096 bytes
    // on the stack.
    std::array<unsigned char, kMaxDefinitionLength + 1> bytes;
    if (file->Seek(long(index.offset), KvFile::begin) != long(index.offset)
        || file->Read(bytes.data(), index.length) != index.length)
        return false;
    m_run.depth += nested ? 1 : 0;
    RealGenShape(bytes.data(), index, advance, nested, scale, shapeFormat, list, x, y);
    m_run.depth -= nested ? 1 : 0;
    return true;
}

bool KvShxFile::RealGenShape(const unsigned char* bytes, const stuShxIndex& index, double& advance, bool nested,
    double scale, ShxFileFormat shapeFormat, stuShxPline*& list, double* x, double* y)
{
    // Clearing the limits for a nested shape would let references that go round in a circle
    // recurse without end.
    if (!nested)
        m_run = GlyphRun();
    double penX = 0.0;
    double penY = 0.0;
    if (nested && x && y) {
        penX = *x;
        penY = *y;
    }
    KvShxShapeRun(*this, bytes, index.length, scale, shapeFormat, list).run(penX, penY, advance);
    if (x && y) {
        *x = penX;
        *y = penY;
    }
    return true;
}

void KvShxFile::DisperseArc(TbGePoint3d centre, double radius, double from, double to, TbArray<TbGePoint2d>& points)
{
    if (std::abs(radius) <= DBL_EPSILON) {
        points.append(TbGePoint2d(centre.x, centre.y));
        return;
    }
    if (to < from)
        std::swap(from, to);
    // Octant counts above 8 give spans beyond a full turn, such as 15 * 45 = 675 degrees; these
    // are cut to one turn so that the circle is not traced twice.
    to = std::min(to, from + 2.0 * kPi);
    const TbGeCircArc2d circle(TbGePoint2d(centre.x, centre.y), std::abs(radius), from, to, TbGeVector2d(1.0, 0.0), false);
    TbArray<double> params;
    // The tolerance is the height of a chord spanning 5 degrees, so it grows with the radius:
    // about 0.095 for a radius of 100.
    circle.getSamplePoints(std::abs(radius) * (1.0 - std::cos(radians(2.5))), points, params);
}

void KvShxFile::AddShxArcPointData(const TbArray<TbGePoint2d>& points, stuShxPline*& list, double cx, double cy,
    double radius, double from, double to)
{
    // Drops the lone centre point that DisperseArc gives for a zero radius.
    if (points.length() < 2)
        return;
    std::vector<TbGePoint2d> copied(points.length());
    for (int i = 0; i < points.length(); ++i)
        copied[size_t(i)] = points[i];
    stuShxPline* stroke = newStroke(copied);
    stroke->centerX = cx;
    stroke->centerY = cy;
    stroke->radius = radius;
    stroke->startAngle = from;
    // The stored end is slightly short of the angle given, so code reading it must not expect an
    // exact full turn. The points are not affected.
    stroke->endAngle = to - 1e-13;
    stroke->isArc = true;
    stroke->next = list;
    list = stroke;
}

double KvShxFile::GetStartAngle(double dx, double dy, double span, signed char bulge)
{
    // The middle of the arc lies at right angles to the chord as seen from the centre: 90 degrees
    // less than the chord's direction when counter-clockwise, 90 more when clockwise. Half the
    // span back from there is the start. For chord (0, 10), span 90 and a positive bulge, the
    // middle is 0 and the start -45. The arctangent covers only half the directions, hence the
    // added 180, and a horizontal chord is handled apart to avoid dividing by zero. Results may
    // lie outside 0 to 360.
    const double half = span / 2.0;
    const double a = dy != 0.0 ? std::atan(-dx / dy) * 180.0 / kPi : 0.0;
    if (bulge > 0) {
        if (dy == 0.0)
            return dx > 0.0 ? 270.0 - half : 90.0 - half;
        return dy > 0.0 ? a - half : a + 180.0 - half;
    }
    if (bulge < 0) {
        if (dy == 0.0)
            return dx < 0.0 ? 270.0 + half : 90.0 + half;
        return dy < 0.0 ? a + half : a + 180.0 + half;
    }
    return 0.0;
}

bool KvShxFile::getShxRealRange(const stuShxPline* list, double& minX, double& maxX, double& minY, double& maxY)
{
    if (!list)
        return false;
    // Callers set all four values to -kInvalidData first; the margin of 1 avoids an exact
    // comparison of doubles.
    constexpr double kUnset = -kInvalidData + 1.0;
    bool any = false;
    for (const stuShxPline* stroke = list; stroke; stroke = stroke->next) {
        for (int i = 0; i < stroke->count; ++i) {
            const TbGePoint2d p = stroke->point(i);
            any = true;
            if (minX < kUnset || p.x < minX)
                minX = p.x;
            if (maxX < kUnset || p.x > maxX)
                maxX = p.x;
            if (minY < kUnset || p.y < minY)
                minY = p.y;
            if (maxY < kUnset || p.y > maxY)
                maxY = p.y;
        }
    }
    // Only the x values are reset; the y values keep what the caller passed in.
    if (!any) {
        minX = 0.0;
        maxX = 0.0;
    }
    return any;
}

void KvShxFile::FrreShxData(const stuShxData& data)
{
    for (stuShxPline* stroke = data.plines; stroke;) {
        // The link is read before the stroke that holds it is deleted. The arrays must be cast
        // back to the type they were allocated as, because delete[] cannot be used on a void
        // pointer. The record keeps its old plines pointer, so the caller must discard it
        // afterwards.
        stuShxPline* next = stroke->next;
        if (stroke->isDouble != 0) {
            delete[] static_cast<double*>(stroke->xs);
            delete[] static_cast<double*>(stroke->ys);
        } else {
            delete[] static_cast<int32_t*>(stroke->xs);
            delete[] static_cast<int32_t*>(stroke->ys);
        }
        delete stroke;
        stroke = next;
    }
}
