#include "kit/runtime/OdAssert.h"

#include <cstdio>

namespace {

OdAssertFunc g_assertFunc = nullptr;

} // namespace

void odSetAssertFunc(OdAssertFunc func)
{
    g_assertFunc = func;
}

void odAssert(const char* expression, const char* fileName, int lineNumber)
{
    if (g_assertFunc != nullptr) {
        g_assertFunc(expression, fileName, lineNumber);
        return;
    }
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", expression != nullptr ? expression : "",
        fileName != nullptr ? fileName : "", lineNumber);
}
