/*
 * Manages the lifetime of the spaces, clip-point sets and search space, and the lookups the other
 * operations build on. Clear returns the collection to its empty state and serves both the
 * destructor and the start of a regeneration. Spaces are created on first request and then shared
 * by every caller asking for the same block record.
 */
#include "display/instances/KvDisplayBlockReocrdSpaces.h"

#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDirectRead.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/KvDispalyTable.h"
#include "display/KvDocArx.h"
#include "display/gi/stuLineGraphProperty.h"
#include "display/instances/KvDisplayBlockReocrdInstanceSearchSpace.h"
#include "display/instances/KvDisplayBlockReocrdSpace.h"
#include "display/store/KvClipPoints.h"

KvDisplayBlockReocrdSpaces::KvDisplayBlockReocrdSpaces(KvDocArx* doc)
    : m_pDoc(doc)
    , m_pSearchSpace(new KvDisplayBlockReocrdInstanceSearchSpace())
{
}

KvDisplayBlockReocrdSpaces::~KvDisplayBlockReocrdSpaces()
{
    // Clear still calls into the search space, so that object is deleted last.
    Clear();
    delete m_pSearchSpace;
}

void KvDisplayBlockReocrdSpaces::Clear()
{
    // Instances are created with pointers to clip-point sets, so the spaces go before the sets
    // they refer to.
    for (auto& [id, space] : m_spaces)
        delete space;
    m_spaces.clear();
    m_rootBlockRecord = TbDbObjectId::kNull;
    m_pSearchSpace->Clear();
    setRegenSuccess(false);
    m_pDatabase = nullptr;
    m_zeroLayer = TbDbObjectId::kNull;
    if (m_pDoc != nullptr && m_pDoc->DisplayTable() != nullptr)
        m_pDoc->DisplayTable()->ClearBlockRecordDisplayHandle();
    for (KvClipPoints* clip : m_clipPoints) {
        clip->clearDraw(true);
        delete clip;
    }
    m_clipPoints.clear();
    m_clipSerial = 0;
}

KvDisplayBlockReocrdSpace* KvDisplayBlockReocrdSpaces::CreateBlockRecordSpace(TbDbObjectId blockRecord)
{
    // The null entry is filled only when it is new, so a repeated call returns the existing space
    // with its references and instances intact.
    auto [it, inserted] = m_spaces.emplace(blockRecord, nullptr);
    if (inserted)
        it->second = new KvDisplayBlockReocrdSpace(blockRecord);
    return it->second;
}

KvDisplayBlockReocrdSpace* KvDisplayBlockReocrdSpaces::GetBlockRecordSpace(TbDbObjectId blockRecord)
{
    auto found = m_spaces.find(blockRecord);
    return found != m_spaces.end() ? found->second : nullptr;
}

const KvDisplayBlockReocrdSpace* KvDisplayBlockReocrdSpaces::getBlockReocrdSpace(TbDbObjectId blockRecord) const
{
    auto found = m_spaces.find(blockRecord);
    return found != m_spaces.end() ? found->second : nullptr;
}

void KvDisplayBlockReocrdSpaces::setRegenSuccess(bool success)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_regenSuccess = success;
}

bool KvDisplayBlockReocrdSpaces::isRegenSuccess() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_regenSuccess;
}

KvClipPoints* KvDisplayBlockReocrdSpaces::AllocClipPoints()
{
    // Serial 0 is left out of the cycle: after 65536 comes 1. Temporary sets that are not stored
    // here use 0.
    m_clipSerial = m_clipSerial >= kMaxClipSerial ? 1 : m_clipSerial + 1;
    auto* clip = new KvClipPoints(m_clipSerial);
    m_clipPoints.push_back(clip);
    return clip;
}

const uint32_t* KvDisplayBlockReocrdSpaces::getZeroLayer_pDwLayerIsShow() const
{
    // Without a database, or when the layer cannot be read as a layer record, the address of a
    // static word is returned in place of a null pointer.
    if (m_pDatabase == nullptr)
        return &Kv::stuLineGraphProperty::s_dwLayerIsShowFromEmptyLayerRec;
    TbDbDirectRead read(m_pDatabase->getZeroLayerId());
    if (auto* layer = dynamic_cast<TbDbLayerTableRecord*>(read.GetObject()))
        return reinterpret_cast<const uint32_t*>(layer->layerImp()->GetIsShow());
    return &Kv::stuLineGraphProperty::s_dwLayerIsShowFromEmptyLayerRec;
}
