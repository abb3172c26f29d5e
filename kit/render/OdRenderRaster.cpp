// Raster images: the picture file found by its base name (never at the path the drawing stores),
// read with its header checked first, adjusted, and placed on the page; a missing picture leaves
// its frame.
#include "kit/render/OdRenderDevice.h"
#include "kit/render/OdRenderImage.h"

#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbLog.h"
#include "kit/db/OdDbRasterImageDef.h"
#include "kit/gi/OdGiRasterImageRef.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdRxClass.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

std::string utf8(const OdString& text)
{
    // The std::string copies the characters while the temporary OdAnsiString still exists;
    // returning the bare c_str() would leave a dangling pointer.
    return OdAnsiString(text, CP_UTF_8).c_str();
}

// The part after the last folder separator of either kind.
std::string baseName(const std::string& path)
{
    // Both separators count whatever the platform: "C:\pics\a.png" and "/pics/a.png" both give
    // "a.png". A path that ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The picture with brightness, contrast and fade applied (50, 50 and 0 change nothing), as grey
// when asked; a new surface.
cairo_surface_t* adjust(cairo_surface_t* source, int brightness, int contrast, int fade, bool grey)
{
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    const cairo_format_t format
        = cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* out = cairo_image_surface_create(format, width, height);
    // cairo reports a failed creation through the surface's status, not a null pointer, and the
    // error surface still has to be destroyed.
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    // Painting converts a source of another format to 32-bit pixels, which the loop below relies
    // on. The SOURCE operator replaces the pixels, alpha included, instead of blending.
    cairo_t* copy = cairo_create(out);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy, source, 0, 0);
    cairo_paint(copy);
    cairo_destroy(copy);
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(out);
    const double gain = std::clamp(contrast, 0, 100) / 50.0;
    const double lift = (std::clamp(brightness, 0, 100) - 50) / 100.0;
    const double wash = std::clamp(fade, 0, 100) / 100.0;
    // One entry for each unmultiplied channel value. Contrast scales about mid grey, brightness
    // shifts by up to a half either way, fade pulls towards white, and only the end result is
    // clamped. With contrast 75, brightness 50 and fade 0, v = 100 gives (0.392 - 0.5) * 1.5 + 0.5
    // = 0.338, so 86; fade 50 then lifts it to 171.
    unsigned char table[256];
    for (int v = 0; v < 256; ++v) {
        double x = v / 255.0;
        x = (x - 0.5) * gain + 0.5 + lift;
        x = x + (1.0 - x) * wash;
        table[v] = static_cast<unsigned char>(std::lround(std::clamp(x, 0.0, 1.0) * 255.0));
    }
    unsigned char* data = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed width * 4, so each row is found from it before the
        // cast.
        std::uint32_t* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            // RGB24 leaves the top byte undefined, so such pixels count as opaque.
            const std::uint32_t a = format == CAIRO_FORMAT_ARGB32 ? pixel >> 24 : 255;
            // Premultiplied channels are adjusted unmultiplied.
            const auto channel = [&](int shift) {
                const std::uint32_t c = (pixel >> shift) & 0xFF;
                // With alpha 128 a stored 64 is really 64 * 255 / 128 = 127. The cap keeps the
                // table index in range if a channel exceeds its alpha.
                return a == 0 ? 0u : std::min<std::uint32_t>(255, c * 255 / a);
            };
            std::uint32_t r = channel(16);
            std::uint32_t g = channel(8);
            std::uint32_t b = channel(0);
            if (grey)
                r = g = b = static_cast<std::uint32_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            // Multiplying by alpha again keeps each channel at or below it, as cairo requires; a
            // fully transparent pixel stays 0 even where fade lifts table[0].
            r = table[r] * a / 255;
            g = table[g] * a / 255;
            b = table[b] * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // cairo must be told that the pixels changed behind its back.
    cairo_surface_mark_dirty(out);
    return out;
}

} // namespace

OdRenderResources::OdRenderResources(OdDbDatabase* database, OdDbHostAppServices* services)
    : m_database(database)
    , m_services(services)
    , m_primitiveBudget(services != nullptr ? services->primitiveBudget() : 0)
    , m_tables(database)
    , m_fonts(database, services)
{
}

