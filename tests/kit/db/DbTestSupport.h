#pragma once

#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/ExHostAppServices.h"
#include "kit/runtime/OdStaticRxObject.h"

#include "kit/runtime/OdAnsiString.h"

#include <string>
#include <vector>

// Host services that keep the warnings the kit logs.
class LoggingServices : public ExHostAppServices {
public:
    std::vector<std::string> lines;
    void warning(const OdString& message) override { lines.emplace_back(OdAnsiString(message, CP_UTF_8).c_str()); }
    // A line of count losses gets their number in front, as the converter's log gives it.
    void warning(const char*, const OdString& message, OdUInt64 count = 1) override
    {
        const std::string text = OdAnsiString(message, CP_UTF_8).c_str();
        lines.push_back(count > 1 ? "[" + std::to_string(count) + "] " + text : text);
    }
};

// A new database with the default drawing, made through the host services as a converter makes it.
inline OdDbDatabasePtr newTestDatabase(OdDb::MeasurementValue measurement = OdDb::kEnglish)
{
    static OdStaticRxObject<ExHostAppServices> services;
    return services.createDatabase(true, measurement);
}

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbEntity.h"
#include "kit/ge/OdGePoint3d.h"

// A plain entity of the tests: two points, as a line carries them.
class DbTestLine : public OdDbEntity {
    KV_RX_DECLARE_MEMBERS(DbTestLine)

public:
    OdGePoint3d start;
    OdGePoint3d end;

protected:
    DbTestLine() = default;
};
typedef OdSmartPtr<DbTestLine> DbTestLinePtr;

// A new test line appended to model space.
inline OdDbObjectId appendTestLine(OdDbDatabase* db)
{
    OdDbBlockTableRecordPtr modelSpace = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    DbTestLinePtr line = DbTestLine::createObject();
    line->setDatabaseDefaults(db);
    return modelSpace->appendOdDbEntity(line);
}
