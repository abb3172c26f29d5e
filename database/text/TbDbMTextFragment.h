#pragma once

#include "database/core/KvStringVariable.h"
#include "database/core/TbCmColor.h"
#include "geometry/facade/TbGePoint3d.h"

#include <array>
#include <cstdint>
#include <memory>

// One laid-out run of a multiline text drawn with one font and look: where its baseline starts, its
// characters (narrow text in the code page of the layout), the primary and big-font file names and
// the TrueType typeface (empty: the text style's), the direction of its baseline relative to the
// text's rotation (zero counts as angle 0), character height, width factor, obliquing angle, colour,
// flags and, exactly when it is underlined or overlined, the end points of both lines.
//
// A plain value: copies are deep, each record owns its strings and its line points.
struct TbDbMTextFragment {
    static constexpr uint8_t kUnderlined = 0x01;
    static constexpr uint8_t kOverlined = 0x02;
    static constexpr uint8_t kBold = 0x04;
    static constexpr uint8_t kItalic = 0x08;
    static constexpr uint8_t kStackTop = 0x10;
    static constexpr uint8_t kStackBottom = 0x20;

    // Underline start and end, then overline start and end.
    using DecorationPoints = std::array<TbGePoint3d, 4>;

    TbDbMTextFragment() = default;
    TbDbMTextFragment(const TbDbMTextFragment& other);
    TbDbMTextFragment& operator=(const TbDbMTextFragment& other);
    // A move takes the other's strings and line points over.
    TbDbMTextFragment(TbDbMTextFragment&& other) noexcept = default;
    TbDbMTextFragment& operator=(TbDbMTextFragment&& other) noexcept = default;
    ~TbDbMTextFragment() = default;

    bool hasDecorationLine() const { return (flags & (kUnderlined | kOverlined)) != 0; }
    // Gives the record its own copy of the four points.
    void setDecorationPoints(const DecorationPoints& points);

    // Owned; null when the record has neither line.
    std::unique_ptr<DecorationPoints> decorationPoints;
    TbGePoint3d location;
    KvStringVariable text;
    KvStringVariable fontFile;
    KvStringVariable bigFontFile;
    KvStringVariable typeface;
    float direction[3] = { 0.0f, 0.0f, 0.0f };
    float height = 1.0f;
    float widthFactor = 1.0f;
    float obliqueAngle = 0.0f;
    TbCmColor color;
    uint8_t flags = 0;
};
