#pragma once

#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgObjectWriter.h"
#include "kit/runtime/OdBinaryData.h"

#include <cstdint>
#include <utility>
#include <vector>

class OdDbDatabase;
class OdDwgWriteContext;

// What the container of a DWG file holds, whatever its version: the header variables and the
// class list (their data, unframed), the framed objects in handle order, the preview image (a
// device-independent bitmap or PNG; empty for none), MEASUREMENT for the template, and what the
// file header repeats.
struct OdDwgWriteSections {
    OdDwgBitWriter header;
    OdDwgBitWriter classes;
    OdDwgObjectWriter::Objects objects;
    OdBinaryData preview;
    int measurement = 0;
    int maintenance = 0;
    // Handles the second header of files of 2000 and older repeats: HANDSEED, the nine table
    // controls, the viewport entity header control, the named-objects, multiline style and group
    // dictionaries.
    std::vector<OdUInt64> knownHandles;
};

// The marker the object data of files of 2000 and later start with.
constexpr std::uint32_t kOdDwgObjectsMarker = 0x0DCA;

// The object map: pages of (handle, offset) pairs, each delta coded from the pair before it and
// starting again from 0 on each page, each page closed by its check value; the last page is empty.
// The entries are in handle order.
std::vector<std::uint8_t> odDwgWriteObjectMap(const std::vector<std::pair<OdUInt64, OdUInt64>>& entries);

// The preview image section: its entries (header data and the bitmap or PNG) between the image
// sentinels; fileOffset is where the section starts in the file (entries give file offsets).
// Empty when there is no image the version can hold.
std::vector<std::uint8_t> odDwgWritePreview(
    const OdBinaryData& image, std::uint64_t fileOffset, OdDb::DwgVersion version);

// The auxiliary header: versions, save counts, the drawing's creation and update times and the
// handle seed (in 2018 files three zero shorts after), a copy of the header for recovery.
std::vector<std::uint8_t> odDwgWriteAuxHeader(
    const OdDbDatabase& db, OdDb::DwgVersion version, int maintenance, OdUInt64 handleSeed);

// The template section: an empty description and MEASUREMENT.
std::vector<std::uint8_t> odDwgWriteTemplate(int measurement);

// The file of a version of R13 to 2000 (AC1015 here): file header with its section locators,
// auxiliary header, preview image, header variables, classes, objects, object map, second header
// and template.
std::vector<std::uint8_t> odDwgWriteFileR15(OdDwgWriteContext& ctx, const OdDwgWriteSections& sections);
