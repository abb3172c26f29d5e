// Fragments and drawing of multiline texts.
#include "kit/db/OdDbGiTextStyles.h"
#include "kit/db/OdDbMText.h"
#include "kit/db/OdDbTextDrawing.h"
#include "kit/ge/OdGeMatrix3d.h"
#include "kit/gi/OdGiContext.h"
#include "kit/gi/OdGiDrawableMemo.h"
#include "kit/gi/OdGiSubEntityTraits.h"
#include "kit/gi/OdGiTextStyle.h"
#include "kit/gi/OdGiWorldDraw.h"
#include "kit/gi/OdGiWorldGeometry.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::atomic<OdDbMTextLayoutHook> g_layoutHook { nullptr };

// Passes fragments on to the caller's callback until it answers 0, then refuses the rest, so a
// layout that goes on after a 0 is not heard.
struct Relay {
    OdDbMTextEnum callback;
    void* param;
    bool stopped = false;

    static int emit(OdDbMTextFragment* fragment, void* self)
    {
        Relay& relay = *static_cast<Relay*>(self);
        if (relay.stopped || fragment == nullptr)
            return relay.stopped ? 0 : 1;
        if (relay.callback(fragment, relay.param) == 0)
            relay.stopped = true;
        return relay.stopped ? 0 : 1;
    }
};

// The characters of a format-code parameter end at the first ';'.
int skipToSemicolon(const OdString& s, int i)
{
    while (i < s.getLength() && s.getAt(i) != L';')
        ++i;
    return i;
}

// The paragraphs of multiline contents with the format codes removed: \P and \N end a paragraph
// (as a line feed does), \\ \{ \} \~ give their characters, \S stacks show as "top/bottom",
// \U+XXXX gives its character, other codes with parameters are dropped up to their ';', the
// switches (\L \l \O \o \K \k) and the braces of groups are dropped.
std::vector<OdString> plainParagraphs(const OdString& contents)
{
    std::vector<OdString> paragraphs(1);
    const int n = contents.getLength();
    for (int i = 0; i < n; ++i) {
        const OdChar c = contents.getAt(i);
        if (c == L'{' || c == L'}')
            continue;
        if (c == L'\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (c != L'\\' || i + 1 >= n) {
            paragraphs.back() += c;
            continue;
        }
        const OdChar code = contents.getAt(++i);
        switch (code) {
        case L'P':
        case L'N':
            paragraphs.emplace_back();
            break;
        case L'\\':
        case L'{':
        case L'}':
            paragraphs.back() += code;
            break;
        case L'~':
            paragraphs.back() += OdChar(0x00A0);
            break;
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k':
            break;
        case L'S': {
            const int end = skipToSemicolon(contents, i + 1);
            for (int j = i + 1; j < end; ++j) {
                const OdChar s = contents.getAt(j);
                paragraphs.back() += (s == L'^' || s == L'#') ? OdChar(L'/') : s;
            }
            i = end;
            break;
        }
        case L'U':
            if (i + 5 < n && contents.getAt(i + 1) == L'+') {
                unsigned value = 0;
                bool hex = true;
                for (int j = i + 2; j < i + 6; ++j) {
                    const OdChar h = contents.getAt(j);
                    const int digit = (h >= L'0' && h <= L'9') ? h - L'0'
                        : (h >= L'a' && h <= L'f')             ? h - L'a' + 10
                        : (h >= L'A' && h <= L'F')             ? h - L'A' + 10
                                                               : -1;
                    if (digit < 0) {
                        hex = false;
                        break;
                    }
                    value = value * 16 + static_cast<unsigned>(digit);
                }
                if (hex) {
                    paragraphs.back() += static_cast<OdChar>(value);
                    i += 5;
                    break;
                }
            }
            paragraphs.back() += code;
            break;
        case L'A':
        case L'C':
        case L'c':
        case L'F':
        case L'f':
        case L'H':
        case L'Q':
        case L'T':
        case L'W':
        case L'p':
        case L'X':
            i = skipToSemicolon(contents, i + 1);
            break;
        default:
            paragraphs.back() += code;
            break;
        }
    }
    return paragraphs;
}

