#pragma once

class KorvelTextureManager;
class KvBackGroundManage;
class KvDocBase;
class KvViewData;

// The drawing surface of a document: its size in pixels, its background colour, whether it shows
// line weights, whether its next redraw must rebuild all draw data, and its background manager.
// A headless view has no window and no draw-list manager, so it never paints anything itself.
class KvViewBase {
public:
    explicit KvViewBase(KvDocBase* doc);
    virtual ~KvViewBase();
    KvViewBase(const KvViewBase&) = delete;
    KvViewBase& operator=(const KvViewBase&) = delete;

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
    // column-major). Without a draw-list manager, as in this headless engine, nothing is drawn and
    // the answer is false.
    virtual bool OnPaint(const double* modelView, const double* projection);
    // Gives the current display handle's view data the host's camera: both matrices are rounded to
    // single precision (a null one is the identity). Without a current display handle the debug
    // report "assert(0),OnPaint hDisplay == 0" is written and the answer is false.
    bool updateDisplayMatrixData(const double* modelView, const double* projection);
    // Reacts to a new size.
    virtual void onSize() = 0;
    // Rebuilds the display data shown through the view data (of one of this view's display
    // handles). The base rebuilds nothing.
    virtual void RegenInDraw(KvViewData* viewData);
    // Tears the view down. A headless view has no window or graphics context to release: it only
    // records that it is gone, which a second call leaves as it is.
    void OnDestroy();
    bool isDestroyed() const { return m_destroyed; }

private:
    int m_width = 1000;
    int m_height = 1000;
    KvDocBase* m_document;
    bool m_destroyed = false;
    bool m_bNeedRegen = true;
    unsigned int m_dwBackgroundColor;
    KvBackGroundManage* m_pBackGroundManage;
    KorvelTextureManager* m_textureManager;
    bool m_bShowLineWeight = false;
};
