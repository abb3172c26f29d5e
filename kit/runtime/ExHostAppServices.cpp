#include "kit/runtime/ExHostAppServices.h"

#include <cstdio>

void ExHostAppServices::start(const OdString& displayString)
{
    m_position = 0;
    m_shownPercent = -1;
    if (!m_disableOutput)
        std::fprintf(stderr, "%s\n", static_cast<const char*>(displayString));
}

void ExHostAppServices::stop()
{
    if (!m_disableOutput && m_shownPercent >= 0 && m_shownPercent < 100)
        std::fprintf(stderr, "100%%\n");
    m_shownPercent = -1;
}

void ExHostAppServices::meterProgress()
{
    ++m_position;
    if (m_limit <= 0)
        return;
    const int percent = static_cast<int>(100LL * (m_position > m_limit ? m_limit : m_position) / m_limit);
    if (percent / 10 != m_shownPercent / 10 || m_shownPercent < 0) {
        m_shownPercent = percent;
        if (!m_disableOutput)
            std::fprintf(stderr, "%d%%\n", percent);
    }
}

void ExHostAppServices::setLimit(int max)
{
    m_limit = max;
    m_position = 0;
    m_shownPercent = -1;
}
