#pragma once

#include "foundation/KvLossKind.h"

#include <cstddef>

class OdDbDatabase;

// One log line of the drawing database: given to the host services of the database as a warning.
// Nothing is written for an object outside any database or a database without host services.
void odDbWarning(const OdDbDatabase* database, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line of a loss of kind: the host counts it under that kind.
void odDbWarning(const OdDbDatabase* database, const KvLossKind& kind, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A line that stands for count losses of kind (it says what they are, the host adds their number).
void odDbWarnings(const OdDbDatabase* database, const KvLossKind& kind, std::size_t count, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
