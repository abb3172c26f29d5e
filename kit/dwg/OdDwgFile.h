#pragma once

#include "kit/db/OdDbEnums.h"
#include "kit/dwg/OdDwgObjectData.h"
#include "kit/dwg/OdDwgSlice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the container of a DWG file yields, whatever its version: the version, the sections the
// reader needs, and the damage found in the container that did not stop the read. The object data
// are addressed by the offsets of the object map, from the start of `objects`.
struct OdDwgFile {
    OdDb::DwgVersion version = OdDb::vAC15;
    std::string versionText; // "AC1015"
    int maintenanceVersion = 0;
    int codePage = 0; // the code page number of the file header
    OdDwgSlice header; // header variables, with their sentinels
    OdDwgSlice classes; // the class list, with its sentinels
    OdDwgSlice handles; // the object map
    OdDwgObjectData objects; // the object data
    OdDwgSlice preview; // the preview image, with its sentinels; absent when the file has none
    OdDwgSlice templateData; // the template: a description and MEASUREMENT; absent when none
    // Storage of decompressed sections.
    std::vector<std::vector<std::uint8_t>> storage;
};

// The section of 2004 and later files that holds the object data.
inline constexpr const char* kOdDwgObjectSection = "AcDb:AcDbObjects";

// The slice of `file` a named section of 2004 and later files fills ("AcDb:Header", ...), or
// null for the object data (OdDwgFile::objects) and for a section the reader passes over.
inline OdDwgSlice* odDwgSectionSlice(OdDwgFile& file, const std::string& name)
{
    const std::pair<const char*, OdDwgSlice OdDwgFile::*> kSections[] = {
        { "AcDb:Header", &OdDwgFile::header },
        { "AcDb:Classes", &OdDwgFile::classes },
        { "AcDb:Handles", &OdDwgFile::handles },
        { "AcDb:Preview", &OdDwgFile::preview },
        { "AcDb:Template", &OdDwgFile::templateData },
    };
    for (const auto& section : kSections) {
        if (name == section.first) {
            return &(file.*section.second);
        }
    }
    return nullptr;
}

// Thrown for damage to the file structure: the reader turns it into OdError(eInvalidDrawing).
struct OdDwgStructureError {
    std::string text;
};
