#pragma once

#include "kit/dwg/OdDwgBitWriter.h"
#include "kit/dwg/OdDwgWriteContext.h"

#include <cstdint>
#include <vector>

// The header variables section of a DWG file (from 2007 on with its size in bits, texts and
// references streams), the mirror of OdDwgHeaderReader: every field in the
// version's order (OdDwgHeaderVars.h), from the database's variables; the objects the file names
// by place (tables, dictionaries, spaces) by their handles, and HANDSEED above every handle of the
// file. The creation and update times are the universal ones (TDUCREATE, TDUUPDATE). vxControl is
// the viewport entity header control of files of 2000 and older (0 for none).
OdDwgBitWriter odDwgWriteHeaderVariables(OdDwgWriteContext& ctx, OdUInt64 vxControl);

// The class section's data: the classes of the plan, numbered from 500 in their order.
OdDwgBitWriter odDwgWriteClasses(OdDwgWriteContext& ctx);

// A section framed by sentinels: the start sentinel, the size of the data (followed by a zero high
// word when highSize, see odDwgSectionHasHighSize), the data, the check value of the size and the
// data, and the end sentinel.
std::vector<std::uint8_t> odDwgFrameSection(
    const OdDwgBitWriter& data, const std::uint8_t (&start)[16], const std::uint8_t (&end)[16], bool highSize = false);
