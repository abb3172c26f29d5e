#include "kit/dwg/OdDwgObjectData.h"

#include "kit/dwg/OdDwgBitReader.h"
#include "kit/dwg/OdDwgLz77.h"
#include "kit/dwg/OdDwgReadContext.h"

#include <algorithm>
#include <cstring>

OdDwgObjectData& OdDwgObjectData::operator=(const OdDwgSlice& whole)
{
    m_present = whole.present();
    m_size = whole.size;
    m_fileOffset = whole.fileOffset;
    m_released = false;
    m_whole = whole;
    m_storage.clear();
    m_pages.clear();
    for (Decoded& d : m_cache) {
        d = Decoded();
    }
    m_last = kNoSlot;
    return *this;
}

void OdDwgObjectData::setPages(std::vector<Page> pages, std::size_t size, std::size_t fileOffset)
{
    *this = OdDwgSlice();
    m_present = true;
    m_size = size;
    m_fileOffset = fileOffset;
    m_pages = std::move(pages);
}

std::size_t OdDwgObjectData::pageAt(std::uint64_t offset) const
{
    // The last page starting at or before offset, when it reaches that far.
    auto it = std::upper_bound(m_pages.begin(), m_pages.end(), offset,
        [](std::uint64_t value, const Page& page) { return value < page.start; });
    if (it == m_pages.begin()) {
        return m_pages.size();
    }
    --it;
    return offset - it->start < it->size ? static_cast<std::size_t>(it - m_pages.begin()) : m_pages.size();
}

const OdDwgObjectData::PageBytes& OdDwgObjectData::decoded(std::size_t page) const
{
    Decoded* slot = &m_cache[0];
    for (Decoded& d : m_cache) {
        if (d.valid && d.page == page) {
            d.lastUse = ++m_uses;
            m_last = static_cast<std::size_t>(&d - m_cache.data());
            return d.bytes;
        }
        if (!d.valid || d.lastUse < slot->lastUse) {
            slot = &d;
        }
    }
    const Page& p = m_pages[page];
    ++m_decodes;
    slot->valid = false;
    // The bytes the page does not fill read as zero (they are cleared after it, not before).
    slot->bytes.resize(static_cast<std::size_t>(std::max(p.size, p.capacity)));
    try {
        const std::size_t got = odDwgLz77Decompress(
            p.stored, p.storedSize, slot->bytes.data(), static_cast<std::size_t>(p.capacity));
        std::fill(slot->bytes.begin() + static_cast<std::ptrdiff_t>(std::min(got, slot->bytes.size())),
            slot->bytes.end(), std::uint8_t(0));
        slot->bytes.resize(static_cast<std::size_t>(p.size));
    } catch (const OdDwgDamage& d) {
        OdDwgReadContext::structure("section \"AcDb:AcDbObjects\" page %d at byte offset %llu: %s", p.id,
            static_cast<unsigned long long>(p.fileAddress), d.text.c_str());
    }
    slot->page = page;
    slot->valid = true;
    slot->lastUse = ++m_uses;
    m_last = static_cast<std::size_t>(slot - m_cache.data());
    return slot->bytes;
}

