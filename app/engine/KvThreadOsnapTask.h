#pragma once

#include "foundation/KvStringA.h"
#include "foundation/KvThreadTask.h"
#include "geometry/facade/TbGePoint3d.h"

class KvOcxObject;

// One object-snap request of an engine object: asks the document's object-snap manager for the
// snap point nearest to the query point and keeps the answer for the host as one line of text:
// {'ptx':..,'pty':..,'ptsx':..,'ptsy':..,'ptsz':..,'osmode':..,'id':..,'callId':..}
// (query x and y, snap point x, y and z with 13 decimals, the snap mode, the 32-bit index of the
// entity snapped to and the low 32 bits of the call id, both as signed 32-bit numbers).
class KvThreadOsnapTask : public KvThreadTask {
public:
    KvThreadOsnapTask(KvOcxObject* object, const TbGePoint3d& point, bool useLastPoint, const TbGePoint3d& lastPoint,
        long snapModes, double distance, long callId);

    // Asks the manager; the answer stays empty without a snap, after a cancellation or for a null
    // entity id.
    void onRun() override;
    int getType() override { return 2; }
    void onBeginRun() override { }
    void onEndRun() override { }

    // A newer request replaces this one: the manager's search stops at its next cancel test.
    void cancel() { m_bCancelled = true; }
    bool isCancelled() const { return m_bCancelled; }
    // The answer text; empty until a snap point was found.
    const KvStringA& answer() const { return m_answer; }
    long callId() const { return m_callId; }

protected:
    ~KvThreadOsnapTask() override;

private:
    TbGePoint3d m_point;
    TbGePoint3d m_lastPoint;
    long m_snapModes;
    double m_distance;
    long m_callId;
    bool m_bUseLastPoint;
    KvOcxObject* m_pObject;
    bool m_bCancelled = false;
    KvStringA m_answer;
};
