#include "display/KvViewArx.h"

#include "database/core/TbDbObjectId.h"
#include "display/KvDocArx.h"
#include "display/KvLayoutBackground.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvCoordinateSystemDraw.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvGridDraw.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

KvViewArx::KvViewArx()
    : KvViewBase(nullptr)
    , m_pGrid(new KvGridDraw(this))
    , m_pCoordinateSystem(new KvCoordinateSystemDraw(this))
    , m_pLayoutBackground(new KvLayoutBackground(this))
{
    backGroundManage()->addReactor(m_pLayoutBackground);
    backGroundManage()->addReactor(m_pGrid);
    backGroundManage()->addReactor(m_pCoordinateSystem);
}

KvViewArx::~KvViewArx()
{
    backGroundManage()->removeReactor(m_pLayoutBackground);
    backGroundManage()->removeReactor(m_pGrid);
    backGroundManage()->removeReactor(m_pCoordinateSystem);
    delete m_pGrid;
    delete m_pCoordinateSystem;
    delete m_pLayoutBackground;
}

void KvViewArx::onSize()
{
    KvViewData* viewData = document() != nullptr ? KvDisplay::GetViewData(document()->DisplayHandle()) : nullptr;
    if (viewData == nullptr)
        return;
    bool rebuilt = false;
    viewData->setViewSize(width(), height(), rebuilt);
    auto* engineDocument = dynamic_cast<KvDocArx*>(document());
    if (rebuilt && engineDocument != nullptr && engineDocument->TbApDoc() != nullptr)
        Kv::Regen(engineDocument->TbApDoc(), -1.0, TbDbObjectId(), true);
}

bool KvViewArx::OnPaint(const double* modelView, const double* projection)
{
    void* handle = document() != nullptr ? document()->DisplayHandle() : nullptr;
    if (handle == nullptr || !isFiniteHostMatrix(modelView) || !isFiniteHostMatrix(projection))
        return false;
    backGroundManage()->fireCreateCanche(KvDisplay::GetViewData(handle));
    return KvViewBase::OnPaint(modelView, projection);
}

void KvViewArx::RegenInDraw(KvViewData* viewData)
{
    RegenInDrawImp(viewData, 0);
    auto* document = dynamic_cast<KvDocArx*>(this->document());
    if (document != nullptr && document->TbApDoc() != nullptr)
        Kv::Regen(document->TbApDoc(), -1.0, TbDbObjectId(), true);
}

// The block-record display spaces exist only with a window; without them every hook does nothing.

void KvViewArx::updateOpenGLDisplayDataForInstances()
{
}

void KvViewArx::onDrawInstance(KvOpenGLRenderingManage*, KvViewData*, KvVBO::stuDrawParam*)
{
}

namespace {
bool s_blockRecordDisplaySpaces = false;
} // namespace

bool KvViewArx::HasBlockRecordDisplaySpaces()
{
    return s_blockRecordDisplaySpaces;
}

void KvViewArx::onCreateOpenGL()
{
    s_blockRecordDisplaySpaces = true;
}

void KvViewArx::onDestroyOpenGL()
{
    m_pBlockRecordSpaces = nullptr;
    s_blockRecordDisplaySpaces = false;
}

void KvViewArx::regenOpenGLInstance(const TbDbObjectId&)
{
}

void KvViewArx::clearOpenGL()
{
}

void KvViewArx::clearOpenGL_InstanceDraw()
{
}

void KvViewArx::upBlockRefForOpenGLInstance(TbDbEntity*)
{
    ++m_instanceCalls.refreshes;
}

void KvViewArx::highlightDisplayForOpenGLInstance(TbDbEntity*, bool)
{
    ++m_instanceCalls.highlights;
}

void KvViewArx::deleteBlockRefForOpenGLInstance(TbDbEntity*)
{
    ++m_instanceCalls.deletes;
}

void KvViewArx::HitTestForOsnap_InstanceDraw(const TbDbObjectId&, const TbGeMatrix3d&, const TbGePoint3d&,
    const std::function<bool()>&, const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>&, double)
{
}
