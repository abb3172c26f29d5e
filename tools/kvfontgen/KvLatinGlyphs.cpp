#include "tools/kvfontgen/KvLatinGlyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

using Point = std::pair<int, int>; // x, height above the baseline
using Stroke = std::vector<Point>;

// A glyph upright on its baseline.
struct Letter {
    int left = 0;
    int right = 0;
    std::vector<Stroke> strokes;
};

struct Box {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int centre() const { return int(std::floor((minX + maxX) / 2.0)); }
};

Box boxOf(const Letter& l)
{
    Box b { 1 << 20, -(1 << 20), 1 << 20, -(1 << 20) };
    for (const Stroke& s : l.strokes)
        for (const auto& [x, y] : s) {
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y);
            b.maxY = std::max(b.maxY, y);
        }
    if (l.strokes.empty())
        b = Box {};
    return b;
}

enum class Mark {
    Acute,
    Grave,
    Circumflex,
    Caron,
    Tilde,
    Diaeresis,
    Dot,
    Ring,
    Macron,
    Breve,
    DoubleAcute,
    Cedilla,
    Ogonek,
    CommaBelow,
    TurnedComma, // a comma turned over, above the letter
    Apostrophe, // the caron of a letter with an ascender: a comma after its stem's top
};

// Stand-ins for base letters that are not ASCII characters.
constexpr char kDotlessI = 1;
constexpr char kDotlessJ = 2;

struct Accented {
    uint16_t code;
    char base;
    Mark mark;
};

