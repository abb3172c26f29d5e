#include "app/engine/KvThreadOsnapTask.h"

#include "app/engine/COcxDoc.h"
#include "app/engine/KvOcxObject.h"
#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbObjectId.h"
#include "display/select/KorvelOsnapManager.h"

#include <cstdint>
#include <map>

KvThreadOsnapTask::KvThreadOsnapTask(KvOcxObject* object, const TbGePoint3d& point, bool useLastPoint,
    const TbGePoint3d& lastPoint, long snapModes, double distance, long callId)
    : m_point(point)
    , m_lastPoint(lastPoint)
    , m_snapModes(snapModes)
    , m_distance(distance)
    , m_callId(callId)
    , m_bUseLastPoint(useLastPoint)
    , m_pObject(object)
{
}

KvThreadOsnapTask::~KvThreadOsnapTask() = default;

void KvThreadOsnapTask::onRun()
{
    COcxDoc* document = m_pObject != nullptr ? m_pObject->getDoc() : nullptr;
    KorvelOsnapManager* manager = document != nullptr ? document->osnapManager() : nullptr;
    if (manager == nullptr)
        return;
    TbDbObjectId id;
    TbGePoint3d viewPoint;
    TbDb::OsnapMode mode {};
    TbGePoint3d snapPoint;
    std::map<TbDbObjectId, TbGePoint3d> centres;
    const bool found = manager->getGetOsnapData(
        m_point, m_snapModes, m_bUseLastPoint ? &m_lastPoint : nullptr, m_distance, [this] { return m_bCancelled; }, id,
        viewPoint, mode, snapPoint, centres);
    if (!found || m_bCancelled || id.isNull())
        return;
    // The host reads both numbers as 32-bit values: print exactly the low 32 bits, signed.
    const auto low32 = [](long long value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); };
    m_answer.Format("{'ptx':%.13f,'pty':%.13f,'ptsx':%.13f,'ptsy':%.13f,'ptsz':%.13f,'osmode':%d,'id':%d,'callId':%d}",
        m_point.x, m_point.y, snapPoint.x, snapPoint.y, snapPoint.z, static_cast<int>(mode),
        KrxDbgUtils::objIdToIdIndex32(id), low32(m_callId));
}
