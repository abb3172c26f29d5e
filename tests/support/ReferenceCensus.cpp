#include "ReferenceCensus.h"

#include "kit/db/OdDbBlockTableRecord.h"
#include "kit/db/OdDbEntity.h"
#include "kit/db/OdDbOpaqueEntity.h"
#include "kit/db/OdDbProxyEntity.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdRxClass.h"

#include <rapidjson/document.h>

#include <map>
#include <set>
#include <sstream>

namespace kvtest {

namespace {

std::string Narrow(const OdString& s)
{
    return OdAnsiString(s, CP_UTF_8).c_str();
}

// The type of an entity as a DXF file names it.
std::string DxfType(OdDbEntity* entity)
{
    if (OdDbOpaqueEntity* opaque = OdDbOpaqueEntity::cast(entity).get()) {
        return Narrow(opaque->originalDxfName());
    }
    if (OdDbProxyEntity* proxy = OdDbProxyEntity::cast(entity).get()) {
        return Narrow(proxy->originalDxfName());
    }
    return Narrow(entity->isA()->dxfName());
}

} // namespace

ReferenceCensus::ReferenceCensus(const std::string& json)
{
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        return;
    }
    for (auto file = doc.MemberBegin(); file != doc.MemberEnd(); ++file) {
        if (!file->value.IsObject() || !file->value.HasMember("blocks") || !file->value["blocks"].IsObject()) {
            continue;
        }
        std::vector<Entity> entities;
        const rapidjson::Value& blocks = file->value["blocks"];
        for (auto block = blocks.MemberBegin(); block != blocks.MemberEnd(); ++block) {
            for (auto e = block->value.MemberBegin(); block->value.IsObject() && e != block->value.MemberEnd(); ++e) {
                if (e->value.IsString()) {
                    entities.push_back({ block->name.GetString(), e->name.GetString(), e->value.GetString() });
                }
            }
        }
        m_drawings.push_back(file->name.GetString());
        m_entities.push_back(std::move(entities));
    }
}

std::string ReferenceCensus::missing(OdDbDatabase* db, const std::string& drawing) const
{
    std::size_t index = 0;
    while (index < m_drawings.size() && m_drawings[index] != drawing) {
        ++index;
    }
    if (index == m_drawings.size()) {
        return "no census of " + drawing;
    }
    std::ostringstream why;
    std::map<std::string, std::set<std::string>> blockOf;
    for (const Entity& e : m_entities[index]) {
        OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(e.handle.c_str())).openObject(OdDb::kForRead, true);
        OdDbEntity* entity = OdDbEntity::cast(object).get();
        if (entity == nullptr) {
            why << e.block << " " << e.handle << " " << e.type << ": no entity; ";
            continue;
        }
        if (DxfType(entity) != e.type) {
            why << e.block << " " << e.handle << ": " << DxfType(entity) << " instead of " << e.type << "; ";
        }
        OdDbObjectPtr owner = entity->ownerId().openObject(OdDb::kForRead, true);
        if (OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(owner).get()) {
            blockOf[e.block].insert(Narrow(record->getName()));
        } else {
            why << e.handle << " " << e.type << ": in no block; ";
        }
    }
    std::map<std::string, std::string> censusOf;
    for (const auto& [census, names] : blockOf) {
        if (names.size() != 1) {
            why << "the entities of block " << census << " lie in " << names.size() << " blocks; ";
        } else if (!censusOf.emplace(*names.begin(), census).second) {
            why << "blocks " << census << " and " << censusOf[*names.begin()] << " are one; ";
        }
    }
    return why.str();
}

} // namespace kvtest
