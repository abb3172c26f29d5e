#include "kit/dwg/OdDwgLzStream.h"

#include "kit/dwg/OdDwgBitReader.h"

#include <cstring>
#include <string>

void OdDwgLzStream::failAt(const char* what, std::size_t in, std::size_t out)
{
    throw OdDwgDamage { std::string("compressed data: ") + what + " at input byte " + std::to_string(in)
        + ", output byte " + std::to_string(out) };
}
