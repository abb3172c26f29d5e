#pragma once

#include "database/core/TbDbObjectId.h"
#include "geometry/facade/KvTextPlacement.h"
#include "geometry/facade/TbArray.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <memory>
#include <vector>

class KvDocArx;
class KvDocBase;
class KvEntityDisplayDataControl;
class KvEntityUpDisplayManager;
class KvLayoutBackground;
class KvLayoutViewportComponent;
class SpaceData;
class TbApDocument;
class TbDbDatabase;
class TbDbHostApplicationServices;
class TbDbLayoutImp;
class TbGiGraphUnitBuilder;
struct resbuf;

namespace Kv {
struct stuGraphUnit;
}

// The display side as the drawing database reaches it: the documents and their views, the display
// components of layouts, regeneration, the redisplay queue, the display links of entities,
// selection, and the builder that discretises curves. The database names display types only as
// pointers it hands back here. The display installs its implementation when a program starts
// (display/KvDisplayServices.cpp); until one is installed, this class answers every call itself, as
// a database without a display: nothing changes, and the answers are null, false or empty.
class IKvDisplay {
public:
    IKvDisplay() = default;
    virtual ~IKvDisplay();
    IKvDisplay(const IKvDisplay&) = delete;
    IKvDisplay& operator=(const IKvDisplay&) = delete;

    // The installed display; this class itself while none is installed. Never null.
    static IKvDisplay& Instance();
    // Installs the display (the runtime keeps the pointer, not the object), or removes it (null).
    static void Init(IKvDisplay* display);
    static void Uinit();

    // Documents: the engine document of a display document (null for another kind), and its parts.
    virtual KvDocArx* DocArx(KvDocBase* document);
    // The engine document as the display document it is.
    virtual KvDocBase* DocBase(KvDocArx* document);
    virtual TbApDocument* TbApDoc(KvDocArx* document);
    virtual TbDbHostApplicationServices* AppServices(KvDocArx* document);
    virtual TbDbDatabase* DataBase(KvDocArx* document);
    // The current display handle of the document's display table.
    virtual void* DisplayHandle(KvDocBase* document);
    virtual void* DisplayHandle(KvDocArx* document);
    // KvDispalyTable::SetCurDisplayData of the document's display table.
    virtual void SetCurDisplayData(KvDocArx* document, void* displayHandle);
    // KvViewArx::clearOpenGL of the document's view, and KvDispalyTable::Clear of its display table.
    virtual void ClearOpenGL(KvDocArx* document);
    virtual void ClearDisplayTable(KvDocArx* document);
    // KvDocArx::GetModelSpaceViewprotComponent.
    virtual KvLayoutViewportComponent* GetModelSpaceViewprotComponent(KvDocArx* document);
    // The size in pixels of the document's view; false without a view.
    virtual bool GetViewWindowSize(KvDocArx* document, double& width, double& height);
    // KvViewBase::setSize of the document's view with the four values; false without a view.
    virtual bool SetViewWindowSize(KvDocArx* document, int width, int height, int x, int y);

    // The view data of a display handle (KvViewData); every call is false or leaves its outputs
    // alone for a handle without view data.
    virtual bool GetPixelSize(void* displayHandle, double& size);
    virtual bool GetViewDocBound(void* displayHandle, TbGePoint3d& min, TbGePoint3d& max);
    // GetVxlong and GetVylong: the view's size in pixels.
    virtual bool GetViewPixels(void* displayHandle, double& width, double& height);
    // The document point shown at a pixel of the view.
    virtual bool ViewToDocument(void* displayHandle, double x, double y, TbGePoint3d& point);
    virtual bool GetViewTwist(void* displayHandle, double& twist);
    virtual bool SetViewSize(void* displayHandle, double width, double height, bool& needRegen);
    virtual bool ZoomW(void* displayHandle, const TbGePoint3d& corner1, const TbGePoint3d& corner2, bool& needRegen);

    // The display component of a layout (KvLayoutViewport), owned by the layout implementation.
    virtual KvLayoutViewportComponent* NewLayoutViewport(TbDbLayoutImp* layout, TbDbObjectId viewRecordId,
        KvDocArx* document, TbDbObjectId layoutBackgroundId, TbDbObjectId dwgBackgroundId);
    // The sheet values of a layout background copied into the display's sheet, in this order.
    virtual void SyncLayoutBackground(KvLayoutBackground* sheet, const TbGePoint3d& origin, double paperWidth,
        double paperHeight, double leftMargin, double rightMargin, double topMargin, double bottomMargin);
    // Kv::Regen.
    virtual bool Regen(TbApDocument* document, double factor, TbDbObjectId layoutId, bool recalc);

    // The redisplay queue of a database (KvEntityUpDisplayManager): made, emptied and deleted here.
    virtual KvEntityUpDisplayManager* NewEntityUpDisplayManager(TbDbDatabase* database);
    virtual void ClearEntityUpDisplayManager(KvEntityUpDisplayManager* queue, bool clearFlags);
    virtual void DeleteEntityUpDisplayManager(KvEntityUpDisplayManager* queue);

    // What the display link of an entity does (KvEntityDisplayDataControl).
    virtual void OnObjectAttributeModiftEvent(KvEntityDisplayDataControl& entity, unsigned flags);
    virtual void OnObjectCloseEvent(KvEntityDisplayDataControl& entity);
    virtual void UpDisplay(KvEntityDisplayDataControl& entity);
    virtual Kv::stuGraphUnit* GraphUnitIn(const KvEntityDisplayDataControl& entity, void* displayHandle);
    virtual bool ClearGraphUnit(KvEntityDisplayDataControl& entity, void* displayHandle);
    // The generation of a display store (0 for none).
    virtual uint64_t StoreGeneration(const SpaceData* store);

    // Selection in the active document (KrxDbgSelSet): the entities at the point within the aperture,
    // and those the crossing window between the corners finds, that pass the filter; false when the
    // crossing selection stored nothing.
    virtual void PointSelect(
        const TbGePoint3d& point, const resbuf* filter, double aperture, TbArray<TbDbObjectId>& ids);
    virtual bool CrossingSelect(
        const TbGePoint3d& first, const TbGePoint3d& second, const resbuf* filter, TbArray<TbDbObjectId>& ids);
    // KvDisplay::GetFastSelectData over the display handle's store: the entity of every graph unit in
    // the window (for a unit made inside block references, the last id of its sub-entity path).
    virtual std::vector<TbDbObjectId> GetFastSelectData(
        double minX, double minY, double maxX, double maxY, void* displayHandle);

    // A builder of the display handle that adds to no store, for discretising curves.
    virtual std::unique_ptr<TbGiGraphUnitBuilder> NewCurveBuilder(void* displayHandle);
    // How the display places texts (the engine start installs it for the text tools); null for the
    // placement of the text tools themselves.
    virtual KvTextPlacement::Placement TextPlacement();
};
