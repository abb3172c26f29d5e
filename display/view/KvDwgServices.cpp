/*
 * Forwards each whole-file drawing operation to a CKvDwgOpt created on the stack for that one
 * call, handing back its result as it is, so these functions keep no state from one call to the
 * next.
 */
#include "display/view/KvDwgServices.h"

#include "database/core/CKvDwgOpt.h"

bool Kv::DwgToPdf(const char* source, const char* target, const char* text, double paperHeight, double paperWidth,
    bool allLayouts, std::map<std::string, std::string>* options)
{
    CKvDwgOpt dwg;
    return dwg.DwgToPdf(source, target, text, paperHeight, paperWidth, allLayouts, options);
}

bool Kv::DwgToSVG(const stuExportSVG* param)
{
    CKvDwgOpt dwg;
    return dwg.DwgToSVG(param);
}

bool Kv::DwgDxfInterconvert(const char* source, const char* target)
{
    CKvDwgOpt dwg;
    return dwg.DwgDxfInterconvert(source, target);
}

bool Kv::ProcTzFile(const char* path, bool& option)
{
    CKvDwgOpt dwg;
    return dwg.ProcTzFile(path, option);
}