// The unit direction of the text's baseline.
OdGeVector3d baselineOf(const OdDbMText& text)
{
    OdGeVector3d direction = text.direction();
    direction -= text.normal() * direction.dotProduct(text.normal());
    if (direction.isZeroLength()) {
        const OdGeMatrix3d ocs = OdGeMatrix3d::planeToWorld(text.normal());
        return ocs.getCsXAxis() * std::cos(text.rotation()) + ocs.getCsYAxis() * std::sin(text.rotation());
    }
    return direction.normal();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether two fragments have one look: alike in every field OdDbTextDrawing::fragmentStyle reads
// (numbers by their bits, as looks are told apart).
bool sameLook(const OdDbMTextFragment& a, const OdDbMTextFragment& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.charset == b.charset && a.vertical == b.vertical
        && sameBits(a.capsHeight, b.capsHeight) && sameBits(a.widthFactor, b.widthFactor)
        && sameBits(a.obliqueAngle, b.obliqueAngle) && sameBits(a.trackingFactor, b.trackingFactor)
        && a.fontname == b.fontname && a.font == b.font && a.bigfont == b.bigfont;
}

// Draws the fragments of an installed layout, and gathers the box they fill in the text's frame
// (along its baseline and up from it, from its location).
struct FragmentDrawer {
    OdGiWorldDraw* worldDraw;
    const OdDbMText* text;
    OdGeVector3d direction;
    bool boxed = false;
    double minU = 0.0;
    double minV = 0.0;
    double maxU = 0.0;
    double maxV = 0.0;

    void add(const OdGePoint3d& at, double u0, double v0, double u1, double v1)
    {
        const OdGeVector3d offset = at - text->location();
        const OdGeVector3d up = text->normal().crossProduct(direction);
        const double u = offset.dotProduct(direction);
        const double v = offset.dotProduct(up);
        if (!std::isfinite(u) || !std::isfinite(v))
            return;
        minU = boxed ? std::min(minU, u + u0) : u + u0;
        minV = boxed ? std::min(minV, v + v0) : v + v0;
        maxU = boxed ? std::max(maxU, u + u1) : u + u1;
        maxV = boxed ? std::max(maxV, v + v1) : v + v1;
        boxed = true;
    }

    // The fragment styled last and its look: the fragments of a text mostly share their look.
    const OdDbMTextFragment* styled = nullptr;
    const OdGiTextStyle* styledLook = nullptr;

    const OdGiTextStyle& lookOf(const OdDbMTextFragment& fragment)
    {
        if (styled == nullptr || !sameLook(*styled, fragment))
            styledLook = &odDbGiInternTextStyle(text->database(), OdDbTextDrawing::fragmentStyle(fragment));
        styled = &fragment;
        return *styledLook;
    }

    void drawFragment(const OdDbMTextFragment& fragment)
    {
        const OdGiTextStyle& style = lookOf(fragment);
        OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
        const OdCmEntityColor entityColor = traits.trueColor();
        traits.setTrueColor(fragment.color);
        OdGiWorldGeometry& geometry = worldDraw->geometry();
        // A fragment keeps the special-character codes of the contents (%%d, %%p, %%c, %%nnn), which
        // the layout measured as the characters they stand for: drawn as such, not raw.
        geometry.text(fragment.location, text->normal(), direction, fragment.text.c_str(), fragment.text.getLength(),
            false, &style);
        if ((text->backgroundFlags() & OdDbMText::kTextFrame) != 0) {
            double minX = 0.0;
            double minY = 0.0;
            double maxX = 0.0;
            double maxY = 0.0;
            if (OdDbTextDrawing::measure(worldDraw, style, fragment.text, minX, minY, maxX, maxY, nullptr, false))
                add(fragment.location, minX, minY, maxX, maxY);
        }
        if (fragment.underlined)
            geometry.polyline(2, fragment.underPoints);
        if (fragment.overlined)
            geometry.polyline(2, fragment.overPoints);
        if (!fragment.strikePoints[0].isEqualTo(fragment.strikePoints[1]))
            geometry.polyline(2, fragment.strikePoints);
        traits.setTrueColor(entityColor);
    }
};

// The plain layout of a text without an installed layout.
void drawPlain(OdGiWorldDraw* worldDraw, const OdDbMText& text)
{
    std::vector<OdString> lines;
    for (const OdString& paragraph : plainParagraphs(text.contents())) {
        OdString line;
        for (const OdDbTextDrawing::Run& run : OdDbTextDrawing::runs(paragraph))
            line += run.text;
        lines.push_back(line);
    }
    const double height = text.textHeight();
    const double spacing = 5.0 / 3.0 * height * text.lineSpacingFactor();
    const OdGeVector3d normal = text.normal();
    const OdGeVector3d direction = baselineOf(text);
    const OdGeVector3d up = normal.crossProduct(direction);
    const int attachment = text.attachment();
    const int row = (attachment >= 1 && attachment <= 9) ? (attachment - 1) / 3 : 0;
    const int column = (attachment >= 1 && attachment <= 9) ? (attachment - 1) % 3 : 0;
    const double count = static_cast<double>(lines.size());
    double firstBaseline = -height;
    if (row == 1)
        firstBaseline = (height + (count - 1.0) * spacing) / 2.0 - height;
    else if (row == 2)
        firstBaseline = (count - 1.0) * spacing;

    OdGiTextStyle& style = OdDbTextDrawing::recordStyle(text.textStyle(), height);
    OdGiWorldGeometry& geometry = worldDraw->geometry();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OdString& line = lines[i];
        if (line.isEmpty())
            continue;
        double shift = 0.0;
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
        if (column != 0 && OdDbTextDrawing::measure(worldDraw, style, line, minX, minY, maxX, maxY))
            shift = column == 1 ? -maxX / 2.0 : -maxX;
        const OdGePoint3d position
            = text.location() + up * (firstBaseline - static_cast<double>(i) * spacing) + direction * shift;
        geometry.text(position, normal, direction, line.c_str(), line.getLength(), true, &style);
    }
}

} // namespace

