#pragma once

// Failed internal checks of the kit are reported to the assertion handler and execution goes on.
// Without a handler the report is written to standard error.
typedef void (*OdAssertFunc)(const char* expression, const char* fileName, int lineNumber);
void odSetAssertFunc(OdAssertFunc func);
void odAssert(const char* expression, const char* fileName, int lineNumber);

#define ODA_ASSERT(exp) ((exp) ? (void)0 : odAssert(#exp, __FILE__, __LINE__))
