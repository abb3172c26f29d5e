#pragma once

#include "kit/dwg/OdDwgSlice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The object data of a DWG file, addressed by the offsets of the object map. Files before 2004 hold
// them as they are, in the file; a file of 2004 or later holds them in compressed pages, which are
// decompressed when an object in them is read: a few decompressed pages are kept, and the data are
// never held whole beside the objects read from them. Data whose objects lie scattered over the
// pages, so that the pages are decompressed again and again, are decompressed whole once instead,
// when the pages have been decompressed more than a few times each. A page that fails to
// decompress fails the read (OdDwgStructureError naming the page). Bytes no page holds read as
// zero.
class OdDwgObjectData {
public:
    // A compressed page of the data: where its bytes start in the data, how many of them it holds
    // at most (the page's room, the last page's cut at the end of the data), how many it may
    // decompress to, the compressed bytes as the file has them, and for messages its number and
    // place.
    struct Page {
        std::uint64_t start = 0;
        std::uint64_t size = 0;
        std::uint64_t capacity = 0;
        const std::uint8_t* stored = nullptr;
        std::size_t storedSize = 0;
        int id = 0;
        std::uint64_t fileAddress = 0;
    };

    OdDwgObjectData() = default;
    // Data that lie whole elsewhere (borrowed).
    OdDwgObjectData& operator=(const OdDwgSlice& whole);
    // Data in compressed pages: sorted by their starts, none reaching into the next.
    void setPages(std::vector<Page> pages, std::size_t size, std::size_t fileOffset);

    bool present() const { return m_present; }
    std::size_t size() const { return m_size; }
    // Where the data start in the file (the first page's data), for messages.
    std::size_t fileOffset() const { return m_fileOffset; }

    // The bytes [offset, offset + length), as many of them as the data hold from offset (got):
    // contiguous and valid until the next call.
    const std::uint8_t* view(std::size_t offset, std::size_t length, std::size_t& got) const;
    // The bytes from offset as far as one page holds them, up to length (got): a view that is never
    // gathered across pages, for those that take the bytes piece by piece. A gap between pages
    // reads as zeros, up to kZeroPiece bytes a piece; past the end of the data got is zero.
    const std::uint8_t* piece(std::size_t offset, std::size_t length, std::size_t& got) const;
    static constexpr std::size_t kZeroPiece = 256;
    // The data whole, decompressed into storage of their own once (views then answer from it): for
    // those that look at the data at large, not for reading objects.
    const OdDwgSlice& whole();

    // Lets go of the compressed pages the data borrow and of every decompressed byte, once every
    // object is read; the size stays, as the object map is checked against it. A view after it
    // gets no bytes (as one beyond the end does).
    void release();

private:
    // Bytes that a resize leaves as they come (a page's bytes are written whole by the
    // decompressor and the zeros after what it gives), so that fresh storage is not cleared first.
    template <class T> struct LeftAsTheyCome : std::allocator<T> {
        template <class U> struct rebind {
            using other = LeftAsTheyCome<U>;
        };
        LeftAsTheyCome() = default;
        template <class U> LeftAsTheyCome(const LeftAsTheyCome<U>&) noexcept { }
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... Args> void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using PageBytes = std::vector<std::uint8_t, LeftAsTheyCome<std::uint8_t>>;
    struct Decoded {
        std::size_t page = 0;
        PageBytes bytes;
        std::uint64_t lastUse = 0;
        bool valid = false;
    };
    // The decompressed bytes of a page (its size long).
    const PageBytes& decoded(std::size_t page) const;
    // Decompresses the data whole into m_storage, which views then answer from.
    void decodeWhole() const;
    // The page holding offset, or m_pages.size() for none.
    std::size_t pageAt(std::uint64_t offset) const;

    bool m_present = false;
    bool m_released = false;
    std::size_t m_size = 0;
    std::size_t m_fileOffset = 0;
    mutable OdDwgSlice m_whole;
    mutable std::vector<std::uint8_t> m_storage;
    mutable std::vector<Page> m_pages;
    // The pages decompressed last, and the bytes of a view across pages.
    mutable std::array<Decoded, 16> m_cache;
    mutable std::uint64_t m_uses = 0;
    // The slot of the cache decompressed or asked for last.
    static constexpr std::size_t kNoSlot = ~std::size_t(0);
    mutable std::size_t m_last = kNoSlot;
    mutable std::size_t m_decodes = 0;
    mutable PageBytes m_scratch;
};
