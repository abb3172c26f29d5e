#include "display/KvViewBase.h"

#include "display/KvDocBase.h"
#include "display/vertex/KvOpenGLRenderingManage.h"
#include "display/view/KvOpenGLWindows.h"
#include "display/vertex/KorvelTextureManager.h"
#include "display/vertex/KvGLVBOMemPoolsBase.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvT.h"
#include "geometry/facade/Mat4.h"

#include <cmath>

namespace {

// 16 doubles, column-major, rounded element by element; null gives the identity.
cocos2d::Mat4 toMat4(const double* values)
{
    cocos2d::Mat4 matrix;
    if (values != nullptr)
        for (int i = 0; i < 16; ++i)
            matrix.m[i] = static_cast<float>(values[i]);
    return matrix;
}

} // namespace

bool KvViewBase::isFiniteHostMatrix(const double* values)
{
    if (values == nullptr)
        return true;
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

KvViewBase::KvViewBase(KvDocBase* doc)
    : m_document(doc)
    , m_dwBackgroundColor(Kv::GetDefBkColor())
    , m_pBackGroundManage(new KvBackGroundManage())
    , m_textureManager(new KorvelTextureManager())
{
}

KvViewBase::~KvViewBase()
{
    delete m_pWindow;
    delete m_pRenderingManage;
    delete m_textureManager;
    delete m_pBackGroundManage;
}

bool KvViewBase::OnPaint(const double* modelView, const double* projection)
{
    if (m_document == nullptr || !isFiniteHostMatrix(modelView) || !isFiniteHostMatrix(projection))
        return false;
    const cocos2d::Mat4 modelViewMatrix = toMat4(modelView);
    const cocos2d::Mat4 projectionMatrix = toMat4(projection);
    return KvDisplay::UpdateDisplay(m_document, m_document->DisplayHandle(), &modelViewMatrix, &projectionMatrix);
}

bool KvViewBase::Create(
    int width, int height, std::string& name, void* parent, bool flag, int a, int b, Kv::stuCreateKorvelParam* param)
{
    m_width = width;
    m_height = height;
    if (m_pWindow != nullptr)
        return false;
    m_pWindow = new KvOpenGLWindows(this);
    if (!m_pWindow->createWindow(width, height, name, parent, flag, a, b, param))
        return false;
    auto* manage = new KvOpenGLRenderingManage(this);
    m_pWindow->glMakeContextCurrent();
    if (!manage->init(width, height)) {
        delete manage;
        delete m_pWindow;
        m_pWindow = nullptr;
        return false;
    }
    m_pRenderingManage = manage;
    m_pWindow->glMakeNullContextCurrent_Windows();
    onCreateOpenGL();
    return true;
}

void KvViewBase::setRenderingManage(KvOpenGLRenderingManage* manage)
{
    if (manage == m_pRenderingManage)
        return;
    delete m_pRenderingManage;
    m_pRenderingManage = manage;
}

void KvViewBase::RegenInDrawImp(KvViewData* viewData, int value)
{
    if (m_pRenderingManage == nullptr)
        return;
    if (m_pWindow != nullptr)
        m_pWindow->glMakeContextCurrent();
    if (KvOpenGLRenderingManage::KvInDraw* inDraw = m_pRenderingManage->InDraw())
        inDraw->Regen(viewData, value);
}

bool KvViewBase::updateDisplayMatrixData(const double* modelView, const double* projection)
{
    KvViewData* viewData = m_document != nullptr ? KvDisplay::GetViewData(m_document->DisplayHandle()) : nullptr;
    if (viewData == nullptr) {
        KvT::Bug("assert(0),OnPaint hDisplay == 0");
        return false;
    }
    if (!isFiniteHostMatrix(modelView) || !isFiniteHostMatrix(projection))
        return false;
    const cocos2d::Mat4 modelViewMatrix = toMat4(modelView);
    const cocos2d::Mat4 projectionMatrix = toMat4(projection);
    viewData->setCameraMat(&modelViewMatrix, &projectionMatrix);
    return true;
}

void KvViewBase::setSize(int width, int height, int x, int y)
{
    if (width == m_width && height == m_height)
        return;
    m_width = width < 1 ? 10 : width;
    m_height = height < 1 ? 10 : height;
    if (m_pWindow != nullptr)
        m_pWindow->moveWindow(x, y, m_width, m_height);
    onSize();
}

void KvViewBase::RegenInDraw(KvViewData* viewData)
{
    (void)viewData;
}

bool KvViewBase::OnDestroy()
{
    m_destroyed = true;
    if (m_pWindow == nullptr)
        return false;
    m_pWindow->glMakeContextCurrent();
    if (m_pRenderingManage != nullptr) {
        m_pRenderingManage->unInit();
        delete m_pRenderingManage;
        m_pRenderingManage = nullptr;
    }
    // The vertex pools go without a drawing context: their checks of the graphics side stay quiet.
    KvVBO::KvVBODisableAssert::m_isDisable = 1;
    onDestroyOpenGL();
    m_pWindow->glMakeNullContextCurrent_Windows();
    m_pWindow->destroyWindows();
    delete m_pWindow;
    m_pWindow = nullptr;
    KvVBO::KvVBODisableAssert::m_isDisable = 0;
    return true;
}
