#pragma once

#include "database/core/TbDb.h"
#include "database/core/TbDbObjectId.h"
#include "geometry/facade/TbGePoint3d.h"

#include <functional>
#include <map>

class KvDocBase;

// The object-snap service of one document: finds the snap point nearest to a cursor position for
// the snap modes a caller switches on. Made and deleted by the engine object's document.
//
// The display store does not answer queries near a point yet, so this first form finds no
// candidates and never snaps; it keeps the document and the aperture and stop test of the last call.
class KorvelOsnapManager {
public:
    explicit KorvelOsnapManager(KvDocBase* document);
    virtual ~KorvelOsnapManager();
    KorvelOsnapManager(const KorvelOsnapManager&) = delete;
    KorvelOsnapManager& operator=(const KorvelOsnapManager&) = delete;

    // Finds the snap point nearest to point within aperture for the modes of osmode (lastPoint: the
    // caller's last point, or null), polling stop while it searches. True when one was found: id is
    // the entity, the x and y of snapXY and all of snapPoint the point, mode its snap mode. centres
    // collects centre points seen near the cursor.
    virtual bool getGetOsnapData(const TbGePoint3d& point, long osmode, TbGePoint3d* lastPoint, double aperture,
        const std::function<bool()>& stop, TbDbObjectId& id, TbGePoint3d& snapXY, TbDb::OsnapMode& mode,
        TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres);

    KvDocBase* document() const { return m_pDoc; }

protected:
    double m_dAperture = 0.0;
    KvDocBase* m_pDoc;
    std::function<bool()> m_stop;
};
