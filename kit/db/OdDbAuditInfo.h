#pragma once

#include "kit/runtime/OdString.h"

#include <vector>

// The record of a database audit: whether errors are to be fixed, where messages go, and what was
// found and fixed.
class OdDbAuditInfo {
public:
    enum PrintDest { kSilent = 0, kCmdLine = 1, kFile = 2, kBoth = 3 };

    virtual ~OdDbAuditInfo() = default;

    bool fixErrors() const { return m_fixErrors; }
    void setFixErrors(bool fix) { m_fixErrors = fix; }
    PrintDest getPrintDest() const { return m_printDest; }
    void setPrintDest(PrintDest dest) { m_printDest = dest; }

    int numErrors() const { return m_errors; }
    int numFixes() const { return m_fixes; }
    void errorsFound(int count) { m_errors += count; }
    void errorsFixed(int count) { m_fixes += count; }

    // One finding: what was checked, what is wrong, what a valid value is and what was done. Kept
    // in the record; a host may override to show it.
    virtual void printError(
        const OdString& name, const OdString& value, const OdString& validation, const OdString& defaultValue);
    const std::vector<OdString>& messages() const { return m_messages; }

private:
    std::vector<OdString> m_messages;
    int m_errors = 0;
    int m_fixes = 0;
    PrintDest m_printDest = kSilent;
    bool m_fixErrors = false;
};
