#include "display/select/KvSelectManager.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/entities/TbDbEntity.h"
#include "database/tables/TbDbLayerTableRecord.h"
#include "display/KvDocArx.h"
#include "display/select/KrxDbgSelSet.h"
#include "foundation/KvKernel.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <set>

namespace {

constexpr int kGroupMateLimit = 50;

bool finite(const TbGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void appendIndexes(const std::set<TbDbObjectId>& found, std::vector<long>& ids)
{
    for (const TbDbObjectId& id : found)
        ids.push_back(static_cast<long>(static_cast<uint32_t>(KrxDbgUtils::objIdToIdIndex32(id))));
}

} // namespace

KvSelectManager::KvSelectManager(KvDocArx* document)
    : m_pDoc(document)
{
}

void KvSelectManager::IntelliSelect_Point(TbGePoint3d point, std::vector<long>& ids, double tolerance)
{
    if (!finite(point) || !std::isfinite(tolerance))
        return;
    Kv::SetActiveDoc(m_pDoc);
    const TbDbObjectId found = KrxDbgUtils::findEntAtPoint(point, nullptr, tolerance, true);
    if (found.isNull())
        return;
    std::set<TbDbObjectId> selected { found };
    if (TbDbDatabase* database = m_pDoc != nullptr ? m_pDoc->DataBase() : nullptr)
        database->getEntitiesInTheGroup(found, selected, true);
    appendIndexes(selected, ids);
}

void KvSelectManager::IntelliSelect_RangeSelect(
    TbGePoint3d corner1, TbGePoint3d corner2, long windowMode, std::vector<long>& ids)
{
    if (!finite(corner1) || !finite(corner2))
        return;
    // The selection runs on the active document, so this document becomes active first: otherwise
    // it would select in another drawing while group members come from this one.
    Kv::SetActiveDoc(m_pDoc);
    corner1 = KrxDbgUtils::wcsToUcs(corner1, nullptr);
    corner2 = KrxDbgUtils::wcsToUcs(corner2, nullptr);
    KrxDbgSelSet selection;
    if (windowMode == 0)
        selection.crossingSelect(corner1, corner2, nullptr);
    else
        selection.windowSelect(corner1, corner2, nullptr);
    TbArray<TbDbObjectId> selectedIds;
    selection.asArray(selectedIds);

    TbDbDatabase* database = m_pDoc != nullptr ? m_pDoc->DataBase() : nullptr;
    std::set<TbDbObjectId> selected;
    for (int i = 0; i < selectedIds.length(); ++i) {
        TbDbObjectPointer<TbDbEntity> entity(selectedIds[i], TbDb::kForRead);
        if (entity.openStatus() != Kcad::eOk)
            continue;
        TbDbObjectPointer<TbDbLayerTableRecord> layer(entity->layerId(), TbDb::kForRead);
        if (layer.openStatus() != Kcad::eOk || layer->isLocked())
            continue;
        selected.insert(selectedIds[i]);
        if (i < kGroupMateLimit && database != nullptr)
            database->getEntitiesInTheGroup(selectedIds[i], selected, true);
    }
    appendIndexes(selected, ids);
}

void KvSelectManager::GetGridRetData(stuRetData& result, TbDbObjectId id)
{
    stuEntityData data;
    data.lIdIndex = static_cast<long>(static_cast<uint32_t>(KrxDbgUtils::objIdToIdIndex32(id)));
    TbDbObjectPointer<TbDbEntity> entity(id, TbDb::kForRead);
    if (entity.openStatus() != Kcad::eOk)
        return;
    TbArray<TbGePoint3d> points(0, 8);
    TbArray<int> snapModes(0, 8);
    TbArray<int> geometryIds(0, 8);
    if (entity->getGripPoints(points, snapModes, geometryIds) == Kcad::eOk) {
        for (int i = 0; i < points.length(); ++i) {
            stuGrip grip;
            grip.iIndex = i;
            grip.pt = points[i];
            data.vecGrip.push_back(grip);
        }
    }
    result.vecEntityData.push_back(std::move(data));
}

std::string KvSelectManager::getGridData(long idIndex)
{
    const TbDbObjectId id = KrxDbgUtils::IdIndexToObjId(idIndex);
    if (id.isNull())
        return std::string();
    stuRetData data;
    GetGridRetData(data, id);
    if (data.vecEntityData.empty())
        return std::string();
    return RetDataToJsonString(data);
}

std::string KvSelectManager::RetDataToJsonString(const stuRetData& data)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("vecEntityData");
    writer.StartArray();
    for (const stuEntityData& entity : data.vecEntityData) {
        writer.StartObject();
        writer.Key("lIdIndex");
        writer.Uint(static_cast<uint32_t>(entity.lIdIndex));
        writer.Key("vecGrip");
        writer.StartArray();
        for (const stuGrip& grip : entity.vecGrip) {
            if (!finite(grip.pt))
                continue;
            writer.StartObject();
            writer.Key("iIndex");
            writer.Int(grip.iIndex);
            writer.Key("ptx");
            writer.Double(grip.pt.x);
            writer.Key("pty");
            writer.Double(grip.pt.y);
            writer.Key("ptz");
            writer.Double(grip.pt.z);
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
