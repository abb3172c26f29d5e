#include "app/oda/KvDwgModule.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/KvOptDatabase_Od2Tb_ProcTz.h"
#include "app/oda/OdaErrorRelpeceFontFix.h"
#include "conversion/CreatorOdDbMText.h"
#include "conversion/KvDimensionBlocks.h"
#include "conversion/KvMTextLayout.h"
#include "conversion/KvOptDatabase.h"

namespace {

// The multiline-text converter's font fix-up: a record object empties the record of replaced fonts
// when it is made and when it goes.
void emptyReplacedFonts()
{
    OdaErrorRelpeceFontFix fix;
}

// The tz merge that ends the reading conversion while "support_tz" is on.
bool mergeTz(KvOptDatabase* context)
{
    KvOptDatabase_Od2Tb_ProcTz merge(context);
    return merge.Do();
}

} // namespace

void KvDwgModule::Init()
{
    KvDwgInit::Init();
    if (KvDwgInit::IsSucInit()) {
        IKvDwg::Init(&IKvDwgImp::s_instance);
        CreatorOdDbMText::SetFontFixFunction(&emptyReplacedFonts);
        KvOptDatabase::SetProcTzFunction(&mergeTz);
        KvMTextLayout::Install();
        KvDimensionBlocks::Install();
    }
}

void KvDwgModule::Uninit()
{
    KvDimensionBlocks::Remove();
    KvMTextLayout::Remove();
    CreatorOdDbMText::SetFontFixFunction(nullptr);
    KvOptDatabase::SetProcTzFunction(nullptr);
    IKvDwg::Uinit();
    KvDwgInit::UnInit();
}
