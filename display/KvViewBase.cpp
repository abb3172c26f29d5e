#include "display/KvViewBase.h"

#include "display/KvDocBase.h"
#include "display/vertex/KorvelTextureManager.h"
#include "display/view/KvBackGroundManage.h"
#include "display/view/KvDisplay.h"
#include "display/view/KvViewData.h"
#include "foundation/KvKernel.h"
#include "foundation/KvT.h"
#include "geometry/facade/Mat4.h"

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

KvViewBase::KvViewBase(KvDocBase* doc)
    : m_document(doc)
    , m_dwBackgroundColor(Kv::GetDefBkColor())
    , m_pBackGroundManage(new KvBackGroundManage())
    , m_textureManager(new KorvelTextureManager())
{
}

KvViewBase::~KvViewBase()
{
    delete m_textureManager;
    delete m_pBackGroundManage;
}

bool KvViewBase::OnPaint(const double* modelView, const double* projection)
{
    (void)modelView;
    (void)projection;
    return false;
}

bool KvViewBase::updateDisplayMatrixData(const double* modelView, const double* projection)
{
    KvViewData* viewData = m_document != nullptr ? KvDisplay::GetViewData(m_document->DisplayHandle()) : nullptr;
    if (viewData == nullptr) {
        KvT::Bug("assert(0),OnPaint hDisplay == 0");
        return false;
    }
    const cocos2d::Mat4 modelViewMatrix = toMat4(modelView);
    const cocos2d::Mat4 projectionMatrix = toMat4(projection);
    viewData->setCameraMat(&modelViewMatrix, &projectionMatrix);
    return true;
}

void KvViewBase::setSize(int width, int height, int x, int y)
{
    (void)x;
    (void)y;
    if (width == m_width && height == m_height)
        return;
    m_width = width < 1 ? 10 : width;
    m_height = height < 1 ? 10 : height;
    onSize();
}

void KvViewBase::RegenInDraw(KvViewData* viewData)
{
    (void)viewData;
}

void KvViewBase::OnDestroy()
{
    m_destroyed = true;
}