const std::uint8_t* OdDwgObjectData::view(std::size_t offset, std::size_t length, std::size_t& got) const
{
    got = offset < m_size ? std::min(length, m_size - offset) : 0;
    // Most views lie in the page of the view before.
    if (m_last != kNoSlot && m_cache[m_last].valid && got != 0) {
        Decoded& last = m_cache[m_last];
        const Page& p = m_pages[last.page];
        if (offset >= p.start && offset + got - p.start <= p.size) {
            last.lastUse = ++m_uses;
            return last.bytes.data() + (offset - p.start);
        }
    }
    if (m_released) {
        got = 0;
        return nullptr;
    }
    // The reader passes over the data twice (framing the objects, reading them), and once more
    // for the entities its blocks miss: more decompressions than that say the objects lie
    // scattered over the pages.
    constexpr std::size_t kDecodesPerPage = 4;
    if (!m_whole.present() && got != 0 && m_decodes > kDecodesPerPage * m_pages.size() + m_cache.size()) {
        decodeWhole();
    }
    if (m_whole.present() || got == 0) {
        return m_whole.present() && offset <= m_whole.size ? m_whole.data + offset : nullptr;
    }
    const std::size_t first = pageAt(offset);
    if (first < m_pages.size() && offset + got - m_pages[first].start <= m_pages[first].size) {
        return decoded(first).data() + (offset - m_pages[first].start);
    }
    // Across pages (or gaps between them): gathered into a buffer that only grows, so that a large
    // object viewed again is not cleared again; a gap reads as zeros.
    if (m_scratch.size() < got) {
        m_scratch.resize(got);
    }
    std::size_t at = 0;
    while (at < got) {
        const std::uint64_t position = offset + at;
        const std::size_t page = pageAt(position);
        if (page == m_pages.size()) {
            // A gap: up to the next page that starts after it, or the end.
            auto next = std::upper_bound(m_pages.begin(), m_pages.end(), position,
                [](std::uint64_t value, const Page& p) { return value < p.start; });
            const std::uint64_t until = next == m_pages.end() ? offset + got : std::min<std::uint64_t>(next->start, offset + got);
            std::memset(m_scratch.data() + at, 0, static_cast<std::size_t>(until - offset) - at);
            at = static_cast<std::size_t>(until - offset);
            continue;
        }
        const Page& p = m_pages[page];
        const std::size_t from = static_cast<std::size_t>(position - p.start);
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(p.size) - from, got - at);
        std::memcpy(m_scratch.data() + at, decoded(page).data() + from, n);
        at += n;
    }
    return m_scratch.data();
}

const std::uint8_t* OdDwgObjectData::piece(std::size_t offset, std::size_t length, std::size_t& got) const
{
    got = offset < m_size ? std::min(length, m_size - offset) : 0;
    if (got == 0 || m_whole.present() || m_released) {
        return view(offset, got, got);
    }
    // Most pieces lie in the page of the view before.
    if (m_last != kNoSlot && m_cache[m_last].valid) {
        const Page& p = m_pages[m_cache[m_last].page];
        if (offset >= p.start && offset - p.start < p.size) {
            got = std::min<std::size_t>(static_cast<std::size_t>(p.size - (offset - p.start)), got);
            return view(offset, got, got);
        }
    }
    const std::size_t page = pageAt(offset);
    if (page == m_pages.size()) {
        static const std::uint8_t kZeros[kZeroPiece] = {};
        auto next = std::upper_bound(m_pages.begin(), m_pages.end(), std::uint64_t(offset),
            [](std::uint64_t value, const Page& p) { return value < p.start; });
        const std::uint64_t until = next == m_pages.end() ? offset + got : std::min<std::uint64_t>(next->start, offset + got);
        got = std::min<std::size_t>(static_cast<std::size_t>(until - offset), kZeroPiece);
        return kZeros;
    }
    const Page& p = m_pages[page];
    const std::size_t from = static_cast<std::size_t>(offset - p.start);
    got = std::min<std::size_t>(static_cast<std::size_t>(p.size) - from, got);
    return view(offset, got, got);
}

void OdDwgObjectData::release()
{
    for (Page& p : m_pages) {
        p.stored = nullptr;
        p.storedSize = 0;
    }
    for (Decoded& d : m_cache)
        d = Decoded();
    m_last = kNoSlot;
    m_whole = OdDwgSlice();
    std::vector<std::uint8_t>().swap(m_storage);
    PageBytes().swap(m_scratch);
    m_released = true;
}

const OdDwgSlice& OdDwgObjectData::whole()
{
    decodeWhole();
    return m_whole;
}

void OdDwgObjectData::decodeWhole() const
{
    if (!m_whole.present() && m_present) {
        std::vector<std::uint8_t> storage(m_size, 0);
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            // Each page once, in order: the cache may let it go right after.
            const PageBytes& bytes = decoded(i);
            const std::size_t n = std::min<std::size_t>(bytes.size(), m_size - static_cast<std::size_t>(m_pages[i].start));
            std::memcpy(storage.data() + m_pages[i].start, bytes.data(), n);
        }
        m_storage = std::move(storage);
        m_whole = OdDwgSlice { m_storage.data(), m_storage.size(), m_fileOffset };
        m_pages.clear();
        for (Decoded& d : m_cache) {
            d = Decoded();
        }
        m_last = kNoSlot;
        m_scratch = PageBytes();
    }
}
