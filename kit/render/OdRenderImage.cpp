#include "kit/render/OdRenderImage.h"

#include <cairo.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace OdRenderImage {

namespace {

std::uint32_t bigEndian32(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16)
        | (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::uint32_t bigEndian16(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
}

const unsigned char kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

bool readPngHeader(const unsigned char* data, std::size_t size, Header& header, std::string& why)
{
    // The signature, then the IHDR chunk: length 13, type, width, height, bit depth, colour type.
    if (size < 8 + 8 + 13) {
        why = "PNG header cut short";
        return false;
    }
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        why = "PNG without its header chunk";
        return false;
    }
    header.format = kPng;
    header.width = bigEndian32(data + 16);
    header.height = bigEndian32(data + 20);
    return true;
}

bool readJpegHeader(const unsigned char* data, std::size_t size, Header& header, std::string& why)
{
    // Markers after the start of image: each FF xx, most followed by a length that counts itself;
    // the frame header (SOF) gives the size. The scan starts before any frame header: broken.
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            why = "JPEG marker expected";
            return false;
        }
        const unsigned marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            break;
        const std::uint32_t length = bigEndian16(data + at + 2);
        if (length < 2 || at + 2 + length > size)
            break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                break;
            header.format = kJpeg;
            header.height = bigEndian16(data + at + 5);
            header.width = bigEndian16(data + at + 7);
            return true;
        }
        at += 2 + length;
    }
    why = "JPEG without a frame header";
    return false;
}

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(closure);
    if (length > reader.size - reader.at)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader.data + reader.at, length);
    reader.at += length;
    return CAIRO_STATUS_SUCCESS;
}

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr info)
{
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

void jpegQuiet(j_common_ptr, int)
{
}

// Decodes a JPEG into an RGB surface. Only plain data live in this frame: libjpeg reports errors by
// jumping back to the setjmp below.
cairo_surface_t* decodeJpeg(
    const unsigned char* data, std::size_t size, std::uint64_t memoryLimit, char (&message)[JMSG_LENGTH_MAX])
{
    jpeg_decompress_struct info;
    JpegFailure failure;
    cairo_surface_t* volatile surface = nullptr;
    JSAMPLE* volatile row = nullptr;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegFail;
    failure.manager.emit_message = jpegQuiet;
    failure.message[0] = 0;
    if (setjmp(failure.jump) != 0) {
        std::memcpy(message, failure.message, sizeof message);
        jpeg_destroy_decompress(&info);
        if (surface != nullptr)
            cairo_surface_destroy(surface);
        delete[] row;
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(memoryLimit);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const unsigned width = info.output_width;
    const unsigned height = info.output_height;
    const unsigned channels = static_cast<unsigned>(info.output_components);
    if (width == 0 || height == 0 || (channels != 3 && channels != 4)) {
        std::snprintf(message, sizeof message, "JPEG of an unexpected layout");
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(message, sizeof message, "no memory for the picture");
        cairo_surface_destroy(surface);
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    row = new JSAMPLE[static_cast<std::size_t>(width) * channels];
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < height) {
        JSAMPROW rows[1] = { row };
        const unsigned y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
        for (unsigned x = 0; x < width; ++x) {
            const JSAMPLE* p = row + static_cast<std::size_t>(x) * channels;
            std::uint32_t r = p[0];
            std::uint32_t g = p[1];
            std::uint32_t b = p[2];
            if (channels == 4) {
                // Adobe's CMYK JPEGs store the inks inverted.
                r = r * p[3] / 255;
                g = g * p[3] / 255;
                b = b * p[3] / 255;
            }
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    delete[] row;
    row = nullptr;
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

bool readHeader(const unsigned char* data, std::size_t size, Header& header, std::string& why)
{
    header = Header();
    bool read = false;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        read = readPngHeader(data, size, header, why);
    else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        read = readJpegHeader(data, size, header, why);
    else
        why = "neither a PNG nor a JPEG picture";
    if (!read)
        return false;
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide) {
        why = "picture of " + std::to_string(header.width) + " x " + std::to_string(header.height)
            + " pixels refused (at most " + std::to_string(kMaxSide) + " a side)";
        return false;
    }
    return true;
}

cairo_surface_t* decode(const unsigned char* data, std::size_t size, std::string& why, std::uint64_t maxPixels)
{
    Header header;
    if (!readHeader(data, size, header, why))
        return nullptr;
    const std::uint64_t pixels = static_cast<std::uint64_t>(header.width) * header.height;
    if (maxPixels != 0 && pixels > maxPixels) {
        why = "picture too large";
        return nullptr;
    }
    cairo_surface_t* surface = nullptr;
    if (header.format == kPng) {
        MemoryReader reader { data, size, 0 };
        surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            why = std::string("PNG does not decode: ") + cairo_status_to_string(cairo_surface_status(surface));
            cairo_surface_destroy(surface);
            return nullptr;
        }
    } else {
        char message[JMSG_LENGTH_MAX] = {};
        // Progressive pictures keep all their coefficients: memory beyond a few times the picture's
        // own size is refused.
        const std::uint64_t limit = std::max<std::uint64_t>(64ull << 20, pixels * 8);
        surface = decodeJpeg(data, size, limit, message);
        if (surface == nullptr) {
            why = std::string("JPEG does not decode: ") + message;
            return nullptr;
        }
    }
    if (static_cast<std::uint32_t>(cairo_image_surface_get_width(surface)) != header.width
        || static_cast<std::uint32_t>(cairo_image_surface_get_height(surface)) != header.height) {
        why = "picture size differs from its header";
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

bool readFile(const std::string& path, std::string& bytes, std::string& why)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = "cannot be opened";
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok && static_cast<std::uint64_t>(size) > kMaxFileBytes) {
        why = "file above " + std::to_string(kMaxFileBytes >> 20) + " MB refused";
        std::fclose(file);
        return false;
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok)
        why = "cannot be read";
    return ok;
}

} // namespace OdRenderImage
