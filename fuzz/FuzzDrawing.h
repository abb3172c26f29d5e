#pragma once

#include <cstddef>
#include <cstdint>

class OdDbDatabase;

namespace kvfuzz {

// A drawing reader of the kit (DXF, DWG): reads the bytes into the database or throws OdError.
using DrawingReader = void (*)(OdDbDatabase& database, const char* data, std::size_t size);

// What runs on a drawing that was read, before the database goes.
using DrawingCheck = void (*)(OdDbDatabase& database);

// Runs the reader on the bytes into a new loading database whose host services format every log
// line and drop it, then the check when the bytes read; an OdError is the expected answer to a
// malformed file, anything else (a crash, a sanitizer report, another exception) is a fault.
void readDrawing(DrawingReader read, const std::uint8_t* data, std::size_t size, DrawingCheck check = nullptr);

} // namespace kvfuzz
