/*
 * Decides whether the 2D or the 3D provider serves the process. initFromDatabase finds the active
 * viewport record, tests its view direction and passes the answer to init, which registers one of
 * two static instances with Kv3dBase. The flag _kv_isEnable3D overrules both paths: while it is
 * false, init(true) still registers the 2D provider.
 */
#include "app/engine/Kv3dInit.h"

#include "app/engine/Korvel2d.h"
#include "app/engine/Korvel3d.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbViewportTable.h"
#include "database/tables/TbDbViewportTableRecord.h"

namespace Kv3d {

bool _kv_isEnable3D = false;

void init(bool enable)
{
    if (enable && _kv_isEnable3D)
        Kv3dBase::init(&Korvel3d::s_instance);
    else
        Kv3dBase::init(&Korvel2d::s_instance);
}

TbDbObjectId activeViewportRecordId(TbDbDatabase* db)
{
    if (db == nullptr)
        return TbDbObjectId();
    TbDbViewportTable* table = nullptr;
    if (db->getSymbolTable(table, TbDb::kForRead) != Kcad::eOk || table == nullptr)
        return TbDbObjectId();
    TbDbObjectPointer<TbDbViewportTable> scoped;
    // The smart pointer takes over the opened table, so it is closed on both returns below.
    scoped.acquire(table);
    TbDbObjectId id;
    if (scoped->getAt("*Active", id, false) != Kcad::eOk)
        return TbDbObjectId();
    return id;
}

bool is3DViewport(TbDbViewportTableRecord* record)
{
    if (record == nullptr)
        return false;
    // Normalising first makes the length irrelevant: (0, 0, 5) counts as 2D, while (0, 0, -1), a
    // view from below, counts as 3D.
    return !record->viewDirection().normal().isEqualTo(TbGeVector3d::kZAxis);
}

void initFromDatabase(TbDbDatabase* db)
{
    if (!_kv_isEnable3D || db == nullptr) {
        init(false);
        return;
    }
    TbDbObjectPointer<TbDbViewportTableRecord> record(activeViewportRecordId(db), TbDb::kForRead);
    if (record.openStatus() != Kcad::eOk) {
        init(false);
        return;
    }
    init(is3DViewport(record));
}

} // namespace Kv3d
