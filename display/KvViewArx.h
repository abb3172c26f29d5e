#pragma once

#include "display/KvViewBase.h"

#include <functional>

class KvCoordinateSystemDraw;
class KvDisplayBlockReocrdSpaces;
class KvGridDraw;
class KvLayoutBackground;
class TbDbEntity;
class TbDbObjectId;
class TbGeMatrix3d;
class TbGePoint3d;

// The engine's view of a document: the view with its three background reactors (layout paper,
// grid, coordinate-system icon, registered in that order) and the block-record display spaces
// that draw block references as instances. Those spaces are made only once a window exists, which
// never happens in this headless engine; while they are absent every instance hook only counts its
// calls, otherwise it forwards to them.
class KvViewArx : public KvViewBase {
public:
    KvViewArx();
    ~KvViewArx() override;

    // The document's current display handle takes the new pixel size; when its logic frame had to
    // be rebuilt the current layout is regenerated.
    void onSize() override;
    // Without a current display handle false; otherwise the background reactors rebuild their
    // graphics for the handle's view data before the view paints.
    bool OnPaint(const double* modelView, const double* projection) override;
    // Regenerates the current layout of the view's document (Kv::Regen), when the document is an
    // engine document.
    void RegenInDraw(KvViewData* viewData) override;
    void updateOpenGLDisplayDataForInstances() override;
    void onDrawInstance(KvOpenGLRenderingManage* manage, KvViewData* viewData, KvVBO::stuDrawParam* param) override;
    void onCreateOpenGL() override;
    void onDestroyOpenGL() override;

    // Instance hooks of the block-record display spaces.
    void regenOpenGLInstance(const TbDbObjectId& blockRecord);
    void clearOpenGL();
    void clearOpenGL_InstanceDraw();
    void upBlockRefForOpenGLInstance(TbDbEntity* entity);
    void highlightDisplayForOpenGLInstance(TbDbEntity* entity, bool on);
    void deleteBlockRefForOpenGLInstance(TbDbEntity* entity);
    void HitTestForOsnap_InstanceDraw(const TbDbObjectId& blockRecord, const TbGeMatrix3d& transform,
        const TbGePoint3d& point, const std::function<bool()>& abort,
        const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>& found, double radius);

    // Whether block-record display spaces exist: while any view has its window (between its
    // onCreateOpenGL and onDestroyOpenGL, or holds spaces it was given). Block references draw as instances only
    // then; otherwise they draw their block like any other reference, so they stay selectable.
    static bool HasBlockRecordDisplaySpaces();

    // How often the block-reference instance hooks above were reached.
    struct InstanceCalls {
        long refreshes = 0;
        long highlights = 0;
        long deletes = 0;
    };
    const InstanceCalls& InstanceHookCalls() const { return m_instanceCalls; }

    KvGridDraw* GridDraw() const { return m_pGrid; }
    KvCoordinateSystemDraw* CoordinateSystemDraw() const { return m_pCoordinateSystem; }
    KvLayoutBackground* LayoutBackground() const { return m_pLayoutBackground; }
    KvDisplayBlockReocrdSpaces* BlockRecordSpaces() const { return m_pBlockRecordSpaces; }
    // Takes over the block-record display spaces (null: none), deleting the previous ones, as the
    // window's creation and destruction do; block references draw as instances while they exist.
    void SetBlockRecordSpaces(KvDisplayBlockReocrdSpaces* spaces);

private:
    KvDisplayBlockReocrdSpaces* m_pBlockRecordSpaces = nullptr;
    KvGridDraw* m_pGrid;
    KvCoordinateSystemDraw* m_pCoordinateSystem;
    KvLayoutBackground* m_pLayoutBackground;
    InstanceCalls m_instanceCalls;
};
