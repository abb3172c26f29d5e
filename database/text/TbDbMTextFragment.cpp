#include "database/text/TbDbMTextFragment.h"

TbDbMTextFragment::TbDbMTextFragment(const TbDbMTextFragment& other)
    : decorationPoints(other.decorationPoints != nullptr ? std::make_unique<DecorationPoints>(*other.decorationPoints)
                                                         : nullptr)
    , location(other.location)
    , text(other.text)
    , fontFile(other.fontFile)
    , bigFontFile(other.bigFontFile)
    , typeface(other.typeface)
    , direction { other.direction[0], other.direction[1], other.direction[2] }
    , height(other.height)
    , widthFactor(other.widthFactor)
    , obliqueAngle(other.obliqueAngle)
    , color(other.color)
    , flags(other.flags)
{
}

TbDbMTextFragment& TbDbMTextFragment::operator=(const TbDbMTextFragment& other)
{
    if (this != &other) {
        TbDbMTextFragment copy(other);
        decorationPoints = std::move(copy.decorationPoints);
        location = copy.location;
        text = copy.text;
        fontFile = copy.fontFile;
        bigFontFile = copy.bigFontFile;
        typeface = copy.typeface;
        for (int i = 0; i < 3; ++i)
            direction[i] = copy.direction[i];
        height = copy.height;
        widthFactor = copy.widthFactor;
        obliqueAngle = copy.obliqueAngle;
        color = copy.color;
        flags = copy.flags;
    }
    return *this;
}

void TbDbMTextFragment::setDecorationPoints(const DecorationPoints& points)
{
    decorationPoints = std::make_unique<DecorationPoints>(points);
}
