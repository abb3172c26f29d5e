#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDbObjectId.h"
#include "display/gi/stuPixel.h"
#include "display/store/SpaceData.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint2d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class KvClipPoints;
class KvDisplayBlockReference;
class KvDisplayBlockReocrdInstance;
class KvDisplayBlockReocrdSpaceInstanceDraw;
class GraphUnitOpt;
class KvDisplayBlockReocrdInstanceSearchSpace;
class KvDisplayBlockReocrdSpaces;
class KvDocArx;
class KvOpenGLRenderingManage;
class KvViewData;
class TbDbBlockReference;

namespace KvVBO {
struct stuDrawParam;
}

// One block record met while regenerating block instances: its own display handle (owned by the
// display table), the instances that place it in the root record keyed by their root reference, the
// block references it holds, and the two instance draws.
class KvDisplayBlockReocrdSpace {
public:
    // Reads the block record directly for its draw-as-instances flag.
    explicit KvDisplayBlockReocrdSpace(TbDbObjectId blockRecord);
    virtual ~KvDisplayBlockReocrdSpace();
    KvDisplayBlockReocrdSpace(const KvDisplayBlockReocrdSpace&) = delete;
    KvDisplayBlockReocrdSpace& operator=(const KvDisplayBlockReocrdSpace&) = delete;

    // Deletes instances and reference records, forgets the handle (the collection releases all
    // block-record handles at once) and goes back to the state of construction without a record.
    void Clear();
    // A new instance under the root reference's key, after any instances of the same key.
    KvDisplayBlockReocrdInstance* CreateInstace(TbDbObjectId rootReference, TbGeMatrix3d* matrix, unsigned int colour,
        TbDbObjectId layer, KvClipPoints* clip, const Kv::stuPixel* colourSource, long drawOrder);
    // The record of a reference held by this block record; a reference recorded before is returned
    // as it is.
    KvDisplayBlockReference* AddBlockReference(TbDbBlockReference* reference, const Kv::stuPixel* layerColour);
    // A new record of a model-space reference seen through a layout viewport (one per viewport):
    // the viewport matrix follows the block transform, and a by-layer reference takes the given
    // layer colour.
    KvDisplayBlockReference* AddBlockReferenceEx(TbDbBlockReference* reference, const TbCmColor& layerColour,
        bool colourFlag, TbGeMatrix3d& viewportMatrix, std::vector<TbGePoint2d>& viewportCorners);

    // Draws the block record once into its own display handle (fitted to the block), when it draws
    // as instances, has instances and no handle yet; stop is asked every 31 entities.
    void Regen(KvDocArx* doc, const std::function<bool()>& stop);
    // One selection line per instance into the search space (only with content).
    void Regen_CreateInstanceSearchSpace(KvDisplayBlockReocrdInstanceSearchSpace* searchSpace, GraphUnitOpt* builder);
    // Deletes the instances made under the root reference (their search units first) and its record.
    void DeleteBlockRefEntDisplay(TbDbObjectId reference, KvDisplayBlockReocrdInstanceSearchSpace* searchSpace);

    // The window test on this space with a matrix that maps document coordinates into the block's.
    // A window seen through a rotation with uniform scale is queried as the rotated rectangle it
    // becomes; through any other transform as the box of its four mapped corners.
    bool SelectTest(const TbGeMatrix3d& toBlock, double x1, double y1, double x2, double y2, SpaceData::GetFlag kind);
    // The object-snap query on this space with the inverse of transform given; nested block
    // references found in the store are left out.
    void HitTestForOsnap(const TbGeMatrix3d& transform, const TbGeMatrix3d& toBlock, const TbGePoint3d& cursor,
        double size, KvDisplayBlockReocrdSpaces*, const std::function<bool()>& stop,
        const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>& found);
    void HighlightDisplayReference(TbDbObjectId reference, bool on);
    bool HitTest(const TbGeMatrix3d&, const TbGePoint3d&, double, KvDisplayBlockReocrdSpaces*) { return false; }

    // Draws both instance draws, reloading the store's index data first when it needs it; nothing
    // without content.
    void Draw(KvOpenGLRenderingManage* manager, KvDocArx* doc, KvViewData* view, KvVBO::stuDrawParam* param,
        const uint32_t* zeroLayerShown, unsigned long long zeroLayer);
    // Reloads the index data of the store: every unclipped vertex object on a shown layer or on
    // layer "0" (whose visibility follows each instance's layer).
    void updateOpenGLDisplayData(const uint32_t* zeroLayerShown);
    // Empties the visible and small-object lists of both draws.
    void ClearDynDrawInstance();

    size_t InstanceCount() const { return m_instances.size(); }

    void* m_pDisplayHandle = nullptr;
    TbDbObjectId m_blockRecordId;
    TbGeMatrix3d m_smallToDocument;
    std::multimap<int64_t, KvDisplayBlockReocrdInstance*> m_instances;
    std::multimap<TbDbObjectId, KvDisplayBlockReference*> m_references;
    bool m_needsVertexUpdate = true;
    TbGePoint3d m_extentsMin;
    TbGePoint3d m_extentsMax;
    bool m_hasContent = false;
    bool m_drawAsInstances = false;
    KvDisplayBlockReocrdSpaceInstanceDraw* m_pInstanceDraw;
    KvDisplayBlockReocrdSpaceInstanceDraw* m_pHiddenLayerDraw;

private:
    // Takes the reference's xclip boundary and its extents (mapped by boxMatrix) into the record.
    static void ReadClipAndBox(TbDbBlockReference* reference, KvDisplayBlockReference* record,
        const TbGeMatrix3d& boxMatrix);
};
