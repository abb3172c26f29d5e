#pragma once

#include "display/gi/stuLineGraphProperty.h"
#include "display/store/SpaceData.h"

#include <functional>
#include <vector>

class KvDocBase;
class KvViewBase;
class KvViewData;
class SpaceDataForGet;
class TbGeMatrix2d;
class TbGePoint3d;

namespace cocos2d {
class Mat4;
} // namespace cocos2d

// Display handles: one display store seen through one view transform for one view, with the
// handle's current line property. Handles travel as untyped pointers; this facade makes, releases
// and reads them.
class KvDisplay {
public:
    enum DisplayDataSpaceType : int {
        kModelSpace = 0,
        kPaperSpace = 1,
        kAuxiliarySpace = 2,
        kBlockRecordSpace = 3,
    };

    // A new handle with a display store and a view data of the view's size (1000 x 1000 without a
    // view) and the kernel's default background colour.
    static void* InitDisplay(KvViewBase* view, DisplayDataSpaceType type);
    // Destroys the handle with its display store and view data. Null is ignored.
    static void Release(void* handle);
    // The handle's view, display store, view data and current line property; null for a null
    // handle.
    static KvViewBase* TraitsView(void* handle);
    static SpaceData* GetSpaceData(void* handle);
    static KvViewData* GetViewData(void* handle);
    static Kv::stuLineGraphProperty* GetLineGraphProperty(void* handle);
    // ---- Queries. Document coordinates are mapped into the logic frame through the handle's
    // document-to-logic matrix; a handle without store or view data answers false or null. ----

    // The whole-entity query of the window (an answer the caller deletes, null when nothing is
    // found), turned with the view's twist when useTwist is set.
    static SpaceDataForGet* GetFastSelectData(double minX, double minY, double maxX, double maxY, void* handle,
        SpaceData::GetFlag flag, bool useTwist, unsigned int options);
    // The sub-entity form; logic corners are truncated toward zero to 32-bit integers (held in
    // that range first). A corner that is not finite finds nothing.
    static SpaceDataForGet* GetSubEntityData(double minX, double minY, double maxX, double maxY, void* handle,
        SpaceData::GetFlag flag, bool useTwist, unsigned int options);
    // The fast-exit query of the square of half side radius about (x, y); a radius of 0 or less is
    // 10 pixels.
    static bool GetDataFromPointForFastExitWhenMessage(double x, double y, void* handle,
        const std::function<bool()>& abort, const std::function<void(SpaceData::stuGraphUnit*)>& found,
        double radius, bool wholeEntity, unsigned int options, SpaceData::GetFlag flag);
    static bool GetFastSelectDataForFastExitWhenMessage(double minX, double minY, double maxX, double maxY,
        void* handle, SpaceData::GetFlag flag, const std::function<bool()>& abort,
        const std::function<void(SpaceData::stuGraphUnit*)>& found, bool wholeEntity, unsigned int options);
    // Display lists of the logic rectangle p1-p2.
    static bool GetDisplayDataAndVirtual(const TbGePoint3d& p1, const TbGePoint3d& p2,
        std::vector<SpaceData::stuGraphUnit*>& out, SpaceData::stuGraphUnit*& virtualOut, void* handle);
    // Display lists of the visible rectangle; when it pokes out of the index square the static
    // units too.
    static bool GetDisplayDataAndVirtual(std::vector<SpaceData::stuGraphUnit*>& out,
        SpaceData::stuGraphUnit*& virtualOut, SpaceData::stuGraphUnit*& staticOut, void* handle);
    static bool GetAllDisplayDataAndVirtual(std::vector<SpaceData::stuGraphUnit*>& out,
        SpaceData::stuGraphUnit*& virtualOut, SpaceData::stuGraphUnit*& staticOut, void* handle);
    static bool GetAllStaticObjectDisplayData(SpaceData::stuGraphUnit*& out, void* handle);

    // Maps the store's units through logicToLogic and rebuilds its grid; false without a store.
    static bool RebuildSearchSpace(void* handle, const TbGeMatrix2d& logicToLogic);
    // Takes the unit's entity out of the grid and back to the pool.
    static bool RemoveSpaceData(SpaceData::stuGraphUnit* unit, void* handle);
    // How many times RemoveSpaceData was called.
    static long RemoveSpaceDataCount();
    static bool SetEntityDisplayDataVirtualFalg(SpaceData::stuGraphUnit* unit, bool on);
    // Hands the visible units to the draw-list manager of the document's view and draws; false
    // without a manager (a headless view never has one). The matrices are the host's.
    static bool UpdateDisplay(KvDocBase* doc, void* handle, const cocos2d::Mat4* modelView,
        const cocos2d::Mat4* projection);
    // Clears the temporary drawing of the document's window; true.
    static bool UpdateEmptyDisplay(KvDocBase* doc);
    // Drops every graph unit of the handle's display store; false for a null handle.
    static bool ReSetSpaceData(void* handle);
    // Refreshes the dynamic (drag) display of doc from the handle, which lies over the drawing:
    // counted, then handed to the view's draw-list manager when there is one.
    static void UpdateDynmicDrawDisplay(KvDocBase* doc, void* handle);
    // How many handles are made and not yet released.
    static long LiveHandleCount();
    // How many dynamic-display refreshes were made.
    static long DynmicDrawDisplayCount();
};
