#include "display/select/KorvelOsnapManager.h"

KorvelOsnapManager::KorvelOsnapManager(KvDocBase* document)
    : m_pDoc(document)
{
}

KorvelOsnapManager::~KorvelOsnapManager() = default;

bool KorvelOsnapManager::getGetOsnapData(const TbGePoint3d& point, long osmode, TbGePoint3d* lastPoint, double aperture,
    const std::function<bool()>& stop, TbDbObjectId& id, TbGePoint3d& snapXY, TbDb::OsnapMode& mode,
    TbGePoint3d& snapPoint, std::map<TbDbObjectId, TbGePoint3d>& centres)
{
    (void)point;
    (void)osmode;
    (void)lastPoint;
    (void)id;
    (void)snapXY;
    (void)mode;
    (void)snapPoint;
    (void)centres;
    m_dAperture = aperture;
    m_stop = stop;
    return false;
}
