#include "app/cli/ConverEngine.h"

// The engine reads, writes and exports no drawing files yet: each call fails.

bool ConverEngine::ReadFile(const std::string& /*path*/, KvOcxObject* /*object*/, unsigned int /*readContent*/)
{
    return false;
}

bool ConverEngine::WriteFile(const std::string& /*path*/, KvOcxObject* /*object*/, int /*compression*/)
{
    return false;
}

bool ConverEngine::ExportPdf(
    KvOcxObject* /*object*/, const std::string& /*path*/, double /*paperHeight*/, double /*paperWidth*/)
{
    return false;
}