OdRenderResources::~OdRenderResources()
{
    // Both caches own their surfaces, so pointers handed out by picture() end here. Null entries
    // stand for failed decodes or adjustments.
    for (auto& [key, surface] : m_decoded)
        if (surface != nullptr)
            cairo_surface_destroy(surface);
    for (auto& [key, surface] : m_adjusted)
        if (surface != nullptr)
            cairo_surface_destroy(surface);
}

void OdRenderResources::budgetSpent(const OdDbEntity* entity)
{
    // Warns once per entity; a null entity is a key like any other, so it is reported once too.
    if (!m_budgetReported.insert(entity).second)
        return;
    const std::string name = entity != nullptr ? utf8(entity->isA()->name()) : std::string("an entity");
    const unsigned long long handle = entity != nullptr ? entity->getDbHandle().value() : 0;
    odDbWarning(m_database, KvLoss::kGraphicsCutShort,
        "%s %llX: the blocks it draws exceed %llu points on a page; the rest of them are left out",
        name.c_str(), handle, static_cast<unsigned long long>(m_primitiveBudget));
}

// The surface returned belongs to the caches and must not be destroyed by the caller. Null means
// there is no picture, and the caller then strokes an outline.
cairo_surface_t* OdRenderResources::picture(OdDbStub* imageDefId, int brightness, int contrast, int fade, bool grey)
{
    const OdDbRasterImageDefPtr definition = OdDbRasterImageDef::cast(OdDbObjectId(imageDefId).openObject().get());
    const std::string stored = definition.isNull() ? std::string() : utf8(definition->sourceFileName());
    const std::string name = baseName(stored);
    // The drawing's path is outside input too: only its base name is looked for, through the host's
    // search and in the drawing's own folder.
    std::string path;
    std::string why = "not found";
    // An empty name, "." or ".." would lead to a folder, not a picture; a missing definition ends
    // here as well, with an empty name.
    if (!name.empty() && name != "." && name != "..") {
        if (m_services != nullptr)
            path = utf8(m_services->findFile(OdString(name.c_str(), CP_UTF_8), m_database));
        if (path.empty() && m_database != nullptr) {
            const std::string drawing = utf8(m_database->getFilename());
            const std::size_t slash = drawing.find_last_of('/');
            // For a drawing "/plans/a.dwg" and the name "logo.png" this tries "/plans/logo.png".
            const std::string candidate
                = (slash == std::string::npos ? std::string() : drawing.substr(0, slash + 1)) + name;
            if (::access(candidate.c_str(), R_OK) == 0)
                path = candidate;
        }
    }
    cairo_surface_t* decoded = nullptr;
    if (!path.empty()) {
        auto found = m_decoded.find(path);
        if (found == m_decoded.end()) {
            std::string bytes;
            cairo_surface_t* surface = nullptr;
            if (OdRenderImage::readFile(path, bytes, why))
                surface
                    = OdRenderImage::decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why);
            // A failure is cached as null, so a bad file is read only once. Its reason is not
            // kept, hence the general wording when another definition leads to the same path.
            found = m_decoded.emplace(path, surface).first;
        } else if (found->second == nullptr) {
            why = "unreadable";
        }
        decoded = found->second;
    }
    if (decoded == nullptr) {
        if (m_reported.insert(imageDefId).second)
            odDbWarning(m_database, KvLoss::kImagesNotFound, "Image \"%s\": %s; its frame is drawn", stored.c_str(),
                why.c_str());
        return nullptr;
    }
    if (brightness == 50 && contrast == 50 && fade == 0 && !grey)
        return decoded;
    // The separators keep 1 and 23 apart from 12 and 3. The values go in unclamped, so contrast
    // 100 and 120 make two entries with equal pixels.
    const std::string key = path + "|" + std::to_string(brightness) + "|" + std::to_string(contrast) + "|"
        + std::to_string(fade) + (grey ? "|g" : "|");
    auto adjusted = m_adjusted.find(key);
    if (adjusted == m_adjusted.end())
        adjusted = m_adjusted.emplace(key, adjust(decoded, brightness, contrast, fade, grey)).first;
    // If the adjusted copy could not be made, the picture is shown unadjusted.
    return adjusted->second != nullptr ? adjusted->second : decoded;
}

