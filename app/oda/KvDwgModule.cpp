#include "app/oda/KvDwgModule.h"

#include "app/oda/IKvDwgImp.h"
#include "app/oda/KvDwgInit.h"
#include "app/oda/OdaErrorRelpeceFontFix.h"
#include "conversion/CreatorOdDbMText.h"

namespace {

// The multiline-text converter's font fix-up: a record object empties the record of replaced fonts
// when it is made and when it goes.
void emptyReplacedFonts()
{
    OdaErrorRelpeceFontFix fix;
}

} // namespace

void KvDwgModule::Init()
{
    KvDwgInit::Init();
    if (KvDwgInit::IsSucInit()) {
        IKvDwg::Init(&IKvDwgImp::s_instance);
        CreatorOdDbMText::SetFontFixFunction(&emptyReplacedFonts);
    }
}

void KvDwgModule::Uninit()
{
    CreatorOdDbMText::SetFontFixFunction(nullptr);
    IKvDwg::Uinit();
    KvDwgInit::UnInit();
}
