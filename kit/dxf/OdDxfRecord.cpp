/*
 * Gathers one record's groups: start() clears what the previous record left, then add() appends in
 * file order, so one object can serve record after record.
 */
#include "kit/dxf/OdDxfRecord.h"

void OdDxfRecord::start(const OdDxfGroup& zero)
{
    std::string_view name = zero.text;
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
        name.remove_prefix(1);
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
        name.remove_suffix(1);
    }
    m_name.assign(name);
    m_position = zero.position;
    m_groups.clear();
    m_chunks.clear();
}

void OdDxfRecord::add(const OdDxfGroup& group)
{
    m_groups.push_back(group);
    if (group.type == OdDxfValueType::kBinary) {
        // A deque growing at its end leaves its elements in place, so views into earlier chunks
        // stay valid.
        const std::string& copy = m_chunks.emplace_back(group.text);
        m_groups.back().text = copy;
    }
}

const OdDxfGroup* OdDxfRecord::find(int code) const
{
    for (const OdDxfGroup& g : m_groups) {
        if (g.code == code) {
            return &g;
        }
    }
    return nullptr;
}
