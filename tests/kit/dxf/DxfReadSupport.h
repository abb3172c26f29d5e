#pragma once

#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace dxftest {

// Host services that keep the lines the reader logs.
class LogServices : public ExHostAppServices {
public:
    std::vector<std::string> lines;
    // The group of each line ("" for a line of none), the kind of loss it tells.
    std::vector<std::string> groups;
    void warning(const OdString& message) override;
    // A line of count losses gets their number in front, as the converter's log gives it.
    void warning(const char* group, const OdString& message, OdUInt64 count = 1) override;
};

// A database read from DXF bytes by the reader under test, as OdDbDatabase::readFile runs it
// (loading on). The reader's OdError passes through.
OdDbDatabasePtr readDxf(std::string_view bytes, LogServices* services = nullptr);

} // namespace dxftest