OdResult OdDbMText::explodeFragments(OdDbMTextEnum enumFunc, void* param, OdGiWorldDraw* worldDraw) const
{
    const OdDbMTextLayoutHook hook = g_layoutHook.load();
    if (hook == nullptr)
        return eNotImplementedYet;
    if (enumFunc == nullptr)
        return eInvalidInput;
    Relay relay { enumFunc, param };
    return hook(*this, worldDraw, &Relay::emit, &relay);
}

void OdDbMText::setLayoutHook(OdDbMTextLayoutHook hook)
{
    g_layoutHook.store(hook);
}

OdDbMTextLayoutHook OdDbMText::layoutHook()
{
    return g_layoutHook.load();
}

bool OdDbMText::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    OdDbTextDrawing::drawMText(worldDraw, *this);
    return true;
}

namespace {

// The frame of a text with one: a rectangle about the box its fragments fill, as wide as the text's
// column when it has a width and wider only where a word longer than the column reaches out of it
// (to the right of a left-attached text, to the left of a right-attached one, both ways when
// centred), its border as far out as the background's (half the factor above 1 of the text height).
void drawFrame(OdGiWorldDraw* worldDraw, const OdDbMText& text, const FragmentDrawer& drawer)
{
    if (!drawer.boxed)
        return;
    double minU = drawer.minU;
    double maxU = drawer.maxU;
    const double width = text.width();
    if (width > 0.0 && std::isfinite(width)) {
        const int attachment = text.attachment();
        const int column = attachment >= 1 && attachment <= 9 ? (attachment - 1) % 3 : 0;
        const double left = column == 1 ? -width / 2.0 : column == 2 ? -width : 0.0;
        minU = column == 0 ? left : std::min(minU, left);
        maxU = column == 2 ? left + width : std::max(maxU, left + width);
    }
    const double factor = text.backgroundScaleFactor();
    const double border
        = std::isfinite(factor) && factor > 1.0 ? (factor - 1.0) / 2.0 * std::fabs(text.textHeight()) : 0.0;
    const OdGeVector3d along = drawer.direction;
    const OdGeVector3d up = text.normal().crossProduct(along);
    const auto at = [&](double u, double v) { return text.location() + along * u + up * v; };
    const OdGePoint3d corners[5] = { at(minU - border, drawer.minV - border), at(maxU + border, drawer.minV - border),
        at(maxU + border, drawer.maxV + border), at(minU - border, drawer.maxV + border),
        at(minU - border, drawer.minV - border) };
    worldDraw->geometry().polyline(5, corners);
}

} // namespace

