#pragma once

#include "display/gi/stuDisplayParam.h"
#include "display/gi/stuLineGraphProperty.h"
#include "geometry/facade/TbGePoint3d.h"

class KvDisplayBlockReocrdInstance;
class GraphUnitOpt;
class KvDisplayBlockReocrdSpaces;
class KvDocArx;
class KvViewData;

// The auxiliary display store holding one unit per block instance, so that the instances in view are
// found by one rectangle query; with the display-property block its units use.
class KvDisplayBlockReocrdInstanceSearchSpace {
public:
    KvDisplayBlockReocrdInstanceSearchSpace();
    // Releases its display handle.
    virtual ~KvDisplayBlockReocrdInstanceSearchSpace();
    KvDisplayBlockReocrdInstanceSearchSpace(const KvDisplayBlockReocrdInstanceSearchSpace&) = delete;
    KvDisplayBlockReocrdInstanceSearchSpace& operator=(const KvDisplayBlockReocrdInstanceSearchSpace&) = delete;

    // A new auxiliary handle for the document's view, with the view data of its current handle.
    bool Init(KvDocArx* doc);
    // Releases the handle (when it has a document and a handle) and forgets it.
    void Clear();
    void* GetDisplayHandle() const { return m_pDisplayHandle; }
    // Takes the instance's unit out of the store; false without a handle or a unit.
    bool FreeBlockInstance(KvDisplayBlockReocrdInstance* instance);

    // Adds a selection line over the instance's box (its extents min and max mapped by the instance's
    // matrix) to the store, owned by the instance; needs a handle.
    void CreateInstanceToSearchSpace(
        KvDisplayBlockReocrdInstance* instance, const TbGePoint3d& min, const TbGePoint3d& max);
    // Appends the instances whose units lie in the logic rectangle to their spaces' visible lists
    // (the hidden-layer draw's for instances on switched-off layers).
    void UpInstanceDrawDataForInstanceSearchSpace(const TbGePoint3d& min, const TbGePoint3d& max, KvViewData*,
        KvDisplayBlockReocrdSpaces*);
    // Points a builder at the display parameters of the units, which carry no layer (always shown)
    // and the instance as their owner.
    void PrepareBuilder(GraphUnitOpt& builder, KvDisplayBlockReocrdInstance* instance);

    void* m_pDisplayHandle = nullptr;
    KvDocArx* m_pDoc = nullptr;
    Kv::stuLineGraphProperty m_lineProperty;
    Kv::stuDisplayParam m_displayParam;
};