void OdRenderDevice::rasterImage(const OdGiRasterImageRef& image)
{
    const OdRenderPoint origin = page(image.origin);
    const OdRenderPoint u = pageVector(image.u);
    const OdRenderPoint v = pageVector(image.v);
    OdRenderPath frame;
    frame.moveTo(origin);
    frame.lineTo({ origin.x + u.x, origin.y + u.y });
    frame.lineTo({ origin.x + u.x + v.x, origin.y + u.y + v.y });
    frame.lineTo({ origin.x + v.x, origin.y + v.y });
    frame.close();
    if (!frame.isFinite())
        return;
    OdRenderPath outline;
    // Fewer than three points enclose no area, so the image then counts as unclipped.
    const bool clipped = image.clipOutline.size() >= 3;
    if (clipped) {
        // On the empty path the first lineTo acts as a moveTo.
        for (unsigned i = 0; i < image.clipOutline.size(); ++i)
            outline.lineTo(page(image.clipOutline[i]));
        outline.close();
    }
    // The part shown: the clip outline, unless the clip shows what lies outside it.
    const OdRenderPath& shown = clipped && !image.clipInverted ? outline : frame;
    // Measuring and capturing never load the picture, so their result doesn't depend on whether
    // the file can be read.
    if (m_mode != kDraw) {
        // Measured with the margin of the frame stroked where the picture cannot be had.
        Pen p;
        if (!pen(p, false))
            return;
        if (m_mode == kExtents)
            addToExtents(shown.bounds(), strokeMargin(p));
        else
            m_captured.append(shown);
        return;
    }
    Pen p;
    if (!pen(p, false) || m_cairo == nullptr)
        return;
    cairo_surface_t* picture = nullptr;
    // With kShow off the picture isn't looked up, so no warning arises and only the outline is
    // stroked.
    if ((image.displayOptions & OdGiRasterImageRef::kShow) != 0)
        picture = m_resources.picture(
            image.imageDefId, image.brightness, image.contrast, image.fade, m_settings.colorPolicy != 0);
    if (picture == nullptr) {
        emitStroke(shown, p);
        return;
    }
    const double width = cairo_image_surface_get_width(picture);
    const double height = cairo_image_surface_get_height(picture);
    // Pixel (px, py), counted from the top left, lies at origin + u px / width + v (1 - py / height).
    cairo_matrix_t toDevice;
    // cairo's y runs down, hence the negated y parts and the page height. With origin (10, 20), u
    // (200, 0), v (0, 100), a 400 x 200 picture and page height 300, both scales are 0.5 and the
    // offset is (10, 180): pixel (0, 0) lands at (10, 180), pixel (400, 200) at (210, 280).
    cairo_matrix_init(&toDevice, u.x / width, -u.y / width, -v.x / height, v.y / height, origin.x + v.x,
        m_pageHeight - (origin.y + v.y));
    // A pattern matrix maps from the page to the pixels, so the inverse is needed. It doesn't
    // exist when u and v are parallel or zero, and nothing is drawn then.
    cairo_matrix_t toPixels = toDevice;
    if (cairo_matrix_invert(&toPixels) != CAIRO_STATUS_SUCCESS)
        return;
    flushBatch();
    cairo_save(m_cairo);
    setCairoPath(frame, true);
    cairo_clip(m_cairo);
    if (clipped) {
        setCairoPath(outline, true);
        if (image.clipInverted) {
            // The part outside the outline: the outline with the frame round it, even-odd.
            cairo_new_sub_path(m_cairo);
            // Inside the outline a point is enclosed twice and drops out; elsewhere on the page it
            // is enclosed once and stays.
            cairo_rectangle(m_cairo, -1.0, -1.0, m_pageWidth + 2.0, m_pageHeight + 2.0);
            cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_EVEN_ODD);
        }
        // Clips intersect, so an outline that reaches beyond the frame shows nothing there.
        cairo_clip(m_cairo);
        cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_pattern_set_matrix(pattern, &toPixels);
    // Edge pixels are repeated outwards, so smoothing at the border doesn't mix in transparency;
    // the clip cuts off the surplus.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(m_cairo, pattern);
    if (p.alpha < 1.0)
        cairo_paint_with_alpha(m_cairo, p.alpha);
    else
        cairo_paint(m_cairo);
    // Drops only this function's reference; the picture itself stays in the cache.
    cairo_pattern_destroy(pattern);
    cairo_restore(m_cairo);
}