constexpr Accented kAccented[] = {
    { 0xC0, 'A', Mark::Grave }, { 0xC1, 'A', Mark::Acute }, { 0xC2, 'A', Mark::Circumflex },
    { 0xC3, 'A', Mark::Tilde }, { 0xC4, 'A', Mark::Diaeresis }, { 0xC5, 'A', Mark::Ring },
    { 0xC7, 'C', Mark::Cedilla }, { 0xC8, 'E', Mark::Grave }, { 0xC9, 'E', Mark::Acute },
    { 0xCA, 'E', Mark::Circumflex }, { 0xCB, 'E', Mark::Diaeresis }, { 0xCC, 'I', Mark::Grave },
    { 0xCD, 'I', Mark::Acute }, { 0xCE, 'I', Mark::Circumflex }, { 0xCF, 'I', Mark::Diaeresis },
    { 0xD1, 'N', Mark::Tilde }, { 0xD2, 'O', Mark::Grave }, { 0xD3, 'O', Mark::Acute },
    { 0xD4, 'O', Mark::Circumflex }, { 0xD5, 'O', Mark::Tilde }, { 0xD6, 'O', Mark::Diaeresis },
    { 0xD9, 'U', Mark::Grave }, { 0xDA, 'U', Mark::Acute }, { 0xDB, 'U', Mark::Circumflex },
    { 0xDC, 'U', Mark::Diaeresis }, { 0xDD, 'Y', Mark::Acute }, { 0xE0, 'a', Mark::Grave },
    { 0xE1, 'a', Mark::Acute }, { 0xE2, 'a', Mark::Circumflex }, { 0xE3, 'a', Mark::Tilde },
    { 0xE4, 'a', Mark::Diaeresis }, { 0xE5, 'a', Mark::Ring }, { 0xE7, 'c', Mark::Cedilla },
    { 0xE8, 'e', Mark::Grave }, { 0xE9, 'e', Mark::Acute }, { 0xEA, 'e', Mark::Circumflex },
    { 0xEB, 'e', Mark::Diaeresis }, { 0xEC, kDotlessI, Mark::Grave }, { 0xED, kDotlessI, Mark::Acute },
    { 0xEE, kDotlessI, Mark::Circumflex }, { 0xEF, kDotlessI, Mark::Diaeresis }, { 0xF1, 'n', Mark::Tilde },
    { 0xF2, 'o', Mark::Grave }, { 0xF3, 'o', Mark::Acute }, { 0xF4, 'o', Mark::Circumflex },
    { 0xF5, 'o', Mark::Tilde }, { 0xF6, 'o', Mark::Diaeresis }, { 0xF9, 'u', Mark::Grave },
    { 0xFA, 'u', Mark::Acute }, { 0xFB, 'u', Mark::Circumflex }, { 0xFC, 'u', Mark::Diaeresis },
    { 0xFD, 'y', Mark::Acute }, { 0xFF, 'y', Mark::Diaeresis },
    { 0x100, 'A', Mark::Macron }, { 0x101, 'a', Mark::Macron }, { 0x102, 'A', Mark::Breve },
    { 0x103, 'a', Mark::Breve }, { 0x104, 'A', Mark::Ogonek }, { 0x105, 'a', Mark::Ogonek },
    { 0x106, 'C', Mark::Acute }, { 0x107, 'c', Mark::Acute }, { 0x108, 'C', Mark::Circumflex },
    { 0x109, 'c', Mark::Circumflex }, { 0x10A, 'C', Mark::Dot }, { 0x10B, 'c', Mark::Dot },
    { 0x10C, 'C', Mark::Caron }, { 0x10D, 'c', Mark::Caron }, { 0x10E, 'D', Mark::Caron },
    { 0x10F, 'd', Mark::Apostrophe }, { 0x112, 'E', Mark::Macron }, { 0x113, 'e', Mark::Macron },
    { 0x114, 'E', Mark::Breve }, { 0x115, 'e', Mark::Breve }, { 0x116, 'E', Mark::Dot },
    { 0x117, 'e', Mark::Dot }, { 0x118, 'E', Mark::Ogonek }, { 0x119, 'e', Mark::Ogonek },
    { 0x11A, 'E', Mark::Caron }, { 0x11B, 'e', Mark::Caron }, { 0x11C, 'G', Mark::Circumflex },
    { 0x11D, 'g', Mark::Circumflex }, { 0x11E, 'G', Mark::Breve }, { 0x11F, 'g', Mark::Breve },
    { 0x120, 'G', Mark::Dot }, { 0x121, 'g', Mark::Dot }, { 0x122, 'G', Mark::CommaBelow },
    { 0x123, 'g', Mark::TurnedComma }, { 0x124, 'H', Mark::Circumflex }, { 0x125, 'h', Mark::Circumflex },
    { 0x128, 'I', Mark::Tilde }, { 0x129, kDotlessI, Mark::Tilde }, { 0x12A, 'I', Mark::Macron },
    { 0x12B, kDotlessI, Mark::Macron }, { 0x12C, 'I', Mark::Breve }, { 0x12D, kDotlessI, Mark::Breve },
    { 0x12E, 'I', Mark::Ogonek }, { 0x12F, 'i', Mark::Ogonek }, { 0x130, 'I', Mark::Dot },
    { 0x134, 'J', Mark::Circumflex }, { 0x135, kDotlessJ, Mark::Circumflex }, { 0x136, 'K', Mark::CommaBelow },
    { 0x137, 'k', Mark::CommaBelow }, { 0x139, 'L', Mark::Acute }, { 0x13A, 'l', Mark::Acute },
    { 0x13B, 'L', Mark::CommaBelow }, { 0x13C, 'l', Mark::CommaBelow }, { 0x13D, 'L', Mark::Apostrophe },
    { 0x13E, 'l', Mark::Apostrophe }, { 0x143, 'N', Mark::Acute }, { 0x144, 'n', Mark::Acute },
    { 0x145, 'N', Mark::CommaBelow }, { 0x146, 'n', Mark::CommaBelow }, { 0x147, 'N', Mark::Caron },
    { 0x148, 'n', Mark::Caron }, { 0x14C, 'O', Mark::Macron }, { 0x14D, 'o', Mark::Macron },
    { 0x14E, 'O', Mark::Breve }, { 0x14F, 'o', Mark::Breve }, { 0x150, 'O', Mark::DoubleAcute },
    { 0x151, 'o', Mark::DoubleAcute }, { 0x154, 'R', Mark::Acute }, { 0x155, 'r', Mark::Acute },
    { 0x156, 'R', Mark::CommaBelow }, { 0x157, 'r', Mark::CommaBelow }, { 0x158, 'R', Mark::Caron },
    { 0x159, 'r', Mark::Caron }, { 0x15A, 'S', Mark::Acute }, { 0x15B, 's', Mark::Acute },
    { 0x15C, 'S', Mark::Circumflex }, { 0x15D, 's', Mark::Circumflex }, { 0x15E, 'S', Mark::Cedilla },
    { 0x15F, 's', Mark::Cedilla }, { 0x160, 'S', Mark::Caron }, { 0x161, 's', Mark::Caron },
    { 0x162, 'T', Mark::Cedilla }, { 0x163, 't', Mark::Cedilla }, { 0x164, 'T', Mark::Caron },
    { 0x165, 't', Mark::Apostrophe }, { 0x168, 'U', Mark::Tilde }, { 0x169, 'u', Mark::Tilde },
    { 0x16A, 'U', Mark::Macron }, { 0x16B, 'u', Mark::Macron }, { 0x16C, 'U', Mark::Breve },
    { 0x16D, 'u', Mark::Breve }, { 0x16E, 'U', Mark::Ring }, { 0x16F, 'u', Mark::Ring },
    { 0x170, 'U', Mark::DoubleAcute }, { 0x171, 'u', Mark::DoubleAcute }, { 0x172, 'U', Mark::Ogonek },
    { 0x173, 'u', Mark::Ogonek }, { 0x174, 'W', Mark::Circumflex }, { 0x175, 'w', Mark::Circumflex },
    { 0x176, 'Y', Mark::Circumflex }, { 0x177, 'y', Mark::Circumflex }, { 0x178, 'Y', Mark::Diaeresis },
    { 0x179, 'Z', Mark::Acute }, { 0x17A, 'z', Mark::Acute }, { 0x17B, 'Z', Mark::Dot },
    { 0x17C, 'z', Mark::Dot }, { 0x17D, 'Z', Mark::Caron }, { 0x17E, 'z', Mark::Caron },
};

