#pragma once

#include "kit/dxf/OdDxfGroup.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// The groups of one record of a DXF file: the (0, NAME) group that opens it and every group up to
// the next group of code 0. String values stay views into the file data, which outlives the
// record; the bytes of binary chunks are copied, since the tokenizer keeps the decoded hex of ASCII
// files only until its next group.
class OdDxfRecord {
public:
    // Starts a record at its (0, NAME) group.
    void start(const OdDxfGroup& zero);
    void add(const OdDxfGroup& group);

    // The record's name with blanks around it removed ("LINE", "SECTION").
    const std::string& name() const { return m_name; }
    // Where the record starts: the line (ASCII) or byte offset (binary) of its code-0 group.
    std::size_t position() const { return m_position; }

    std::size_t size() const { return m_groups.size(); }
    bool empty() const { return m_groups.empty(); }
    const OdDxfGroup& operator[](std::size_t index) const { return m_groups[index]; }
    const std::vector<OdDxfGroup>& groups() const { return m_groups; }
    // The first group of the code, or null.
    const OdDxfGroup* find(int code) const;

private:
    std::string m_name;
    std::size_t m_position = 0;
    std::vector<OdDxfGroup> m_groups;
    std::deque<std::string> m_chunks;
};
