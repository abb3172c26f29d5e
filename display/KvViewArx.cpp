#include "display/KvViewArx.h"

#include "database/core/TbDbObjectId.h"
#include "display/KvDocArx.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvRegen.h"

KvViewArx::KvViewArx()
    : KvViewBase(nullptr)
{
}

KvViewArx::~KvViewArx() = default;

void KvViewArx::onSize()
{
}

bool KvViewArx::OnPaint(const double* modelView, const double* projection)
{
    void* handle = document() != nullptr ? document()->DisplayHandle() : nullptr;
    if (handle == nullptr)
        return false;
    backGroundManage()->fireCreateCanche(KvDisplay::GetViewData(handle));
    return KvViewBase::OnPaint(modelView, projection);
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
