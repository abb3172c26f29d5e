// TrueType text drawn as outlines onto a clipped page: a text wholly outside the clip leaves no ink,
// and a text any glyph of which reaches into the clip is drawn, as far as its glyphs go.
#include "tests/kit/render/RenderTestSupport.h"

#include "kit/db/OdDbText.h"
#include "kit/render/OdRenderDevice.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <numbers>

using namespace rendertest;

namespace {

// The ink cairo records for a text drawn onto a page on which the square from (0, 0) to (100, 100)
// is the clip (page units are world units); zero width when nothing is drawn.
double inkWidth(OdDbDatabase* db, TestHost& host, const OdDbEntity* text)
{
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cairo = cairo_create(surface);
    double width = 0.0;
    {
        OdRenderResources resources(db, &host);
        OdRenderDevice device(resources, OdRenderSettings());
        device.setTarget(cairo, 400.0, 400.0);
        device.setView(OdGeMatrix3d());
        OdRenderPath clip;
        clip.moveTo({ 0.0, 0.0 });
        clip.lineTo({ 100.0, 0.0 });
        clip.lineTo({ 100.0, 100.0 });
        clip.lineTo({ 0.0, 100.0 });
        clip.close();
        device.pushPageClip(clip);
        device.drawTop(text);
        device.popPageClip();
    }
    cairo_destroy(cairo);
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    cairo_recording_surface_ink_extents(surface, &x, &y, &width, &height);
    cairo_surface_destroy(surface);
    return width;
}

} // namespace

TEST(TextClip, TextWhollyOutsideLeavesNoInkAndTextReachingInIsDrawn)
{
    TestHost host;
    host.trueType = dejaVuSans();
    OdDbDatabasePtr db = newDrawing(host);
    const OdDbObjectId sans = trueTypeStyle(db.get());
    const struct {
        const char* name;
        const wchar_t* text;
        OdGePoint3d position;
        double rotation;
        bool inked;
    } cases[] = {
        { "inside", L"HELLO", { 10, 10, 0 }, 0.0, true },
        { "beyond the right edge", L"HELLO", { 120, 10, 0 }, 0.0, false },
        { "above", L"HELLO", { 10, 120, 0 }, 0.0, false },
        { "below", L"HELLO", { 10, -120, 0 }, 0.0, false },
        { "left of the clip", L"HELLO", { -60, 10, 0 }, 0.0, false },
        // Only the last glyphs of a long text reach in from the left.
        { "last glyphs reaching in", L"WWWWWWWWWWWWWWWWWWWW", { -60, 10, 0 }, 0.0, true },
        // Turned a quarter, the text runs up from below into the clip.
        { "turned up into the clip", L"WWWWWWWWWWWWWWWWWWWW", { 10, -60, 0 }, std::numbers::pi / 2, true },
        { "turned down away from it", L"WWWWWWWWWWWWWWWWWWWW", { 10, -20, 0 }, -std::numbers::pi / 2, false },
        // Descenders below the baseline reach into the clip's top.
        { "descenders reaching in", L"gjpqy", { 10, 100.5, 0 }, 0.0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbTextPtr text = OdDbText::createObject();
        text->setDatabaseDefaults(db.get());
        text->setTextStyle(sans);
        text->setHeight(5.0);
        text->setTextString(c.text);
        text->setPosition(c.position);
        text->setRotation(c.rotation);
        append(db.get(), text);
        const double width = inkWidth(db.get(), host, text.get());
        if (c.inked)
            EXPECT_GT(width, 0.0);
        else
            EXPECT_EQ(width, 0.0);
    }
}
