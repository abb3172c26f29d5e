#pragma once

#include "database/core/TbDbObjectId.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class KvClipPoints;
class KvDisplayBlockReocrdInstanceSearchSpace;
class KvDisplayBlockReocrdSpace;
class KvDocArx;
class TbDbDatabase;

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

    KvDocArx* Document() const { return m_pDoc; }
    KvDisplayBlockReocrdInstanceSearchSpace* SearchSpace() const { return m_pSearchSpace; }
    size_t SpaceCount() const { return m_spaces.size(); }

    static constexpr unsigned kMaxClipSerial = 65536;

private:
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
};
