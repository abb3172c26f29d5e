#pragma once

#include "foundation/KvStringA.h"

#include <map>

// The code pages that DWG drawings declare, by name ("ansi_936", "dos437", ...) and by DWG
// code-page number (0 to 45), with the Windows code page behind each; and the process default
// DWG code page, which serves text that belongs to no drawing.
class CCharCodePage {
public:
    CCharCodePage() = default;
    virtual ~CCharCodePage() = default;

    // Fills the name table once.
    void Init();
    // Fills the number table once.
    void InitAcadCpToAnsiCp();

    // Windows code page of a code-page name (case-insensitive); 936 for an unknown name.
    static int GetDwgCodepage(KvStringA name);
    // Windows code page of a DWG code-page number; 0 for a number without one.
    static int AcadCpToAnsiCp(int dwgNumber);

    static CCharCodePage s_instance;

    std::map<KvStringA, int> m_nameTable;
    std::map<int, int> m_numberTable;
    // DWG number of the process default code page ("ansi_936").
    int m_defaultCodePage = 39;
};
