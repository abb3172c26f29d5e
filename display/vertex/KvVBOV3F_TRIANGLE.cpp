/*
 * Adds a stroke width to filled triangles and derives stroke lines from their index list.
 */
#include "display/vertex/KvVBOV3F_TRIANGLE.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

KvVBOV3F_TRIANGLE::KvVBOV3F_TRIANGLE() = default;

KvVBOV3F_TRIANGLE::~KvVBOV3F_TRIANGLE() = default;

KvVBOV3F_TRIANGLE_STOKELINE::KvVBOV3F_TRIANGLE_STOKELINE(unsigned int strokeSize)
    : m_uiStrokeSize(strokeSize)
{
}

void KvVBOV3F_TRIANGLE_STOKELINE::reCalcStokeLineSize(double factor)
{
    // Size 3 with factor 1.5 gives 4.5, stored as 4. The result replaces the old size, so repeated
    // calls compound, and a size that has reached 0 stays 0.
    const double size = double(m_uiStrokeSize) * factor;
    // Converting a value outside the unsigned range (or NaN) would be undefined.
    m_uiStrokeSize = std::isnan(size) ? 0u : unsigned(std::clamp(size, 0.0, double(UINT_MAX)));
}

void KvVBOV3F_TRIANGLE_STOKELINE::drawFillStokeLine(bool onlyDirty, unsigned int id)
{
    if (m_pIndex == nullptr || m_uiIndexCount % 3 != 0)
        return;
    std::vector<unsigned short> edges;
    edges.reserve(m_uiIndexCount / 3 * 2);
    for (unsigned t = 0; t + 2 < m_uiIndexCount; t += 3) {
        // Triangle 4, 5, 6 adds the pair 4, 5, so the list needs two numbers for every three
        // indices.
        edges.push_back(m_pIndex[t]);
        edges.push_back(m_pIndex[t + 1]);
    }
    appendEntries(onlyDirty, KvVBO::KVGLVAOD_STOKELINE, id, edges.data(), unsigned(edges.size()));
}
