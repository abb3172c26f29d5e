#pragma once

#include "database/core/TbDbObjectId.h"

#include "display/gi/stuPixel.h"
#include "display/store/SpaceData.h"
#include "geometry/facade/TbGePoint3d.h"
#include "display/instances/KvTempPushClipPointsStack.h"
#include "geometry/facade/TbGeMatrix3d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class KvClipPoints;
class KvDisplayBlockReference;
class KvDisplayBlockReocrdInstanceSearchSpace;
class KvDisplayBlockReocrdSpace;
class KvDocArx;
class KvOpenGLRenderingManage;
class KvViewData;
class TbDbDatabase;
class TbDbEntity;

namespace KvVBO {
struct stuDrawParam;
}

// The block-record display spaces of one engine view: one space per block record met while
// regenerating the root record's block instances, the clip-point sets the instances point to, and
// the search space of the instances. Everything runs on the main thread; the mutex guards only the
// regeneration-succeeded flag.
class KvDisplayBlockReocrdSpaces {
public:
    explicit KvDisplayBlockReocrdSpaces(KvDocArx* doc);
    virtual ~KvDisplayBlockReocrdSpaces();
    KvDisplayBlockReocrdSpaces(const KvDisplayBlockReocrdSpaces&) = delete;
    KvDisplayBlockReocrdSpaces& operator=(const KvDisplayBlockReocrdSpaces&) = delete;

    // Deletes every space and clip-point set, releases the search space's handle and every
    // block-record handle of the document, and restarts the clip serials.
    void Clear();
    KvDisplayBlockReocrdSpace* CreateBlockRecordSpace(TbDbObjectId blockRecord);
    KvDisplayBlockReocrdSpace* GetBlockRecordSpace(TbDbObjectId blockRecord);
    const KvDisplayBlockReocrdSpace* getBlockReocrdSpace(TbDbObjectId blockRecord) const;
    // True while the collection holds the root space alone (or nothing).
    bool isEmpty() const { return m_spaces.size() < 2; }
    void setRegenSuccess(bool success);
    bool isRegenSuccess() const;
    // A new clip-point set with the next serial (1 to 65536, then 1 again), owned by the collection.
    KvClipPoints* AllocClipPoints();
    // The visibility word of the database's layer "0".
    const uint32_t* getZeroLayer_pDwLayerIsShow() const;

    // Rebuilds everything for the root block record: spaces for every block record reachable through
    // visible references on unfrozen layers, the instances of those drawn as instances, their
    // display data and the search space. True only when it ran to its end (stop never answered true).
    bool Regen(TbDbObjectId root, const std::function<bool()>& stop);
    // Depth-first walk that records the references of the record and makes its space; false when the
    // record was visited before.
    bool InitBlockReocrdSpace(TbDbObjectId blockRecord, std::set<TbDbObjectId>* visited, bool = false);
    // Makes the instances below every reference of the root space; false without a root space.
    bool CreateInstancesAtRoot(TbDbObjectId root, unsigned int colour);
    // Makes the instance of one level (when its record draws as instances) and walks the references
    // of the record, composing matrix, colour, layer, draw order and clip.
    bool CreateInstancesImp(KvClipPointsStack& clips, TbDbObjectId rootReference, TbDbObjectId blockRecord,
        TbGeMatrix3d* matrix, unsigned int colour, TbDbObjectId layer, const Kv::stuPixel* colourSource,
        long drawOrder, KvDisplayBlockReocrdInstanceSearchSpace* searchSpace);
    // Draws every space's block record into its display handle.
    bool RegenBlockRecord(const std::function<bool()>& stop);
    // A new search space with one selection line per instance of every space with content.
    bool Regen_CreateInstanceSearchSpace();
    // Rebuilds the instances of one reference held by the root after it changed.
    bool UpBlockRefDisplay(TbDbEntity* entity);
    // Removes the instances and the record of one reference held by the root.
    bool DeleteBlockRefEntDisplay(TbDbEntity* entity);

    // Whether the referenced block's geometry, placed by transform, meets the window (x1, y1)-(x2, y2)
    // in document coordinates under the query kind.
    bool SelectTest(TbDbObjectId reference, TbGeMatrix3d* transform, double x1, double y1, double x2, double y2,
        SpaceData::GetFlag kind);
    // Calls found(transform, entity) for every entity of the referenced block whose geometry, placed
    // by transform, lies within size of the cursor; stop ends the query early.
    void HitTestForOsnap(TbDbObjectId reference, const TbGeMatrix3d& transform, TbGePoint3d cursor,
        const std::function<bool()>& stop, const std::function<void(const TbGeMatrix3d&, TbDbObjectId&)>& found,
        double size);
    // Flags the instances made for a reference held by the root, for the highlighted draw.
    bool HighlightDisplay(TbDbEntity* entity, bool on);
    bool HitTest(TbDbObjectId, TbGePoint3d) { return false; }

    // Draws the instances in view of every space, without line weights.
    void Draw(KvOpenGLRenderingManage* manager, KvViewData* view, KvVBO::stuDrawParam* param);
    // Fills the draws' visible lists with the instances whose search units lie in the logic
    // rectangle min-max; instances on switched-off layers go to the hidden-layer draw.
    void UpInstanceDrawDataForInstanceSearchSpace(KvViewData* view, const TbGePoint3d& min, const TbGePoint3d& max);
    // Reloads the index data of every space's store.
    void updateOpenGLDisplayData();

    TbDbObjectId RootBlockRecord() const { return m_rootBlockRecord; }
    KvDocArx* Document() const { return m_pDoc; }
    KvDisplayBlockReocrdInstanceSearchSpace* SearchSpace() const { return m_pSearchSpace; }
    size_t SpaceCount() const { return m_spaces.size(); }

    static constexpr unsigned kMaxClipSerial = 65536;

private:
    // The space of the referenced block record, when regeneration succeeded; else null.
    KvDisplayBlockReocrdSpace* SpaceOfReference(TbDbObjectId reference);
    // Whether regeneration succeeded and entity is exactly a block reference owned by the root.
    bool IsRootReference(TbDbEntity* entity) const;
    // A new clip-point set for the record's xclip and viewport boundaries mapped by matrix (its
    // inverse given); null when the record has neither.
    KvClipPoints* MakeClipPoints(const KvDisplayBlockReference& record, const TbGeMatrix3d& matrix,
        const TbGeMatrix3d& inverse, bool withViewport);

    KvDocArx* m_pDoc;
    std::map<TbDbObjectId, KvDisplayBlockReocrdSpace*> m_spaces;
    TbDbObjectId m_rootBlockRecord;
    KvDisplayBlockReocrdInstanceSearchSpace* m_pSearchSpace;
    bool m_regenSuccess = false;
    mutable std::mutex m_mutex;
    std::vector<KvClipPoints*> m_clipPoints;
    uint32_t m_clipSerial = 0;
    TbDbDatabase* m_pDatabase = nullptr;
    TbDbObjectId m_zeroLayer;
    // The block records of the instance walk's current nesting path.
    std::vector<TbDbObjectId> m_instancePath;
};
