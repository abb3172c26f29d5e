#include "kit/dwg/OdDwgLzStream.h"

#include "kit/dwg/OdDwgBitReader.h"

#include <cstring>
#include <string>

void OdDwgLzStream::fail(const char* what) const
{
    throw OdDwgDamage { std::string("compressed data: ") + what + " at input byte " + std::to_string(m_in)
        + ", output byte " + std::to_string(m_out) };
}
