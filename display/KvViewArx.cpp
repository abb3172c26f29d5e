#include "display/KvViewArx.h"

#include "database/core/TbDbObjectId.h"
#include "display/KvDocArx.h"
#include "display/KvLayoutBackground.h"
#include "display/instances/KvDisplayBlockReocrdSpaces.h"
#include "database/core/TbDbDatabase.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvCoordinateSystemDraw.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvGridDraw.h"
#include "display/view/KvRegen.h"
#include "display/view/KvViewData.h"

#include <atomic>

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
    SetBlockRecordSpaces(nullptr);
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

void KvViewArx::updateOpenGLDisplayDataForInstances()
{
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->updateOpenGLDisplayData();
}

void KvViewArx::onDrawInstance(KvOpenGLRenderingManage* manage, KvViewData* viewData, KvVBO::stuDrawParam* param)
{
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->Draw(manage, viewData, param);
}

namespace {
// How many views hold block-record display spaces; each view adds itself when it gets spaces and
// takes itself off when it drops them, so closing one view leaves another's in use.
std::atomic<int> s_viewsWithBlockRecordSpaces { 0 };
} // namespace

bool KvViewArx::HasBlockRecordDisplaySpaces()
{
    return s_viewsWithBlockRecordSpaces.load() > 0;
}

void KvViewArx::onCreateOpenGL()
{
    SetBlockRecordSpaces(new KvDisplayBlockReocrdSpaces(dynamic_cast<KvDocArx*>(document())));
}

void KvViewArx::onDestroyOpenGL()
{
    SetBlockRecordSpaces(nullptr);
}

void KvViewArx::SetBlockRecordSpaces(KvDisplayBlockReocrdSpaces* spaces)
{
    if (spaces == m_pBlockRecordSpaces)
        return;
    const bool had = m_pBlockRecordSpaces != nullptr;
    delete m_pBlockRecordSpaces;
    m_pBlockRecordSpaces = spaces;
    if (!had && spaces != nullptr)
        ++s_viewsWithBlockRecordSpaces;
    else if (had && spaces == nullptr)
        --s_viewsWithBlockRecordSpaces;
}

void KvViewArx::regenOpenGLInstance(const TbDbObjectId& blockRecord)
{
    if (m_pBlockRecordSpaces == nullptr)
        return;
    TbDbObjectId root = blockRecord;
    if (root.isNull()) {
        auto* engineDocument = dynamic_cast<KvDocArx*>(document());
        TbDbDatabase* database = engineDocument != nullptr ? engineDocument->DataBase() : nullptr;
        if (database == nullptr)
            return;
        root = database->currentSpaceId();
    }
    m_pBlockRecordSpaces->Regen(root, [] { return false; });
}

void KvViewArx::clearOpenGL()
{
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->Clear();
}

void KvViewArx::clearOpenGL_InstanceDraw()
{
    clearOpenGL();
}

void KvViewArx::upBlockRefForOpenGLInstance(TbDbEntity* entity)
{
    ++m_instanceCalls.refreshes;
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->UpBlockRefDisplay(entity);
}

void KvViewArx::highlightDisplayForOpenGLInstance(TbDbEntity* entity, bool on)
{
    ++m_instanceCalls.highlights;
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->HighlightDisplay(entity, on);
}

void KvViewArx::deleteBlockRefForOpenGLInstance(TbDbEntity* entity)
{
    ++m_instanceCalls.deletes;
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->DeleteBlockRefEntDisplay(entity);
}

void KvViewArx::HitTestForOsnap_InstanceDraw(const TbDbObjectId& reference, const TbGeMatrix3d& transform,
    const TbGePoint3d& point, const std::function<bool()>& abort,
    const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>& found, double radius)
{
    if (m_pBlockRecordSpaces != nullptr)
        m_pBlockRecordSpaces->HitTestForOsnap(reference, transform, point, abort, found, radius);
}
