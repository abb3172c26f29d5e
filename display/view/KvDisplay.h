#pragma once

#include "display/gi/stuLineGraphProperty.h"
#include "display/store/SpaceData.h"

class KvDocBase;
class KvViewBase;
class KvViewData;
class SpaceDataForGet;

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
    // The graph units of the handle's store in the document window minX, minY, maxX, maxY (mapped
    // to the logic frame through the handle's view data); an answer the caller deletes, null for a
    // null handle. The flag, the switch and the number are not used by the least store.
    static SpaceDataForGet* GetFastSelectData(double minX, double minY, double maxX, double maxY, void* handle,
        SpaceData::GetFlag flag, bool, unsigned int);
    // Drops every graph unit of the handle's display store; false for a null handle.
    static bool ReSetSpaceData(void* handle);
    // Refreshes the dynamic (drag) display of doc from the handle, which lies over the drawing. A
    // headless engine has no draw lists to prepare: the refresh is only counted.
    static void UpdateDynmicDrawDisplay(KvDocBase* doc, void* handle);
    // How many handles are made and not yet released.
    static long LiveHandleCount();
    // How many dynamic-display refreshes were made.
    static long DynmicDrawDisplayCount();
};