class Composer {
public:
    Composer(const std::vector<KvHersheyFont::Glyph>& glyphs, int baseline)
        : glyphs(glyphs)
        , baseline(baseline)
    {
        cap = boxOf(ascii('H')).maxY;
        xHeight = boxOf(ascii('x')).maxY;
        for (int c = 33; c < 127; ++c)
            ascent = std::max(ascent, boxOf(ascii(char(c))).maxY);
        if (cap < 4 || xHeight < 2 || xHeight >= cap)
            throw std::runtime_error("a Hershey font without the capitals and small letters to compose from");
    }

    std::vector<std::pair<uint16_t, KvHersheyFont::Glyph>> all()
    {
        std::vector<std::pair<uint16_t, KvHersheyFont::Glyph>> out;
        for (int code = 0xA0; code <= 0x17F; ++code) {
            if (code == 0xB0 || code == 0xB1)
                continue;
            Letter l;
            if (!compose(uint16_t(code), l))
                continue;
            out.emplace_back(uint16_t(code), toHershey(l));
        }
        return out;
    }

private:
    // A length given on capitals 21 units high, in the font's units.
    int u(double v) const { return int(std::lround(v * cap / 21.0)); }
    Point p(double x, double y) const { return { u(x), u(y) }; }
    Stroke line(std::initializer_list<std::pair<double, double>> points) const
    {
        Stroke s;
        for (const auto& [x, y] : points)
            s.push_back(p(x, y));
        return s;
    }

    Letter ascii(char c) const
    {
        const KvHersheyFont::Glyph& g = glyphs.at(size_t(c - 32));
        Letter l { g.left, g.right, {} };
        for (const auto& stroke : g.strokes) {
            Stroke s;
            for (const auto& [x, y] : stroke)
                s.emplace_back(x, baseline - y);
            l.strokes.push_back(std::move(s));
        }
        return l;
    }

    KvHersheyFont::Glyph toHershey(const Letter& l) const
    {
        KvHersheyFont::Glyph g;
        g.left = l.left;
        g.right = l.right;
        for (const Stroke& s : l.strokes) {
            std::vector<std::pair<int, int>> points;
            for (const auto& [x, y] : s)
                points.emplace_back(x, baseline - y);
            g.strokes.push_back(std::move(points));
        }
        return g;
    }

    // The letter without the strokes that lie wholly above its x-height (the dots of "i" and "j").
    Letter dotless(char c) const
    {
        Letter l = ascii(c);
        std::erase_if(l.strokes, [&](const Stroke& s) {
            return std::all_of(s.begin(), s.end(), [&](const Point& q) { return q.second > xHeight + u(1); });
        });
        return l;
    }

    Letter base(char c) const
    {
        if (c == kDotlessI)
            return dotless('i');
        if (c == kDotlessJ)
            return dotless('j');
        return ascii(c);
    }

    // The x of the letter's vertical stroke that reaches its top (the stem of "d", "l", "t", "L").
    static int stemX(const Letter& l)
    {
        const Box b = boxOf(l);
        for (const Stroke& s : l.strokes)
            if (s.size() >= 2 && s[0].first == s[1].first && std::max(s[0].second, s[1].second) == b.maxY)
                return s[0].first;
        return b.centre();
    }

    static void translate(Stroke& s, int dx, int dy)
    {
        for (auto& [x, y] : s) {
            x += dx;
            y += dy;
        }
    }

