#pragma once

#include "DxfReadSupport.h"

#include <string>
#include <string_view>
#include <vector>

namespace dwgtest {

// A database read from DWG bytes by the reader under test, as OdDbDatabase::readFile runs it
// (loading on). The reader's OdError passes through.
OdDbDatabasePtr readDwg(std::string_view bytes, dxftest::LogServices* services = nullptr);

// The bytes of a file under the shared drawings folder; empty when the folder is absent.
std::string corpusBytes(const std::string& relative);

// Every ".dwg" file under the shared drawings folder (empty when the folder is absent), sorted.
std::vector<std::string> corpusDwgFiles();

// The database written as DWG of the version through OdDbDatabase::writeFile.
std::string writeDwg(OdDbDatabase* db, OdDb::DwgVersion version, bool saveThumbnail = false);

} // namespace dwgtest
