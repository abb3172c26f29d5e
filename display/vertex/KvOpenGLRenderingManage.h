#pragma once

#include "display/store/SpaceData.h"
#include "geometry/facade/Mat4.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KorvelTextureManager;
class KvClipPoints;
class KvViewBase;
class KvViewData;

namespace KvVBO {
class KvGLVBOMemPoolBase;
struct stuDrawParam;
} // namespace KvVBO

// The draw-list manager of a view: the model-view and projection matrix stacks, and per frame the
// choice of what would be drawn. It stamps the pools holding something visible with the current draw
// tag (or, for units of a clipped block instance, lists their pools per clip-point set) and rebuilds
// the pools' index lists. This engine draws nothing: the stamps, lists and matrices are kept, and no
// one reads them for drawing.
class KvOpenGLRenderingManage {
public:
    enum MATRIX_STACK_TYPE : int {
        MATRIX_STACK_MODELVIEW = 0,
        MATRIX_STACK_PROJECTION = 1,
        MATRIX_STACK_MODELVIEW_PROJECTION = 2, // the combined matrix, read only
    };

    // The manager's in-draw state.
    class KvInDraw {
    public:
        void Clear() {}
        void Draw(KvOpenGLRenderingManage*) {}
        void Regen(KvViewData*, int) { m_usValue = 0; }

        uint64_t m_ullValue = 0;
        uint32_t m_uiValue = 0;
        uint16_t m_usValue = 0xefff;
    };

    using PoolSet = std::unordered_set<KvVBO::KvGLVBOMemPoolBase*>;
    using DrawListMap = std::unordered_map<KvClipPoints*, PoolSet*>;

    // Empty stacks and lists; the texture registry is the view's.
    explicit KvOpenGLRenderingManage(KvViewBase* view);
    virtual ~KvOpenGLRenderingManage();
    KvOpenGLRenderingManage(const KvOpenGLRenderingManage&) = delete;
    KvOpenGLRenderingManage& operator=(const KvOpenGLRenderingManage&) = delete;

    // Sets both stacks to the identity and makes the in-draw state; true.
    bool init(int width, int height);
    // Clears the draw lists and deletes the in-draw state.
    void unInit();
    void initMatrixStack();
    // Pushes m on the model-view or projection stack (any other kind pushes nothing).
    void pushMatrix(MATRIX_STACK_TYPE kind, const cocos2d::Mat4& m);
    // Pushes (top of the stack) x m.
    void pushMultiplyMatrix(MATRIX_STACK_TYPE kind, const cocos2d::Mat4& m);
    // Removes the top of the stack; false, removing nothing, when only its bottom matrix is left.
    bool popMatrix(MATRIX_STACK_TYPE kind);
    // The projection top, the combined matrix (projection top x model-view top) or the model-view
    // top; the identity for an empty stack.
    const cocos2d::Mat4* getMatrix(MATRIX_STACK_TYPE kind);
    // Counts a change (back to 1 past 0x7fffffd0).
    void addDirty();
    bool draw(KvViewData* view, int mode, SpaceData* store);

    // Brings the index lists of the handle's store up to date: when onlyWhenDirty, only if a pool is
    // dirty and only its dirty pools; point and stroke lists only while the pools use at most 160 MiB.
    void updateOpenGLDisplayData(void* handle, bool onlyWhenDirty);
    // Deletes every per-clip list.
    void clearDrawData();
    // One draw-list pass over the chains of units (each vector element, then the two extra chains):
    // sizes in logic units below which a unit counts as a point, below which a fill is dropped once
    // more than 10,000 units were walked, and the stroke-size range (see setDrawDataHelp).
    void setDrawData(const std::vector<SpaceData::stuGraphUnit*>& units, SpaceData::stuGraphUnit* extra1,
        SpaceData::stuGraphUnit* extra2, unsigned minSize, unsigned crowdedMinSize, unsigned strokeMin,
        unsigned strokeMax);
    // The counters a pass shares between its chains.
    struct stuPassCounters {
        unsigned walked = 0;
        unsigned crowdedThreshold = 0;
        unsigned points = 0;
    };
    void setDrawDataHelp(SpaceData::stuGraphUnit* chain, unsigned minSize, unsigned crowdedMinSize,
        unsigned strokeMin, unsigned strokeMax, stuPassCounters& counters);
    // The clip-point set's pool set in the map, made empty when missing.
    static PoolSet* getClipToDrawVBOMemPoolData(DrawListMap& map, KvClipPoints* clip);
    // Hands the draws of the per-clip lists to the clipped-draw call (which runs nothing).
    void drawClipData(KvViewData* view, KvVBO::stuDrawParam* param);
    void drawClipDataImp(KvClipPoints* clip, PoolSet* pools, KvViewData* view, KvVBO::stuDrawParam* param,
        bool points, bool strokes);

    KvViewBase* View() const { return m_pView; }
    // The in-draw state; null before init and after unInit.
    KvInDraw* InDraw() { return m_pInDraw; }
    bool isStale() const { return m_bStale; }

    std::deque<cocos2d::Mat4> m_modelView;
    std::deque<cocos2d::Mat4> m_projection;
    cocos2d::Mat4 m_combined;
    DrawListMap m_normalLists;
    DrawListMap m_pointLists;
    DrawListMap m_strokeLists;
    KorvelTextureManager* m_pTextureManager = nullptr;
    uint32_t m_uiChangeCount = 1;
    // The draw tag stamped into the pools of a pass.
    uint16_t m_usDrawCount = 1;
    // What the last setDrawData and updateOpenGLDisplayData received.
    std::vector<SpaceData::stuGraphUnit*> m_units;
    unsigned m_thresholds[4] = { 0, 0, 0, 0 };
    bool m_bIncremental = false;

private:
    std::deque<cocos2d::Mat4>* stack(MATRIX_STACK_TYPE kind);
    // Stamps (or, for a clipped unit, lists) the pool in the draw list of the kind: 0 normal, 1
    // point, 2 stroke.
    void select(const SpaceData::stuGraphUnit* unit, KvVBO::KvGLVBOMemPoolBase* pool, int list);
    void selectObject(const SpaceData::stuGraphUnit* unit, KvVBOObject* object, unsigned strokeMin, unsigned strokeMax);

    KvViewBase* m_pView;
    KvInDraw* m_pInDraw = nullptr;
    bool m_bStale = true;
};