    // The Hershey comma (or apostrophe) moved so that its top sits at top and its middle at x.
    Stroke commaAt(char which, int x, int top, bool turned) const
    {
        Letter c = ascii(which);
        Stroke s = c.strokes.at(0);
        if (turned)
            for (auto& q : s)
                q = { -q.first, -q.second };
        const Box b = boxOf(Letter { 0, 0, { s } });
        translate(s, x - b.centre(), top - b.maxY);
        return s;
    }

    // A dot as the Hershey fonts draw theirs: a small diamond about its centre.
    Stroke dot(int x, int y) const
    {
        const int r = std::max(1, u(1));
        return { { x, y + r }, { x - r, y }, { x, y - r }, { x + r, y }, { x, y + r } };
    }

    // A closed polygon of n sides about (cx, cy), radii rx and ry, from angle a0 to a1 (degrees).
    Stroke arc(double cx, double cy, double rx, double ry, double a0, double a1, int n) const
    {
        Stroke s;
        for (int i = 0; i <= n; ++i) {
            const double a = (a0 + (a1 - a0) * i / n) * std::numbers::pi / 180.0;
            s.push_back(p(cx + rx * std::cos(a), cy + ry * std::sin(a)));
        }
        return s;
    }

    void addMark(Letter& l, Mark mark) const
    {
        const Box b = boxOf(l);
        const int cx = b.centre();
        // Above a capital or an ascender the mark is flat and low, inside the ascent; above a small
        // letter it has the room up to the capital height.
        const bool tall = b.maxY > xHeight + u(1);
        const int bottom = b.maxY + u(2);
        const int h = tall ? std::max(u(2), ascent - bottom) : std::min(u(5), std::max(u(2), ascent - bottom));
        const int w = tall ? u(3) : u(2);
        const int hc = std::min(h, u(4));
        const int ht = std::min(h, u(3));
        auto& s = l.strokes;
        switch (mark) {
        case Mark::Acute:
            s.push_back({ { cx - w + u(1), bottom }, { cx + w, bottom + h } });
            break;
        case Mark::Grave:
            s.push_back({ { cx + w - u(1), bottom }, { cx - w, bottom + h } });
            break;
        case Mark::Circumflex:
            s.push_back({ { cx - w - u(1), bottom }, { cx, bottom + hc }, { cx + w + u(1), bottom } });
            break;
        case Mark::Caron:
            s.push_back({ { cx - w - u(1), bottom + hc }, { cx, bottom }, { cx + w + u(1), bottom + hc } });
            break;
        case Mark::Tilde: {
            const int y = bottom + (h - ht) / 2;
            s.push_back({ { cx - u(4), y }, { cx - u(3), y + ht }, { cx - u(1), y + ht }, { cx + u(1), y },
                { cx + u(3), y }, { cx + u(4), y + ht } });
            break;
        }
        case Mark::Diaeresis:
            s.push_back(dot(cx - u(3), bottom + h / 2));
            s.push_back(dot(cx + u(3), bottom + h / 2));
            break;
        case Mark::Dot:
            s.push_back(dot(cx, bottom + h / 2));
            break;
        case Mark::Ring: {
            // Over a capital a flatter ring fills what is left of the ascent.
            const int r = u(2);
            const int y0 = tall ? std::max(b.maxY + u(1), ascent - u(3)) : bottom;
            const int y1 = tall ? ascent : bottom + 2 * r;
            const int m0 = y0 + (y1 - y0) / 3;
            const int m1 = y1 - (y1 - y0) / 3;
            s.push_back({ { cx - r / 2, y1 }, { cx + r / 2, y1 }, { cx + r, m1 }, { cx + r, m0 }, { cx + r / 2, y0 },
                { cx - r / 2, y0 }, { cx - r, m0 }, { cx - r, m1 }, { cx - r / 2, y1 } });
            break;
        }
        case Mark::Macron: {
            const int y = bottom + std::min(h / 2, u(2));
            s.push_back({ { cx - u(4), y }, { cx + u(4), y } });
            break;
        }
        case Mark::Breve:
            s.push_back({ { cx - u(3), bottom + ht }, { cx - u(2), bottom + ht / 3 }, { cx - u(1), bottom }, { cx + u(1), bottom },
                { cx + u(2), bottom + ht / 3 }, { cx + u(3), bottom + ht } });
            break;
        case Mark::DoubleAcute:
            s.push_back({ { cx - w - u(1), bottom }, { cx - u(1), bottom + h } });
            s.push_back({ { cx + u(1), bottom }, { cx + w + u(1), bottom + h } });
            break;
        case Mark::Cedilla: {
            const int y = std::min(b.minY, 0);
            s.push_back({ { cx, y }, { cx, y - u(2) }, { cx + u(2), y - u(3) }, { cx + u(2), y - u(5) },
                { cx, y - u(6) }, { cx - u(2), y - u(6) } });
            break;
        }
        case Mark::Ogonek: {
            // From the bottom of the letter's right side (the middle of a stem letter's foot).
            const int x = b.maxX - b.minX < u(4) ? cx + u(1) : b.maxX - u(1);
            const int y = std::min(b.minY, 0);
            s.push_back({ { x, y }, { x - u(2), y - u(2) }, { x - u(2), y - u(4) }, { x - u(1), y - u(5) },
                { x + u(1), y - u(5) } });
            break;
        }
        case Mark::CommaBelow:
            s.push_back(commaAt('\'', cx, std::min(b.minY, 0) - u(1), false));
            break;
        case Mark::TurnedComma:
            s.push_back(commaAt('\'', cx, bottom + h, true));
            break;
        case Mark::Apostrophe:
            s.push_back(commaAt('\'', stemX(l) + u(3), b.maxY, false));
            break;
        }
    }

