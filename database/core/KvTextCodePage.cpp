#include "database/core/KvTextCodePage.h"

#include "database/core/TbDbDatabase.h"
#include "foundation/KvKernel.h"

int KvTextCodePage::ForDrawing(int drawingCodePage)
{
    if (!Kv::isWebUseUtf8() && drawingCodePage == kAnsi1252)
        return kAnsi936;
    return drawingCodePage;
}

int KvTextCodePage::OfDatabase(const TbDbDatabase* database)
{
    return ForDrawing(database != nullptr ? database->getCodePage() : kAnsi936);
}
