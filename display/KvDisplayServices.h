/*
 * Declares the bridge by which database code uses the display: callers hold an IKvDisplay and
 * arrive at these overrides through virtual calls, without needing the display's class
 * definitions. Install has to run before calls can arrive here. The calls start from a document, a
 * display handle, an entity or a selection area. Document getters answer null for a null document,
 * and view queries answer false when there is no view to ask.
 */
#pragma once

#include "database/core/IKvDisplay.h"

// The display side as the drawing database reaches it (IKvDisplay): each call is the display
// operation of its name. The display installs it when a program starts (KvDisplayStart.cpp).
class KvDisplayServices : public IKvDisplay {
public:
    // Installs the one instance (made on first use and never destroyed).
    static void Install();

    // Narrows a document to the display's own type, or gives null when it is of another kind.
    KvDocArx* DocArx(KvDocBase* document) override;
    KvDocBase* DocBase(KvDocArx* document) override;
    TbApDocument* TbApDoc(KvDocArx* document) override;
    TbDbHostApplicationServices* AppServices(KvDocArx* document) override;
    TbDbDatabase* DataBase(KvDocArx* document) override;
    void* DisplayHandle(KvDocBase* document) override;
    // Chosen when the caller already holds the derived type; both overloads ask the document for
    // its handle.
    void* DisplayHandle(KvDocArx* document) override;
    void SetCurDisplayData(KvDocArx* document, void* displayHandle) override;
    void ClearOpenGL(KvDocArx* document) override;
    void ClearDisplayTable(KvDocArx* document) override;
    KvLayoutViewportComponent* GetModelSpaceViewprotComponent(KvDocArx* document) override;
    // On false both sizes keep the values they had.
    bool GetViewWindowSize(KvDocArx* document, double& width, double& height) override;
    bool SetViewWindowSize(KvDocArx* document, int width, int height, int x, int y) override;

    // From here to ZoomW, false means that the handle has no view data and that the output
    // arguments were left alone.
    bool GetPixelSize(void* displayHandle, double& size) override;
    bool GetViewDocBound(void* displayHandle, TbGePoint3d& min, TbGePoint3d& max) override;
    bool GetViewPixels(void* displayHandle, double& width, double& height) override;
    bool ViewToDocument(void* displayHandle, double x, double y, TbGePoint3d& point) override;
    bool GetViewTwist(void* displayHandle, double& twist) override;
    bool SetViewSize(void* displayHandle, double width, double height, bool& needRegen) override;
    bool ZoomW(void* displayHandle, const TbGePoint3d& corner1, const TbGePoint3d& corner2, bool& needRegen) override;

    KvLayoutViewportComponent* NewLayoutViewport(TbDbLayoutImp* layout, TbDbObjectId viewRecordId, KvDocArx* document,
        TbDbObjectId layoutBackgroundId, TbDbObjectId dwgBackgroundId) override;
    void SyncLayoutBackground(KvLayoutBackground* sheet, const TbGePoint3d& origin, double paperWidth,
        double paperHeight, double leftMargin, double rightMargin, double topMargin, double bottomMargin) override;
    bool Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc) override;

    // A queue made here is meant to end in DeleteEntityUpDisplayManager, so that creation and
    // deletion both happen on the display side.
    KvEntityUpDisplayManager* NewEntityUpDisplayManager(TbDbDatabase* database) override;
    void ClearEntityUpDisplayManager(KvEntityUpDisplayManager* queue, bool clearFlags) override;
    void DeleteEntityUpDisplayManager(KvEntityUpDisplayManager* queue) override;

    void OnObjectAttributeModiftEvent(KvEntityDisplayDataControl& entity, unsigned flags) override;
    void OnObjectCloseEvent(KvEntityDisplayDataControl& entity) override;
    void UpDisplay(KvEntityDisplayDataControl& entity) override;
    Kv::stuGraphUnit* GraphUnitIn(const KvEntityDisplayDataControl& entity, void* displayHandle) override;
    bool ClearGraphUnit(KvEntityDisplayDataControl& entity, void* displayHandle) override;
    uint64_t StoreGeneration(const SpaceData* store) override;

    void PointSelect(
        const TbGePoint3d& point, const resbuf* filter, double aperture, TbArray<TbDbObjectId>& ids) override;
    // False leaves ids as it was, so old contents must not be read as a result.
    bool CrossingSelect(
        const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter, TbArray<TbDbObjectId>& ids) override;
    // Gives one id per unit found, in result order, so an id shared by several units is repeated;
    // empty when there is no result.
    std::vector<TbDbObjectId> GetFastSelectData(
        double minX, double minY, double maxX, double maxY, void* displayHandle) override;

    // The caller owns the builder and frees it by dropping the pointer.
    std::unique_ptr<TbGiGraphUnitBuilder> NewCurveBuilder(void* displayHandle) override;
    KvTextPlacement::Placement TextPlacement() override;
};
