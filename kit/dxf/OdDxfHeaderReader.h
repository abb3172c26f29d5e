#pragma once

#include "kit/dxf/OdDxfGroup.h"

#include <string>
#include <vector>

class OdDxfReadContext;
class OdDxfRecord;

// The HEADER section: "$NAME" groups (code 9), each followed by the groups of its value. The
// version, code page and handle seed are taken at once, since the rest of the file is read by
// them; every other variable the database models is set when the whole file is read (values that
// name records need the tables, which come later). Variables the database does not model are
// passed over.
class OdDxfHeaderReader {
public:
    // Takes the variables of the SECTION record of the HEADER section.
    void read(const OdDxfRecord& section, OdDxfReadContext& context);
    // Sets the variables on the database: every variable to its default for the drawing's
    // measurement first, then the values of the file. A value the database refuses is left at its
    // default, with one log line.
    void apply(OdDxfReadContext& context) const;

    bool hasVersion() const { return m_hasVersion; }

private:
    struct Variable {
        std::string name;
        std::size_t position = 0;
        std::vector<OdDxfGroup> groups;
    };
    const Variable* find(const char* name) const;

    std::vector<Variable> m_variables;
    bool m_hasVersion = false;
};
