/*
 * Draws one hatch line by walking its sorted parameters in pairs, the cursor standing on the start
 * of the current pair. ResetForNewInstance must precede the first slice of a dashed line, as it
 * places the dash walk. CHpSolid draws one pair per call, while CHpDash goes on until done is set
 * or a step fails.
 */
#include "database/curves/CHpLineStyle.h"

#include "database/curves/CHpInstance.h"

#include <cmath>

namespace {

// The cursor moves past the stretch it drew; done when no whole stretch is left.
void advance(CHpInstance& instance, unsigned char& done)
{
    // With three parameters the cursor goes from 0 to 2 and done is set, leaving the unpaired last
    // one undrawn.
    instance.m_cursor += 2;
    if (instance.m_cursor + 1 >= instance.count)
        done = 1;
}

} // namespace

void CHpLineStyle::ResetForNewInstance(double)
{
}

bool CHpSolid::DoOneSlice(const TbGeVector2d& direction, CHpInstance& instance, unsigned char& done)
{
    const double from = instance[instance.m_cursor];
    const double to = instance[instance.m_cursor + 1];
    advance(instance, done);
    return instance.AddSegment(direction, from, to);
}

// The dash array is not copied and must outlive this object.
CHpDash::CHpDash(int count, const double* dashes, bool& ok)
    : m_lastIndex(count - 1)
    , m_dashes(dashes)
{
    bool draws = false;
    for (int i = 0; i < count; ++i) {
        m_total += std::fabs(dashes[i]);
        draws = draws || dashes[i] >= 0.0;
    }
    ok = count >= 1 && m_total >= 1e-9 && draws;
    m_inverseTotal = ok ? 1.0 / m_total : 0.0;
}

void CHpDash::ResetForNewInstance(double firstParameter)
{
    m_repeats = 0;
    m_index = 0;
    // Starting at a whole multiple of the total keeps the phase: dashes {2, -1} and a first
    // parameter of 7 give 6, a dash from 6 to 8.
    m_dashStart = std::floor(firstParameter * m_inverseTotal) * m_total;
    m_dashEnd = m_dashStart + std::fabs(m_dashes[0]);
    if (m_dashes[0] < 0.0)
        GetNextDash();
}

bool CHpDash::GetNextDash()
{
    do {
        m_dashStart = m_dashEnd;
        if (m_index == m_lastIndex) {
            m_index = 0;
            if (++m_repeats > kMaxRepeats)
                return false;
        } else {
            ++m_index;
        }
        m_dashEnd += std::fabs(m_dashes[m_index]);
    } while (m_dashes[m_index] < 0.0);
    return true;
}

bool CHpDash::DoOneSlice(const TbGeVector2d& direction, CHpInstance& instance, unsigned char& done)
{
    while (done == 0) {
        const double spanStart = instance[instance.m_cursor];
        const double spanEnd = instance[instance.m_cursor + 1];
        const double from = std::fmax(m_dashStart, spanStart);
        double to = 0.0;
        if (m_dashEnd >= spanEnd) {
            // The dash runs on into the next stretch.
            advance(instance, done);
            to = spanEnd;
        } else {
            to = m_dashEnd;
            if (!GetNextDash())
                return false;
        }
        // from passes to when the dash lies wholly outside the current stretch; nothing is drawn
        // then.
        if (from <= to && !instance.AddSegment(direction, from, to))
            return false;
    }
    return true;
}
