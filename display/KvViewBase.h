#pragma once

class KvDocBase;
class KvViewData;

// The drawing surface of a document: its size in pixels.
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
    void setDocument(KvDocBase* doc) { m_document = doc; }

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
};
