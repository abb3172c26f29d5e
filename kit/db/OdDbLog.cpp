#include "kit/db/OdDbLog.h"

#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/runtime/OdDbHostAppServices.h"

#include <cstdarg>

namespace {

void warnV(const OdDbDatabase* database, const char* group, std::size_t count, const char* format, va_list args)
{
    OdDbHostAppServices* services = database != nullptr ? database->appServices() : nullptr;
    if (services == nullptr)
        return;
    KvStringA line;
    line.FormatV(format, args);
    if (group == nullptr)
        services->warning(OdString(line.c_str(), CP_UTF_8));
    else
        services->warning(group, OdString(line.c_str(), CP_UTF_8), count);
}

} // namespace

void odDbWarning(const OdDbDatabase* database, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(database, nullptr, 1, format, args);
    va_end(args);
}

void odDbWarning(const OdDbDatabase* database, const KvLossKind& kind, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(database, kind.name, 1, format, args);
    va_end(args);
}

void odDbWarnings(const OdDbDatabase* database, const KvLossKind& kind, std::size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(database, kind.name, count, format, args);
    va_end(args);
}
