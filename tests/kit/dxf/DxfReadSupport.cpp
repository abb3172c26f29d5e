#include "DxfReadSupport.h"

#include "kit/db/OdDbReadRepairs.h"
#include "kit/dxf/OdDxfReader.h"
#include "kit/runtime/OdAnsiString.h"

namespace dxftest {

void LogServices::warning(const OdString& message)
{
    lines.emplace_back(OdAnsiString(message, CP_UTF_8).c_str());
    groups.emplace_back();
}

void LogServices::warning(const char* group, const OdString& message, OdUInt64 count)
{
    const std::string text = OdAnsiString(message, CP_UTF_8).c_str();
    lines.push_back(count > 1 ? "[" + std::to_string(count) + "] " + text : text);
    groups.emplace_back(group != nullptr ? group : "");
}

OdDbDatabasePtr readDxf(std::string_view bytes, LogServices* services)
{
    static OdStaticRxObject<LogServices> quiet;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->setAppServices(services != nullptr ? services : &quiet);
    db->setDatabaseLoading(true);
    try {
        OdDxfReader::read(*db, bytes.data(), bytes.size());
    } catch (...) {
        db->setDatabaseLoading(false);
        throw;
    }
    db->setDatabaseLoading(false);
    odDbRepairAfterRead(*db);
    return db;
}

} // namespace dxftest
