#pragma once

#include <map>
#include <string>

namespace Kv {

struct stuExportSVG;

// Whole-file operations of the installed DWG interface, each through a CKvDwgOpt; false when no
// interface is installed. Arguments pass unchanged.

// A DWG or DXF file straight to PDF; the paper goes height first (the command line's default is
// 2048 by 2048); allLayouts adds a page for every non-empty layout after the model.
bool DwgToPdf(const char* source, const char* target, const char* text, double paperHeight, double paperWidth,
    bool allLayouts, std::map<std::string, std::string>* options);
bool DwgToSVG(const stuExportSVG* param);
// DWG to DXF or back, by the two extensions.
bool DwgDxfInterconvert(const char* source, const char* target);
// The DWG interface's processing of a tz drawing; the flag is handed on as an option.
bool ProcTzFile(const char* path, bool& option);

} // namespace Kv
