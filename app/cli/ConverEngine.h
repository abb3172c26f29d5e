#pragma once

#include <string>

class KvOcxObject;

// What the conversions ask of the engine: reading a drawing into an engine object, writing it, and
// exporting it to PDF. One place for the three calls.
namespace ConverEngine {

// Reads the file into the object's database, cleared first, with the given read content of DWG and
// DXF files and no regeneration; true when it was read.
bool ReadFile(const std::string& path, KvOcxObject* object, unsigned int readContent);
// Writes the object's drawing: a web drawing for every target type above DXF, else DWG or DXF.
bool WriteFile(const std::string& path, KvOcxObject* object, int compression);
// Exports the object's drawing to PDF on a paper of the given height and width.
bool ExportPdf(KvOcxObject* object, const std::string& path, double paperHeight, double paperWidth);

} // namespace ConverEngine
