#pragma once

#include <string>

class KorvelTextureManager;
class KvBackGroundManage;
class KvDocBase;
class KvOpenGLRenderingManage;
class KvOpenGLWindows;
class KvViewData;

namespace Kv {
struct stuCreateKorvelParam;
} // namespace Kv

namespace KvVBO {
struct stuDrawParam;
} // namespace KvVBO

// The drawing surface of a document: its size in pixels, its background colour, whether it shows
// line weights, whether its next redraw must rebuild all draw data, and its background manager.
// A headless view's window cannot be created, so it never gets a draw-list manager and never
// paints anything itself.
class KvViewBase {
public:
    explicit KvViewBase(KvDocBase* doc);
    virtual ~KvViewBase();
    KvViewBase(const KvViewBase&) = delete;
    KvViewBase& operator=(const KvViewBase&) = delete;

    // Keeps the size, then makes the window and, when that succeeds, the draw-list manager. A
    // window cannot be created in this engine: the answer is false, and a second call answers false
    // at once.
    bool Create(int width, int height, std::string& name, void* parent, bool flag, int a, int b,
        Kv::stuCreateKorvelParam* param);
    KvOpenGLWindows* window() const { return m_pWindow; }
    KvOpenGLRenderingManage* renderingManage() const { return m_pRenderingManage; }
    // Gives the view a draw-list manager (owned), for a host that draws; replaces and deletes any
    // earlier one.
    void setRenderingManage(KvOpenGLRenderingManage* manage);

    // Sets the size in pixels (a value below 1 becomes 10) and runs onSize; nothing when the size
    // is unchanged. x and y place the window, which this headless engine does not have.
    void setSize(int width, int height, int x, int y);
    int width() const { return m_width; }
    int height() const { return m_height; }
    KvDocBase* document() const { return m_document; }
    // The view's texture registry, owned, made with the view.
    KorvelTextureManager* textureManager() const { return m_textureManager; }
    void setDocument(KvDocBase* doc) { m_document = doc; }

    unsigned int backgroundColor() const { return m_dwBackgroundColor; }
    void setBackgroundColor(unsigned int colour) { m_dwBackgroundColor = colour; }
    bool isShowLineWeight() const { return m_bShowLineWeight; }
    void setShowLineWeight(bool show) { m_bShowLineWeight = show; }
    // Set at creation and whenever what is drawn changes as a whole (line weights shown or not).
    bool isNeedRegen() const { return m_bNeedRegen; }
    void setNeedRegen(bool need) { m_bNeedRegen = need; }
    KvBackGroundManage* backGroundManage() const { return m_pBackGroundManage; }

    // Paints the current display handle with the host's model-view and projection (16 doubles each,
    // column-major, rounded to single precision; a null one is the identity) through
    // KvDisplay::UpdateDisplay. Without a draw-list manager, as in this headless engine, nothing is
    // drawn and the answer is false; a matrix with an element that is not finite is refused (false).
    virtual bool OnPaint(const double* modelView, const double* projection);
    // Gives the current display handle's view data the host's camera: both matrices are rounded to
    // single precision (a null one is the identity). Without a current display handle the debug
    // report "assert(0),OnPaint hDisplay == 0" is written and the answer is false; a matrix with an
    // element that is not finite is refused (false, nothing changed).
    bool updateDisplayMatrixData(const double* modelView, const double* projection);
    // Rebuilds the display data shown through the view data (of one of this view's display
    // handles). The base rebuilds nothing.
    virtual void RegenInDraw(KvViewData* viewData);
    virtual void updateOpenGLDisplayDataForInstances() = 0;
    virtual void onDrawInstance(KvOpenGLRenderingManage* manage, KvViewData* viewData, KvVBO::stuDrawParam* param) = 0;
    // Reacts to a new size.
    virtual void onSize() = 0;
    // Called once the window and its draw-list manager exist, and before they go.
    virtual void onCreateOpenGL() = 0;
    virtual void onDestroyOpenGL() = 0;
    // Hands the view data and the number to the draw-list manager's in-draw state; nothing without
    // a manager.
    void RegenInDrawImp(KvViewData* viewData, int value);
    // Tears the view down: marks it destroyed, then, when it has a window, releases the draw-list
    // manager and the window (true). Without a window the answer is false.
    bool OnDestroy();
    bool isDestroyed() const { return m_destroyed; }

protected:
    // Whether the 16 doubles of a host matrix are all finite (a null matrix, the identity, is).
    static bool isFiniteHostMatrix(const double* values);

private:
    int m_width = 1000;
    int m_height = 1000;
    KvDocBase* m_document;
    KvOpenGLWindows* m_pWindow = nullptr;
    KvOpenGLRenderingManage* m_pRenderingManage = nullptr;
    bool m_destroyed = false;
    bool m_bNeedRegen = true;
    unsigned int m_dwBackgroundColor;
    KvBackGroundManage* m_pBackGroundManage;
    KorvelTextureManager* m_textureManager;
    bool m_bShowLineWeight = false;
};
