#include "display/KvViewArx.h"

#include "database/core/TbDbObjectId.h"
#include "display/KvDocArx.h"
#include "display/view/KvRegen.h"

KvViewArx::KvViewArx()
    : KvViewBase(nullptr)
{
}

KvViewArx::~KvViewArx() = default;

void KvViewArx::onSize()
{
}

void KvViewArx::clearOpenGL()
{
}

void KvViewArx::RegenInDraw(KvViewData* viewData)
{
    (void)viewData;
    auto* document = dynamic_cast<KvDocArx*>(this->document());
    if (document != nullptr && document->TbApDoc() != nullptr)
        Kv::Regen(document->TbApDoc(), -1.0, TbDbObjectId(), true);
}
