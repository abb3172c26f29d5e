/*
 * Compares a group with a code and a text, trimming blanks from a view so that the stored text
 * stays unchanged.
 */
#include "kit/dxf/OdDxfGroup.h"

bool OdDxfGroup::is(int groupCode, std::string_view value) const
{
    if (code != groupCode || !isString()) {
        return false;
    }
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    return t == value;
}