    // Two letters side by side, the second moved left by overlap units.
    static Letter joined(const Letter& a, Letter b, int shift)
    {
        Letter out = a;
        for (Stroke& s : b.strokes) {
            translate(s, shift, 0);
            out.strokes.push_back(std::move(s));
        }
        out.right = b.right + shift;
        return out;
    }

    // The letter scaled by f and raised by dy (the small figures and ordinal letters).
    static Letter scaled(const Letter& l, double f, int dy)
    {
        Letter out { int(std::lround(l.left * f)), int(std::lround(l.right * f)), {} };
        for (const Stroke& s : l.strokes) {
            Stroke t;
            for (const auto& [x, y] : s)
                t.emplace_back(int(std::lround(x * f)), int(std::lround(y * f)) + dy);
            out.strokes.push_back(std::move(t));
        }
        return out;
    }

    Letter own(double left, double right, std::vector<Stroke> strokes) const
    {
        return Letter { u(left), u(right), std::move(strokes) };
    }

    // A mark with no letter under it, on a narrow cell.
    Letter spacingMark(Mark mark) const
    {
        const Letter apostrophe = ascii('\'');
        // An invisible base of the small letters' height to place the mark on.
        Letter l { apostrophe.left, apostrophe.right, { { { 0, 0 }, { 0, xHeight } } } };
        addMark(l, mark);
        l.strokes.erase(l.strokes.begin());
        return l;
    }

    Letter fraction(char top, char bottom) const
    {
        Letter l = own(-12, 12, { line({ { -5, 0 }, { 5, 21 } }) });
        const int raise = cap - u(10);
        for (Stroke s : scaled(ascii(top), 0.5, raise).strokes) {
            translate(s, -u(6), 0);
            l.strokes.push_back(std::move(s));
        }
        for (Stroke s : scaled(ascii(bottom), 0.5, 0).strokes) {
            translate(s, u(6), 0);
            l.strokes.push_back(std::move(s));
        }
        return l;
    }

    Letter ordinal(char c) const
    {
        Letter l = scaled(ascii(c), 0.6, cap - int(std::lround(xHeight * 0.6)));
        const Box b = boxOf(l);
        l.strokes.push_back({ { b.minX, cap - u(10) }, { b.maxX, cap - u(10) } });
        return l;
    }

    Letter circled(std::vector<Stroke> inner) const
    {
        Letter l = own(-13, 13, { arc(0, 10.5, 10, 10, 0, 360, 24) });
        for (Stroke& s : inner)
            l.strokes.push_back(std::move(s));
        return l;
    }

