#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct _cairo_surface;

// Reading the picture files of raster images (PNG and JPEG) into cairo image surfaces. Image files are
// outside input: the header is read and checked before anything is decoded.
namespace OdRenderImage {

// Files above this size are refused unread.
constexpr std::uint64_t kMaxFileBytes = 256ull * 1024 * 1024;
// Pictures wider or higher than this are refused.
constexpr std::uint32_t kMaxSide = 20000;

enum Format { kUnknown, kPng, kJpeg };

struct Header {
    Format format = kUnknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format and size a file's first bytes announce: false (and why) when they are neither a PNG nor
// a JPEG header, or announce a size that is zero or above kMaxSide.
bool readHeader(const unsigned char* data, std::size_t size, Header& header, std::string& why);

// The picture decoded into a new image surface (the caller destroys it): null, with why, when the
// header is refused or the data do not decode. maxPixels bounds width times height beyond the
// header's own limit (0: no further bound).
_cairo_surface* decode(const unsigned char* data, std::size_t size, std::string& why, std::uint64_t maxPixels = 0);

// Reads a whole file of at most kMaxFileBytes: false, with why, when it cannot be read or is larger.
bool readFile(const std::string& path, std::string& bytes, std::string& why);

} // namespace OdRenderImage