OdGiTextStyle OdDbTextDrawing::fragmentStyle(const OdDbMTextFragment& fragment)
{
    OdGiTextStyle look;
    look.setFont(fragment.fontname, fragment.bold, fragment.italic, fragment.charset, 0);
    look.setFileName(fragment.font);
    look.setBigFontFileName(fragment.bigfont);
    look.setTextSize(fragment.capsHeight);
    look.setXScale(fragment.widthFactor);
    look.setObliquingAngle(fragment.obliqueAngle);
    look.setTrackingPercent(fragment.trackingFactor);
    look.setVertical(fragment.vertical);
    return look;
}

namespace {

// The installed layout of a text: its fragments, and whether the layout gave any (a layout that
// fails before its first fragment leaves the text to the plain layout).
struct LaidOut {
    bool usable = false;
    std::vector<OdDbMTextFragment> fragments;

    static int collect(OdDbMTextFragment* fragment, void* self)
    {
        static_cast<LaidOut*>(self)->fragments.push_back(*fragment);
        return 1;
    }
};

std::shared_ptr<const LaidOut> layOut(OdGiWorldDraw* worldDraw, const OdDbMText& text)
{
    auto laidOut = std::make_shared<LaidOut>();
    const OdResult result = text.explodeFragments(&LaidOut::collect, laidOut.get(), worldDraw);
    laidOut->usable = result == eOk || !laidOut->fragments.empty();
    return laidOut;
}

// The layout of the text, taken from the session's memo when the text was laid out before in it
// (the layout depends on the text and its database alone).
const LaidOut* laidOutOf(OdGiWorldDraw* worldDraw, const OdDbMText& text, std::shared_ptr<const LaidOut>& own)
{
    OdGiDrawableMemo* memo = worldDraw->context() != nullptr ? worldDraw->context()->drawableMemo() : nullptr;
    OdDbStub* id = text.objectId();
    if (memo == nullptr || id == nullptr) {
        own = layOut(worldDraw, text);
        return own.get();
    }
    if (const void* kept = memo->find(id))
        return static_cast<const LaidOut*>(kept);
    return memo->keep(id, layOut(worldDraw, text));
}

} // namespace

void OdDbTextDrawing::drawMText(OdGiWorldDraw* worldDraw, const OdDbMText& text)
{
    if (OdDbMText::layoutHook() != nullptr) {
        std::shared_ptr<const LaidOut> own;
        const LaidOut* laidOut = laidOutOf(worldDraw, text, own);
        if (laidOut->usable) {
            FragmentDrawer drawer { worldDraw, &text, baselineOf(text) };
            for (const OdDbMTextFragment& fragment : laidOut->fragments)
                drawer.drawFragment(fragment);
            if ((text.backgroundFlags() & OdDbMText::kTextFrame) != 0)
                drawFrame(worldDraw, text, drawer);
            return;
        }
    }
    drawPlain(worldDraw, text);
}