    bool compose(uint16_t code, Letter& l) const
    {
        for (const Accented& a : kAccented)
            if (a.code == code) {
                l = base(a.base);
                addMark(l, a.mark);
                return true;
            }
        switch (code) {
        case 0xA0: // no-break space
            l = ascii(' ');
            return true;
        case 0xA1: // inverted exclamation mark: "!" turned over, from the x-height down
        case 0xBF: { // inverted question mark
            const Letter upright = ascii(code == 0xA1 ? '!' : '?');
            l = Letter { upright.left, upright.right, {} };
            for (const Stroke& s : upright.strokes) {
                Stroke t;
                for (const auto& [x, y] : s)
                    t.emplace_back(-x, xHeight - y);
                l.strokes.push_back(std::move(t));
            }
            return true;
        }
        case 0xA2: { // cent: "c" struck through
            l = ascii('c');
            const int x = boxOf(l).centre();
            l.strokes.push_back({ { x, xHeight + u(3) }, { x, -u(3) } });
            return true;
        }
        case 0xA3: // pound
            l = own(-10, 10,
                { line({ { 6, 17 }, { 5, 19 }, { 3, 21 }, { 0, 21 }, { -2, 20 }, { -3, 18 }, { -3, 3 }, { -4, 1 },
                      { -6, 0 }, { 7, 0 } }),
                    line({ { -7, 11 }, { 3, 11 } }) });
            return true;
        case 0xA4: // currency sign: a ring with four spokes
            l = own(-10, 10,
                { arc(0, 9, 5, 5, 0, 360, 12), line({ { 4, 13 }, { 6, 15 } }), line({ { -4, 13 }, { -6, 15 } }),
                    line({ { 4, 5 }, { 6, 3 } }), line({ { -4, 5 }, { -6, 3 } }) });
            return true;
        case 0xA5: // yen: "Y" with two bars
            l = ascii('Y');
            l.strokes.push_back(line({ { -5, 8 }, { 5, 8 } }));
            l.strokes.push_back(line({ { -5, 4 }, { 5, 4 } }));
            return true;
        case 0xA6: { // broken bar: "|" with a gap at the middle
            l = ascii('|');
            const Box b = boxOf(l);
            const int x = b.centre();
            l.strokes = { { { x, b.maxY }, { x, xHeight - u(2) } }, { { x, u(6) }, { x, b.minY } } };
            return true;
        }
        case 0xA7: // section sign: two linked S curves
            l = own(-9, 9,
                { line({ { 5, 18 }, { 4, 20 }, { 2, 21 }, { -2, 21 }, { -4, 20 }, { -5, 18 }, { -4, 16 }, { -2, 15 },
                      { 3, 13 }, { 5, 11 }, { 5, 9 }, { 3, 7 } }),
                    line({ { -3, 15 }, { -5, 13 }, { -5, 11 }, { -3, 9 }, { 2, 7 }, { 4, 6 }, { 5, 4 }, { 4, 1 },
                        { 2, 0 }, { -2, 0 }, { -4, 1 }, { -5, 3 } }) });
            return true;
        case 0xA8:
            l = spacingMark(Mark::Diaeresis);
            return true;
        case 0xA9: // copyright: a circled "c"
            l = circled({ arc(0, 10.5, 5, 5, 40, 320, 12) });
            return true;
        case 0xAA:
            l = ordinal('a');
            return true;
        case 0xAB: // left guillemet
            l = own(-8, 8, { line({ { -1, 11 }, { -4, 7 }, { -1, 3 } }), line({ { 4, 11 }, { 1, 7 }, { 4, 3 } }) });
            return true;
        case 0xAC: // not sign
            l = own(-10, 10, { line({ { -7, 9 }, { 7, 9 }, { 7, 5 } }) });
            return true;
        case 0xAD: // soft hyphen
            l = ascii('-');
            return true;
        case 0xAE: // registered: a circled "R"
            l = circled({ line({ { -4, 4 }, { -4, 17 }, { 1, 17 }, { 3, 16 }, { 4, 14 }, { 3, 12 }, { 1, 11 }, { -4, 11 } }),
                line({ { 0, 11 }, { 4, 4 } }) });
            return true;
        case 0xAF:
            l = spacingMark(Mark::Macron);
            return true;
        case 0xB2:
        case 0xB3:
        case 0xB9:
            l = scaled(ascii(code == 0xB2 ? '2' : code == 0xB3 ? '3' : '1'), 0.5, cap - u(10));
            return true;
        case 0xB4:
            l = spacingMark(Mark::Acute);
            return true;
        case 0xB5: { // micro sign: "u" with a descending stem
            l = ascii('u');
            const Box b = boxOf(l);
            l.strokes.push_back({ { b.minX, xHeight }, { b.minX, -u(7) } });
            return true;
        }
        case 0xB6: // pilcrow
            l = own(-9, 9,
                { line({ { 2, 21 }, { 2, 0 } }), line({ { 5, 21 }, { 5, 0 } }),
                    line({ { 5, 21 }, { -2, 21 }, { -4, 20 }, { -5, 18 }, { -5, 15 }, { -4, 13 }, { -2, 12 }, { 2, 12 } }) });
            return true;
        case 0xB7: { // middle dot
            l = ascii('.');
            const Box b = boxOf(l);
            for (Stroke& s : l.strokes)
                translate(s, 0, xHeight / 2 + u(1) - (b.minY + b.maxY) / 2);
            return true;
        }
        case 0xB8:
            l = spacingMark(Mark::Cedilla);
            return true;
        case 0xBA:
            l = ordinal('o');
            return true;
        case 0xBB: // right guillemet
            l = own(-8, 8, { line({ { 1, 11 }, { 4, 7 }, { 1, 3 } }), line({ { -4, 11 }, { -1, 7 }, { -4, 3 } }) });
            return true;
        case 0xBC:
            l = fraction('1', '4');
            return true;
        case 0xBD:
            l = fraction('1', '2');
            return true;
        case 0xBE:
            l = fraction('3', '4');
            return true;
        case 0xC6: // AE
            l = own(-12, 13,
                { line({ { -10, 0 }, { 0, 21 }, { 10, 21 } }), line({ { 0, 21 }, { 0, 0 }, { 10, 0 } }),
                    line({ { 0, 11 }, { 8, 11 } }), line({ { -7, 7 }, { 0, 7 } }) });
            return true;
        case 0xD0: // Eth and D with stroke: a bar across the stem
        case 0x110: {
            l = ascii('D');
            const int x = stemX(l);
            l.strokes.push_back({ { x - u(3), cap / 2 }, { x + u(4), cap / 2 } });
            return true;
        }
        case 0xD7: { // multiplication sign, on the middle of "+"
            const Box plus = boxOf(ascii('+'));
            const int y = (plus.minY + plus.maxY) / 2;
            l = own(-9, 9, { { { u(-4), y - u(4) }, { u(4), y + u(4) } }, { { u(-4), y + u(4) }, { u(4), y - u(4) } } });
            return true;
        }
        case 0xD8: // O and o with a stroke, from below the letter to above it
        case 0xF8: {
            l = ascii(code == 0xD8 ? 'O' : 'o');
            const Box b = boxOf(l);
            l.strokes.push_back({ { b.minX - u(1), b.minY - u(1) }, { b.maxX + u(1), b.maxY + u(1) } });
            return true;
        }
        case 0xDE: { // thorn: the bowl of "P" moved down the stem
            l = ascii('P');
            const int x = stemX(l);
            for (Stroke& s : l.strokes)
                if (!(s.size() == 2 && s[0].first == x && s[1].first == x))
                    translate(s, 0, -u(5));
            return true;
        }
        case 0xDF: // sharp s
            l = own(-10, 9,
                { line({ { -6, 0 }, { -6, 16 }, { -5, 19 }, { -3, 21 }, { 0, 21 }, { 2, 20 }, { 3, 19 }, { 4, 17 },
                    { 4, 15 }, { 3, 13 }, { 0, 12 }, { 3, 11 }, { 5, 9 }, { 6, 7 }, { 6, 4 }, { 5, 2 }, { 3, 0 },
                    { 0, 0 }, { -2, 1 } }) });
            return true;
        case 0xE6: // ae, oe: the letters joined where the first one's right side is the second one's left
        case 0x153: {
            const Letter first = ascii(code == 0xE6 ? 'a' : 'o');
            const Letter second = ascii('e');
            l = joined(first, second, boxOf(first).maxX - boxOf(second).minX);
            return true;
        }
        case 0xF0: // eth: "o" with a curved ascender struck through
            l = ascii('o');
            l.strokes.push_back(line({ { 6, 10 }, { 5, 14 }, { 3, 17 }, { 0, 20 }, { -3, 21 } }));
            l.strokes.push_back(line({ { -3, 15 }, { 5, 20 } }));
            return true;
        case 0xF7: { // division sign: a bar between two dots, on the middle of "+"
            const Box plus = boxOf(ascii('+'));
            const int y = (plus.minY + plus.maxY) / 2;
            l = own(-9, 9, { { { u(-6), y }, { u(6), y } } });
            l.strokes.push_back(dot(0, y + u(5)));
            l.strokes.push_back(dot(0, y - u(5)));
            return true;
        }
        case 0xFE: { // thorn: "p" with its stem up to the ascender
            l = ascii('p');
            const Box b = boxOf(l);
            for (Stroke& s : l.strokes)
                for (auto& q : s)
                    if (q.first == b.minX && q.second == xHeight && s.size() == 2)
                        q.second = cap;
            return true;
        }
        case 0x111: { // d with stroke: a bar across the ascender
            l = ascii('d');
            const int x = stemX(l);
            l.strokes.push_back({ { x - u(3), cap - u(4) }, { x + u(3), cap - u(4) } });
            return true;
        }
        case 0x126: { // H with stroke: a bar over the crossbar, past both stems
            l = ascii('H');
            const Box b = boxOf(l);
            l.strokes.push_back({ { b.minX - u(2), cap - u(5) }, { b.maxX + u(2), cap - u(5) } });
            return true;
        }
        case 0x127: { // h with stroke: a bar across the ascender
            l = ascii('h');
            const int x = stemX(l);
            l.strokes.push_back({ { x - u(3), cap - u(4) }, { x + u(4), cap - u(4) } });
            return true;
        }
        case 0x131:
            l = dotless('i');
            return true;
        case 0x132:
        case 0x133: {
            const Letter first = ascii(code == 0x132 ? 'I' : 'i');
            const Letter second = ascii(code == 0x132 ? 'J' : 'j');
            l = joined(first, second, first.right - second.left);
            l.left = first.left;
            return true;
        }
        case 0x138: { // kra: "k" with its stem cut at the x-height
            l = ascii('k');
            const int x = stemX(l);
            for (Stroke& s : l.strokes)
                if (s.size() == 2 && s[0].first == x && s[1].first == x)
                    for (auto& q : s)
                        q.second = std::min(q.second, xHeight);
            return true;
        }
        case 0x13F: // L and l with middle dot: a dot after the stem
        case 0x140: {
            l = ascii(code == 0x13F ? 'L' : 'l');
            const int x = stemX(l);
            l.strokes.push_back(dot(x + (code == 0x13F ? u(5) : u(3)), cap / 2));
            return true;
        }
        case 0x141: // L and l with stroke: a slant across the stem
        case 0x142: {
            l = ascii(code == 0x141 ? 'L' : 'l');
            const int x = stemX(l);
            l.strokes.push_back({ { x - u(3), u(7) }, { x + u(3), u(13) } });
            return true;
        }
        case 0x149: { // n preceded by an apostrophe
            const Letter first = ascii('\'');
            const Letter second = ascii('n');
            l = joined(first, second, first.right - second.left);
            return true;
        }
        case 0x14A: // eng: the right stem of "N" or "n" ends in a hook below the baseline
        case 0x14B: {
            l = ascii(code == 0x14A ? 'N' : 'n');
            const Box b = boxOf(l);
            const int x = b.maxX;
            l.strokes.push_back({ { x, 0 }, { x, -u(4) }, { x - u(1), -u(6) }, { x - u(3), -u(7) }, { x - u(5), -u(7) } });
            return true;
        }
        case 0x152: // OE
            l = own(-11, 13,
                { arc(1, 10.5, 8, 10.5, 90, 270, 12), line({ { 1, 21 }, { 1, 0 } }), line({ { 1, 21 }, { 10, 21 } }),
                    line({ { 1, 11 }, { 8, 11 } }), line({ { 1, 0 }, { 10, 0 } }) });
            return true;
        case 0x166: // T and t with stroke: a bar across the stem
        case 0x167: {
            l = ascii(code == 0x166 ? 'T' : 't');
            const int x = stemX(l);
            const int y = code == 0x166 ? cap / 2 : u(8);
            l.strokes.push_back({ { x - u(code == 0x166 ? 4 : 3), y }, { x + u(code == 0x166 ? 4 : 3), y } });
            return true;
        }
        case 0x17F: { // long s: "f" without its crossbar
            l = ascii('f');
            std::erase_if(l.strokes, [](const Stroke& s) { return s.size() == 2 && s[0].second == s[1].second; });
            return true;
        }
        default:
            return false;
        }
    }

    const std::vector<KvHersheyFont::Glyph>& glyphs;
    int baseline;
    int cap = 0;
    int xHeight = 0;
    int ascent = 0;
};

} // namespace

std::vector<std::pair<uint16_t, KvHersheyFont::Glyph>> KvLatinGlyphs::Compose(
    const std::vector<KvHersheyFont::Glyph>& glyphs, int baseline)
{
    if (glyphs.size() < 95)
        throw std::runtime_error("a Hershey font of fewer than 95 glyphs");
    return Composer(glyphs, baseline).all();
}
